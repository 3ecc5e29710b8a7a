// A single race from its grid to its results, and the race the player watches as a broadcast.

#include <algorithm>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "core/game/GameEnums.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "race/RacingLine.h"
#include "race/standings/RaceStandings.h"
#include "tests/tour/TourSections.h"
#include "tests/tour/TourSteps.h"
#include "view/camera/RaceCamera.h"

namespace tour
{
namespace
{
// The start lights' states, from the first light to the one after they went out.
constexpr uint32_t kLightsOutState = 7;
constexpr uint32_t kLastLightState = 8;
// The broadcast's bands: the name bands over the bottom 100 pixels, the lists over 160.
constexpr int32_t kNameBandTop = 380;
constexpr int32_t kListBandTop = 320;
// What a rider's band shows on its left: place, name and second line.
constexpr int32_t kBandLeftPart = 300;
// The lap chart's rows end in the gap to the leader at x 371.
constexpr int32_t kGapX = 371;
// A final standing shows its list within a second.
constexpr uint32_t kListRevealMs = 1500;
// The virtual time of a frame while a race only has to reach its last lap.
constexpr uint32_t kToTheLastLapFrameMs = 1000;

// The start light strip: state n draws its pieces 0 .. n.
uint32_t LightPiecesShown(const VisibleItems& items)
{
    return static_cast<uint32_t>(
        std::ranges::count_if(items.Shown(),
                              [](const VisibleItem& item)
                              {
                                  return item.kind == VisibleItem::Kind::Picture &&
                                         item.name.find("amblneu") != std::string::npos;
                              }));
}

// The leader has begun the race's last lap.
bool OnLastLap()
{
    const int32_t leader = g_standings.positionTable[0];
    return leader >= 0 && g_bikes[leader % kRiderCount].timedLap >= g_standings.Session().laps;
}

bool ViewedRiderOnAStraight()
{
    constexpr uint8_t kNoBend = 8;
    const uint32_t node = g_bikes[g_viewedRider % kRiderCount].aiLineNode;
    return node < g_race.nodeCount && node < g_race.aidZoneByNode.size() &&
           (g_race.aidZoneByNode[node] & RacingLine::kCurveSignMask) >= kNoBend;
}

bool ObservationPanelUp(const VisibleItems& items)
{
    return ShowsWhole(items, {"Beobachtungsmodus", "Observation Mode"});
}

// A broadcast page's band over the bottom of the screen: one more than the observation
// panel's own, while the game draws that panel too.
bool BroadcastBandUp(const VisibleItems& items, int32_t bandTop)
{
    const auto bands =
        std::ranges::count_if(items.Shown(),
                              [&](const VisibleItem& item)
                              {
                                  return item.kind == VisibleItem::Kind::Band && item.translucent &&
                                         item.whole == Box{0, bandTop, VisibleItems::kScreenWidth,
                                                           VisibleItems::kScreenHeight};
                              });
    const bool panel = ObservationPanelUp(items);
    return bands >= (panel && bandTop == kNameBandTop ? 2 : 1);
}

// The left part of a rider's band revealed whole.
bool BandRevealed(const VisibleItems& items)
{
    bool any = false;
    for (const VisibleItem& item : items.Shown())
    {
        if (item.kind == VisibleItem::Kind::Text && item.box.top >= kNameBandTop &&
            item.box.left < kBandLeftPart)
        {
            if (item.Count(Ink::NotDrawn) > 0)
            {
                return false;
            }
            any = true;
        }
    }
    return any;
}

// The battle's second band, on the right half: its rider's name at x 410.
bool SecondBandUp(const VisibleItems& items)
{
    constexpr int32_t kSecondNameX = 410;
    return std::ranges::any_of(items.Shown(),
                               [](const VisibleItem& item)
                               {
                                   return item.kind == VisibleItem::Kind::Text &&
                                          item.IsVisible() && item.box.top >= kNameBandTop &&
                                          std::abs(item.box.left - kSecondNameX) <= 4;
                               });
}

bool OnBoard()
{
    return g_raceCamera.mode == CameraMode::CameraOnBoard;
}

// A band of one rider, revealed.
bool RiderBandUp(const VisibleItems& items)
{
    return BroadcastBandUp(items, kNameBandTop) && BandRevealed(items) && !SecondBandUp(items);
}

// The rider band shows the rider's number, the name band does not; while the game draws the
// observation panel, which shows it too, the rider band is the one seen on board.
bool WithNumber(const VisibleItems& items)
{
    if (ObservationPanelUp(items))
    {
        return OnBoard();
    }
    return std::ranges::any_of(items.Shown(),
                               [](const VisibleItem& item)
                               {
                                   return item.kind == VisibleItem::Kind::Text &&
                                          item.IsVisible() && item.symbolFont && item.name == "E" &&
                                          item.box.top >= kNameBandTop;
                               });
}

bool CaptionStarting(const VisibleItems& items, std::string_view start)
{
    return ShowsWholeText(items,
                          [&](const VisibleItem& item) { return item.name.starts_with(start); });
}

bool LapsToGoUp(const VisibleItems& items)
{
    return ShowsWhole(items, {"Lap to go", "Laps to go"});
}

bool LapChartUp(const VisibleItems& items)
{
    return BroadcastBandUp(items, kListBandTop) &&
           ShowsWholeText(items,
                          [](const VisibleItem& item) {
                              return item.name.starts_with("Lap ") &&
                                     item.name.find(" of ") != std::string::npos;
                          }) &&
           ShowsWholeText(items,
                          [](const VisibleItem& item)
                          {
                              return std::abs(item.box.left - kGapX) <= 3 &&
                                     item.box.top >= kListBandTop &&
                                     item.name.find(':') != std::string::npos;
                          });
}

// The director's pages, each as it comes: eight laps give each many chances (in 24 trial races
// with other random seeds every one came by the fourth lap, the laps to go the latest). The
// standings page is not among them: its timer restarts as each lap's lap chart ends and it
// comes only while the leader is less than 60 s into his lap, which on the demo's circuits
// (laps of about 110 s) leaves the few seconds between the leader's crossing and the fifth
// rider's, before the lap chart: it came in 2 of 16 trial races of four laps.
std::vector<TourStep::Watched> BroadcastPages()
{
    constexpr uint32_t kRevealMs = 1500;
    constexpr uint32_t kRowsMs = 2800;
    return {
        {"tv-name-band",
         HeldFor([](const VisibleItems& items)
                 { return RiderBandUp(items) && !WithNumber(items) && !LapsToGoUp(items); },
                 kRevealMs)},
        {"tv-battle",
         HeldFor([](const VisibleItems& items) { return CaptionStarting(items, "OnBoard "); },
                 kRevealMs)},
        {"tv-rider-band",
         HeldFor([](const VisibleItems& items) { return RiderBandUp(items) && WithNumber(items); },
                 kRevealMs)},
        {"tv-laps-to-go", LapsToGoUp},
        {"tv-lap-chart", HeldFor(LapChartUp, kRowsMs)},
    };
}

// The realism panel's settings: the laps and opponents sliders clicked so far from their left
// ends.
void RaceSettings(TourScript& tour, int32_t laps, int32_t opponents, const std::string& page)
{
    tour.Click(kMainX, kRealismY).Click(kRealismRowX, kSettingsRowY);
    tour.Click(kSliderLeft + laps, kLapsRowY).Click(kSliderLeft + opponents, kOpponentsRowY);
    tour.Page(page);
    tour.Click(kSettingsOkX, kSettingsOkY).Click(kRealismOkX, kRealismOkY);
}
}  // namespace

// Its pre-race screen and set-up, the title and the grid, the lights one by one, the head-up
// display in each camera, the pause screen, the pit box over the race and what its buttons
// open, the race ridden to the flag with the riding aids, the race-over panel and the final
// standing, and its results.
void RacePages(TourScript& tour)
{
    // The steering aid on, so that the aids ride the player round; one lap against four
    // opponents.
    tour.Click(kMainX, kRealismY).Click(kRealismRowX, kRidingAidsRowY).Click(400, 177);
    tour.Page("realism-riding-aids-steering-aid").Click(530, 362);
    tour.Click(kRealismOkX, kRealismOkY);
    RaceSettings(tour, 0, 0, "realism-settings-short-race");
    tour.Click(kMainX, kRiderY, kFade).Click(kGoX, kBottomY, kLoading).Page("pre-race");
    tour.Click(kPreRaceButtonX, kPreRaceSetupY, 2 * kFade);
    SetupPages(tour, "setup");
    LeaveSetup(tour);
    tour.Click(kPreRaceButtonX, kPreRaceStartY);
    UntilRace(tour);
    tour.Quantum(kRaceFrameMs);
    // A row is revealed over half a second of its caption.
    constexpr uint32_t kRowRevealMs = 800;
    for (const char* row : {"1st Row", "2nd Row"})
    {
        tour.Until(std::string("the grid's ") + row,
                   HeldFor([row](const VisibleItems& items) { return ShowsWhole(items, {row}); },
                           kRowRevealMs),
                   kWithinFrames);
        tour.Page(row[0] == '1' ? "race-grid-first-row" : "race-grid-second-row");
    }
    tour.Quantum(kMenuFrameMs);
    for (uint32_t state = 1; state <= kLastLightState; ++state)
    {
        tour.Until(
            "the start lights in state " + std::to_string(state),
            [state](const VisibleItems& items) { return LightPiecesShown(items) == state + 1; },
            kWithinFrames);
        tour.Page(state < kLightsOutState    ? "race-start-light-" + std::to_string(state)
                  : state == kLightsOutState ? std::string("race-start-lights-out")
                                             : std::string("race-start-after-lights-out"));
    }
    tour.Quantum(kRaceFrameMs);
    tour.Hold(vk::Letter('A')).Wait(10).Page("race-hud");
    for (const char camera : {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'})
    {
        tour.Key(static_cast<uint8_t>(camera), 4).Page(std::string("race-camera-") + camera);
    }
    tour.Key('4', 4);
    tour.Until(
        "the TV camera on a straight", [](const VisibleItems&) { return ViewedRiderOnAStraight(); },
        kWithinFrames);
    tour.Page("race-tv-camera-straight");
    tour.Key('1', 4).Page("race-on-board");
    tour.Key('2', 4);
    tour.Key(vk::Letter('P'), 4).Page("race-pause").Key(vk::Letter('P'), 4);

    tour.Quantum(kMenuFrameMs).Key(vk::Escape, 3 * kFade).Page("pitbox-race");
    tour.Click(kPitInfoX, kPitButtonY, 2 * kFade).Page("pitbox-race-circuit-information");
    tour.Click(kInfoOkX, kInfoOkY, 2 * kFade);
    // The pit box let go of the keys held: throttle again.
    tour.Click(kPitContinueX, kPitButtonY, kFade).Hold(vk::Letter('A')).Quantum(kRaceFrameMs);
    tour.Wait(20).Page("race-resumed");
    // The final standing comes with the race-over panel.
    tour.Until("the race-over panel",
               HeldFor(
                   [](const VisibleItems& items) {
                       return ShowsWhole(items, {"Rennen beendet", "Race Over"});
                   },
                   kListRevealMs),
               kWithinFrames);
    tour.Page("race-over");
    UntilShown(tour, "the final standing", {"Final Standing"});
    tour.Wait(10).Page("race-final-standing");
    tour.Release(vk::Letter('A'));
    UntilRaceEnd(tour);
    tour.Quantum(kMenuFrameMs).Wait(3 * kFade).Page("pitbox-race-results");
    tour.Click(kPitLeaveX, kPitButtonY, 3 * kFade).Page("menu-after-race");
}

// Eight laps of eleven riders from the main menu's observe button: the race before and after
// Page Down chooses another rider, each page of the director as it comes, the final standing
// as the winner takes the flag, and the pit box over it.
void WatchedRacePages(TourScript& tour)
{
    RaceSettings(tour, 20, 16, "realism-settings-watched-race");
    tour.Click(kMainX, kObserveY, kLoading).Page("pre-race-watched");
    tour.Click(kPreRaceButtonX, kPreRaceStartY);
    UntilRace(tour);
    tour.Quantum(kRaceFrameMs);
    UntilRaceClock(tour, "the lights out", kAfterTheStartMs);
    tour.Page("watched-race");
    tour.Key(vk::Next, 10).Page("watched-race-after-page-down");
    tour.Collect(BroadcastPages(), 2 * kWithinFrames);
    // Nothing more to look at until the last lap: frames of a second take the race there in
    // fewer; the flag is seen in frames as the race shows them.
    tour.Quantum(kToTheLastLapFrameMs);
    tour.Until(
        "the last lap of the broadcast", [](const VisibleItems&) { return OnLastLap(); },
        2 * kWithinFrames);
    tour.Quantum(kRaceFrameMs);
    tour.Until(
        "the final standing of the broadcast",
        HeldFor([](const VisibleItems& items) { return ShowsWhole(items, {"Final Standing"}); },
                kListRevealMs),
        2 * kWithinFrames);
    tour.Page("tv-final-standing");
    tour.Key(vk::Escape, 2 * kFade).Page("pitbox-watched-race");
    tour.Click(kPitContinueX, kPitButtonY, kFade);
    UntilRaceEnd(tour);
    tour.Quantum(kMenuFrameMs).Wait(3 * kFade).Page("pitbox-watched-race-results");
    tour.Click(kPitLeaveX, kPitButtonY, 3 * kFade);
}

}  // namespace tour
