/*
 * Plays the race's effect voices on the sampler in two halves: StartEventVoices starts six looped
 * sounds silent and clears the ring of recent effects, and UpdateEventVoices sets their volumes
 * once a frame from the viewed rider's effect levels. Impact and collision sounds each take a ring
 * entry through TakeEffectSlot, which hands out voices 4 to 7 in turn. Loudness, pan and pitch
 * offset come from the heard_ results by rider. UpdateEventVoices stores the frame clock and
 * player rider, so the Play calls of a frame must follow it.
 */
#include "sound/EffectSounds.h"

#include <algorithm>

#include "sound/SoundTables.h"

namespace
{
// Loop positions given to SetLoop for event sounds 1 and 4 in StartEventVoices.
constexpr uint32_t kSquealLoopStart = 31195;
constexpr uint32_t kScrapeLoopStart = 50945;
// Ring entry k plays on voice 4 + k, so impact and collision sounds use voices 4 to 7.
constexpr int kImpactVoiceBase = 4;
constexpr float kRoadVoiceThreshold = 0.1f;
constexpr float kImpactLevelScale = 0.4f;
constexpr float kStoppedSpeed = 1.0f;
// A ring entry can be reused once its age reaches 1001 ms; 1000 ms is still refused.
constexpr int32_t kEffectSlotBusyMs = 1001;
constexpr int32_t kRiderEffectGapMs = 1000;

// The looped effect sounds of a race: effect sound, voice, pitch taken from which sound.
struct LoopedEffect
{
    int sound;
    int voice;
    int pitchOf;
};
// For example {8, 8, 4} plays sound 8 on voice 8 at the pitch of sound 4.
constexpr LoopedEffect kLoopedEffects[] = {
    {1, 0, 1}, {2, 1, 2}, {0, 2, 0}, {3, 3, 3}, {4, 4, 4}, {8, 8, 4},
};

// Only the top is capped; a negative level passes unchanged.
float Capped(float level)
{
    return std::min(level, 1.0f);
}

// Unsigned subtraction then a signed cast survives clock wrap: now 5 and then 0xFFFFFFFB give 10,
// and a later then gives a negative age.
int32_t AgeMs(uint32_t nowMs, uint32_t thenMs)
{
    return static_cast<int32_t>(nowMs - thenMs);
}
}  // namespace

void EffectSounds::StartEventVoices()
{
    // Cleared entries have time 0 and rider -1, so TakeEffectSlot refuses every slot until the
    // frame clock reaches 1001.
    recentEffects_.fill({});
    recentEffectIndex_ = 0;
    // Loop points are set before the loops start playing below.
    bank_.eventSounds[1].SetLoop(kSquealLoopStart, 0);
    bank_.eventSounds[4].SetLoop(kScrapeLoopStart, 0);
    for (const LoopedEffect& effect : kLoopedEffects)
    {
        // Volume and pan 0: nothing is heard until UpdateEventVoices sets the volumes.
        sampler_.PlayLoopedSampleBuffer(bank_.eventSounds[effect.sound], 0.0f, 0.0f,
                                        bank_.eventPitch[effect.pitchOf], effect.voice);
    }
}

void EffectSounds::UpdateEventVoices(const RaceSoundFrame& frame)
{
    frameClockMs_ = frame.raceClockMs;
    playerRider_ = frame.playerRider;
    // With the viewed rider unknown, nothing is updated this frame, not even the impact voices.
    if (frame.viewedRider >= frame.riders.size() || frame.viewedRider >= heard_.size())
    {
        return;
    }
    const RiderSoundInput& viewed = frame.riders[frame.viewedRider];
    const float attenuation = heard_[frame.viewedRider].soundAttenuation;
    // Voice 1 plays sound 2 and voice 0 plays sound 1, as in kLoopedEffects.
    UpdateRoadVoice(1, 2, Capped(viewed.effectLevel[0] * attenuation));
    UpdateRoadVoice(0, 1, Capped(viewed.effectLevel[1] * attenuation));
    const float playerSpeed =
        frame.playerRider < frame.riders.size() ? frame.riders[frame.playerRider].speed : 0.0f;
    // Player speed 35 gives 10000 + 10000 = 20000.
    const float speedPitch = 10000.0f + 285.7143f * playerSpeed;
    sampler_.SetVolPitchPan(2, Capped(viewed.effectLevel[2] * attenuation), speedPitch, 0.0f);
    sampler_.SetVolPitchPan(8, Capped(viewed.effectLevel[3] * attenuation), speedPitch, 0.0f);
    // Voice 3 only changes volume and keeps the pitch it started with.
    sampler_.SetSingleEvent(3, kSamplerVolume,
                            FloatWord(Capped(viewed.effectLevel[4] * attenuation)));
    for (int k = 0; k < kRecentEffects; ++k)
    {
        RecentEffect& effect = recentEffects_[k];
        // Collision entries and entries cleared below are skipped.
        if (effect.kind != kImpactKind || effect.rider < 0 ||
            static_cast<size_t>(effect.rider) >= frame.riders.size())
        {
            continue;
        }
        const RiderSoundInput& rider = frame.riders[effect.rider];
        // For example level 2, attenuation 0.5 and scale 0.4 give 0.4.
        const float level = Capped(rider.effectLevel[5] * heard_[effect.rider].soundAttenuation *
                                   kImpactLevelScale);
        // A stopped rider's scrape ends; its loop would otherwise keep the last level.
        const bool stopped = rider.speed < kStoppedSpeed;
        sampler_.SetSingleEvent(kImpactVoiceBase + k, kSamplerVolume,
                                FloatWord(stopped ? 0.0f : level));
        if (stopped)
        {
            // The entry no longer matches ImpactVoice, but it keeps its time, so the slot stays
            // busy until it is 1001 ms old.
            effect.rider = -1;
        }
    }
}

// Silenced once when the level falls to the threshold; started afresh from its first sample
// when it rises above it again, then following the level.
void EffectSounds::UpdateRoadVoice(int voice, int effect, float level)
{
    // roadVoiceOn_ has two entries, so only voices 0 and 1 may come here.
    bool& on = roadVoiceOn_[voice];
    if (level <= kRoadVoiceThreshold)
    {
        if (on)
        {
            sampler_.SetSingleEvent(voice, kSamplerVolume, FloatWord(0.0f));
            on = false;
        }
        return;
    }
    if (!on)
    {
        // The restarted voice gets no volume this frame; the next frame above the threshold sets
        // it.
        sampler_.RestartSample(bank_.eventSounds[effect], 0, voice);
        on = true;
        return;
    }
    sampler_.SetSingleEvent(voice, kSamplerVolume, FloatWord(level));
}

// The ring of the four latest effects gives each its voice. Nothing when the slot's effect is
// not yet a second old, or the rider had an effect in the last second.
bool EffectSounds::TakeEffectSlot(int rider, uint32_t kind, int& voice)
{
    // Only the entry at recentEffectIndex_ is tried; the ring is not searched for an older one.
    if (rider < 0 || static_cast<size_t>(rider) >= heard_.size() ||
        AgeMs(frameClockMs_, recentEffects_[recentEffectIndex_].timeMs) < kEffectSlotBusyMs ||
        IsRiderEffectRecent(rider))
    {
        return false;
    }
    recentEffects_[recentEffectIndex_] = {frameClockMs_, rider, kind};
    voice = kImpactVoiceBase + recentEffectIndex_;
    // Masking with 3 wraps 3 to 0, which works because kRecentEffects is a power of two.
    recentEffectIndex_ = (recentEffectIndex_ + 1) & (kRecentEffects - 1);
    return true;
}

bool EffectSounds::IsRiderEffectRecent(int rider) const
{
    const RecentEffect* newest = nullptr;
    for (const RecentEffect& effect : recentEffects_)
    {
        if (effect.rider == rider &&
            (newest == nullptr || AgeMs(effect.timeMs, newest->timeMs) < 0))
        {
            newest = &effect;
        }
    }
    // With no entry for the rider this is false; otherwise the entry the loop kept is recent under
    // 1000 ms, e.g. kept at 4000 with clock 4999.
    return newest != nullptr && AgeMs(frameClockMs_, newest->timeMs) < kRiderEffectGapMs;
}

int EffectSounds::ImpactVoice(int rider) const
{
    for (int k = 0; k < kRecentEffects; ++k)
    {
        // The first match in ring order wins.
        if (recentEffects_[k].kind == kImpactKind && recentEffects_[k].rider == rider)
        {
            return kImpactVoiceBase + k;
        }
    }
    return -1;
}

void EffectSounds::PlayImpactSound(int rider)
{
    int voice = 0;
    if (TakeEffectSlot(rider, kImpactKind, voice))
    {
        // Starts silent; UpdateEventVoices sets its volume from the rider's level on later frames.
        sampler_.PlayLoopedSampleBuffer(bank_.eventSounds[4], 0.0f, 0.0f, bank_.eventPitch[4],
                                        voice);
    }
}

void EffectSounds::PlayCollisionSound(int rider)
{
    // turn cycles 0, 1, 2, picking kinds 5 to 7 and sounds 5 to 7; the counter only advances when
    // a sound plays.
    const uint32_t turn = collisionCounter_ % 3;
    int voice = 0;
    if (!TakeEffectSlot(rider, kCollisionKind + turn, voice))
    {
        return;
    }
    // The index is in range, because TakeEffectSlot checked it against heard_.
    const RiderSoundResult& heard = heard_[rider];
    float volume =
        kCollisionGains[collisionCounter_ & 7] * heard.soundAttenuation * heard.soundAttenuation;
    if (static_cast<uint32_t>(rider) != playerRider_)
    {
        volume *= 0.5f;
    }
    sampler_.PlaySampleBuffer(bank_.eventSounds[5 + turn], volume, heard.soundPan,
                              bank_.eventPitch[5 + turn] + heard.soundPitchOffset, voice);
    ++collisionCounter_;
}
