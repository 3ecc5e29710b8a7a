#pragma once

// The texts the game asks the render library to draw on the screen, with their places and
// alignments: while recording, the library's two screen-text entries are wrapped, so that each
// text is noted and then drawn as before. Start it once the game has bound the library, from
// the game's own frames (a call at a time of the run). Main thread only.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/device/RenderBindings.h"

class DrawnTexts
{
public:
    struct Text
    {
        int32_t x;
        int32_t y;
        std::string text;
        int32_t alignment;  // 1 left, 2 right, 3 centred
    };

    DrawnTexts() = default;
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;
    ~DrawnTexts() { Stop(); }

    void Start()
    {
        if (recording_ != nullptr || g_renderSlots.rdll_DrawTextScreen == nullptr)
        {
            return;
        }
        recording_ = this;
        drawText_ = g_renderSlots.rdll_DrawTextScreen;
        drawColourText_ = g_renderSlots.rdll_DrawColorTextScreen;
        g_renderSlots.rdll_DrawTextScreen = &Record;
        g_renderSlots.rdll_DrawColorTextScreen = &RecordColoured;
    }

    // Leaves the slots as the game bound them, unless the library went in the meantime.
    void Stop()
    {
        if (recording_ != this)
        {
            return;
        }
        if (g_renderSlots.rdll_DrawTextScreen == &Record)
        {
            g_renderSlots.rdll_DrawTextScreen = drawText_;
            g_renderSlots.rdll_DrawColorTextScreen = drawColourText_;
        }
        recording_ = nullptr;
    }

    void Clear() { texts_.clear(); }
    const std::vector<Text>& Texts() const { return texts_; }

    bool Has(std::string_view text) const
    {
        return std::any_of(texts_.begin(), texts_.end(),
                           [&](const Text& drawn) { return drawn.text == text; });
    }
    bool HasAt(int32_t x, int32_t y, std::string_view text) const
    {
        return std::any_of(texts_.begin(), texts_.end(),
                           [&](const Text& drawn)
                           { return drawn.x == x && drawn.y == y && drawn.text == text; });
    }

private:
    static void Record(int32_t x, int32_t y, const char* text, int32_t alignment, LfbInfo* target)
    {
        DrawnTexts& self = *recording_;
        if (target == nullptr)
        {
            self.texts_.push_back({x, y, text, alignment});
        }
        self.drawText_(x, y, text, alignment, target);
    }
    static void RecordColoured(int32_t x, int32_t y, uint32_t colour, const char* text,
                               int32_t alignment, LfbInfo* target)
    {
        DrawnTexts& self = *recording_;
        if (target == nullptr)
        {
            self.texts_.push_back({x, y, text, alignment});
        }
        self.drawColourText_(x, y, colour, text, alignment, target);
    }

    static inline DrawnTexts* recording_ = nullptr;
    decltype(&::rdll_DrawTextScreen) drawText_ = nullptr;
    decltype(&::rdll_DrawColorTextScreen) drawColourText_ = nullptr;
    std::vector<Text> texts_;
};
