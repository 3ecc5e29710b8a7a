/*
 * Finishes the standings of a race that was left before every rider had crossed the line.
 * CompleteRaceBySimulation draws the missing lap times of each rider still running from a base lap
 * and random draws. It keeps each such rider strictly behind every real finisher, works out laps
 * down from the gap to the winner, and sets sort keys. ProjectRunningRiders instead estimates each
 * running rider's time to the finish along the racing line and keys the rider by laps ridden and
 * by the order of the projected times. Both paths finish the same way. They push the unclassified
 * riders below the lowest classified key, one step each, then reorder positionTable and gridOrder
 * by key. In a rider's lap row of splitMs, slot 0 holds the best lap and slots 1 and up hold laps
 * 1 and up.
 */
#include "frontend/season/RaceCompletion.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
constexpr size_t kRiders = RaceStandings::kRiders;
constexpr size_t kLapRow = RaceStandings::kLapRow;
constexpr int32_t kStandingStartMs = 3000;
constexpr int32_t kNetworkStartStepMs = 103;
// A classified key is kClassifiedKeyBase minus 600000 per lap down minus the total in ms. Fewer
// laps down and a shorter total both give a higher key.
constexpr int32_t kLapDownKey = 600000;
constexpr int32_t kClassifiedKeyBase = 0x3FFFFFFF;
constexpr int32_t kProjectedLapKey = 20000;
constexpr int32_t kProjectedKeyBase = 19900;
constexpr double kLeastProjectedSeconds = 15.0;
// The best a rider's pace is rated: a simulated rider rides no lap faster than the reference.
constexpr double kBestRating = 1.05;

// Indexed by ToIndex of the bike class: the speed added at each node and the cap on it.
constexpr std::array<float, kBikeClassCount> kSpeedRise = {1.2f, 1.7f, 2.25f};
constexpr std::array<float, kBikeClassCount> kSpeedCap = {60.0f, 72.0f, 82.0f};

bool IsLapTime(int32_t ms)
{
    // Zero, negative values and kNoSection or above count as no lap.
    return ms > 0 && ms < RaceStandings::kNoSection;
}

uint32_t LapsRidden(const RaceStandings& standings, size_t rider, uint32_t laps)
{
    uint32_t ridden = 0;
    const auto& row = standings.splitMs[rider][kLapRow];
    // Counts the valid laps from slot 1 up to the first gap, stopping at laps or at the row's end.
    // For example, a row of best, 90000, 91000, 0 with laps 5 gives 2.
    while (ridden < laps && ridden + 1 < row.size() && IsLapTime(row[ridden + 1]))
    {
        ++ridden;
    }
    return ridden;
}

int64_t TotalOfLaps(const RaceStandings& standings, size_t rider, uint32_t laps)
{
    int64_t total = 0;
    // Slots 1 to laps are summed, and invalid slots add 0.
    for (uint32_t lap = 1; lap <= laps && lap < RaceStandings::kLapSlots; ++lap)
    {
        const int32_t ms = standings.splitMs[rider][kLapRow][lap];
        total += IsLapTime(ms) ? ms : 0;
    }
    return total;
}

void RecordLap(RaceStandings& standings, size_t rider, uint32_t lap, int32_t ms)
{
    auto& row = standings.splitMs[rider][kLapRow];
    if (lap < row.size())
    {
        row[lap] = ms;
    }
    // The best lap in slot 0 is updated even when the lap index falls outside the row.
    if (!IsLapTime(row[0]) || ms < row[0])
    {
        row[0] = ms;
    }
}

bool At(std::span<const bool> flags, size_t rider)
{
    // Indexes past the span's end read as false.
    return rider < flags.size() && flags[rider];
}

// The riders without a classification below the lowest classified key, one step each, in the
// order they held.
void KeysBelowClassified(RaceStandings& standings, std::span<const bool> classified)
{
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        if (classified[rider])
        {
            lowest = std::min(lowest, standings.sortKey[rider]);
        }
    }
    if (lowest == std::numeric_limits<int32_t>::max())
    {
        // With no rider classified, the others take keys -1, -2 and so on.
        lowest = 0;
    }
    std::vector<size_t> others;
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        if (!classified[rider])
        {
            others.push_back(rider);
        }
    }
    // Riders are ordered by their previous keys, highest first, so their relative order survives.
    // For example, a lowest classified key of 1000 and three others gives them 999, 998 and 997.
    std::ranges::stable_sort(others, [&standings](size_t a, size_t b)
                             { return standings.sortKey[a] > standings.sortKey[b]; });
    for (size_t step = 0; step < others.size(); ++step)
    {
        standings.sortKey[others[step]] = lowest - 1 - static_cast<int32_t>(step);
    }
}

// The race order by the keys, highest first, equal keys keeping their order; the positions
// follow the new order.
void OrderByKeys(RaceStandings& standings)
{
    // Only the first ridersInRace places are reordered. The other entries in positionTable and
    // gridOrder keep their values.
    const size_t racing = std::min<size_t>(standings.ridersInRace, kRiders);
    std::vector<int32_t> order(standings.positionTable.begin(),
                               standings.positionTable.begin() + static_cast<ptrdiff_t>(racing));
    std::array<bool, kRiders> seen{};
    for (const int32_t rider : order)
    {
        if (rider < 0 || rider >= static_cast<int32_t>(kRiders) || seen[static_cast<size_t>(rider)])
        {
            // When the table holds a rider number out of range or a repeated one, the order starts
            // again from riders 0, 1, 2 and so on.
            std::iota(order.begin(), order.end(), 0);
            break;
        }
        seen[static_cast<size_t>(rider)] = true;
    }
    std::ranges::stable_sort(order,
                             [&standings](int32_t a, int32_t b) {
                                 return standings.sortKey[static_cast<size_t>(a)] >
                                        standings.sortKey[static_cast<size_t>(b)];
                             });
    for (size_t place = 0; place < order.size(); ++place)
    {
        standings.positionTable[place] = order[place];
        // gridOrder takes each rider's new place counting from 1, which the network start of a
        // later simulation multiplies by.
        standings.gridOrder[static_cast<size_t>(order[place])] = static_cast<int32_t>(place + 1);
    }
}
}  // namespace

int32_t BaseLapMs(int32_t referenceLapMs, Weather weather, float rating, int32_t fastestRiddenMs)
{
    // For example, a 90000 ms reference in rain becomes 104400. Against a fastest ridden lap of
    // 100000 it stays 104400, and a rating of 1.0 then gives 104400 × 1.05 = 109620. A rating of
    // 1.05 gives 104400.
    const double weatherFactor = weather == Weather::Rain   ? 1.16
                                 : weather == Weather::Dull ? 1.08
                                                            : 1.0;
    const double lapMs =
        std::max(referenceLapMs * weatherFactor, static_cast<double>(fastestRiddenMs));
    // A rating of zero or less counts as 1.
    const double usableRating = rating > 0.0f ? rating : 1.0;
    return static_cast<int32_t>(lapMs * kBestRating / usableRating);
}

void CompleteRaceBySimulation(RaceStandings& standings, const RaceCompletionInputs& inputs,
                              const RandomSource& random)
{
    // Laps are capped at kLapSlots - 1, so the last lap always has a slot.
    const uint32_t laps = std::min<uint32_t>(inputs.laps, RaceStandings::kLapSlots - 1);
    auto& ranks = standings.sessionRanks;

    std::array<int64_t, kRiders> total{};
    int64_t largestReal = 0;
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        // largestReal is the longest total among riders already classified. Every simulated rider
        // must end strictly above it.
        if (ranks[rider] >= 0)
        {
            total[rider] = TotalOfLaps(standings, rider, LapsRidden(standings, rider, laps));
            largestReal = std::max(largestReal, total[rider]);
        }
    }

    std::array<bool, kRiders> completed{};
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        // A bike that stands when the race is left rides no further: its rider started and
        // did not finish, and stays unclassified.
        if (ranks[rider] != session_rank::kRacing || !At(inputs.inField, rider) ||
            At(inputs.stopped, rider))
        {
            continue;
        }
        // With no base for the rider, its laps are made of the random parts alone.
        const int32_t base = rider < inputs.baseLapMs.size() ? inputs.baseLapMs[rider] : 0;
        const uint32_t ridden = LapsRidden(standings, rider, laps);
        std::vector<int32_t> missing;
        for (uint32_t lap = ridden + 1; lap <= laps; ++lap)
        {
            // Each missing lap is the base plus 0 to 1023 ms. The first lap adds the start. A
            // network start adds (103 + 0..255) ms times the grid place, so place 4 with a draw of
            // 0 adds 412 ms. Any other start adds 3000 + 0..2047 ms.
            int32_t ms = base + (random() & 0x3FF);
            if (lap == 1)
            {
                ms += inputs.networkStart
                          ? (kNetworkStartStepMs + (random() & 0xFF)) * standings.gridOrder[rider]
                          : kStandingStartMs + (random() & 0x7FF);
            }
            missing.push_back(ms);
        }
        total[rider] = TotalOfLaps(standings, rider, ridden) +
                       std::accumulate(missing.begin(), missing.end(), int64_t{0});
        // Never ahead of a rider who really finished; a draw of 0 still moves on. The time
        // it takes more is ridden in its last lap, so that its laps add up to the total it
        // is ranked by.
        int64_t behind = 0;
        while (total[rider] + behind <= largestReal)
        {
            behind += std::max(random() & 0x1FF, 1);
        }
        total[rider] += behind;
        if (!missing.empty())
        {
            missing.back() += static_cast<int32_t>(behind);
        }
        else if (laps >= 1)
        {
            standings.splitMs[rider][kLapRow][laps] += static_cast<int32_t>(behind);
        }
        for (size_t index = 0; index < missing.size(); ++index)
        {
            RecordLap(standings, rider, ridden + 1 + static_cast<uint32_t>(index), missing[index]);
        }
        // A rank of 0 is set for now; the laps down are worked out below, once the winner's time
        // is known.
        ranks[rider] = 0;
        completed[rider] = true;
    }

    int64_t smallest = std::numeric_limits<int64_t>::max();
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        if (ranks[rider] >= 0)
        {
            // smallest is the winner's total among all classified riders, real and simulated.
            smallest = std::min(smallest, total[rider]);
        }
    }
    std::array<bool, kRiders> classified{};
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        if (completed[rider])
        {
            // Lapped: a lap down for every last lap the gap to the winner covers.
            int64_t gap = total[rider] - smallest;
            int16_t lapsDown = 0;
            // For example, a gap of 200000 against last laps of 95000 and 96000 leaves 105000,
            // then 9000. A lap before those of 94000 does not fit in 9000, so the rider is 2 laps
            // down.
            for (uint32_t lap = laps; lap >= 1 && gap > standings.splitMs[rider][kLapRow][lap];
                 --lap)
            {
                gap -= standings.splitMs[rider][kLapRow][lap];
                ++lapsDown;
            }
            ranks[rider] = lapsDown;
        }
        classified[rider] = ranks[rider] >= 0;
        if (classified[rider])
        {
            // Session times are in seconds; an unclassified rider gets -1.
            standings.sessionTimes[rider] = static_cast<float>(total[rider] * 0.001);
            standings.sortKey[rider] = static_cast<int32_t>(int64_t{ranks[rider]} * -kLapDownKey +
                                                            kClassifiedKeyBase - total[rider]);
        }
        else
        {
            standings.sessionTimes[rider] = -1.0f;
        }
    }
    KeysBelowClassified(standings, classified);
    OrderByKeys(standings);
}

double ProjectedSecondsToFinish(const RacingLine& line, uint16_t fromNode, uint16_t finishNode,
                                float speed, BikeClass bikeClass, float riderSpeedFactor)
{
    const uint16_t count = line.nodeCount;
    // An empty line, or a start or finish node past its end, projects 0 seconds.
    if (count == 0 || fromNode >= count || finishNode >= count)
    {
        return 0.0;
    }
    const size_t classIndex = ToIndex(bikeClass);
    double seconds = 0.0;
    // Along the line's own links: the main lap closes on itself, and the pit lane and the
    // branches numbered after it lie on no rider's way to the flag. A link that leads nowhere
    // ends the walk, and so does a whole round of the line.
    uint32_t steps = 0;
    for (uint32_t node = fromNode; node != finishNode && node < count && steps < count;
         node = line.nodes[node].next, ++steps)
    {
        const RacingLineNode& at = line.nodes[node];
        // Each node raises the speed by the class's rise, capped at the lower of the node's factor
        // and the class cap, times the rider's factor. For class 0 from 58 with a node factor of
        // 70 and a rider factor of 1, the speed becomes 59.2, then 60. Steps at zero speed or less
        // add no time.
        speed += kSpeedRise[classIndex];
        speed = std::min(speed, std::min(at.speedFactor, kSpeedCap[classIndex]) * riderSpeedFactor);
        if (speed > 0.0f)
        {
            seconds += at.stepLength / static_cast<double>(speed);
        }
    }
    return seconds;
}

void ProjectRunningRiders(RaceStandings& standings, const RaceProjectionInputs& inputs,
                          const RandomSource& random)
{
    auto& ranks = standings.sessionRanks;
    // Projected riders finish after every time already recorded, and after at least 15 seconds.
    // Riders without a time hold -1 and do not raise this.
    double latest = kLeastProjectedSeconds;
    for (const float seconds : standings.sessionTimes)
    {
        latest = std::max(latest, static_cast<double>(seconds));
    }
    std::array<bool, kRiders> projected{};
    for (size_t rider = 0; rider < kRiders && rider < inputs.bikes.size(); ++rider)
    {
        const BikeRecord& bike = inputs.bikes[rider];
        // A rider out of the field, no longer racing, already timed, or with a race status other
        // than 8 or 9 is left as it is.
        if (!At(inputs.inField, rider) || ranks[rider] != session_rank::kRacing ||
            standings.sessionTimes[rider] >= 0.0f || (bike.raceStatus != 8 && bike.raceStatus != 9))
        {
            continue;
        }
        if (inputs.line == nullptr || bike.aiLineNode >= inputs.line->nodeCount)
        {
            // Without a line, or with the bike on a node past its end, the rider is retired
            // instead of projected.
            ranks[rider] = session_rank::kRetired;
            continue;
        }
        // The random draw adds thousandths of a second, so riders with equal projections seldom
        // tie.
        const double seconds =
            latest + random() * 0.001 +
            ProjectedSecondsToFinish(*inputs.line, static_cast<uint16_t>(bike.aiLineNode),
                                     inputs.finishNode, bike.speed, inputs.bikeClass,
                                     bike.aiPerformanceRoot);
        standings.sessionTimes[rider] = static_cast<float>(seconds);
        const int32_t lapsLeft = static_cast<int32_t>(inputs.laps) - bike.lapsStarted;
        // The rank holds the laps still to ride, floored at 0.
        ranks[rider] = static_cast<int16_t>(std::max(lapsLeft, 0));
        // The lap it rides ends at the projected time: its laps then add up to that time, and
        // its best lap counts that lap too.
        const uint32_t lap = bike.lapsStarted;
        if (lap >= 1 && lap < RaceStandings::kLapSlots)
        {
            const int64_t lapMs =
                static_cast<int64_t>(seconds * 1000.0) - TotalOfLaps(standings, rider, lap - 1);
            if (lapMs > 0 && lapMs < RaceStandings::kNoSection)
            {
                RecordLap(standings, rider, lap, static_cast<int32_t>(lapMs));
            }
        }
        projected[rider] = true;
    }
    std::array<bool, kRiders> classified{};
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        classified[rider] = ranks[rider] >= 0;
        if (!projected[rider])
        {
            continue;
        }
        int32_t faster = 0;
        for (size_t other = 0; other < kRiders; ++other)
        {
            // faster counts the projected riders whose time is lower, which breaks ties within the
            // same laps ridden.
            faster +=
                projected[other] && standings.sessionTimes[other] < standings.sessionTimes[rider];
        }
        // For example, with 20 laps, 2 laps left and 1 rider faster, the key is 18 × 20000 - 1 +
        // 19900 = 379899. Classified riders that were not projected keep their keys.
        standings.sortKey[rider] =
            (static_cast<int32_t>(inputs.laps) - ranks[rider]) * kProjectedLapKey - faster +
            kProjectedKeyBase;
    }
    KeysBelowClassified(standings, classified);
    OrderByKeys(standings);
}
