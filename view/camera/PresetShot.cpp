/*
 * Holds one copied row of the six-row orbit table and winds it on. Advance counts the time column
 * down and moves the swing phase, BackDistance turns the phase into a distance, and Over reports
 * when the time has gone.
 */
#include "view/camera/PresetShot.h"

#include <algorithm>

#include "race/SimMath.h"

namespace
{
constexpr float kPi = 3.1415927f;

constexpr float kShots[PresetShot::kRows][PresetShot::kColumns] = {
    {-kPi, 0.235f, 0.5f, 8.0f, 5.7051f, 0.0f, kPi / 8, 20.0f, -kPi / 8, 0.0f},
    {-kPi / 2, 0.235f, 0.5f, 4.0f, 5.7051f, 0.0f, kPi / 4, 5.0f, -kPi / 4, 0.0f},
    {5 * kPi / 4, 0.15f, 0.5f, 2.0f, 5.7051f, 0.0f, kPi / 2, 1.0f, -kPi / 4, 0.0f},
    {3 * kPi / 4, 0.15f, 0.5f, 2.0f, 5.7051f, 0.0f, kPi / 2, 1.0f, kPi / 4, 0.0f},
    {kPi / 2, 0.235f, 0.5f, 4.0f, 5.7051f, 0.0f, kPi / 4, 5.0f, kPi / 4, 0.0f},
    {kPi, 0.235f, 0.5f, 8.0f, 5.7051f, 0.0f, kPi / 8, 20.0f, kPi / 8, 0.0f},
};
}  // namespace

void PresetShot::Start(uint32_t pick)
{
    const uint32_t row = pick % kRows;
    std::copy(std::begin(kShots[row]), std::end(kShots[row]), columns_.begin());
}

void PresetShot::Advance(float dt)
{
    columns_[3] -= dt;
    columns_[5] += dt * columns_[6];
}

float PresetShot::BackDistance() const
{
    // Phase 0 gives the base plus the swing; phase π/2 gives the base alone.
    return (1.0f - sim::Sin(columns_[5])) * columns_[7] + columns_[4];
}
