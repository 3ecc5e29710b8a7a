/*
 * Lists the pit box's times, results and championship points and lets the player scroll them.
 * BuildTimesPage or BuildPointsPage first picks a layout. It then fills list_ from the standings
 * through Source(), sets which page buttons show and registers the scroll knob. LoadTimesPictures
 * or LoadPointsPictures put the sheets into the header, and DrawTimesPage or DrawPointsPage draw
 * the header and then the rows from scrollRow_ on. SetRowCount rebuilds the slider from rowsTop_
 * and visibleRows_, so both must be set before it is called. While the times layout is shown,
 * StepTimesClock rebuilds the list about once a second, and the day, tab and lap-row handlers
 * change the selection and mark what must be repainted.
 */
#include "frontend/pitbox/PitBoxListPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "framework/MenuSounds.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/SessionCountdown.h"
#include "race/RaceContext.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

namespace
{
// The width marked when the list and its knob are repainted.
constexpr int32_t kScreenWidth = 640;
constexpr std::string_view kPointsBackground = "boxenmenu/PunkteStand.jpg";
constexpr int32_t kRowHeight = 21;
// In the results layout the first row stands this far below headingY_.
constexpr int32_t kResultRowsBelowHeading = 19;
// The series standings are built up to this circuit index instead of the current circuit.
constexpr size_t kSeriesLastCircuit = 17;
// The times list is rebuilt each time this many milliseconds of frame time have run down.
constexpr int32_t kRefreshMs = 1000;
// X of each results heading by column; in rider lists kNameX replaces column 1.
constexpr std::array<int32_t, 6> kHeadingX = {48, 184, 192, 288, 385, 480};
// X of a result row's value columns, one for each entry of row.columns, after the place and the
// name or lap number.
constexpr std::array<int32_t, 4> kValueX = {202, 298, 395, 490};
// The rider lists' names, clipped to their column, and their heading over them: clear of the
// place numbers and of the heading "Pos" before them.
constexpr int32_t kNameX = 78;
constexpr int32_t kNameClipLeft = 54;
constexpr int32_t kNameClipRight = 185;
// Source y of each headline strip in the headline picture, indexed by headlineStrip_ (clamped to
// 4): strip 0 is cut from y 216, strip 3 from y 72.
constexpr std::array<int32_t, 5> kStripOffsets = {216, 144, 0, 72, 288};
constexpr std::array<int32_t, 4> kTimesColumnX = {250, 340, 420, 500};
// The list's scroll knob beside its rows, from a little above the first row to the bottom of
// the list's box.
constexpr int32_t kKnobTexture = 51;
constexpr uint16_t kKnobX = 624;
constexpr uint16_t kKnobWidth = 8;
constexpr uint16_t kKnobHeight = 64;
constexpr int32_t kTrackAboveRows = 4;
constexpr int32_t kTrackBottom = 440;
// Top of the first row in the times layout, below the day and tab strips.
constexpr int32_t kTimesRowsY = 196;
// Top of the first rider block on the points page.
constexpr int32_t kPointsRowsY = 110;

// Loads the knob sheet only while its texture slot is empty, so both pages and repeated builds
// share a single load.
void LoadKnobPicture()
{
    if (g_renderDevice.GetTexture(kKnobTexture) == nullptr)
    {
        g_renderDevice.LoadTexture("boxenmenu/sliderV.tga", kKnobTexture, 0, 0);
    }
}

using pitbox::kDimColour;
using pitbox::kOtherPlayerColour;
using pitbox::kPlayerColour;
using pitbox::kSelectedColour;
using pitbox::kTextColour;
}  // namespace

// Decides whether the continue button is hidden. A finished session never blocks, and a
// disqualified player always does unless the session is over. A race session never blocks. Any
// other session blocks once its time passes sessionEndTime or, with a lap limit, once the player
// has started more than totalLaps laps: raceTime 1805 against an end of 1800 blocks.
bool PitBoxListPage::ContinueBlocked() const
{
    RaceContext& race = *state_.context.race;
    if (race.standings.sessionOver != 0)
    {
        return false;
    }
    // Taken modulo kRiderCount, so any stored value still indexes bikes inside the array.
    const uint32_t player = race.playerRider.load() % kRiderCount;
    if ((race.bikes[player].aiFlags & ai_flags::kDisqualified) != 0)
    {
        return true;
    }
    const StandingsSession& session = race.standings.Session();
    if (session.isRace)
    {
        return false;
    }
    const bool pastTimeLimit = session.raceTime > race.standings.sessionEndTime;
    const bool pastLapLimit =
        session.lapLimit && race.bikes[player].lapsStarted > race.race.totalLaps;
    return pastTimeLimit || pastLapLimit;
}

// Builds the first pit box page and returns the name of its background. The layout follows from
// the mode, whether the session ended, the session number and whether it is a race. The results
// layout puts the rows under the heading. The times layout adds day and tab strips and the session
// clock.
std::string_view PitBoxListPage::BuildTimesPage()
{
    const GameMode mode = state_.Mode();
    const uint32_t session = state_.Session();
    RaceContext& race = *state_.context.race;
    const bool ended = race.standings.sessionOver != 0;
    const PageOneLayout layout =
        ChoosePageOneLayout(mode, ended, session, race.standings.Session().isRace);
    resultsLayout_ = layout.resultsLayout;
    visibleRows_ = layout.visibleRows;
    headingY_ = layout.headingY;
    headlineStrip_ = layout.headlineStrip;
    // With headingY_ at 80 the results rows start at 99; the times rows always start at
    // kTimesRowsY.
    rowsTop_ = resultsLayout_ ? headingY_ + kResultRowsBelowHeading : kTimesRowsY;
    showSessionClock_ = !resultsLayout_;
    if (!resultsLayout_)
    {
        tabEnabled_ = TabsEnabled(state_.words);
        for (size_t index = 0; index < dayButtons_.size(); ++index)
        {
            Gadget& button = dayButtons_[index];
            // Day button i is cut 90×24 from x i·90 of the strip sheet's first row and placed at x
            // 30+i·95, y 92, so day 2 stands at x 220.
            SetPitBoxGadget(button, kStripActive, kStripLit, static_cast<uint16_t>(index * 90), 0,
                            90, 24, static_cast<uint16_t>(30 + index * 95), 92);
            // Only the days set in the session's dayMask get a visible button.
            button.visible = state_.words.dayMask[index] != 0 ? 1 : 0;
            AddGadget(state_.gadgets, button, kGadgetHighlight);
        }
        for (size_t index = 0; index < tabButtons_.size(); ++index)
        {
            Gadget& tab = tabButtons_[index];
            // Tabs come from the sheet's second row (y 24), 110 wide, placed at x 30+i·115, y 120.
            SetPitBoxGadget(tab, kStripActive, kStripLit, static_cast<uint16_t>(index * 110), 24,
                            110, 24, static_cast<uint16_t>(30 + index * 115), 120);
            AddGadget(state_.gadgets, tab, kGadgetHighlight);
        }
        day_ = DayOfSession(state_.words.currentSession);
        sessionTab_ = TabOfSession(state_.words.currentSession);
        dayButtons_[day_].pressed = 0;
        // Every day button is left unpressed because SelectDay returns at once on a pressed
        // button; this way it selects day_ and sets its tabs.
        for (Gadget& button : dayButtons_)
        {
            button.pressed = 0;
        }
        SelectDay(day_);
        // Built after the day and tab are chosen because the best-times list is built for them.
        RefreshTimesList();
    }
    else
    {
        BuildResultList();
    }
    // Comes after rowsTop_ and visibleRows_ are set, as the knob track is derived from them; it
    // also returns the list to its top.
    SetRowCount(static_cast<int32_t>(list_.rows.size()));
    state_.clockRateIndex = 0;
    const bool ghostLoaded =
        state_.context.ghost != nullptr && state_.context.ghost->Record() != nullptr;
    const PageButtons buttons = PageOneButtons(mode, ended, session, ghostLoaded);
    // The offered mask is kept whole, even where the checks below hide a button again.
    state_.offeredButtons = buttons;
    for (uint32_t index = 0; index < kPageButtonCount; ++index)
    {
        state_.pageButtons[index].visible = (buttons >> index & 1u) != 0 && index < 9 ? 1 : 0;
    }
    if (ContinueBlocked())
    {
        state_.pageButtons[kContinueButton].visible = 0;
    }
    // Telemetry is offered only when the session's first lap can be read.
    if (!SessionLapReadable(1))
    {
        state_.pageButtons[kTelemetryButton].visible = 0;
    }
    // The slider gadget is added after the strip buttons, so it joins the gadget list last.
    AddSliderGadget();
    return layout.background;
}

// Shows five riders per page, each taking three text lines (see DrawPointsPage). The page offers
// only the continue button, in both the mask and the visibility.
std::string_view PitBoxListPage::BuildPointsPage(bool series)
{
    visibleRows_ = 5;
    resultsLayout_ = true;
    showSessionClock_ = false;
    rowsTop_ = kPointsRowsY;
    const MenuState& settings = *state_.context.settings;
    // A stored circuit beyond the table is treated as the last circuit.
    const size_t circuit =
        std::min<size_t>(settings.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    list_ = BuildPointsStandings(Source(), series ? kSeriesLastCircuit : circuit);
    SetRowCount(static_cast<int32_t>(list_.rows.size()));
    for (Gadget& button : state_.pageButtons)
    {
        button.visible = 0;
    }
    state_.pageButtons[kContinueButton].visible = 1;
    state_.offeredButtons = 1u << kContinueButton;
    AddSliderGadget();
    return kPointsBackground;
}

// A ghost race reads its headline from the patch archive under a name numbered by language:
// language value 2 gives "boxenmenu/Headline2.bmp". The archive is then switched back to the menu
// archive, where the following sheets and the knob are found.
void PitBoxListPage::LoadTimesPictures(PitBoxHeader& header) const
{
    if (state_.Mode() == GameMode::GhostRace)
    {
        g_renderDevice.SetArchive(g_archivePatch);
        char name[48];
        std::snprintf(name, sizeof(name), "boxenmenu/Headline%u.bmp",
                      static_cast<uint32_t>(g_language));
        header.LoadHeadline(name);
        g_renderDevice.SetArchive(g_archiveMenu);
    }
    else
    {
        header.LoadHeadline("boxenmenu/ZeitenHeadlines.jpg");
    }
    // Button sheets go into the slots from kButtonLit, and the day and tab strip sheets into those
    // from kStripLit.
    header.LoadSheets("boxenmenu/LeisteH.bmp", "boxenmenu/LeisteA.bmp", "boxenmenu/LeisteI.bmp",
                      kButtonLit);
    header.LoadSheets("boxenmenu/TageH.bmp", "boxenmenu/TageA.bmp", "boxenmenu/TageI.bmp",
                      kStripLit);
    LoadKnobPicture();
}

// The points page has no headline picture, only its page-button sheets and the knob.
void PitBoxListPage::LoadPointsPictures(PitBoxHeader& header) const
{
    header.LoadSheets("boxenmenu/PunkteStandLeisteH.bmp", "boxenmenu/PunkteStandLeisteA.bmp",
                      "boxenmenu/PunkteStandLeisteI.bmp", kButtonLit);
    LoadKnobPicture();
}

void PitBoxListPage::SetRowCount(int32_t rows)
{
    // The knob's centre runs between half a knob below the track's top and half a knob above
    // its bottom, so that the whole knob stays on the track.
    const int32_t trackTop = rowsTop_ - kTrackAboveRows;
    // With rowsTop_ 196 the track starts at 192. The slider is then placed at y 224 with height
    // 440−192−64 = 184, so the knob's centre runs from 224 to 408 and its bottom edge reaches 440.
    slider_ = Slider{.x = kKnobX,
                     .y = static_cast<uint16_t>(trackTop + kKnobHeight / 2),
                     .width = kKnobWidth,
                     .height = static_cast<uint16_t>(kTrackBottom - trackTop - kKnobHeight),
                     .knobWidth = kKnobWidth,
                     .knobHeight = kKnobHeight,
                     .gadget = &sliderGadget_,
                     .minimum = 0.0f,
                     .maximum = 0.0f,
                     .value = 0.0f,
                     .knobPosition = 0};
    // The slider is rebuilt with maximum 0, so the row count has to be set before the scroll
    // position is clamped.
    SetListRows(rows);
    ScrollTo(0);
}

void PitBoxListPage::SetListRows(int32_t rows)
{
    // Rows beyond kListRowLimit are never counted. With 12 rows and 5 visible the maximum scroll
    // is 7. With fewer rows than fit on the page it is 0.
    rowCount_ = std::min<int32_t>(rows, static_cast<int32_t>(kListRowLimit));
    slider_.maximum = static_cast<float>(std::max(0, rowCount_ - visibleRows_));
}

void PitBoxListPage::ScrollTo(int32_t row)
{
    // Clamped to the rows the slider allows: with maximum 7, a request for row 10 shows row 7.
    scrollRow_ = std::clamp(row, 0, static_cast<int32_t>(slider_.maximum));
    slider_.value = static_cast<float>(scrollRow_);
    slider_.UpdateKnobVertical();
}

void PitBoxListPage::AddSliderGadget()
{
    // The knob gadget has no pictures (-1) and the knob's size. It keeps whatever screenY it had,
    // and is added without the highlight flag that the strip buttons get.
    SetPitBoxGadget(sliderGadget_, -1, -1, 0, 0, kKnobWidth, kKnobHeight, kKnobX,
                    sliderGadget_.screenY);
    sliderGadget_.visible = 1;
    AddGadget(state_.gadgets, sliderGadget_, 0);
}

void PitBoxListPage::MarkListAndKnob()
{
    // Marks the whole width from the knob track's top down to y 444.
    state_.Mark(0, rowsTop_ - kTrackAboveRows, kScreenWidth, 444);
}

// Gathers everything the list builders read: language, standings, settings, profiles, the player,
// the class's riders, the session, track length, race laps and other players. The circuit index is
// clamped before CircuitTexts is indexed.
ListSource PitBoxListPage::Source() const
{
    RaceContext& race = *state_.context.race;
    ListSource source;
    source.language = g_language;
    source.standings = &race.standings;
    source.settings = state_.context.settings;
    source.profiles = race.riderProfiles;
    source.player = race.playerRider.load() % kRiderCount;
    source.classRiders = RidersOfClass(race.current.bikeClass);
    source.session = state_.Session();
    source.trackLengthMetres =
        CircuitTexts()[std::min<size_t>(static_cast<size_t>(race.current.circuitIndex),
                                        kCircuitCount - 1)]
            .lengthMetres;
    source.raceLaps = race.race.totalLaps;
    source.raceOver = state_.context.sessionScored;
    source.otherPlayers = state_.context.otherPlayers;
    RaceAiSystem* ai = &race.race;
    // Holds the race AI by pointer, so gaps are estimated when the builder asks. The race context
    // must stay alive while the source is used.
    source.gapMs = [ai](uint32_t rider, uint32_t& ahead)
    { return ai->EstimateGapMs(rider, ahead); };
    // In a test ride lapFileState stays unset, so lap files are not checked.
    if (state_.Mode() != GameMode::TestRide)
    {
        const LoadedGhost* ghost = state_.context.ghost;
        source.lapFileState = [ghost](uint32_t lap)
        { return CheckLapFile(lap, ghost != nullptr ? ghost->Record() : nullptr); };
    }
    return source;
}

// Chooses the layout again only to learn which list to build. The classification fills list_ in
// place, and the Times case builds the times list for the current day and tab.
void PitBoxListPage::BuildResultList()
{
    RaceContext& race = *state_.context.race;
    const PageOneLayout layout =
        ChoosePageOneLayout(state_.Mode(), race.standings.sessionOver != 0, state_.Session(),
                            race.standings.Session().isRace);
    switch (layout.list)
    {
        case PageOneList::PersonalLaps:
            list_ = BuildPersonalLaps(Source());
            break;
        case PageOneList::Classification:
            BuildSessionClassification(Source(), false, list_);
            break;
        case PageOneList::GridTimes:
            list_ = BuildGridTimes(Source());
            break;
        case PageOneList::RaceResult:
            list_ = BuildRaceResults(Source());
            break;
        case PageOneList::Times:
            RefreshTimesList();
            break;
    }
}

void PitBoxListPage::RefreshTimesList()
{
    // listKind_ 0 gives the best times of day_ and sessionTab_; any other value gives the player's
    // lap times.
    list_ = listKind_ == 0 ? BuildBestTimesList(Source(), day_, sessionTab_)
                           : BuildLapTimesList(Source());
    // The rows come and go while the session runs: the knob keeps to the rows shown.
    SetListRows(static_cast<int32_t>(list_.rows.size()));
    // Keeps the scroll row unless the list shrank: at row 6 with 9 rows left and 5 visible, the
    // list scrolls back to row 4.
    ScrollTo(scrollRow_);
}

// Does nothing for an unknown or already pressed day. It does not rebuild the list; callers such
// as Act do that.
void PitBoxListPage::SelectDay(uint32_t day)
{
    if (day >= dayButtons_.size() || dayButtons_[day].pressed != 0)
    {
        return;
    }
    for (Gadget& button : dayButtons_)
    {
        button.pressed = 0;
    }
    // The tabs follow the new day's enabled sessions, and only the tabs whose visibility changes
    // are marked.
    for (size_t tab = 0; tab < tabButtons_.size(); ++tab)
    {
        const uint8_t enabled = tabEnabled_[day][tab] ? 1 : 0;
        if (tabButtons_[tab].visible != enabled)
        {
            tabButtons_[tab].visible = enabled;
            state_.MarkGadget(tabButtons_[tab]);
        }
    }
    // If the current tab is not held on the new day, the first enabled tab is taken. If none is
    // enabled, sessionTab_ stays as it was.
    if (!tabEnabled_[day][sessionTab_])
    {
        for (uint32_t tab = 0; tab < tabButtons_.size(); ++tab)
        {
            if (tabEnabled_[day][tab])
            {
                sessionTab_ = tab;
                break;
            }
        }
    }
    day_ = day;
    dayButtons_[day].pressed = 1;
    state_.MarkGadget(dayButtons_[day]);
    // Marks the area of the day and tab strips.
    state_.Mark(30, 92, 490, 144);
}

// A tab of the current day that is disabled is ignored. An enabled tab also moves the headline
// strip, which is why the whole page is marked.
void PitBoxListPage::SelectTab(uint32_t tab)
{
    if (tab < tabButtons_.size() && tabEnabled_[day_][tab])
    {
        sessionTab_ = tab;
        headlineStrip_ = tab;
        RefreshTimesList();
        state_.MarkAll();
    }
}

// Runs every frame, and the clock box is marked each time because the clock changes even between
// rebuilds.
void PitBoxListPage::StepTimesClock(float frameSeconds)
{
    const auto ms = static_cast<int32_t>(frameSeconds * 1000.0f);
    // The box's corners both inside it: the lap count's lowest row is row 151.
    state_.Mark(530, 110, 609, 152);
    // A negative frame time adds nothing to the elapsed time.
    timesElapsedMs_ += static_cast<uint32_t>(std::max(ms, 0));
    timesRefreshMs_ -= ms;
    // With 30 ms left and a 40 ms frame the counter reaches −10, the list is rebuilt and the
    // counter restarts at a full second; the overshoot is dropped. The results layout never
    // rebuilds here.
    if (!resultsLayout_ && timesRefreshMs_ <= 0)
    {
        timesRefreshMs_ = kRefreshMs;
        RefreshTimesList();
        MarkListAndKnob();
    }
}

void PitBoxListPage::DragSlider(int32_t pointerY)
{
    slider_.SetFromMouseVertical(pointerY);
    // The row is the slider value rounded to the nearest whole row: 3.6 gives row 4.
    scrollRow_ = static_cast<int32_t>(slider_.value + 0.5f);
    MarkListAndKnob();
}

// Matches gadgets by address, so only this page's own day and tab buttons are handled; true means
// the click was used. A day change can change the tabs and the list, so the whole page is
// repainted.
bool PitBoxListPage::Act(const Gadget& gadget)
{
    for (uint32_t index = 0; index < dayButtons_.size(); ++index)
    {
        if (&gadget == &dayButtons_[index])
        {
            SelectDay(index);
            RefreshTimesList();
            state_.MarkAll();
            return true;
        }
    }
    for (uint32_t index = 0; index < tabButtons_.size(); ++index)
    {
        if (&gadget == &tabButtons_[index])
        {
            // Reports the click as handled even when the tab is disabled and SelectTab ignores it.
            SelectTab(index);
            return true;
        }
    }
    return false;
}

// Switches between best times and lap times and returns to the top of the new list.
void PitBoxListPage::ToggleListKind()
{
    listKind_ ^= 1;
    RefreshTimesList();
    ScrollTo(0);
    state_.MarkAll();
}

// Handles only clicks inside the list box of a lap list; rider lists ignore them. The row is
// counted from y 105: y 150 with scroll 2 gives (45/21)+2 = row 4.
void PitBoxListPage::OnLapListClick(int32_t x, int32_t y)
{
    if (x < 20 || x > 567 || y < 105 || y > 440 || list_.holdsRiders)
    {
        return;
    }
    const int32_t row = (y - 105) / kRowHeight + scrollRow_;
    const int32_t rows = static_cast<int32_t>(list_.rows.size());
    bool changed = true;
    // Every selection is cleared first. Clicking the row that was already selected selects it
    // again, silently.
    for (int32_t index = 0; index < rows; ++index)
    {
        ListRow& entry = list_.rows[static_cast<size_t>(index)];
        if (index == row && (entry.flags & kLapSelected) != 0)
        {
            changed = false;
        }
        entry.flags &= static_cast<uint8_t>(~kLapSelected);
    }
    // A click below the last row leaves nothing selected, so both ghost buttons are hidden.
    if (row < rows)
    {
        list_.rows[static_cast<size_t>(row)].flags |= kLapSelected;
        if (changed)
        {
            PlayMenuSound(0, 1);
        }
    }
    state_.Mark(0, 104, 630, 440);
    const uint8_t flags = row < rows ? list_.rows[static_cast<size_t>(row)].flags : 0;
    // Keeping needs a valid lap file that may still be kept. Using needs a valid file that is not
    // already the ghost.
    state_.pageButtons[kKeepGhostButton].visible =
        (flags & kLapFileValid) != 0 && (flags & kLapMayBeKept) != 0 ? 1 : 0;
    state_.pageButtons[kUseGhostButton].visible =
        (flags & kLapFileValid) != 0 && (flags & kLapIsGhost) == 0 ? 1 : 0;
    state_.MarkGadget(state_.pageButtons[kKeepGhostButton]);
    state_.MarkGadget(state_.pageButtons[kUseGhostButton]);
}

// Saves the first row that is selected, valid and keepable; row.rider holds the lap number that
// lap lists show. The walk stops at the first row whose rider is not positive, and it returns
// after that one row whether or not the save succeeds.
void PitBoxListPage::SaveLapAsGhost()
{
    for (ListRow& row : list_.rows)
    {
        if (row.rider <= 0)
        {
            break;
        }
        constexpr uint8_t kKeepable = kLapFileValid | kLapMayBeKept | kLapSelected;
        if ((row.flags & kKeepable) != kKeepable)
        {
            continue;
        }
        if (KeepLapAsGhost(static_cast<uint32_t>(row.rider),
                           state_.context.race->race.ghostFileName))
        {
            // Once kept, the lap loses kLapMayBeKept, so it cannot be offered for keeping again.
            row.flags &= static_cast<uint8_t>(~kLapMayBeKept);
            state_.pageButtons[kKeepGhostButton].visible = 0;
            state_.Mark(0, 104, 630, 440);
            state_.Mark(72, 104, 186, 440);
            state_.Mark(80, 444, 160, 480);
        }
        return;
    }
}

// Loads the first selected lap's file as the ghost. Only after a successful load does that row
// alone carry kLapIsGhost and the use button disappear; a failed load leaves the flags as they
// were.
void PitBoxListPage::SelectLapForReplay()
{
    for (ListRow& row : list_.rows)
    {
        if ((row.flags & kLapSelected) == 0)
        {
            continue;
        }
        MenuState& settings = *state_.context.settings;
        BikeClass bikeClass = state_.context.race->current.bikeClass;
        if (state_.context.ghost->Load(SessionLapPath(static_cast<uint32_t>(row.rider)),
                                       state_.context.race->race, settings, bikeClass))
        {
            for (ListRow& other : list_.rows)
            {
                other.flags &= static_cast<uint8_t>(~kLapIsGhost);
            }
            row.flags |= kLapIsGhost;
            state_.pageButtons[kUseGhostButton].visible = 0;
        }
        state_.Mark(0, 104, 630, 440);
        return;
    }
}

void PitBoxListPage::DrawTimesPage(const PitBoxHeader& header) const
{
    header.DrawHeader(state_, {});
    const bool ghostSession = state_.Mode() == GameMode::GhostRace;
    // A ghost race shows the top-left 400×50 of its headline. Other modes show one 300×72 strip,
    // for example strip 3 from y 72.
    if (header.Headline() != nullptr)
    {
        if (ghostSession)
        {
            DrawBitmapClipped(header.Headline(), 0, 0, 0, 0, 400, 50, 1);
        }
        else
        {
            DrawBitmapClipped(header.Headline(), 0,
                              kStripOffsets[std::min<uint32_t>(headlineStrip_, 4)], 0, 0, 300, 72,
                              1);
        }
    }
    DrawSessionCountdown();
    DrawKnob();
    if (showSessionClock_)
    {
        DrawSessionClock();
    }
    if (state_.pageButtons[kClockRateButton].visible != 0)
    {
        char label[8];
        // The label is "x" followed by the rate of the current clock-rate index.
        std::snprintf(label, sizeof(label), "x%u", ClockRateOf(state_.clockRateIndex));
        SetTextFont(GetMenuFont(MenuFont::Menu16));
        DrawColorTextClipped(430, 452, kTextColour, label, kAlignCentre);
    }
    // The results layout draws its own list and stops here; everything below is for the times
    // layout only.
    if (resultsLayout_)
    {
        DrawResultList();
        return;
    }
    const PitBoxTexts& texts = pitbox::Texts();
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (uint32_t tab = 0; tab < tabButtons_.size(); ++tab)
    {
        const Gadget& button = tabButtons_[tab];
        const uint32_t colour = pitbox::CaptionColour(button, tab == sessionTab_);
        DrawColorTextClipped(button.screenX + button.width / 2, button.screenY + 4, colour,
                             std::string(texts.sessionTabs[tab]).c_str(), kAlignCentre);
    }
    for (uint32_t day = 0; day < dayButtons_.size(); ++day)
    {
        const Gadget& button = dayButtons_[day];
        const uint32_t colour = pitbox::CaptionColour(button, day == day_);
        DrawColorTextClipped(button.screenX + button.width / 2, button.screenY + 4, colour,
                             std::string(texts.dayNames[day]).c_str(), kAlignCentre);
    }
    pitbox::Shadowed(20, 152, kTextColour, std::string(texts.timesTitles[listKind_]), kAlignLeft);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // The name column's heading is the list's second heading for best times and the lap word for
    // lap times.
    DrawColorTextClipped(60, headingY_, kTextColour,
                         (listKind_ == 0 ? list_.headings[1] : std::string(texts.lapWord)).c_str(),
                         kAlignLeft);
    for (size_t column = 0; column < 4; ++column)
    {
        DrawColorTextClipped(kTimesColumnX[column], headingY_, kTextColour,
                             std::string(texts.timesHeadings[column + 1]).c_str(), kAlignLeft);
    }
    SetExtraClipRect(18, 188, 571, 442);
    // Draws at most visibleRows_ rows from scrollRow_ on, clipped to the list box.
    for (int32_t shown = 0; shown < visibleRows_; ++shown)
    {
        const size_t index = static_cast<size_t>(scrollRow_ + shown);
        if (index >= list_.rows.size())
        {
            break;
        }
        const ListRow& row = list_.rows[index];
        const int32_t y = rowsTop_ + shown * kRowHeight;
        const uint32_t colour = list_.holdsRiders && static_cast<int32_t>(index) == list_.playerRow
                                    ? kPlayerColour
                                    : kTextColour;
        // Rider lists number rows from 1. Lap lists leave row 0 unnumbered and show row 1 as "1.".
        if (list_.holdsRiders || index > 0)
        {
            char position[16];
            std::snprintf(position, sizeof(position), "%d.",
                          static_cast<int>(index) + (list_.holdsRiders ? 1 : 0));
            DrawColorTextClipped(24, y, colour, position, kAlignLeft);
        }
        DrawColorTextClipped(60, y, colour, row.name.c_str(), kAlignLeft);
        for (size_t column = 0; column < row.columns.size(); ++column)
        {
            DrawColorTextClipped(kTimesColumnX[column], y, colour, row.columns[column].c_str(),
                                 kAlignLeft);
        }
    }
    ClearExtraClipRect();
}

// Draws the results layout. Rider lists show a place, a name clipped to its column and the value
// columns. Lap lists show a place, the lap number right-aligned at x 184 and the values, with the
// selected lap coloured.
void PitBoxListPage::DrawResultList() const
{
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (size_t column = 0; column < list_.headings.size(); ++column)
    {
        // The second heading stands over the names where they start, or ends where the lap
        // numbers end.
        if (column == 1)
        {
            pitbox::Shadowed(list_.holdsRiders ? kNameX : kHeadingX[column], headingY_, kTextColour,
                             list_.headings[column], list_.holdsRiders ? kAlignLeft : kAlignRight);
            continue;
        }
        pitbox::Shadowed(kHeadingX[column], headingY_, kTextColour, list_.headings[column],
                         kAlignLeft);
    }
    const bool ghostSession = state_.Mode() == GameMode::GhostRace;
    for (int32_t shown = 0; shown < visibleRows_; ++shown)
    {
        const size_t index = static_cast<size_t>(scrollRow_ + shown);
        if (index >= list_.rows.size())
        {
            break;
        }
        const ListRow& row = list_.rows[index];
        const int32_t y = rowsTop_ + shown * kRowHeight;
        char place[16];
        // Two places wide: index 4 prints " 5".
        std::snprintf(place, sizeof(place), "%2d", static_cast<int>(index) + 1);
        uint32_t colour = kTextColour;
        if (list_.holdsRiders)
        {
            colour = RowColour(index);
            DrawColorTextClipped(48, y, colour, place, kAlignLeft);
            // The clip is set for each row and cleared after the name, so the value columns are
            // not clipped.
            SetExtraClipRect(kNameClipLeft, y - 2, kNameClipRight, y + kRowHeight);
            DrawColorTextClipped(kNameX, y, colour, row.name.c_str(), kAlignLeft);
            ClearExtraClipRect();
        }
        else
        {
            colour = (row.flags & kLapSelected) != 0 ? kSelectedColour : kTextColour;
            DrawColorTextClipped(48, y, colour, place, kAlignLeft);
            char lap[24];
            // In a ghost race the lap that is the ghost reads "Ghost" before its number.
            if (ghostSession && (row.flags & kLapIsGhost) != 0)
            {
                std::snprintf(lap, sizeof(lap), "Ghost %2d", row.rider);
            }
            else
            {
                std::snprintf(lap, sizeof(lap), "%2d", row.rider);
            }
            DrawColorTextClipped(184, y, colour, lap, kAlignRight);
        }
        for (size_t column = 0; column < row.columns.size(); ++column)
        {
            DrawColorTextClipped(kValueX[column], y, colour, row.columns[column].c_str(),
                                 kAlignLeft);
        }
    }
    if (!list_.title.empty())
    {
        // In the small font: in a larger one the laps ("Runde 12/20") stand against the
        // headline strip above and run into the circuit's title on the right.
        SetTextFont(GetMenuFont(MenuFont::Menu12));
        pitbox::Shadowed(228, 49, kTextColour, list_.title, kAlignLeft);
    }
}

// The player's row in its own colour, another human player's of a network race in a third.
uint32_t PitBoxListPage::RowColour(size_t index) const
{
    // The player's own row takes the player's colour even if it also carries the other-player
    // flag.
    if (static_cast<int32_t>(index) == list_.playerRow)
    {
        return kPlayerColour;
    }
    return (list_.rows[index].flags & kRowOtherPlayer) != 0 ? kOtherPlayerColour : kTextColour;
}

// A test ride counts the session's time up. Every other mode counts the time left down, never
// below 0. The shown value is capped at 5999 s (99:59), and 754.8 s left prints "12:34".
void PitBoxListPage::DrawSessionClock() const
{
    RaceContext& race = *state_.context.race;
    const StandingsSession& session = race.standings.Session();
    const GameMode mode = state_.Mode();
    float seconds = session.raceTime;
    if (mode != GameMode::TestRide)
    {
        seconds = std::max(0.0f, race.standings.sessionEndTime - session.raceTime);
    }
    const auto whole = static_cast<int32_t>(std::min(seconds, 5999.0f));
    char clock[16];
    std::snprintf(clock, sizeof(clock), "%2d:%02d", whole / 60, whole % 60);
    // The menu fonts pack a colon into the digits beside it.
    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    DrawColorTextClipped(569, 116, kTextColour, clock, kAlignCentre);
    SetTextFont(GetMenuFont(MenuFont::Menu18));
    // The player's started laps are shown only outside races.
    if (!session.isRace)
    {
        const uint32_t player = race.playerRider.load() % kRiderCount;
        char laps[16];
        if (session.lapLimit)
        {
            std::snprintf(laps, sizeof(laps), "%d/12",
                          static_cast<int>(race.bikes[player].lapsStarted));
        }
        else
        {
            std::snprintf(laps, sizeof(laps), "%d",
                          static_cast<int>(race.bikes[player].lapsStarted));
        }
        DrawColorTextClipped(569, 134, kTextColour, laps, kAlignCentre);
    }
}

// Only a list longer than its page has a knob to show.
void PitBoxListPage::DrawKnob() const
{
    if (sliderGadget_.visible != 0 && rowCount_ > visibleRows_)
    {
        DrawGadgetClipped(kKnobTexture, slider_);
    }
}

// Each rider takes three lines: place, name and total on the first, the circuit codes dimmed on
// the second and the points per circuit on the third. Championship columns are 36 wide, and series
// columns take their width from the number of series circuits.
void PitBoxListPage::DrawPointsPage(const PitBoxHeader& header, bool series) const
{
    header.DrawHeader(state_, {});
    DrawKnob();
    const MenuState& settings = *state_.context.settings;
    const PitBoxTexts& texts = pitbox::Texts();
    const size_t seriesCount = SeriesCircuitCount(settings);
    const int32_t columnWidth = series ? SeriesColumnWidth(seriesCount) : 36;
    const size_t circuits = series ? seriesCount : kLastChampionshipRound + 1;
    const size_t current =
        std::min<size_t>(settings.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    const bool seriesOrder = state_.Mode() == GameMode::ChampionshipSeries;
    // The series table, and a championship in series mode, take their circuit order from the
    // network circuit list in the settings, clamped to known circuits. Otherwise the column is the
    // circuit index.
    const auto circuitAt = [&](size_t column)
    {
        if (series || seriesOrder)
        {
            const int8_t entry = settings.I8At(MenuState::kNetworkCircuitsOffset + column);
            return static_cast<size_t>(std::clamp<int32_t>(entry, 0, kCircuitCount - 1));
        }
        return column;
    };
    for (int32_t shown = 0; shown < visibleRows_; ++shown)
    {
        const size_t index = static_cast<size_t>(scrollRow_ + shown);
        if (index >= list_.rows.size())
        {
            break;
        }
        const ListRow& row = list_.rows[index];
        // Rider blocks are three rows apart: the second block starts at 110+63 = 173.
        const int32_t y = rowsTop_ + shown * 3 * kRowHeight;
        const uint32_t colour = RowColour(index);
        char place[16];
        std::snprintf(place, sizeof(place), "%02d", static_cast<int>(index) + 1);
        // The name's initial keeps its point only in a font that spaces its glyphs.
        SetTextFont(GetRaceFont(RaceFont::Balmoral));
        DrawColorTextClipped(48, y, colour, place, kAlignLeft);
        DrawColorTextClipped(80, y, colour, row.name.c_str(), kAlignLeft);
        DrawColorTextClipped(563, y, colour, row.columns[0].c_str(), kAlignRight);
        SetTextFont(GetMenuFont(MenuFont::Menu12));
        // The series table follows the session's races, whichever menu shows it.
        const size_t racesRun =
            series
                ? std::min<size_t>(settings.U32At(MenuState::kNetworkRaceIndexOffset) + 1, circuits)
                : current + 1;
        for (size_t column = 0; column < circuits; ++column)
        {
            const size_t circuit = circuitAt(column);
            // Column 5 at width 36 starts at x 228.
            const int32_t x = 48 + static_cast<int32_t>(column) * columnWidth;
            DrawColorTextClipped(x, y + kRowHeight, kDimColour,
                                 std::string(texts.circuitCodes[circuit]).c_str(), kAlignLeft);
            const std::string points =
                column < racesRun ? PlacePointsText(ChampionshipPlace(
                                        settings, static_cast<uint32_t>(row.rider), circuit))
                                  : "-";
            DrawColorTextClipped(x, y + 2 * kRowHeight, colour, points.c_str(), kAlignLeft);
        }
    }
}
