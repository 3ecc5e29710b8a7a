/*
 * Copies each rider's record into a reused per-rider array and adds the camera pose and race
 * clock, producing the frame the engine sounds read. It also plays the steps' queued effect
 * sounds. The returned frame points into the builder's own array, so it holds only until the next
 * Gather on that builder.
 */
#include "program/RaceSoundFrame.h"

#include <algorithm>

#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"
#include "race/RaceEvents.h"
#include "view/camera/RaceCamera.h"

namespace
{
SoundVector ToSound(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
}  // namespace

const RaceSoundFrame& RaceSoundFrameBuilder::Gather(std::span<const BikeRecord> bikes,
                                                    const RaceCamera& camera, uint32_t viewedRider,
                                                    uint32_t playerRider, uint32_t raceClockMs)
{
    // Records beyond the array's length are left out of the frame.
    const size_t count = std::min(bikes.size(), riders_.size());
    for (size_t rider = 0; rider < count; ++rider)
    {
        const BikeRecord& bike = bikes[rider];
        RiderSoundInput& input = riders_[rider];
        input.inactive = bike.IsInactive();
        input.position = {bike.positionX, bike.groundHeight, bike.positionZ};
        // Where the engine drew the bike this frame; a bike without its node is heard where
        // the camera is.
        const WorldObject* root = bike.links.bikeRoot.get();
        input.viewPosition = root != nullptr ? ToSound(root->viewTranslation) : SoundVector{};
        input.velocity = {bike.velocity[0], bike.velocity[1], bike.velocity[2]};
        input.speed = bike.speed;
        input.throttle = std::clamp(bike.throttle, 0.0f, 1.0f);
        // A negative gear becomes 0 before the unsigned cast; a gear of -1 would otherwise turn
        // into a huge value.
        input.gear = static_cast<uint32_t>(std::max(bike.gear, 0));
        input.engineRpm = bike.soundRpm;
        std::copy(bike.effectLevels.begin(), bike.effectLevels.end(), input.effectLevel.begin());
    }
    // Only the first count entries are shown, so stale entries past them are never read.
    frame_.riders = std::span<const RiderSoundInput>(riders_.data(), count);
    frame_.cameraPosition = ToSound(camera.pose.eye);
    frame_.cameraHeadingRad = camera.pose.heading;
    frame_.cameraMode = static_cast<uint32_t>(camera.mode);
    frame_.viewedRider = viewedRider;
    frame_.playerRider = playerRider;
    frame_.raceClockMs = raceClockMs;
    return frame_;
}

void PlayRaceSounds(RaceEvents& events, SoundManager& sound)
{
    for (uint32_t index = 0; index < events.SoundCount(); ++index)
    {
        const RaceSoundEvent& event = events.Sound(index);
        // Every event that is not an impact plays as a collision sound.
        if (event.sound == RaceSound::Impact)
        {
            sound.PlayImpactSound(event.rider);
        }
        else
        {
            sound.PlayCollisionSound(event.rider);
        }
    }
    events.Clear();
}
