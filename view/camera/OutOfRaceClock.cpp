/*
 * Stores for each rider the race time at which his bike was first seen inactive, or −1 while he is
 * racing. OutSeconds subtracts that time from the time of the last update.
 */
#include "view/camera/OutOfRaceClock.h"

#include <algorithm>

void OutOfRaceClock::Reset()
{
    outSince_.fill(kRacing);
    now_ = 0.0f;
}

void OutOfRaceClock::Update(std::span<const BikeRecord> bikes, float raceSeconds)
{
    now_ = raceSeconds;
    // Riders beyond either the span or the array are skipped.
    const size_t riders = std::min(bikes.size(), outSince_.size());
    for (size_t rider = 0; rider < riders; ++rider)
    {
        if (!bikes[rider].IsInactive())
        {
            outSince_[rider] = kRacing;
        }
        else if (outSince_[rider] == kRacing)
        {
            outSince_[rider] = raceSeconds;
        }
    }
}

float OutOfRaceClock::OutSeconds(uint32_t rider) const
{
    return rider < outSince_.size() && outSince_[rider] != kRacing ? now_ - outSince_[rider] : 0.0f;
}
