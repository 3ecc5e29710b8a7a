#pragma once

// The effect voices of a race: road and wind loops that follow the viewed rider's effect
// levels, and the impact and collision sounds the race step reports, each rider's at most once
// a second. They play on the effect sampler from the bank's effect sounds, both of which the
// owner keeps, and are heard as loud, panned and pitched as the engine step hears each rider.
// Main thread only.

#include <array>
#include <cstdint>
#include <span>

#include "sound/RaceSoundInput.h"
#include "sound/Sampler.h"
#include "sound/SoundBank.h"

class EffectSounds
{
public:
    static constexpr int kRecentEffects = 4;

    EffectSounds(Sampler& sampler, SoundBank& bank, std::span<const RiderSoundResult> heard)
        : sampler_(sampler), bank_(bank), heard_(heard)
    {
    }

    // A race's start: the looped voices, silent, and no effect heard yet.
    void StartEventVoices();
    // Once a race frame, after the engine step.
    void UpdateEventVoices(const RaceSoundFrame& frame);
    void PlayImpactSound(int rider);
    void PlayCollisionSound(int rider);
    // The rider's newest effect is less than a second old.
    bool IsRiderEffectRecent(int rider) const;
    // The voice the rider's impact loop plays on while the ring keeps it; -1 for none.
    int ImpactVoice(int rider) const;

private:
    struct RecentEffect
    {
        uint32_t timeMs = 0;
        int32_t rider = -1;
        uint32_t kind = 0;  // 4 impact, 5..7 collision
    };

    static constexpr uint32_t kImpactKind = 4;
    static constexpr uint32_t kCollisionKind = 5;

    void UpdateRoadVoice(int voice, int effect, float level);
    bool TakeEffectSlot(int rider, uint32_t kind, int& voice);

    Sampler& sampler_;
    SoundBank& bank_;
    std::span<const RiderSoundResult> heard_;  // by rider
    std::array<RecentEffect, kRecentEffects> recentEffects_{};
    int recentEffectIndex_ = 0;
    uint32_t collisionCounter_ = 0;
    std::array<bool, 2> roadVoiceOn_{};
    // Of the latest race frame, for the effects the race step reports after it.
    uint32_t frameClockMs_ = 0;
    uint32_t playerRider_ = 0;
};
