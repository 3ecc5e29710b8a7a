/*
 * Paints a fixed 640 by 480 menu background pixel by pixel, a sky gradient above row 200 and a
 * road over a graded ground below it, and adds it to the menu archive as a JPEG. DemoStartScreen
 * only builds the picture, and AddStartScreen encodes it at the default quality.
 */
#include "kit/startup/StartScreen.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "kit/startup/JpegWriter.h"

namespace kit
{
namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kHorizon = 200;

struct Rgb
{
    int red;
    int green;
    int blue;
};

// Integer linear mix: step 0 gives from, and step equal to steps gives to. Sky red at row 100 is
// 40 + 210 * 100 / 200 = 145.
Rgb Blend(Rgb from, Rgb to, int step, int steps)
{
    return {from.red + (to.red - from.red) * step / steps,
            from.green + (to.green - from.green) * step / steps,
            from.blue + (to.blue - from.blue) * step / steps};
}

// The road narrows from the bottom edge to a point on the horizon; a dashed line runs
// down its middle.
Rgb GroundColour(int x, int y)
{
    const int depth = y - kHorizon;  // 1 .. below the horizon
    // At the bottom row depth is 279, so the road spans 209 pixels either side of x = 320.
    const int halfWidth = depth * 3 / 4;
    const int offset = std::abs(x - kWidth / 2);
    if (offset > halfWidth)
    {
        return Blend({40, 90, 30}, {70, 140, 50}, depth, kHeight - kHorizon);
    }
    // The dash widens by one pixel every 40 rows of depth, never below 1, and bands of 12 rows
    // alternate between dash and no dash.
    const bool dash = offset < std::max(1, depth / 40) && (depth / 12) % 2 == 0;
    return dash ? Rgb{235, 235, 220} : Rgb{90, 90, 95};
}

Rgb SkyColour(int y)
{
    return Blend({40, 60, 140}, {250, 160, 80}, y, kHorizon);
}
}  // namespace

RgbaPicture DemoStartScreen()
{
    RgbaPicture picture{kWidth, kHeight, {}};
    picture.rgba.reserve(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const Rgb colour = y < kHorizon ? SkyColour(y) : GroundColour(x, y);
            picture.rgba.insert(picture.rgba.end(), {static_cast<uint8_t>(colour.red),
                                                     static_cast<uint8_t>(colour.green),
                                                     static_cast<uint8_t>(colour.blue), 255});
        }
    }
    return picture;
}

bool AddStartScreen(CprWriter& menuArchive, std::string& error)
{
    return AddJpeg(menuArchive, kStartScreenName, DemoStartScreen(), error);
}
}  // namespace kit
