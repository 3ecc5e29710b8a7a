// The speed controllers of a computer rider: the target speed from its line, pace and limits,
// the gear, and throttle or brake.

#include <algorithm>
#include <cmath>

#include "race/SimMath.h"
#include "race/ai/PitLane.h"
#include "race/ai/RiderStep.h"

namespace rider_control
{
namespace
{
// Sets a computer rider's target speed, gear, throttle, brake and clutch for one step.
// ChooseTargetSpeed only ever lowers ai.targetSpeed, so it expects an upper bound already there.
// It blends the speed factors of the two nearest line nodes, scales them by the performance root
// and pace, and then applies overtaking, line-change, cap, follow, hazard and cornering limits.
// ApplyTargetSpeed compares the bike's speed with that target and hands the gap to Accelerate or
// Brake. ShiftGears reads the torque curve through TorqueAt and RpmInGear.
constexpr float kRpmPerRadian = 0.10471976f;  // rpm of one rad/s
constexpr int32_t kTopGear = 6;
constexpr uint32_t kReasonFlags =
    ai_flags::kLineChangeReason0 | ai_flags::kLineChangeReason1 | ai_flags::kLineChangeReason2;

// The mass is floored at 1 so a zero mass cannot divide by zero. Example: grips summing to 2, lock
// 0.5, radius 100 and mass 200 give sqrt(0.5) ≈ 0.71.
float CorneringSpeed(const BikeRecord& bike, float radius)
{
    return sim::Sqrt(std::fabs((bike.frontGrip + bike.rearGrip) * bike.setup.steeringLock * radius /
                               std::max(bike.setup.mass, 1.0f)));
}

}  // namespace

// A negative product is clamped to 0 before the root. Example: power factor 1.5 with no grip
// offset gives sqrt(1.0) = 1.
float PerformanceRoot(const BikeRecord& bike, float gripOffset)
{
    return sim::Sqrt(std::max(bike.enginePowerFactor * (1.0f + gripOffset) * 0.6666667f, 0.0f));
}

void ChooseTargetSpeed(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    RaceAi& ai = step.ai;
    // Without a valid target node, neither the target speed nor any flag is touched.
    if (!step.IsNode(bike.aiTargetNode))
    {
        return;
    }
    if (step.InPitLane(bike.aiLineNode))
    {
        // Slow to a walk at the box; the lane's own speed still holds elsewhere.
        const uint32_t box = pit_lane::PitBoxNode(step);
        const uint32_t t = bike.aiTargetNode;
        // Example: with the box at node 120, a target of 120 caps at 3, 121 at 4, and 122 to 125
        // at 7. Nodes past those keep the lane's own speed.
        if (t == box)
        {
            ai.targetSpeed = std::min(ai.targetSpeed, 3.0f);
        }
        else if (t == box + 1)
        {
            ai.targetSpeed = std::min(ai.targetSpeed, 4.0f);
        }
        else if (t > box + 1 && t <= box + 5)
        {
            ai.targetSpeed = std::min(ai.targetSpeed, 7.0f);
        }
    }
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    const uint32_t next = step.IsNode(target.next) ? target.next : bike.aiTargetNode;
    const uint32_t previous = step.IsNode(target.previous) ? target.previous : bike.aiTargetNode;
    const float dt = step.DistanceSq(bike.aiTargetNode);
    const float dn = step.DistanceSq(next);
    const float dp = step.DistanceSq(previous);
    // If next or previous is not a valid node, it falls back to the target itself. Of next and
    // previous, the nearer one becomes the blending partner.
    const uint32_t other = dn < dp ? next : previous;
    const float dOther = dn < dp ? dn : dp;
    const float sum = dt + dOther;
    // Each factor is weighted by the other node's distance, so the nearer node dominates. Example:
    // dt 4, dOther 12, target factor 30, other 20 gives (80 + 360) / 16 = 27.5. When both
    // distances are 0, the target's factor is used.
    bike.aiSpeedFactor =
        sum > 0.0f ? (step.Node(other).speedFactor * dt + dOther * target.speedFactor) / sum
                   : target.speedFactor;
    // The root is cached and recomputed only when it is unset or the next node is faster than the
    // target node.
    if (bike.aiPerformanceRoot <= 0.0f || step.Node(next).speedFactor > target.speedFactor)
    {
        bike.aiPerformanceRoot = PerformanceRoot(bike, step.ai.gripOffset);
    }
    float speed = bike.aiPerformanceRoot * bike.aiSpeedFactor * step.profile.pace;
    // Records the line speed before charges, reasons and caps change it.
    bike.aiLineSpeed = speed;

    // An overtaking charge waits for the rider's next line change and doubles its speed for
    // the whole of it: the pass is made at a charge, and the charge ends with the change. A
    // player's speed is his own: a charge that reached him is dropped.
    if ((bike.aiFlags & ai_flags::kOvertakingCharge) != 0)
    {
        if (step.IsPlayerDriven())
        {
            bike.aiFlags &= ~ai_flags::kOvertakingCharge;
        }
        else if (bike.aiTargetNode >= ai.linkLimit)
        {
            bike.aiFlags &= ~(kReasonFlags | ai_flags::kOvertakingCharge);
        }
        else if (bike.aiLineChangeTime > 0.0f)
        {
            speed *= 2.0f;
        }
    }
    constexpr struct
    {
        uint32_t flag;
        float factor;
    } kReasons[] = {{ai_flags::kLineChangeReason0, 0.88f},
                    {ai_flags::kLineChangeReason1, 0.94f},
                    {ai_flags::kLineChangeReason2, 0.99f}};
    // The factors of set reasons multiply: all three give 0.88 * 0.94 * 0.99 ≈ 0.82. Once the line
    // change has run out, each set reason is cleared along with the charge.
    for (const auto& reason : kReasons)
    {
        if ((bike.aiFlags & reason.flag) == 0)
        {
            continue;
        }
        if (bike.aiLineChangeTime > 0.0f)
        {
            speed *= reason.factor;
        }
        else
        {
            bike.aiFlags &= ~(reason.flag | ai_flags::kOvertakingCharge);
        }
    }
    // The flag records whether the cap bound this step, and it is cleared otherwise.
    if (speed > bike.aiSpeedCap)
    {
        speed = bike.aiSpeedCap;
        bike.aiFlags |= ai_flags::kSlowedByRiderAhead;
    }
    else
    {
        bike.aiFlags &= ~ai_flags::kSlowedByRiderAhead;
    }
    speed = std::min(speed, bike.aiFollowSpeed);
    if ((bike.aiFlags & ai_flags::kInHazardZone) != 0)
    {
        speed = std::min(speed, 34.0f);
    }
    ai.targetSpeed = std::min(ai.targetSpeed, speed);
    const float radius = std::fabs(bike.aiSteerRadius);
    // Radii of 500 or more count as straight, and those under 10 get no cornering limit.
    if (radius < 500.0f && radius >= 10.0f)
    {
        ai.targetSpeed = std::min(ai.targetSpeed, CorneringSpeed(bike, radius));
    }
}

float TorqueAt(const BikeRecord& bike, float rpm)
{
    // The curve holds one entry per 100 rpm, truncated and clamped to both ends. Example: 4570 rpm
    // reads entry 45, and negative rpm reads entry 0.
    const auto last = static_cast<float>(bike.engineCurve.size() - 1);
    const auto index = static_cast<size_t>(std::clamp(rpm * 0.01f, 0.0f, last));
    return bike.engineCurve[index];
}

float RpmInGear(const BikeRecord& bike, int32_t gear, float speed)
{
    // The measured rolling radius is used when positive, and the setup tyre radius otherwise. The
    // radius is floored at 0.01 below.
    const float radius =
        bike.rearRollingRadius > 0.0f ? bike.rearRollingRadius : bike.setup.rearTyreRadius;
    const auto index = static_cast<size_t>(std::clamp(gear, 1, kTopGear) - 1);
    // Example: ratio 10, speed 20 and radius 0.3 give 666.7 rad/s, which divided by 0.1047 is
    // about 6366 rpm.
    return bike.setup.overallRatio[index] * speed / (std::max(radius, 0.01f) * kRpmPerRadian);
}

void ShiftGears(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    // No shifts happen at 15 or below.
    if (bike.speed <= 15.0f)
    {
        return;
    }
    const float since = step.ai.raceTime - bike.aiTimeStamp;
    const bool lastUp = (bike.aiFlags & ai_flags::kLastShiftUp) != 0;
    // After 0.75 s either direction is allowed. Repeating the last direction comes sooner: up
    // after 0.2 s, down after 0.15 s.
    const bool mayUp = since >= 0.75f || (lastUp && since >= 0.2f);
    const bool mayDown = since >= 0.75f || (!lastUp && since >= 0.15f);
    const float peak = bike.peakTorqueRpm;
    const float rpm = bike.engineRpm;
    const float torque = TorqueAt(bike, rpm);
    // Each shift resets shiftTimer, stamps the race time and records its direction for the timing
    // rules above.
    const auto shift = [&](int32_t by)
    {
        bike.gear += by;
        bike.shiftTimer = 0.0f;
        bike.aiTimeStamp = step.ai.raceTime;
        bike.aiFlags =
            by > 0 ? bike.aiFlags | ai_flags::kLastShiftUp : bike.aiFlags & ~ai_flags::kLastShiftUp;
    };
    // Downshifts are checked first, and a shift taken ends the step. bike.gear > 1 keeps index
    // gear - 2 in range.
    if (mayDown && bike.gear > 1)
    {
        const float lower = bike.setup.overallRatio[static_cast<size_t>(bike.gear - 2)];
        const float ratio = bike.setup.overallRatio[static_cast<size_t>(bike.gear - 1)];
        // Under light braking, it shifts down when the lower gear would stay below peak at the
        // target speed, with a margin of 2.5% of the brake. Harder braking instead compares torque
        // at the rpm the lower gear gives at this road speed. Example: 8000 rpm, ratio 8 and lower
        // 10 read torque at 10000.
        const bool down = bike.brake < 0.35f ? RpmInGear(bike, bike.gear - 1, step.ai.targetSpeed) <
                                                   (1.0f + 0.025f * bike.brake) * peak
                                             : TorqueAt(bike, rpm / ratio * lower) > torque;
        if (down)
        {
            shift(-1);
            return;
        }
    }
    if (mayUp && bike.gear < kTopGear)
    {
        const float higherRpm = RpmInGear(bike, bike.gear + 1, bike.speed);
        // It shifts up only if the next gear keeps rpm above 94% of peak and still gives more
        // torque.
        if (higherRpm > 0.94f * peak && TorqueAt(bike, higherRpm) > torque)
        {
            shift(1);
        }
    }
}

// amount is how far the speed is below the target, as passed by ApplyTargetSpeed.
void Accelerate(RiderStep& step, float amount)
{
    BikeRecord& bike = step.bike;
    const float peak = bike.peakTorqueRpm;
    const float rpm = std::max(bike.engineRpm, 1.0f);
    const float v = bike.speed;
    // Launch branch: with rpm at least 1 and under 0.85 of peak, peak / rpm exceeds 1.17, so the
    // throttle is always 1 here.
    if (bike.gear <= 1 && rpm < 0.85f * peak)
    {
        bike.throttle = std::min(peak / rpm, 1.0f);
        float clutch = bike.clutch;
        // The clutch creeps up by 0.015 below 0.1, then grows 10% per step. Example: 0.1 becomes
        // 0.11, then 0.121.
        clutch = clutch < 0.1f ? clutch + 0.015f : clutch * 1.1f;
        if (v > 12.0f && std::fabs(bike.steer) * bike.setup.steeringLock > step.profile.activeAngle)
        {
            clutch *= 0.95f;
        }
        // At full lock, the clutch is fully engaged below speed 10 and eased by 1% above it.
        if (std::fabs(bike.steer) >= 0.99f)
        {
            clutch = v < 10.0f ? 1.0f : clutch * 0.99f;
        }
        bike.clutch = std::clamp(clutch, 0.05f, 1.0f);
        return;
    }
    bike.clutch = 1.0f;
    const float dt = step.ai.stepLength;
    float limit = 1.0f;
    // Small deficits limit the throttle. From nearly shut it is 0.1 + 0.1286 * amount, which
    // reaches 1.0 at 7. Otherwise it is a multiple of the current throttle, which reaches 4x at 7.
    if (amount < 7.0f)
    {
        limit = bike.throttle < 0.1f ? 0.1f + 0.12857142f * amount
                                     : (1.0f + 0.42857143f * amount) * bike.throttle;
    }
    // The throttle can rise by at most activeRange * stepLength per step.
    limit = std::min(limit, bike.throttle + step.profile.activeRange * dt);
    // towardsTarget is true when the steer's sign matches the side of the aim that Steer recorded.
    const bool towardsTarget = (bike.steer >= 0.0f) == (step.ai.steeringSide == 1);
    const float reference = towardsTarget ? 1.0f : bike.throttle;
    float adjusted = reference;
    const float radius = std::fabs(bike.aiSteerRadius);
    const float headingError = std::fabs(sim::WrapSigned(bike.course - bike.heading));
    if (v > 12.0f && headingError > step.profile.activeAngle)
    {
        // With a large heading error, a radius of 900 or more keeps 99%, and smaller radii keep
        // 0.9 + 0.0001 * radius. Example: radius 300 keeps 93%.
        adjusted *= radius >= 900.0f ? 0.99f : 0.9f + 0.0001f * radius;
    }
    else if (bike.rearGripUse >= 1.0f)
    {
        // At full rear grip use, the throttle is cut 2% per step, or restarted at 0.05 when nearly
        // shut. Below full use, it is scaled by the use.
        adjusted = adjusted < 0.001f ? 0.05f : adjusted * 0.98f;
    }
    else
    {
        adjusted *= std::max(bike.rearGripUse, 0.0f);
    }
    // When steering away from the aim while turning wider than the aim's radius, the throttle
    // shrinks by the ratio of the radii.
    if (!towardsTarget && radius < std::fabs(bike.turnRadius) && bike.turnRadius != 0.0f)
    {
        adjusted *= radius / std::fabs(bike.turnRadius);
    }
    // It takes a quarter of the adjusted value and three quarters of the reference. Example:
    // reference 1 and adjusted 0.6 give 0.9, within the limit.
    bike.throttle = std::clamp((adjusted + 3.0f * reference) * 0.25f, 0.0f, std::min(limit, 1.0f));
}

void Brake(RiderStep& step, float amount)
{
    BikeRecord& bike = step.bike;
    // Below second gear, the clutch is released and the throttle is rescaled by peak / rpm.
    // Otherwise the clutch is engaged and the throttle shut.
    if (bike.gear < 2)
    {
        bike.clutch = 0.0f;
        bike.throttle =
            std::min(bike.peakTorqueRpm / std::max(bike.engineRpm, 1.0f) * bike.throttle, 1.0f);
    }
    else
    {
        bike.clutch = 1.0f;
        bike.throttle = 0.0f;
    }
    float brake = amount;
    const bool towardsTarget = (bike.steer >= 0.0f) == (step.ai.steeringSide == 1);
    // Braking is cut 20% while steering away from the aim in a turn tighter than 500.
    if (brake > 0.0f && !towardsTarget && std::fabs(bike.aiSteerRadius) < 500.0f)
    {
        brake *= 0.8f;
    }
    bike.brake = std::clamp(brake, 0.0f, 1.0f);
}

void ApplyTargetSpeed(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const float target = step.ai.targetSpeed;
    const float v = bike.speed;
    // e is the overspeed: positive means faster than the target.
    const float e = v - target;
    if (e <= 0.0f)
    {
        bike.brake = 0.0f;
        Accelerate(step, -e);
    }
    else if (target < 0.0f)
    {
        bike.brake = 1.0f;
        bike.throttle = 0.0f;
    }
    else if (v > bike.aiSpeedCap)
    {
        Brake(step, 1.0f);
    }
    else if (e >= 1.0f || bike.throttle == 0.0f)
    {
        // The demand grows with the square of the overspeed: e = 1 gives 0.25 and e = 2 gives 1.0.
        float demand = e * e * 0.25f;
        if (demand < bike.brake)
        {
            // A lower demand releases the brake gradually. Example: brake 0.8 and demand 0.25 give
            // 0.7175.
            demand = 0.15f * demand + 0.85f * bike.brake;
        }
        Brake(step, demand);
    }
    else
    {
        // A small overspeed with the throttle open eases the throttle by 20% per unit of e. It
        // sets the brake directly, leaving the clutch as it is.
        bike.throttle *= 1.0f - 0.2f * e;
        bike.brake = std::min(e, 1.0f);
    }
}
}  // namespace rider_control
