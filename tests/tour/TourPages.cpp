#include "tests/tour/TourPages.h"

#include <string>

#include "app/clock/RaceClock.h"
#include "frontend/netlobby/LobbyPageLayout.h"
#include "platform/VirtualKeys.h"
#include "toolkit/FileRequester.h"

namespace
{
// The main menu's buttons down its left side, and the bottom bar's.
constexpr int32_t kMainX = 60;
constexpr int32_t kModeY = 115;
constexpr int32_t kLevelY = 138;
constexpr int32_t kRiderY = 162;
constexpr int32_t kCircuitY = 186;
constexpr int32_t kRealismY = 212;
constexpr int32_t kOptionsY = 237;
constexpr int32_t kLoadY = 260;
constexpr int32_t kObserveY = 285;
constexpr int32_t kBackX = 20;
constexpr int32_t kGoX = 600;
constexpr int32_t kBottomY = 460;
// The mode panel's rows.
constexpr int32_t kModeRowX = 350;
constexpr int32_t kRaceRowY = 158;
constexpr int32_t kGrandPrixRowY = 182;
constexpr int32_t kNetworkRowY = 230;
// The demo's intro movie shows this many pictures before the menu's first frame.
constexpr uint32_t kIntroPictures = 50;
// A page that fades in, or a screen that loads.
constexpr uint32_t kFade = 40;

void ClickIn(TourScript& tour, const ScreenRect& area)
{
    tour.Click((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// Every page and panel of the main menu, back on its start page with the mode "Rennen".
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
    tour.Click(340, 320, kFade);  // a circuit's tile: its page again
    tour.Click(150, 460, kFade).Page("circuit-information");
    tour.Click(600, 455, kFade).Click(320, 460, kFade);

    tour.Click(kMainX, kRealismY).Page("realism");
    tour.Click(400, 178).Page("realism-riding-aids").Click(296, 362);
    tour.Click(400, 202).Page("realism-weather").Click(440, 295);
    tour.Click(400, 226).Page("realism-opposition").Key(vk::Escape);
    tour.Click(400, 250).Page("realism-settings").Click(258, 298);
    tour.Click(328, 320);

    tour.Click(kMainX, kOptionsY).Page("options");
    tour.Click(400, 200).Page("options-sound").Click(280, 316);
    tour.Click(400, 224).Page("options-controls").Click(540, 354);
    tour.Click(400, 176).Page("options-graphics").Key(vk::Escape);
    tour.Click(546, 290);

    tour.Click(kMainX, kLoadY).Page("file-load");
    tour.Click(FileRequester::kDefaultX + 250, FileRequester::kDefaultY + 270);

    tour.Click(kBackX, kBottomY).Page("menu-quit");
    tour.Key(vk::Escape);
}

// The network lobby's pages, from the mode panel's "Netzwerk" and back.
void LobbyPages(TourScript& tour)
{
    tour.Click(kMainX, kModeY).Click(kModeRowX, kNetworkRowY);
    tour.Click(kGoX, kBottomY, 2 * kFade).Page("lobby-network");
    tour.Click(340, 174, 2 * kFade).Page("lobby-server");
    ClickIn(tour, ServerCommandArea(13));
    tour.Wait(kFade);
    tour.Click(kMainX, kModeY).Click(kModeRowX, kRaceRowY);
}

// Race frames: few while nothing changes on the screen, every 40 ms where the lights change.
constexpr uint32_t kMenuFrameMs = 40;
constexpr uint32_t kRaceFrameMs = 200;
// The lights go out 25 s after the race clock starts, and light up one by one every half
// second over the 3 s before.
constexpr uint32_t kLightsOutMs = 25000;
constexpr uint32_t kLightMs = 500;
constexpr uint32_t kLightCount = 6;
constexpr uint32_t kWithinFrames = 2000;

void UntilRaceClock(TourScript& tour, uint32_t ms)
{
    tour.Until(
        "the race clock at " + std::to_string(ms) + " ms",
        [ms] { return g_raceClockMs.load(std::memory_order_relaxed) >= ms; }, kWithinFrames);
}

// The set-up screen from the pre-race screen: each of its eleven pages, and out again.
void SetupPages(TourScript& tour)
{
    constexpr int32_t kPageCount = 11;
    tour.Click(600, 425, 2 * kFade).Page("setup");
    for (int32_t page = 1; page <= kPageCount; ++page)
    {
        tour.Click(95 + 51 * (page - 1), 455).Page("setup-page-" + std::to_string(page));
    }
    tour.Click(38, 460, 2 * kFade);
}

// A single race from the main menu: its pre-race screen, the title and the grid, the lights
// one by one, the head-up display in each camera, the pause screen.
void RacePages(TourScript& tour)
{
    tour.Click(kMainX, kRiderY, kFade).Click(kGoX, kBottomY, 170).Page("pre-race");
    SetupPages(tour);
    tour.Click(kGoX, kBottomY);
    tour.Until(
        "the race", [] { return g_raceClockOn.load(std::memory_order_relaxed); }, kWithinFrames);
    tour.Quantum(kRaceFrameMs);
    tour.Page("race-grid-first-row");
    UntilRaceClock(tour, 15000);
    tour.Page("race-grid-later-row");
    UntilRaceClock(tour, kLightsOutMs - kLightCount * kLightMs - 1000);
    tour.Quantum(kMenuFrameMs);
    for (uint32_t light = 1; light <= kLightCount; ++light)
    {
        UntilRaceClock(tour, kLightsOutMs - (kLightCount + 1 - light) * kLightMs + kLightMs / 2);
        tour.Page("race-start-light-" + std::to_string(light));
    }
    UntilRaceClock(tour, kLightsOutMs + 100);
    tour.Page("race-start-lights-out");
    tour.Quantum(kRaceFrameMs);
    tour.Hold(vk::Letter('A')).Wait(10).Page("race-hud");
    for (const char camera : {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'})
    {
        tour.Key(static_cast<uint8_t>(camera), 4).Page(std::string("race-camera-") + camera);
    }
    tour.Key('1', 4);
    tour.Key(vk::Letter('P'), 4).Page("race-pause").Key(vk::Letter('P'), 4);
}

// The pit box over the race, Esc away, and what its buttons open; then on in the race, and out
// of it to the main menu.
void PitBoxPages(TourScript& tour)
{
    tour.Key(vk::Escape, 2 * kFade).Page("pitbox-results");
    tour.Click(200, kBottomY, 2 * kFade).Page("pitbox-circuit-information");
    tour.Click(600, 455, 2 * kFade);
    tour.Click(590, kBottomY, kFade).Wait(20).Page("race-resumed");
    tour.Key(vk::Escape, 2 * kFade).Click(40, kBottomY, 3 * kFade).Page("pitbox-final-results");
    tour.Click(40, kBottomY, 3 * kFade).Page("menu-after-race");
}

// The race the player only watches, from the main menu's observe button.
void WatchedRacePages(TourScript& tour)
{
    tour.Quantum(kMenuFrameMs);
    tour.Click(kMainX, kObserveY, 170).Page("watched-pre-race");
    tour.Click(kGoX, kBottomY);
    tour.Until(
        "the watched race", [] { return g_raceClockOn.load(std::memory_order_relaxed); },
        kWithinFrames);
    tour.Quantum(kRaceFrameMs);
    UntilRaceClock(tour, kLightsOutMs + 5000);
    tour.Page("watched-race");
    tour.Key(vk::Next, 10).Page("watched-race-after-page-down");
    tour.Key(vk::Escape, 2 * kFade).Page("watched-pitbox");
    tour.Click(40, kBottomY, 3 * kFade).Page("watched-final-results");
    tour.Click(40, kBottomY, 3 * kFade);
    tour.Quantum(kMenuFrameMs);
}

// A Grand Prix weekend's calendar and the question whether to abandon it.
void WeekendPages(TourScript& tour)
{
    tour.Click(kMainX, kModeY).Click(kModeRowX, kGrandPrixRowY);
    tour.Click(kGoX, kBottomY, 2 * kFade).Page("pitbox-calendar");
    tour.Click(40, kBottomY, kFade).Page("pitbox-abandon-question");
    tour.Click(540, 256, 2 * kFade).Page("menu-after-weekend");
}

}  // namespace

TourScript TourOfEveryPage()
{
    TourScript tour;
    MainMenuPages(tour);
    LobbyPages(tour);
    RacePages(tour);
    PitBoxPages(tour);
    WatchedRacePages(tour);
    WeekendPages(tour);
    return tour;
}
