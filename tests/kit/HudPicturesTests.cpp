// The head-up display's start lights as the demo installation paints them: the strip cut into
// its pieces and drawn as the display draws them shows the lamps going on one by one, each
// glowing first, and going out at the start.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "kit/hud/HudPictures.h"
#include "view/hud/StartLightPieces.h"

namespace
{
// The panel at a light state: pieces 0 to the state, each from its rows of the strip to its
// place, their black left out.
kit::RgbaPicture PanelAt(const kit::RgbaPicture& strip, size_t state)
{
    kit::RgbaPicture panel{kStartLightPieces[0].width, kStartLightPieces[0].height, {}};
    panel.rgba.assign(static_cast<size_t>(panel.width) * panel.height * 4, 0);
    for (size_t index = 0; index <= state; ++index)
    {
        const StartLightPiece& piece = kStartLightPieces[index];
        for (int y = 0; y < piece.height; ++y)
        {
            for (int x = 0; x < piece.width; ++x)
            {
                const uint8_t* from = &strip.rgba[((piece.top + y) * strip.width + x) * 4];
                if (from[0] != 0 || from[1] != 0 || from[2] != 0)
                {
                    std::copy_n(from, 4,
                                &panel.rgba[((piece.dy + y) * panel.width + piece.dx + x) * 4]);
                }
            }
        }
    }
    return panel;
}

uint8_t RedAt(const kit::RgbaPicture& picture, int x, int y)
{
    return picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
}
}  // namespace

TEST(HudPicturesTest, TheStartLightsGoOnOneByOneAndOutAtTheStart)
{
    const kit::RgbaPicture strip = kit::DemoStartLightsPicture();
    ASSERT_EQ(strip.height, kStartLightStripHeight);
    constexpr std::array<int, 3> kLampY = {28, 64, 100};
    // Per state the lamps that are lit ('#'), glowing ('+') or neither ('.').
    constexpr std::array<const char*, 10> kLamps = {
        "...", "+..", "#..", "#+.", "##.", "##+", "###", "...", "...", "...",
    };
    const kit::RgbaPicture dark = PanelAt(strip, 0);
    for (size_t state = 0; state < kLamps.size(); ++state)
    {
        const kit::RgbaPicture panel = PanelAt(strip, state);
        for (size_t lamp = 0; lamp < kLampY.size(); ++lamp)
        {
            SCOPED_TRACE(testing::Message() << "state " << state << " lamp " << lamp);
            const uint8_t red = RedAt(panel, 50, kLampY[lamp]);
            const uint8_t off = RedAt(dark, 50, kLampY[lamp]);
            switch (kLamps[state][lamp])
            {
                case '#':
                    EXPECT_GE(red, 0xE0);
                    break;
                case '+':
                    EXPECT_GT(red, off + 40);
                    EXPECT_LT(red, 0xE0);
                    break;
                default:
                    EXPECT_LT(red, 0xE0);
                    if (state != 7)  // at the start itself they fade
                    {
                        EXPECT_EQ(red, off);
                    }
            }
        }
    }
}
