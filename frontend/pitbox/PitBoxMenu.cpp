/*
 * Runs the pit box menu over a race in progress. EnterPage builds one page's gadgets and pictures,
 * Frame drives each frame through Update (session countdown, sub-screens, input and drawing), and
 * Leave tears everything down. The menu keeps a render world of its own beside the race's and
 * swaps the two saved device states around each piece of menu work, so the race world is current
 * between frames. The pages are handled by the calendar, list and ghost page objects, which share
 * state_ with its gadget list, page buttons and two dirty-rectangle lists. Hiding hands the screen
 * back to the race, and a later Frame shows the menu again.
 */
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
#include "core/archive/DAFile.h"
#include "framework/MenuFlag.h"
#include "framework/MenuSounds.h"
#include "frontend/season/SessionCountdown.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "setup/SetupScreenEntry.h"
#include "setup/telemetry/DataRecorder.h"
#include "sound/SoundManager.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "view/camera/RaceCamera.h"

// While this is nonzero the race view is showing, and Frame does nothing.
uint8_t g_pitMenuHidden = 0;

namespace
{
// Where each page button lies on the strip at the bottom, and in its picture sheets, which
// hold the buttons that share a place one after another.
struct ButtonPlace
{
    // sourceX is the picture's left edge in the sheet; x and width give the button's place on the
    // strip.
    uint16_t sourceX;
    uint16_t x;
    uint16_t width;
};
// Indexed by page button number. The last three reuse the strip places of the list kind, hide and
// list kind buttons.
constexpr std::array<ButtonPlace, kPageButtonCount> kPageButtonPlaces = {{
    {0, 0, 80},      // leave
    {80, 80, 80},    // hide
    {160, 160, 80},  // circuit information
    {240, 240, 80},  // list kind
    {320, 320, 80},  // set-up
    {400, 400, 60},  // clock rate
    {540, 540, 98},  // continue
    {460, 460, 80},  // telemetry
    {640, 240, 80},  // race again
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
}

bool PitBoxMenu::IsButtonEnabled(uint32_t button) const
{
    // Button numbers out of range count as disabled.
    return button < state_.pageButtons.size() && state_.pageButtons[button].visible != 0;
}

void PitBoxMenu::SetClockRate(uint32_t rate)
{
    // A relaxed store: only the value matters, and no other memory is ordered with it.
    g_clockRate.store(rate, std::memory_order_relaxed);
}

int32_t PitBoxMenu::EnterPage(int32_t page)
{
    SetLoadingHint(1);
    shown_ = true;
    // Two full redraws, one for each of the two dirty-rectangle lists that are drawn in turn.
    state_.fullRedraws = 2;
    ClearAllKeys();
    // The scene is entered before anything is built or loaded and left at the end, so building and
    // loading happen in the menu's world and the race world is current again on return.
    EnterMenuScene();
    g_renderDevice.SetArchive(g_archiveMenu);
    // Only a menu that owns its scene creates the flag. A flag that already exists is reused and
    // just shown with the circuit's nation.
    if (ownsMenuScene_ && !HasMenuFlag())
    {
        g_menuFlag.Create();
    }
    g_menuFlag.ShowNationOf(state_.context.settings->U32At(MenuState::kCircuitOffset));
    setupRequested_ = false;
    telemetryRequested_ = false;
    result_ = kStay;
    dragItem_ = -1;
    // A page number outside 0..kGhostPage is pulled to the nearer end.
    page_ = std::clamp(page, 0, static_cast<int32_t>(kGhostPage));
    state_.gadgets = {};
    calendarPage_.ResetConfirmation();
    // The page buttons are reset and placed again on every entry, before the page itself builds.
    for (Gadget& button : state_.pageButtons)
    {
        button = Gadget{};
    }
    state_.offeredButtons = 0;
    PlacePageButtons();
    switch (page_)
    {
        case kCalendarPage:
            backgroundName_ = calendarPage_.Build();
            break;
        case kTimesPage:
            backgroundName_ = listPage_.BuildTimesPage();
            break;
        case kPointsPage:
        case kSeriesPage:
            backgroundName_ = listPage_.BuildPointsPage(page_ == kSeriesPage);
            // No path from these pages sets a hide request, so the hidden flag is cleared on
            // entering them.
            g_pitMenuHidden = 0;
            break;
        case kGhostPage:
            g_pitMenuHidden = 0;
            backgroundName_ = ghostPage_.Build();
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
    // Always returns 1.
    return 1;
}

void PitBoxMenu::PlacePageButtons()
{
    for (uint32_t index = 0; index < kPageButtonCount; ++index)
    {
        const ButtonPlace place = kPageButtonPlaces[index];
        // Every button first takes its table place on the strip, at y 444 and 36 high.
        SetPitBoxGadget(state_.pageButtons[index], kButtonActive, kButtonLit, place.sourceX, 0,
                        place.width, 36, place.x, 444);
    }
    // The ghost page moves three buttons to places of its own, with 64 by 40 pictures.
    if (page_ == kGhostPage)
    {
        SetPitBoxGadget(state_.pageButtons[kLeaveButton], kButtonActive, kButtonLit, 0, 0, 64, 40,
                        6, 440);
        SetPitBoxGadget(state_.pageButtons[kSetupButton], kButtonActive, kButtonLit, 64, 0, 64, 40,
                        340, 437);
        SetPitBoxGadget(state_.pageButtons[kContinueButton], kButtonActive, kButtonLit, 128, 0, 64,
                        40, 568, 439);
    }
    // All the page buttons go into the gadget list on every page; whether each one shows depends
    // on its visible flag.
    for (Gadget& button : state_.pageButtons)
    {
        AddGadget(state_.gadgets, button, kGadgetHighlight);
    }
}

void PitBoxMenu::LoadPictures()
{
    header_.BeginPictures(page_);
    switch (page_)
    {
        case kCalendarPage:
            calendarPage_.LoadPictures(header_);
            break;
        case kTimesPage:
            listPage_.LoadTimesPictures(header_);
            break;
        case kPointsPage:
        case kSeriesPage:
            listPage_.LoadPointsPictures(header_);
            break;
        case kGhostPage:
            // The ghost page's background comes from its own archive.
            ghostPage_.LoadPictures(header_);
            return;
        default:
            break;
    }
    // Every other page ends by showing the background named when the page was built.
    SetMenuBackground(backgroundName_.c_str());
}

void PitBoxMenu::EnterMenuScene()
{
    // When the scene is already owned, the race's state is swapped out and the menu's swapped in.
    if (ownsMenuScene_)
    {
        g_renderDevice.SaveState(raceWorldState_.data(), false);
        g_renderDevice.RestoreState(menuWorldState_.data());
        return;
    }
    // If a menu flag exists while this menu does not own the scene, nothing is saved and ownership
    // is not taken, so later swaps are skipped too.
    if (HasMenuFlag())
    {
        return;
    }
    ownsMenuScene_ = true;
    // The renderer's own state is kept through the optional slot when one is present, and is reset
    // to in Leave.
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
    // hide 0 shows the menu: race sounds give way to menu sounds, and the renderer returns to the
    // menu's render state if an earlier hide kept one.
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
    // Hiding keeps the menu's render state and switches back to the race's, so the next show can
    // restore it.
    if (g_renderSlots.rdll_SaveRenderState != nullptr)
    {
        menuRenderState_ = g_renderSlots.rdll_SaveRenderState();
    }
    if (raceRenderState_ != 0 && g_renderSlots.rdll_ResetRenderState != nullptr)
    {
        g_renderSlots.rdll_ResetRenderState(raceRenderState_);
    }
    // The camera change happens only when hiding from a shown menu, not when the flag is already
    // set.
    if (g_pitMenuHidden == 0)
    {
        // The race view comes up again, on a rider still racing.
        g_raceCamera.ViewRacingRider();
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
    // While hidden, each frame returns the result chosen before hiding, without updating the menu.
    if (g_pitMenuHidden != 0)
    {
        return result_;
    }
    // The first frame after a hide shows the menu again.
    if (!shown_)
    {
        Activate(0);
    }
    // Update runs in the menu world, and the race world is restored before returning.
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
        g_language, state_.context.settings->U8At(MenuState::kEngineTuningOffset) == 0,
        GameSessionCountdown());
    if (setupScreen_ != nullptr)
    {
        // The clock runs at normal rate while a sub-screen is open; CloseSubScreens brings back
        // the chosen rate.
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
    // A new recorder is made on each open and freed in CloseSubScreens.
    dataRecorder_ = std::make_unique<DataRecorder>(recorder);
    SetClockRate(1);
    dataRecorder_->Load();
}

void PitBoxMenu::CloseSubScreens()
{
    // With nothing open, the menu's archive and background are left alone.
    if (setupScreen_ == nullptr && dataRecorder_ == nullptr)
    {
        return;
    }
    // The menu's archive and background come back before the sub-screen frees its resources.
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
    // The clock returns to the rate selected by the rate button's index.
    SetClockRate(ClockRateOf(state_.clockRateIndex));
}

bool PitBoxMenu::RunSubScreen(float frameSeconds, int32_t& result)
{
    // A request without an open screen swaps the menu's pictures for the sub-screen's. Setup wins
    // when both are requested.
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
    // An open sub-screen takes the whole frame, and the menu itself draws nothing.
    const bool open = setupScreen_ != nullptr || dataRecorder_ != nullptr;
    if (!open)
    {
        return false;
    }
    const uint32_t ended = setupScreen_ != nullptr ? setupScreen_->Update(frameSeconds)
                                                   : dataRecorder_->Update(frameSeconds);
    // A nonzero Update result ends the sub-screen. The menu's pictures are loaded back and both
    // dirty lists are redrawn.
    if (ended != 0)
    {
        CloseSubScreens();
        LoadPictures();
        state_.fullRedraws = 2;
    }
    result = result_;
    return true;
}

void PitBoxMenu::OnCalendarChoice(const CalendarChoice& choice)
{
    // A session choice starts the transition, so its result is returned once the transition ends.
    // Abort and a loaded championship return at once.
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
    // The countdown can end the menu by itself by choosing continue and starting the transition. A
    // running transition skips this check, so it fires only once.
    if (IsSessionCountdownShown(settings, state_.Mode()) && !transition_.IsRunning() &&
        CountdownEndsMenu(page_, settings.U32At(MenuState::kTimeLimitIndexOffset),
                          g_menuDelayMs.load(std::memory_order_relaxed)))
    {
        result_ = kContinue;
        transition_.Start();
        return kStay;
    }
    int32_t subResult = kStay;
    // An open sub-screen returns here, before the menu's animation, input or drawing.
    if (RunSubScreen(frameSeconds, subResult))
    {
        return subResult;
    }
    AnimateMenuFrames(state_.lists[0], state_.lists[1], &calendarPage_.Confirmation(),
                      frameSeconds);
    // When drawing cannot begin, the following frames repaint the whole screen.
    if (g_renderDevice.BeginDraw() == 0)
    {
        state_.fullRedraws = 2;
        return result_;
    }
    // During the transition only the transition is drawn, and its end returns the stored result.
    if (transition_.IsRunning())
    {
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        const bool running = transition_.Draw();
        g_renderDevice.EndDraw();
        return running ? kStay : result_;
    }
    // This region is marked every frame, so it is repainted even when nothing else changed.
    state_.Mark(485, 0, 640, 88);
    if (state_.fullRedraws > 0)
    {
        state_.MarkAll();
        --state_.fullRedraws;
    }
    // While the file requester is open only it advances, and its outcome goes to the calendar
    // page.
    if (!g_fileRequester.IsOpen())
    {
        if (page_ == kTimesPage)
        {
            listPage_.StepTimesClock(frameSeconds);
        }
        // dragItem_ 0 is set when the slider is pressed and cleared by HandleInput on release.
        if (dragItem_ == 0 && (page_ == kTimesPage || page_ == kPointsPage || page_ == kSeriesPage))
        {
            listPage_.DragSlider(pointer_.Y());
        }
    }
    else
    {
        OnCalendarChoice(calendarPage_.FinishRequester());
    }
    if (inputEnabled_)
    {
        HandleInput();
    }
    // Space hides only the times page, and only while its hide button is visible.
    if (page_ == kTimesPage && state_.pageButtons[kHideButton].visible != 0 &&
        (ReadKey(vk::Space) & kKeyPressed) != 0)
    {
        hideRequested_ = true;
    }
    // Hiding runs after input, so a hide chosen this frame clears shown_ and the menu is not
    // drawn.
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
    // The result stays kStay while a transition started this frame is still running.
    return transition_.IsRunning() ? kStay : result_;
}

void PitBoxMenu::Leave()
{
    // Sub-screens close first, then the pictures of every page are freed.
    CloseSubScreens();
    header_.FreePictures();
    PitBoxCalendarPage::FreePictures();
    ghostPage_.Leave();
    // Teardown runs in the menu world: that world is made current, the flag and world are freed,
    // then the race's render state and world are put back.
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
}

void PitBoxMenu::HandleInput()
{
    const Texture* pointerPicture = GetMenuPicture(MenuPicture::Pointer);
    const int32_t pointerWidth = pointerPicture != nullptr ? pointerPicture->width : 0;
    const int32_t pointerHeight = pointerPicture != nullptr ? pointerPicture->height : 0;
    pointer_.Update(pointerWidth, pointerHeight, true, state_.lists[0], state_.lists[1]);
    const bool click = pointer_.TakeClick();
    // Releasing the pointer ends any slider drag and any ghost list drag.
    if (!pointer_.IsHeld())
    {
        dragItem_ = -1;
        ghostListHeld_ = false;
    }
    // An open confirmation dialog takes the pointer in place of the page's gadgets.
    GadgetList& owner =
        calendarPage_.IsConfirmationOpen() ? calendarPage_.Confirmation().gadgets : state_.gadgets;
    Gadget* hit = FindGadgetAt(owner, pointer_.X(), pointer_.Y());
    if (Gadget* lit = UpdateGadgetHover(owner, hit, state_.lists[0], state_.lists[1]))
    {
        PlayGadgetSound(*lit, 1);
    }
    // The file requester gets the mouse to itself; gadgets only light up.
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.OnMouse(pointer_.X(), pointer_.Y(), click, pointer_.IsHeld(),
                                g_lastFrameMs);
        return;
    }
    // In a ghost race, clicks off any gadget go to the lap lists. On the ghost page, a held
    // pointer keeps feeding the ghost list after the click.
    if (state_.Mode() == GameMode::GhostRace)
    {
        if (!click)
        {
            if (page_ == kGhostPage)
            {
                ghostPage_.StepGhostNameEntry();
                if (ghostListHeld_)
                {
                    ghostPage_.OnGhostListClick(pointer_.X(), pointer_.Y(), false);
                }
            }
        }
        else if (hit == nullptr)
        {
            if (page_ == kGhostPage)
            {
                ghostPage_.OnGhostListClick(pointer_.X(), pointer_.Y(), true);
                ghostListHeld_ = true;
            }
            else
            {
                listPage_.OnLapListClick(pointer_.X(), pointer_.Y());
            }
        }
    }
    // Only a click on a gadget acts, with the gadget's click sound played first.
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
    // Pressing the slider starts a drag, which Update follows each frame.
    if (listPage_.IsSlider(gadget))
    {
        dragItem_ = 0;
        return;
    }
    // On the circuit information page only its OK button acts: it closes the screen and returns to
    // the page it was opened from.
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
    // The calendar page handles every gadget itself, its page buttons included.
    if (page_ == kCalendarPage)
    {
        OnCalendarChoice(calendarPage_.Act(gadget));
        return;
    }
    // On the times page, the day buttons and tabs are tried before the page buttons.
    if (page_ == kTimesPage && listPage_.Act(gadget))
    {
        return;
    }
    // A gadget is matched to a page button by its address.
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
    // On the ghost page the ghost page decides the choice, and any button puts the clock back to
    // normal.
    if (page_ == kGhostPage)
    {
        switch (ghostPage_.OnPageButton(button))
        {
            case PitBoxGhostPage::Choice::None:
                break;
            case PitBoxGhostPage::Choice::Back:
                result_ = kEndSession;
                break;
            case PitBoxGhostPage::Choice::Ride:
                result_ = kContinue;
                break;
        }
        SetClockRate(1);
        return;
    }
    // The points and series pages react only to continue.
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
            listPage_.ToggleListKind();
            break;
        case kSetupButton:
            setupRequested_ = true;
            SetClockRate(1);
            break;
        case kClockRateButton:
            // ClockRateOf turns the raised index into the rate, and only the rate button's
            // rectangle is redrawn.
            ++state_.clockRateIndex;
            SetClockRate(ClockRateOf(state_.clockRateIndex));
            state_.MarkGadget(state_.pageButtons[kClockRateButton]);
            break;
        case kContinueButton:
            result_ = kContinue;
            SetClockRate(1);
            // Pause and P are cleared so that a pending press of either is not read once the race
            // continues.
            ClearKey(vk::Pause);
            ClearKey('P');
            break;
        case kTelemetryButton:
            telemetryRequested_ = true;
            SetClockRate(1);
            break;
        // Race again starts the transition, so the result reaches the caller once it ends.
        case kRaceAgainButton:
            SetClockRate(1);
            result_ = kRaceAgain;
            transition_.Start();
            break;
        case kKeepGhostButton:
            listPage_.SaveLapAsGhost();
            break;
        case kUseGhostButton:
            listPage_.SelectLapForReplay();
            break;
        default:
            break;
    }
}

void PitBoxMenu::Draw()
{
    const bool active = g_renderDevice.IsGlideActive() != 0;
    // A change of the Glide state invalidates both lists, so everything is marked again.
    if (active != glideWasActive_)
    {
        glideWasActive_ = active;
        for (DirtyRectList& list : state_.lists)
        {
            list.Clear();
        }
        state_.MarkAll();
    }
    // Both lists are drawn with a flip between them, and which one comes first alternates. Without
    // Glide nothing is drawn, but the marks are still cleared.
    if (active)
    {
        DrawList(state_.lists[drawnList_]);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        drawnList_ ^= 1;
        DrawList(state_.lists[drawnList_]);
    }
    SetActiveRectList(nullptr);
    for (DirtyRectList& list : state_.lists)
    {
        list.Clear();
    }
}

void PitBoxMenu::DrawList(const DirtyRectList& list)
{
    SetActiveRectList(&list);
    switch (page_)
    {
        case kCalendarPage:
            calendarPage_.DrawCalendarPage(header_);
            break;
        case kTimesPage:
            listPage_.DrawTimesPage(header_);
            break;
        case kPointsPage:
            listPage_.DrawPointsPage(header_, false);
            break;
        case kSeriesPage:
            listPage_.DrawPointsPage(header_, true);
            break;
        case kCircuitInfoPage:
            CircuitInfoScreen::Draw();
            DrawMenuScene();
            DrawSessionCountdown();
            break;
        case kGhostPage:
            ghostPage_.DrawGhostPage(header_);
            break;
        default:
            break;
    }
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.Draw();
    }
    if (calendarPage_.Confirmation().visible)
    {
        calendarPage_.DrawConfirmation(header_);
    }
    DrawPointer(list);
}

void PitBoxMenu::DrawPointer(const DirtyRectList& list)
{
    // The pointer is drawn only into the list currently selected by drawnList_.
    if (&list != &state_.lists[drawnList_])
    {
        return;
    }
    if (Texture* pointer = GetMenuPicture(MenuPicture::Pointer))
    {
        DrawBitmapClipped(pointer, 0, 0, pointer_.X(), pointer_.Y(), pointer->width,
                          pointer->height, 1);
    }
}
