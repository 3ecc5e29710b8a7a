#pragma once

// The orders of the riders that the standings keep, over tables indexed by rider: by best lap,
// by a progress key, and the finishers of one lap group by their times. A position counts from
// 1; a place table maps position - 1 to a rider, -1 = empty.

#include <cstddef>
#include <cstdint>
#include <span>

namespace standings_order
{
// Positions of the entered riders by best lap (> 0; none = untimed): the fastest first, a
// shared time to the lower rider number, the untimed behind every timed rider by number. A
// rider not entered keeps his position.
void PlaceByBestLap(std::span<const int32_t> bestLaps, std::span<const bool> entered,
                    std::span<int32_t> positions);

// The place table from the positions, the lowest rider number taking a shared place.
void TablePlaces(std::span<const int32_t> positions, std::span<int32_t> table);

// The place table of the riders in the race, the highest rider number taking a shared place.
void TableRacingPlaces(std::span<const int32_t> positions, std::span<const uint8_t> inRace,
                       std::span<int32_t> table);

// The positions from the first `count` places of the table as it stands, then those places
// sorted by key, highest first, equal keys keeping their order. A table that names a rider
// twice, or no rider, is replaced by the riders in number order.
void SortByKey(std::span<const int32_t> keys, size_t count, std::span<int32_t> positions,
               std::span<int32_t> table);

// The rider that `rider` passed to reach his position: the first from there on among the
// first `count` places that was not behind him before; -1 = none.
int32_t PassedRider(size_t rider, size_t count, std::span<const int32_t> positions,
                    std::span<const int32_t> table, std::span<const int32_t> oldPositions);

// The keys of the finishers of one lap group: the group's key, less one for each member that
// finished before (on equal times, the lower rider number first).
void KeyFinishers(std::span<const size_t> members, int32_t groupKey,
                  std::span<const float> finishTimes, std::span<int32_t> keys);
}  // namespace standings_order
