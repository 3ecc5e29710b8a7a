// The frame's effects after the steps: spray, smoke, dirt and dust particles, the tyre-squeal
// level of the viewed rider, the sound's rpm, and the wheels' texture frames. They read the
// records and the step's random word and write only what no step reads.

#include <algorithm>

#include "race/RaceSim.h"
#include "race/SimMath.h"

namespace
{
constexpr uint32_t kStillFront = 632;
constexpr uint32_t kStillRear = 631;
constexpr uint32_t kFirstTurning = 633;
constexpr uint32_t kSecondTurning = 615;

bool WideCamera(uint32_t cameraMode)
{
    return cameraMode == 0 || cameraMode == 7 || cameraMode == 11;
}
}  // namespace

void RaceSim::RunFrameEffects(std::span<BikeRecord> records, uint32_t riderCount)
{
    // One word per finished step (table index ticksDone_ & 255, offset 0) gates the particles of
    // every rider this frame, so all riders share the same draw. With chance 5000: spray fires
    // (below 14000), dirt fires (below 7000) and tyre smoke fires (below 27000).
    const uint32_t chance = RandomWord(ticksDone_, 0);
    const bool detail = params_.detailEffects;
    for (uint32_t rider = 0; rider < riderCount; ++rider)
    {
        BikeRecord& bike = records[rider];
        // Inactive riders get neither particles nor wheel frames.
        if (IsInactive(bike))
        {
            continue;
        }
        const float v = bike.speed;
        const float x = bike.positionX;
        const float y = bike.groundHeight;
        const float z = bike.positionZ;
        // Only a rider who is not down emits particles and updates soundRpm. A downed rider keeps
        // his last soundRpm, and his wheels still turn below.
        if ((bike.flags & bike_flags::kDown) == 0)
        {
            if (params_.weather == Weather::Rain)
            {
                if (bike.rearSurface.surfaceClass > 2 && bike.rearSurface.surfaceClass != 3 &&
                    detail && chance < 14000)
                {
                    // The viewed rider under camera mode 0, 7 or 11 gets smaller spray. At v = 30
                    // the size is min(132, 155) = 132 near against min(192, 255) = 192 otherwise;
                    // from v ≈ 35.2 near and v ≈ 39.8 otherwise the caps hold.
                    const bool near = rider == viewedRider_ && WideCamera(cameraMode_);
                    const float size =
                        near ? std::min(4.4f * v, 155.0f) : std::min(6.4f * v, 255.0f);
                    // The spray sits half a unit behind the bike along its course and 0.1 above
                    // the ground.
                    services_->EmitParticle(RaceParticle::Spray, rider,
                                            x - 0.5f * sim::Sin(bike.course), y + 0.1f,
                                            z - 0.5f * sim::Cos(bike.course), size);
                }
            }
            else if (chance < 1000 ||
                     (detail && static_cast<float>(chance) < bike.engineRpm * 0.1f))
            {
                services_->EmitParticle(RaceParticle::ExhaustSmoke, rider, x, y, z, 0.0f);
            }
            bike.soundRpm = bike.engineRpm;
            if (params_.weather == Weather::Fine && detail)
            {
                // Dirt comes from the front surface classes 0 to 2 only. Its size is 25·v capped
                // at 254, which is reached from v ≈ 10.2.
                if (bike.frontSurface.surfaceClass >= 0 && bike.frontSurface.surfaceClass < 3 &&
                    chance < 7000)
                {
                    services_->EmitParticle(bike.frontSurface.surfaceClass == 1
                                                ? RaceParticle::DirtLight
                                                : RaceParticle::DirtDark,
                                            rider, x, y, z, std::min(25.0f * v, 254.0f));
                }
                if (bike.driveIntensity > 6000.0f && bike.rearGripUse < 0.6f &&
                    bike.rearSurface.surfaceClass > 3)
                {
                    const float excess = bike.driveIntensity - 6000.0f;
                    if (rider == viewedRider_)
                    {
                        // 8.333333e-06 is 1/120000, so an excess of 60000 (drive 66000) reaches
                        // the 0.5 cap. Riders other than the viewed one keep whatever level they
                        // had.
                        bike.effectLevels[0] = std::clamp(excess * 8.333333e-06f, 0.0f, 0.5f);
                    }
                    if (chance < 27000)
                    {
                        // The size is capped at 130 once the excess reaches 52000.
                        services_->EmitParticle(RaceParticle::TyreSmoke, rider, x, y, z,
                                                std::min(excess * 0.0025f, 130.0f));
                    }
                }
            }
            if (bike.retirementFlag == 1 && detail && chance < 12000)
            {
                // The size is 60 + 10·v, capped at 190 from v = 13.
                services_->EmitParticle(RaceParticle::DustCloud, rider, x, y, z,
                                        std::min(60.0f + 10.0f * v, 190.0f));
            }
        }
        if (rider != ghostRider_)  // its wheels turn with the steps
        {
            TurnWheels(rider, bike);
        }
    }
}

void RaceSim::TurnWheels(uint32_t rider, BikeRecord& bike)
{
    // A negative wheelFrameBase counts as 0. Each step of the base shifts the rim frames by 6, so
    // a base of 2 adds 12.
    const uint32_t base = 6 * static_cast<uint32_t>(std::max(bike.wheelFrameBase, 0));
    if (bike.speed <= 0.05f)
    {
        // A standing bike shows fixed rim frames and leaves the profile as it is (kKeepProfile),
        // and its counter does not move.
        services_->ShowWheelFrames(rider, {.front = kStillFront + base, .rear = kStillRear + base});
        return;
    }
    // The counter cycles 0, 1, 2, one step per call: per drawn frame for ordinary riders, per step
    // for the ghost. With base 6 and counter 2, both wheels show 641 and the profile 613, which
    // takes no base.
    bike.wheelFrameCounter = (bike.wheelFrameCounter + 1) % 3;
    const auto counter = static_cast<uint32_t>(bike.wheelFrameCounter);
    const uint32_t turning = kFirstTurning + counter + base;
    services_->ShowWheelFrames(
        rider, {.front = turning, .rear = turning, .profile = kSecondTurning - counter});
}
