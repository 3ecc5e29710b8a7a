#include "frontend/MainMenu.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "app/window/FrameTime.h"
#include "app/window/KeyListeners.h"
#include "core/files/FileSystem.h"
#include "core/util/RuntimeRandom.h"
#include "framework/FrameKit.h"
#include "framework/MenuFlag.h"
#include "framework/MenuSounds.h"
#include "frontend/MenuFiles.h"
#include "frontend/SessionChoices.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/season/ChampionshipSave.h"
#include "frontend/season/SessionScoring.h"
#include "frontend/season/SessionWeather.h"
#include "frontend/settings/MenuStateFile.h"
#include "net/NetSession.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "setup/PlayerSetupFile.h"
#include "sound/CdMusic.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/FileRequester.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr int32_t kOvalX = 22;
constexpr int32_t kOvalY = 113;
constexpr int32_t kOvalWidth = 56;
constexpr int32_t kOvalHeight = 45;
constexpr int32_t kNumberX = 50;
constexpr int32_t kNumberY = 107;
constexpr uint32_t kNumberColour = 0x302020;

constexpr const char* kSaveFolder = "save/wm";
// Time enough to end a class picture's slide at once.
constexpr uint32_t kFinishSlideMs = 10000;
}  // namespace

using main_menu::ChoiceAllowed;
using main_menu::kCircuitScreen;
using main_menu::kDimColour;
using main_menu::kHighlightColour;
using main_menu::kRiderScreen;
using main_menu::kScreenHeight;
using main_menu::kScreenWidth;
using main_menu::kStartScreen;
using main_menu::kTextColour;
using main_menu::Offset;
using main_menu::Texts;

MainMenu* g_mainMenu = nullptr;

MainMenu::MainMenu(NetLobby& lobby, NetSession& session) : session_(&session)
{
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
    Leave();
}

bool MainMenu::s_firstVisit = true;

void MainMenu::ResetFirstVisit()
{
    s_firstVisit = true;
}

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
    redrawCount_ = 2;
    g_menuState.SetU8At(MenuState::kFreeChoiceOffset, 1);
    SetMenuBackground(kStartScreen);
    if (g_menuBackground.Picture() == nullptr)
    {
        return false;
    }
    LoadPictures();
    SelectFrameKit(0);
    BuildGadgets();
    header_.ShowMode(static_cast<uint32_t>(g_gameMode));
    circuitPage_.ReadRecordHolders();
    riderPage_.ResetRidersOfClasses();
    context_.openLayers = 0;
    page_ = kStartPage;
    startLayout_ = true;
    mainPanel_.shown = mainPanel_.active = true;
    bottomBar_.Panel().shown = bottomBar_.Panel().active = true;
    drawPointer_ = true;
    screenActive_ = g_renderDevice.IsGlideActive() != 0;
    animation_.Open();
    trees_.Reset();
    trees_.ApplyAidLocks();
    g_mainMenu = this;
    AddKeyListener(&MainMenu::OnKey);
    entered_ = true;
    if (!HasMenuFlag())
    {
        g_menuFlag.Create();
    }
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
    g_gameMode = GameMode::NetworkRace;
    drawPointer_ = true;
    SelectFrameKit(0);
    SetMenuBackground(kStartScreen);
    result_ = kStay;
    const uint32_t bikeClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    g_menuState.SetU32At(MenuState::kRiderNumberOffset,
                         FirstRiderOfClass(bikeClass) + Offset(MenuState::kPlayerRiderOffset));
    header_.ShowClass(bikeClass);
    for (size_t which = 0; which < MenuState::kChoiceAllowedCount; ++which)
    {
        g_menuState.SetU8At(MenuState::kChoiceAllowedOffset + which, 1);
    }
    LoadClassSetups();
    g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, 0);
    page_ = kStartPage;
    startLayout_ = true;
    bottomBar_.UpdateElement(kStartPage);
    context_.marks.MarkAll();
}

void MainMenu::Leave()
{
    if (!entered_)
    {
        return;
    }
    entered_ = false;
    // However the game ends from the menu, the choices made in it are kept.
    if (result_ != kSessionChosen)
    {
        SaveMenuState();
    }
    setupVisit_.CloseSetupScreen();
    preview_.Forget();
    RemoveKeyListener(&MainMenu::OnKey);
    if (g_mainMenu == this)
    {
        g_mainMenu = nullptr;
    }
    FreePictures();
    g_fileRequester.Close();
    animation_.Close();
    g_frameKit.Free();
    CircuitInfoScreen::Close();
    SetActiveRectList(nullptr);
}

void MainMenu::LoadPictures()
{
    const auto load = [](const std::string& name)
    {
        Texture* picture = nullptr;
        g_renderDevice.LoadMemoryTexture(name.c_str(), &picture);
        return picture;
    };
    context_.pictures[kButtonSheetPicture] = load("MainMenu/ButtonsI.bmp");
    context_.pictures[kLitButtonSheetPicture] = load("MainMenu/ButtonsA.bmp");
    for (int32_t label = 1; label <= kLabelPictureCount; ++label)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "mainmenu/LI%.2d.bmp", label);
        context_.pictures[LabelPicture(label)] = load(name);
        std::snprintf(name, sizeof(name), "mainmenu/LA%.2d.bmp", label);
        context_.pictures[LitLabelPicture(label)] = load(name);
    }
    context_.headlines = load("MainMenu/Ueberschriften.bmp");
    context_.ghostHeadlines = load("MainMenu/Ueberschrift.bmp");
    oval_ = load("MainMenu/oval.bmp");
    circuitPage_.LoadPicture();
    marker_.LoadMarker();
}

void MainMenu::FreePictures()
{
    for (Texture*& picture : context_.pictures)
    {
        if (picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(&picture);
        }
    }
    for (Texture** picture : {&context_.headlines, &context_.ghostHeadlines, &oval_})
    {
        if (*picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(picture);
        }
    }
    riderPage_.FreeFace();
    circuitPage_.FreePicture();
}

void MainMenu::BuildGadgets()
{
    mainPanel_ = {};
    bottomBar_.Panel() = {};
    infoPagePanel_ = {};
    for (size_t entry = 0; entry < kMainButtonCount; ++entry)
    {
        mainButtons_[entry] = MainButtonGadget(entry);
        AddGadget(mainPanel_.frame.gadgets, mainButtons_[entry], kGadgetHighlight);
    }
    panels_.BuildPanels();
    trees_.BuildOptionPanels();
    overviews_.BuildOverviewTiles();
    // The hit test walks the panels in this order.
    mainPanel_.frame.next = &bottomBar_.Panel().frame;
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
    return drawnList_ == 0 ? context_.marks.First() : context_.marks.Second();
}

int32_t MainMenu::Step(float frameSeconds)
{
    if (setupVisit_.IsRequestedOrOpen())
    {
        setupVisit_.StepSetupScreen(frameSeconds);
        if (setupVisit_.IsOpen())
        {
            return result_;
        }
    }
    if (g_renderDevice.BeginDraw() == 0)
    {
        redrawCount_ = 2;
        return result_;
    }
    const int32_t result = UpdateFrame(frameSeconds);
    g_renderDevice.EndDraw();
    return result;
}

int32_t MainMenu::UpdateFrame(float frameSeconds)
{
    if (transition_.IsRunning())
    {
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        return transition_.Draw() ? kStay : result_;
    }
    if (redrawCount_ > 0)
    {
        context_.marks.MarkAll();
        --redrawCount_;
    }
    if (g_grabSwitch != 0)
    {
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
    if (startLayout_)
    {
        animation_.Step(static_cast<uint32_t>(frameSeconds * 1000.0f), context_.marks.First(),
                        context_.marks.Second());
    }
    g_fileRequester.SetDirtyLists(&context_.marks.First(), &context_.marks.Second());
    if (pointer_.IsHeld() && trees_.IsDraggingSlider())
    {
        trees_.DragSlider(pointer_.X());
    }
    else
    {
        trees_.PollControlInput();
    }
    AnimateMenuFrames(context_.marks.First(), context_.marks.Second(), &mainPanel_.frame,
                      frameSeconds);
    trees_.Blink(g_lastFrameMs);
    HandleInput();
    if ((ReadKey(vk::Escape) & kKeyPressed) != 0 && !transition_.IsRunning())
    {
        OnEscape();
    }
    ++frameCounter_;
    if (IsOnLobbyPage())
    {
        lobbyPages_->PointAt(pointer_.X(), pointer_.Y());
        lobbyPages_->Update(frameCounter_);
        FollowLobby();
    }
    if (g_fileRequester.IsOpen() && g_fileRequester.GetResult(nullptr) != FileRequester::kPending)
    {
        LoadChampionshipFile(g_fileRequester.GetResult(nullptr));
    }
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
        context_.marks.Mark(BikePreview::kLeft, BikePreview::kTop, BikePreview::kRight,
                            BikePreview::kBottom);
    }
    g_menuFlag.Wave(frameSeconds);
    if (g_menuFlag.Visible())
    {
        context_.marks.Mark(MenuFlag::kLeft, MenuFlag::kTop, MenuFlag::kRight, MenuFlag::kBottom);
    }
    PresentFrame();
    return result_;
}

void MainMenu::HandleInput()
{
    const Texture* pointerPicture = GetMenuPicture(MenuPicture::Pointer);
    const int32_t pointerWidth = pointerPicture != nullptr ? pointerPicture->width : 0;
    const int32_t pointerHeight = pointerPicture != nullptr ? pointerPicture->height : 0;
    pointer_.Update(pointerWidth, pointerHeight, drawPointer_, context_.marks.First(),
                    context_.marks.Second());
    const bool click = pointer_.TakeClick();
    if (!pointer_.IsHeld())
    {
        trees_.ReleaseSlider();
    }
    if (IsOnLobbyPage())
    {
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
        return Owner{&owner.frame.gadgets, owner.active && (owner.shown || owner.frame.open)};
    };
    const auto options = [this](OptionPanelId id)
    {
        OptionPanel& owner = trees_.Panel(id);
        return Owner{&owner.frame.gadgets, owner.active && owner.frame.open};
    };
    const Owner owners[] = {
        panel(mainPanel_),
        panel(bottomBar_.Panel()),
        panel(panels_.ModePanel()),
        panel(panels_.LevelPanel()),
        options(OptionPanelId::RideAids),
        options(OptionPanelId::Realism),
        options(OptionPanelId::Damage),
        options(OptionPanelId::Weather),
        options(OptionPanelId::Opposition),
        panel(panels_.QuitPanel()),
        panel(overviews_.RiderPanel()),
        panel(overviews_.CircuitPanel()),
        options(OptionPanelId::Settings),
        options(OptionPanelId::Options),
        panel(panels_.InfoPanel()),
        panel(infoPagePanel_),
        options(OptionPanelId::Network),
        options(OptionPanelId::Graphics),
        options(OptionPanelId::Sound),
        options(OptionPanelId::Controls),
    };
    Gadget* hovered = nullptr;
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
    PlayGadgetSound(*hovered, 0);
    Dispatch(*hovered);
}

void MainMenu::Dispatch(Gadget& gadget)
{
    for (size_t entry = 0; entry < kMainButtonCount; ++entry)
    {
        if (&gadget == &mainButtons_[entry])
        {
            OnMainButton(static_cast<int32_t>(entry));
            return;
        }
    }
    if (const size_t button = bottomBar_.ButtonOf(gadget); button != BottomBar::kButtonCount)
    {
        OnBottomButton(button);
        return;
    }
    if (const int32_t mode = panels_.ModeOfRow(gadget); mode != StartPanels::kNoRow)
    {
        ChooseGameMode(mode);
        return;
    }
    if (const int32_t level = panels_.LevelOfRow(gadget); level != StartPanels::kNoRow)
    {
        ChooseLevel(level);
        return;
    }
    if (panels_.IsQuitAnswer(gadget))
    {
        AnswerQuit(panels_.IsQuitYes(gadget));
    }
    if (panels_.IsInfoOk(gadget))
    {
        CloseInfoPanel();
    }
    if (&gadget == &CircuitInfoScreen::OkGadget())
    {
        CloseCircuitInfo();
    }
    if (trees_.DispatchOptionPanel(gadget))
    {
        return;
    }
    if (const int32_t rider = overviews_.RiderOfTile(gadget); rider != ChoiceOverviews::kNoTile)
    {
        PickRiderTile(rider);
    }
    else if (const int32_t circuit = overviews_.CircuitOfTile(gadget);
             circuit != ChoiceOverviews::kNoTile)
    {
        PickCircuitTile(circuit);
    }
}

void MainMenu::PresentFrame()
{
    const bool active = g_renderDevice.IsGlideActive() != 0;
    if (active != screenActive_)
    {
        screenActive_ = active;
        context_.marks.Clear();
        context_.marks.MarkAll();
    }
    if (active)
    {
        DrawPage(DrawnList());
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        drawnList_ ^= 1;
        DrawPage(DrawnList());
    }
    SetActiveRectList(nullptr);
    context_.marks.Clear();
}

void MainMenu::DrawPage(const DirtyRectList& list)
{
    SetActiveRectList(&list);
    const bool drawnNow = &list == &DrawnList();
    if (IsOnLobbyPage())
    {
        lobbyPages_->Draw();
        DrawPointer(drawnNow);
        return;
    }
    if (page_ == kCircuitInfoPage)
    {
        CircuitInfoScreen::Draw();
        DrawScene(drawnNow);
        DrawPointer(drawnNow);
        return;
    }
    if (page_ == kRiderOverviewPage || page_ == kCircuitOverviewPage)
    {
        if (page_ == kRiderOverviewPage)
        {
            overviews_.DrawRiderOverview();
        }
        else
        {
            overviews_.DrawCircuitOverview();
        }
        DrawScene(drawnNow);
        header_.DrawCircuitNameBox();
        DrawPointer(drawnNow);
        return;
    }
    DrawBasePage(drawnNow);
    panels_.DrawRowPanels();
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.Draw();
    }
    if (page_ == kRiderPage)
    {
        riderPage_.DrawRiderPage();
    }
    else if (page_ == kCircuitPage)
    {
        circuitPage_.DrawCircuitPage();
    }
    DrawScene(drawnNow);
    if (panels_.InfoPanel().frame.visible)
    {
        panels_.DrawInfoPanel();
    }
    header_.DrawCircuitNameBox();
    trees_.DrawOptionPanels();
    DrawPointer(drawnNow);
}

void MainMenu::DrawBasePage(bool drawnNow)
{
    g_menuBackground.Draw();
    if (startLayout_)
    {
        animation_.Draw();
    }
    header_.DrawHeadline(drawnNow);
    DrawGadgetList(mainPanel_.frame.gadgets, context_.pictures);
    bottomBar_.Draw();
    DrawChosenRiderName();
    marker_.DrawSelectionMarker();
    DrawStartNumber();
}

void MainMenu::DrawStartNumber() const
{
    DrawBitmapClipped(oval_, 0, 0, kOvalX, kOvalY, kOvalWidth, kOvalHeight, 1);
    SetTextFont(GetRaceFont(RaceFont::BigDigits));
    const std::string number = std::to_string(g_menuState.U32At(MenuState::kRiderNumberOffset) + 1);
    DrawColorTextClipped(kNumberX, kNumberY, kNumberColour, number.c_str(), kAlignCentre);
}

void MainMenu::DrawScene(bool drawnNow) const
{
    if (drawnNow)
    {
        DrawMenuScene();
    }
}

void MainMenu::DrawPointer(bool drawnNow) const
{
    if (!drawPointer_ || !drawnNow)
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

void MainMenu::CloseInfoPanel()
{
    panels_.ClosePanel(panels_.InfoPanel());
    bottomBar_.Panel().shown = true;
}

void MainMenu::CloseOpenPanel()
{
    panels_.CloseRowPanels();
    trees_.CancelTrees();
    if (page_ == kRiderPage || page_ == kCircuitPage)
    {
        LeaveToStartPage();
    }
}

void MainMenu::OnMainButton(int32_t entry)
{
    switch (entry)
    {
        case kModeEntry:
            if (!panels_.ModePanel().frame.open)
            {
                CloseOpenPanel();
                context_.selectedEntry = kModeEntry;
                panels_.OpenModePanel(&bottomBar_.Panel().frame);
            }
            break;
        case kLevelEntry:
            if (!panels_.LevelPanel().frame.open)
            {
                CloseOpenPanel();
                context_.selectedEntry = kLevelEntry;
                panels_.OpenLevelPanel();
            }
            break;
        case kRiderEntry:
            if (page_ != kRiderPage)
            {
                CloseOpenPanel();
                ++context_.openLayers;
                context_.selectedEntry = kRiderEntry;
                SetMenuBackground(kRiderScreen);
                context_.kept = g_menuState;
                riderPage_.ShowRider();
                context_.marks.MarkAll();
                bottomBar_.UpdateElement(kRiderPage);
                page_ = kRiderPage;
                startLayout_ = false;
                preview_.Show(true);
            }
            break;
        case kCircuitEntry:
            if (page_ != kCircuitPage)
            {
                CloseOpenPanel();
                ++context_.openLayers;
                context_.selectedEntry = kCircuitEntry;
                context_.kept = g_menuState;
                // Records ridden since the texts were read show on the page.
                TakeRecordTable(g_race, CircuitTexts());
                SetMenuBackground(kCircuitScreen);
                circuitPage_.ShowCircuit();
                context_.marks.MarkAll();
                bottomBar_.UpdateElement(kCircuitPage);
                page_ = kCircuitPage;
                startLayout_ = false;
            }
            break;
        case kObserveEntry:
            g_observationMode = 1;
            g_gameMode = GameMode::Race;
            g_menuState.SetU32At(MenuState::kGameModeOffset, 1);
            StartChosenSession();
            break;
        case kLoadGameEntry:
            OpenLoadGame();
            break;
        case kRealismEntry:
            OpenRealismPanel();
            break;
        default:
            OpenOptionsPanel();
            break;
    }
}

void MainMenu::OnBottomButton(size_t button)
{
    switch (button)
    {
        case BottomBar::kBack:
            OnBack();
            break;
        case BottomBar::kGo:
            if (page_ != kStartPage)
            {
                LeaveToStartPage();
                // The class shows at once in the last picture before the session.
                header_.SlideClassPicture(kFinishSlideMs);
            }
            StartChosenSession();
            break;
        case BottomBar::kAccept:
            LeaveToStartPage();
            break;
        case BottomBar::kPrevious:
            StepChoice(-1);
            break;
        case BottomBar::kNext:
            StepChoice(1);
            break;
        case BottomBar::kCircuitInfo:
            OpenCircuitInfo();
            break;
        case BottomBar::kOverview:
            if (context_.selectedEntry == kRiderEntry)
            {
                OpenRiderOverview();
            }
            else if (context_.selectedEntry == kCircuitEntry)
            {
                OpenCircuitOverview();
            }
            break;
        case BottomBar::kWeatherSunny:
        case BottomBar::kWeatherCloudy:
        case BottomBar::kWeatherRainy:
            CycleWeather();
            break;
        case BottomBar::kClass125:
        case BottomBar::kClass250:
        case BottomBar::kClass500:
            NextClass();
            break;
        case BottomBar::kSetup:
            setupVisit_.Request();
            break;
        default:
            break;
    }
}

void MainMenu::OpenRealismPanel()
{
    if (trees_.IsOpen(OptionPanelId::Realism))
    {
        return;
    }
    CloseOpenPanel();
    context_.selectedEntry = kRealismEntry;
    trees_.OpenRealismPanel(&bottomBar_.Panel().frame);
}

void MainMenu::OpenOptionsPanel()
{
    if (trees_.IsOpen(OptionPanelId::Options))
    {
        return;
    }
    CloseOpenPanel();
    context_.selectedEntry = kOptionsEntry;
    trees_.OpenOptionsPanel();
}

void MainMenu::OpenNetworkPanel()
{
    trees_.OpenNetworkPanel(&mainPanel_.frame);
    mainPanel_.shown = false;
    bottomBar_.Panel().shown = false;
}

void MainMenu::OnNetworkPanel(int32_t input)
{
    // The main buttons answer again as well as the bottom bar, also once the lobby is left.
    mainPanel_.shown = true;
    bottomBar_.Panel().shown = true;
    if (input >= 0 && lobbyPages_.has_value())
    {
        if (input == 0)
        {
            lobbyPages_->OpenServerPage();
        }
        else
        {
            lobbyPages_->OpenPlayerPage();
        }
        startLayout_ = false;
        page_ = lobbyPages_->CurrentPage();
    }
    context_.marks.MarkAll();
}

void MainMenu::StartChosenSession()
{
    if (g_gameMode == GameMode::NetworkRace)
    {
        OpenNetworkPanel();
        return;
    }
    LeaveForSession();
}

void MainMenu::LeaveForSession()
{
    const uint32_t seed = g_lastFrameMs & 0xFFF;
    g_menuState.SetU16At(MenuState::kShuffleSeedOffset,
                         static_cast<uint16_t>(seed != 0 ? seed : 1987));
    if (Offset(MenuState::kControlDeviceOffset) == 1)
    {
        g_menuState.SetU8At(MenuState::kAutoClutchOffset, 0);
    }
    const uint32_t mode = static_cast<uint32_t>(g_gameMode);
    if (g_gameMode == GameMode::Championship)
    {
        g_menuState.SetU32At(MenuState::kCircuitOffset, 0);
    }
    g_menuState.SetU32At(MenuState::kGameModeOffset, mode);
    drawPointer_ = false;
    context_.marks.MarkAll();
    result_ = kSessionChosen;
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, mode >= 1 && mode <= 5 ? 1 : 0);
    if (mode <= 1)
    {
        transition_.Start();
    }
    SaveMenuState();
}

void MainMenu::OnEscape()
{
    if (IsOnLobbyPage())
    {
        return;
    }
    if (trees_.IsWaitingForControl())
    {
        trees_.EndControlWaiting();
        return;
    }
    if (g_fileRequester.IsOpen())
    {
        LoadChampionshipFile(FileRequester::kCancelled);
        return;
    }
    if (panels_.QuitPanel().frame.open)
    {
        AnswerQuit(false);
        return;
    }
    if (panels_.InfoPanel().frame.open)
    {
        CloseInfoPanel();
        return;
    }
    if (trees_.CloseTopOptionPanel())
    {
        return;
    }
    if (panels_.ModePanel().frame.open || panels_.LevelPanel().frame.open)
    {
        CloseOpenPanel();
        context_.selectedEntry = kNoEntry;
        return;
    }
    switch (page_)
    {
        case kCircuitInfoPage:
            CloseCircuitInfo();
            break;
        case kRiderOverviewPage:
            ReturnToRiderPage();
            break;
        case kCircuitOverviewPage:
            ReturnToCircuitPage();
            break;
        default:
            OnBack();
            break;
    }
}

void MainMenu::OnBack()
{
    if (page_ == kRiderPage)
    {
        const uint32_t bikeClass = context_.kept.U32At(MenuState::kBikeClassOffset);
        if (bikeClass != Offset(MenuState::kBikeClassOffset))
        {
            riderPage_.KeepRiderOfClass();
            g_menuState.SetU32At(MenuState::kBikeClassOffset, bikeClass);
            LoadClassSetups();
            header_.StartClassSlide();
        }
        for (const size_t offset : {MenuState::kPlayerRiderOffset, MenuState::kRiderNumberOffset})
        {
            g_menuState.SetU32At(offset, context_.kept.U32At(offset));
        }
        LeaveToStartPage();
    }
    else if (page_ == kCircuitPage)
    {
        g_menuState = context_.kept;
        g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
        LeaveToStartPage();
    }
    else if (context_.selectedEntry == kNoEntry && !panels_.QuitPanel().frame.open)
    {
        panels_.OpenPanel(panels_.QuitPanel(), nullptr);
        mainPanel_.active = false;
        bottomBar_.Panel().active = false;
    }
    else
    {
        CloseOpenPanel();
        context_.selectedEntry = kNoEntry;
    }
}

void MainMenu::FollowLobby()
{
    if (lobbyPages_->SessionStarted())
    {
        g_gameMode = GameMode::NetworkRace;
        LeaveForSession();
        return;
    }
    const int32_t lobbyPage = lobbyPages_->CurrentPage();
    if (lobbyPage == page_)
    {
        return;
    }
    if (lobbyPage != NetLobbyPages::kStartPage)
    {
        page_ = lobbyPage;
        return;
    }
    mainPanel_.shown = true;
    bottomBar_.Panel().shown = true;
    SetMenuBackground(kStartScreen);
    context_.selectedEntry = kNoEntry;
    startLayout_ = true;
    page_ = kStartPage;
    bottomBar_.UpdateElement(kStartPage);
    context_.marks.MarkAll();
}

void MainMenu::LeaveToStartPage()
{
    if (page_ == kRiderPage)
    {
        // The player's own set-up goes with the rider chosen.
        g_playerRider.store(Offset(MenuState::kPlayerRiderOffset), std::memory_order_relaxed);
        preview_.Show(false);
        SerializeBikeSetup(false);
        header_.FollowChosenClass();
    }
    SetMenuBackground(kStartScreen);
    context_.openLayers = std::max(0, context_.openLayers - 1);
    context_.selectedEntry = kNoEntry;
    startLayout_ = true;
    page_ = kStartPage;
    bottomBar_.UpdateElement(kStartPage);
    context_.marks.MarkAll();
}

void MainMenu::ChooseGameMode(int32_t mode)
{
    if (g_menuState.U8At(MenuState::kFreeChoiceOffset) != 0)
    {
        for (size_t which = 0; which < MenuState::kChoiceAllowedCount; ++which)
        {
            g_menuState.SetU8At(MenuState::kChoiceAllowedOffset + which, 1);
        }
        if (mode == 2 || mode == 3)
        {
            g_menuState.SetU32At(MenuState::kSessionOffset, 0);
        }
        if (mode == 3)
        {
            g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
        }
        if (static_cast<uint32_t>(mode) != static_cast<uint32_t>(g_gameMode))
        {
            const auto shownMode = static_cast<uint32_t>(g_gameMode);
            g_gameMode = static_cast<GameMode>(mode);
            header_.FadeToMode(shownMode, static_cast<uint32_t>(mode));
        }
    }
    panels_.ClosePanel(panels_.ModePanel());
    context_.selectedEntry = kNoEntry;
}

void MainMenu::ChooseLevel(int32_t level)
{
    if (ChoiceAllowed(1))
    {
        g_menuState.SetU8At(MenuState::kLevelOffset, static_cast<uint8_t>(level));
    }
    panels_.ClosePanel(panels_.LevelPanel());
    context_.selectedEntry = kNoEntry;
    trees_.ApplyAidLocks();
}

void MainMenu::AnswerQuit(bool yes)
{
    mainPanel_.active = true;
    bottomBar_.Panel().active = true;
    panels_.ClosePanel(panels_.QuitPanel());
    context_.selectedEntry = kNoEntry;
    page_ = kStartPage;
    if (yes)
    {
        drawPointer_ = false;
        transition_.Start();
        context_.marks.MarkAll();
        result_ = kQuit;
        SaveMenuState();
    }
}

void MainMenu::OpenLoadGame()
{
    if (g_fileRequester.IsOpen())
    {
        return;
    }
    CloseOpenPanel();
    context_.selectedEntry = kLoadGameEntry;
    g_fileRequester.Open(FileRequester::kPickFile);
    g_fileRequester.MoveTo(FileRequester::kDefaultX, FileRequester::kDefaultY);
    if (!files::IsDirectory(kSaveFolder))
    {
        MakeDirectoryPath(kSaveFolder);
    }
    if (!g_fileRequester.SetDirectory(kSaveFolder))
    {
        g_fileRequester.Close();
        return;
    }
    g_fileRequester.ScanDirectory("");
    g_fileRequester.SetLabels(FileRequester::LanguageLabels(static_cast<int32_t>(g_language)));
    g_fileRequester.SetTitle(Texts().loadGameTitle);
    context_.marks.MarkAll();
    mainPanel_.active = false;
    bottomBar_.Panel().active = false;
}

void MainMenu::LoadChampionshipFile(int32_t requesterResult)
{
    std::string name;
    const bool chosen = requesterResult == FileRequester::kAccepted &&
                        g_fileRequester.GetResult(&name) == FileRequester::kAccepted;
    const bool loaded = chosen && LoadChampionship(std::string(kChampionshipSaveFolder) + name);
    if (chosen && !loaded)
    {
        // A damaged or unreadable save is named under the list; the player picks another one
        // or cancels.
        g_fileRequester.SetLoadFailure(name);
        return;
    }
    riderPage_.KeepRiderOfClass();
    context_.selectedEntry = kNoEntry;
    mainPanel_.active = true;
    bottomBar_.Panel().active = true;
    g_fileRequester.Close();
    context_.marks.MarkAll();
    if (!loaded)
    {
        return;
    }
    if (Offset(MenuState::kControlDeviceOffset) == 1)
    {
        g_menuState.SetU8At(MenuState::kAutoClutchOffset, 0);
    }
    // The save's own mode: a championship goes on as one.
    g_gameMode = static_cast<GameMode>(Offset(MenuState::kGameModeOffset));
    drawPointer_ = false;
    result_ = kSessionChosen;
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, 1);
}

void MainMenu::CycleWeather()
{
    const uint8_t weather =
        static_cast<uint8_t>((g_menuState.U8At(MenuState::kWeatherOffset) + 1) % 3);
    g_menuState.SetU8At(MenuState::kWeatherOffset, weather);
    for (size_t session = 0; session < MenuState::kSessionSlotCount; ++session)
    {
        g_menuState.SetU8At(MenuState::kSessionWeatherOffset + session, weather);
    }
    g_menuState.SetU32At(MenuState::kSessionOffset, 0);
    RollWeatherConditions(g_menuState);
    bottomBar_.UpdateElement(kCircuitPage);
    context_.marks.Mark(300, 252, 500, 288);
}

void MainMenu::OpenCircuitInfo()
{
    page_ = kCircuitInfoPage;
    bottomBar_.Panel().active = false;
    g_menuState.SetU32At(MenuState::kSessionOffset, 0);
    infoPagePanel_.frame.gadgets.head = nullptr;
    CircuitInfoScreen::Open(infoPagePanel_.frame.gadgets, g_menuState, 0);
    infoPagePanel_.shown = infoPagePanel_.active = true;
    context_.marks.MarkAll();
}

void MainMenu::CloseCircuitInfo()
{
    SetMenuBackground(kCircuitScreen);
    infoPagePanel_.shown = infoPagePanel_.active = false;
    g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
    bottomBar_.UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    bottomBar_.Panel().active = true;
    context_.marks.MarkAll();
}

void MainMenu::OpenRiderOverview()
{
    mainPanel_.shown = mainPanel_.active = false;
    overviews_.OpenRiderOverview(
        std::min<uint32_t>(context_.kept.U32At(MenuState::kBikeClassOffset), 2));
    page_ = kRiderOverviewPage;
    preview_.Show(false);
    bottomBar_.UpdateElement(0);
    context_.marks.MarkAll();
}

void MainMenu::OpenCircuitOverview()
{
    overviews_.OpenCircuitOverview();
    page_ = kCircuitOverviewPage;
    bottomBar_.UpdateElement(0);
    mainPanel_.shown = mainPanel_.active = false;
    context_.marks.MarkAll();
}

void MainMenu::PickRiderTile(int32_t rider)
{
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    ReturnToRiderPage();
}

void MainMenu::ReturnToRiderPage()
{
    SetMenuBackground(kRiderScreen);
    overviews_.CloseRiderOverview();
    mainPanel_.shown = mainPanel_.active = true;
    preview_.Show(true);
    riderPage_.ShowRider();
    bottomBar_.UpdateElement(kRiderPage);
    page_ = kRiderPage;
    context_.marks.MarkAll();
}

void MainMenu::PickCircuitTile(int32_t circuit)
{
    g_menuState.SetU32At(MenuState::kCircuitOffset, static_cast<uint32_t>(circuit));
    g_circuitIndex = static_cast<CircuitId>(circuit);
    RollWeatherConditions(g_menuState);
    ReturnToCircuitPage();
}

void MainMenu::ReturnToCircuitPage()
{
    overviews_.CloseCircuitOverview();
    circuitPage_.ShowCircuit();
    SetMenuBackground(kCircuitScreen);
    bottomBar_.UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    mainPanel_.shown = mainPanel_.active = true;
    context_.marks.MarkAll();
}

void MainMenu::LoadClassSetups()
{
    LoadClassRiders();
    g_raceContext.LoadClassBikeSetups(g_archiveMenu, g_bikeClass);
    SerializeBikeSetup(false);
}

void MainMenu::StepChoice(int32_t delta)
{
    if (context_.selectedEntry == kRiderEntry)
    {
        riderPage_.StepRider(delta);
    }
    else if (context_.selectedEntry == kCircuitEntry)
    {
        circuitPage_.StepCircuit(delta);
    }
}

void MainMenu::NextClass()
{
    const uint32_t oldClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    const uint32_t newClass = (oldClass + 1) % 3;
    riderPage_.KeepRiderOfClass();
    g_menuState.SetU32At(MenuState::kBikeClassOffset, newClass);
    LoadClassSetups();
    header_.StartClassSlide();
    const int32_t rider =
        std::min(riderPage_.RiderOfClass(newClass), RiderCountOfClass(newClass) - 1);
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    riderPage_.ShowRider();
    bottomBar_.UpdateElement(kRiderPage);
}
