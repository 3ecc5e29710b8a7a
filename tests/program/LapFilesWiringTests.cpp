// The player's lap files end to end on the demo installation: a lap is filed under the session
// it was ridden in, so that the ghost made of it rides that session again; every session files
// its laps afresh from lap 1, race again too, and a race as a practice does, with no gap for the
// telemetry to stop at; and the main menu clears the laps of the sessions before whenever it
// opens.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/clock/RaceClock.h"
#include "app/settings/MenuState.h"
#include "core/files/FileSystem.h"
#include "frontend/MainMenu.h"
#include "frontend/pitbox/GhostFiles.h"
#include "frontend/pitbox/PitBoxRaceMenu.h"
#include "frontend/pitbox/PitBoxRules.h"
#include "race/RaceContext.h"
#include "race/laps/LapFile.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "tests/program/GameRun.h"

namespace
{
constexpr uint32_t kCircuit = 5;
constexpr uint32_t kClass = 2;
constexpr uint8_t kLevel = 1;
constexpr uint8_t kWeather = 1;
constexpr uint32_t kStaleLap = 5;
constexpr uint32_t kStepMs = 400;
// Where the pit box's leave button lies.
constexpr int32_t kLeaveX = 40;
constexpr int32_t kLeaveY = 460;

// Opens on Esc and asks for the race again.
class RaceAgainMenu : public RaceLeavingMenu
{
public:
    uint32_t Frame(float /*realSeconds*/) override
    {
        ++asked;
        return kRaceAgain;
    }
    int asked = 0;
};

BikeRecord& PlayerBike()
{
    return g_bikes[g_playerRider.load() % kRiderCount];
}

std::unique_ptr<LapRecord> ReadLap(uint32_t lap)
{
    auto record = std::make_unique<LapRecord>();
    return ReadLapFile(SessionLapPath(lap), *record) ? std::move(record) : nullptr;
}

// A test ride whose first session has filed five laps and is raced again: in the second session
// the player's machine, in the computer's hands, rides out of the pit lane and through its first
// timed lap.
class TwoSessionsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        outcome_ = new Outcome;
        Outcome& outcome = *outcome_;
        GameRun run(400000);
        MenuState settings;
        settings.SetU32At(MenuState::kCircuitOffset, kCircuit);
        settings.SetU32At(MenuState::kBikeClassOffset, kClass);
        settings.SetU8At(MenuState::kLevelOffset, kLevel);
        settings.SetU8At(MenuState::kWeatherOffset, kWeather);
        run.WriteSettings(settings);
        run.ChooseTestRide();
        RaceAgainMenu menu;
        bool raceAgainAsked = false;
        for (uint32_t ms = 20000; ms < 400000; ms += kStepMs)
        {
            run.CallAt(ms,
                       [&, ms](GameWindow&)
                       {
                           if (!g_raceClockOn.load() || g_ticksDone.load() == 0)
                           {
                               return;
                           }
                           if (!raceAgainAsked)
                           {
                               // As if the first session had filed five laps: race again.
                               raceAgainAsked = true;
                               const LapTimes times = {20000, 20000, 20000, 60000};
                               g_raceContext.lapRecord.FinishLap(kStaleLap, g_raceContext.lapHeader,
                                                                 times, g_race);
                               outcome.staleLapFiled = files::Exists(SessionLapPath(kStaleLap));
                               run.Platform().AtTime(ms + kStepMs, {.kind = GameRun::Kind::KeyDown,
                                                                    .virtualKey = vk::Escape});
                               run.Platform().AtTime(
                                   ms + 2 * kStepMs,
                                   {.kind = GameRun::Kind::KeyUp, .virtualKey = vk::Escape});
                               return;
                           }
                           if (menu.asked == 0)
                           {
                               return;
                           }
                           if (PlayerBike().raceStatus != 9)
                           {
                               // The race again under way: the computer rides the player's
                               // machine.
                               PlayerBike().raceStatus = 9;
                               outcome.staleLapLeft = files::Exists(SessionLapPath(kStaleLap));
                               outcome.sessionSettings = g_menuState;
                               outcome.player = g_playerRider.load();
                           }
                           // The first lap the session times and files: lap 1, or lap 2
                           // when the out-lap crossed the line in the pit lane.
                           for (uint32_t number = 1; number < kStaleLap; ++number)
                           {
                               std::unique_ptr<LapRecord> lap = ReadLap(number);
                               if (lap != nullptr && lap->valid != 0)
                               {
                                   outcome.firstLap = std::move(lap);
                                   outcome.firstLapNumber = number;
                                   outcome.firstLapMs =
                                       g_standings.splitMs[outcome.player % kRiderCount][3][number];
                                   outcome.lapsOffered = FindOfferedLaps().count;
                                   MainWindow()->RequestQuit();
                                   return;
                               }
                           }
                       });
        }
        run.Run(&menu);
        outcome.raceAgainAsked = menu.asked;
        // The lap kept as a ghost and loaded again, as the pit box's ghost page does.
        if (outcome.firstLap != nullptr)
        {
            outcome.ghostPath = KeepLapAsGhost(outcome.firstLapNumber, "GhostFile");
            if (outcome.ghostPath)
            {
                auto race = std::make_unique<RaceContext>("records.cpr");
                LoadedGhost ghost;
                outcome.ghostSettings = std::make_unique<MenuState>();
                BikeClass ghostClass = BikeClass::Class125;
                outcome.ghostLoaded =
                    ghost.Load(*outcome.ghostPath, race->race, *outcome.ghostSettings, ghostClass);
                outcome.ghostClass = ghostClass;
                ghost.Clear(race->race);
            }
        }
    }
    static void TearDownTestSuite() { delete outcome_; }

    struct Outcome
    {
        bool staleLapFiled = false;
        bool staleLapLeft = true;
        std::unique_ptr<LapRecord> firstLap;
        uint32_t firstLapNumber = 0;
        int32_t firstLapMs = -1;
        int32_t lapsOffered = 0;
        int raceAgainAsked = 0;
        MenuState sessionSettings;
        uint32_t player = 0;
        std::optional<std::string> ghostPath;
        bool ghostLoaded = false;
        std::unique_ptr<MenuState> ghostSettings;
        BikeClass ghostClass = BikeClass::Class125;
    };
    static Outcome* outcome_;
};
TwoSessionsTest::Outcome* TwoSessionsTest::outcome_ = nullptr;

TEST_F(TwoSessionsTest, TheLapAndItsGhostCarryTheSessionTheyWereRiddenIn)
{
    const Outcome& outcome = *outcome_;
    ASSERT_NE(outcome.firstLap, nullptr);
    const MenuState& session = outcome.sessionSettings;
    // A test ride rides the first session slot.
    const LapHeader expected = {
        static_cast<uint16_t>(kCircuit),
        static_cast<uint16_t>(kClass),
        kLevel,
        static_cast<uint16_t>(outcome.player),
        kWeather,
        session.U16At(MenuState::kSessionPressureOffset),
        session.U8At(MenuState::kSessionTemperatureOffset),
        session.U8At(MenuState::kSessionHumidityOffset),
    };
    EXPECT_EQ(outcome.firstLap->header, expected);
    EXPECT_GT(expected[static_cast<size_t>(LapHeaderWord::PressureMbar)], 900);

    ASSERT_TRUE(outcome.ghostPath.has_value());
    ASSERT_TRUE(outcome.ghostLoaded);
    const MenuState& ghost = *outcome.ghostSettings;
    EXPECT_EQ(ghost.U32At(MenuState::kGameModeOffset), ToIndex(GameMode::GhostRace));
    EXPECT_EQ(ghost.U32At(MenuState::kCircuitOffset), kCircuit);
    EXPECT_EQ(ghost.U8At(MenuState::kLevelOffset), kLevel);
    EXPECT_EQ(outcome.ghostClass, static_cast<BikeClass>(kClass));
    for (size_t slot = 0; slot < MenuState::kSessionSlotCount; ++slot)
    {
        EXPECT_EQ(ghost.U8At(MenuState::kSessionWeatherOffset + slot), kWeather);
        EXPECT_EQ(ghost.U16At(MenuState::kSessionPressureOffset + 2 * slot),
                  session.U16At(MenuState::kSessionPressureOffset));
    }
}

TEST_F(TwoSessionsTest, RaceAgainFilesItsLapsFromLapOneAndTheLastSessionsLapsGo)
{
    const Outcome& outcome = *outcome_;
    ASSERT_TRUE(outcome.staleLapFiled);
    EXPECT_EQ(outcome.raceAgainAsked, 1);
    EXPECT_FALSE(outcome.staleLapLeft) << "the first session's laps went as the second started";
    ASSERT_NE(outcome.firstLap, nullptr) << "the second session filed its first lap";
    EXPECT_EQ(outcome.firstLap->valid, 1u);
    EXPECT_GT(outcome.firstLapMs, 0);
    EXPECT_EQ(outcome.firstLap->times[static_cast<size_t>(LapTime::Lap)], outcome.firstLapMs);
    // The out-lap from the pit lane is filed too, as not valid: the telemetry, which counts the
    // files from lap 1 up to the first missing one, reaches the first timed lap.
    EXPECT_EQ(outcome.lapsOffered, static_cast<int32_t>(outcome.firstLapNumber));
}

// A race of two laps whose player's machine the computer rides: the lap it completes is filed
// as lap 1, with its time, and the pit box opened over the race offers the telemetry.
TEST(RaceLapFilesTest, ARaceFilesThePlayersLapsFromLapOneForThePitBoxTelemetry)
{
    GameRun run(400000);
    MenuState settings;
    settings.SetU32At(MenuState::kRaceLapsOffset, 2);
    run.WriteSettings(settings);
    run.ChooseSingleRace();
    PitBoxRaceMenu pitBox;
    std::unique_ptr<LapRecord> lap;
    int32_t lapMs = -1;
    int32_t lapsOffered = 0;
    bool escaped = false;
    std::optional<bool> telemetryOffered;
    for (uint32_t ms = 0; ms < 300000; ms += kStepMs)
    {
        run.CallAtRace(
            ms,
            [&](GameWindow&)
            {
                BikeRecord& bike = PlayerBike();
                const uint32_t player = g_playerRider.load() % kRiderCount;
                if (bike.raceStatus == 0)
                {
                    bike.raceStatus = 9;
                }
                if (!escaped && bike.timedLap >= 2)
                {
                    escaped = true;
                    lap = ReadLap(1);
                    lapMs = g_standings.splitMs[player][3][1];
                    lapsOffered = FindOfferedLaps().count;
                    run.Platform().Push({.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Escape});
                    run.Platform().Push({.kind = GameRun::Kind::KeyUp, .virtualKey = vk::Escape});
                }
                else if (escaped && !telemetryOffered && pitBox.Menu() != nullptr)
                {
                    telemetryOffered = pitBox.Menu()->IsButtonEnabled(kTelemetryButton);
                    MainWindow()->RequestQuit();
                }
            });
    }
    EXPECT_EQ(run.Run(&pitBox), GameWindow::kRunEnded);

    ASSERT_TRUE(escaped) << "the player's machine completed lap 1";
    ASSERT_NE(lap, nullptr) << "lap 1 filed";
    EXPECT_EQ(lap->valid, 1u);
    EXPECT_GT(lap->sampleCount, 0);
    EXPECT_GT(lapMs, 0);
    EXPECT_EQ(lap->times[static_cast<size_t>(LapTime::Lap)], lapMs);
    EXPECT_EQ(lapsOffered, 1);
    ASSERT_TRUE(telemetryOffered.has_value()) << "the pit box opened over the race";
    EXPECT_TRUE(*telemetryOffered);
}

TEST(MainMenuLapFilesTest, TheMenuClearsTheLapsOfTheSessionsBeforeEachTimeItOpens)
{
    GameRun run;
    run.ChooseSingleRace();
    bool filed = false;
    bool keptToTheRacesEnd = false;
    bool menuOpen = false;
    bool leftInTheMenu = true;
    // A lap filed in the race, kept while the race and the pit box over it are up; leaving the
    // race goes back to the menu.
    run.CallAtRace(2000,
                   [&](GameWindow&)
                   {
                       const auto lap = std::make_unique<LapRecord>();
                       filed = WriteLapFile(SessionLapPath(3), *lap);
                   });
    run.KeyAtRace(4000, vk::Escape);
    run.CallAtRace(5000,
                   [&](GameWindow&) { keptToTheRacesEnd = files::Exists(SessionLapPath(3)); });
    run.ClickAtRace(5200, kLeaveX, kLeaveY);
    run.CallAtRace(8000,
                   [&](GameWindow&)
                   {
                       menuOpen = g_mainMenu != nullptr;
                       leftInTheMenu = files::Exists(SessionLapPath(3));
                   });
    run.AtRace(8400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);

    ASSERT_TRUE(filed);
    EXPECT_TRUE(keptToTheRacesEnd);
    ASSERT_TRUE(menuOpen);
    EXPECT_FALSE(leftInTheMenu);
}
}  // namespace
