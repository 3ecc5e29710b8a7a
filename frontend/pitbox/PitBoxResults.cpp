/*
 * Shows the pit box result pages after a session. ShowSessionResults picks the pages from the
 * mode, the session number, whether the player was classified and whether the championship was
 * won, then loads the menu archive, fonts, sounds and music, runs the pages in order on one menu,
 * and afterwards releases them and resets the render device. A race-again result on any page sets
 * g_raceAgain, which also makes the next call return at once.
 */
#include "frontend/pitbox/PitBoxResults.h"

#include "app/archive/ArchiveSet.h"
#include "app/config/ConfigFile.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "app/window/FrameTime.h"
#include "app/window/OutputWindow.h"
#include "frontend/SessionChoices.h"
#include "frontend/pitbox/PitBoxEntry.h"
#include "frontend/season/ChampionshipTable.h"
#include "net/NetSession.h"
#include "race/RaceContext.h"
#include "sound/CdMusic.h"
#include "sound/MoviePlayer.h"
#include "sound/SoundManager.h"
#include "toolkit/MenuFonts.h"

namespace
{
// The weekend's race session; the championship modes show the points page only after it.
constexpr uint32_t kRaceSessionNumber = 5;
constexpr const char* kChampionshipWonMovie = "Movies/wm_won.mpg";

// The result pages stop as soon as the window quits or the network session aborts.
bool StillRunning(const OutputWindow& window)
{
    return !window.IsQuitting() && !g_net.IsAborted();
}

void RunResultPages(OutputWindow& window, const SessionResultPages& plan, const SessionWords& words)
{
    LoadedGhost ghost;
    PitBoxMenu menu(ResultsPitBoxContext(ghost));
    for (size_t index = 0; index < plan.pages.size() && StillRunning(window); ++index)
    {
        const int32_t page = plan.pages[index];
        if (page == PitBoxMenu::kPointsPage && plan.titleMovie)
        {
            // The movie takes the screen: the menu gives its scene up first and builds it
            // again for the points.
            menu.Leave();
            PlayMovie(kChampionshipWonMovie, window,
                      g_config.U8At(ConfigBlock::kDisplayOptionOffset) != 0);
            if (!StillRunning(window))
            {
                break;
            }
        }
        // Each page runs until it returns; only kRaceAgain is acted on, the other results just
        // move to the next page.
        if (RunPitBoxPage(menu, page, words) == PitBoxMenu::kRaceAgain)
        {
            g_raceAgain = true;
        }
    }
    // Reached also after a break, so the menu always gives its scene up before ShowSessionResults
    // frees the fonts.
    menu.Leave();
}
}  // namespace

PitBoxContext ResultsPitBoxContext(LoadedGhost& ghost)
{
    PitBoxContext context = GamePitBoxContext(ghost);
    // Same as the in-game context but flagged as scored, so the menu treats the session as over.
    context.sessionScored = true;
    return context;
}

SessionResultPages ResultPagesOf(GameMode mode, uint32_t session, bool playerClassified,
                                 bool championshipWon)
{
    // Example: grand prix session 3 gives the times page, session 6 none; championship session 5
    // gives times then points, with the movie only if the title was won.
    const std::vector<int32_t> times = {PitBoxMenu::kTimesPage};
    switch (mode)
    {
        case GameMode::Race:
            return {.pages = playerClassified ? times : std::vector<int32_t>{}};
        case GameMode::GrandPrix:
            return {.pages = session <= kRaceSessionNumber ? times : std::vector<int32_t>{}};
        case GameMode::Championship:
        case GameMode::ChampionshipSeries:
            if (session == kRaceSessionNumber)
            {
                return {.pages = {PitBoxMenu::kTimesPage, PitBoxMenu::kPointsPage},
                        .titleMovie = championshipWon};
            }
            return {.pages = session < kRaceSessionNumber ? times : std::vector<int32_t>{}};
        case GameMode::NetworkRace:
            return {.pages = {PitBoxMenu::kTimesPage, PitBoxMenu::kSeriesPage}};
        default:
            // An empty plan makes ShowSessionResults return before loading anything.
            return {};
    }
}

void ShowSessionResults(OutputWindow& window)
{
    if (g_demoRace || g_raceAgain || !StillRunning(window))
    {
        return;
    }
    StartSessionCountdown();
    const GameMode mode = g_gameMode;
    const uint32_t session = g_menuState.U32At(MenuState::kSessionOffset);
    // The modulo keeps the index inside sessionRanks; a rank of zero or more counts as classified.
    const uint32_t player = g_playerRider.load(std::memory_order_relaxed) % kRiderCount;
    const SessionResultPages plan =
        ResultPagesOf(mode, session, g_standings.sessionRanks[player] >= 0, IsChampionshipWon());
    if (plan.pages.empty())
    {
        return;
    }
    // One read decides both loading and releasing the menu sounds, so the two always match.
    const bool sound = g_soundEnabled.load(std::memory_order_relaxed);
    g_renderDevice.SetArchive(g_archiveMenu);
    LoadMenuFonts();
    if (sound)
    {
        g_soundManager.LoadMenuSounds();
    }
    SelectMusicTrack(MusicSituation::RaceMenu, g_lastFrameMs & 0xFF);
    RunResultPages(window, plan, InRaceWords(mode, session));
    if (sound)
    {
        g_soundManager.ReleaseMenuSounds();
    }
    FreeMenuFonts();
    g_renderDevice.CleanUp();
    g_renderDevice.Reset();
}
