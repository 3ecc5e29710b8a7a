// The main menu's pages and panels, the network lobby with the lone host's race, and the
// set-up screen's pages.

#include <array>

#include "frontend/netlobby/LobbyPageLayout.h"
#include "platform/VirtualKeys.h"
#include "tests/tour/TourSections.h"
#include "tests/tour/TourSteps.h"

namespace tour
{

void MainMenuPages(TourScript& tour)
{
    tour.Wait(kIntroPictures + kFade).Page("menu-start");
    tour.Click(kMainX, kModeY).Page("menu-mode");
    tour.Click(kModeRowX, kRaceRowY);
    tour.Click(kMainX, kLevelY).Page("menu-level");
    tour.Key(vk::Escape);

    tour.Click(kMainX, kRiderY, kFade).Page("rider-page");
    tour.Click(360, 465).Page("rider-page-after-plus");
    tour.Click(270, 465).Page("rider-page-after-minus");
    tour.Click(480, 470).Page("rider-page-after-class");
    tour.Click(480, 470).Click(480, 470);  // round to the class it had
    tour.Click(211, 462, kFade).Page("rider-overview");
    tour.Click(130, 240).Click(320, 460, kFade);  // a rider's tile, accepted

    tour.Click(kMainX, kCircuitY, kFade).Page("circuit-page");
    tour.Click(211, 462, kFade).Page("circuit-overview");
    tour.Click(115, 145, kFade);  // the first circuit's tile: its page again
    tour.Click(150, 460, kFade).Page("circuit-information");
    tour.Click(kInfoOkX, kInfoOkY, kFade).Click(320, 460, kFade);

    tour.Click(kMainX, kRealismY).Page("realism");
    tour.Click(kRealismRowX, kRidingAidsRowY).Page("realism-riding-aids").Click(296, 362);
    tour.Click(kRealismRowX, 202).Page("realism-weather").Click(440, 295);
    tour.Click(kRealismRowX, 226).Page("realism-opposition").Key(vk::Escape);
    tour.Click(kRealismRowX, kSettingsRowY).Page("realism-settings").Click(258, 298);
    tour.Click(328, 320);

    tour.Click(kMainX, kOptionsY).Page("options");
    tour.Click(400, 200).Page("options-sound").Click(280, 316);
    tour.Click(400, 224).Page("options-controls").Click(540, 354);
    tour.Click(400, 176).Page("options-graphics").Key(vk::Escape);
    tour.Click(546, 290);

    tour.Click(kMainX, kLoadY).Page("file-load");
    tour.Click(kRequesterCancelX, kRequesterCancelY);

    tour.Click(kBackX, kBottomY).Page("menu-quit");
    tour.Key(vk::Escape);
}

// The host's server page, its circuit calendar and its player page with the rider choice,
// the rider list, the riding aids and the waiting frame; the lone host's pre-race screen, race,
// results and series table, each list dragged to its end; then the client's player page, whose
// search finds no server.
void LobbyPages(TourScript& tour)
{
    ChooseMode(tour, kNetworkRowY);
    tour.Click(kGoX, kBottomY, 2 * kFade).Page("lobby-network");
    tour.Click(340, 174, 2 * kFade).Page("lobby-server");
    // Rain for the session's races: sunny, cloudy, rainy.
    ClickIn(tour, ServerCommandArea(8));
    ClickIn(tour, ServerCommandArea(8));
    ClickIn(tour, ServerCommandArea(12), 2 * kFade);
    tour.Page("lobby-circuit-calendar");
    ClickIn(tour, kCalendarReturnArea, 2 * kFade);
    ClickIn(tour, ServerCommandArea(14), 2 * kFade);
    tour.Page("lobby-player-host");
    ClickIn(tour, kRiderChoiceArea, 2 * kFade);
    tour.Page("lobby-rider-choice");
    ClickIn(tour, RiderCellArea(3, 26), 2 * kFade);
    ClickIn(tour, kRiderListArea);
    tour.Page("lobby-rider-list");
    ClickIn(tour, RiderListRowAt(2));
    ClickIn(tour, kRideAidArea);
    tour.Page("lobby-riding-aids");
    ClickIn(tour, kRideAidOkArea);
    ClickIn(tour, kConfirmArea);
    tour.Page("lobby-waiting");

    // The lone host's pre-race screen shows the circuit list's first race in the rain the host
    // chose for it; once its countdown ends, the race: Esc retires the rider, and the race runs
    // to its end; then its results, and the series table.
    ClickIn(tour, kStartArea, kLoading);
    tour.Page("pre-race-network");
    UntilRace(tour);
    tour.Quantum(kRaceFrameMs);
    UntilRaceClock(tour, "the lights out", kAfterTheStartMs);
    tour.Page("race-network");
    tour.Key(vk::Escape, 10).Page("race-network-retired");
    UntilRaceEnd(tour, 2 * kWithinFrames);
    tour.Quantum(kMenuFrameMs).Wait(3 * kFade).Page("pitbox-network-results");
    DragListToItsEnd(tour, "pitbox-network-results-end");
    tour.Click(kPitLeaveX, kPitButtonY, 3 * kFade).Page("pitbox-series");
    DragListToItsEnd(tour, "pitbox-series-end");
    tour.Click(kPitContinueX, kPitButtonY, 3 * kFade).Page("menu-after-network-race");

    ChooseMode(tour, kNetworkRowY);
    tour.Click(kGoX, kBottomY, 2 * kFade);
    tour.Click(340, 226, 2 * kFade).Page("lobby-player-client");
    ClickIn(tour, kSearchArea, 2 * kFade);
    tour.Page("lobby-server-search");
    ClickIn(tour, kLeaveArea, 2 * kFade);
    ChooseMode(tour, kRaceRowY);
}

// Each page of the set-up screen, its circuit information, and the file requester to load and
// to save a set-up.
void SetupPages(TourScript& tour, const std::string& prefix)
{
    constexpr std::array<const char*, 7> kPages = {
        "tyres", "brakes", "cooling", "front-suspension", "rear-suspension", "gearbox", "ignition"};
    constexpr int32_t kCircuitIcon = 7;
    constexpr int32_t kLoadIcon = 9;
    constexpr int32_t kSaveIcon = 10;
    const auto icon = [](int32_t index) { return 95 + 51 * index; };
    constexpr int32_t kIconY = 455;
    tour.Page(prefix);
    for (size_t page = 0; page < kPages.size(); ++page)
    {
        tour.Click(icon(static_cast<int32_t>(page)), kIconY).Page(prefix + "-" + kPages[page]);
    }
    tour.Click(icon(kCircuitIcon), kIconY, kFade).Page(prefix + "-circuit-information");
    tour.Click(kInfoOkX, kInfoOkY, kFade);
    tour.Click(icon(kLoadIcon), kIconY).Page(prefix + "-load");
    tour.Click(kRequesterCancelX, kRequesterCancelY);
    tour.Click(icon(kSaveIcon), kIconY).Page(prefix + "-save");
    tour.Click(kRequesterCancelX, kRequesterCancelY);
}

void LeaveSetup(TourScript& tour)
{
    tour.Click(kSetupLeaveX, kSetupLeaveY, 2 * kFade);
}

}  // namespace tour
