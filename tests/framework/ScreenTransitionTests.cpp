// The wipe darkens the screen diagonally, eight tiles to a row, and ends at its 147th step.

#include <gtest/gtest.h>

#include <string>

#include "framework/ScreenTransition.h"
#include "tests/framework/RecordingRenderer.h"

namespace
{
// Counts rect calls whose text contains " top 80 60", where top is row * kTileHeight, that is, the
// y, width and height of a tile, and that end in an alpha of 10.
int TilesInRow(int row)
{
    const std::string rowTop = " " + std::to_string(row * ScreenTransition::kTileHeight) + " 80 60";
    int tiles = 0;
    for (const std::string& call : RecordingRenderer::Calls())
    {
        if (call.starts_with("rect ") && call.find(rowTop) != std::string::npos &&
            call.ends_with(" 10"))
        {
            ++tiles;
        }
    }
    return tiles;
}
}  // namespace

TEST(ScreenTransition, WipesDiagonallyAndEndsAtItsStep147)
{
    const RecordingRenderer renderer;
    ScreenTransition transition;
    // Before Start there is nothing to draw, and Draw returns false.
    EXPECT_FALSE(transition.Draw());
    transition.Start();
    ASSERT_TRUE(transition.Draw());
    EXPECT_EQ(RecordingRenderer::Calls().front(), "clip 0 0 640 480");
    EXPECT_EQ(TilesInRow(0), 1);
    // Exactly the clip and one tile: the first step darkens only the top-left tile.
    EXPECT_EQ(RecordingRenderer::Calls().size(), 2u);

    // Starts at 1 to count the Draw above. After 146 true returns, the 147th Draw returns false.
    int steps = 1;
    while (transition.Draw())
    {
        ++steps;
    }
    EXPECT_EQ(steps, 146);  // the 147th step ends it
    EXPECT_FALSE(transition.IsRunning());
}

TEST(ScreenTransition, NoRowGetsMoreThanEightTiles)
{
    const RecordingRenderer renderer;
    ScreenTransition transition;
    transition.Start();
    for (int step = 0; step < 146; ++step)
    {
        // Cleared before each step, so the rows are counted from the 146th step's calls alone.
        RecordingRenderer::Calls().clear();
        ASSERT_TRUE(transition.Draw());
    }
    // Counter 12228: 47 tiles reached, every row full.
    for (int row = 0; row < 8; ++row)
    {
        EXPECT_EQ(TilesInRow(row), 8) << row;
    }
}
