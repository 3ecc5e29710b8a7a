#pragma once

// The main menu: the screen the player sees after start-up and after every session. It picks
// the game mode, the level, the rider and the circuit, and starts the chosen session or quits.
// The main routine builds it on its stack for each visit, enters it, steps it once a frame
// after pumping the window's messages, and leaves it.
//
// Drawing is incremental: every change marks its rectangle in the repaint lists of both video
// buffers, and a frame draws the back buffer's list, flips, and draws the other list into the
// new back buffer. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/settings/MenuState.h"
#include "framework/MenuFrame.h"
#include "framework/ScreenTransition.h"
#include "frontend/mainmenu/BikePreview.h"
#include "frontend/mainmenu/BottomBar.h"
#include "frontend/mainmenu/ChoiceOverviews.h"
#include "frontend/mainmenu/CircuitPage.h"
#include "frontend/mainmenu/CoveredPageParts.h"
#include "frontend/mainmenu/EntryMarker.h"
#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/MainMenuFlow.h"
#include "frontend/mainmenu/MenuAnimation.h"
#include "frontend/mainmenu/OptionTrees.h"
#include "frontend/mainmenu/OptionTreesView.h"
#include "frontend/mainmenu/PageHeader.h"
#include "frontend/mainmenu/RiderPage.h"
#include "frontend/mainmenu/SetupScreenVisit.h"
#include "frontend/mainmenu/StartNumber.h"
#include "frontend/mainmenu/StartPanels.h"
#include "frontend/netlobby/NetLobbyPages.h"
#include "toolkit/Gadget.h"
#include "toolkit/MenuPointer.h"

class NetSession;

class MainMenu
{
public:
    // Step results: the main routine's session-loop codes.
    static constexpr int32_t kStay = MainMenuFlow::kStay;
    static constexpr int32_t kSessionChosen = MainMenuFlow::kSessionChosen;
    static constexpr int32_t kQuit = MainMenuFlow::kQuit;

    using enum MainMenuPage;
    using enum MainMenuEntry;

    MainMenu() = default;
    // A menu whose network panel opens the lobby pages on this session.
    MainMenu(NetLobby& lobby, NetSession& session);
    virtual ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Loads the menu's pictures and shows the start page; false when the background cannot
    // be read.
    bool Enter();
    // One frame; frameSeconds is the real time since the previous frame.
    int32_t Step(float frameSeconds);
    void Leave();
    // Back to the start page after a session or a cancelled session menu.
    void ResetToStartScreen();

    int32_t CurrentPage() const { return flow_.Page(); }
    int32_t SelectedEntry() const { return context_.selectedEntry; }
    int32_t Result() const { return flow_.Result(); }
    GameMode ChosenMode() const { return flow_.ChosenMode(); }
    bool IsModePanelOpen() const { return panels_.ModePanel().frame.open; }
    bool IsLevelPanelOpen() const { return panels_.LevelPanel().frame.open; }
    bool IsQuitPanelOpen() const { return panels_.QuitPanel().frame.open; }
    bool IsInfoPanelOpen() const { return panels_.InfoPanel().frame.open; }
    bool IsPreviewShown() const { return preview_.Shown(); }
    bool IsSetupScreenOpen() const { return setupVisit_.IsOpen(); }
    bool IsTransitionRunning() const { return transition_.IsRunning(); }
    bool IsOptionPanelOpen(OptionPanelId id) const { return trees_.IsOpen(id); }
    bool IsOnLobbyPage() const { return flow_.IsOnLobbyPage(); }

    // The key listener while a menu runs: a key for the waiting control row.
    static int32_t OnKey(uint32_t kind, uint32_t virtualKey);
    // A new run of the game: its first menu plays the intro track again.
    static void ResetFirstVisit();

private:
    int32_t UpdateFrame(float frameSeconds);
    void HandleInput();
    void Dispatch(Gadget& gadget);
    void PresentFrame();
    void DrawPage(const DirtyRectList& list);
    // What every page below the circuit information shows.
    void DrawBasePage(bool drawnNow);
    // The menu flag and the bike preview, over the buffer being drawn now (drawnNow: the
    // list drawn is that buffer's).
    void DrawScene(bool drawnNow) const;
    void DrawPointer(bool drawnNow) const;

    void BuildGadgets();
    const DirtyRectList& DrawnList();
    void LoadPictures();
    void FreePictures();

    MainMenuContext context_;
    size_t drawnList_ = 0;  // the list of the buffer being drawn now
    MenuPointer pointer_;
    ScreenTransition transition_;
    MenuAnimation animation_;

    StartNumber startNumber_;
    PageHeader header_{context_};
    EntryMarker marker_{context_};

    BottomBar bottomBar_{context_};
    StartPanels panels_{context_};
    ChoiceOverviews overviews_{context_};
    std::array<Gadget, kMainButtonCount> mainButtons_{};
    BikePreview preview_;
    RiderPage riderPage_{context_, preview_};
    CircuitPage circuitPage_{context_};
    SetupScreenVisit setupVisit_{context_};

    int32_t redrawCount_ = 2;
    bool screenActive_ = false;
    bool entered_ = false;

    OptionTrees trees_{context_, [this](int32_t input) { flow_.OnNetworkPanel(input); }};
    OptionTreesView treesView_{context_, trees_};
    CoveredPageParts coveredParts_;

    static bool s_firstVisit;

    std::optional<NetLobbyPages> lobbyPages_;
    NetSession* session_ = nullptr;
    uint32_t frameCounter_ = 0;

    MainMenuFlow flow_{{context_, header_, bottomBar_, panels_, trees_, overviews_, preview_,
                        riderPage_, circuitPage_, setupVisit_, transition_, lobbyPages_}};
};

// The running main menu, for its key listener.
extern MainMenu* g_mainMenu;
