/*
 * Scores the session that has just ended, choosing the work by game mode. Lap records are taken
 * first in every mode. A single race then either projects the riders still running, when the
 * player is classified, or simulates the rest of the race. The weekend modes simulate the rest of
 * a left race only in the race session, then score the weekend session from simulated-session
 * inputs. A network race projects the running riders when offline or hosting, then enters the
 * places into the settings record. Every other mode gets lap records only.
 */
#include "frontend/season/FinishedSession.h"

#include <array>

#include "app/game/CurrentRace.h"
#include "core/util/RuntimeRandom.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/RaceCompletion.h"
#include "frontend/season/SessionScoring.h"
#include "net/NetSession.h"
#include "race/RaceContext.h"
#include "toolkit/MenuTexts.h"

namespace
{
// The simulated sessions ride the circuit's shown lap record of the class, a third a sector.
std::array<int32_t, 3> ReferenceSectors(const CircuitTextRecord& text, BikeClass bikeClass)
{
    const int32_t lap = text.lapRecords[ToIndex(bikeClass)].timeMs;
    // With no positive record the sectors are zero. Integer division drops the remainder: a 100000
    // ms record gives 33333 per sector, 99999 ms in all.
    const int32_t sector = lap > 0 ? lap / 3 : 0;
    return {sector, sector, sector};
}

// A bike that stands still after the race was left goes no further.
constexpr float kStandingSpeed = 0.02f;
// Laps beyond ten minutes are no reference: a circuit without a record.
constexpr int32_t kLongestReferenceLapMs = 600000;
constexpr int32_t kFallbackReferenceLapMs = 120000;

// The circuit's record of the class, else the session's fastest lap.
int32_t ReferenceLapMs(const CircuitTextRecord& text)
{
    // Both candidates are widened to 64 bits before the range check. For example, a record of 0
    // with a session best of 95000 gives 95000. When neither lies strictly between 0 and 600000,
    // the result is 120000.
    for (const int64_t lap :
         {int64_t{text.lapRecords[ToIndex(g_bikeClass)].timeMs}, int64_t{g_standings.fastestLapMs}})
    {
        if (lap > 0 && lap < kLongestReferenceLapMs)
        {
            return static_cast<int32_t>(lap);
        }
    }
    return kFallbackReferenceLapMs;
}

// The riders still on the track when the race was left ride to the flag in simulation.
void CompleteLeftRace(const CircuitTextRecord& text)
{
    const int32_t referenceLapMs = ReferenceLapMs(text);
    // With no fastest lap in the standings this is 0, so BaseLapMs takes the weather-scaled
    // reference alone.
    const int32_t fastestRiddenMs = g_standings.fastestLapMs != RaceStandings::kNoFastestLap
                                        ? static_cast<int32_t>(g_standings.fastestLapMs)
                                        : 0;
    std::array<bool, kRiderCount> inField{};
    std::array<bool, kRiderCount> stopped{};
    std::array<int32_t, kRiderCount> baseLapMs{};
    for (size_t rider = 0; rider < kRiderCount; ++rider)
    {
        // A rider counts as in the field when its inRace entry is nonzero. It counts as stopped
        // when its bike is slower than kStandingSpeed.
        inField[rider] = g_race.inRace[rider] != 0;
        stopped[rider] = g_bikes[rider].speed < kStandingSpeed;
        baseLapMs[rider] =
            BaseLapMs(referenceLapMs, g_weather, g_riderProfiles[rider].paceBase, fastestRiddenMs);
    }
    // The simulation draws its randomness from RuntimeRand, so the same standings can finish
    // differently on each call.
    CompleteRaceBySimulation(g_standings,
                             {.laps = g_race.totalLaps,
                              .networkStart = g_gameMode == GameMode::NetworkRace,
                              .inField = inField,
                              .stopped = stopped,
                              .baseLapMs = baseLapMs},
                             RuntimeRand);
}

// The riders still on the track get the time they would have needed from where they are.
void ProjectLeftRace()
{
    std::array<bool, kRiderCount> inField{};
    for (size_t rider = 0; rider < kRiderCount; ++rider)
    {
        inField[rider] = g_race.inRace[rider] != 0;
    }
    // The projection ends at the standings' start node, which stands for the finish line here.
    ProjectRunningRiders(g_standings,
                         {.laps = g_race.totalLaps,
                          .bikeClass = g_bikeClass,
                          .line = &g_race,
                          .finishNode = g_standings.startNode,
                          .bikes = g_bikes,
                          .inField = inField},
                         RuntimeRand);
}
}  // namespace

void ScoreFinishedRace()
{
    // The count of sessions to skip is cleared on every call, whatever the mode.
    g_race.sessionsToSkip = 0;
    const std::span<CircuitTextRecord, kCircuitCount> texts = CircuitTexts();
    TakeLapRecords(g_race, g_standings, g_riderCount, g_bikeClass, g_circuitIndex, texts);

    const CircuitTextRecord& text = texts[ToIndex(g_circuitIndex)];
    // The player index is wrapped modulo kRiderCount before it indexes sessionRanks.
    const uint32_t player = g_playerRider.load(std::memory_order_relaxed) % kRiderCount;
    switch (g_gameMode)
    {
        case GameMode::Race:
            // A rank of zero or more means the player is already classified, so only the riders
            // still running need projecting. Otherwise the rest of the race is simulated.
            if (g_standings.sessionRanks[player] >= 0)
            {
                ProjectLeftRace();
            }
            else
            {
                CompleteLeftRace(text);
            }
            break;
        case GameMode::GrandPrix:
        case GameMode::Championship:
        case GameMode::ChampionshipSeries:
        {
            // Only the race session of a weekend is completed by simulation. Training, qualifying
            // and warm-up go straight to scoring.
            if (g_menuState.U32At(MenuState::kSessionOffset) == kRaceSession)
            {
                CompleteLeftRace(text);
            }
            // Each rider's race status and pace base are copied into arrays for the
            // simulated-session inputs.
            std::array<uint32_t, kRiderCount> status{};
            std::array<float, kRiderCount> rating{};
            for (size_t rider = 0; rider < kRiderCount; ++rider)
            {
                status[rider] = g_bikes[rider].raceStatus;
                rating[rider] = g_riderProfiles[rider].paceBase;
            }
            const SimulatedSessionInputs simulation{
                .referenceSectorMs = ReferenceSectors(text, g_bikeClass),
                .weather = g_weather,
                .difficulty = g_difficulty,
                .raceStatus = status,
                .rating = rating};
            // The weekend scorer receives the session number read from the settings record, the
            // same value tested above.
            ScoreWeekendSession(g_menuState, g_menuState.U32At(MenuState::kSessionOffset),
                                ToIndex(g_circuitIndex), g_bikeClass, g_standings, simulation,
                                RuntimeRand);
            break;
        }
        case GameMode::NetworkRace:
            // A client's standings are the host's result, complete already.
            if (!g_net.IsActive() || g_net.IsHost())
            {
                ProjectLeftRace();
            }
            // Places are entered on host and client alike, from whatever standings this machine
            // now holds.
            EnterNetworkPlaces(g_menuState, ToIndex(g_circuitIndex), g_standings.positionTable,
                               g_standings.sessionRanks);
            break;
        // Any other mode gets only the lap records taken above.
        default:
            break;
    }
}
