// A circuit's map is its racing line fitted into the box: the track runs where the line runs
// and nowhere else, and the start line crosses it at the line's first node; the circuit page's
// picture of it is framed all round.

#include <gtest/gtest.h>

#include <array>

#include "kit/menu/CircuitMapPicture.h"
#include "kit/menu/CircuitPictures.h"
#include "kit/menu/MenuCanvas.h"
#include "tests/kit/menu/PictureColours.h"

namespace
{
constexpr uint32_t kGrass = 0x3C7830;
constexpr uint32_t kTrack = 0x606060;
constexpr uint32_t kStart = 0xF0F0F0;

// An L-shaped lap of 200 m square with its top right quarter cut out, from the middle of its
// bottom straight on, a node every 10 m.
kit::CircuitOutline LShapedLap()
{
    constexpr std::array<kit::Point, 7> kCorners = {
        {{100, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}, {0, 0}}};
    kit::CircuitOutline outline;
    for (size_t i = 0; i < kCorners.size(); ++i)
    {
        const kit::Point from = kCorners[i];
        const kit::Point to = kCorners[(i + 1) % kCorners.size()];
        const double dx = to.x - from.x;
        const double dz = to.y - from.y;
        const int steps = static_cast<int>((std::abs(dx) + std::abs(dz)) / 10.0);
        for (int step = 0; step < steps; ++step)
        {
            outline.lap.push_back({from.x + dx * step / steps, from.y + dz * step / steps});
        }
    }
    return outline;
}

TEST(CircuitMapPictureTest, TheTrackRunsWhereTheRacingLineRuns)
{
    kit::MenuCanvas canvas(220, 220, kGrass);
    kit::DrawCircuitMap(canvas, LShapedLap(), {0, 0, 220, 220},
                        {.trackWidth = 6.0, .track = kTrack, .kerb = 0, .startLine = kStart});
    // Fitted with 4 pixels to spare: x = 4 + 1.06 x, y = 216 - 1.06 z.
    struct Spot
    {
        int x;
        int y;
        uint32_t colour;
        const char* what;
    };
    for (const Spot& spot :
         {Spot{160, 216, kTrack, "bottom straight"}, Spot{216, 160, kTrack, "right straight"},
          Spot{160, 110, kTrack, "inner straight across"},
          Spot{110, 60, kTrack, "inner straight up"}, Spot{4, 110, kTrack, "left straight"},
          Spot{110, 216, kStart, "start line"}, Spot{170, 50, kGrass, "the quarter cut out"},
          Spot{55, 160, kGrass, "inside the lap"}})
    {
        EXPECT_EQ(kit_test::ColourAt(canvas.Picture(), spot.x, spot.y), spot.colour) << spot.what;
    }
}
}  // namespace

// The circuit page puts its picture against the screen's right edge: the picture's own frame
// runs round all four sides, so that the box it stands in has a right border too.
TEST(CircuitMapPictureTest, TheCircuitPagesPictureIsFramedAllRound)
{
    const kit::RgbaPicture picture = kit::CircuitPagePicture(LShapedLap());
    ASSERT_EQ(picture.width, 244);
    ASSERT_EQ(picture.height, 219);
    for (int y = 0; y < picture.height; ++y)
    {
        for (const int x : {0, picture.width - 1})
        {
            EXPECT_NE(kit_test::ColourAt(picture, x, y), kGrass) << x << ", " << y;
        }
    }
    for (int x = 0; x < picture.width; ++x)
    {
        for (const int y : {0, picture.height - 1})
        {
            EXPECT_NE(kit_test::ColourAt(picture, x, y), kGrass) << x << ", " << y;
        }
    }
}
