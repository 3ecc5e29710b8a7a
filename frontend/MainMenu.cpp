/*
 * Runs one visit of the main menu. Enter loads the pictures, builds the gadgets and the chain of
 * panel frames, and registers OnKey through g_mainMenu; Leave undoes this. Each Step, UpdateFrame
 * advances the animations and reads the pointer and keys, marking every changed area in both
 * repaint lists. HandleInput and Dispatch turn a click on a gadget into a call on the flow object,
 * whose page and result Step returns, and PresentFrame draws the lists around the flip.
 */
#include "frontend/MainMenu.h"

#include <utility>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "app/window/FrameTime.h"
#include "app/window/KeyListeners.h"
#include "core/util/RuntimeRandom.h"
#include "framework/FrameKit.h"
#include "framework/MenuFlag.h"
#include "framework/MenuSounds.h"
#include "frontend/MenuFiles.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/mainmenu/MenuPanel.h"
#include "frontend/season/SessionWeather.h"
#include "frontend/settings/MenuStateFile.h"
#include "net/NetSession.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "sound/CdMusic.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/FileRequester.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

using main_menu::kScreenHeight;
using main_menu::kScreenWidth;
using main_menu::kStartScreen;
using main_menu::Offset;

// Set by Enter; OnKey is a static listener and reaches the running menu through it.
MainMenu* g_mainMenu = nullptr;

MainMenu::MainMenu(NetLobby& lobby, NetSession& session) : session_(&session)
{
    // The lobby pages get both repaint lists, so their changes are marked in the lists this menu
    // draws.
    lobbyPages_.emplace(lobby, session, g_menuState, context_.marks.First(),
                        context_.marks.Second());
    lobbyPages_->SetCalendarWeather(
        [](MenuState& settings)
        {
            RollNetworkWeatherList(
                settings,
                [](size_t circuit) -> const CircuitClimate&
                { return CircuitTexts()[circuit].climate; },
                RuntimeRand);
        });
    lobbyPages_->SetClassApplier(
        [](uint32_t bikeClass)
        {
            g_bikeClass = static_cast<BikeClass>(bikeClass);
            g_raceContext.LoadRiderProfiles();
        });
}

MainMenu::~MainMenu()
{
    // Leave returns at once unless the menu is entered, so destroying a menu that was never
    // entered, or already left, does nothing more.
    Leave();
}

bool MainMenu::s_firstVisit = true;

void MainMenu::ResetFirstVisit()
{
    s_firstVisit = true;
}

// Returns 1 only for a key it takes. On a lobby page every key event goes to the lobby pages;
// elsewhere only a key going down is taken, and only while a control row waits for one.
int32_t MainMenu::OnKey(uint32_t kind, uint32_t virtualKey)
{
    if (g_mainMenu == nullptr)
    {
        return 0;
    }
    if (g_mainMenu->lobbyPages_.has_value() && g_mainMenu->IsOnLobbyPage())
    {
        return g_mainMenu->lobbyPages_->KeyInput(kind, virtualKey);
    }
    if (kind != kKeyWentDown || !g_mainMenu->trees_.IsWaitingForControl())
    {
        return 0;
    }
    g_mainMenu->trees_.TakeKey(virtualKey);
    return 1;
}

bool MainMenu::Enter()
{
    g_gameMode = GameMode::NetworkRace;
    // The laps of the sessions before are of no use from here on.
    DeleteLapFiles();
    // The game's first menu plays the intro track, every later one a menu track.
    SelectMusicTrack(
        std::exchange(s_firstVisit, false) ? MusicSituation::Intro : MusicSituation::Menu,
        g_lastFrameMs & 0xFF);
    // Two full repaints, one per video buffer.
    redrawCount_ = 2;
    g_menuState.SetU8At(MenuState::kFreeChoiceOffset, 1);
    SetMenuBackground(kStartScreen);
    if (g_menuBackground.Picture() == nullptr)
    {
        // Nothing is loaded and no listener added yet, so entered_ stays false and Leave does
        // nothing; the game mode, lap files and music set above stay as they are.
        return false;
    }
    LoadPictures();
    SelectFrameKit(0);
    BuildGadgets();
    header_.ShowMode(static_cast<uint32_t>(g_gameMode));
    circuitPage_.ReadRecordHolders();
    riderPage_.ResetRidersOfClasses();
    flow_.Enter();
    // Recorded so that PresentFrame notices a later change of the Glide state and repaints the
    // whole screen.
    screenActive_ = g_renderDevice.IsGlideActive() != 0;
    animation_.Open();
    trees_.Reset();
    trees_.ApplyAidLocks();
    g_mainMenu = this;
    // What was pressed on the pages before is no choice here.
    ClearAllKeys();
    AddKeyListener(&MainMenu::OnKey);
    entered_ = true;
    if (!HasMenuFlag())
    {
        g_menuFlag.Create();
    }
    // The bike preview shows only when a menu archive exists and the load succeeds; it is then
    // dressed with the saved bike class and rider.
    if (g_archiveMenu != nullptr && preview_.Load(g_menuFlag.Root(), *g_archiveMenu))
    {
        preview_.Dress(Offset(MenuState::kBikeClassOffset), Offset(MenuState::kPlayerRiderOffset));
    }
    g_observationMode = 0;
    g_renderDevice.SetViewport(0, 0, kScreenWidth, kScreenHeight, 0.11f, 6000.0f);
    ResetToStartScreen();
    // An error the lobby or the last network session left is told once.
    if (session_ != nullptr && session_->TakeErrorCode() != 0)
    {
        panels_.OpenPanel(panels_.InfoPanel(), nullptr);
    }
    return true;
}

void MainMenu::ResetToStartScreen()
{
    flow_.ResetToStartScreen();
}

void MainMenu::Leave()
{
    // Leave can run twice, from the main routine and from the destructor; the flag makes the
    // second call do nothing.
    if (!entered_)
    {
        return;
    }
    entered_ = false;
    // However the game ends from the menu, the choices made in it are kept.
    if (flow_.Result() != kSessionChosen)
    {
        SaveMenuState();
    }
    setupVisit_.CloseSetupScreen();
    preview_.Forget();
    RemoveKeyListener(&MainMenu::OnKey);
    // Cleared only when it still points here, so another menu that has entered since keeps its
    // listener target.
    if (g_mainMenu == this)
    {
        g_mainMenu = nullptr;
    }
    FreePictures();
    g_fileRequester.Close();
    animation_.Close();
    g_frameKit.Free();
    CircuitInfoScreen::Close();
    // The active list may point into this menu's repaint lists, which end with it.
    SetActiveRectList(nullptr);
}

void MainMenu::LoadPictures()
{
    context_.LoadPictures();
    startNumber_.LoadOval();
    circuitPage_.LoadPicture();
    marker_.LoadMarker();
}

void MainMenu::FreePictures()
{
    context_.FreePictures();
    startNumber_.FreeOval();
    riderPage_.FreeFace();
    circuitPage_.FreePicture();
}

void MainMenu::BuildGadgets()
{
    // Each build starts these three panels from default values before their gadgets are added.
    flow_.MainPanel() = {};
    bottomBar_.Panel() = {};
    flow_.InfoPagePanel() = {};
    for (size_t entry = 0; entry < kMainButtonCount; ++entry)
    {
        mainButtons_[entry] = MainButtonGadget(entry);
        AddGadget(flow_.MainPanel().frame.gadgets, mainButtons_[entry], kGadgetHighlight);
    }
    panels_.BuildPanels();
    trees_.BuildOptionPanels();
    overviews_.BuildOverviewTiles();
    // The hit test walks the panels in this order.
    flow_.MainPanel().frame.next = &bottomBar_.Panel().frame;
    bottomBar_.Panel().frame.next = &panels_.ModePanel().frame;
    panels_.ModePanel().frame.next = &panels_.LevelPanel().frame;
    MenuFrame* last = &panels_.LevelPanel().frame;
    for (const OptionPanelId id :
         {OptionPanelId::RideAids, OptionPanelId::Realism, OptionPanelId::Damage,
          OptionPanelId::Weather, OptionPanelId::Opposition})
    {
        last->next = &trees_.Panel(id).frame;
        last = last->next;
    }
    last->next = &panels_.QuitPanel().frame;
    last = &panels_.QuitPanel().frame;
    // After the quit panel come the settings, options, info, network, graphics, sound and controls
    // frames. AnimateMenuFrames scales frames along this chain from the main panel; the overview
    // panels and the info-page panel are not on it.
    for (MenuFrame* frame :
         {&trees_.Panel(OptionPanelId::Settings).frame, &trees_.Panel(OptionPanelId::Options).frame,
          &panels_.InfoPanel().frame, &trees_.Panel(OptionPanelId::Network).frame,
          &trees_.Panel(OptionPanelId::Graphics).frame, &trees_.Panel(OptionPanelId::Sound).frame,
          &trees_.Panel(OptionPanelId::Controls).frame})
    {
        last->next = frame;
        last = frame;
    }
}

const DirtyRectList& MainMenu::DrawnList()
{
    // 0 picks First and 1 picks Second; PresentFrame toggles drawnList_ after each flip.
    return drawnList_ == 0 ? context_.marks.First() : context_.marks.Second();
}

int32_t MainMenu::Step(float frameSeconds)
{
    // While the setup screen is open it takes the whole frame: the menu neither draws nor reads
    // input.
    if (setupVisit_.IsRequestedOrOpen())
    {
        setupVisit_.StepSetupScreen(frameSeconds);
        if (setupVisit_.IsOpen())
        {
            return flow_.Result();
        }
    }
    if (g_renderDevice.BeginDraw() == 0)
    {
        // Nothing is drawn this frame, and both buffers are repainted in full once drawing
        // resumes.
        redrawCount_ = 2;
        return flow_.Result();
    }
    const int32_t result = UpdateFrame(frameSeconds);
    g_renderDevice.EndDraw();
    return result;
}

int32_t MainMenu::UpdateFrame(float frameSeconds)
{
    // While the wipe runs, a frame only waits, flips and draws one more step; input and animations
    // pause. When the wipe ends, the flow's result is returned.
    if (transition_.IsRunning())
    {
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        return transition_.Draw() ? kStay : flow_.Result();
    }
    if (redrawCount_ > 0)
    {
        context_.marks.MarkAll();
        --redrawCount_;
    }
    if (g_grabSwitch != 0)
    {
        // With the grab switch set, G toggles g_fixedFrameStep between 0 and 1, and a screenshot
        // is saved each frame it is 1.
        if ((ReadKey(vk::Letter('G')) & kKeyPressed) != 0)
        {
            g_fixedFrameStep ^= 1;
        }
        if (g_fixedFrameStep == 1)
        {
            g_renderDevice.SaveScreenshot();
        }
    }
    marker_.Animate(frameSeconds);
    if (flow_.IsStartLayout())
    {
        animation_.Step(static_cast<uint32_t>(frameSeconds * 1000.0f), context_.marks.First(),
                        context_.marks.Second());
    }
    g_fileRequester.SetDirtyLists(&context_.marks.First(), &context_.marks.Second());
    // A held pointer moves the slider being dragged to its x; otherwise the control rows poll
    // their input.
    if (pointer_.IsHeld() && trees_.IsDraggingSlider())
    {
        trees_.DragSlider(pointer_.X());
    }
    else
    {
        trees_.PollControlInput();
    }
    AnimateMenuFrames(context_.marks.First(), context_.marks.Second(), &flow_.MainPanel().frame,
                      frameSeconds);
    trees_.Blink(g_lastFrameMs);
    HandleInput();
    // This check sees a wipe that HandleInput started this frame, since none ran when the frame
    // began.
    if ((ReadKey(vk::Escape) & kKeyPressed) != 0 && !transition_.IsRunning())
    {
        flow_.OnEscape();
    }
    ++frameCounter_;
    if (IsOnLobbyPage())
    {
        lobbyPages_->PointAt(pointer_.X(), pointer_.Y());
        lobbyPages_->Update(frameCounter_);
        flow_.FollowLobby();
    }
    // Once the file requester has a result other than pending, the flow loads the championship
    // file with it.
    if (g_fileRequester.IsOpen() && g_fileRequester.GetResult(nullptr) != FileRequester::kPending)
    {
        flow_.LoadChampionshipFile(g_fileRequester.GetResult(nullptr));
    }
    // A wipe started this frame: the page is presented once more and the rest of the frame's
    // updates are skipped.
    if (transition_.IsRunning())
    {
        PresentFrame();
        return kStay;
    }
    header_.StepHeadlineFade(frameSeconds);
    marker_.MarkForRepaint();
    header_.SlideClassPicture(static_cast<uint32_t>(frameSeconds * 1000.0f));
    if (preview_.Shown())
    {
        preview_.Turn(frameSeconds);
        // The turning preview and the waving flag change every frame, so their fixed rectangles
        // are marked each time.
        context_.marks.Mark(BikePreview::kLeft, BikePreview::kTop, BikePreview::kRight,
                            BikePreview::kBottom);
    }
    g_menuFlag.Wave(frameSeconds);
    if (g_menuFlag.Visible())
    {
        context_.marks.Mark(MenuFlag::kLeft, MenuFlag::kTop, MenuFlag::kRight, MenuFlag::kBottom);
    }
    // Works out which parts of the page the option panels, start panels and animation window
    // cover; the drawing leaves those parts out.
    coveredParts_.Follow(treesView_, panels_, animation_.Window(), context_.marks);
    PresentFrame();
    return flow_.Result();
}

void MainMenu::HandleInput()
{
    const Texture* pointerPicture = GetMenuPicture(MenuPicture::Pointer);
    const int32_t pointerWidth = pointerPicture != nullptr ? pointerPicture->width : 0;
    const int32_t pointerHeight = pointerPicture != nullptr ? pointerPicture->height : 0;
    pointer_.Update(pointerWidth, pointerHeight, flow_.DrawsPointer(), context_.marks.First(),
                    context_.marks.Second());
    const bool click = pointer_.TakeClick();
    if (!pointer_.IsHeld())
    {
        trees_.ReleaseSlider();
    }
    if (IsOnLobbyPage())
    {
        // On a lobby page the gadgets are not hit-tested; the lobby pages get the click alone.
        if (click)
        {
            lobbyPages_->Click(pointer_.X(), pointer_.Y());
        }
        return;
    }

    // The panels in the order of their chain; the first gadget under the pointer is hit.
    struct Owner
    {
        GadgetList* gadgets;
        bool takesClicks;
    };
    const auto panel = [](MenuPanel& owner) {
        // A start panel takes clicks when active and either shown or open; an option panel needs
        // to be active and open.
        return Owner{&owner.frame.gadgets, owner.active && (owner.shown || owner.frame.open)};
    };
    const auto options = [this](OptionPanelId id)
    {
        OptionPanel& owner = trees_.Panel(id);
        return Owner{&owner.frame.gadgets, owner.active && owner.frame.open};
    };
    const Owner owners[] = {
        panel(flow_.MainPanel()),           panel(bottomBar_.Panel()),
        panel(panels_.ModePanel()),         panel(panels_.LevelPanel()),
        options(OptionPanelId::RideAids),   options(OptionPanelId::Realism),
        options(OptionPanelId::Damage),     options(OptionPanelId::Weather),
        options(OptionPanelId::Opposition), panel(panels_.QuitPanel()),
        panel(overviews_.RiderPanel()),     panel(overviews_.CircuitPanel()),
        options(OptionPanelId::Settings),   options(OptionPanelId::Options),
        panel(panels_.InfoPanel()),         panel(flow_.InfoPagePanel()),
        options(OptionPanelId::Network),    options(OptionPanelId::Graphics),
        options(OptionPanelId::Sound),      options(OptionPanelId::Controls),
    };
    Gadget* hovered = nullptr;
    // Only the first owner that takes clicks and has a gadget under the pointer gets a hit.
    // UpdateGadgetHover still runs for every list, with a null hit for the others, and a gadget it
    // returns plays variant 1.
    for (const Owner& owner : owners)
    {
        Gadget* hit = nullptr;
        if (owner.takesClicks && hovered == nullptr)
        {
            hit = FindGadgetAt(*owner.gadgets, pointer_.X(), pointer_.Y());
            hovered = hit;
        }
        if (Gadget* lit = UpdateGadgetHover(*owner.gadgets, hit, context_.marks.First(),
                                            context_.marks.Second()))
        {
            PlayGadgetSound(*lit, 1);
        }
    }
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.OnMouse(pointer_.X(), pointer_.Y(), click, pointer_.IsHeld(),
                                g_lastFrameMs);
    }
    if (!click || hovered == nullptr)
    {
        return;
    }
    // The press plays variant 0 of the gadget's sound, the other one than the hover's.
    PlayGadgetSound(*hovered, 0);
    Dispatch(*hovered);
}

void MainMenu::Dispatch(Gadget& gadget)
{
    // Main buttons, bottom bar, mode rows and level rows return on a match. The quit answers, info
    // OK and circuit-info OK do not, so the option panels and tiles are still tried after them.
    for (size_t entry = 0; entry < kMainButtonCount; ++entry)
    {
        if (&gadget == &mainButtons_[entry])
        {
            flow_.OnMainButton(static_cast<int32_t>(entry));
            return;
        }
    }
    if (const size_t button = bottomBar_.ButtonOf(gadget); button != BottomBar::kButtonCount)
    {
        flow_.OnBottomButton(button);
        return;
    }
    if (const int32_t mode = panels_.ModeOfRow(gadget); mode != StartPanels::kNoRow)
    {
        flow_.ChooseGameMode(mode);
        return;
    }
    if (const int32_t level = panels_.LevelOfRow(gadget); level != StartPanels::kNoRow)
    {
        flow_.ChooseLevel(level);
        return;
    }
    if (panels_.IsQuitAnswer(gadget))
    {
        flow_.AnswerQuit(panels_.IsQuitYes(gadget));
    }
    if (panels_.IsInfoOk(gadget))
    {
        flow_.CloseInfoPanel();
    }
    if (&gadget == &CircuitInfoScreen::OkGadget())
    {
        flow_.CloseCircuitInfo();
    }
    if (trees_.DispatchOptionPanel(gadget))
    {
        return;
    }
    if (const int32_t rider = overviews_.RiderOfTile(gadget); rider != ChoiceOverviews::kNoTile)
    {
        flow_.PickRiderTile(rider);
    }
    else if (const int32_t circuit = overviews_.CircuitOfTile(gadget);
             circuit != ChoiceOverviews::kNoTile)
    {
        flow_.PickCircuitTile(circuit);
    }
}

void MainMenu::PresentFrame()
{
    const bool active = g_renderDevice.IsGlideActive() != 0;
    // A change of the Glide state drops the old marks and repaints the whole screen.
    if (active != screenActive_)
    {
        screenActive_ = active;
        context_.marks.Clear();
        context_.marks.MarkAll();
    }
    if (active)
    {
        // The back buffer's list is drawn, the buffers flip, and the other list is drawn into the
        // new back buffer, so each buffer catches up with the marks it missed.
        DrawPage(DrawnList());
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        drawnList_ ^= 1;
        DrawPage(DrawnList());
    }
    // The marks are cleared every frame, whether drawn or not.
    SetActiveRectList(nullptr);
    context_.marks.Clear();
}

void MainMenu::DrawPage(const DirtyRectList& list)
{
    // Clipped drawing reaches only this list's rectangles while the page draws.
    SetActiveRectList(&list);
    const bool drawnNow = &list == &DrawnList();
    const int32_t page = flow_.Page();
    // Later calls draw over earlier ones, so the pointer comes last on every page.
    if (IsOnLobbyPage())
    {
        lobbyPages_->Draw();
        DrawPointer(drawnNow);
        return;
    }
    if (page == kCircuitInfoPage)
    {
        CircuitInfoScreen::Draw();
        DrawScene(drawnNow);
        DrawPointer(drawnNow);
        return;
    }
    if (page == kRiderOverviewPage || page == kCircuitOverviewPage)
    {
        if (page == kRiderOverviewPage)
        {
            overviews_.DrawRiderOverview();
        }
        else
        {
            overviews_.DrawCircuitOverview();
        }
        DrawScene(drawnNow);
        header_.DrawCircuitNameBox(true, true);
        DrawPointer(drawnNow);
        return;
    }
    DrawBasePage(drawnNow);
    panels_.DrawRowPanels();
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.Draw();
    }
    if (page == kRiderPage)
    {
        riderPage_.DrawRiderPage();
    }
    else if (page == kCircuitPage)
    {
        circuitPage_.DrawCircuitPage();
    }
    DrawScene(drawnNow);
    if (panels_.InfoPanel().frame.visible)
    {
        panels_.DrawInfoPanel();
    }
    // The class picture and the circuit name are drawn only where no panel covers them.
    header_.DrawCircuitNameBox(!coveredParts_.ClassPictureCovered(),
                               !coveredParts_.CircuitNameCovered());
    treesView_.DrawOptionPanels();
    DrawPointer(drawnNow);
}

void MainMenu::DrawBasePage(bool drawnNow)
{
    g_menuBackground.Draw();
    if (flow_.IsStartLayout() && !coveredParts_.AnimationCovered())
    {
        animation_.Draw();
    }
    header_.DrawHeadline(drawnNow);
    DrawGadgetList(flow_.MainPanel().frame.gadgets, context_.pictures);
    bottomBar_.Draw();
    if (!coveredParts_.RiderNameCovered())
    {
        DrawChosenRiderName();
    }
    marker_.DrawSelectionMarker();
    startNumber_.DrawStartNumber();
}

void MainMenu::DrawScene(bool drawnNow) const
{
    // The flag and the preview are drawn only when the list is that of the buffer being drawn now.
    if (drawnNow)
    {
        DrawMenuScene();
    }
}

void MainMenu::DrawPointer(bool drawnNow) const
{
    if (!flow_.DrawsPointer() || !drawnNow)
    {
        return;
    }
    Texture* pointer = GetMenuPicture(MenuPicture::Pointer);
    if (pointer != nullptr)
    {
        DrawBitmapClipped(pointer, 0, 0, pointer_.X(), pointer_.Y(), pointer->width,
                          pointer->height, 1);
    }
}
