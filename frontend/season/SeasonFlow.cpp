/*
 * Runs the sessions the player chooses, in a loop. Before each session a menu page runs: the ghost
 * page for a ghost race, the calendar for a weekend, and none in other modes. Then the session
 * starts, the pre-race screen runs, the caller's runner rides the session, and a weekend moves on
 * to its next session or round. The mode, circuit, class and session index pass between these
 * steps in g_menuState. The loop stops when a page is left, the racing line is not read, the
 * runner returns false, the game quits or the weekend ends.
 */
#include "frontend/season/SeasonFlow.h"

#include <algorithm>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/window/FrameTime.h"
#include "app/window/OutputWindow.h"
#include "core/util/RuntimeRandom.h"
#include "frontend/SessionChoices.h"
#include "frontend/pitbox/PitBoxEntry.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/CircuitStems.h"
#include "frontend/season/PreRaceScreen.h"
#include "frontend/season/SessionCountdown.h"
#include "frontend/season/SessionStart.h"
#include "frontend/season/SessionWeather.h"
#include "frontend/season/WeekendSessions.h"
#include "frontend/season/WeekendStart.h"
#include "race/RaceContext.h"
#include "setup/SetupScreenEntry.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

namespace
{
bool IsWeekend(GameMode mode)
{
    return mode == GameMode::GrandPrix || mode == GameMode::Championship ||
           mode == GameMode::ChampionshipSeries;
}

bool IsGameQuitting()
{
    const OutputWindow* window = MainWindow();
    // With no main window the game does not count as quitting.
    return window != nullptr && window->IsQuitting();
}

GameMode ChosenMode()
{
    return static_cast<GameMode>(g_menuState.U32At(MenuState::kGameModeOffset));
}

// The menu archive and fonts for a screen between sessions, given back when it is left.
class MenuScreenResources
{
public:
    MenuScreenResources()
    {
        g_renderDevice.SetArchive(g_archiveMenu);
        LoadMenuFonts();
    }
    ~MenuScreenResources()
    {
        // Given back in the reverse of the constructor's order: fonts first, then the render
        // device's resources.
        FreeMenuFonts();
        g_renderDevice.CleanUp();
        g_renderDevice.Reset();
    }
    // Not copyable, so each screen gives its resources back exactly once.
    MenuScreenResources(const MenuScreenResources&) = delete;
    MenuScreenResources& operator=(const MenuScreenResources&) = delete;
};

// A weekend begins with the weather of its sessions.
void RollWeekendWeather()
{
    const size_t circuit = ToIndex(CircuitOrChosen(
        static_cast<int32_t>(g_menuState.U32At(MenuState::kCircuitOffset)), CircuitId::ShahAlam));
    // The weather is rolled from session 0, so all of the weekend's sessions get it at once.
    RollSessionWeather(g_menuState, ChosenMode(), 0, circuit, CircuitTexts()[circuit].climate,
                       RuntimeRand);
}

// The ghost page until the player rides (with the chosen ghost or none) or leaves.
bool RunGhostPage(LoadedGhost& ghost)
{
    // Declared before the menu, so it is destroyed after it: the menu is taken down while the
    // archive and fonts are still there.
    const MenuScreenResources resources;
    PitBoxMenu menu(GamePitBoxContext(ghost));
    const int32_t result = RunPitBoxPage(menu, PitBoxMenu::kGhostPage, SessionWords{});
    menu.Leave();
    return result == PitBoxMenu::kContinue;
}

// The ghost of a ghost race lives as long as the sessions run; the race object only borrows it.
class GhostOfSessions
{
public:
    // The ghost is cleared from g_race on every return from RunChosenSessions, because this object
    // lives for the whole loop.
    ~GhostOfSessions() { ghost.Clear(g_race); }
    LoadedGhost ghost;
};

// The calendar names the player's rider, before the first session has loaded the class's riders
// and after a loaded championship may have changed the class.
void LoadClassRiders()
{
    // A stored class past the last one is clamped to kBikeClassCount - 1 rather than used out of
    // range.
    g_bikeClass =
        static_cast<BikeClass>(std::min<uint32_t>(g_menuState.U32At(MenuState::kBikeClassOffset),
                                                  static_cast<uint32_t>(kBikeClassCount - 1)));
    g_raceContext.LoadRiderProfiles();
}

SessionMenuChoice RunCalendar(PitBoxMenu& menu)
{
    // A loaded championship returns ShowAgain. The page then opens again with that championship's
    // class riders, circuit and session.
    for (;;)
    {
        LoadClassRiders();
        // Its header names the weekend's circuit, also once a round was scored or a
        // championship loaded.
        SetCurrentCircuit(-1);
        const uint32_t session = g_menuState.U32At(MenuState::kSessionOffset);
        const SessionWords words = BetweenSessionWords(session);
        // Every time the page opens again at session 0, the weekend's weather is rolled again.
        if (session == 0)
        {
            RollWeekendWeather();
        }
        const SessionMenuChoice choice =
            ChoiceOfCalendarResult(RunPitBoxPage(menu, PitBoxMenu::kCalendarPage, words));
        if (choice.action != SessionMenuAction::ShowAgain)
        {
            return choice;
        }
    }
}
}  // namespace

SessionMenuChoice ChoiceOfCalendarResult(int32_t result)
{
    // Buttons 1 to 6 ride sessions 0 to 5. For example, result 4 rides session 3. Any other result
    // rides session 0.
    constexpr int32_t kLastSessionButton = 6;
    switch (result)
    {
        case PitBoxMenu::kStay:
            return {.action = SessionMenuAction::Quit};
        case PitBoxMenu::kAbortWeekend:
            return {.action = SessionMenuAction::AbandonWeekend};
        case PitBoxMenu::kChampionshipLoaded:
            return {.action = SessionMenuAction::ShowAgain};
        default:
            break;
    }
    if (result >= 1 && result <= kLastSessionButton)
    {
        return {.action = SessionMenuAction::Ride, .session = static_cast<uint32_t>(result - 1)};
    }
    return {.action = SessionMenuAction::Ride, .session = 0};
}

// Returns whether a session should start. Modes that are neither a ghost race nor a weekend start
// one at once.
bool RunSessionMenu(LoadedGhost& ghost)
{
    const GameMode mode = ChosenMode();
    if (mode == GameMode::GhostRace)
    {
        return RunGhostPage(ghost);
    }
    if (!IsWeekend(mode))
    {
        return true;
    }
    SessionMenuChoice choice;
    {
        const MenuScreenResources resources;
        PitBoxMenu menu(GamePitBoxContext(ghost));
        choice = RunCalendar(menu);
        menu.Leave();
    }
    switch (choice.action)
    {
        case SessionMenuAction::Ride:
            g_race.sessionsToSkip = choice.session;
            return true;
        case SessionMenuAction::AbandonWeekend:
            // Abandoning resets the session index, so the next weekend starts at session 0.
            // Quitting keeps it.
            g_menuState.SetU32At(MenuState::kSessionOffset, 0);
            return false;
        default:
            return false;
    }
}

// Returns whether another session follows. Sessions before the race step on by one. After a Grand
// Prix race the index goes back to 0 and the loop stops. A championship moves to its next round
// and goes on while the circuit index is at most kLastChampionshipRound.
bool AdvanceAfterSession(MenuState& settings, GameMode mode)
{
    if (!IsWeekend(mode))
    {
        return false;
    }
    const uint32_t session = settings.U32At(MenuState::kSessionOffset);
    if (session < kRaceSession)
    {
        settings.SetU32At(MenuState::kSessionOffset, session + 1);
        return true;
    }
    if (mode == GameMode::GrandPrix)
    {
        settings.SetU32At(MenuState::kSessionOffset, 0);
        return false;
    }
    AdvanceChampionshipRound(settings);
    return settings.U32At(MenuState::kCircuitOffset) <= kLastChampionshipRound;
}

int32_t RunPreRaceScreen()
{
    const MenuScreenResources resources;
    // This stays the result if PumpMessages ends the loop before the screen decides.
    int32_t result = PreRaceScreen::kBackToMenus;
    {
        const bool engineConditionsAfterwards =
            g_menuState.U8At(MenuState::kEngineTuningOffset) == 0;
        PreRaceScreen screen(CreatePlayerSetupScreen(g_language, engineConditionsAfterwards,
                                                     GameSessionCountdown()));
        screen.Enter();
        while (PumpMessages())
        {
            // The frame time is stepped before each Step, so the screen gets this frame's
            // g_realFrameDt.
            StepFrameTime();
            const int32_t step = screen.Step(g_realFrameDt);
            if (step != PreRaceScreen::kStay)
            {
                result = step;
                break;
            }
        }
        screen.Leave();
    }
    return result;
}

void RunChosenSessions(const RaceSessionRunner& raceSession)
{
    // Held outside the loop, so the ghost survives from one session to the next.
    GhostOfSessions sessions;
    for (;;)
    {
        if (!RunSessionMenu(sessions.ghost))
        {
            return;
        }
        // A championship loaded in the pit box may have changed the mode.
        const GameMode mode = ChosenMode();
        const SessionStart start =
            StartSession(g_raceContext, g_menuState, g_lastFrameMs, g_archiveData, g_archiveMenu);
        // The conditions are checked in order. The pre-race screen opens only if the racing line
        // was read, and the runner rides only if the player started.
        if (!start.lineRead || RunPreRaceScreen() != PreRaceScreen::kStartSession ||
            !raceSession(start) || IsGameQuitting())
        {
            return;
        }
        // This uses the mode read before the session ran.
        if (!AdvanceAfterSession(g_menuState, mode))
        {
            return;
        }
    }
}
