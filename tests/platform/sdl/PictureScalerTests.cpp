/*
 * Tests ScalePicture, which scales a 32-bit RGB picture into the area that FitPicture places in a
 * window, drawing only inside a given window rect. Whole-window draws are compared with draws made
 * in pieces: tiles that run past the window's edges, and the window rect that WindowRectOf gives
 * for a changed picture rect. Other checks: a same-size draw copies every pixel, edge pixels are
 * not blended with what lies outside, pixels outside the area stay untouched, and PixelTarget's
 * shift fields decide where the channels land.
 */
#include "platform/sdl/PictureScaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A window's surface, filled with a colour that no drawing makes.
struct Window
{
    // Every pixel starts as kUntouched, so any pixel written where it should not be, or left
    // unwritten, shows up in a comparison.
    Window(int width, int height)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height, kUntouched)
    {
    }
    // The pitch is in bytes, four per 32-bit pixel.
    PixelTarget Target() { return {pixels.data(), width * 4}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    static constexpr uint32_t kUntouched = 0xFF123456;
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

struct Picture
{
    Picture(int width, int height) : width(width), height(height)
    {
        // Every pixel different from its neighbours in every channel.
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // The channels are packed as 0xRRGGBB: red at bit 16, green at bit 8, blue at bit
                // 0.
                pixels.push_back(static_cast<uint32_t>((x * 37 + y * 11) % 256) << 16 |
                                 static_cast<uint32_t>((x * 5 + y * 71) % 256) << 8 |
                                 static_cast<uint32_t>((x * y + 3) % 256));
            }
        }
    }
    RgbPicture View() const { return {pixels.data(), width, height, width}; }

    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// Turns the area's position and size into a rect with exclusive right and bottom edges.
PixelRect Whole(const PictureArea& area)
{
    return {area.x, area.y, area.x + area.width, area.y + area.height};
}

// The window sizes a 640 x 480 picture is shown in: the same aspect, wider, taller, smaller.
const int kWindowSizes[][2] = {{1024, 768}, {1920, 1080}, {1280, 1024}, {500, 370}, {640, 480}};

TEST(PictureScalerTest, AnyPartDrawnAloneGetsThePixelsOfTheWholeDrawing)
{
    const Picture picture(640, 480);
    for (const auto& size : kWindowSizes)
    {
        const PictureArea area = FitPicture(size[0], size[1], 640, 480);
        Window whole(size[0], size[1]);
        ScalePicture(picture.View(), area, whole.Target(), Whole(area));

        // Tiles of uneven sizes that reach past the window's edges.
        Window tiled(size[0], size[1]);
        for (int y = -5; y < size[1]; y += 97)
        {
            for (int x = -3; x < size[0]; x += 131)
            {
                ScalePicture(picture.View(), area, tiled.Target(), {x, y, x + 131, y + 97});
            }
        }
        EXPECT_EQ(tiled.pixels, whole.pixels) << size[0] << "x" << size[1];
        // The bars around the picture are left alone.
        EXPECT_EQ(whole.At(0, 0) == Window::kUntouched, area.x > 0 || area.y > 0);
    }
}

TEST(PictureScalerTest, RedrawingTheWindowRectOfAChangeShowsTheNewPicture)
{
    const PixelRect changes[] = {
        {0, 0, 1, 1}, {639, 479, 640, 480}, {300, 200, 301, 260}, {17, 5, 90, 6}};
    for (const auto& size : kWindowSizes)
    {
        const PictureArea area = FitPicture(size[0], size[1], 640, 480);
        for (const PixelRect& change : changes)
        {
            const Picture before(640, 480);
            Picture after = before;
            for (int y = change.top; y < change.bottom; ++y)
            {
                for (int x = change.left; x < change.right; ++x)
                {
                    // XOR with 0x00FFFFFF flips every channel bit, so each changed pixel differs
                    // from its old value in all three channels.
                    after.pixels[static_cast<size_t>(y) * 640 + x] ^= 0x00FFFFFF;
                }
            }
            Window updated(size[0], size[1]);
            ScalePicture(before.View(), area, updated.Target(), Whole(area));
            // Redrawing only this rect over the old picture must match a fresh full draw. So the
            // rect has to cover every window pixel whose sampling reaches a changed picture pixel,
            // including the blended neighbours.
            ScalePicture(after.View(), area, updated.Target(),
                         WindowRectOf(change, area, 640, 480));
            Window fresh(size[0], size[1]);
            ScalePicture(after.View(), area, fresh.Target(), Whole(area));
            EXPECT_EQ(updated.pixels, fresh.pixels)
                << size[0] << "x" << size[1] << " change at " << change.left << "," << change.top;
        }
    }
}

TEST(PictureScalerTest, KeepsColoursTheEdgesAndTheOwnSize)
{
    // The own size copies every pixel.
    const Picture picture(64, 48);
    Window same(64, 48);
    const PictureArea sameArea{0, 0, 64, 48};
    ScalePicture(picture.View(), sameArea, same.Target(), Whole(sameArea));
    EXPECT_EQ(same.pixels, picture.pixels);

    // A flat picture stays flat, and an edge column shows unblended at the window's edge.
    std::vector<uint32_t> pixels(64 * 48, 0x0000FF);
    for (int y = 0; y < 48; ++y)
    {
        pixels[static_cast<size_t>(y) * 64] = 0xFF0000;
    }
    const RgbPicture striped{pixels.data(), 64, 48, 64};
    Window scaled(160, 120);
    const PictureArea area{0, 0, 160, 120};
    ScalePicture(striped, area, scaled.Target(), Whole(area));
    // 64 to 160 is a scale of 2.5. Window column 0 shows the red picture column unmixed, while
    // column 2 already blends red with blue.
    EXPECT_EQ(scaled.At(0, 60), 0xFF0000u);
    EXPECT_EQ(scaled.At(159, 0), 0x0000FFu);
    EXPECT_EQ(scaled.At(80, 119), 0x0000FFu);
    const uint32_t between = scaled.At(2, 60);
    EXPECT_GT(between >> 16 & 0xFF, 0u);
    EXPECT_GT(between & 0xFF, 0u);

    // Channels land where the surface keeps them.
    Window bgr(160, 120);
    PixelTarget target = bgr.Target();
    // With red written at bit 0 and blue at bit 16, the red column reads 0x0000FF and the blue
    // area reads 0xFF0000.
    target.redShift = 0;
    target.blueShift = 16;
    ScalePicture(striped, area, target, Whole(area));
    EXPECT_EQ(bgr.At(0, 60), 0x0000FFu);
    EXPECT_EQ(bgr.At(159, 0), 0xFF0000u);
}
}  // namespace
