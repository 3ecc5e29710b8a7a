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
#include "frontend/mainmenu/ChosenRider.h"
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
// Folder the load requester opens; it is created with its parents if it does not exist yet.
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

// Releases the one layer the info panel counted and shows the bottom bar again.
void MainMenu::CloseInfoPanel()
{
    MenuFrame::Close(infoPanel_.frame);
    infoPanel_.active = false;
    --context_.openLayers;
    bottomBar_.shown = true;
}

// Every panel opened here counts one layer in context_.openLayers; each close path below takes
// exactly one back, so opens and closes must pair up.
void MainMenu::OpenPanel(Panel& panel, MenuFrame* linked)
{
    MenuFrame::Open(panel.frame, linked);
    panel.active = true;
    ++context_.openLayers;
}

void MainMenu::CloseOpenPanel()
{
    // Only the mode and level panels are closed here, each releasing its layer; the option trees
    // are cancelled too, and a rider or circuit page is left for the start page, which releases
    // the page's layer.
    for (Panel* panel : {&modePanel_, &levelPanel_})
    {
        if (panel->frame.open)
        {
            MenuFrame::Close(panel->frame);
            panel->active = false;
            --context_.openLayers;
        }
    }
    trees_.CancelTrees();
    if (page_ == kRiderPage || page_ == kCircuitPage)
    {
        LeaveToStartPage();
    }
}

void MainMenu::OnMainButton(int32_t entry)
{
    // Each entry acts only when its own panel or page is not already showing, so clicking it again
    // does nothing; anything else open is closed first.
    switch (entry)
    {
        case kModeEntry:
            if (!modePanel_.frame.open)
            {
                CloseOpenPanel();
                context_.selectedEntry = kModeEntry;
                for (Gadget& row : modeRows_)
                {
                    // Rows take the highlight kind only while the mode choice (slot 0) is allowed,
                    // otherwise kind 0.
                    row.kind = ChoiceAllowed(0) ? kGadgetHighlight : 0;
                }
                // The mode panel opens linked to the bottom bar's frame, while the level panel
                // opens unlinked.
                OpenPanel(modePanel_, &bottomBar_.frame);
            }
            break;
        case kLevelEntry:
            if (!levelPanel_.frame.open)
            {
                CloseOpenPanel();
                context_.selectedEntry = kLevelEntry;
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
                // A page counts as a layer as well; LeaveToStartPage takes it back, clamped at
                // zero.
                ++context_.openLayers;
                context_.selectedEntry = kRiderEntry;
                SetMenuBackground(kRiderScreen);
                // Snapshot of the settings before editing, which OnBack restores from.
                context_.kept = g_menuState;
                riderPage_.ShowRider();
                // The background changes, so the whole screen is marked.
                context_.marks.MarkAll();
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
                ++context_.openLayers;
                context_.selectedEntry = kCircuitEntry;
                context_.kept = g_menuState;
                // Records ridden since the texts were read show on the page.
                TakeRecordTable(g_race, CircuitTexts());
                SetMenuBackground(kCircuitScreen);
                circuitPage_.ShowCircuit();
                context_.marks.MarkAll();
                UpdateElement(kCircuitPage);
                page_ = kCircuitPage;
                startLayout_ = false;
            }
            break;
        case kObserveEntry:
            // Observation sets mode 1 in both the global and the settings before the session
            // starts.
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
            // Go from a page keeps the edits made there, unlike Back, which restores the snapshot.
            if (page_ != kStartPage)
            {
                LeaveToStartPage();
                // The class shows at once in the last picture before the session.
                header_.SlideClassPicture(kFinishSlideMs);
            }
            StartChosenSession();
            break;
        case kAccept:
            // Accept keeps the page's edits; on the start page it only clears the selection and
            // repaints.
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
            if (context_.selectedEntry == kRiderEntry)
            {
                OpenRiderOverview();
            }
            else if (context_.selectedEntry == kCircuitEntry)
            {
                OpenCircuitOverview();
            }
            break;
        // Each of the three weather buttons advances to the next weather; which one was pressed
        // does not matter.
        case kWeatherSunny:
        case kWeatherCloudy:
        case kWeatherRainy:
            CycleWeather();
            break;
        // Likewise, each class button steps to the next class.
        case kClass125:
        case kClass250:
        case kClass500:
            NextClass();
            break;
        case kSetup:
            // Only sets the flag; nothing else happens in this call.
            setupRequested_ = true;
            break;
        default:
            break;
    }
}

void MainMenu::OpenRealismPanel()
{
    // Reopening an open tree does nothing; otherwise panels and pages close first.
    if (trees_.IsOpen(OptionPanelId::Realism))
    {
        return;
    }
    CloseOpenPanel();
    context_.selectedEntry = kRealismEntry;
    // Realism opens linked to the bottom bar's frame, while Options opens unlinked.
    trees_.OpenRealismPanel(&bottomBar_.frame);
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
    // The network panel takes the main buttons' place; they and the bottom bar stay hidden until
    // OnNetworkPanel.
    trees_.OpenNetworkPanel(&mainPanel_.frame);
    mainPanel_.shown = false;
    bottomBar_.shown = false;
}

void MainMenu::OnNetworkPanel(int32_t input)
{
    // The main buttons answer again as well as the bottom bar, also once the lobby is left.
    mainPanel_.shown = true;
    bottomBar_.shown = true;
    // A negative input opens no lobby page, and nor does any input when lobbyPages_ is empty; 0
    // opens the server page, and any other non-negative value opens the player page.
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
        // page_ takes the lobby's page number, which FollowLobby then keeps in step.
        page_ = lobbyPages_->CurrentPage();
    }
    context_.marks.MarkAll();
}

void MainMenu::StartChosenSession()
{
    // A network race goes through the lobby first; FollowLobby leaves for the session once the
    // lobby reports it started.
    if (g_gameMode == GameMode::NetworkRace)
    {
        OpenNetworkPanel();
        return;
    }
    LeaveForSession();
}

void MainMenu::LeaveForSession()
{
    // The seed is the low 12 bits of the last frame time, 0..4095; for example, 0x12345 ms gives
    // 0x345 = 837.
    const uint32_t seed = g_lastFrameMs & 0xFFF;
    g_menuState.SetU16At(MenuState::kShuffleSeedOffset,
                         static_cast<uint16_t>(seed != 0 ? seed : 1987));
    // Control device 1 forces the auto clutch off.
    if (Offset(MenuState::kControlDeviceOffset) == 1)
    {
        g_menuState.SetU8At(MenuState::kAutoClutchOffset, 0);
    }
    const uint32_t mode = static_cast<uint32_t>(g_gameMode);
    if (g_gameMode == GameMode::Championship)
    {
        // A championship always starts from circuit 0.
        g_menuState.SetU32At(MenuState::kCircuitOffset, 0);
    }
    g_menuState.SetU32At(MenuState::kGameModeOffset, mode);
    drawPointer_ = false;
    context_.marks.MarkAll();
    result_ = kSessionChosen;
    // Modes 1 to 5 turn the time limit on; mode 0 and modes 6 and up turn it off.
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, mode >= 1 && mode <= 5 ? 1 : 0);
    // Only modes 0 and 1 start the leaving transition here.
    if (mode <= 1)
    {
        transition_.Start();
    }
    // Saved last, so the file holds the seed, mode and limits written above.
    SaveMenuState();
}

void MainMenu::OnEscape()
{
    // Escape closes the topmost thing only, in this order: lobby pages ignore it, then control
    // waiting, the requester, the quit panel, the info panel, option trees, and the mode or level
    // panel, then overview and info pages step back; only with none of these does it act as Back.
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
        // Cancel goes through the load handler so the main buttons answer again.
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
    if (trees_.CloseTopOptionPanel())
    {
        return;
    }
    if (modePanel_.frame.open || levelPanel_.frame.open)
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
        // The class stored in the snapshot taken when the rider page opened.
        const uint32_t bikeClass = context_.kept.U32At(MenuState::kBikeClassOffset);
        // If the class was changed on the page, the rider is kept for the current class before the
        // old class is restored, its set-ups reloaded and the header slide started.
        if (bikeClass != Offset(MenuState::kBikeClassOffset))
        {
            riderPage_.KeepRiderOfClass();
            g_menuState.SetU32At(MenuState::kBikeClassOffset, bikeClass);
            LoadClassSetups();
            header_.StartClassSlide();
        }
        // Only the rider and number are restored besides the class; other edits on the rider page
        // stay.
        for (const size_t offset : {MenuState::kPlayerRiderOffset, MenuState::kRiderNumberOffset})
        {
            g_menuState.SetU32At(offset, context_.kept.U32At(offset));
        }
        LeaveToStartPage();
    }
    else if (page_ == kCircuitPage)
    {
        // The circuit page restores every setting from the snapshot, and the flag follows the
        // restored circuit.
        g_menuState = context_.kept;
        g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
        LeaveToStartPage();
    }
    else if (context_.selectedEntry == kNoEntry && !quitPanel_.frame.open)
    {
        OpenPanel(quitPanel_, nullptr);
        mainPanel_.active = false;
        bottomBar_.active = false;
    }
    else
    {
        // Otherwise Back closes whatever is open, like Escape.
        CloseOpenPanel();
        context_.selectedEntry = kNoEntry;
    }
}

void MainMenu::FollowLobby()
{
    // Expects lobbyPages_ to hold a value, since it is used without a check.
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
    // Any lobby page but its start page is just copied into page_; the lobby's start page brings
    // back the main start page with its buttons and background.
    if (lobbyPage != NetLobbyPages::kStartPage)
    {
        page_ = lobbyPage;
        return;
    }
    mainPanel_.shown = true;
    bottomBar_.shown = true;
    SetMenuBackground(kStartScreen);
    context_.selectedEntry = kNoEntry;
    startLayout_ = true;
    page_ = kStartPage;
    UpdateElement(kStartPage);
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
    // Clamped, so leaving from the start page (Accept with nothing open) leaves a count of 0 as 0.
    context_.openLayers = std::max(0, context_.openLayers - 1);
    context_.selectedEntry = kNoEntry;
    // startLayout_ and page_ change together on every path into the start page.
    startLayout_ = true;
    page_ = kStartPage;
    UpdateElement(kStartPage);
    context_.marks.MarkAll();
}

void MainMenu::ChooseGameMode(int32_t mode)
{
    // With free choice off, the mode stays unchanged, but the panel still closes.
    if (g_menuState.U8At(MenuState::kFreeChoiceOffset) != 0)
    {
        // A mode chosen under free choice reopens every choice slot.
        for (size_t which = 0; which < MenuState::kChoiceAllowedCount; ++which)
        {
            g_menuState.SetU8At(MenuState::kChoiceAllowedOffset + which, 1);
        }
        // Modes 2 and 3 restart at session 0, and mode 3 also shows the current circuit's flag.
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
            // The shown mode is read before g_gameMode is overwritten, so the header fades from
            // the old mode to the new one.
            const auto shownMode = static_cast<uint32_t>(g_gameMode);
            g_gameMode = static_cast<GameMode>(mode);
            header_.FadeToMode(shownMode, static_cast<uint32_t>(mode));
        }
    }
    // Closes just this panel, releasing its one layer.
    MenuFrame::Close(modePanel_.frame);
    modePanel_.active = false;
    --context_.openLayers;
    context_.selectedEntry = kNoEntry;
}

void MainMenu::ChooseLevel(int32_t level)
{
    // The level is written only while the level choice (slot 1) is allowed; the panel closes and
    // aid locks are reapplied either way.
    if (ChoiceAllowed(1))
    {
        g_menuState.SetU8At(MenuState::kLevelOffset, static_cast<uint8_t>(level));
    }
    MenuFrame::Close(levelPanel_.frame);
    levelPanel_.active = false;
    --context_.openLayers;
    context_.selectedEntry = kNoEntry;
    trees_.ApplyAidLocks();
}

void MainMenu::AnswerQuit(bool yes)
{
    // Both answers close the panel and make the main buttons answer again; only yes sets kQuit,
    // starts the transition and saves the settings.
    mainPanel_.active = true;
    bottomBar_.active = true;
    MenuFrame::Close(quitPanel_.frame);
    quitPanel_.active = false;
    --context_.openLayers;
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
    // A missing save folder is created; if it still cannot be entered, the requester closes again
    // and the menu buttons stay active, though panels closed above stay closed.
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
    // The main buttons and bottom bar stop answering while the requester is open;
    // LoadChampionshipFile makes them answer again.
    mainPanel_.active = false;
    bottomBar_.active = false;
}

void MainMenu::LoadChampionshipFile(int32_t requesterResult)
{
    std::string name;
    // chosen needs both the result passed in and the requester's own result to be accepted, so a
    // cancel never reads a name.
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
    // Reached on cancel and on a successful load: the requester closes and the menu answers again.
    riderPage_.KeepRiderOfClass();
    context_.selectedEntry = kNoEntry;
    mainPanel_.active = true;
    bottomBar_.active = true;
    g_fileRequester.Close();
    context_.marks.MarkAll();
    // A cancel ends here; only a load goes on to leave for the session.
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
    // The time limit is always on for a loaded game; unlike LeaveForSession, no seed, transition
    // or settings save happens here.
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, 1);
}

void MainMenu::CycleWeather()
{
    // Weather cycles 0, 1, 2, 0; for example, a stored 2 gives (2 + 1) % 3 = 0.
    const uint8_t weather =
        static_cast<uint8_t>((g_menuState.U8At(MenuState::kWeatherOffset) + 1) % 3);
    g_menuState.SetU8At(MenuState::kWeatherOffset, weather);
    // Every session slot gets the same weather, and the session index resets before the conditions
    // are rolled again.
    for (size_t session = 0; session < MenuState::kSessionSlotCount; ++session)
    {
        g_menuState.SetU8At(MenuState::kSessionWeatherOffset + session, weather);
    }
    g_menuState.SetU32At(MenuState::kSessionOffset, 0);
    RollWeatherConditions(g_menuState);
    UpdateElement(kCircuitPage);
    // Only this fixed rectangle is repainted, not the whole page.
    context_.marks.Mark(300, 252, 500, 288);
}

void MainMenu::OpenCircuitInfo()
{
    page_ = kCircuitInfoPage;
    bottomBar_.active = false;
    g_menuState.SetU32At(MenuState::kSessionOffset, 0);
    // The gadget list is emptied before the info screen builds its gadgets into it.
    infoPagePanel_.frame.gadgets.head = nullptr;
    CircuitInfoScreen::Open(infoPagePanel_.frame.gadgets, g_menuState, 0);
    infoPagePanel_.shown = infoPagePanel_.active = true;
    context_.marks.MarkAll();
}

void MainMenu::CloseCircuitInfo()
{
    SetMenuBackground(kCircuitScreen);
    infoPagePanel_.shown = infoPagePanel_.active = false;
    // The flag is shown again for the current circuit when returning to the page.
    g_menuFlag.ShowNationOf(Offset(MenuState::kCircuitOffset));
    UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    bottomBar_.active = true;
    context_.marks.MarkAll();
}

void MainMenu::OpenRiderOverview()
{
    mainPanel_.shown = mainPanel_.active = false;
    overviews_.OpenRiderOverview(
        std::min<uint32_t>(context_.kept.U32At(MenuState::kBikeClassOffset), 2));
    page_ = kRiderOverviewPage;
    preview_.Show(false);
    UpdateElement(0);
    context_.marks.MarkAll();
}

void MainMenu::OpenCircuitOverview()
{
    overviews_.OpenCircuitOverview();
    page_ = kCircuitOverviewPage;
    UpdateElement(0);
    mainPanel_.shown = mainPanel_.active = false;
    context_.marks.MarkAll();
}

void MainMenu::PickRiderTile(int32_t rider)
{
    // Picking a tile sets the rider and returns; Escape returns through ReturnToRiderPage without
    // changing it.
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
    UpdateElement(kRiderPage);
    page_ = kRiderPage;
    context_.marks.MarkAll();
}

void MainMenu::PickCircuitTile(int32_t circuit)
{
    // The settings and g_circuitIndex take the circuit together, then its weather is rolled again.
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
    UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    mainPanel_.shown = mainPanel_.active = true;
    context_.marks.MarkAll();
}

void MainMenu::LoadClassSetups()
{
    // Riders load first, then the bike set-ups for g_bikeClass, then the set-up is written out.
    LoadClassRiders();
    g_raceContext.LoadClassBikeSetups(g_archiveMenu, g_bikeClass);
    SerializeBikeSetup(false);
}

void MainMenu::StepChoice(int32_t delta)
{
    // Previous and Next act only while the rider or circuit entry is selected; otherwise nothing
    // happens.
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
    // A stored class above 2 counts as 2, so the order is 0 to 1, 1 to 2, and 2 to 0.
    const uint32_t oldClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
    const uint32_t newClass = (oldClass + 1) % 3;
    // The current rider is kept for the old class before the class changes.
    riderPage_.KeepRiderOfClass();
    g_menuState.SetU32At(MenuState::kBikeClassOffset, newClass);
    LoadClassSetups();
    header_.StartClassSlide();
    // The new class's kept rider is capped at RidersOfClass() - 1, read after LoadClassSetups has
    // loaded the new class's riders; for example, a kept 9 with 8 riders gives 7.
    const int32_t rider = std::min(riderPage_.RiderOfClass(newClass), RidersOfClass() - 1);
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    riderPage_.ShowRider();
    UpdateElement(kRiderPage);
}
