/*
 * Tells which timing line a bike crossed in a step, and how long ago. It stores the bike's side of
 * each line's infinite extension as a flag bit and tests for a change. Measure must run on the
 * current lines before Cross, which uses the midpoints, half lengths and forward sides that
 * Measure derives from the line ends.
 */
#include "race/standings/TimingLines.h"

#include <cmath>

#include "race/BikeRecord.h"
#include "race/SimMath.h"

namespace
{
constexpr float kStepSeconds = 0.04f;
}  // namespace

uint32_t TimingLines::SideBit(size_t line)
{
    return ai_flags::kTimingSide0 << line;
}

void TimingLines::Measure(const StandingsHeadRecord& head)
{
    for (size_t k = 0; k < kLines; ++k)
    {
        const auto& x = head.lineX[k];
        const auto& z = head.lineZ[k];
        forwardSide_[k] = x[1] >= x[0] ? 1 : 0;
        midX_[k] = (x[0] + x[1]) * 0.5f;
        midZ_[k] = (z[0] + z[1]) * 0.5f;
        const float dx = x[1] - x[0];
        const float dz = z[1] - z[0];
        halfLength_[k] = sim::Sqrt(dx * dx + dz * dz) * 0.5f;
    }
}

std::optional<TimingLines::Crossing> TimingLines::Cross(BikeRecord& bike,
                                                        const StandingsHeadRecord& head) const
{
    const float x = bike.positionX;
    const float z = bike.positionZ;
    for (uint32_t k = 0; k < kLines; ++k)
    {
        // The side is whether the bike lies below z = slope * x + offset; a flag equal to it means
        // no crossing of this line.
        const bool side = z < head.lineSlope[k] * x + head.lineOffset[k];
        const uint32_t bit = SideBit(k);
        if (((bike.aiFlags & bit) != 0) == side)
        {
            continue;
        }
        // The flag turns over even outside the ends, so the next test compares against the new
        // side. Only the first changed line is reported; the others are reported on later calls.
        bike.aiFlags ^= bit;
        const bool betweenEnds =
            std::fabs(x - midX_[k]) < halfLength_[k] && std::fabs(z - midZ_[k]) < halfLength_[k];
        return Crossing{k, betweenEnds, side == (forwardSide_[k] != 0)};
    }
    return std::nullopt;
}

// Along the line there is no way back to speak of.
float CrossingLag(const BikeRecord& bike, const StandingsHeadRecord& head, uint32_t line)
{
    const float slope = head.lineSlope[line];
    const float across = sim::Cos(bike.heading) - slope * sim::Sin(bike.heading);
    if (across == 0.0f || !(bike.speed > 0.0f))
    {
        return 0.0f;
    }
    const float back = (slope * bike.positionX + head.lineOffset[line] - bike.positionZ) / across;
    const float lag = std::fabs(back) / bike.speed;
    // The lag is capped just under one 40 ms step, so the crossing always falls inside the step
    // just taken.
    return lag >= kStepSeconds ? 0.95f * kStepSeconds : lag;
}
