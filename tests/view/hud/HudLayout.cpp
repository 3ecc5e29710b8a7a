/*
 * Records a HUD page as it is drawn, then reads it back for layout problems. LayoutCanvas sits in
 * front of a real canvas and passes every call on. Meanwhile it keeps each text with its font,
 * anchor, alignment, colour and the clip current at that moment, and keeps pictures and bands as
 * clipped boxes. LayoutFindings then measures each recorded text by drawing it alone on the
 * cleared screen and reading the lit pixels back. It compares the resulting ink boxes with one
 * another, with the screen, with their clips and with the recorded boxes.
 */
#include "tests/view/hud/HudLayout.h"

#include <algorithm>
#include <cstring>

#include "app/device/RenderDevice.h"
#include "view/hud/HudResources.h"

namespace
{
ScreenBox Intersection(const ScreenBox& a, const ScreenBox& b)
{
    // When the boxes do not overlap, the result has right <= left or bottom <= top, which IsEmpty
    // treats as empty.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

std::string Describe(const LayoutCanvas::DrawnText& text)
{
    return "\"" + text.text + "\" at " + std::to_string(text.x) + "," + std::to_string(text.y);
}

// The box of the lit pixels.
ScreenBox InkOf(const FrameView565& frame)
{
    // The box starts inverted, with left at the width and right at 0, so the first lit pixel sets
    // all four edges. A frame with no lit pixel returns this box, which is empty.
    ScreenBox ink{frame.width, frame.height, 0, 0};
    for (int y = 0; y < frame.height; ++y)
    {
        for (int x = 0; x < frame.width; ++x)
        {
            if (frame.At(x, y) != 0)
            {
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
        }
    }
    return ink;
}

// Where the text's glyphs land: drawn alone where the whole of it shows, then moved back.
ScreenBox MeasureInk(const LayoutCanvas::DrawnText& text, HudCanvas& screen, int32_t width,
                     int32_t height, const std::function<FrameView565()>& present)
{
    // The measuring anchor keeps the whole ink on screen for each alignment: left-aligned text at
    // x 8, right-aligned at width - 8, centred text in the middle, all a third of the way down.
    const int32_t anchorX = text.align == TextAlign::Left    ? 8
                            : text.align == TextAlign::Right ? width - 8
                                                             : width / 2;
    const int32_t anchorY = height / 3;
    screen.Clip(0, 0, width, height);
    g_renderDevice.FillSolidRect(0, 0, width, height, 0);
    screen.SetFont(text.font);
    if (text.colour != 0)
    {
        screen.ColourText(anchorX, anchorY, text.colour, text.text.c_str(), text.align);
    }
    else
    {
        screen.Text(anchorX, anchorY, text.text.c_str(), text.align);
    }
    ScreenBox ink = InkOf(present());
    if (!ink.IsEmpty())
    {
        // Shifts the measured ink by the offset between the recorded anchor and the measuring one.
        // For example, a right-aligned text recorded at x 600 on a 640-wide screen is measured at
        // 632, so its ink moves 32 to the left.
        ink.left += text.x - anchorX;
        ink.right += text.x - anchorX;
        ink.top += text.y - anchorY;
        ink.bottom += text.y - anchorY;
    }
    return ink;
}
}  // namespace

bool ScreenBox::Meets(const ScreenBox& other) const
{
    // Touching edges do not meet, since right and bottom are exclusive: the intersection of [0,10)
    // and [10,20) is empty.
    return !IsEmpty() && !other.IsEmpty() && !Intersection(*this, other).IsEmpty();
}

bool ScreenBox::Holds(const ScreenBox& other) const
{
    // Edges may coincide, so a box holds itself.
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
}

LayoutCanvas::LayoutCanvas(HudCanvas& screen, int32_t width, int32_t height)
    : screen_(screen), clip_{0, 0, width, height}
{
}

void LayoutCanvas::SetFont(HudFont font)
{
    font_ = font;
    screen_.SetFont(font);
}

void LayoutCanvas::Text(int32_t x, int32_t y, const char* text, TextAlign align)
{
    // The text is copied into a string together with the clip in force now, so later Clip calls do
    // not change how this text is judged.
    texts_.push_back({font_, x, y, text, align, 0, clip_});
    screen_.Text(x, y, text, align);
}

void LayoutCanvas::ColourText(int32_t x, int32_t y, uint32_t colour, const char* text,
                              TextAlign align)
{
    texts_.push_back({font_, x, y, text, align, colour, clip_});
    screen_.ColourText(x, y, colour, text, align);
}

int32_t LayoutCanvas::TextWidth(const char* text)
{
    return screen_.TextWidth(text);
}

int32_t LayoutCanvas::PictureWidth(PictureRef picture)
{
    return screen_.PictureWidth(picture);
}

int32_t LayoutCanvas::PictureHeight(PictureRef picture)
{
    return screen_.PictureHeight(picture);
}

void LayoutCanvas::Picture(PictureRef picture, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                           int32_t width, int32_t height)
{
    // Only pictures with a width are recorded, and their box is cut to the current clip. The two
    // instrument pictures are marked as holding texts, as bands are.
    if (screen_.PictureWidth(picture) > 0)
    {
        const ScreenBox box = Intersection({dx, dy, dx + width, dy + height}, clip_);
        const bool instrument = picture.picture == HudPicture::InstrumentCalm ||
                                picture.picture == HudPicture::InstrumentRedline;
        boxes_.push_back({"picture " + std::to_string(static_cast<int>(picture.picture)) + "#" +
                              std::to_string(picture.index),
                          box, instrument});
    }
    screen_.Picture(picture, sx, sy, dx, dy, width, height);
}

void LayoutCanvas::Rect(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height,
                        float u, float v, float du, float dv, int32_t alpha)
{
    boxes_.push_back({"band", Intersection({x, y, x + width, y + height}, clip_), true});
    screen_.Rect(texture, x, y, width, height, u, v, du, dv, alpha);
}

void LayoutCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    // Lines are passed on but not recorded, so they take no part in the findings.
    screen_.Line(x1, y1, x2, y2, colour);
}

void LayoutCanvas::Clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Texts, pictures and bands drawn after this call are judged against this clip.
    clip_ = {x1, y1, x2, y2};
    screen_.Clip(x1, y1, x2, y2);
}

std::vector<std::string> LayoutFindings(const LayoutCanvas& page, HudCanvas& screen, int32_t width,
                                        int32_t height,
                                        const std::function<FrameView565()>& present)
{
    std::vector<std::string> findings;
    const ScreenBox whole{0, 0, width, height};
    std::vector<ScreenBox> inks;
    for (const LayoutCanvas::DrawnText& text : page.Texts())
    {
        const char* characters = HudResources::Characters(text.font);
        for (const char character : text.text)
        {
            // A character missing from the font's set is reported once for each occurrence.
            if (std::strchr(characters, character) == nullptr)
            {
                findings.push_back("no glyph for '" + std::string(1, character) + "' in " +
                                   Describe(text));
            }
        }
        const ScreenBox ink = MeasureInk(text, screen, width, height, present);
        // A text wholly outside its clip is one the page does not show (yet).
        const bool shown = ink.Meets(text.clip);
        // A text that is not shown keeps an empty ink, so it never meets another text or box
        // below. A shown text counts only the part inside its clip.
        inks.push_back(shown ? Intersection(ink, text.clip) : ScreenBox{});
        if (shown && !(whole.Holds(ink) && text.clip.Holds(ink)))
        {
            findings.push_back("cut " + Describe(text));
        }
    }
    for (size_t a = 0; a < inks.size(); ++a)
    {
        for (size_t b = a + 1; b < inks.size(); ++b)
        {
            // Text b was drawn after text a, so it is reported as lying over it.
            if (inks[a].Meets(inks[b]))
            {
                findings.push_back(Describe(page.Texts()[b]) + " over " +
                                   Describe(page.Texts()[a]));
            }
        }
        for (const LayoutCanvas::DrawnBox& box : page.Boxes())
        {
            // A box that holds texts is reported only when a text crosses its edge; any other box
            // is reported on any overlap. Every box is compared with every text, whichever was
            // drawn first.
            if (box.holdsTexts ? inks[a].Meets(box.box) && !box.box.Holds(inks[a])
                               : inks[a].Meets(box.box))
            {
                findings.push_back(box.name + " meets " + Describe(page.Texts()[a]));
            }
        }
    }
    // Restores the whole-screen clip, which also holds when the page recorded no texts.
    screen.Clip(0, 0, width, height);
    return findings;
}
