#pragma once

// The main menu's state table: the page shown, whether the start page's layout is up, whether
// the main buttons and the bottom bar show and answer, and the actions a click, Esc or the
// lobby take from page to page, up to the menu's result. It reaches the pages and panels the
// menu owns through their own interfaces, and the menu asks it what to draw and to return.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/game/GameEnums.h"
#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/MenuPanel.h"
#include "frontend/netlobby/NetLobbyPages.h"

class BikePreview;
class BottomBar;
class ChoiceOverviews;
class CircuitPage;
class OptionTrees;
class PageHeader;
class RiderPage;
class ScreenTransition;
class SetupScreenVisit;
class StartPanels;

// The parts of the menu the state table moves between.
struct MainMenuParts
{
    MainMenuContext& context;
    PageHeader& header;
    BottomBar& bottomBar;
    StartPanels& panels;
    OptionTrees& trees;
    ChoiceOverviews& overviews;
    BikePreview& preview;
    RiderPage& riderPage;
    CircuitPage& circuitPage;
    SetupScreenVisit& setupVisit;
    ScreenTransition& transition;
    std::optional<NetLobbyPages>& lobbyPages;
};

class MainMenuFlow
{
public:
    // The menu's results: the main routine's session-loop codes.
    static constexpr int32_t kStay = 0;
    static constexpr int32_t kSessionChosen = 1;
    static constexpr int32_t kQuit = 2;

    explicit MainMenuFlow(const MainMenuParts& parts);

    // The start page with its buttons, as a visit begins.
    void Enter();
    // Back to the start page after a session or a cancelled session menu.
    void ResetToStartScreen();

    int32_t Page() const { return page_; }
    bool IsStartLayout() const { return startLayout_; }
    bool IsOnLobbyPage() const { return page_ >= NetLobbyPages::kServerPage; }
    int32_t Result() const { return result_; }
    // The mode the player chose: a race started for watching leaves it as it was.
    GameMode ChosenMode() const;
    bool DrawsPointer() const { return drawPointer_; }
    MenuPanel& MainPanel() { return mainPanel_; }
    MenuPanel& InfoPagePanel() { return infoPagePanel_; }

    // The state table's actions.
    void OnMainButton(int32_t entry);
    void OnBottomButton(size_t button);
    void ChooseGameMode(int32_t mode);
    void ChooseLevel(int32_t level);
    void AnswerQuit(bool yes);
    void CloseInfoPanel();
    void CloseCircuitInfo();
    void PickRiderTile(int32_t rider);
    void PickCircuitTile(int32_t circuit);
    // Esc: closes what is open over the page, else acts as the page's back button.
    void OnEscape();
    // Follows the lobby pages to another page, back to the start page, or into the race.
    void FollowLobby();
    void LoadChampionshipFile(int32_t requesterResult);
    // Follows the network panel as it closes: into the lobby pages, or back to the menu.
    void OnNetworkPanel(int32_t input);

private:
    void StartChosenSession();
    void LeaveForSession();
    void OnBack();
    void CloseOpenPanel();
    void LeaveToStartPage();
    void StepChoice(int32_t delta);
    void NextClass();
    void CycleWeather();
    void OpenCircuitInfo();
    void OpenLoadGame();
    void OpenRealismPanel();
    void OpenOptionsPanel();
    void OpenNetworkPanel();
    // The class's riders and their machines' set-ups, the player's own from "setup.tmp".
    void LoadClassSetups();
    void OpenRiderOverview();
    void OpenCircuitOverview();
    // From an overview to its page, the choice as it stands.
    void ReturnToRiderPage();
    void ReturnToCircuitPage();

    MainMenuContext& context_;
    PageHeader& header_;
    BottomBar& bottomBar_;
    StartPanels& panels_;
    OptionTrees& trees_;
    ChoiceOverviews& overviews_;
    BikePreview& preview_;
    RiderPage& riderPage_;
    CircuitPage& circuitPage_;
    SetupScreenVisit& setupVisit_;
    ScreenTransition& transition_;
    std::optional<NetLobbyPages>& lobbyPages_;

    MenuPanel mainPanel_;
    MenuPanel infoPagePanel_;  // the circuit information page's OK button
    int32_t page_ = kStartPage;
    bool startLayout_ = true;
    int32_t result_ = kStay;
    bool drawPointer_ = true;
    std::optional<GameMode> modeBeforeWatching_;
};
