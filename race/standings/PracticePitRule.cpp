// The pit rule of the timed sessions: a computer rider comes into the pits in his turn, or once
// his tyres are worn and his times stopped improving, when there is room in the pits.

#include <algorithm>

#include "race/BikeRecord.h"
#include "race/CurrentRace.h"
#include "race/RaceAi.h"
#include "race/standings/RaceAttrition.h"
#include "race/standings/RaceStandings.h"

namespace
{
constexpr uint32_t kToThePits = 12;         // rides on to the pit lane's entry
constexpr uint32_t kInThePitLane = 11;      // statuses above it ride in the pit lane
constexpr float kNoTurnBeforeEnd = 360.0f;  // s of the session left for a stop in turn
constexpr uint32_t kLapsBeforeTurns = 2;
constexpr uint32_t kTurnCycle = 13;
constexpr float kWornTyre = 1.2f;  // wear times wear rate: past the tyre's best
constexpr uint32_t kCrewsKeptFree = 3;
}  // namespace

void RaceAttrition::CheckPitRule(uint32_t rider, uint32_t line)
{
    if (rider >= bikes_.size() || line >= RaceStandings::kLines)
    {
        return;
    }
    if (PitsTurnOf(rider) || (TyresDoneFor(rider, line) && !PitsBusyFor(rider)))
    {
        bikes_[rider].raceStatus = kToThePits;
    }
}

// The riders take turns by their number and the laps done, as long as the session lasts: not
// the one the player watches.
bool RaceAttrition::PitsTurnOf(uint32_t rider) const
{
    const StandingsSession& session = standings_.Session();
    const uint32_t lapsDone = std::max<uint32_t>(bikes_[rider].timedLap, 1) - 1;
    const auto circuit = static_cast<uint32_t>(current_.circuitIndex);
    return standings_.pitRuleFlag[rider] != 0 &&
           session.raceTime + kNoTurnBeforeEnd <= standings_.sessionEndTime &&
           lapsDone > kLapsBeforeTurns && rider != session.viewedRider &&
           (lapsDone + circuit) % kTurnCycle == rider % kTurnCycle;
}

// A worn tyre, the section just ridden no better than on the lap before, and the last lap no
// better than the one before it.
bool RaceAttrition::TyresDoneFor(uint32_t rider, uint32_t line) const
{
    const BikeRecord& bike = bikes_[rider];
    const float wear =
        std::max(bike.frontTyreWear * bike.frontWearRate, bike.rearTyreWear * bike.rearWearRate);
    if (!(wear >= kWornTyre))
    {
        return false;
    }
    const auto noBetter = [](const auto& row, size_t lap)
    { return lap >= 1 && row[lap - 1] >= 0 && row[lap] >= row[lap - 1]; };
    const size_t lap = std::min<size_t>(bike.timedLap, RaceStandings::kLapSlots - 1);
    const auto& times = standings_.splitMs[rider];
    return noBetter(times[line], lap) && lap >= 1 &&
           noBetter(times[RaceStandings::kLapRow], lap - 1);
}

// His team mate (the rider beside him by number, who shares his box) stands in the pit lane, or
// too few of the crews are free.
bool RaceAttrition::PitsBusyFor(uint32_t rider) const
{
    const uint32_t mate = rider ^ 1u;
    if (mate < bikes_.size() && mate < standings_.riderCount &&
        standings_.Session().inRace[mate] != 0 && bikes_[mate].raceStatus > kInThePitLane)
    {
        return true;
    }
    const auto free = static_cast<uint32_t>(
        std::count(race_.pitCrewBusy.begin(), race_.pitCrewBusy.end(), uint8_t{0}));
    return free < kCrewsKeptFree;
}
