/*
 * Reads each rider's best times out of the standings' split table and passes them on. They go to
 * the race object's lap records and the circuits' shown record table, or into the settings'
 * weekend tables for a timed session. A weekend race's order goes into the championship table
 * instead.
 */
#include "frontend/season/SessionScoring.h"

#include <algorithm>

#include "frontend/season/ChampionshipTable.h"

namespace
{
constexpr size_t kLapRow = RaceStandings::kLapRow;

// Only times from 1 ms up to below kNoSection count. Zero, negative values and the no-section
// marker become -1.
int32_t TimeOrNone(int32_t ms)
{
    return ms >= 1 && ms < RaceStandings::kNoSection ? ms : -1;
}
}  // namespace

SessionTimes BestTimesOfRider(const RaceStandings& standings, uint32_t rider)
{
    SessionTimes times;
    // A rider out of range gets a default-constructed SessionTimes.
    if (rider >= RaceStandings::kRiders)
    {
        return times;
    }
    // Column 0 of each row is read as the rider's best.
    const auto& rows = standings.splitMs[rider];
    times.lapMs = TimeOrNone(rows[kLapRow][0]);
    for (size_t sector = 0; sector < times.sectorMs.size(); ++sector)
    {
        times.sectorMs[sector] = TimeOrNone(rows[RaceStandings::kSectorRows[sector]][0]);
    }
    return times;
}

void TakeLapRecords(RaceAiSystem& race, const RaceStandings& standings, uint32_t riderCount,
                    BikeClass bikeClass, CircuitId circuit,
                    std::span<CircuitTextRecord, kCircuitCount> texts)
{
    // Clamped, so a rider count larger than the standings table never indexes past it.
    const uint32_t riders = std::min<uint32_t>(riderCount, RaceStandings::kRiders);
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        const int32_t lap = BestTimesOfRider(standings, rider).lapMs;
        // Riders with no lap (-1) are never offered.
        if (lap > 0)
        {
            race.OfferLapRecord(bikeClass, circuit, rider, lap);
        }
    }
    TakeRecordTable(race, texts);
}

void TakeRecordTable(const RaceAiSystem& race, std::span<CircuitTextRecord, kCircuitCount> texts)
{
    for (size_t index = 0; index < kCircuitCount; ++index)
    {
        for (size_t bikeClassIndex = 0; bikeClassIndex < kBikeClassCount; ++bikeClassIndex)
        {
            const int32_t recordMs = race.records.lapMs[bikeClassIndex][index];
            CircuitLapRecord& shown = texts[index].lapRecords[bikeClassIndex];
            // A record is taken only when it is a real time and strictly faster. On a tie the
            // shown holder stays.
            if (recordMs < CircuitRecords::kNoTime && recordMs < shown.timeMs)
            {
                shown.timeMs = recordMs;
                shown.holder = race.records.holder[bikeClassIndex][index];
            }
        }
    }
}

void ScoreWeekendSession(MenuState& settings, uint32_t session, size_t circuit, BikeClass bikeClass,
                         const RaceStandings& standings, const SimulatedSessionInputs& simulation,
                         const RandomSource& random)
{
    if (session < kTimedSessions)
    {
        bool anyTime = false;
        for (uint32_t rider = 0; rider < MenuState::kRiders; ++rider)
        {
            const SessionTimes times = BestTimesOfRider(standings, rider);
            StoreRiderTimes(settings, session, rider, times);
            // A single rider with a lap makes the session count as ridden.
            anyTime = anyTime || times.lapMs > 0;
        }
        if (anyTime)
        {
            SortStoredSession(settings, session);
        }
        else
        {
            // Nobody set a lap, so the whole session is simulated into the settings instead.
            SimulateTimedSession(settings, session, simulation, true, random);
        }
        return;
    }
    const uint32_t field = settings.U32At(MenuState::kFieldMaskOffset);
    std::array<bool, MenuState::kRiders> tookPart{};
    for (uint32_t rider = 0; rider < MenuState::kRiders; ++rider)
    {
        // Bit n of the field mask marks rider n. For example, mask 0b101 means riders 0 and 2 took
        // part.
        tookPart[rider] = ((field >> rider) & 1) != 0;
    }
    EnterRacePlaces(settings, circuit, RidersOfClass(bikeClass), standings.gridOrder,
                    standings.sessionRanks, tookPart);
}
