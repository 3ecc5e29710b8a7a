// The panels' titles stand on the frame kit's tab: the tiles under the title's glyphs are one
// plain band, with no tile edges through the words.

#include <gtest/gtest.h>

#include <set>

#include "kit/menu/FrameKitPicture.h"
#include "tests/kit/menu/PictureColours.h"

namespace
{
TEST(FrameKitPictureTest, TheTitleTilesAreOnePlainBandUnderTheTitlesGlyphs)
{
    // A title is written 4 rows below the frame's top in a 20-row font: rows 4 to 15 of the
    // title bar's top tile (x 32) and rows 0 to 7 of its second tile (x 160).
    struct Rows
    {
        int sourceX;
        int first;
        int last;
    };
    for (int look = 0; look < 3; ++look)
    {
        const kit::RgbaPicture kit = kit::DemoFrameKit(look);
        std::set<uint32_t> colours;
        for (const Rows rows : {Rows{32, 4, 15}, Rows{160, 0, 7}})
        {
            for (int y = rows.first; y <= rows.last; ++y)
            {
                for (int x = rows.sourceX; x < rows.sourceX + 16; ++x)
                {
                    colours.insert(kit_test::ColourAt(kit, x, y));
                }
            }
        }
        ASSERT_EQ(colours.size(), 1u) << "look " << look;
        // Black is left out when a tile is drawn.
        EXPECT_NE(*colours.begin(), 0u) << "look " << look;
    }
}
}  // namespace
