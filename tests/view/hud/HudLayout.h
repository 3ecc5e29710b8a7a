#pragma once

// A page of the head-up display as a reader sees it: every text with the box its glyphs cover
// on the screen, every picture and band; and what is wrong with it: a text over another text
// (the pictograms among them), a text cut by the screen or by the clip it is drawn in, a
// character its font has no glyph for, a text that a picture covers or whose band it crosses.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GoldenFrame.h"
#include "view/hud/HudCanvas.h"

struct ScreenBox
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // exclusive
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Meets(const ScreenBox& other) const;
    bool Holds(const ScreenBox& other) const;
};

// Records the page drawn through it and passes every call on to the screen's canvas.
class LayoutCanvas : public HudCanvas
{
public:
    struct DrawnText
    {
        HudFont font;
        int32_t x;
        int32_t y;
        std::string text;
        TextAlign align;
        uint32_t colour;  // 0: the font's own
        ScreenBox clip;
    };
    struct DrawnBox
    {
        std::string name;
        ScreenBox box;
        // A band, or the instrument that holds its speed: texts lie inside it, not across its
        // edge.
        bool holdsTexts;
    };

    LayoutCanvas(HudCanvas& screen, int32_t width, int32_t height);

    void SetFont(HudFont font) override;
    void Text(int32_t x, int32_t y, const char* text, TextAlign align) override;
    void ColourText(int32_t x, int32_t y, uint32_t colour, const char* text,
                    TextAlign align) override;
    int32_t TextWidth(const char* text) override;
    int32_t PictureWidth(PictureRef picture) override;
    int32_t PictureHeight(PictureRef picture) override;
    void Picture(PictureRef picture, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t width,
                 int32_t height) override;
    void Rect(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, float u,
              float v, float du, float dv, int32_t alpha) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) override;
    void Clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;

    const std::vector<DrawnText>& Texts() const { return texts_; }
    const std::vector<DrawnBox>& Boxes() const { return boxes_; }

private:
    HudCanvas& screen_;
    HudFont font_ = HudFont::Name;
    ScreenBox clip_;
    std::vector<DrawnText> texts_;
    std::vector<DrawnBox> boxes_;
};

// The findings on the recorded page, one line each. Each text's ink is measured by drawing it
// alone on the screen's canvas, which `present` shows and hands back; the screen is left
// cleared.
std::vector<std::string> LayoutFindings(const LayoutCanvas& page, HudCanvas& screen, int32_t width,
                                        int32_t height,
                                        const std::function<FrameView565()>& present);
