// The player's steering and braking aids: near the racing line they steer for its aim point in
// the zones the line marks for the aid and brake for the speed a computer rider would ride
// there.

#include <algorithm>
#include <cmath>

#include "race/SimMath.h"
#include "race/ai/RacingDecision.h"
#include "race/ai/RiderStep.h"

namespace rider_control
{
namespace
{
// The line marks each node's aid zone in these two bits: both set is the right-hand zone, only the
// high bit the left-hand one, and the low bit alone a zone with no side lane.
constexpr uint8_t kAidZones = 0x30;
constexpr uint8_t kZoneRight = 0x30;
constexpr uint8_t kZoneLeft = 0x20;
constexpr uint32_t kSlowRiderReach = 12;
}  // namespace

void SteerAid(RiderStep& step, float steerInput)
{
    BikeRecord& bike = step.bike;
    RaceAi& ai = step.ai;
    // Cleared first, so that every early return leaves the aid off with a zero radius.
    bike.steeringAidMode = 0;
    bike.aiSteerRadius = 0.0f;
    const uint32_t main = bike.aiLineNode;
    if (bike.crashRequest != BikeRecord::kNoCrash || bike.speed < 3.0f ||
        main >= ai.aidZoneByNode.size())
    {
        return;
    }
    const uint8_t zone = ai.aidZoneByNode[main] & kAidZones;
    if (zone == 0)
    {
        return;
    }
    // Looks for a slower rider up to kSlowRiderReach nodes ahead of the main-line node.
    const uint32_t slow = racing_decision::FindSlowerRiderAhead(step, main, kSlowRiderReach);
    if (slow != racing_decision::kNoRider)
    {
        racing_decision::LimitSpeedBehind(step, slow);
    }
    // The aid steers for the racing line itself, onto a side lane only when pushed there.
    bike.aiTargetNode = ai.CanonicalNode(static_cast<uint16_t>(bike.aiTargetNode));
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    if (zone == kZoneRight)
    {
        bike.steeringAidMode = 3;
        if (steerInput > 0.9f && step.IsNode(target.sideLink1))
        {
            bike.aiTargetNode = target.sideLink1;
        }
    }
    else if (zone == kZoneLeft)
    {
        bike.steeringAidMode = 2;
        if (steerInput < -0.9f && step.IsNode(target.sideLink0))
        {
            bike.aiTargetNode = target.sideLink0;
        }
    }
    else
    {
        bike.steeringAidMode = 1;
    }
    // A target at or past linkLimit is moved onto one of its side links, sideLink1 when it is a
    // valid node.
    if (bike.aiTargetNode >= ai.linkLimit)
    {
        const RacingLineNode& off = step.Node(bike.aiTargetNode);
        bike.aiTargetNode = step.IsNode(off.sideLink1) ? off.sideLink1 : off.sideLink0;
    }
    // The target node and the speed are put back after TargetOnLine, so only the aim point is
    // taken from it.
    const uint32_t keptTarget = bike.aiTargetNode;
    const float keptSpeed = bike.speed;
    const Aim aim = TargetOnLine(step);
    bike.aiTargetNode = keptTarget;
    bike.speed = keptSpeed;
    // Turns the aim into the rider's frame: forward along the heading, lateral across it.
    const float c = sim::Cos(bike.heading);
    const float s = sim::Sin(bike.heading);
    const float lateral = aim.dx * c - aim.dz * s;
    const float forward = aim.dz * c + aim.dx * s;
    if (forward < 0.0f)
    {
        bike.steeringAidMode = 0;
        return;
    }
    // The radius of the circle that leaves along the heading and passes through the aim point,
    // (lateral² + forward²) / (2·lateral). With lateral 2 and forward 10 this gives 1 + 25 = 26.
    if (std::fabs(lateral) < forward)
    {
        bike.aiSteerRadius = lateral == 0.0f ? BikeRecord::kStraight
                                             : lateral * 0.5f + forward * forward * 0.5f / lateral;
        return;
    }
    // The aim is more to the side than ahead, so the steer is stepped towards it, the target speed
    // is held to 8.4 and the band's radius is used instead.
    const float rate = SteerRate(bike.speed);
    bike.steer = std::clamp(bike.steer + (lateral >= 0.0f ? rate : -rate), -1.0f, 1.0f);
    ai.targetSpeed = std::min(ai.targetSpeed, 8.4f);
    bike.aiSteerRadius = lateral >= 0.0f ? BandRadius(bike.speed) : -BandRadius(bike.speed);
}

void BrakeAid(RiderStep& step, float ownThrottle)
{
    BikeRecord& bike = step.bike;
    RaceAi& ai = step.ai;
    ai.targetSpeed = kNoLimit;
    bike.aiSpeedCap = 200.0f;
    bike.aiFollowSpeed = 200.0f;
    // The limits are lifted and the pace is set to 1, so that ChooseTargetSpeed returns a computer
    // rider's full speed. The radius is read before it runs.
    step.profile.pace = 1.0f;
    const float steerRadius = bike.aiSteerRadius;
    ChooseTargetSpeed(step);
    float speed = ai.targetSpeed * 0.9f;
    if (bike.steeringAidMode < 2)
    {
        speed *= 0.95f;
    }
    else
    {
        // In the side-lane modes, the speed is also capped by the grip-limited corner speed, the
        // square root of |total grip × radius| / mass.
        speed =
            std::min(speed, sim::Sqrt(std::fabs((bike.frontGrip + bike.rearGrip) * steerRadius) /
                                      std::max(bike.setup.mass, 1.0f)));
    }
    const float excess = bike.speed - speed;
    if (excess >= 1.0f)
    {
        // The demand grows with the square of the overspeed: 5 m/s over gives 2.5. It is never
        // less than the last aid brake, so it only rises while the aid acts.
        float demand = 0.1f * excess * excess;
        if (demand < bike.brake)
        {
            demand = 0.2f * demand + 0.8f * bike.aiAidBrake;
        }
        demand = std::max(demand, bike.aiAidBrake);
        bike.aiAidBrake = demand;
        Brake(step, demand);
        // Active: the player's throttle stays shut and the brake can only be pressed harder.
        bike.throttleCut = 1;
        return;
    }
    bike.aiAidBrake = 0.0f;
    bike.throttleCut = 0;
    // When not braking, the throttle is scaled by the rear grip use. The cut is set when the
    // player asked for more than that.
    if (bike.rearGripUse < 1.0f)
    {
        bike.throttle *= bike.rearGripUse;
        bike.throttleCut = ownThrottle > bike.throttle ? 1 : 0;
    }
}
}  // namespace rider_control
