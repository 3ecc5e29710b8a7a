// The pit box's result of a race, end to end on the demo installation: a one-lap race of the
// 125 ccm class that the player leaves early in a championship, and one the player only
// watches. Every rider who started is listed, in order; a rider who did not finish is shown as
// such, with no time or gap it did not ride; a rider still on the lap when the race ended
// reaches the flag within the time the rest of the lap takes.

#include <gtest/gtest.h>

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
