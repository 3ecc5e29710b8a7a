// A ghost race from the main menu, end to end on the demo installation: the mode panel's ghost
// race row, the class of the demo ghost and Go lead to the pit box's ghost page, whose chosen
// ghost rides its lap beside the player once the player reaches the line, its lap time under the
// running lap in the timing panel; Esc brings the pit box over the session.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "app/game/CurrentRace.h"
#include "core/util/FormatRaceTime.h"
#include "race/RaceContext.h"
#include "race/laps/LapRecord.h"
#include "tests/program/DrawnTexts.h"
#include "tests/program/GameRun.h"

namespace
{
struct Place
{
    float x = 0.0f;
    float z = 0.0f;
};

Place PlaceOf(uint32_t rider)
{
    return {g_bikes[rider % kRiderCount].positionX, g_bikes[rider % kRiderCount].positionZ};
}
}  // namespace

TEST(GhostRaceTest, TheMenuStartsAGhostRaceAgainstTheGhostChosenOnThePitBoxsGhostPage)
{
    GameRun run;
    run.ChooseGhostRace();
    // The ghost page lists the demo's ghost under riding without one.
    run.CallAtMenuFrame(GameRun::kGhostPageFrame,
                        [&](GameWindow&)
                        {
                            const CapturedFrame& frame = run.Platform().Frames().back();
                            EXPECT_TRUE(MatchesGolden(
                                "ghost_race_page",
                                {frame.pixels.data(), frame.width, frame.height, frame.width * 2},
                                0x78DB7E2C76D86238ull));
                        });
    // Full throttle from the session's first seconds: the ghost starts its lap as the player
    // reaches the line from behind it.
    run.AtRace(-25000, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    uint32_t ghostRider = RaceSim::kNoRider;
    Place ghostBefore;
    DrawnTexts texts;
    run.CallAtRace(0,
                   [&](GameWindow& window)
                   {
                       ghostRider = window.Race().GhostRider();
                       ghostBefore = PlaceOf(ghostRider);
                       texts.Start();
                   });
    Place ghostAfter;
    GameMode mode = GameMode::TestRide;
    bool ghostTimeShown = false;
    run.CallAtRace(
        8000,
        [&](GameWindow&)
        {
            ghostAfter = PlaceOf(ghostRider);
            mode = g_gameMode;
            const LapRecord* ghost = g_race.ghostRecord;
            ghostTimeShown =
                ghost != nullptr &&
                texts.HasAt(385, 26,
                            FormatRaceTime(ghost->times[static_cast<size_t>(LapTime::Lap)]).data());
            texts.Stop();
        });
    run.KeyAtRace(8400, vk::Escape);
    run.ExpectFrameAtRace(10000, "ghost_race_pitbox", 0x7F15699E6840A049ull);
    run.AtRace(10400, {.kind = GameRun::Kind::Close});

    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);

    EXPECT_TRUE(run.EndedByScript());
    EXPECT_EQ(mode, GameMode::GhostRace);
    ASSERT_NE(ghostRider, RaceSim::kNoRider) << "a ghost rides the session";
    EXPECT_GT(std::hypot(ghostAfter.x - ghostBefore.x, ghostAfter.z - ghostBefore.z), 20.0f)
        << "and it rides its lap";
    EXPECT_TRUE(ghostTimeShown) << "the time to beat under the running lap";
}
