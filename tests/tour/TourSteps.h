#pragma once

// What the tour's page scripts share: where the game's buttons lie, how long its screens take,
// and the steps that wait for what the screen shows.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/device/DirtyRectList.h"
#include "tests/tour/TourScript.h"
#include "toolkit/FileRequester.h"

namespace tour
{
// The main menu's buttons down its left side, and the bottom bar's.
inline constexpr int32_t kMainX = 60;
inline constexpr int32_t kModeY = 115;
inline constexpr int32_t kLevelY = 138;
inline constexpr int32_t kRiderY = 162;
inline constexpr int32_t kCircuitY = 186;
inline constexpr int32_t kRealismY = 212;
inline constexpr int32_t kOptionsY = 237;
inline constexpr int32_t kLoadY = 260;
inline constexpr int32_t kObserveY = 285;
inline constexpr int32_t kBackX = 20;
inline constexpr int32_t kGoX = 600;
inline constexpr int32_t kBottomY = 460;
// The mode panel's rows.
inline constexpr int32_t kModeRowX = 350;
inline constexpr int32_t kTestRideRowY = 134;
inline constexpr int32_t kRaceRowY = 158;
inline constexpr int32_t kGrandPrixRowY = 182;
inline constexpr int32_t kChampionshipRowY = 206;
inline constexpr int32_t kNetworkRowY = 230;
inline constexpr int32_t kGhostRaceRowY = 254;
// The realism panel's rows, and the settings panel's sliders of the laps and the opponents
// (the left end of each, whatever the language) and its OK.
inline constexpr int32_t kRealismRowX = 400;
inline constexpr int32_t kRidingAidsRowY = 178;
inline constexpr int32_t kSettingsRowY = 250;
inline constexpr int32_t kSliderLeft = 390;
inline constexpr int32_t kLapsRowY = 88;
inline constexpr int32_t kOpponentsRowY = 112;
inline constexpr int32_t kSettingsOkX = 507;
inline constexpr int32_t kSettingsOkY = 297;
inline constexpr int32_t kRealismOkX = 510;
inline constexpr int32_t kRealismOkY = 320;
// The pre-race screen's set-up and start buttons.
inline constexpr int32_t kPreRaceButtonX = 607;
inline constexpr int32_t kPreRaceSetupY = 424;
inline constexpr int32_t kPreRaceStartY = 461;
// The pit box's page buttons along the bottom, and the calendar's.
inline constexpr int32_t kPitLeaveX = 40;
inline constexpr int32_t kPitHideX = 120;
inline constexpr int32_t kPitInfoX = 200;
inline constexpr int32_t kPitListKindX = 280;
inline constexpr int32_t kPitSetupX = 360;
inline constexpr int32_t kPitClockRateX = 430;
inline constexpr int32_t kPitTelemetryX = 500;
inline constexpr int32_t kPitContinueX = 589;
inline constexpr int32_t kPitButtonY = 462;
inline constexpr int32_t kCalendarAbortX = 80;
inline constexpr int32_t kCalendarSaveX = 520;
inline constexpr int32_t kConfirmOkX = 560;
inline constexpr int32_t kConfirmOkY = 258;
// The scroll knob of the pit box's results and points lists at its top, and below the lists.
inline constexpr int32_t kListKnobX = 628;
inline constexpr int32_t kListKnobTopY = 138;
inline constexpr int32_t kBelowListsY = 470;
// The set-up screen's leave button.
inline constexpr int32_t kSetupLeaveX = 38;
inline constexpr int32_t kSetupLeaveY = 461;
// The circuit information page's OK.
inline constexpr int32_t kInfoOkX = 600;
inline constexpr int32_t kInfoOkY = 455;
// The file requester's cancel button.
inline constexpr int32_t kRequesterCancelX = FileRequester::kDefaultX + 250;
inline constexpr int32_t kRequesterCancelY = FileRequester::kDefaultY + 270;

// The demo's intro movie shows this many pictures before the menu's first frame.
inline constexpr uint32_t kIntroPictures = 50;
// A page that fades in, or a screen that loads.
inline constexpr uint32_t kFade = 40;
// Loading a race or the pre-race screen.
inline constexpr uint32_t kLoading = 170;
// The virtual time of a frame: in the menus and where the race's screen changes quickly, and
// in the race.
inline constexpr uint32_t kMenuFrameMs = 40;
inline constexpr uint32_t kRaceFrameMs = 200;
inline constexpr uint32_t kWithinFrames = 3000;
// The race clock once the lights are out, whatever the field.
inline constexpr uint32_t kAfterTheStartMs = 30000;
// The race state in which the computer rides a machine.
inline constexpr uint32_t kComputerRides = 9;

using Shown = std::function<bool(const VisibleItems&)>;

void ClickIn(TourScript& tour, const ScreenRect& area, uint32_t wait = TourScript::kMenuWait);
// A results or points list's knob dragged from its top past the list's end, and the page then.
void DragListToItsEnd(TourScript& tour, const std::string& page);
void ChooseMode(TourScript& tour, int32_t rowY);

// Whether the screen shows one of the texts whole.
bool ShowsWhole(const VisibleItems& items, std::initializer_list<std::string_view> texts);
// Whether a text the predicate picks is drawn whole.
bool ShowsWholeText(const VisibleItems& items, const std::function<bool(const VisibleItem&)>& pick);
// Holds once the condition has held for the given race time: a page whose rows come one
// after another.
Shown HeldFor(Shown shown, uint32_t ms);

void UntilShown(TourScript& tour, std::string what, std::initializer_list<std::string_view> texts,
                uint32_t withinFrames = kWithinFrames);
// The race clock running, a race's first frame; or stopped, its end.
void UntilRace(TourScript& tour);
void UntilRaceEnd(TourScript& tour, uint32_t withinFrames = kWithinFrames);
void UntilRaceClock(TourScript& tour, std::string what, uint32_t ms);
// A file the session files its laps in.
void UntilLapFiled(TourScript& tour, uint32_t lap);
// From now on the computer rides the player's machine.
void ComputerRidesThePlayer(TourScript& tour);
}  // namespace tour
