// The main menu's button sheets as the menu cuts its buttons from them.

#include <gtest/gtest.h>

#include "kit/menu/MainMenuPictures.h"
#include "tests/kit/menu/PictureColours.h"

namespace
{
// The panels' cancel is cut at x 244 and their OK at 288, both 48 wide: the four columns the
// two cuts share stay black, which the keyed drawing leaves out, so that neither button shows
// a sliver of the other; each cut still holds its whole face.
TEST(MainMenuPicturesTest, TheCancelAndOkCutsShareOnlyColumnsLeftOut)
{
    constexpr int kCancelX = 244;
    constexpr int kOkX = 288;
    constexpr int kCut = 48;
    constexpr int kHeight = 40;
    for (const bool lit : {false, true})
    {
        const kit::RgbaPicture sheet = kit::DemoButtonSheet(lit, Language::German);
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = kOkX; x < kCancelX + kCut; ++x)
            {
                EXPECT_EQ(kit_test::ColourAt(sheet, x, y), 0x000000u)
                    << (lit ? "lit " : "") << x << ", " << y;
            }
        }
        for (const int left : {kCancelX, kOkX + 4})
        {
            EXPECT_NE(kit_test::ColourAt(sheet, left + 20, kHeight / 2), 0x000000u)
                << "the face from " << left;
        }
    }
}
}  // namespace
