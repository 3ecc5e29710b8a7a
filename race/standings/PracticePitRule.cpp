/*
 * Answers the three pit-rule questions as pure functions over the records passed in; none of them
 * writes anything. The turn rotates riders by number, laps done and circuit. The tyre test needs a
 * worn tyre and two times that stopped improving. The busy test looks at the team mate and at the
 * free crews.
 */
#include "race/standings/PracticePitRule.h"

#include <algorithm>

#include "race/BikeRecord.h"

namespace
{
constexpr uint32_t kInThePitLane = 11;      // statuses above it ride in the pit lane
constexpr float kNoTurnBeforeEnd = 360.0f;  // s of the session left for a stop in turn
constexpr uint32_t kLapsBeforeTurns = 2;
constexpr uint32_t kTurnCycle = 13;
constexpr float kWornTyre = 1.2f;  // wear times wear rate: past the tyre's best
constexpr uint32_t kCrewsKeptFree = 3;
}  // namespace

namespace pit_rule
{
bool PitsTurnOf(uint32_t rider, const BikeRecord& bike, const RaceStandings& standings,
                uint32_t circuit)
{
    const StandingsSession& session = standings.Session();
    // Clamping to 1 before subtracting keeps a timedLap of 0 from wrapping; laps 0 and 1 both
    // count as none done.
    const uint32_t lapsDone = std::max<uint32_t>(bike.timedLap, 1) - 1;
    // Example: rider 5 on circuit 2 has his turn at 3 laps done, since (3 + 2) % 13 = 5, and again
    // at 16.
    return standings.pitRuleFlag[rider] != 0 &&
           session.raceTime + kNoTurnBeforeEnd <= standings.sessionEndTime &&
           lapsDone > kLapsBeforeTurns && rider != session.viewedRider &&
           (lapsDone + circuit) % kTurnCycle == rider % kTurnCycle;
}

bool TyresDoneFor(const BikeRecord& bike,
                  std::span<const std::array<int32_t, RaceStandings::kLapSlots>> times,
                  uint32_t line)
{
    const float wear =
        std::max(bike.frontTyreWear * bike.frontWearRate, bike.rearTyreWear * bike.rearWearRate);
    // Written negated so that a NaN wear also counts as not worn.
    if (!(wear >= kWornTyre))
    {
        return false;
    }
    // A time is no better only when the lap before it was recorded (not negative) and was not
    // beaten.
    const auto noBetter = [](const auto& row, size_t lap)
    { return lap >= 1 && row[lap - 1] >= 0 && row[lap] >= row[lap - 1]; };
    const size_t lap = std::min<size_t>(bike.timedLap, RaceStandings::kLapSlots - 1);
    // The lap row is checked one lap earlier, so this side needs at least two laps timed.
    return noBetter(times[line], lap) && lap >= 1 &&
           noBetter(times[RaceStandings::kLapRow], lap - 1);
}

bool PitsBusyFor(uint32_t rider, std::span<const BikeRecord> field, std::span<const uint8_t> inRace,
                 std::span<const uint8_t> crewsBusy)
{
    // Riders pair by number as 0 with 1, 2 with 3, and so on.
    const uint32_t mate = rider ^ 1u;
    if (mate < field.size() && inRace[mate] != 0 && field[mate].raceStatus > kInThePitLane)
    {
        return true;
    }
    // A zero entry is a free crew; fewer than three free counts as busy.
    const auto free =
        static_cast<uint32_t>(std::count(crewsBusy.begin(), crewsBusy.end(), uint8_t{0}));
    return free < kCrewsKeptFree;
}
}  // namespace pit_rule
