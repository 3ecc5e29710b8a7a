/*
 * Carries out the main menu's page changes: each action moves page_, the panel flags and the
 * shared context together, then marks both buffers for a full repaint. Opening the rider or
 * circuit page copies g_menuState into context_.kept, and backing out of that page restores from
 * the copy, while accept or go keep the edits. result_ stays kStay until a session is chosen or
 * quit is answered yes. A network race opens the network panel instead of leaving, and
 * OnNetworkPanel and FollowLobby then track the lobby pages until its session starts.
 */
#include "frontend/mainmenu/MainMenuFlow.h"

#include <algorithm>
#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/game/CurrentRace.h"
#include "app/window/FrameTime.h"
#include "core/files/FileSystem.h"
#include "framework/FrameKit.h"
#include "framework/MenuFlag.h"
#include "framework/ScreenTransition.h"
#include "frontend/MenuFiles.h"
#include "frontend/SessionChoices.h"
#include "frontend/mainmenu/BikePreview.h"
#include "frontend/mainmenu/BottomBar.h"
#include "frontend/mainmenu/ChoiceOverviews.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "frontend/mainmenu/CircuitPage.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/mainmenu/OptionTrees.h"
#include "frontend/mainmenu/PageHeader.h"
#include "frontend/mainmenu/RiderPage.h"
#include "frontend/mainmenu/SetupScreenVisit.h"
#include "frontend/mainmenu/StartPanels.h"
#include "frontend/season/ChampionshipSave.h"
#include "frontend/season/SessionScoring.h"
#include "frontend/settings/MenuStateFile.h"
#include "race/RaceContext.h"
#include "setup/PlayerSetupFile.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuTexts.h"

namespace
{
// OpenLoadGame creates this folder when it is missing, before pointing the file requester at it.
constexpr const char* kSaveFolder = "save/wm";
// Time enough to end a class picture's slide at once.
constexpr uint32_t kFinishSlideMs = 10000;
}  // namespace

using main_menu::ChoiceAllowed;
using main_menu::kCircuitScreen;
using main_menu::kRiderScreen;
using main_menu::kStartScreen;
using main_menu::Offset;
using main_menu::Texts;

// Only references are stored, so every part must outlive this flow.
MainMenuFlow::MainMenuFlow(const MainMenuParts& parts)
    : context_(parts.context),
      header_(parts.header),
      bottomBar_(parts.bottomBar),
      panels_(parts.panels),
      trees_(parts.trees),
      overviews_(parts.overviews),
      preview_(parts.preview),
      riderPage_(parts.riderPage),
      circuitPage_(parts.circuitPage),
      setupVisit_(parts.setupVisit),
      transition_(parts.transition),
      lobbyPages_(parts.lobbyPages)
{
}

// Resets only the page, the layer count and the panel flags. Unlike ResetToStartScreen, it leaves
// g_menuState, the mode and the background as they are.
void MainMenuFlow::Enter()
{
    context_.openLayers = 0;
    page_ = kStartPage;
    startLayout_ = true;
    mainPanel_.shown = mainPanel_.active = true;
    bottomBar_.Panel().shown = bottomBar_.Panel().active = true;
    drawPointer_ = true;
}

void MainMenuFlow::ResetToStartScreen()
{
    g_gameMode = GameMode::NetworkRace;
    drawPointer_ = true;
    SelectFrameKit(0);
    SetMenuBackground(kStartScreen);
    result_ = kStay;
    // The class is clamped to 2 so that the three-entry class tables in the layout code are never
    // indexed past their end.
    const uint32_t bikeClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    // The absolute rider number is the class's first rider plus the player's rider within it. For
    // example, class 1 with player rider 4 gives 25 + 4 = 29.
    g_menuState.SetU32At(MenuState::kRiderNumberOffset,
                         FirstRiderOfClass(bikeClass) + Offset(MenuState::kPlayerRiderOffset));
    header_.ShowClass(bikeClass);
    // Every per-choice allow flag is set to 1 again.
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

GameMode MainMenuFlow::ChosenMode() const
{
    // This is set only by the observe entry, so otherwise it is simply the current mode.
    return modeBeforeWatching_.value_or(g_gameMode);
}

void MainMenuFlow::CloseInfoPanel()
{
    panels_.ClosePanel(panels_.InfoPanel());
    bottomBar_.Panel().shown = true;
}

// On the rider or circuit page this also leaves to the start page, which keeps the page's edits
// and lowers openLayers. A main button that opens the other page then raises openLayers again, so
// the count stays balanced.
void MainMenuFlow::CloseOpenPanel()
{
    panels_.CloseRowPanels();
    trees_.CancelTrees();
    if (page_ == kRiderPage || page_ == kCircuitPage)
    {
        LeaveToStartPage();
    }
}

void MainMenuFlow::OnMainButton(int32_t entry)
{
    // Each opening branch does nothing if its panel or page is already up, so clicking the same
    // button again never closes and reopens it.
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
                // The snapshot is taken after CloseOpenPanel, so it already holds whatever the
                // page just left kept.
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
            // The mode is remembered for ChosenMode. Because g_gameMode is Race from here on,
            // StartChosenSession skips the network panel and leaves straight for the session.
            modeBeforeWatching_ = g_gameMode;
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
        // The options entry and any other value not listed above both open the options panel.
        default:
            OpenOptionsPanel();
            break;
    }
}

void MainMenuFlow::OnBottomButton(size_t button)
{
    switch (button)
    {
        case BottomBar::kBack:
            OnBack();
            break;
        case BottomBar::kGo:
            // Going from the rider or circuit page first leaves it the same way accept does, so
            // the page's edits are kept for the session.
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
        // All three weather buttons advance the weather by one step, whichever of them is the one
        // shown.
        case BottomBar::kWeatherSunny:
        case BottomBar::kWeatherCloudy:
        case BottomBar::kWeatherRainy:
            CycleWeather();
            break;
        // All three class buttons step to the next class.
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

void MainMenuFlow::OpenRealismPanel()
{
    // The early return keeps a repeated click from closing and reopening an option tree that is
    // already open.
    if (trees_.IsOpen(OptionPanelId::Realism))
    {
        return;
    }
    CloseOpenPanel();
    context_.selectedEntry = kRealismEntry;
    trees_.OpenRealismPanel(&bottomBar_.Panel().frame);
}

void MainMenuFlow::OpenOptionsPanel()
{
    if (trees_.IsOpen(OptionPanelId::Options))
    {
        return;
    }
    CloseOpenPanel();
    context_.selectedEntry = kOptionsEntry;
    trees_.OpenOptionsPanel();
}

// The main buttons and the bottom bar are hidden while the network panel is up. OnNetworkPanel
// shows them again whichever way the panel closes.
void MainMenuFlow::OpenNetworkPanel()
{
    trees_.OpenNetworkPanel(&mainPanel_.frame);
    mainPanel_.shown = false;
    bottomBar_.Panel().shown = false;
}

void MainMenuFlow::OnNetworkPanel(int32_t input)
{
    // The main buttons answer again as well as the bottom bar, also once the lobby is left.
    mainPanel_.shown = true;
    bottomBar_.Panel().shown = true;
    // A negative input only returns to the menu. Input 0 opens the server page and any other value
    // the player page, and only when lobby pages exist. page_ then takes the lobby's page number,
    // which IsOnLobbyPage checks.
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

void MainMenuFlow::StartChosenSession()
{
    if (g_gameMode == GameMode::NetworkRace)
    {
        OpenNetworkPanel();
        return;
    }
    LeaveForSession();
}

void MainMenuFlow::LeaveForSession()
{
    // The seed is the low 12 bits of the last frame time, 0..4095. Zero is replaced, so the stored
    // seed is never 0: a frame time of 8192 gives 8192 & 0xFFF = 0, and 1987 is stored instead.
    const uint32_t seed = g_lastFrameMs & 0xFFF;
    g_menuState.SetU16At(MenuState::kShuffleSeedOffset,
                         static_cast<uint16_t>(seed != 0 ? seed : 1987));
    // Control device 1 always forces the automatic clutch off.
    if (Offset(MenuState::kControlDeviceOffset) == 1)
    {
        g_menuState.SetU8At(MenuState::kAutoClutchOffset, 0);
    }
    const uint32_t mode = static_cast<uint32_t>(g_gameMode);
    // A championship always starts from circuit 0.
    if (g_gameMode == GameMode::Championship)
    {
        g_menuState.SetU32At(MenuState::kCircuitOffset, 0);
    }
    g_menuState.SetU32At(MenuState::kGameModeOffset, mode);
    drawPointer_ = false;
    context_.marks.MarkAll();
    result_ = kSessionChosen;
    // The time limit is switched on only for modes 1 to 5. The screen transition starts only for
    // modes 0 and 1.
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, mode >= 1 && mode <= 5 ? 1 : 0);
    if (mode <= 1)
    {
        transition_.Start();
    }
    SaveMenuState();
}

void MainMenuFlow::OnEscape()
{
    // The checks run from the topmost open layer down, so one Esc closes only one thing. Lobby
    // pages ignore Esc entirely.
    if (IsOnLobbyPage())
    {
        return;
    }
    // A tree waiting for a control to be pressed takes Esc as the end of that wait, before any
    // panel can close.
    if (trees_.IsWaitingForControl())
    {
        trees_.EndControlWaiting();
        return;
    }
    if (g_fileRequester.IsOpen())
    {
        // Cancelling through LoadChampionshipFile both closes the requester and makes the main
        // buttons and bottom bar answer again.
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
    // CloseTopOptionPanel returns true when it closed an option panel; that uses up this Esc.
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

void MainMenuFlow::OnBack()
{
    if (page_ == kRiderPage)
    {
        // The rider page restores only the class and the two rider fields from the snapshot. If
        // the class changed while the page was open, the class's riders and set-ups are reloaded
        // and the header slides to it.
        const uint32_t bikeClass = context_.kept.U32At(MenuState::kBikeClassOffset);
        if (bikeClass != Offset(MenuState::kBikeClassOffset))
        {
            // This is called while the class offset still holds the page's current class, before
            // the class is switched back.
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
        // The circuit page throws away everything changed while it was open, weather included, by
        // restoring the whole snapshot.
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

void MainMenuFlow::FollowLobby()
{
    // Expects lobbyPages_ to hold a value.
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
    // Moving to another lobby page only updates page_; the lobby pages handle their own drawing.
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

// Leaving keeps the current edits. From the rider page, the chosen rider's own bike set-up is
// loaded and the header follows the chosen class.
void MainMenuFlow::LeaveToStartPage()
{
    if (page_ == kRiderPage)
    {
        // The player's own set-up goes with the rider chosen.
        preview_.Show(false);
        LoadPlayerBikeSetup(Offset(MenuState::kPlayerRiderOffset));
        header_.FollowChosenClass();
    }
    SetMenuBackground(kStartScreen);
    // openLayers is floored at 0, so leaving a page that was never counted cannot make it
    // negative.
    context_.openLayers = std::max(0, context_.openLayers - 1);
    context_.selectedEntry = kNoEntry;
    startLayout_ = true;
    page_ = kStartPage;
    bottomBar_.UpdateElement(kStartPage);
    context_.marks.MarkAll();
}

void MainMenuFlow::ChooseGameMode(int32_t mode)
{
    // When free choice is off, the mode panel just closes and the mode stays as it was.
    if (g_menuState.U8At(MenuState::kFreeChoiceOffset) != 0)
    {
        for (size_t which = 0; which < MenuState::kChoiceAllowedCount; ++which)
        {
            g_menuState.SetU8At(MenuState::kChoiceAllowedOffset + which, 1);
        }
        // Modes 2 and 3 restart from session 0. Mode 3 also shows the nation flag of the current
        // circuit.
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
            // The old mode is captured before the assignment so the header can fade from it to the
            // new one.
            const auto shownMode = static_cast<uint32_t>(g_gameMode);
            g_gameMode = static_cast<GameMode>(mode);
            header_.FadeToMode(shownMode, static_cast<uint32_t>(mode));
        }
    }
    panels_.ClosePanel(panels_.ModePanel());
    context_.selectedEntry = kNoEntry;
}

void MainMenuFlow::ChooseLevel(int32_t level)
{
    // The level is written only if choice 1 is allowed. The aid locks are applied again either
    // way.
    if (ChoiceAllowed(1))
    {
        g_menuState.SetU8At(MenuState::kLevelOffset, static_cast<uint8_t>(level));
    }
    panels_.ClosePanel(panels_.LevelPanel());
    context_.selectedEntry = kNoEntry;
    trees_.ApplyAidLocks();
}

void MainMenuFlow::AnswerQuit(bool yes)
{
    // Either answer closes the quit panel and makes the buttons answer again. Only yes starts the
    // transition, sets kQuit and saves the menu state.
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

void MainMenuFlow::OpenLoadGame()
{
    // An open requester is left alone rather than reopened.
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
    // If the folder cannot be entered, the requester closes again and nothing more is set up.
    if (!g_fileRequester.SetDirectory(kSaveFolder))
    {
        g_fileRequester.Close();
        return;
    }
    g_fileRequester.ScanDirectory("");
    g_fileRequester.SetLabels(FileRequester::LanguageLabels(static_cast<int32_t>(g_language)));
    g_fileRequester.SetTitle(Texts().loadGameTitle);
    context_.marks.MarkAll();
    // The main buttons and the bottom bar stop answering while the requester is open.
    // LoadChampionshipFile makes them answer again unless a load fails.
    mainPanel_.active = false;
    bottomBar_.Panel().active = false;
}

void MainMenuFlow::LoadChampionshipFile(int32_t requesterResult)
{
    std::string name;
    // A file counts as chosen only when both the caller's result and the requester's own result
    // are kAccepted.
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
    // Reached on a cancel or after a successful load. Both close the requester and give input back
    // to the menu, and only a load goes on to start the session.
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

void MainMenuFlow::CycleWeather()
{
    // The weather cycles 0, 1, 2, 0. For example, 2 becomes (2 + 1) % 3 = 0. Every session slot
    // gets the same weather, the session goes back to 0, and the conditions are rolled again.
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
    circuitPage_.ShowWeather();
}

void MainMenuFlow::OpenCircuitInfo()
{
    page_ = kCircuitInfoPage;
    bottomBar_.Panel().active = false;
    // The page opens on session 0. Clearing the gadget list head first makes Open start from an
    // empty list.
    g_menuState.SetU32At(MenuState::kSessionOffset, 0);
    infoPagePanel_.frame.gadgets.head = nullptr;
    CircuitInfoScreen::Open(infoPagePanel_.frame.gadgets, g_menuState, 0);
    infoPagePanel_.shown = infoPagePanel_.active = true;
    context_.marks.MarkAll();
}

void MainMenuFlow::CloseCircuitInfo()
{
    SetMenuBackground(kCircuitScreen);
    infoPagePanel_.shown = infoPagePanel_.active = false;
    // The flag is shown again for the circuit held in g_menuState.
    g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
    bottomBar_.UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    bottomBar_.Panel().active = true;
    context_.marks.MarkAll();
}

void MainMenuFlow::OpenRiderOverview()
{
    mainPanel_.shown = mainPanel_.active = false;
    overviews_.OpenRiderOverview(
        std::min<uint32_t>(context_.kept.U32At(MenuState::kBikeClassOffset), 2));
    page_ = kRiderOverviewPage;
    preview_.Show(false);
    bottomBar_.UpdateElement(0);
    context_.marks.MarkAll();
}

void MainMenuFlow::OpenCircuitOverview()
{
    overviews_.OpenCircuitOverview();
    page_ = kCircuitOverviewPage;
    bottomBar_.UpdateElement(0);
    mainPanel_.shown = mainPanel_.active = false;
    context_.marks.MarkAll();
}

void MainMenuFlow::PickRiderTile(int32_t rider)
{
    // Only the player's rider index within the class is set here; the rider number offset is not
    // updated.
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    ReturnToRiderPage();
}

void MainMenuFlow::ReturnToRiderPage()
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

void MainMenuFlow::PickCircuitTile(int32_t circuit)
{
    // The circuit is written both to the menu state and to g_circuitIndex, and the weather is
    // rolled again for the new circuit.
    g_menuState.SetU32At(MenuState::kCircuitOffset, static_cast<uint32_t>(circuit));
    g_circuitIndex = static_cast<CircuitId>(circuit);
    RollWeatherConditions(g_menuState);
    ReturnToCircuitPage();
}

void MainMenuFlow::ReturnToCircuitPage()
{
    overviews_.CloseCircuitOverview();
    circuitPage_.ShowCircuit();
    SetMenuBackground(kCircuitScreen);
    bottomBar_.UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    mainPanel_.shown = mainPanel_.active = true;
    context_.marks.MarkAll();
}

void MainMenuFlow::LoadClassSetups()
{
    // The riders are loaded first, then the bike set-ups for g_bikeClass from the menu archive,
    // then the set-up is serialized with false.
    LoadClassRiders();
    g_raceContext.LoadClassBikeSetups(g_archiveMenu, g_bikeClass);
    SerializeBikeSetup(false);
}

void MainMenuFlow::StepChoice(int32_t delta)
{
    // Previous and next act only while the rider or circuit entry is selected. Otherwise they do
    // nothing.
    if (context_.selectedEntry == kRiderEntry)
    {
        riderPage_.StepRider(delta);
    }
    else if (context_.selectedEntry == kCircuitEntry)
    {
        circuitPage_.StepCircuit(delta);
    }
}

void MainMenuFlow::NextClass()
{
    const uint32_t oldClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    // The classes wrap around: class 2 goes to (2 + 1) % 3 = 0.
    const uint32_t newClass = (oldClass + 1) % 3;
    riderPage_.KeepRiderOfClass();
    g_menuState.SetU32At(MenuState::kBikeClassOffset, newClass);
    LoadClassSetups();
    header_.StartClassSlide();
    // The rider remembered for the new class is clamped to that class's last index. For example, a
    // remembered 30 in class 1 becomes min(30, 26 - 1) = 25.
    const int32_t rider =
        std::min(riderPage_.RiderOfClass(newClass), RiderCountOfClass(newClass) - 1);
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    riderPage_.ShowRider();
    bottomBar_.UpdateElement(kRiderPage);
}
