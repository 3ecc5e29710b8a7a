#pragma once

// The engine voices of a race: the riders nearest the camera hold the engine slots, and each
// slot's two loops follow its rider's engine speed, distance, bearing and motion. They play on
// the engine sampler (slot k on voices 2k and 2k + 1) from the bank's engine loops, both of
// which the owner keeps; what the step makes of each rider stays here for the effect voices to
// hear. Main thread only.

#include <array>
#include <cstdint>
#include <span>

#include "sound/RaceSoundInput.h"
#include "sound/Sampler.h"
#include "sound/SoundBank.h"

// The difference of the bearings atan(x/z) of two points, each pi/2 for |z| < 0.001 and moved
// by pi for negative z, wrapped into -pi..pi.
float AngleBetween(float x1, float z1, float x2, float z2);

class EngineSounds
{
public:
    static constexpr int kRiderCount = 26;
    static constexpr int kEngineSlots = 16;
    static constexpr int kEngineLoopsPlayed = 2;

    EngineSounds(Sampler& sampler, const SoundBank& bank) : sampler_(sampler), bank_(bank)
    {
        engineSlotOwner_.fill(-1);
    }

    // The bank has just been read: its loops play from now on, at its mix scale.
    void TakeBank();
    // A race's start: no slot held and no gear seen, and when a bank is loaded the loops of
    // the first voiceCount slots running silent.
    void StartRace(int voiceCount);
    // Once a race frame, before the effect voices: the voiceCount slots to the nearest riders,
    // and their voices.
    void UpdateEngineSounds(const RaceSoundFrame& frame, int voiceCount);
    // Notes whether the slot's loops run; on starts them as a race's start does.
    void SetEngineSlot(int slot, bool on);

    const RiderSoundResult& RiderResult(int rider) const { return riders_[rider]; }
    std::span<const RiderSoundResult> Results() const { return riders_; }  // by rider
    int32_t EngineSlotOwner(int slot) const { return engineSlotOwner_[slot]; }

private:
    // Hz added to a loop's pitch: the Doppler shift, then the rider's own tuning.
    struct PitchShift
    {
        float doppler = 0.0f;
        float rider = 0.0f;
    };

    void AssignEngineSlot(int rider, const RaceSoundFrame& frame, int nearest);
    void StartEngineLoops(int slot);
    void SilenceFreeSlots(int voiceCount);
    void UpdateEngineVoices(int slot, int rider, float rpm, float volume,
                            const RaceSoundFrame& frame);
    void UpdateLoopVoice(int voice, int loop, float rpm, float volume, float attenuation,
                         PitchShift shift, float pan);

    Sampler& sampler_;
    const SoundBank& bank_;
    bool bankLoaded_ = false;
    float mixScale_ = 0.0f;
    float engineRpm_ = 2000.0f;  // of the rider being voiced
    // Of the latest frame, for the Doppler shifts of the next.
    SoundVector listenerVelocity_;
    float listenerSpeed_ = 0.0f;
    std::array<bool, kEngineSlots> slotStarted_{};
    std::array<int32_t, kEngineSlots> engineSlotOwner_{};  // rider, -1 = free
    std::array<uint32_t, kRiderCount> riderGear_{};
    std::array<uint32_t, kRiderCount> riderAttackMs_{};  // the loops' latest restart
    std::array<RiderSoundResult, kRiderCount> riders_{};
};
