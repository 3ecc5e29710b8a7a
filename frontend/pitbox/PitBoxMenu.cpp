#include "frontend/pitbox/PitBoxMenu.h"

#include <algorithm>
#include <cstdio>

#include "app/archive/ArchiveSet.h"
#include "app/clock/RaceClock.h"
#include "app/device/RenderBindings.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "app/window/FrameTime.h"
#include "app/window/KeyListeners.h"
#include "core/archive/DAFile.h"
#include "framework/MenuSounds.h"
#include "frontend/MenuResources.h"
#include "frontend/season/SessionCountdown.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "setup/SetupScreenEntry.h"
#include "setup/telemetry/DataRecorder.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "sound/SoundManager.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"
#include "view/camera/RaceCamera.h"

uint8_t g_pitMenuHidden = 0;

namespace
{
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr std::string_view kPointsBackground = "boxenmenu/PunkteStand.jpg";
constexpr std::string_view kGhostBackground = "ghost/ghostinfo.jpg";
constexpr int32_t kListRowHeight = 21;
constexpr size_t kSeriesLastCircuit = 17;
constexpr int32_t kRefreshMs = 1000;

// Where each page button lies on the strip at the bottom, and in its picture sheets, which
// hold the buttons that share a place one after another.
struct ButtonPlace
{
    uint16_t sourceX;
    uint16_t x;
    uint16_t width;
};
constexpr std::array<ButtonPlace, kPageButtonCount> kPageButtonPlaces = {{
    {0, 0, 80},      // leave
    {80, 80, 80},    // hide
    {160, 160, 80},  // circuit information
    {240, 240, 80},  // list kind
    {320, 320, 80},  // set-up
    {400, 400, 60},  // clock rate
    {540, 540, 98},  // continue
    {460, 460, 80},  // telemetry
    {640, 240, 80},  // quit the race
    {720, 80, 80},   // keep the lap as a ghost
    {800, 240, 80},  // use the lap as the ghost
}};
}  // namespace

PitBoxMenu::PitBoxMenu(const PitBoxContext& context) : state_(context) {}

PitBoxMenu::~PitBoxMenu()
{
    // An owner that forgot Leave must not cost the race its scene.
    if (ownsMenuScene_ || setupScreen_ != nullptr || dataRecorder_ != nullptr)
    {
        Leave();
    }
    EndNameEntry();
}

bool PitBoxMenu::IsButtonEnabled(uint32_t button) const
{
    return button < state_.pageButtons.size() && state_.pageButtons[button].visible != 0;
}

void PitBoxMenu::SetClockRate(uint32_t rate)
{
    g_clockRate.store(rate, std::memory_order_relaxed);
}

int32_t PitBoxMenu::EnterPage(int32_t page)
{
    SetLoadingHint(1);
    shown_ = true;
    state_.fullRedraws = 2;
    ClearAllKeys();
    EnterMenuScene();
    g_renderDevice.SetArchive(g_archiveMenu);
    if (ownsMenuScene_ && !HasMenuFlag())
    {
        g_menuFlag.Create();
    }
    g_menuFlag.ShowNationOf(state_.context.settings->U32At(MenuState::kCircuitOffset));
    setupRequested_ = false;
    telemetryRequested_ = false;
    result_ = kStay;
    dragItem_ = -1;
    page_ = std::clamp(page, 0, static_cast<int32_t>(kGhostPage));
    state_.gadgets = {};
    calendar_.ResetConfirmation();
    for (Gadget& button : state_.pageButtons)
    {
        button = Gadget{};
    }
    state_.offeredButtons = 0;
    PlacePageButtons();
    switch (page_)
    {
        case kCalendarPage:
            backgroundName_ = calendar_.Build();
            break;
        case kTimesPage:
            BuildTimesPage();
            break;
        case kPointsPage:
            BuildPointsPage(false);
            break;
        case kSeriesPage:
            BuildPointsPage(true);
            break;
        case kGhostPage:
            BuildGhostPage();
            break;
        default:
            break;
    }
    LoadPictures();
    inputEnabled_ = true;
    glideWasActive_ = g_renderDevice.IsGlideActive() != 0;
    mouseHeld_ = false;
    state_.MarkAll();
    LeaveMenuScene();
    SetLoadingHint(0);
    return 1;
}

void PitBoxMenu::PlacePageButtons()
{
    for (uint32_t index = 0; index < kPageButtonCount; ++index)
    {
        const ButtonPlace place = kPageButtonPlaces[index];
        SetPitBoxGadget(state_.pageButtons[index], kButtonActive, kButtonLit, place.sourceX, 0,
                        place.width, 36, place.x, 444);
    }
    if (page_ == kGhostPage)
    {
        SetPitBoxGadget(state_.pageButtons[kLeaveButton], kButtonActive, kButtonLit, 0, 0, 64, 40,
                        6, 440);
        SetPitBoxGadget(state_.pageButtons[kSetupButton], kButtonActive, kButtonLit, 64, 0, 64, 40,
                        340, 437);
        SetPitBoxGadget(state_.pageButtons[kContinueButton], kButtonActive, kButtonLit, 128, 0, 64,
                        40, 568, 439);
    }
    for (Gadget& button : state_.pageButtons)
    {
        AddGadget(state_.gadgets, button, kGadgetHighlight);
    }
}

bool PitBoxMenu::ContinueBlocked()
{
    RaceContext& race = *state_.context.race;
    if (race.standings.sessionOver != 0)
    {
        return false;
    }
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

void PitBoxMenu::BuildTimesPage()
{
    const GameMode mode = state_.Mode();
    const uint32_t session = state_.Session();
    RaceContext& race = *state_.context.race;
    const bool ended = race.standings.sessionOver != 0;
    const PageOneLayout layout =
        ChoosePageOneLayout(mode, ended, session, race.standings.Session().isRace);
    resultsLayout_ = layout.resultsLayout;
    backgroundName_ = layout.background;
    visibleRows_ = layout.visibleRows;
    headingY_ = layout.headingY;
    headlineStrip_ = layout.headlineStrip;
    showSessionClock_ = !resultsLayout_;
    if (!resultsLayout_)
    {
        tabEnabled_ = TabsEnabled(state_.words);
        for (size_t index = 0; index < dayButtons_.size(); ++index)
        {
            Gadget& button = dayButtons_[index];
            SetPitBoxGadget(button, kStripActive, kStripLit, static_cast<uint16_t>(index * 90), 0,
                            90, 24, static_cast<uint16_t>(30 + index * 95), 92);
            button.visible = state_.words.dayMask[index] != 0 ? 1 : 0;
            AddGadget(state_.gadgets, button, kGadgetHighlight);
        }
        for (size_t index = 0; index < tabButtons_.size(); ++index)
        {
            Gadget& tab = tabButtons_[index];
            SetPitBoxGadget(tab, kStripActive, kStripLit, static_cast<uint16_t>(index * 110), 24,
                            110, 24, static_cast<uint16_t>(30 + index * 115), 120);
            AddGadget(state_.gadgets, tab, kGadgetHighlight);
        }
        day_ = DayOfSession(state_.words.currentSession);
        sessionTab_ = TabOfSession(state_.words.currentSession);
        dayButtons_[day_].pressed = 0;
        for (Gadget& button : dayButtons_)
        {
            button.pressed = 0;
        }
        SelectDay(day_);
        RefreshTimesList();
    }
    else
    {
        BuildResultList();
    }
    SetRowCount(static_cast<int32_t>(list_.rows.size()));
    state_.clockRateIndex = 0;
    const bool ghostLoaded =
        state_.context.ghost != nullptr && state_.context.ghost->Record() != nullptr;
    const PageButtons buttons = PageOneButtons(mode, ended, session, ghostLoaded);
    state_.offeredButtons = buttons;
    for (uint32_t index = 0; index < kPageButtonCount; ++index)
    {
        state_.pageButtons[index].visible = (buttons >> index & 1u) != 0 && index < 9 ? 1 : 0;
    }
    if (ContinueBlocked())
    {
        state_.pageButtons[kContinueButton].visible = 0;
    }
    if (!SessionLapReadable(1))
    {
        state_.pageButtons[kTelemetryButton].visible = 0;
    }
    SetPitBoxGadget(sliderGadget_, -1, -1, 0, 0, 8, 64, 624, static_cast<uint16_t>(headingY_ + 20));
    sliderGadget_.visible = 1;
    AddGadget(state_.gadgets, sliderGadget_, 0);
}

void PitBoxMenu::BuildPointsPage(bool series)
{
    backgroundName_ = kPointsBackground;
    visibleRows_ = 5;
    resultsLayout_ = true;
    showSessionClock_ = false;
    const MenuState& settings = *state_.context.settings;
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
    SetPitBoxGadget(sliderGadget_, -1, -1, 0, 0, 8, 64, 624, 110);
    sliderGadget_.visible = 1;
    AddGadget(state_.gadgets, sliderGadget_, 0);
    g_pitMenuHidden = 0;
}

void PitBoxMenu::BuildGhostPage()
{
    g_renderDevice.SetArchive(g_archivePatch);
    backgroundName_ = kGhostBackground;
    visibleRows_ = 16;
    headingY_ = 112;
    resultsLayout_ = true;
    showSessionClock_ = false;
    g_pitMenuHidden = 0;
    ListGhostFiles();
    for (Gadget& button : state_.pageButtons)
    {
        button.visible = 0;
    }
    state_.pageButtons[kLeaveButton].visible = 1;
    state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 ? 1 : 0;
    state_.pageButtons[kContinueButton].visible = 1;
    state_.offeredButtons = 1u << kLeaveButton | 1u << kSetupButton | 1u << kContinueButton;
}

void PitBoxMenu::SetRowCount(int32_t rows)
{
    rowCount_ = std::min<int32_t>(rows, static_cast<int32_t>(kListRowLimit));
    scrollRow_ = 0;
    slider_ = Slider{.x = 624,
                     .y = static_cast<uint16_t>(headingY_ + 20),
                     .width = 8,
                     .height = static_cast<uint16_t>(visibleRows_ * kListRowHeight),
                     .knobWidth = 8,
                     .knobHeight = 64,
                     .gadget = &sliderGadget_,
                     .minimum = 0.0f,
                     .maximum = static_cast<float>(std::max(0, rowCount_ - visibleRows_)),
                     .value = 0.0f,
                     .knobPosition = 0};
    slider_.UpdateKnobVertical();
}

ListSource PitBoxMenu::Source() const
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
    RaceAiSystem* ai = &race.race;
    source.gapMs = [ai](uint32_t rider, uint32_t& ahead)
    { return ai->EstimateGapMs(rider, ahead); };
    if (state_.Mode() != GameMode::TestRide)
    {
        const LoadedGhost* ghost = state_.context.ghost;
        source.lapFileState = [ghost](uint32_t lap)
        { return CheckLapFile(lap, ghost != nullptr ? ghost->Record() : nullptr); };
    }
    return source;
}

void PitBoxMenu::BuildResultList()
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

void PitBoxMenu::RefreshTimesList()
{
    list_ = listKind_ == 0 ? BuildBestTimesList(Source(), day_, sessionTab_)
                           : BuildLapTimesList(Source());
    rowCount_ = static_cast<int32_t>(list_.rows.size());
    slider_.maximum = static_cast<float>(std::max(0, rowCount_ - visibleRows_));
    scrollRow_ = std::min(scrollRow_, static_cast<int32_t>(slider_.maximum));
}

void PitBoxMenu::SelectDay(uint32_t day)
{
    if (day >= dayButtons_.size() || dayButtons_[day].pressed != 0)
    {
        return;
    }
    for (Gadget& button : dayButtons_)
    {
        button.pressed = 0;
    }
    for (size_t tab = 0; tab < tabButtons_.size(); ++tab)
    {
        const uint8_t enabled = tabEnabled_[day][tab] ? 1 : 0;
        if (tabButtons_[tab].visible != enabled)
        {
            tabButtons_[tab].visible = enabled;
            state_.MarkGadget(tabButtons_[tab]);
        }
    }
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
    state_.Mark(30, 92, 490, 144);
}

void PitBoxMenu::SelectTab(uint32_t tab)
{
    if (tab < tabButtons_.size() && tabEnabled_[day_][tab])
    {
        sessionTab_ = tab;
        headlineStrip_ = tab;
        RefreshTimesList();
        state_.Mark(0, 0, kScreenWidth, kScreenHeight);
    }
}

void PitBoxMenu::LoadPictures()
{
    header_.BeginPictures(page_);
    char name[48];
    switch (page_)
    {
        case kCalendarPage:
            calendar_.LoadPictures(header_);
            break;
        case kTimesPage:
            if (state_.Mode() == GameMode::GhostRace)
            {
                g_renderDevice.SetArchive(g_archivePatch);
                std::snprintf(name, sizeof(name), "boxenmenu/Headline%u.bmp",
                              static_cast<uint32_t>(g_language));
                header_.LoadHeadline(name);
                g_renderDevice.SetArchive(g_archiveMenu);
            }
            else
            {
                header_.LoadHeadline("boxenmenu/ZeitenHeadlines.jpg");
            }
            header_.LoadSheets("boxenmenu/LeisteH.bmp", "boxenmenu/LeisteA.bmp",
                               "boxenmenu/LeisteI.bmp", kButtonLit);
            header_.LoadSheets("boxenmenu/TageH.bmp", "boxenmenu/TageA.bmp", "boxenmenu/TageI.bmp",
                               kStripLit);
            if (g_renderDevice.GetTexture(51) == nullptr)
            {
                g_renderDevice.LoadTexture("boxenmenu/sliderV.tga", 51, 0, 0);
            }
            break;
        case kPointsPage:
        case kSeriesPage:
            header_.LoadSheets("boxenmenu/PunkteStandLeisteH.bmp",
                               "boxenmenu/PunkteStandLeisteA.bmp",
                               "boxenmenu/PunkteStandLeisteI.bmp", kButtonLit);
            break;
        case kGhostPage:
            g_renderDevice.SetArchive(g_archivePatch);
            header_.LoadSheets("ghost/LeisteH.bmp", "ghost/LeisteA.bmp", "ghost/LeisteI.bmp",
                               kButtonLit);
            std::snprintf(name, sizeof(name), "ghost/Headline%u.bmp",
                          static_cast<uint32_t>(g_language));
            header_.LoadHeadline(name);
            header_.LoadHighlight("ghost/highlight.bmp");
            if (g_renderDevice.GetTexture(51) == nullptr)
            {
                g_renderDevice.LoadTexture("ghost/sliderV.bmp", 51, 0, 0);
            }
            SetMenuBackground(backgroundName_.c_str());
            g_renderDevice.SetArchive(g_archiveMenu);
            return;
        default:
            break;
    }
    SetMenuBackground(backgroundName_.c_str());
}

void PitBoxMenu::EnterMenuScene()
{
    if (ownsMenuScene_)
    {
        g_renderDevice.SaveState(raceWorldState_.data(), false);
        g_renderDevice.RestoreState(menuWorldState_.data());
        return;
    }
    if (HasMenuFlag())
    {
        return;
    }
    ownsMenuScene_ = true;
    if (g_renderSlots.rdll_SaveRenderState != nullptr)
    {
        raceRenderState_ = g_renderSlots.rdll_SaveRenderState();
    }
    // The race's arena goes with its saved words; the menu starts an empty world of its own.
    g_renderDevice.SaveState(raceWorldState_.data(), true);
}

void PitBoxMenu::LeaveMenuScene()
{
    if (ownsMenuScene_)
    {
        g_renderDevice.SaveState(menuWorldState_.data(), true);
        g_renderDevice.RestoreState(raceWorldState_.data());
    }
}

void PitBoxMenu::Activate(int32_t hide)
{
    if (hide == 0)
    {
        g_soundManager.ReleaseRaceSounds();
        g_soundManager.LoadMenuSounds();
        if (g_renderSlots.rdll_SaveRenderState != nullptr)
        {
            raceRenderState_ = g_renderSlots.rdll_SaveRenderState();
        }
        if (menuRenderState_ != 0 && g_renderSlots.rdll_ResetRenderState != nullptr)
        {
            g_renderSlots.rdll_ResetRenderState(menuRenderState_);
        }
        g_pitMenuHidden = 0;
        shown_ = true;
        state_.MarkAll();
        return;
    }
    if (g_renderSlots.rdll_SaveRenderState != nullptr)
    {
        menuRenderState_ = g_renderSlots.rdll_SaveRenderState();
    }
    if (raceRenderState_ != 0 && g_renderSlots.rdll_ResetRenderState != nullptr)
    {
        g_renderSlots.rdll_ResetRenderState(raceRenderState_);
    }
    if (g_pitMenuHidden == 0)
    {
        // Forward and back once brings the race view up again, on a rider still racing.
        g_raceCamera.ViewNextRider();
        g_raceCamera.ViewPreviousRider();
    }
    g_pitMenuHidden = 1;
    // The watched race runs at its own pace, and the rate button shows that when the menu
    // comes back.
    state_.clockRateIndex = 0;
    SetClockRate(1);
    shown_ = false;
    g_soundManager.ReleaseMenuSounds();
    g_soundManager.LoadRaceSounds();
}

int32_t PitBoxMenu::Frame(float frameSeconds)
{
    if (g_pitMenuHidden != 0)
    {
        return result_;
    }
    if (!shown_)
    {
        Activate(0);
    }
    if (ownsMenuScene_)
    {
        g_renderDevice.SaveState(raceWorldState_.data(), false);
        g_renderDevice.RestoreState(menuWorldState_.data());
    }
    const int32_t result = Update(frameSeconds);
    if (ownsMenuScene_)
    {
        g_renderDevice.SaveState(menuWorldState_.data(), false);
        g_renderDevice.RestoreState(raceWorldState_.data());
    }
    return result;
}

void PitBoxMenu::OpenSetupScreen()
{
    setupScreen_ = CreatePlayerSetupScreen(
        g_language, state_.context.settings->U8At(MenuState::kEngineTuningOffset) == 0);
    if (setupScreen_ != nullptr)
    {
        SetClockRate(1);
        setupScreen_->Load();
    }
}

void PitBoxMenu::OpenTelemetry()
{
    DataRecorderContext recorder;
    recorder.circuit = static_cast<uint32_t>(state_.context.race->current.circuitIndex);
    recorder.circuitName = state_.context.race->current.circuitName;
    recorder.bikeClass = state_.context.race->current.bikeClass;
    recorder.language = g_language;
    recorder.settings = state_.context.settings;
    dataRecorder_ = std::make_unique<DataRecorder>(recorder);
    SetClockRate(1);
    dataRecorder_->Load();
}

void PitBoxMenu::CloseSubScreens()
{
    if (setupScreen_ == nullptr && dataRecorder_ == nullptr)
    {
        return;
    }
    g_renderDevice.SetArchive(g_archiveMenu);
    SetMenuBackground(backgroundName_.c_str());
    if (setupScreen_ != nullptr)
    {
        setupScreen_->ReleaseResources();
        setupScreen_.reset();
        setupRequested_ = false;
    }
    if (dataRecorder_ != nullptr)
    {
        dataRecorder_->ReleaseResources();
        dataRecorder_.reset();
        telemetryRequested_ = false;
    }
    SetClockRate(ClockRateOf(state_.clockRateIndex));
}

bool PitBoxMenu::RunSubScreen(float frameSeconds, int32_t& result)
{
    if ((setupRequested_ && setupScreen_ == nullptr) ||
        (telemetryRequested_ && dataRecorder_ == nullptr))
    {
        // The pictures go, the scene stays.
        const bool owns = ownsMenuScene_;
        ownsMenuScene_ = false;
        Leave();
        ownsMenuScene_ = owns;
        if (setupRequested_)
        {
            OpenSetupScreen();
        }
        else
        {
            OpenTelemetry();
        }
    }
    const bool open = setupScreen_ != nullptr || dataRecorder_ != nullptr;
    if (!open)
    {
        return false;
    }
    const uint32_t ended = setupScreen_ != nullptr ? setupScreen_->Update(frameSeconds)
                                                   : dataRecorder_->Update(frameSeconds);
    if (ended != 0)
    {
        CloseSubScreens();
        LoadPictures();
        state_.fullRedraws = 2;
    }
    result = result_;
    return true;
}

void PitBoxMenu::StepTimesClock(float frameSeconds)
{
    const auto ms = static_cast<int32_t>(frameSeconds * 1000.0f);
    state_.Mark(530, 110, 608, 151);
    timesElapsedMs_ += static_cast<uint32_t>(std::max(ms, 0));
    timesRefreshMs_ -= ms;
    if (!resultsLayout_ && timesRefreshMs_ <= 0)
    {
        timesRefreshMs_ = kRefreshMs;
        RefreshTimesList();
        state_.Mark(18, 188, 571, 442);
    }
}

void PitBoxMenu::OnCalendarChoice(const CalendarChoice& choice)
{
    switch (choice.kind)
    {
        case CalendarChoice::Kind::None:
            break;
        case CalendarChoice::Kind::Session:
            result_ = choice.session;
            transition_.Start();
            break;
        case CalendarChoice::Kind::Abort:
            result_ = kAbortWeekend;
            break;
        case CalendarChoice::Kind::ChampionshipLoaded:
            result_ = kChampionshipLoaded;
            break;
    }
}

int32_t PitBoxMenu::Update(float frameSeconds)
{
    const MenuState& settings = *state_.context.settings;
    if (IsSessionCountdownShown(settings, state_.Mode()) && !transition_.IsRunning() &&
        CountdownEndsMenu(page_, settings.U32At(MenuState::kTimeLimitIndexOffset),
                          g_menuDelayMs.load(std::memory_order_relaxed)))
    {
        result_ = kContinue;
        transition_.Start();
        return kStay;
    }
    int32_t subResult = kStay;
    if (RunSubScreen(frameSeconds, subResult))
    {
        return subResult;
    }
    AnimateMenuFrames(state_.lists[0], state_.lists[1], &calendar_.Confirmation(), frameSeconds);
    if (g_renderDevice.BeginDraw() == 0)
    {
        state_.fullRedraws = 2;
        return result_;
    }
    if (transition_.IsRunning())
    {
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        const bool running = transition_.Draw();
        g_renderDevice.EndDraw();
        return running ? kStay : result_;
    }
    state_.Mark(485, 0, 640, 88);
    if (state_.fullRedraws > 0)
    {
        state_.MarkAll();
        --state_.fullRedraws;
    }
    if (!g_fileRequester.IsOpen())
    {
        if (page_ == kTimesPage)
        {
            StepTimesClock(frameSeconds);
        }
        if (dragItem_ == 0 && (page_ == kTimesPage || page_ == kPointsPage || page_ == kSeriesPage))
        {
            slider_.SetFromMouseVertical(pointer_.Y());
            scrollRow_ = static_cast<int32_t>(slider_.value + 0.5f);
            state_.Mark(0, headingY_, kScreenWidth, 444);
        }
    }
    else
    {
        OnCalendarChoice(calendar_.FinishRequester());
    }
    if (inputEnabled_)
    {
        HandleInput();
    }
    if (page_ == kTimesPage && state_.pageButtons[kHideButton].visible != 0 &&
        (ReadKey(vk::Space) & kKeyPressed) != 0)
    {
        hideRequested_ = true;
    }
    if (hideRequested_)
    {
        hideRequested_ = false;
        Activate(1);
    }
    if (shown_)
    {
        g_menuFlag.Wave(frameSeconds);
        if (g_menuFlag.Visible())
        {
            state_.Mark(MenuFlag::kLeft, MenuFlag::kTop, MenuFlag::kRight, MenuFlag::kBottom);
        }
        Draw();
    }
    g_renderDevice.EndDraw();
    return transition_.IsRunning() ? kStay : result_;
}

void PitBoxMenu::Leave()
{
    CloseSubScreens();
    header_.FreePictures();
    EndNameEntry();
    if (ownsMenuScene_)
    {
        g_renderDevice.SaveState(raceWorldState_.data(), false);
        g_renderDevice.RestoreState(menuWorldState_.data());
        DestroyMenuFlag();
        g_renderDevice.FreeWorld();
        if (raceRenderState_ != 0 && g_renderSlots.rdll_ResetRenderState != nullptr)
        {
            g_renderSlots.rdll_ResetRenderState(raceRenderState_);
        }
        g_renderDevice.RestoreState(raceWorldState_.data());
        raceRenderState_ = 0;
    }
    ownsMenuScene_ = false;
    ghosts_.clear();
}

void PitBoxMenu::HandleInput()
{
    const Texture* pointerPicture = GetMenuPicture(MenuPicture::Pointer);
    const int32_t pointerWidth = pointerPicture != nullptr ? pointerPicture->width : 0;
    const int32_t pointerHeight = pointerPicture != nullptr ? pointerPicture->height : 0;
    pointer_.Update(pointerWidth, pointerHeight, true, state_.lists[0], state_.lists[1]);
    const bool click = pointer_.TakeClick();
    if (!pointer_.IsHeld())
    {
        dragItem_ = -1;
    }
    GadgetList& owner =
        calendar_.IsConfirmationOpen() ? calendar_.Confirmation().gadgets : state_.gadgets;
    Gadget* hit = FindGadgetAt(owner, pointer_.X(), pointer_.Y());
    if (Gadget* lit = UpdateGadgetHover(owner, hit, state_.lists[0], state_.lists[1]))
    {
        PlayGadgetSound(*lit, 1);
    }
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.OnMouse(pointer_.X(), pointer_.Y(), click, pointer_.IsHeld(),
                                g_lastFrameMs);
        return;
    }
    if (state_.Mode() == GameMode::GhostRace)
    {
        if (!click)
        {
            StepGhostNameEntry();
        }
        else if (hit == nullptr)
        {
            if (page_ == kGhostPage)
            {
                OnGhostListClick(pointer_.X(), pointer_.Y());
            }
            else
            {
                OnLapListClick(pointer_.X(), pointer_.Y());
            }
        }
    }
    if (!click || hit == nullptr)
    {
        return;
    }
    PlayGadgetSound(*hit, 0);
    mouseHeld_ = true;
    Act(*hit);
}

void PitBoxMenu::Act(Gadget& gadget)
{
    if (&gadget == &sliderGadget_)
    {
        dragItem_ = 0;
        return;
    }
    if (page_ == kCircuitInfoPage)
    {
        if (&gadget == &CircuitInfoScreen::OkGadget())
        {
            CircuitInfoScreen::Close();
            CircuitInfoScreen::OkGadget().visible = 0;
            page_ = savedPage_;
            SetMenuBackground(backgroundName_.c_str());
            state_.fullRedraws = 2;
        }
        return;
    }
    if (page_ == kCalendarPage)
    {
        OnCalendarChoice(calendar_.Act(gadget));
        return;
    }
    for (uint32_t index = 0; index < dayButtons_.size(); ++index)
    {
        if (&gadget == &dayButtons_[index] && page_ == kTimesPage)
        {
            SelectDay(index);
            RefreshTimesList();
            state_.Mark(0, 0, kScreenWidth, kScreenHeight);
            return;
        }
    }
    for (uint32_t index = 0; index < tabButtons_.size(); ++index)
    {
        if (&gadget == &tabButtons_[index] && page_ == kTimesPage)
        {
            SelectTab(index);
            return;
        }
    }
    for (uint32_t index = 0; index < state_.pageButtons.size(); ++index)
    {
        if (&gadget == &state_.pageButtons[index])
        {
            OnPageButton(index);
            return;
        }
    }
}

void PitBoxMenu::OnPageButton(uint32_t button)
{
    if (page_ == kGhostPage)
    {
        if (button == kLeaveButton)
        {
            state_.context.ghost->Clear(state_.context.race->race);
            result_ = kEndSession;
        }
        else if (button == kContinueButton)
        {
            if (selectedGhost_ < 1)
            {
                state_.context.ghost->Clear(state_.context.race->race);
                result_ = kContinue;
            }
            else if (LoadGhost())
            {
                result_ = kContinue;
            }
        }
        else if (button == kSetupButton)
        {
            DeleteGhost();
        }
        SetClockRate(1);
        return;
    }
    if (page_ == kPointsPage || page_ == kSeriesPage)
    {
        if (button == kContinueButton)
        {
            result_ = kContinue;
            SetClockRate(1);
        }
        return;
    }
    switch (button)
    {
        case kLeaveButton:
            result_ = kEndSession;
            SetClockRate(1);
            break;
        case kHideButton:
            hideRequested_ = true;
            break;
        case kCircuitInfoButton:
            savedPage_ = page_;
            CircuitInfoScreen::Open(state_.gadgets, *state_.context.settings,
                                    static_cast<int32_t>(state_.Session()));
            CircuitInfoScreen::OkGadget().visible = 1;
            page_ = kCircuitInfoPage;
            state_.fullRedraws = 2;
            break;
        case kListKindButton:
            listKind_ ^= 1;
            RefreshTimesList();
            scrollRow_ = 0;
            state_.Mark(0, 0, kScreenWidth, kScreenHeight);
            break;
        case kSetupButton:
            setupRequested_ = true;
            SetClockRate(1);
            break;
        case kClockRateButton:
            ++state_.clockRateIndex;
            SetClockRate(ClockRateOf(state_.clockRateIndex));
            state_.MarkGadget(state_.pageButtons[kClockRateButton]);
            break;
        case kContinueButton:
            result_ = kContinue;
            SetClockRate(1);
            ClearKey(vk::Pause);
            ClearKey('P');
            break;
        case kTelemetryButton:
            telemetryRequested_ = true;
            SetClockRate(1);
            break;
        case kQuitRaceButton:
            SetClockRate(1);
            result_ = kQuitRace;
            transition_.Start();
            break;
        case kKeepGhostButton:
            SaveLapAsGhost();
            break;
        case kUseGhostButton:
            SelectLapForReplay();
            break;
        default:
            break;
    }
}

void PitBoxMenu::OnLapListClick(int32_t x, int32_t y)
{
    if (x < 20 || x > 567 || y < 105 || y > 440 || list_.holdsRiders)
    {
        return;
    }
    const int32_t row = (y - 105) / kListRowHeight + scrollRow_;
    const int32_t rows = static_cast<int32_t>(list_.rows.size());
    bool changed = true;
    for (int32_t index = 0; index < rows; ++index)
    {
        ListRow& entry = list_.rows[static_cast<size_t>(index)];
        if (index == row && (entry.flags & kLapSelected) != 0)
        {
            changed = false;
        }
        entry.flags &= static_cast<uint8_t>(~kLapSelected);
    }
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
    state_.pageButtons[kKeepGhostButton].visible =
        (flags & kLapFileValid) != 0 && (flags & kLapMayBeKept) != 0 ? 1 : 0;
    state_.pageButtons[kUseGhostButton].visible =
        (flags & kLapFileValid) != 0 && (flags & kLapIsGhost) == 0 ? 1 : 0;
    state_.MarkGadget(state_.pageButtons[kKeepGhostButton]);
    state_.MarkGadget(state_.pageButtons[kUseGhostButton]);
}
