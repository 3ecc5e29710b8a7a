#pragma once

// Which of the circuit's three timing lines a rider crossed in a step, and how long ago. The
// lines are the racing-line file's (StandingsHeadRecord); what the test needs besides, each
// line's midpoint, half length and forward side, is measured from their ends at each reset of
// the standings. A rider's side of each line is kept in its bike's flags.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "race/StandingsHeadRecord.h"

struct BikeRecord;

class TimingLines
{
public:
    static constexpr size_t kLines = StandingsHeadRecord::kLines;

    struct Crossing
    {
        uint32_t line = 0;
        // The infinite line cuts the circuit elsewhere too: only between its ends is it crossed.
        bool betweenEnds = false;
        bool forwards = false;
    };

    // The bike's flag of the side of line it is on.
    static uint32_t SideBit(size_t line);

    void Measure(const StandingsHeadRecord& head);
    // The first line whose side the bike changed since its last test, its side flag turned
    // over; none changed: nullopt.
    std::optional<Crossing> Cross(BikeRecord& bike, const StandingsHeadRecord& head) const;

private:
    std::array<uint32_t, kLines> forwardSide_{};  // 1 when the second end's x >= the first's
    std::array<float, kLines> midX_{};
    std::array<float, kLines> midZ_{};
    std::array<float, kLines> halfLength_{};
};

// Seconds since the bike crossed the line: its way back to the line along its heading, at its
// speed; under a step.
float CrossingLag(const BikeRecord& bike, const StandingsHeadRecord& head, uint32_t line);
