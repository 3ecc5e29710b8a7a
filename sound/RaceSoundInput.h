#pragma once

// What the sounds of a race are made from: each frame's riders and camera as the race view
// hands them over, and what the engine step makes of each rider.

#include <array>
#include <cstdint>
#include <span>

struct SoundVector
{
    float x = 0.0f;
    float y = 0.0f;  // height
    float z = 0.0f;
};

// What one rider's sounds are made from: the race view fills it from the rider's record after
// each simulation step.
struct RiderSoundInput
{
    static constexpr size_t kEffectLevels = 6;

    bool inactive = false;     // out of the race
    SoundVector position;      // in the world
    SoundVector viewPosition;  // the rider's main object as the view transform places it:
                               // x lateral (right), y height, z depth
    SoundVector velocity;      // in the world, per second
    float speed = 0.0f;
    float throttle = 0.0f;  // 0..1
    uint32_t gear = 0;
    float engineRpm = 0.0f;
    std::array<float, kEffectLevels> effectLevel{};  // the race simulation's effect loudness
};

// One race frame as the engine sounds see it.
struct RaceSoundFrame
{
    std::span<const RiderSoundInput> riders;  // by rider number, g_riderCount of them
    SoundVector cameraPosition;
    float cameraHeadingRad = 0.0f;
    uint32_t cameraMode = 0;  // 0 and 1 ride with the viewed rider
    uint32_t viewedRider = 0;
    uint32_t playerRider = 0;
    uint32_t raceClockMs = 0;
};

// What the engine-voice step leaves for each rider.
struct RiderSoundResult
{
    int32_t soundSlot = -1;         // engine slot, -1 = none
    float soundAttenuation = 0.0f;  // 0..1
    float soundPan = 0.0f;          // -1 left .. +1 right
    float soundPitchOffset = 0.0f;  // Doppler, Hz
};
