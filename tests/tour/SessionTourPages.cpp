// The sessions beyond the single race: the test ride, a Grand Prix weekend's training with the
// telemetry, a championship's first round, and the ghost race.

#include <memory>
#include <string>

#include "app/clock/RaceClock.h"
#include "core/files/FileSystem.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "race/laps/LapFile.h"
#include "race/laps/LapRecord.h"
#include "setup/telemetry/TelemetryControls.h"
#include "tests/tour/TourSections.h"
#include "tests/tour/TourSteps.h"

namespace tour
{
namespace
{
// A practice session's first timed lap, after the out-lap from the pit lane.
constexpr uint32_t kFirstTimedLap = 2;
// A weekend's training is 30 minutes long.
constexpr uint32_t kTrainingLastMinuteMs = 29 * 60 * 1000;
// The calendar's Friday training and Sunday race.
constexpr int32_t kFridayTrainingX = 140;
constexpr int32_t kFridayTrainingY = 220;
constexpr int32_t kSundayRaceX = 500;
constexpr int32_t kSundayRaceY = 290;

void SetWrongWayDistance(int32_t distance)
{
    g_bikes[g_playerRider.load() % kRiderCount].wrongWayDistance = distance;
}
}  // namespace

// Its graphs, a channel list and a lap list opened, the graphs of the lap chosen, the 3D view.
void TelemetryPages(TourScript& tour, const std::string& prefix)
{
    namespace tc = telemetry_controls;
    constexpr int32_t kSpeedChannel = 4;
    tour.Page(prefix);
    ClickIn(tour, tc::Header(0));
    tour.Page(prefix + "-channel-list");
    ClickIn(tour, tc::Entry(0, kSpeedChannel));
    ClickIn(tour, tc::Header(1));
    tour.Page(prefix + "-lap-list");
    ClickIn(tour, tc::Entry(1, 0));
    tour.Page(prefix + "-graphs");
    ClickIn(tour, tc::kView3dButton, 2 * kFade);
    tour.Page(prefix + "-3d-view");
    ClickIn(tour, tc::kGraphViewButton, 2 * kFade);
    ClickIn(tour, tc::kExitButton, 2 * kFade);
}

// Out of the pit lane until a lap is filed, then the pit box with the personal laps and the
// set-up screen it opens.
void TestRidePages(TourScript& tour)
{
    ChooseMode(tour, kTestRideRowY);
    tour.Click(kGoX, kBottomY, kLoading).Page("pre-race-test-ride");
    tour.Click(kPreRaceButtonX, kPreRaceStartY);
    UntilRace(tour);
    tour.Quantum(kRaceFrameMs).Hold(vk::Letter('A')).Wait(10).Page("race-test-ride");
    // The riding aids do not find the way out of the pit lane: the computer rides the
    // player's machine until his first timed lap is filed.
    ComputerRidesThePlayer(tour);
    UntilLapFiled(tour, kFirstTimedLap);
    tour.Release(vk::Letter('A')).Quantum(kMenuFrameMs);
    tour.Key(vk::Escape, 3 * kFade).Page("pitbox-test-ride");
    tour.Click(kPitSetupX, kPitButtonY, 2 * kFade).Page("pitbox-setup");
    LeaveSetup(tour);
    tour.Page("pitbox-test-ride-after-setup");
    tour.Click(kPitLeaveX, kPitButtonY, 3 * kFade).Page("menu-after-test-ride");
}

// The calendar, the Friday training until a lap is filed, the pit box's times page with the
// personal laps, the telemetry and the set-up screen it opens, the clock at eight times until
// the session's time is up, the race view's end-of-session message, the session's results, the
// calendar again and the question whether to abandon the weekend.
void WeekendPages(TourScript& tour)
{
    ChooseMode(tour, kGrandPrixRowY);
    tour.Click(kGoX, kBottomY, 2 * kFade).Page("pitbox-calendar");
    tour.Click(kFridayTrainingX, kFridayTrainingY, kLoading).Page("pre-race-training");
    tour.Click(kPreRaceButtonX, kPreRaceStartY);
    UntilRace(tour);
    tour.Quantum(kRaceFrameMs).Wait(10).Page("race-training");
    // The riding aids do not find the way out of the pit lane: the computer rides the
    // player's machine until his first timed lap is filed.
    ComputerRidesThePlayer(tour);
    UntilLapFiled(tour, kFirstTimedLap);
    // The telemetry offers the laps from lap 1 on, but the session files its first timed lap
    // as lap 2, after the out-lap: that lap is filed as lap 1 as well.
    tour.Call(
        []
        {
            const auto lap = std::make_unique<LapRecord>();
            if (ReadLapFile(SessionLapPath(kFirstTimedLap), *lap))
            {
                WriteLapFile(SessionLapPath(1), *lap);
            }
        },
        1);
    tour.Quantum(kMenuFrameMs).Key(vk::Escape, 3 * kFade).Page("pitbox-training-times");
    tour.Click(kPitListKindX, kPitButtonY).Page("pitbox-training-laps");
    tour.Click(kPitTelemetryX, kPitButtonY, 2 * kFade);
    TelemetryPages(tour, "telemetry");
    tour.Click(kPitSetupX, kPitButtonY, 2 * kFade).Page("pitbox-training-setup");
    LeaveSetup(tour);
    for (const char* rate : {"x2", "x4", "x8"})
    {
        tour.Click(kPitClockRateX, kPitButtonY).Page(std::string("pitbox-training-clock-") + rate);
    }
    // The computer rides the player's machine out again, and the player watches the last
    // minute (the clock's rate holds only under the pit box): with no rider out on the track
    // the session ends in the frame its time is up, before its end shows.
    ComputerRidesThePlayer(tour);
    tour.Quantum(kRaceFrameMs);
    UntilRaceClock(tour, "the last minute of the training", kTrainingLastMinuteMs);
    tour.Click(kPitHideX, kPitButtonY, kFade);
    UntilShown(tour, "the end-of-session message", {"Training beendet", "End of Training"});
    tour.Page("race-end-of-session");
    tour.Quantum(kMenuFrameMs);
    tour.Key(vk::Escape, 3 * kFade).Page("pitbox-training-over");
    tour.Click(kPitLeaveX, kPitButtonY, 3 * kFade).Page("pitbox-training-results");
    tour.Click(kPitContinueX, kPitButtonY, 3 * kFade).Page("pitbox-calendar-after-training");
    tour.Click(kCalendarAbortX, kPitButtonY, kFade).Page("pitbox-abandon-grand-prix-question");
    tour.Click(kConfirmOkX, kConfirmOkY, 3 * kFade).Page("menu-after-weekend");
}

// The calendar, the championship saved under a typed name, the race of round 1 (the sessions
// before it run without the player) in which the player stands and is shown riding the wrong
// way, then disqualified; its results and points (dragged to their end), and the calendar of round
// 2, abandoned.
void ChampionshipPages(TourScript& tour)
{
    ChooseMode(tour, kChampionshipRowY);
    tour.Click(kGoX, kBottomY, 2 * kFade).Page("pitbox-championship-calendar");
    tour.Click(kCalendarSaveX, kPitButtonY, kFade).Page("file-save");
    for (const char letter : {'T', 'O', 'U', 'R'})
    {
        tour.Key(vk::Letter(letter), 2);
    }
    tour.Page("file-save-named").Key(vk::Return, kFade);
    tour.Click(kSundayRaceX, kSundayRaceY, kLoading).Page("pre-race-championship");
    tour.Click(kPreRaceButtonX, kPreRaceStartY);
    UntilRace(tour);
    tour.Quantum(kRaceFrameMs);
    UntilRaceClock(tour, "the lights out", kAfterTheStartMs);
    tour.Hold(vk::Letter('Y')).Wait(10);
    // A rider turned the wrong way round who stands still: what the race counts of it is
    // set here, short of and then past the disqualification.
    tour.Call([] { SetWrongWayDistance(100); }, 4);
    UntilShown(tour, "the wrong-way message", {"Falsche Fahrtrichtung", "wrong way"});
    tour.Page("race-wrong-way");
    tour.Call([] { SetWrongWayDistance(600); }, 4);
    UntilShown(tour, "the disqualification", {"Disqualifikation", "Disqualification"});
    tour.Page("race-disqualified");
    tour.Release(vk::Letter('Y')).Quantum(kMenuFrameMs);
    tour.Key(vk::Escape, 3 * kFade).Page("pitbox-championship-race");
    tour.Click(kPitLeaveX, kPitButtonY, 3 * kFade).Page("pitbox-championship-results");
    tour.Click(kPitContinueX, kPitButtonY, 3 * kFade).Page("pitbox-points");
    DragListToItsEnd(tour, "pitbox-points-end");
    tour.Click(kPitContinueX, kPitButtonY, 3 * kFade).Page("pitbox-calendar-round-2");
    tour.Click(kCalendarAbortX, kPitButtonY, kFade).Page("pitbox-abandon-championship-question");
    tour.Click(kConfirmOkX, kConfirmOkY, 3 * kFade).Page("menu-after-championship");
}

// In the 125 class, whose rider the demo's ghost is: the pit box's ghost page, the ghost
// chosen, the session and its pit box; the ghost page again with a list longer than the page,
// dragged to its end; back on the main menu in the class it had.
void GhostRacePages(TourScript& tour)
{
    constexpr int32_t kClassX = 480;
    constexpr int32_t kClassY = 470;
    constexpr int32_t kAcceptX = 320;
    constexpr int32_t kGhostKnobX = 628;
    constexpr int32_t kGhostKnobY = 200;
    constexpr int32_t kGhostBackX = 38;
    ChooseMode(tour, kGhostRaceRowY);
    tour.Click(kMainX, kRiderY, kFade).Click(kClassX, kClassY).Click(kClassX, kClassY);
    tour.Click(kAcceptX, kBottomY, kFade);
    tour.Click(kGoX, kBottomY, 2 * kFade).Page("pitbox-ghost-page");
    tour.Click(300, 170).Page("pitbox-ghost-page-chosen");
    tour.Click(580, 460, kLoading).Page("pre-race-ghost-race");
    tour.Click(kPreRaceButtonX, kPreRaceStartY);
    UntilRace(tour);
    tour.Quantum(kMenuFrameMs).Wait(kFade).Key(vk::Escape, 3 * kFade).Page("pitbox-ghost-session");
    tour.Click(kPitLeaveX, kPitButtonY, 3 * kFade).Page("menu-after-ghost-race");
    // Twelve more copies of the demo's ghost make the ghost list longer than its page: its knob
    // dragged past the bar's end shows the last ghosts.
    tour.Call(
        []
        {
            const auto ghost = files::ReadAll("save/ghost/GhostFile0.fhr");
            for (int copy = 1; ghost.has_value() && copy <= 12; ++copy)
            {
                files::ReplaceAtomically("save/ghost/GhostFile" + std::to_string(copy) + ".fhr",
                                         *ghost);
            }
        },
        1);
    tour.Click(kGoX, kBottomY, 2 * kFade);
    tour.Drag(kGhostKnobX, kGhostKnobY, kBelowListsY).Page("pitbox-ghost-page-end");
    tour.Click(kGhostBackX, kPitButtonY, 3 * kFade);
    tour.Click(kMainX, kRiderY, kFade).Click(kClassX, kClassY).Click(kAcceptX, kBottomY, kFade);
    ChooseMode(tour, kRaceRowY);
}

}  // namespace tour
