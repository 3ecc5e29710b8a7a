// The nation flags read as their nations': each flag's marks in their places, the hoist at the
// left of the picture and its top at the top.

#include <gtest/gtest.h>

#include "kit/menu/FlagPictures.h"
#include "tests/kit/menu/PictureColours.h"

namespace
{
enum class Hue
{
    Red,
    White,
    Blue,
    Green,
    Yellow,
    Black,
    Other,
};

// Each test is tried in order and the first that matches wins, so a pale yellow such as 0xF0F0C8
// counts as white and never reaches the yellow test. The red channel is read without a mask, which
// relies on the top byte being zero, as ColourAt leaves it. Example: 0x2050C0 has r 32, g 80 and b
// 192; it fails the white, black, yellow and red tests, and b exceeds both r + 40 and g, so it is
// Blue.
Hue HueOf(uint32_t colour)
{
    const int r = static_cast<int>(colour >> 16);
    const int g = static_cast<int>((colour >> 8) & 0xFF);
    const int b = static_cast<int>(colour & 0xFF);
    if (r > 200 && g > 200 && b > 200)
    {
        return Hue::White;
    }
    if (r < 60 && g < 60 && b < 60)
    {
        return Hue::Black;
    }
    if (r > 180 && g > 150 && b < 80)
    {
        return Hue::Yellow;
    }
    if (r > 150 && g < 80 && b < 80)
    {
        return Hue::Red;
    }
    if (b > 100 && b > r + 40 && b > g)
    {
        return Hue::Blue;
    }
    if (g > 100 && g > r + 40 && g > b + 20)
    {
        return Hue::Green;
    }
    return Hue::Other;
}

// A mark is a point given as fractions of the flag's width and height, with 0, 0 at the top of the
// hoist, and the colour family expected there. The nation number indexes both FlagPicture and
// kFlagNames. Several marks share one nation, so a flag is built once for each of its marks.
TEST(FlagPicturesTest, EachFlagShowsItsNationsMarksInTheirPlaces)
{
    struct Mark
    {
        size_t nation;
        double across;  // 0 at the hoist
        double down;    // 0 at the top
        Hue hue;
    };
    constexpr Mark kMarks[] = {
        {0, 0.05, 0.05, Hue::Blue},   {0, 0.9, 0.03, Hue::Red},    {0, 0.9, 0.1, Hue::White},
        {1, 0.5, 0.5, Hue::Red},      {1, 0.5, 0.05, Hue::White},  {1, 0.05, 0.5, Hue::White},
        {2, 0.5, 0.1, Hue::Red},      {2, 0.5, 0.5, Hue::Yellow},  {3, 0.1, 0.5, Hue::Green},
        {3, 0.9, 0.5, Hue::Red},      {8, 0.5, 0.1, Hue::Black},   {8, 0.5, 0.9, Hue::Yellow},
        {9, 0.5, 0.62, Hue::Blue},    {9, 0.5, 0.2, Hue::Yellow},  {9, 0.02, 0.5, Hue::Green},
        {10, 0.5, 0.5, Hue::Red},     {10, 0.3, 0.12, Hue::Blue},  {11, 0.05, 0.5, Hue::Blue},
        {11, 0.9, 0.1, Hue::White},   {11, 0.9, 0.9, Hue::Red},    {12, 0.5, 0.03, Hue::Yellow},
        {12, 0.5, 0.16, Hue::Red},    {13, 0.5, 0.1, Hue::Red},    {13, 0.5, 0.9, Hue::White},
        {14, 0.25, 0.25, Hue::Red},   {14, 0.75, 0.55, Hue::Blue}, {15, 0.05, 0.08, Hue::Black},
        {15, 0.15, 0.08, Hue::White},
    };
    for (const Mark& mark : kMarks)
    {
        const kit::RgbaPicture flag = kit::FlagPicture(mark.nation);
        // The fraction times the size is truncated to a pixel, so 0.9 across a 64-wide flag reads
        // column 57; a fraction of 1 would read past the edge, and every fraction here stays below
        // it.
        const int x = static_cast<int>(mark.across * flag.width);
        const int y = static_cast<int>(mark.down * flag.height);
        EXPECT_EQ(HueOf(kit_test::ColourAt(flag, x, y)), mark.hue)
            << kit::kFlagNames[mark.nation] << " at " << mark.across << ", " << mark.down;
    }
}
}  // namespace
