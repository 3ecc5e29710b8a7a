// Clipped drawing against entry points of the test's own that record what the toolkit asks
// of the render library: one draw per repaint rectangle, each after its clip rectangle.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/device/DirtyRectList.h"
#include "app/device/RenderBindings.h"
#include "app/device/RenderDevice.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/Gadget.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/Slider.h"

namespace
{
// Log of every recorded library call in order. The fixture clears it, and tests compare it with
// their expected lists.
std::vector<std::string> g_calls;
// The only texture there is, handed out for slot 50 and sized 16 by 8 in the fixture.
Texture g_knobTexture;

// Joins with single spaces and no leading space, so {1, 2} gives "1 2".
std::string Numbers(std::initializer_list<int32_t> numbers)
{
    std::string text;
    for (const int32_t number : numbers)
    {
        text += (text.empty() ? "" : " ") + std::to_string(number);
    }
    return text;
}

void RecordClip(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    g_calls.push_back("clip " + Numbers({left, top, right, bottom}));
}

void RecordFill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t /*colour*/)
{
    g_calls.push_back("fill " + Numbers({x, y, width, height}));
}

void RecordText(int32_t x, int32_t y, const char* text, int32_t alignment, LfbInfo* /*target*/)
{
    g_calls.push_back("text " + Numbers({x, y, alignment}) + " " + text);
}

// Counts 10 pixels a character, so "Zeile" measures 50 and "abcd" measures 40; the text-drawing
// calls return these widths.
int32_t TextWidth(const char* text)
{
    return static_cast<int32_t>(std::string(text).size()) * 10;
}

int32_t RecordBlit(Texture* /*source*/, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                   int32_t width, int32_t height, int32_t keyed, int32_t /*unused*/,
                   Texture* /*destination*/)
{
    // Returns 1 as a success result to the caller.
    g_calls.push_back("blit " + Numbers({sx, sy, dx, dy, width, height, keyed}));
    return 1;
}

void RecordLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t /*colour*/, float depth,
                int32_t antialiased)
{
    g_calls.push_back("line " +
                      Numbers({x1, y1, x2, y2, static_cast<int32_t>(depth), antialiased}));
}

void RecordRect(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t u,
                int32_t v, int32_t du, int32_t dv, int32_t alpha, float /*depth*/)
{
    g_calls.push_back("rect " + Numbers({texture, x, y, width, height, u, v, du, dv, alpha}));
}

// Every other slot yields null, which is how slot 51 ends up drawing nothing.
Texture* KnobInSlot50(int32_t index)
{
    return index == 50 ? &g_knobTexture : nullptr;
}

// Reports success so g_renderDevice.InitScreen can complete without a real library.
int32_t InitScreen(const RenderWindow* /*window*/, int32_t /*option*/, const char* /*text*/,
                   const ScreenMode* /*mode*/)
{
    return 1;
}

class ClippedDrawingTest : public testing::Test
{
protected:
    ClippedDrawingTest()
    {
        g_calls.clear();
        g_knobTexture.width = 16;
        g_knobTexture.height = 8;
        // The recorders must be in the slots before g_renderDevice.InitScreen uses them.
        g_renderSlots.rdll_InitScreen = InitScreen;
        g_renderSlots.rdll_SetClipRect = RecordClip;
        g_renderSlots.rdll_FillSolidRect = RecordFill;
        g_renderSlots.rdll_DrawTextScreen = RecordText;
        g_renderSlots.rdll_StrLen = TextWidth;
        g_renderSlots.rdll_DrawBitmapRect = RecordBlit;
        g_renderSlots.rdll_DrawLine = RecordLine;
        g_renderSlots.rdll_DrawRect = RecordRect;
        g_renderSlots.rdll_GetTexture = KnobInSlot50;
        // The 640 by 480 mode is the screen that clip rectangles are kept to.
        const ScreenMode mode{640, 480, 16, 60, 0};
        g_renderDevice.InitScreen(nullptr, 0, "", &mode);
        // Two rectangles, given as left, top, right, bottom; each clipped draw is repeated once
        // per rectangle.
        list_.Add(0, 0, 100, 50);
        list_.Add(200, 100, 300, 150);
        SetActiveRectList(&list_);
    }

    // Undoes the global state the tests set: the active list, any extra clip and the render slots.
    ~ClippedDrawingTest() override
    {
        SetActiveRectList(nullptr);
        ClearExtraClipRect();
        ClearRenderDll();
    }

    DirtyRectList list_;
};

TEST_F(ClippedDrawingTest, EveryDrawIsRepeatedForEachRectangleWithItsClip)
{
    // The fill is given by its corners 10,20 and 250,120, and it is logged as width 240 and height
    // 100.
    FillRectClipped(10, 20, 250, 120, 0);
    DrawBitmapClipped(nullptr, 1, 2, 3, 4, 5, 6, 1);
    DrawLineClipped(0, 0, 639, 479, 0xFFFFFFFF);
    const std::vector<std::string> expected = {
        "clip 0 0 100 50",       "fill 10 20 240 100",   "clip 200 100 300 150",
        "fill 10 20 240 100",    "clip 0 0 100 50",      "blit 1 2 3 4 5 6 1",
        "clip 200 100 300 150",  "blit 1 2 3 4 5 6 1",   "clip 0 0 100 50",
        "line 0 0 639 479 90 1", "clip 200 100 300 150", "line 0 0 639 479 90 1"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(ClippedDrawingTest, TextAndFillsKeepToTheExtraClipBitmapsAndLinesDoNot)
{
    // The extra clip is intersected with each rectangle: with 0,0,100,50 it gives 50,30,100,50,
    // and with 200,100,300,150 it gives 200,100,250,120. Bitmaps still clip to the plain
    // rectangles.
    SetExtraClipRect(50, 30, 250, 120);
    EXPECT_EQ(DrawTextClipped(60, 35, "Zeile", kAlignLeft), 50);
    FillRectClipped(0, 0, 640, 480, 0);
    DrawBitmapClipped(nullptr, 0, 0, 0, 0, 10, 10, 0);
    ClearExtraClipRect();
    const std::vector<std::string> expected = {
        "clip 50 30 100 50",    "text 60 35 1 Zeile",   "clip 200 100 250 120",
        "text 60 35 1 Zeile",   "clip 50 30 100 50",    "fill 0 0 640 480",
        "clip 200 100 250 120", "fill 0 0 640 480",     "clip 0 0 100 50",
        "blit 0 0 0 0 10 10 0", "clip 200 100 300 150", "blit 0 0 0 0 10 10 0"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(ClippedDrawingTest, RectanglesOutsideTheExtraClipDrawNothing)
{
    // This extra clip meets neither rectangle, so not even a clip call is made.
    SetExtraClipRect(400, 300, 500, 400);
    FillRectClipped(0, 0, 640, 480, 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ClippedDrawingTest, WithoutRectanglesNothingIsDrawnButTextIsMeasured)
{
    // With an empty list, and then with no list at all, nothing is drawn, yet the text widths 30
    // and 40 are still returned.
    list_.Clear();
    EXPECT_EQ(DrawColorTextClipped(0, 0, 0xFF, "abc", kAlignCentre), 30);
    SetActiveRectList(nullptr);
    EXPECT_EQ(DrawTextClipped(0, 0, "abcd", kAlignRight), 40);
    FillRectClipped(0, 0, 10, 10, 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ClippedDrawingTest, TextureRectanglesGiveTheirCoordinatesAsFractionsOfTheTexture)
{
    list_.Clear();
    list_.Add(0, 0, 640, 480);
    // Texture 50 is 16 by 8, so u 0.5 gives 8, v 0.25 gives 2, du 0.5 gives 8 and dv 0.75 gives 6.
    // The corners 10,20 and 30,60 give size 20 by 40. Slot -1 gets no texture, and its coordinates
    // pass unchanged.
    DrawTextureRectClipped(50, {10, 20, 30, 60}, {0.5f, 0.25f, 0.5f, 0.75f}, 128, 1.0f);
    DrawTextureRectClipped(-1, {10, 20, 30, 60}, {0.0f, 0.0f, 5.0f, 5.0f}, 200, 1.0f);
    const std::vector<std::string> expected = {
        "clip 0 0 640 480", "rect 50 10 20 20 40 8 2 8 6 128", "clip 0 0 640 480",
        "rect -1 10 20 20 40 0 0 5 5 200"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(ClippedDrawingTest, ClipRectanglesAreKeptOnTheScreen)
{
    list_.Clear();
    // A rectangle that reaches past every edge is cut to the screen before it is set as the clip.
    list_.Add(-20, -10, 700, 500);
    DrawBitmapClipped(nullptr, 0, 0, 0, 0, 1, 1, 0);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.front(), "clip 0 0 640 480");
}

TEST_F(ClippedDrawingTest, KnobsDrawOnlyWhereTheirSliderMeetsARectangle)
{
    Gadget gadget;
    Slider slider{.x = 80,
                  .y = 40,
                  .width = 100,
                  .height = 20,
                  .knobWidth = 16,
                  .knobHeight = 8,
                  .gadget = &gadget,
                  .minimum = 0.0f,
                  .maximum = 1.0f,
                  .value = 0.5f};
    // The knob's left edge of 122 is the track's middle 130 at value 0.5, less half the knob's 16.
    // Its top is the slider's top, 40.
    slider.UpdateKnob();
    DrawSpriteClipped(50, slider);
    // Only the first rectangle meets the slider (80..180 x 40..60): clipped to both.
    const std::vector<std::string> expected = {"clip 80 40 100 50",
                                               "rect 50 122 40 16 8 0 0 16 8 255"};
    EXPECT_EQ(g_calls, expected);

    g_calls.clear();
    DrawSpriteClipped(51, slider);  // an empty slot
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ClippedDrawingTest, AVerticalKnobDrawsAtItsGadget)
{
    Gadget gadget;
    Slider slider{.x = 210,
                  .y = 90,
                  .width = 10,
                  .height = 100,
                  .knobWidth = 16,
                  .knobHeight = 8,
                  .gadget = &gadget,
                  .minimum = 0.0f,
                  .maximum = 10.0f,
                  .value = 3.0f};
    // The value 3 of 10 puts the knob's centre at 90 + 30 = 120, so its top is 116. Only the
    // second rectangle meets x 210, and it cuts the clip to 100..150.
    slider.UpdateKnobVertical();
    DrawGadgetClipped(50, slider);
    const std::vector<std::string> expected = {"clip 210 100 220 150",
                                               "rect 50 210 116 16 8 0 0 16 8 255"};
    EXPECT_EQ(g_calls, expected);
}
}  // namespace

namespace
{
// The knob's centre runs the length of the track: at either end the clip reaches half a knob
// past the track, so that the knob shows whole.
TEST_F(ClippedDrawingTest, AVerticalKnobShowsWholeAtEitherEndOfItsTrack)
{
    Gadget gadget;
    Slider slider{.x = 210,
                  .y = 110,
                  .width = 10,
                  .height = 30,
                  .knobWidth = 16,
                  .knobHeight = 8,
                  .gadget = &gadget,
                  .minimum = 0.0f,
                  .maximum = 10.0f};
    // Value 0 puts the centre at 110, with top 106. Value 10 puts it at 140, with top 136. The
    // clip 106..144 is the track widened by 4 at each end.
    for (const auto& [value, knobTop] : {std::pair{0.0f, 106}, std::pair{10.0f, 136}})
    {
        g_calls.clear();
        slider.value = value;
        slider.UpdateKnobVertical();
        DrawGadgetClipped(50, slider);
        const std::vector<std::string> expected = {
            "clip 210 106 220 144",
            "rect 50 210 " + std::to_string(knobTop) + " 16 8 0 0 16 8 255"};
        EXPECT_EQ(g_calls, expected) << value;
    }
}
}  // namespace
