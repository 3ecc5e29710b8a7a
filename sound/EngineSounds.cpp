/*
 * Gives the engine slots to the riders nearest the camera and drives each slot's two loop voices.
 * UpdateEngineSounds frees the slots of inactive and far riders and lets AssignEngineSlot place
 * the nearest riders. AssignEngineSlot restarts loops on a gear change or on opening the throttle,
 * then calls UpdateEngineVoices. That computes attenuation, pan and Doppler into riders_ for the
 * effect voices and sets both loops through UpdateLoopVoice. Slots left without an owner are
 * silenced, and the listener velocity is taken last, so Doppler uses the previous frame's. Until
 * TakeBank runs, StartRace and the voice updates send nothing to the sampler.
 */
#include "sound/EngineSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/SoundTables.h"

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// AssignEngineSlot caps the rider's rpm here; UpdateEngineVoices then caps it again at
// kMaxVoiceRpm.
constexpr float kMaxListedRpm = 15990.0f;
constexpr float kMaxVoiceRpm = 15000.0f;
// A throttle above 0.1 counts as open, both for volume and for attack restarts.
constexpr float kThrottleOn = 0.1f;
constexpr uint32_t kAttackRepeatMs = 500;
// Sample position from which loop 0 restarts when the throttle opens.
constexpr uint32_t kAttackSample = 3800;
constexpr float kVoiceMixScale = 0.3f;
constexpr float kDopplerScale = 2.5f;
// Floor applied after the Doppler and rider shifts are added.
constexpr float kLowestPitch = 100.0f;
constexpr float kStartPitch = 11000.0f;
// Loop k's breakpoints sit at indices 6k to 6k + 5 of the bank's curve arrays.
constexpr int kCurvePointsPerLoop = 6;

struct ListedRider
{
    int rider = 0;
    float distanceSquared = 0.0f;
};

// atan(across / along), pi/2 when along is about 0, turned by pi when it points backwards.
float Bearing(float across, float along)
{
    float bearing = std::fabs(along) <= 0.001f ? kPi / 2.0f : std::atan(across / along);
    if (along < 0.0f)
    {
        bearing += kPi;
    }
    return bearing;
}

float WrapAngle(float angle)
{
    // One turn is enough: each Bearing lies in (-pi/2, 3pi/2), so a difference lies in (-2pi,
    // 2pi).
    if (angle > kPi)
    {
        angle -= 2.0f * kPi;
    }
    else if (angle < -kPi)
    {
        angle += 2.0f * kPi;
    }
    return angle;
}

float DistanceSquared(const SoundVector& a, const SoundVector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Nearest first; among equal distances the rider listed earlier goes first.
void SortByDistance(std::span<ListedRider> listed)
{
    // Selection sort, with at most kRiderCount (26) entries.
    for (size_t i = 0; i < listed.size(); ++i)
    {
        size_t nearest = i;
        for (size_t j = i + 1; j < listed.size(); ++j)
        {
            if (listed[j].distanceSquared < listed[nearest].distanceSquared)
            {
                nearest = j;
            }
        }
        std::swap(listed[i], listed[nearest]);
    }
}

// The loop's volume curve at t (0..1 across its rpm range): six breakpoints, linear between.
float CurveAt(std::span<const float> positions, std::span<const float> volumes, float t)
{
    // j starts at 5, so t at or past positions[4] uses the last segment. positions[0] is never
    // compared. With positions 0, 0.2, 0.4, 0.6, 0.8, 1 and t = 0.5, j is 3 and u is 0.5, midway
    // between volumes[2] and volumes[3].
    size_t j = 5;
    for (size_t k = 1; k < 5; ++k)
    {
        if (positions[k] > t)
        {
            j = k;
            break;
        }
    }
    const float width = positions[j] - positions[j - 1];
    const float u = width != 0.0f ? (t - positions[j - 1]) / width : 0.0f;
    return volumes[j - 1] + u * (volumes[j] - volumes[j - 1]);
}
}  // namespace

float AngleBetween(float x1, float z1, float x2, float z2)
{
    const auto bearing = [](float x, float z)
    {
        // Same rule as Bearing, except a z of exactly 0.001 counts here as nonzero.
        float angle = std::fabs(z) < 0.001f ? kPi / 2.0f : std::atan(x / z);
        return z < 0.0f ? angle + kPi : angle;
    };
    return WrapAngle(bearing(x1, z1) - bearing(x2, z2));
}

void EngineSounds::TakeBank()
{
    // UpdateEngineVoices sets mixScale_ to 0.3 for every voiced rider, so the bank's scale holds
    // only until then.
    mixScale_ = bank_.mixScale;
    engineRpm_ = bank_.engineRpm;
    bankLoaded_ = true;
}

void EngineSounds::StartRace(int voiceCount)
{
    engineSlotOwner_.fill(-1);
    riderAttackMs_.fill(0);
    riderGear_.fill(0);
    riders_.fill({});
    // Without a bank no loops are started.
    for (int slot = 0; bankLoaded_ && slot < voiceCount; ++slot)
    {
        StartEngineLoops(slot);
    }
}

void EngineSounds::SetEngineSlot(int slot, bool on)
{
    // Off only clears the flag; nothing is sent to the sampler.
    slotStarted_[slot] = on;
    if (on)
    {
        StartEngineLoops(slot);
    }
}

void EngineSounds::StartEngineLoops(int slot)
{
    slotStarted_[slot] = true;
    for (int loop = 0; loop < kEngineLoopsPlayed; ++loop)
    {
        // Loop n of slot s plays on voice 2s + n, silent and centred at kStartPitch, so an
        // existing voice starts over.
        sampler_.PlayLoopedSampleBuffer(bank_.engineLoops[loop], 0.0f, 0.0f, kStartPitch,
                                        2 * slot + loop);
    }
}

void EngineSounds::UpdateEngineSounds(const RaceSoundFrame& frame, int voiceCount)
{
    // Riders past the first 26 are ignored.
    const int riderCount = std::min<int>(static_cast<int>(frame.riders.size()), kRiderCount);
    std::array<ListedRider, kRiderCount> listed{};
    int listedCount = 0;
    for (int rider = 0; rider < riderCount; ++rider)
    {
        const RiderSoundInput& input = frame.riders[rider];
        if (input.inactive)
        {
            if (riders_[rider].soundSlot >= 0)
            {
                engineSlotOwner_[riders_[rider].soundSlot] = -1;
            }
            riders_[rider].soundSlot = -1;
            continue;
        }
        // Squared distance orders the riders just as distance does, without a square root.
        listed[listedCount++] = {rider, DistanceSquared(input.position, frame.cameraPosition)};
    }
    const std::span nearestFirst = std::span(listed).first(listedCount);
    SortByDistance(nearestFirst);
    // With voiceCount 8 and 12 active riders, the 8 nearest keep or seek slots and the other 4
    // lose theirs.
    const int nearest = std::min(voiceCount, listedCount);
    for (const ListedRider& far : nearestFirst.subspan(nearest))
    {
        RiderSoundResult& result = riders_[far.rider];
        if (result.soundSlot >= 0)
        {
            engineSlotOwner_[result.soundSlot] = -1;
        }
        result.soundSlot = -1;
    }
    for (const ListedRider& near : nearestFirst.first(nearest))
    {
        AssignEngineSlot(near.rider, frame, nearest);
    }
    // Runs after the assignments, so slots released this frame are silenced in the same frame.
    SilenceFreeSlots(voiceCount);
    // Camera modes 0 and 1 hear from the viewed rider's velocity; other modes use a listener at
    // rest.
    const bool ridingAlong = frame.cameraMode <= 1 && frame.viewedRider < frame.riders.size();
    listenerVelocity_ = ridingAlong ? frame.riders[frame.viewedRider].velocity : SoundVector{};
    listenerSpeed_ = std::sqrt(listenerVelocity_.x * listenerVelocity_.x +
                               listenerVelocity_.y * listenerVelocity_.y +
                               listenerVelocity_.z * listenerVelocity_.z);
}

// A rider without a slot takes the lowest free one; a gear change starts the loops afresh, and
// open throttle restarts loop 0 at its attack at most every half second.
void EngineSounds::AssignEngineSlot(int rider, const RaceSoundFrame& frame, int nearest)
{
    const RiderSoundInput& input = frame.riders[rider];
    RiderSoundResult& result = riders_[rider];
    const bool throttleOn = input.throttle > kThrottleOn;
    // Throttle 1 gives 0.7 × 0.85 = 0.595; a closed throttle gives 0.35.
    const float volume = 0.7f * (throttleOn ? 0.5f + 0.35f * input.throttle : 0.5f);
    const float rpm = std::min(input.engineRpm, kMaxListedRpm);
    const uint32_t nowMs = frame.raceClockMs;
    if (result.soundSlot < 0)
    {
        // Free slots are sought only among the first nearest indices. With none free, the rider is
        // not voiced this frame and its gear is not recorded.
        const auto freeSlot =
            std::find(engineSlotOwner_.begin(), engineSlotOwner_.begin() + nearest, -1);
        if (freeSlot == engineSlotOwner_.begin() + nearest)
        {
            return;
        }
        result.soundSlot = static_cast<int32_t>(freeSlot - engineSlotOwner_.begin());
        *freeSlot = rider;
    }
    else if (input.gear != riderGear_[rider])
    {
        if (bankLoaded_)
        {
            StartEngineLoops(result.soundSlot);
        }
        // Stamping the gear change also delays the next throttle restart.
        riderAttackMs_[rider] = nowMs;
    }
    else if (throttleOn)
    {
        // The stamp moves on every open-throttle frame, so a held throttle never restarts the
        // loop. Released at 1000 and reopened at 1600, the gap is 600 and loop 0 restarts.
        if (nowMs - riderAttackMs_[rider] > kAttackRepeatMs && bankLoaded_)
        {
            sampler_.RestartSample(bank_.engineLoops[0], kAttackSample, 2 * result.soundSlot);
        }
        riderAttackMs_[rider] = nowMs;
    }
    UpdateEngineVoices(result.soundSlot, rider, rpm, volume, frame);
    // Recorded after the checks, so the next frame compares against this one; StartRace resets it
    // to 0.
    riderGear_[rider] = input.gear;
}

void EngineSounds::SilenceFreeSlots(int voiceCount)
{
    for (int slot = 0; slot < voiceCount; ++slot)
    {
        // The second voice's event and EndEvents follow only when SetFirstEvent succeeds.
        if (engineSlotOwner_[slot] == -1 &&
            sampler_.SetFirstEvent(2 * slot, kSamplerVolume, FloatWord(0.0f)))
        {
            sampler_.AddEvent(2 * slot + 1, kSamplerVolume, FloatWord(0.0f));
            sampler_.EndEvents();
        }
    }
}

// Distance gives the loudness (20 / (d + 1)), the lateral angle the pan, and the motion of the
// rider against the listener across the line of sight a Doppler shift: up while the rider
// comes nearer, a little down while it goes away.
void EngineSounds::UpdateEngineVoices(int slot, int rider, float rpm, float volume,
                                      const RaceSoundFrame& frame)
{
    if (!bankLoaded_ || slot < 0 || slot >= kEngineSlots || rider < 0 || rider >= kRiderCount ||
        static_cast<size_t>(rider) >= frame.riders.size())
    {
        return;
    }
    rpm = std::min(rpm, kMaxVoiceRpm);
    engineRpm_ = rpm;
    mixScale_ = kVoiceMixScale;
    const RiderSoundInput& input = frame.riders[rider];
    const SoundVector& seen = input.viewPosition;
    const float distance = std::sqrt(seen.x * seen.x + seen.y * seen.y + seen.z * seen.z);
    // Distance 9 gives 2 and distance 39 gives 0.5. The stored result is capped at 1, but the
    // loops get the raw value and clamp the product later.
    const float attenuation = 20.0f / (distance + 1.0f);
    // A rider exactly at the camera (on board) is heard in the middle.
    const float pan =
        distance < 1e-6f ? 0.0f : std::asin(0.99999f * seen.x / distance) * 2.0f / kPi;
    const float heading = frame.cameraHeadingRad;
    const float vx = input.velocity.x;
    const float vz = input.velocity.z;
    // Rotates the rider's velocity into the camera's frame by its heading.
    const float along = vz * std::cos(heading) - vx * std::sin(heading);
    const float across = vx * std::cos(heading) + vz * std::sin(heading);
    const float bearingGap = WrapAngle(Bearing(seen.x, seen.z) - Bearing(across, along));
    // A gap of pi (moving straight towards the camera) gives 1, pi/2 gives 0, and 0 (straight
    // away) gives -1, which becomes -0.15.
    float approach = std::fabs(bearingGap) * 2.0f / kPi - 1.0f;
    if (approach < 0.0f)
    {
        approach *= 0.15f;
    }
    const float relativeX = vx - listenerVelocity_.x;
    const float relativeZ = vz - listenerVelocity_.z;
    // An approach of 1 and a relative speed of 10 give 2.5 × 100 = 250.
    const float doppler =
        kDopplerScale * approach * (relativeX * relativeX + relativeZ * relativeZ);

    RiderSoundResult& result = riders_[rider];
    result.soundAttenuation = std::min(attenuation, 1.0f);
    result.soundPan = pan;
    result.soundPitchOffset = doppler;
    const float riderShift =
        static_cast<uint32_t>(rider) != frame.viewedRider ? kRiderPitchOffset[rider] * 0.5f : 0.0f;
    for (int loop = 0; loop < kEngineLoopsPlayed; ++loop)
    {
        UpdateLoopVoice(2 * slot + loop, loop, rpm, volume, attenuation, {doppler, riderShift},
                        pan);
    }
}

void EngineSounds::UpdateLoopVoice(int voice, int loop, float rpm, float volume, float attenuation,
                                   PitchShift shift, float pan)
{
    const FloatRange rpmRange = bank_.loopRpmRange[loop];
    if (rpm < rpmRange.low || rpm > rpmRange.high)
    {
        // Outside the loop's range only the volume is zeroed; pitch and pan keep their last
        // values.
        sampler_.SetSingleEvent(voice, kSamplerVolume, FloatWord(0.0f));
        return;
    }
    const float width = rpmRange.high - rpmRange.low;
    const float t = width > 0.0f ? (rpm - rpmRange.low) / width : 0.0f;
    const auto points = static_cast<size_t>(loop * kCurvePointsPerLoop);
    // A curve value of 100 with mix scale 0.3 gives 0.3.
    const float curve = CurveAt(std::span(bank_.loopCurvePos).subspan(points, 6),
                                std::span(bank_.loopCurveVol).subspan(points, 6), t) *
                        mixScale_ * 0.01f;
    const FloatRange pitchRange = bank_.loopPitchRange[loop];
    // With t = 0.5, a pitch range of 8000 to 16000 and offset 0, the base is 12000, clamped before
    // the shifts are added.
    const float basePitch =
        std::clamp(bank_.pitchOffset + pitchRange.low + t * (pitchRange.high - pitchRange.low),
                   2000.0f, 44100.0f);
    const float pitch = std::max(basePitch + shift.doppler + shift.rider, kLowestPitch);
    // 0.3 × 0.595 × 2 = 0.357; the clamp keeps an attenuation above 1 from pushing the loudness
    // past 1.
    const float loudness = std::clamp(curve * volume * attenuation, 0.0f, 1.0f);
    // Pitch, volume and pan go out as one batch, and only when the first event is accepted.
    if (sampler_.SetFirstEvent(voice, kSamplerPitch, FloatWord(pitch)))
    {
        sampler_.AddEvent(voice, kSamplerVolume, FloatWord(loudness));
        sampler_.AddEvent(voice, kSamplerPan, FloatWord(pan));
        sampler_.EndEvents();
    }
}
