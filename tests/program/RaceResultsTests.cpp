// The pit box's result of a race, end to end on the demo installation: a one-lap race of the
// 125 ccm class that the player leaves early in a championship, one the player only watches,
// and a race of the 250 ccm class the player watches and leaves before its end. Every rider
// who started is listed, in order; a rider who did not finish is shown as such, with no time
// or gap it did not ride; a rider still on the lap when the race ended reaches the flag within
// the time the rest of the lap takes; the riders completed by simulation finish behind the
// winner at no lap faster than was ridden.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "frontend/pitbox/PitBoxListPage.h"
#include "frontend/pitbox/PitBoxResults.h"
#include "race/RaceContext.h"
#include "tests/program/GameRun.h"
#include "toolkit/MenuBackground.h"

namespace
{
constexpr uint32_t kStarters = 25;  // of the 125 ccm class
constexpr const char* kResultsPage = "boxenmenu/ergebnisse.jpg";
constexpr const char* kNoTime = "--:--:---";

MenuState OneLapOf125ccm()
{
    MenuState settings;
    settings.SetU32At(MenuState::kBikeClassOffset, 0);
    settings.SetU32At(MenuState::kRaceLapsOffset, 1);
    return settings;
}

// The list of the results page as the game's result pages build it, once that page is up
// after the race: its clock is back at 0 under the results' background.
class ResultsOfTheRace
{
public:
    explicit ResultsOfTheRace(GameRun& run) : run_(run)
    {
        run.Platform().StartPeriodicTimer(GameRun::kRaceFrameMs / 2, [this] { Look(); });
    }

    // Esc once the race has come so far: the pit box over the race, whose leave button ends
    // it.
    void LeaveTheRaceWhen(std::function<bool()> due) { leaveWhen_ = std::move(due); }

    const std::optional<ResultList>& List() const { return list_; }

private:
    void Look()
    {
        ScriptedPlatform& platform = run_.Platform();
        const bool racing = g_raceClockOn.load();
        raced_ = raced_ || racing;
        if (racing && leaveWhen_ && !escaped_ && leaveWhen_())
        {
            escaped_ = true;
            platform.Push({.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Escape});
            platform.Push({.kind = GameRun::Kind::KeyUp, .virtualKey = vk::Escape});
            leaveAfterMs_ = platform.NowMs() + 2000;
        }
        if (escaped_ && !left_ && platform.NowMs() > leaveAfterMs_)
        {
            left_ = true;
            const uint32_t next = platform.PresentCount() + 1;
            platform.AtFrame(next, {.kind = GameRun::Kind::MouseMove, .x = 40, .y = 460});
            platform.AtFrame(next + 1, {.kind = GameRun::Kind::MouseButton,
                                        .button = 1,
                                        .pressed = true,
                                        .x = 40,
                                        .y = 460});
            platform.AtFrame(next + 2, {.kind = GameRun::Kind::MouseButton,
                                        .button = 1,
                                        .pressed = false,
                                        .x = 40,
                                        .y = 460});
        }
        if (raced_ && !racing && !list_ && g_raceClockMs.load() == 0 &&
            g_menuBackground.Name() == kResultsPage)
        {
            LoadedGhost ghost;
            PitBoxPageState state(ResultsPitBoxContext(ghost));
            state.words = InRaceWords(g_gameMode, g_menuState.U32At(MenuState::kSessionOffset));
            PitBoxListPage page(state);
            page.BuildTimesPage();
            list_ = page.List();
            platform.Push({.kind = GameRun::Kind::Quit});
        }
    }

    GameRun& run_;
    std::function<bool()> leaveWhen_;
    uint32_t leaveAfterMs_ = 0;
    bool raced_ = false;
    bool escaped_ = false;
    bool left_ = false;
    std::optional<ResultList> list_;
};

// "MM:SS:mmm" in ms.
int32_t MsOf(const std::string& time)
{
    return std::stoi(time.substr(0, 2)) * 60000 + std::stoi(time.substr(3, 2)) * 1000 +
           std::stoi(time.substr(6, 3));
}

// Every rider listed once, the player among them.
void ExpectEveryStarterOnce(const ResultList& list)
{
    ASSERT_EQ(list.rows.size(), kStarters);
    std::array<int, kRiderCount> listed{};
    for (const ListRow& row : list.rows)
    {
        ASSERT_GE(row.rider, 0);
        ASSERT_LT(row.rider, static_cast<int32_t>(kRiderCount));
        ++listed[static_cast<size_t>(row.rider)];
    }
    for (uint32_t rider = 0; rider < kStarters; ++rider)
    {
        EXPECT_EQ(listed[rider], 1) << rider;
    }
    EXPECT_GE(list.playerRow, 0);
}
}  // namespace

// The player leaves the race through the pit box half a minute after the start: the result
// lists every starter, those who did not reach the flag, the player among them, below the
// finishers as unfinished.
TEST(RaceResultsTest, ARaceLeftEarlyListsEveryStarterAndTheUnfinishedAsSuch)
{
    GameRun run(200000);
    run.WriteSettings(OneLapOf125ccm());
    run.ChooseChampionshipRace();
    ResultsOfTheRace results(run);
    results.LeaveTheRaceWhen([] { return g_raceClockMs.load() > 25000 + 30000; });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    ASSERT_TRUE(results.List().has_value());
    const ResultList& list = *results.List();
    ExpectEveryStarterOnce(list);

    bool finishersDone = false;
    for (const ListRow& row : list.rows)
    {
        const bool finished = (row.flags & kRowShowsStatus) == 0;
        EXPECT_FALSE(finished && finishersDone) << row.name << ": a finisher below the unfinished";
        finishersDone = finishersDone || !finished;
        if (!finished)
        {
            EXPECT_EQ(row.columns[0], "Abbruch") << row.name;
            EXPECT_EQ(row.columns[2], "---") << row.name;
            EXPECT_EQ(row.columns[3], kNoTime) << row.name << ": no gap it did not ride";
        }
        else
        {
            EXPECT_NE(row.columns[0], kNoTime) << row.name;
        }
    }
    const ListRow& player = list.rows[static_cast<size_t>(list.playerRow)];
    EXPECT_EQ(player.columns[0], "Abbruch");
    EXPECT_EQ(player.columns[3], kNoTime);
}

// The race the player watches, left once the player's machine has taken the flag: the riders
// still on their lap are given the time to the flag from where they are, never more than the
// rest of the lap takes, and the lap is their best.
TEST(RaceResultsTest, AWatchedRaceLeftGivesTheRidersStillOnTheLapTheirTimeToTheFlag)
{
    GameRun run(400000);
    run.WriteSettings(OneLapOf125ccm());
    run.ChooseObservationRace();
    ResultsOfTheRace results(run);
    results.LeaveTheRaceWhen(
        [] { return g_standings.sessionRanks[g_playerRider.load() % kRiderCount] >= 0; });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    ASSERT_TRUE(results.List().has_value());
    const ResultList& list = *results.List();
    ExpectEveryStarterOnce(list);
    ASSERT_EQ(list.rows.front().flags & kRowShowsStatus, 0);
    const int32_t winnerMs = MsOf(list.rows.front().columns[0]);
    for (const ListRow& row : list.rows)
    {
        if ((row.flags & kRowShowsStatus) != 0)
        {
            continue;
        }
        // One lap: its total is its best lap, and within a minute of the winner's.
        EXPECT_EQ(row.columns[1], row.columns[0]) << row.name;
        const int32_t ms = MsOf(row.columns[0]);
        EXPECT_GE(ms, winnerMs) << row.name;
        EXPECT_LT(ms, winnerMs + 60000) << row.name << " " << row.columns[0];
    }
}

namespace
{
MenuState ThreeLapsOf250ccm()
{
    MenuState settings;
    settings.SetU32At(MenuState::kBikeClassOffset, 1);
    settings.SetU32At(MenuState::kRaceLapsOffset, 3);
    return settings;
}

using LapTable = std::array<std::array<int32_t, RaceStandings::kLapSlots>, kRiderCount>;

LapTable LapsOf(const RaceStandings& standings)
{
    LapTable laps{};
    for (size_t rider = 0; rider < kRiderCount; ++rider)
    {
        laps[rider] = standings.splitMs[rider][RaceStandings::kLapRow];
    }
    return laps;
}
}  // namespace

// The race the player watches, left once its winner has taken the flag and before the player's
// machine has: the riders still on the track ride their missing laps in simulation. Every total
// behind the winner's is larger than it, and no simulated lap is faster than the best lap
// really ridden.
TEST(RaceResultsTest, AWatchedRaceCompletedBySimulationAddsUpBehindItsWinner)
{
    GameRun run(600000);
    run.WriteSettings(ThreeLapsOf250ccm());
    run.ChooseObservationRace();
    ResultsOfTheRace results(run);
    results.LeaveTheRaceWhen(
        []
        {
            return g_standings.finishCount >= 1 &&
                   g_standings.sessionRanks[g_playerRider.load() % kRiderCount] < 0;
        });
    // What was ridden, up to the race's end.
    LapTable ridden{};
    uint32_t bestRiddenMs = RaceStandings::kNoFastestLap;
    run.Platform().StartPeriodicTimer(GameRun::kRaceFrameMs / 2,
                                      [&]
                                      {
                                          if (g_raceClockOn.load())
                                          {
                                              ridden = LapsOf(g_standings);
                                              bestRiddenMs = g_standings.fastestLapMs;
                                          }
                                      });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    ASSERT_TRUE(results.List().has_value());
    const ResultList& list = *results.List();
    ASSERT_EQ(list.rows.front().flags & kRowShowsStatus, 0);
    const int32_t winnerMs = MsOf(list.rows.front().columns[0]);
    for (size_t row = 1; row < list.rows.size(); ++row)
    {
        if ((list.rows[row].flags & kRowShowsStatus) == 0)
        {
            EXPECT_GT(MsOf(list.rows[row].columns[0]), winnerMs) << list.rows[row].name;
        }
    }
    const LapTable scored = LapsOf(g_standings);
    uint32_t simulated = 0;
    for (size_t rider = 0; rider < kRiderCount; ++rider)
    {
        for (size_t lap = 1; lap <= 3; ++lap)
        {
            if (ridden[rider][lap] <= 0 && scored[rider][lap] > 0)
            {
                ++simulated;
                EXPECT_GE(static_cast<uint32_t>(scored[rider][lap]), bestRiddenMs)
                    << rider << " lap " << lap;
            }
        }
    }
    EXPECT_GT(simulated, 0u) << "no rider was left on the track";
}
