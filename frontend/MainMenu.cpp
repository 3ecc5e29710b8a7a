#include "frontend/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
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
#include "frontend/mainmenu/MainMenuTexts.h"
#include "frontend/season/SessionWeather.h"
#include "frontend/settings/MenuStateFile.h"
#include "net/NetSession.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "render/RenderApi.h"
#include "setup/PlayerSetupFile.h"
#include "setup/SetupScreenEntry.h"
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
constexpr int32_t kMarkerSlot = 101;
constexpr int32_t kMarkerSize = 32;
constexpr float kMarkerPulse = 48.0f;

constexpr int32_t kOvalX = 22;
constexpr int32_t kOvalY = 113;
constexpr int32_t kOvalWidth = 56;
constexpr int32_t kOvalHeight = 45;
constexpr int32_t kNumberX = 50;
constexpr int32_t kNumberY = 107;
constexpr uint32_t kNumberColour = 0x302020;
}  // namespace

using main_menu::ChoiceAllowed;
using main_menu::kCircuitScreen;
using main_menu::kDimColour;
using main_menu::kHighlightColour;
using main_menu::kModeOfRow;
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
    bottomBar_.shown = bottomBar_.active = true;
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
        OpenPanel(infoPanel_, nullptr);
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
    UpdateElement(kStartPage);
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
    CloseSetupScreen();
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
    LoadMarker();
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
    const MainMenuTexts& texts = Texts();
    mainPanel_ = {};
    bottomBar_ = {};
    modePanel_ = {};
    levelPanel_ = {};
    quitPanel_ = {};
    infoPagePanel_ = {};
    for (size_t entry = 0; entry < kMainButtonCount; ++entry)
    {
        mainButtons_[entry] = MainButtonGadget(entry);
        AddGadget(mainPanel_.frame.gadgets, mainButtons_[entry], kGadgetHighlight);
    }
    SetPanelGeometry(modePanel_.frame, kModePanel, texts.modeTitle);
    SetPanelGeometry(levelPanel_.frame, kLevelPanel, texts.levelTitle);
    SetPanelGeometry(quitPanel_.frame, kQuitPanel, texts.quitTitle);
    infoPanel_ = {};
    SetPanelGeometry(infoPanel_.frame, kInfoPanel, texts.infoTitle);
    infoOk_ = InfoOkGadget();
    AddGadget(infoPanel_.frame.gadgets, infoOk_, kGadgetHighlight);
    for (size_t row = 0; row < modeRows_.size(); ++row)
    {
        modeRows_[row] = PanelRowGadget(modePanel_.frame, static_cast<int32_t>(row));
        AddGadget(modePanel_.frame.gadgets, modeRows_[row], kGadgetHighlight);
    }
    for (size_t row = 0; row < levelRows_.size(); ++row)
    {
        levelRows_[row] = PanelRowGadget(levelPanel_.frame, static_cast<int32_t>(row));
        AddGadget(levelPanel_.frame.gadgets, levelRows_[row], kGadgetHighlight);
    }
    trees_.BuildOptionPanels();
    overviews_.BuildOverviewTiles();
    quitYes_ = QuitAnswerGadget(quitPanel_.frame, true);
    quitNo_ = QuitAnswerGadget(quitPanel_.frame, false);
    AddGadget(quitPanel_.frame.gadgets, quitYes_, kGadgetHighlight);
    AddGadget(quitPanel_.frame.gadgets, quitNo_, kGadgetHighlight);
    // The hit test walks the panels in this order.
    mainPanel_.frame.next = &bottomBar_.frame;
    bottomBar_.frame.next = &modePanel_.frame;
    modePanel_.frame.next = &levelPanel_.frame;
    MenuFrame* last = &levelPanel_.frame;
    for (const OptionPanelId id :
         {OptionPanelId::RideAids, OptionPanelId::Realism, OptionPanelId::Damage,
          OptionPanelId::Weather, OptionPanelId::Opposition})
    {
        last->next = &trees_.Panel(id).frame;
        last = last->next;
    }
    last->next = &quitPanel_.frame;
    last = &quitPanel_.frame;
    for (MenuFrame* frame :
         {&trees_.Panel(OptionPanelId::Settings).frame, &trees_.Panel(OptionPanelId::Options).frame,
          &infoPanel_.frame, &trees_.Panel(OptionPanelId::Network).frame,
          &trees_.Panel(OptionPanelId::Graphics).frame, &trees_.Panel(OptionPanelId::Sound).frame,
          &trees_.Panel(OptionPanelId::Controls).frame})
    {
        last->next = frame;
        last = frame;
    }
}

void MainMenu::UpdateElement(int32_t page)
{
    bottomBar_.frame.gadgets.head = nullptr;
    if (page != 0)
    {
        const bool riderChoice = page == kRiderPage && ChoiceAllowed(2);
        const bool circuitChoice = page == kCircuitPage && ChoiceAllowed(3);
        const uint32_t bikeClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
        for (size_t button = 0; button < kBottomButtonCount; ++button)
        {
            bool shown = button == kBack || button == kGo;
            if (button == kPrevious || button == kNext || button == kAccept || button == kOverview)
            {
                shown = riderChoice || circuitChoice;
            }
            if (button >= kClass125 && button <= kClass500)
            {
                shown = riderChoice && button - kClass125 == bikeClass;
            }
            if (button == kCircuitInfo || button == kSetup)
            {
                shown = page == kCircuitPage;
            }
            if (button >= kWeatherSunny && button <= kWeatherRainy)
            {
                shown = circuitChoice &&
                        button - kWeatherSunny == g_menuState.U8At(MenuState::kWeatherOffset);
            }
            if (shown)
            {
                bottomButtons_[button] = BottomButtonGadget(button);
                AddGadget(bottomBar_.frame.gadgets, bottomButtons_[button], kGadgetHighlight);
            }
        }
    }
    context_.marks.Mark(0, 356, kScreenWidth, kScreenHeight);
}

const DirtyRectList& MainMenu::DrawnList()
{
    return drawnList_ == 0 ? context_.marks.First() : context_.marks.Second();
}

int32_t MainMenu::RidersOfClass() const
{
    return RiderCountOfClass(std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2));
}

int32_t MainMenu::Step(float frameSeconds)
{
    if (setupRequested_ || setup_ != nullptr)
    {
        StepSetupScreen(frameSeconds);
        if (setup_ != nullptr)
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
    animationTime_ += frameSeconds;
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
    // The marker pulses every frame; a marker that moved leaves its old place to repaint.
    for (const int32_t entry : {markedEntry_, context_.selectedEntry})
    {
        if (entry >= 0 && entry < static_cast<int32_t>(kMainButtonCount))
        {
            const MarkerPosition marker = SelectionMarker(entry);
            context_.marks.Mark(marker.x, marker.y, marker.x + 32, marker.y + 32);
        }
    }
    markedEntry_ = context_.selectedEntry;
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
    const auto panel = [](Panel& owner) {
        return Owner{&owner.frame.gadgets, owner.active && (owner.shown || owner.frame.open)};
    };
    const auto options = [this](OptionPanelId id)
    {
        OptionPanel& owner = trees_.Panel(id);
        return Owner{&owner.frame.gadgets, owner.active && owner.frame.open};
    };
    const Owner owners[] = {
        panel(mainPanel_),
        panel(bottomBar_),
        panel(modePanel_),
        panel(levelPanel_),
        options(OptionPanelId::RideAids),
        options(OptionPanelId::Realism),
        options(OptionPanelId::Damage),
        options(OptionPanelId::Weather),
        options(OptionPanelId::Opposition),
        panel(quitPanel_),
        panel(overviews_.RiderPanel()),
        panel(overviews_.CircuitPanel()),
        options(OptionPanelId::Settings),
        options(OptionPanelId::Options),
        panel(infoPanel_),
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
    for (size_t button = 0; button < kBottomButtonCount; ++button)
    {
        if (&gadget == &bottomButtons_[button])
        {
            OnBottomButton(button);
            return;
        }
    }
    for (size_t row = 0; row < modeRows_.size(); ++row)
    {
        if (&gadget == &modeRows_[row])
        {
            ChooseGameMode(static_cast<int32_t>(kModeOfRow[row]));
            return;
        }
    }
    for (size_t row = 0; row < levelRows_.size(); ++row)
    {
        if (&gadget == &levelRows_[row])
        {
            ChooseLevel(static_cast<int32_t>(row));
            return;
        }
    }
    if (&gadget == &quitYes_ || &gadget == &quitNo_)
    {
        AnswerQuit(&gadget == &quitYes_);
    }
    if (&gadget == &infoOk_)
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
    const MainMenuTexts& texts = Texts();
    if (modePanel_.frame.visible)
    {
        const auto mode = static_cast<uint32_t>(g_gameMode);
        // Modes 4 and 5 are both the network's row.
        const auto row = std::ranges::find(kModeOfRow, mode == 4 ? 5 : mode) - kModeOfRow.begin();
        const auto current = static_cast<int32_t>(row);
        DrawRowPanel(modePanel_, modeRows_.data(), modeRows_.size(), texts.modeRows.data(),
                     current);
    }
    if (levelPanel_.frame.visible)
    {
        DrawRowPanel(levelPanel_, levelRows_.data(), levelRows_.size(), texts.levelRows.data(),
                     g_menuState.U8At(MenuState::kLevelOffset));
    }
    if (quitPanel_.frame.visible)
    {
        DrawQuitPanel();
    }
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
    if (infoPanel_.frame.visible)
    {
        DrawInfoPanel();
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
    DrawGadgetList(bottomBar_.frame.gadgets, context_.pictures);
    DrawChosenRiderName();
    DrawSelectionMarker();
    DrawStartNumber();
}

void MainMenu::DrawStartNumber() const
{
    DrawBitmapClipped(oval_, 0, 0, kOvalX, kOvalY, kOvalWidth, kOvalHeight, 1);
    SetTextFont(GetRaceFont(RaceFont::BigDigits));
    const std::string number = std::to_string(g_menuState.U32At(MenuState::kRiderNumberOffset) + 1);
    DrawColorTextClipped(kNumberX, kNumberY, kNumberColour, number.c_str(), kAlignCentre);
}

void MainMenu::DrawSelectionMarker() const
{
    if (context_.selectedEntry < 0 ||
        context_.selectedEntry >= static_cast<int32_t>(kMainButtonCount))
    {
        return;
    }
    const MarkerPosition marker = SelectionMarker(context_.selectedEntry);
    const int32_t alpha =
        192 - static_cast<int32_t>(std::sin(5.0f * animationTime_) * kMarkerPulse);
    DrawTextureRectClipped(kMarkerSlot,
                           {marker.x, marker.y, marker.x + kMarkerSize, marker.y + kMarkerSize},
                           TextureArea{}, alpha, 0.0f);
}

void MainMenu::LoadMarker()
{
    if (g_renderDevice.GetTexture(kMarkerSlot) == nullptr)
    {
        g_renderDevice.LoadTexture("MainMenu/glow3.tga", kMarkerSlot, 0, 0);
    }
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

void MainMenu::DrawRowPanel(const Panel& panel, const Gadget* rows, size_t count,
                            const char* const* texts, int32_t current) const
{
    MenuFrame::Draw(panel.frame);
    if (!panel.frame.fullyOpen)
    {
        return;
    }
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t row = 0; row < count; ++row)
    {
        const Gadget& gadget = rows[row];
        const bool lit = gadget.hover != 0 || static_cast<int32_t>(row) == current;
        const uint32_t colour =
            gadget.kind == 0 && !lit ? kDimColour : (lit ? kHighlightColour : kTextColour);
        DrawColorTextClipped(gadget.screenX + 4, gadget.screenY + 2, colour, texts[row],
                             kAlignLeft);
    }
}

void MainMenu::DrawQuitPanel() const
{
    MenuFrame::Draw(quitPanel_.frame);
    if (!quitPanel_.frame.fullyOpen)
    {
        return;
    }
    const MainMenuTexts& texts = Texts();
    const MenuFrame& frame = quitPanel_.frame;
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t line = 0; line < texts.quitLines.size(); ++line)
    {
        DrawColorTextClipped(frame.centreX, frame.centreY - 40 + static_cast<int32_t>(line) * 20,
                             kTextColour, texts.quitLines[line], kAlignCentre);
    }
    for (const Gadget* answer : {&quitYes_, &quitNo_})
    {
        const char* text = answer == &quitYes_ ? texts.yes : texts.no;
        DrawColorTextClipped(answer->screenX + answer->width / 2, answer->screenY + 2,
                             answer->hover != 0 ? kHighlightColour : kTextColour, text,
                             kAlignCentre);
    }
}

void MainMenu::DrawInfoPanel() const
{
    MenuFrame::Draw(infoPanel_.frame);
    if (!infoPanel_.frame.fullyOpen)
    {
        return;
    }
    const MainMenuTexts& texts = Texts();
    const MenuFrame& frame = infoPanel_.frame;
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t line = 0; line < texts.networkErrorLines.size(); ++line)
    {
        DrawColorTextClipped(frame.centreX, frame.centreY - 40 + static_cast<int32_t>(line) * 20,
                             kTextColour, texts.networkErrorLines[line], kAlignCentre);
    }
    DrawColorTextClipped(infoOk_.screenX + infoOk_.width / 2, infoOk_.screenY + 2,
                         infoOk_.hover != 0 ? kHighlightColour : kTextColour, texts.ok,
                         kAlignCentre);
}

void MainMenu::StepSetupScreen(float frameSeconds)
{
    if (setupRequested_)
    {
        setupRequested_ = false;
        // The screen names the player's rider: the class's riders come first.
        LoadClassRiders();
        setup_ = CreatePlayerSetupScreen(g_language,
                                         g_menuState.U8At(MenuState::kEngineTuningOffset) == 0);
        if (setup_ == nullptr)
        {
            return;
        }
        setup_->Load();
    }
    if (setup_->Update(frameSeconds) == 0)
    {
        return;
    }
    SerializeBikeSetup(true);
    CloseSetupScreen();
    // The Esc that left the set-up screen is no Esc of the menu's.
    ReadKey(vk::Escape);
    SetMenuBackground(kCircuitScreen);
    context_.marks.MarkAll();
}

void MainMenu::CloseSetupScreen()
{
    if (setup_ != nullptr)
    {
        setup_->ReleaseResources();
        setup_.reset();
    }
}
