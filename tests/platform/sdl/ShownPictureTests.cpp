/*
 * Tests ShownPicture, which keeps a copy of the last picture Take was given and returns the
 * rectangles where a new picture differs from it, comparing only each row's width and never its
 * padding. Forget drops the copy, so the next picture counts as wholly changed, and View gives the
 * kept copy.
 */
#include "platform/sdl/ShownPicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Picture
{
    // Every pixel, padding included, starts at the same value, so two Pictures differ only where a
    // test writes.
    explicit Picture(int pitchPixels = kWidth)
        : pitch(pitchPixels), pixels(static_cast<size_t>(pitchPixels) * kHeight, 0x1234)
    {
    }
    uint16_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * pitch + x]; }
    // FrameView takes the pitch in bytes, two per pixel.
    FrameView View() const { return {pixels.data(), kWidth, kHeight, pitch * 2}; }

    int pitch;
    std::vector<uint16_t> pixels;
};

const PixelRect kWhole{0, 0, kWidth, kHeight};

TEST(ShownPictureTest, AFirstPictureChangesWhollyAndTheSameOneAgainNowhere)
{
    ShownPicture shown;
    Picture picture;
    EXPECT_EQ(shown.Take(picture.View()), std::vector<PixelRect>{kWhole});

    // The same picture in rows padded with something else.
    Picture padded(kWidth + 20);
    for (int y = 0; y < kHeight; ++y)
    {
        // Column kWidth + 3 lies in the padding, outside the picture.
        padded.At(kWidth + 3, y) = 0xFFFF;
    }
    EXPECT_TRUE(shown.Take(padded.View()).empty());

    shown.Forget();
    EXPECT_EQ(shown.Take(picture.View()), std::vector<PixelRect>{kWhole});
    const uint16_t small[4] = {};
    // A picture of another size counts as wholly changed.
    EXPECT_EQ(shown.Take({small, 2, 2, 4}), (std::vector<PixelRect>{{0, 0, 2, 2}}));
}

struct Point
{
    int x;
    int y;
};

std::vector<Point> Column(int x, int top, int bottom)
{
    std::vector<Point> points;
    for (int y = top; y < bottom; ++y)
    {
        points.push_back({x, y});
    }
    return points;
}

std::vector<Point> With(std::vector<Point> points, const std::vector<Point>& more)
{
    points.insert(points.end(), more.begin(), more.end());
    return points;
}

TEST(ShownPictureTest, ChangesAreBandsNarrowedToWhatChanged)
{
    struct Case
    {
        const char* what;
        std::vector<Point> changed;
        std::vector<PixelRect> parts;
    };
    // Rects read left, top, right, bottom with right and bottom exclusive: pixel (5,3) gives
    // {5,3,6,4}. Rows 2 and 9 share one rect spanning both columns, and rows 10 to 40 of one
    // column come back as one rect.
    const Case cases[] = {
        {"one pixel", {{5, 3}}, {{5, 3, 6, 4}}},
        {"the last pixel", {{639, 479}}, {{639, 479, 640, 480}}},
        {"two pixels of a band", {{10, 2}, {600, 9}}, {{10, 2, 601, 10}}},
        {"far apart rows", {{10, 0}, {10, 100}}, {{10, 0, 11, 1}, {10, 100, 11, 101}}},
        {"a column over three bands", Column(7, 10, 41), {{7, 10, 8, 41}}},
        {"a column above a wide change",
         With(Column(7, 10, 16), {{0, 16}, {639, 16}}),
         {{7, 10, 8, 16}, {0, 16, 640, 17}}},
        {"a narrow band beside a wide one",
         {{0, 5}, {639, 5}, {300, 20}},
         {{0, 5, 640, 6}, {300, 20, 301, 21}}},
    };
    for (const Case& c : cases)
    {
        ShownPicture shown;
        Picture picture;
        shown.Take(picture.View());
        for (const Point point : c.changed)
        {
            picture.At(point.x, point.y) = 0xF800;
        }
        EXPECT_EQ(shown.Take(picture.View()), c.parts) << c.what;
        EXPECT_TRUE(shown.Take(picture.View()).empty()) << c.what << ": kept";
        // The kept copy is stored at pitch kWidth and holds the new colour.
        EXPECT_EQ(
            shown.View().pixels[static_cast<size_t>(c.changed[0].y) * kWidth + c.changed[0].x],
            0xF800)
            << c.what;
    }
}
}  // namespace
