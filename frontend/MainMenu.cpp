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
    lobbyPages_.emplace(lobby, session, g_menuState, lists_[0], lists_[1]);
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
    shownMode_ = static_cast<uint32_t>(g_gameMode);
    fadeTime_ = 1.0f;
    fadeAlpha_ = 0;
    BuildHeadlineFade(shownMode_, shownMode_);
    recordHolders_.Read();
    for (size_t bikeClass = 0; bikeClass < riderOfClass_.size(); ++bikeClass)
    {
        riderOfClass_[bikeClass] = static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset));
    }
    openLayers_ = 0;
    page_ = kStartPage;
    startLayout_ = true;
    mainPanel_.shown = mainPanel_.active = true;
    bottomBar_.shown = bottomBar_.active = true;
    drawPointer_ = true;
    screenActive_ = g_renderDevice.IsGlideActive() != 0;
    animation_.Open();
    allValue_ = 1;
    draggedSlider_ = -1;
    waitingControl_ = -1;
    ApplyAidLocks();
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
    classSlide_.Show(bikeClass);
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
    RepaintAll();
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
    pictures_[kButtonSheetPicture] = load("MainMenu/ButtonsI.bmp");
    pictures_[kLitButtonSheetPicture] = load("MainMenu/ButtonsA.bmp");
    for (int32_t label = 1; label <= kLabelPictureCount; ++label)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "mainmenu/LI%.2d.bmp", label);
        pictures_[LabelPicture(label)] = load(name);
        std::snprintf(name, sizeof(name), "mainmenu/LA%.2d.bmp", label);
        pictures_[LitLabelPicture(label)] = load(name);
    }
    headlines_ = load("MainMenu/Ueberschriften.bmp");
    ghostHeadlines_ = load("MainMenu/Ueberschrift.bmp");
    oval_ = load("MainMenu/oval.bmp");
    circuitPicture_ = load("strecken/bruenn.jpg");
    LoadMarker();
}

void MainMenu::FreePictures()
{
    for (Texture*& picture : pictures_)
    {
        if (picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(&picture);
        }
    }
    for (Texture** picture : {&headlines_, &ghostHeadlines_, &oval_, &face_, &circuitPicture_})
    {
        if (*picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(picture);
        }
    }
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
    BuildOptionPanels();
    BuildOverviewTiles();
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
        last->next = &Options(id).frame;
        last = last->next;
    }
    last->next = &quitPanel_.frame;
    last = &quitPanel_.frame;
    for (MenuFrame* frame :
         {&Options(OptionPanelId::Settings).frame, &Options(OptionPanelId::Options).frame,
          &infoPanel_.frame, &Options(OptionPanelId::Network).frame,
          &Options(OptionPanelId::Graphics).frame, &Options(OptionPanelId::Sound).frame,
          &Options(OptionPanelId::Controls).frame})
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
    Repaint(0, 356, kScreenWidth, kScreenHeight);
}

void MainMenu::Repaint(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    for (DirtyRectList& list : lists_)
    {
        list.Add(left, top, right, bottom);
    }
}

void MainMenu::RepaintAll()
{
    Repaint(0, 0, kScreenWidth, kScreenHeight);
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
        RepaintAll();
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
        animation_.Step(static_cast<uint32_t>(frameSeconds * 1000.0f), lists_[0], lists_[1]);
    }
    g_fileRequester.SetDirtyLists(&lists_[0], &lists_[1]);
    if (pointer_.IsHeld() && draggedSlider_ >= 0)
    {
        DragSlider();
    }
    else
    {
        PollControlInput();
    }
    AnimateMenuFrames(lists_[0], lists_[1], &mainPanel_.frame, frameSeconds);
    if (waitingControl_ >= 0 && ((g_lastFrameMs ^ blinkPhase_) & 0x100) != 0)
    {
        RepaintValue(OptionPanelId::Controls, static_cast<size_t>(waitingControl_));
    }
    blinkPhase_ = g_lastFrameMs;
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
    StepHeadlineFade(frameSeconds);
    // The marker pulses every frame; a marker that moved leaves its old place to repaint.
    for (const int32_t entry : {markedEntry_, selectedEntry_})
    {
        if (entry >= 0 && entry < static_cast<int32_t>(kMainButtonCount))
        {
            const MarkerPosition marker = SelectionMarker(entry);
            Repaint(marker.x, marker.y, marker.x + 32, marker.y + 32);
        }
    }
    markedEntry_ = selectedEntry_;
    SlideClassPicture(static_cast<uint32_t>(frameSeconds * 1000.0f));
    if (preview_.Shown())
    {
        preview_.Turn(frameSeconds);
        Repaint(BikePreview::kLeft, BikePreview::kTop, BikePreview::kRight, BikePreview::kBottom);
    }
    g_menuFlag.Wave(frameSeconds);
    if (g_menuFlag.Visible())
    {
        Repaint(MenuFlag::kLeft, MenuFlag::kTop, MenuFlag::kRight, MenuFlag::kBottom);
    }
    PresentFrame();
    return result_;
}

void MainMenu::HandleInput()
{
    const Texture* pointerPicture = GetMenuPicture(MenuPicture::Pointer);
    const int32_t pointerWidth = pointerPicture != nullptr ? pointerPicture->width : 0;
    const int32_t pointerHeight = pointerPicture != nullptr ? pointerPicture->height : 0;
    pointer_.Update(pointerWidth, pointerHeight, drawPointer_, lists_[0], lists_[1]);
    const bool click = pointer_.TakeClick();
    if (!pointer_.IsHeld())
    {
        draggedSlider_ = -1;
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
        OptionPanel& owner = Options(id);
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
        panel(riderOverview_),
        panel(circuitOverview_),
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
        if (Gadget* lit = UpdateGadgetHover(*owner.gadgets, hit, lists_[0], lists_[1]))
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
    if (!DispatchOptionPanel(gadget))
    {
        DispatchOverviewTile(gadget);
    }
}

void MainMenu::PresentFrame()
{
    const bool active = g_renderDevice.IsGlideActive() != 0;
    if (active != screenActive_)
    {
        screenActive_ = active;
        for (DirtyRectList& list : lists_)
        {
            list.Clear();
        }
        RepaintAll();
    }
    if (active)
    {
        DrawPage(lists_[drawnList_]);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        drawnList_ ^= 1;
        DrawPage(lists_[drawnList_]);
    }
    SetActiveRectList(nullptr);
    for (DirtyRectList& list : lists_)
    {
        list.Clear();
    }
}

void MainMenu::DrawPage(const DirtyRectList& list)
{
    SetActiveRectList(&list);
    if (IsOnLobbyPage())
    {
        lobbyPages_->Draw();
        DrawPointer(list);
        return;
    }
    if (page_ == kCircuitInfoPage)
    {
        CircuitInfoScreen::Draw();
        DrawScene(list);
        DrawPointer(list);
        return;
    }
    if (page_ == kRiderOverviewPage || page_ == kCircuitOverviewPage)
    {
        if (page_ == kRiderOverviewPage)
        {
            DrawRiderOverview();
        }
        else
        {
            DrawCircuitOverview();
        }
        DrawScene(list);
        DrawCircuitNameBox();
        DrawPointer(list);
        return;
    }
    DrawBasePage(list);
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
        DrawRiderPage();
    }
    else if (page_ == kCircuitPage)
    {
        DrawCircuitPage();
    }
    DrawScene(list);
    if (infoPanel_.frame.visible)
    {
        DrawInfoPanel();
    }
    DrawCircuitNameBox();
    DrawOptionPanels();
    DrawPointer(list);
}

void MainMenu::DrawScene(const DirtyRectList& list) const
{
    if (&list == &lists_[drawnList_])
    {
        DrawMenuScene();
    }
}

void MainMenu::DrawPointer(const DirtyRectList& list) const
{
    if (!drawPointer_ || &list != &lists_[drawnList_])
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
    RepaintAll();
}

void MainMenu::CloseSetupScreen()
{
    if (setup_ != nullptr)
    {
        setup_->ReleaseResources();
        setup_.reset();
    }
}
