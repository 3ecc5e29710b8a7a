#pragma once

// The pit rule of the timed sessions: a computer rider comes into the pits in his turn, or once
// his tyres are worn and his times stopped improving, when there is room in the pits. Questions
// over the standings' tables, the bike records and the pit crews, which RaceAttrition asks as a
// rider crosses a timing line.

#include <array>
#include <cstdint>
#include <span>

#include "race/standings/RaceStandings.h"

struct BikeRecord;

namespace pit_rule
{
// The riders take turns by their number and the laps done, as long as the session lasts: not
// the one the player watches. circuit: the current race's circuit index.
bool PitsTurnOf(uint32_t rider, const BikeRecord& bike, const RaceStandings& standings,
                uint32_t circuit);

// A worn tyre, the section ending at line no better than on the lap before, and the last lap
// no better than the one before it. times: the rider's rows of the standings' splitMs.
bool TyresDoneFor(const BikeRecord& bike,
                  std::span<const std::array<int32_t, RaceStandings::kLapSlots>> times,
                  uint32_t line);

// His team mate (the rider beside him by number, who shares his box) stands in the pit lane, or
// too few of the crews are free. field: the session's riders; inRace by rider.
bool PitsBusyFor(uint32_t rider, std::span<const BikeRecord> field, std::span<const uint8_t> inRace,
                 std::span<const uint8_t> crewsBusy);
}  // namespace pit_rule
