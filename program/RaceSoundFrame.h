#pragma once

// The sounds' view of a race frame: the engine sounds' frame, gathered from the riders' records,
// the race camera and the race clock, and the effect sounds the frame's steps reported. Main
// thread only.

#include <array>
#include <cstdint>
#include <span>

#include "sound/SoundManager.h"

struct BikeRecord;
class RaceCamera;
class RaceEvents;

class RaceSoundFrameBuilder
{
public:
    // The frame of the riders' records as the view has just drawn them.
    const RaceSoundFrame& Gather(std::span<const BikeRecord> bikes, const RaceCamera& camera,
                                 uint32_t viewedRider, uint32_t playerRider, uint32_t raceClockMs);

private:
    std::array<RiderSoundInput, SoundManager::kRiderCount> riders_{};
    RaceSoundFrame frame_;
};

// The impact and collision sounds of the steps since the last call, in the order they happened;
// the list is emptied whether the sounds could be heard or not.
void PlayRaceSounds(RaceEvents& events, SoundManager& sound);
