/*
 * Keeps the rider orders of the standings over tables indexed by rider number: positions from best
 * laps, place tables built from positions, a stable sort of a place table by progress key, the
 * rider passed in gaining a place, and the keys of one lap group's finishers. The functions share
 * no state and work on spans the caller sizes. SortByKey checks every table entry it reads before
 * indexing the keys with it.
 */
#include "race/standings/StandingsOrder.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace standings_order
{
void PlaceByBestLap(std::span<const int32_t> bestLaps, std::span<const bool> entered,
                    std::span<int32_t> positions)
{
    const size_t riders = positions.size();
    // The timed riders are counted once, so that each untimed rider can be placed below all of
    // them; a rider not entered counts for nobody.
    int32_t timedRiders = 0;
    for (size_t rider = 0; rider < riders; ++rider)
    {
        timedRiders += entered[rider] && bestLaps[rider] > 0 ? 1 : 0;
    }
    for (size_t rider = 0; rider < riders; ++rider)
    {
        if (!entered[rider])
        {
            continue;
        }
        int32_t ahead = 0;
        const int32_t best = bestLaps[rider];
        for (size_t other = 0; other < riders; ++other)
        {
            if (other == rider || !entered[other])
            {
                continue;
            }
            const int32_t otherBest = bestLaps[other];
            if (best > 0)
            {
                ahead +=
                    otherBest > 0 && (otherBest < best || (otherBest == best && other < rider));
            }
            else
            {
                // Behind every timed rider and the untimed ones of lower number.
                ahead += otherBest <= 0 && other < rider;
            }
        }
        // For bestLaps {90000, 0, 85000, 90000}, rider 2 is 1st and rider 0 is 2nd. Rider 3 is 3rd
        // on the shared time, and untimed rider 1 is 1 + 0 + 3 = 4th.
        positions[rider] = 1 + ahead + (best > 0 ? 0 : timedRiders);
    }
}

void TablePlaces(std::span<const int32_t> positions, std::span<int32_t> table)
{
    std::fill(table.begin(), table.end(), -1);
    const auto places = static_cast<int32_t>(table.size());
    for (size_t rider = 0; rider < positions.size(); ++rider)
    {
        const int32_t position = positions[rider];
        // Riders go in number order and the first to claim a place keeps it; a position outside
        // 1..size is left out.
        if (position >= 1 && position <= places && table[static_cast<size_t>(position - 1)] == -1)
        {
            table[static_cast<size_t>(position - 1)] = static_cast<int32_t>(rider);
        }
    }
}

void TableRacingPlaces(std::span<const int32_t> positions, std::span<const uint8_t> inRace,
                       std::span<int32_t> table)
{
    std::fill(table.begin(), table.end(), -1);
    const auto places = static_cast<int32_t>(table.size());
    for (size_t rider = 0; rider < positions.size(); ++rider)
    {
        const int32_t position = positions[rider];
        // A later rider overwrites an earlier one, so the highest number keeps a shared place.
        if (inRace[rider] != 0 && position > 0 && position <= places)
        {
            table[static_cast<size_t>(position - 1)] = static_cast<int32_t>(rider);
        }
    }
}

void SortByKey(std::span<const int32_t> keys, size_t count, std::span<int32_t> positions,
               std::span<int32_t> table)
{
    const auto riders = static_cast<int32_t>(positions.size());
    std::fill(positions.begin(), positions.end(), -1);
    // The positions come from the table before the sort, so they show the order the caller handed
    // in. An entry out of range or named twice makes the whole table fall back to number order,
    // and riders past count get -1.
    for (size_t place = 0; place < count; ++place)
    {
        const int32_t rider = table[place];
        if (rider < 0 || rider >= riders || positions[static_cast<size_t>(rider)] != -1)
        {
            std::iota(table.begin(), table.end(), 0);
            std::fill(positions.begin(), positions.end(), -1);
            for (size_t p = 0; p < count; ++p)
            {
                positions[p] = static_cast<int32_t>(p + 1);
            }
            break;
        }
        positions[static_cast<size_t>(rider)] = static_cast<int32_t>(place + 1);
    }

    // A two-way bubble sort, which keeps equal keys in their order.
    const auto behind = [&](size_t a, size_t b)
    { return keys[static_cast<size_t>(table[a])] < keys[static_cast<size_t>(table[b])]; };
    // Each forward pass sinks the lowest key toward high and ends the range at its last swap; the
    // backward pass lifts the highest key toward low in the same way. Keys {5, 9, 5} for table
    // riders a, b, c become b, a, c in one forward pass, with a staying ahead of c.
    size_t low = 0;
    size_t high = count > 0 ? count - 1 : 0;
    while (low < high)
    {
        size_t lastSwap = low;
        for (size_t i = low; i < high; ++i)
        {
            if (behind(i, i + 1))
            {
                std::swap(table[i], table[i + 1]);
                lastSwap = i;
            }
        }
        high = lastSwap;
        lastSwap = high;
        for (size_t i = high; i > low; --i)
        {
            if (behind(i - 1, i))
            {
                std::swap(table[i - 1], table[i]);
                lastSwap = i;
            }
        }
        low = lastSwap;
    }
}

int32_t PassedRider(size_t rider, size_t count, std::span<const int32_t> positions,
                    std::span<const int32_t> table, std::span<const int32_t> oldPositions)
{
    // Counted from 1, positions[rider] is the index of the place just behind him. The scan returns
    // the first rider there who stood at or ahead of him before, for example at old position 3
    // against his old 5.
    for (size_t place = static_cast<size_t>(positions[rider]); place < count; ++place)
    {
        const int32_t other = table[place];
        if (other >= 0 && other != static_cast<int32_t>(rider) &&
            oldPositions[static_cast<size_t>(other)] <= oldPositions[rider])
        {
            return other;
        }
    }
    return -1;
}

void KeyFinishers(std::span<const size_t> members, int32_t groupKey,
                  std::span<const float> finishTimes, std::span<int32_t> keys)
{
    for (const size_t member : members)
    {
        keys[member] = groupKey;
    }
    for (size_t i = 0; i < members.size(); ++i)
    {
        for (size_t j = i + 1; j < members.size(); ++j)
        {
            // The later finisher loses a point; on equal times the higher rider number.
            const size_t a = members[i];
            const size_t b = members[j];
            // Members 2, 5 and 7 with times 60.1, 59.8 and 60.1 get keys g-1, g and g-2; on the
            // tie, member 7, later in the list, loses.
            --keys[finishTimes[b] >= finishTimes[a] ? b : a];
        }
    }
}
}  // namespace standings_order
