#pragma once

// How long each rider has been out of the race, as the frames see it: from the first frame his
// machine shows out of the race (inactive), whatever took him out (a crash, a breakdown, the
// pit lane). The camera leaves a rider who has been out a while. Main thread only.

#include <array>
#include <cstdint>
#include <span>

#include "race/BikeRecord.h"

class OutOfRaceClock
{
public:
    OutOfRaceClock() { Reset(); }

    // Every rider racing, before a race.
    void Reset();
    // The frame's race time (s): riders out from now on start their time.
    void Update(std::span<const BikeRecord> bikes, float raceSeconds);
    // Seconds out of the race by the last update; 0 while racing.
    float OutSeconds(uint32_t rider) const;

private:
    static constexpr float kRacing = -1.0f;

    std::array<float, kRiderCount> outSince_{};
    float now_ = 0.0f;
};
