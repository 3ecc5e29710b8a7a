// The main menu's state table: what its buttons, panels and keys do, from opening a panel or
// page to leaving for a session or quitting.

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/window/FrameTime.h"
#include "core/files/FileSystem.h"
#include "framework/MenuFlag.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuFiles.h"
#include "frontend/SessionChoices.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/season/ChampionshipSave.h"
#include "frontend/season/SessionScoring.h"
#include "frontend/season/SessionWeather.h"
#include "frontend/settings/MenuStateFile.h"
#include "race/RaceContext.h"
#include "setup/PlayerSetupFile.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr const char* kSaveFolder = "save/wm";
constexpr int32_t kCircuitCountShown = 18;
// Time enough to end a class picture's slide at once.
constexpr uint32_t kFinishSlideMs = 10000;
}  // namespace

using main_menu::ChoiceAllowed;
using main_menu::kCircuitScreen;
using main_menu::kHeadlineHeight;
using main_menu::kHeadlineWidth;
using main_menu::kRiderScreen;
using main_menu::kScreenWidth;
using main_menu::kStartScreen;
using main_menu::Offset;
using main_menu::Texts;

void MainMenu::CloseInfoPanel()
{
    MenuFrame::Close(infoPanel_.frame);
    infoPanel_.active = false;
    --openLayers_;
    bottomBar_.shown = true;
}

void MainMenu::OpenPanel(Panel& panel, MenuFrame* linked)
{
    MenuFrame::Open(panel.frame, linked);
    panel.active = true;
    ++openLayers_;
}

void MainMenu::CloseOpenPanel()
{
    for (Panel* panel : {&modePanel_, &levelPanel_})
    {
        if (panel->frame.open)
        {
            MenuFrame::Close(panel->frame);
            panel->active = false;
            --openLayers_;
        }
    }
    for (const OptionPanelId id : {OptionPanelId::Realism, OptionPanelId::Options})
    {
        if (Options(id).active)
        {
            OnOptionPanel(id, kPanelCancel);
        }
    }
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
            if (!modePanel_.frame.open)
            {
                CloseOpenPanel();
                selectedEntry_ = kModeEntry;
                for (Gadget& row : modeRows_)
                {
                    row.kind = ChoiceAllowed(0) ? kGadgetHighlight : 0;
                }
                OpenPanel(modePanel_, &bottomBar_.frame);
            }
            break;
        case kLevelEntry:
            if (!levelPanel_.frame.open)
            {
                CloseOpenPanel();
                selectedEntry_ = kLevelEntry;
                for (Gadget& row : levelRows_)
                {
                    row.kind = ChoiceAllowed(1) ? kGadgetHighlight : 0;
                }
                OpenPanel(levelPanel_, nullptr);
            }
            break;
        case kRiderEntry:
            if (page_ != kRiderPage)
            {
                CloseOpenPanel();
                ++openLayers_;
                selectedEntry_ = kRiderEntry;
                SetMenuBackground(kRiderScreen);
                kept_ = g_menuState;
                ShowRider();
                RepaintAll();
                UpdateElement(kRiderPage);
                page_ = kRiderPage;
                startLayout_ = false;
                preview_.Show(true);
            }
            break;
        case kCircuitEntry:
            if (page_ != kCircuitPage)
            {
                CloseOpenPanel();
                ++openLayers_;
                selectedEntry_ = kCircuitEntry;
                kept_ = g_menuState;
                // Records ridden since the texts were read show on the page.
                TakeRecordTable(g_race, CircuitTexts());
                SetMenuBackground(kCircuitScreen);
                ShowCircuit();
                RepaintAll();
                UpdateElement(kCircuitPage);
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
        case kBack:
            OnBack();
            break;
        case kGo:
            if (page_ != kStartPage)
            {
                LeaveToStartPage();
                // The class shows at once in the last picture before the session.
                SlideClassPicture(kFinishSlideMs);
            }
            StartChosenSession();
            break;
        case kAccept:
            LeaveToStartPage();
            break;
        case kPrevious:
            StepChoice(-1);
            break;
        case kNext:
            StepChoice(1);
            break;
        case kCircuitInfo:
            OpenCircuitInfo();
            break;
        case kOverview:
            if (selectedEntry_ == kRiderEntry)
            {
                OpenRiderOverview();
            }
            else if (selectedEntry_ == kCircuitEntry)
            {
                OpenCircuitOverview();
            }
            break;
        case kWeatherSunny:
        case kWeatherCloudy:
        case kWeatherRainy:
            CycleWeather();
            break;
        case kClass125:
        case kClass250:
        case kClass500:
            NextClass();
            break;
        case kSetup:
            setupRequested_ = true;
            break;
        default:
            break;
    }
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
    RepaintAll();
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
    if (waitingControl_ >= 0)
    {
        EndControlWaiting();
        return;
    }
    if (g_fileRequester.IsOpen())
    {
        LoadChampionshipFile(FileRequester::kCancelled);
        return;
    }
    if (quitPanel_.frame.open)
    {
        AnswerQuit(false);
        return;
    }
    if (infoPanel_.frame.open)
    {
        CloseInfoPanel();
        return;
    }
    if (CloseTopOptionPanel())
    {
        return;
    }
    if (modePanel_.frame.open || levelPanel_.frame.open)
    {
        CloseOpenPanel();
        selectedEntry_ = kNoEntry;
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
        const uint32_t bikeClass = kept_.U32At(MenuState::kBikeClassOffset);
        if (bikeClass != Offset(MenuState::kBikeClassOffset))
        {
            riderOfClass_[std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2)] =
                static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset));
            g_menuState.SetU32At(MenuState::kBikeClassOffset, bikeClass);
            LoadClassSetups();
            classSlide_.Start();
        }
        for (const size_t offset : {MenuState::kPlayerRiderOffset, MenuState::kRiderNumberOffset})
        {
            g_menuState.SetU32At(offset, kept_.U32At(offset));
        }
        LeaveToStartPage();
    }
    else if (page_ == kCircuitPage)
    {
        g_menuState = kept_;
        g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
        LeaveToStartPage();
    }
    else if (selectedEntry_ == kNoEntry && !quitPanel_.frame.open)
    {
        OpenPanel(quitPanel_, nullptr);
        mainPanel_.active = false;
        bottomBar_.active = false;
    }
    else
    {
        CloseOpenPanel();
        selectedEntry_ = kNoEntry;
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
    bottomBar_.shown = true;
    SetMenuBackground(kStartScreen);
    selectedEntry_ = kNoEntry;
    startLayout_ = true;
    page_ = kStartPage;
    UpdateElement(kStartPage);
    RepaintAll();
}

void MainMenu::LeaveToStartPage()
{
    if (page_ == kRiderPage)
    {
        // The player's own set-up goes with the rider chosen.
        g_playerRider.store(Offset(MenuState::kPlayerRiderOffset), std::memory_order_relaxed);
        preview_.Show(false);
        SerializeBikeSetup(false);
        if (classSlide_.ShownClass() !=
                std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2) &&
            !classSlide_.IsRunning())
        {
            classSlide_.Start();
        }
    }
    SetMenuBackground(kStartScreen);
    openLayers_ = std::max(0, openLayers_ - 1);
    selectedEntry_ = kNoEntry;
    startLayout_ = true;
    page_ = kStartPage;
    UpdateElement(kStartPage);
    RepaintAll();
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
            shownMode_ = static_cast<uint32_t>(g_gameMode);
            g_gameMode = static_cast<GameMode>(mode);
            fadeTime_ = 1.0f;
            BuildHeadlineFade(shownMode_, static_cast<uint32_t>(mode));
            Repaint(0, 0, kHeadlineWidth, kHeadlineHeight);
        }
    }
    MenuFrame::Close(modePanel_.frame);
    modePanel_.active = false;
    --openLayers_;
    selectedEntry_ = kNoEntry;
}

void MainMenu::ChooseLevel(int32_t level)
{
    if (ChoiceAllowed(1))
    {
        g_menuState.SetU8At(MenuState::kLevelOffset, static_cast<uint8_t>(level));
    }
    MenuFrame::Close(levelPanel_.frame);
    levelPanel_.active = false;
    --openLayers_;
    selectedEntry_ = kNoEntry;
    ApplyAidLocks();
}

void MainMenu::AnswerQuit(bool yes)
{
    mainPanel_.active = true;
    bottomBar_.active = true;
    MenuFrame::Close(quitPanel_.frame);
    quitPanel_.active = false;
    --openLayers_;
    selectedEntry_ = kNoEntry;
    page_ = kStartPage;
    if (yes)
    {
        drawPointer_ = false;
        transition_.Start();
        RepaintAll();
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
    selectedEntry_ = kLoadGameEntry;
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
    RepaintAll();
    mainPanel_.active = false;
    bottomBar_.active = false;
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
    const uint32_t bikeClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    riderOfClass_[bikeClass] = static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset));
    selectedEntry_ = kNoEntry;
    mainPanel_.active = true;
    bottomBar_.active = true;
    g_fileRequester.Close();
    RepaintAll();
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
    UpdateElement(kCircuitPage);
    Repaint(300, 252, 500, 288);
}

void MainMenu::OpenCircuitInfo()
{
    page_ = kCircuitInfoPage;
    bottomBar_.active = false;
    g_menuState.SetU32At(MenuState::kSessionOffset, 0);
    infoPagePanel_.frame.gadgets.head = nullptr;
    CircuitInfoScreen::Open(infoPagePanel_.frame.gadgets, g_menuState, 0);
    infoPagePanel_.shown = infoPagePanel_.active = true;
    RepaintAll();
}

void MainMenu::CloseCircuitInfo()
{
    SetMenuBackground(kCircuitScreen);
    infoPagePanel_.shown = infoPagePanel_.active = false;
    g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
    UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    bottomBar_.active = true;
    RepaintAll();
}

void MainMenu::LoadClassSetups()
{
    LoadClassRiders();
    g_raceContext.LoadClassBikeSetups(g_archiveMenu, g_bikeClass);
    SerializeBikeSetup(false);
}

void MainMenu::LoadRiderFace()
{
    constexpr std::array<int32_t, 3> kClassSizes = {125, 250, 500};
    const uint32_t bikeClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    char name[40];
    std::snprintf(name, sizeof(name), "fressen/%dfressen/%.2u.bmp", kClassSizes[bikeClass],
                  Offset(MenuState::kPlayerRiderOffset) + 1);
    if (face_ == nullptr)
    {
        g_renderDevice.LoadMemoryTexture(name, &face_);
    }
    else
    {
        g_renderDevice.ReLoadMemoryTexture(name, &face_);
    }
}

void MainMenu::ShowRider()
{
    LoadClassRiders();
    LoadRiderFace();
    preview_.Dress(Offset(MenuState::kBikeClassOffset), Offset(MenuState::kPlayerRiderOffset));
    const uint32_t bikeClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    g_menuState.SetU32At(MenuState::kRiderNumberOffset,
                         FirstRiderOfClass(bikeClass) + Offset(MenuState::kPlayerRiderOffset));
    Repaint(30, 50, 300, 100);
    Repaint(186, 128, kScreenWidth, 393);
}

void MainMenu::StepChoice(int32_t delta)
{
    if (selectedEntry_ == kRiderEntry)
    {
        const int32_t count = RidersOfClass();
        const int32_t rider =
            (static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset)) + delta + count) % count;
        g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
        ShowRider();
    }
    else if (selectedEntry_ == kCircuitEntry)
    {
        const int32_t circuit =
            (static_cast<int32_t>(Offset(MenuState::kCircuitOffset)) + delta + kCircuitCountShown) %
            kCircuitCountShown;
        g_menuState.SetU32At(MenuState::kCircuitOffset, static_cast<uint32_t>(circuit));
        RollWeatherConditions(g_menuState);
        ShowCircuit();
    }
}

void MainMenu::NextClass()
{
    const uint32_t oldClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    const uint32_t newClass = (oldClass + 1) % 3;
    riderOfClass_[oldClass] = static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset));
    g_menuState.SetU32At(MenuState::kBikeClassOffset, newClass);
    LoadClassSetups();
    classSlide_.Start();
    const int32_t rider = std::min(riderOfClass_[newClass], RidersOfClass() - 1);
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    ShowRider();
    UpdateElement(kRiderPage);
}
