// The demo world as the game rides it, end to end on the demo installation: the computer riders
// geared for the circuit as the race is set up, and a weekend's full field in which a rider stops
// in its pit box or rides through the pit lane.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "core/util/RuntimeRandom.h"
#include "kit/settings/MenuStateWriter.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "program/GameApp.h"
#include "program/GameWindow.h"
#include "race/RaceContext.h"
#include "setup/GearboxTable.h"
#include "tests/frontend/MainMenuScript.h"
#include "tests/program/GameRun.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"

namespace
{
TopSpeedState Classified(BikeSetup setup)
{
    GearboxTable gearbox;
    gearbox.InitForPlayer(g_bikeClass, setup, g_race.telemetryLimit);
    return gearbox.topSpeedState();
}

// The field's gearing on the grid of a single race at a level (the settings' level word).
struct GridGearing
{
    uint32_t computerRiders = 0;
    // Classified against the circuit's reference.
    uint32_t computerRidersNormal = 0;
    uint32_t computerRidersLong = 0;
    float longestComputerTopGear = 1000.0f;  // overall ratio
    float shortestComputerTopGear = 0.0f;
    TopSpeedState player = TopSpeedState::Normal;
};

GridGearing GearingOnTheGrid(uint32_t levelSetting)
{
    GameRun run;
    MenuState settings;
    settings.SetU32At(MenuState::kLevelOffset, levelSetting);
    std::string error;
    EXPECT_TRUE(kit::WriteMenuState("menustate.dat", settings, error)) << error;
    run.ChooseSingleRace();
    GridGearing gearing;
    run.CallAtRace(
        -2000,
        [&](GameWindow&)
        {
            for (uint32_t rider = 0; rider < g_race.riderCount; ++rider)
            {
                if (g_race.inRace[rider] == 0)
                {
                    continue;
                }
                const BikeSetup& setup = g_bikes[rider].setup;
                if (rider == g_playerRider.load())
                {
                    gearing.player = Classified(setup);
                    continue;
                }
                ++gearing.computerRiders;
                const TopSpeedState state = Classified(setup);
                gearing.computerRidersNormal += state == TopSpeedState::Normal ? 1 : 0;
                gearing.computerRidersLong += state == TopSpeedState::Long ? 1 : 0;
                const float top = setup.overallRatio[BikeSetup::kGears - 1];
                gearing.longestComputerTopGear = std::min(gearing.longestComputerTopGear, top);
                gearing.shortestComputerTopGear = std::max(gearing.shortestComputerTopGear, top);
            }
        });
    run.AtRace(0, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    return gearing;
}

// On the grid every computer rider's gearing is fitted to the circuit's top-speed reference:
// it meets it at the middle level and is shorter at the hardest, geared for less of it, where
// the class's shortest sprockets may still reach it. The class's standard gearing, the
// player's, overshoots it.
TEST(ComputerGearingTest, TheComputerRidersAreGearedForTheCircuitOnTheGrid)
{
    const GridGearing middle = GearingOnTheGrid(1);
    const GridGearing hardest = GearingOnTheGrid(0);
    EXPECT_GT(middle.computerRiders, 20u);
    EXPECT_EQ(middle.computerRidersNormal, middle.computerRiders);
    EXPECT_EQ(middle.player, TopSpeedState::Long);
    EXPECT_GT(hardest.computerRiders, 20u);
    EXPECT_GT(hardest.longestComputerTopGear, middle.shortestComputerTopGear);
    EXPECT_EQ(hardest.computerRidersLong, 0u);
}

// The game's race, looked at now and then: its field, a rider resting in its pit box, a rider
// that rode through the pit lane for a penalty and is back on the track.
struct PitStopWatch
{
    uint32_t field = 0;
    bool boxStop = false;
    bool rideThroughServed = false;
    // Per rider: 1 sent through the pit lane, 2 in it, 3 back on the track.
    std::array<int, kRiderCount> rideThrough{};

    // Whether a pit stop has been seen.
    bool Look()
    {
        uint32_t inRace = 0;
        for (uint32_t rider = 0; rider < g_race.riderCount; ++rider)
        {
            const BikeRecord& bike = g_bikes[rider];
            inRace += g_race.inRace[rider] != 0 ? 1 : 0;
            boxStop |= bike.raceStatus == 3;
            const bool inPitLane = bike.aiLineNode >= g_race.pitLaneFirstNode &&
                                   bike.aiLineNode < g_race.pitLaneEndNode;
            int& stage = rideThrough[rider];
            stage = stage == 0 && bike.raceStatus == 15 ? 1
                    : stage == 1 && inPitLane           ? 2
                    : stage == 2 && !inPitLane          ? 3
                                                        : stage;
            rideThroughServed |= stage == 3;
        }
        field = std::max(field, inRace);
        return boxStop || rideThroughServed;
    }
};

constexpr uint32_t kWeekendBackstopMs = 900000;

class WeekendRaceTest : public MainMenuTest
{
protected:
    WeekendRaceTest() : MainMenuTest(kWeekendBackstopMs)
    {
        RuntimeSeed(1);
        platform_.LimitCapturedFrames(2);
    }
};

// A Grand Prix weekend's race of the 250 class's 26 riders, picked on the pit box's calendar:
// the schedule of drop-outs sends a rider with a broken machine down the pit lane into its
// box, or a rider with a penalty rides through the pit lane. The player rides off the grid with
// the throttle held.
TEST_F(WeekendRaceTest, AFullFieldsRaceHasAPitStop)
{
    ClickAt(3, 100, 115);    // mode
    ClickAt(8, 350, 182);    // "Grand Prix"
    ClickAt(14, 600, 460);   // go
    ClickAt(30, 500, 290);   // the pit box's calendar: Sunday's race
    ClickAt(230, 600, 460);  // the pre-race screen's start button

    PitStopWatch watch;
    bool racing = false;
    platform_.StartPeriodicTimer(200,
                                 [&]
                                 {
                                     if (!g_raceClockOn.load() || !g_standings.Session().isRace)
                                     {
                                         return;
                                     }
                                     if (!racing)
                                     {
                                         // The race in frames of a second: 25 steps each.
                                         racing = true;
                                         platform_.SetFrameQuantumMsFrom(platform_.NowMs(), 1000);
                                         platform_.Push({.kind = PlatformEvent::Kind::KeyDown,
                                                         .virtualKey = vk::Letter('A')});
                                     }
                                     if (watch.Look())
                                     {
                                         platform_.Push({.kind = PlatformEvent::Kind::Quit});
                                     }
                                 });
    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_LT(platform_.NowMs(), kWeekendBackstopMs);
    EXPECT_EQ(g_menuState.U32At(MenuState::kGameModeOffset),
              static_cast<uint32_t>(GameMode::GrandPrix));
    EXPECT_TRUE(watch.boxStop || watch.rideThroughServed);
    EXPECT_EQ(watch.field, 26u);
    // The laps ridden may have set records: they go into this installation, as the game's end
    // would write them, not wherever the test program runs.
    EXPECT_TRUE(g_race.SaveRecords());
}
}  // namespace
