/*
 * Turns screen coordinates and conditions into tour steps. Some conditions read the VisibleItems
 * handed to them. Others ignore the screen and read the shared race clock state g_raceClockOn and
 * g_raceClockMs, or the file system. All of them only queue steps on the TourScript and run
 * nothing themselves.
 */
#include "tests/tour/TourSteps.h"

#include <algorithm>
#include <vector>

#include "app/clock/RaceClock.h"
#include "core/files/FileSystem.h"
#include "race/RaceContext.h"
#include "race/laps/LapFile.h"

namespace tour
{

void ClickIn(TourScript& tour, const ScreenRect& area, uint32_t wait)
{
    // Clicks the rectangle's centre with integer division; for example, left 100 and right 151
    // give x 125.
    tour.Click((area.left + area.right) / 2, (area.top + area.bottom) / 2, wait);
}

void DragListToItsEnd(TourScript& tour, const std::string& page)
{
    tour.Drag(kListKnobX, kListKnobTopY, kBelowListsY).Page(page);
}

void ChooseMode(TourScript& tour, int32_t rowY)
{
    // Opens the mode panel from the main menu, then clicks the row, each click followed by the
    // default kMenuWait.
    tour.Click(kMainX, kModeY).Click(kModeRowX, rowY);
}

bool ShowsWholeText(const VisibleItems& items, const std::function<bool(const VisibleItem&)>& pick)
{
    return std::ranges::any_of(items.Shown(),
                               [&](const VisibleItem& item)
                               {
                                   // A text counts when some of its glyph pixels show and none
                                   // were cut by clip or edge. Covered pixels do not rule it out,
                                   // so a text partly under a picture still counts.
                                   return item.kind == VisibleItem::Kind::Text &&
                                          item.Count(Ink::Shown) > 0 &&
                                          item.Count(Ink::NotDrawn) == 0 && pick(item);
                               });
}

bool ShowsWhole(const VisibleItems& items, std::initializer_list<std::string_view> texts)
{
    return ShowsWholeText(items, [&](const VisibleItem& item)
                          { return std::ranges::find(texts, item.name) != texts.end(); });
}

Shown HeldFor(Shown shown, uint32_t ms)
{
    // since is captured by value in a mutable lambda, so each returned Shown keeps its own start
    // time from call to call.
    return [shown = std::move(shown), ms, since = uint32_t{0}](const VisibleItems& items) mutable
    {
        const uint32_t now = g_raceClockMs.load(std::memory_order_relaxed);
        if (!shown(items))
        {
            since = 0;
            return false;
        }
        // A miss on any call resets since, restarting the count. For example, first held at 1000
        // ms with ms 400, it holds from clock 1400 on.
        since = since == 0 ? now : since;
        return now - since >= ms;
    };
}

void UntilShown(TourScript& tour, std::string what, std::initializer_list<std::string_view> texts,
                uint32_t withinFrames)
{
    tour.Until(
        std::move(what),
        [wanted = std::vector<std::string>(texts.begin(), texts.end())](const VisibleItems& items)
        {
            return ShowsWholeText(items, [&](const VisibleItem& item)
                                  { return std::ranges::find(wanted, item.name) != wanted.end(); });
        },
        withinFrames);
}

void UntilRace(TourScript& tour)
{
    tour.Until(
        "the race",
        [](const VisibleItems&) { return g_raceClockOn.load(std::memory_order_relaxed); },
        kWithinFrames);
}

void UntilRaceEnd(TourScript& tour, uint32_t withinFrames)
{
    tour.Until(
        "the race's end",
        [](const VisibleItems&) { return !g_raceClockOn.load(std::memory_order_relaxed); },
        withinFrames);
}

void UntilRaceClock(TourScript& tour, std::string what, uint32_t ms)
{
    tour.Until(
        std::move(what),
        [ms](const VisibleItems&) { return g_raceClockMs.load(std::memory_order_relaxed) >= ms; },
        kWithinFrames);
}

void UntilLapFiled(TourScript& tour, uint32_t lap)
{
    tour.Until(
        "lap " + std::to_string(lap) + " filed",
        [lap](const VisibleItems&) { return files::Exists(SessionLapPath(lap)); },
        2 * kWithinFrames);
}

void ComputerRidesThePlayer(TourScript& tour)
{
    // The player's index is taken modulo kRiderCount before indexing g_bikes. This is queued as a
    // Call step with a one-frame wait.
    tour.Call([] { g_bikes[g_playerRider.load() % kRiderCount].raceStatus = kComputerRides; }, 1);
}

}  // namespace tour
