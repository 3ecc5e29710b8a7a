// The steering controllers of a computer rider: the target node along its line, the aim point
// and the steering radius the dynamics steer by, and the pose twist of a swerve.

#include <algorithm>
#include <cmath>

#include "race/SimMath.h"
#include "race/ai/PitLane.h"
#include "race/ai/RiderStep.h"

// Steers a computer rider along its racing line. AdvanceTarget moves aiTargetNode forward while
// the next node is no farther, and sets the section and line node. Steer then picks an aim by
// situation: off ground, pit lane, a pending next node, the main line or a branch. It turns that
// aim into the bike's frame, records the steering side and the aiSteerRadius that
// ChooseTargetSpeed and Accelerate read, and in sharp turns steers and caps the target speed
// itself. DistanceSq gives the squared ground distance to a node, or 1e7 for an invalid one, so
// invalid nodes lose nearest-node comparisons. Swerve moves the pose twist.
float RiderStep::DistanceSq(uint32_t node) const
{
    if (!IsNode(node))
    {
        return 1e7f;
    }
    const float dx = ai.nodes[node].x - bike.positionX;
    const float dz = ai.nodes[node].z - bike.positionZ;
    return dx * dx + dz * dz;
}

namespace rider_control
{
namespace
{
// This radius stands for straight ahead: far above every radius limit the speed code checks.
constexpr float kNoRadius = 1e13f;
constexpr float kCoolDownCrawl = 8.0f;
constexpr float kPlayerTakesOverSpeed = 22.222f;  // 80 km/h
constexpr uint32_t kMaxWalk = 400;                // nodes any walk along the line may take
constexpr uint32_t kBoxExitNodes = 7;             // nodes out of the pit box ridden node by node

// Both change-direction flags, cleared together when a line change ends.
constexpr uint32_t kChangeFlags = ai_flags::kChangingToSide1 | ai_flags::kChangingToSide0;

// The angular distance of c from the shorter arc between a and b; 0 on it.
float DistanceFromArc(float a, float b, float c)
{
    // Example: a = 0.1, b = 0.5 and c = 0.7 lie off the arc, giving min(0.6, 0.2) = 0.2.
    const float span = sim::WrapSigned(b - a);
    const float fromA = sim::WrapSigned(c - a);
    if ((span >= 0.0f && fromA >= 0.0f && fromA <= span) ||
        (span < 0.0f && fromA <= 0.0f && fromA >= span))
    {
        return 0.0f;
    }
    return std::min(std::fabs(fromA), std::fabs(sim::WrapSigned(c - b)));
}

float HeadingFactor(const RiderStep& step)
{
    const RacingLineNode& target = step.Node(step.bike.aiTargetNode);
    const float a = step.IsNode(target.next) ? step.Node(target.next).heading : target.heading;
    const float b =
        step.IsNode(target.previous) ? step.Node(target.previous).heading : target.heading;
    const float d = DistanceFromArc(a, b, sim::WrapAngle(step.bike.course));
    // A course outside the neighbours' heading span lengthens the look-ahead, more so for higher
    // class indices. Example: d = 0.2 at class index 1 gives 1 + 0.2 * 10 = 3. The result is
    // clamped to 1..8.
    const float perClass = 8.0f + 2.0f * static_cast<float>(ToIndex(step.race.current.bikeClass));
    return std::clamp(1.0f + d * perClass, 1.0f, 8.0f);
}

// The point L (squared) ahead on the line from the node after `from`, and the nodes walked.
Aim PointAhead(const RiderStep& step, uint32_t from, float lookAhead, uint32_t& walked)
{
    const BikeRecord& bike = step.bike;
    uint32_t before = from;
    uint32_t node = step.IsNode(step.Node(from).next) ? step.Node(from).next : from;
    walked = 0;
    // It walks to the first node at least lookAhead (squared) away. It stops early after 400 nodes
    // or at the end of the line.
    while (step.DistanceSq(node) < lookAhead && walked < kMaxWalk)
    {
        const uint16_t next = step.Node(node).next;
        if (!step.IsNode(next))
        {
            break;
        }
        before = node;
        node = next;
        ++walked;
    }
    const float d1 = step.DistanceSq(before);
    const float d2 = step.DistanceSq(node);
    // It interpolates between the last two nodes by squared distance. Example: lookAhead 169, d1
    // 100 and d2 225 give t = 69 / 125 ≈ 0.55. t is 1 when the far node is not farther.
    const float t = d2 > d1 ? std::clamp((lookAhead - d1) / (d2 - d1), 0.0f, 1.0f) : 1.0f;
    const RacingLineNode& p = step.Node(before);
    const RacingLineNode& q = step.Node(node);
    return {p.x + (q.x - p.x) * t - bike.positionX, p.z + (q.z - p.z) * t - bike.positionZ};
}

// The node of the line the rider changes away from, beside the new target.
uint32_t OldLineNode(const RiderStep& step)
{
    const RacingLineNode& target = step.Node(step.bike.aiTargetNode);
    // Changing towards side 1 means the old line is the one behind sideLink0, and vice versa.
    return (step.bike.aiFlags & ai_flags::kChangingToSide1) != 0 ? target.sideLink0
                                                                 : target.sideLink1;
}

}  // namespace

float SteerRate(float speed)
{
    // Per-call steer step for Steer's sharp-turn branch: smaller at higher speed.
    if (speed <= 8.4f)
    {
        return 0.12f;
    }
    return speed <= 16.8f ? 0.11f : 0.06f;
}

float BandRadius(float speed)
{
    if (speed > 25.2f)
    {
        return 15.0f;
    }
    // The pieces join: speed 8.4 gives 5.0 and 25.2 gives 15.0.
    return speed >= 8.4f ? speed * 0.59523815f : 5.0f;
}

Aim TargetOnLine(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const float v = bike.speed;
    // Squared look-ahead: Class500 grows with v squared, other classes linearly, both floored at
    // 169. Example: v = 40 gives 256 and 300.
    float lookAhead = step.race.current.bikeClass == BikeClass::Class500
                          ? std::max(169.0f, 0.16f * v * v)
                          : std::max(169.0f, 7.5f * v);
    lookAhead *= HeadingFactor(step);
    const float t = bike.aiLineChangeTime;
    if ((bike.aiFlags & ai_flags::kChangeForPitLane) != 0)
    {
        // While a pit change runs, the look-ahead dips to 0.8 at t = 1 and is back to full at t =
        // 0 and 2. Avoidance dips further, to 0.7.
        lookAhead *= t >= 1.0f ? 0.6f + 0.2f * t : 1.0f - 0.2f * t;
    }
    else if ((bike.aiFlags & ai_flags::kChangeForAvoidance) != 0)
    {
        lookAhead *= t >= 1.0f ? 0.4f + 0.3f * t : 1.0f - 0.3f * t;
    }
    uint32_t walked = 0;
    const Aim onNew = PointAhead(step, bike.aiTargetNode, lookAhead, walked);

    if (bike.aiLineChangeTime > 0.0f)
    {
        const float rate = std::max(bike.setup.steeringRate, 0.01f);
        // The countdown is slowed at speed relative to steeringRate, quickened by
        // aiLineChangeGain, and capped at 2.
        bike.aiLineChangeTime -=
            step.ai.stepLength * (1.0f - 0.025f * v / rate) * bike.aiLineChangeGain;
        bike.aiLineChangeTime = std::min(bike.aiLineChangeTime, 2.0f);
        const uint32_t old = OldLineNode(step);
        // An old line node at or past linkLimit ends the change at once.
        if (old >= step.ai.linkLimit)
        {
            bike.aiLineChangeTime = 0.0f;
        }
        if (bike.aiLineChangeTime <= 0.0f)
        {
            bike.aiLineChangeTime = 0.0f;
            bike.aiFlags &= ~kChangeFlags;
            return onNew;
        }
        // In the first half of the change, the aim blends towards the old line with weight time -
        // 1: fully old at 2 and fully new at 1.
        if (bike.aiLineChangeTime > 1.0f)
        {
            // The same number of nodes along the old line.
            uint32_t node = old;
            // It walks walked + 1 nodes, the same count PointAhead took from the target.
            for (uint32_t i = 0; i <= walked && step.IsNode(step.Node(node).next); ++i)
            {
                node = step.Node(node).next;
            }
            const RacingLineNode& o = step.Node(node);
            const float w = bike.aiLineChangeTime - 1.0f;
            return {onNew.dx * (1.0f - w) + (o.x - bike.positionX) * w,
                    onNew.dz * (1.0f - w) + (o.z - bike.positionZ) * w};
        }
    }
    return onNew;
}

namespace
{
// Without ground under a wheel: back to the nearest node of the line, stepping back where the
// line behind is nearer.
Aim TargetOffGround(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    uint32_t target = bike.aiTargetNode;
    // A target off the main links starts with a worse best than any real distance, so any valid
    // side link replaces it.
    float best = target >= ai.linkLimit ? 1e8f : step.DistanceSq(target);
    for (const bool side1 : {true, false})
    {
        const RacingLineNode& node = step.Node(target);
        const uint32_t beside = side1 ? node.sideLink1 : node.sideLink0;
        if (beside < ai.linkLimit && step.DistanceSq(beside) < best)
        {
            target = beside;
            best = step.DistanceSq(beside);
        }
    }
    uint32_t candidate = step.Node(target).previous;
    // While the target has no previous node, it steps sideways to the lower-numbered side link. It
    // stops when none lies below the target.
    for (uint32_t i = 0; !step.IsNode(candidate) && i < kMaxWalk; ++i)
    {
        const RacingLineNode& node = step.Node(target);
        const uint32_t beside = node.sideLink1 < target ? node.sideLink1 : node.sideLink0;
        if (beside >= target || !step.IsNode(beside))
        {
            break;
        }
        target = beside;
        candidate = step.Node(target).previous;
    }
    // At the first pit-lane node, the candidate is the first timing node.
    if (target == ai.pitLaneFirstNode && ai.timingNodes[0] < ai.nodeCount)
    {
        candidate = ai.timingNodes[0];
    }
    if (!step.IsNode(candidate))
    {
        candidate = target;
    }
    // Stepping back is taken when it is nearer, or when the steering radius is almost straight.
    if (step.DistanceSq(candidate) < step.DistanceSq(target) ||
        std::fabs(bike.aiSteerRadius) > 2500.0f)
    {
        target = candidate;
    }
    bike.aiTargetNode = target;
    const RacingLineNode& node = step.Node(target);
    return {node.x - bike.positionX, node.z - bike.positionZ};
}

// Node by node out of the pit box, slowly at first: the rider steers for each node in turn
// for its first nodes along the lane; elsewhere for the one node only.
Aim TargetNextNode(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    const uint32_t next = bike.aiNextNode;
    const RacingLineNode& node = step.Node(next);
    const Aim aim{node.x - bike.positionX, node.z - bike.positionZ};
    float arrivalSq = 25.0f;
    bool found = false;
    // Strictly inside the pit lane, the rider searches up to 7 nodes forward from the box for the
    // next node. The crawl speed is 5 plus that count, for example 8 three nodes out, or 17 if the
    // node is not found. Arrival needs 3 units instead of 5.
    if (next > ai.pitLaneFirstNode && next < ai.pitLaneEndNode)
    {
        uint32_t walked = pit_lane::PitBoxNode(step);
        uint32_t steps = 0;
        for (; steps <= kBoxExitNodes && step.IsNode(walked) && walked != next; ++steps)
        {
            walked = step.Node(walked).next;
        }
        found = walked == next && steps <= kBoxExitNodes;
        const float crawl = 5.0f + static_cast<float>(found ? steps : 12);
        bike.aiFollowSpeed = std::min(bike.aiFollowSpeed, crawl);
        arrivalSq = 9.0f;
    }
    if (aim.dx * aim.dx + aim.dz * aim.dz < arrivalSq)
    {
        // On arrival it moves on only along the box-exit chain. Otherwise the next node is
        // dropped.
        bike.aiNextNode = found ? node.next : BikeRecord::kNoNode;
        bike.aiLineChangeTime = 0.0f;
    }
    else if (bike.speed > 10.0f)
    {
        // Above speed 10, no speed is gained while heading for the node.
        step.ai.targetSpeed = std::min(step.ai.targetSpeed, bike.speed);
    }
    return aim;
}

// On a branch line: towards the side node's line, 180 (squared) ahead of it.
Aim TargetOnBranch(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    // sideLink1 is preferred. With neither side link on the main links, the rider follows its own
    // line.
    uint32_t node = target.sideLink1 < step.ai.linkLimit ? target.sideLink1 : target.sideLink0;
    if (node >= step.ai.linkLimit)
    {
        return TargetOnLine(step);
    }
    // It records the side node as the section once the branch target is more than twice as far,
    // squared.
    if (step.DistanceSq(bike.aiTargetNode) > 2.0f * step.DistanceSq(node))
    {
        bike.aiSection = node;
    }
    constexpr float kReach = 180.0f;
    float d1 = 0.0f;
    uint32_t before = node;
    // The walk and interpolation work as in PointAhead, but they start from the side node with a
    // fixed reach of 180 squared.
    for (uint32_t i = 0; i < kMaxWalk && step.IsNode(step.Node(node).next); ++i)
    {
        const uint32_t next = step.Node(node).next;
        const float d = step.DistanceSq(next);
        before = node;
        node = next;
        if (d >= kReach)
        {
            break;
        }
        d1 = d;
    }
    const float d2 = step.DistanceSq(node);
    const float t = d2 > d1 ? std::clamp((kReach - d1) / (d2 - d1), 0.0f, 1.0f) : 1.0f;
    const RacingLineNode& p = step.Node(before);
    const RacingLineNode& q = step.Node(node);
    return {p.x + (q.x - p.x) * t - bike.positionX, p.z + (q.z - p.z) * t - bike.positionZ};
}

// The player's rider driven by the controllers: its target follows the lane the player rides
// on; while the line aid runs, back towards side 0 with both sides closed to changes.
void TargetToPlayersLane(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    if ((bike.aiFlags & ai_flags::kLineAid) != 0)
    {
        bike.aiFlags |= ai_flags::kBlockedSide0 | ai_flags::kBlockedSide1;
        bike.lineAidTimer -= ai.stepLength;
        if (bike.lineAidTimer <= 0.0f)
        {
            bike.lineAidTimer = 0.0f;
            bike.aiFlags &= ~ai_flags::kLineAid;
        }
        // While the aid runs, it steps through sideLink0 for as long as each step is strictly
        // nearer.
        for (uint32_t i = 0; i < kMaxWalk; ++i)
        {
            const uint32_t beside = step.Node(bike.aiTargetNode).sideLink0;
            if (beside >= ai.linkLimit ||
                !(step.DistanceSq(beside) < step.DistanceSq(bike.aiTargetNode)))
            {
                break;
            }
            bike.aiTargetNode = beside;
        }
        return;
    }
    // No lane switch is made during a line change.
    if (bike.aiLineChangeTime > 0.0f)
    {
        return;
    }
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    float best = step.DistanceSq(bike.aiTargetNode);
    uint32_t lane = bike.aiTargetNode;
    uint32_t towards = 0;
    for (const uint32_t side : {0u, 1u})
    {
        const uint32_t beside = side == 0 ? target.sideLink0 : target.sideLink1;
        if (beside >= ai.linkLimit)
        {
            continue;
        }
        const float d = step.DistanceSq(beside);
        // A side node wins when its squared distance is under half the current best and the bike
        // has not passed it yet: its next node is farther. Side 1 must then beat side 0's distance
        // too.
        if (2.0f * d < best && step.DistanceSq(step.Node(beside).next) > d)
        {
            best = d;
            lane = beside;
            towards = side == 0 ? ai_flags::kChangingToSide0 : ai_flags::kChangingToSide1;
        }
    }
    // A switch starts a full-length change with gain 3, so it runs out quickly.
    if (towards != 0)
    {
        bike.aiTargetNode = lane;
        bike.aiFlags |= towards;
        bike.aiLineChangeTime = 2.0f;
        bike.aiLineChangeGain = 3.0f;
    }
}

}  // namespace

void AdvanceTarget(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    RaceAi& ai = step.ai;
    if (bike.raceStatus == race_status::kFinished)
    {
        // The cool-down lap eases off but never stops on the line, where riders still racing
        // would pile up behind it.
        const float easing = std::max(0.995f * bike.speed, kCoolDownCrawl);
        bike.aiFollowSpeed = std::min({bike.aiFollowSpeed, 22.0f * step.profile.pace, easing});
    }
    else if (bike.raceStatus == race_status::kLeavingPits)
    {
        // Unlike the other limits, this one raises the target to at least 24.
        ai.targetSpeed = std::max(ai.targetSpeed, 24.0f);
        // Out at racing speed the player takes the controls and the camera back.
        if (step.IsPlayerDriven() && bike.pitRequest == 0 && step.IsNode(bike.aiTargetNode) &&
            step.Node(bike.aiTargetNode).speedFactor >= kPlayerTakesOverSpeed)
        {
            bike.raceStatus = race_status::kPlayer;
            bike.throttleCut = 0;
            step.race.current.viewedRider = step.rider;
        }
    }
    if (!step.IsNode(bike.aiTargetNode))
    {
        return;
    }
    // It advances while the next node is no farther than the current one, up to 400 nodes.
    for (uint32_t i = 0; i < kMaxWalk; ++i)
    {
        const uint16_t next = step.Node(bike.aiTargetNode).next;
        if (!step.IsNode(next) || step.DistanceSq(next) > step.DistanceSq(bike.aiTargetNode))
        {
            break;
        }
        bike.aiTargetNode = next;
    }
    if (step.IsPlayerDriven())
    {
        TargetToPlayersLane(step);
    }
    else if ((bike.aiFlags & ai_flags::kTargetToChainEnd) != 0)
    {
        bike.aiFlags &= ~ai_flags::kTargetToChainEnd;
        uint32_t best = bike.aiTargetNode;
        // It follows each side's links to the end of the chain, up to 400 links. The target
        // becomes the nearer chain end, or stays if that is nearer.
        for (const bool side1 : {false, true})
        {
            uint32_t node = bike.aiTargetNode;
            for (uint32_t i = 0; i < kMaxWalk; ++i)
            {
                const uint32_t beside =
                    side1 ? step.Node(node).sideLink1 : step.Node(node).sideLink0;
                if (beside >= ai.linkLimit)
                {
                    break;
                }
                node = beside;
            }
            if (step.DistanceSq(node) < step.DistanceSq(best))
            {
                best = node;
            }
        }
        bike.aiTargetNode = best;
    }
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    bike.aiSection = target.section;
    bike.aiAltSection = target.section;
    // In the first half of a line change, the alternate section is the old line's node.
    if (bike.aiLineChangeTime > 1.0f && (bike.aiFlags & kChangeFlags) != 0)
    {
        bike.aiAltSection = OldLineNode(step);
    }
    bike.aiLineNode = ai.CanonicalNode(static_cast<uint16_t>(bike.aiTargetNode));
}

void Steer(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    RaceAi& ai = step.ai;
    if (!step.IsNode(bike.aiTargetNode))
    {
        return;
    }
    // The order of checks sets priority: a wheel without ground first, then pit statuses, a
    // pending next node, the main line (or retiring), and finally a branch.
    Aim aim;
    if (bike.frontSurface.surfaceClass == -1 || bike.rearSurface.surfaceClass == -1)
    {
        aim = TargetOffGround(step);
    }
    else if (bike.raceStatus == race_status::kInPitLane ||
             bike.raceStatus == race_status::kPlayerToPitBox)
    {
        aim = pit_lane::TargetPitBox(step);
    }
    else if (step.IsNode(bike.aiNextNode))
    {
        aim = TargetNextNode(step);
    }
    else if (bike.aiTargetNode < ai.linkLimit || bike.raceStatus == race_status::kRetiring)
    {
        aim = TargetOnLine(step);
    }
    else
    {
        aim = TargetOnBranch(step);
    }
    const float c = sim::Cos(bike.heading);
    const float s = sim::Sin(bike.heading);
    // The aim is rotated into the bike's frame. Positive lateral means side 1.
    const float lateral = aim.dx * c - aim.dz * s;
    const float forward = aim.dz * c + aim.dx * s;
    ai.steeringSide = lateral >= 0.0f ? 1 : 0;
    const float v = bike.speed;

    // For an aim more than 4 behind: slowly, it turns tightly on the side it already steers,
    // holding sides within ±0.05. Faster, it almost stops and rides straight.
    if (forward < -4.0f)
    {
        if (v < 8.4f)
        {
            if (bike.steer > 0.05f)
            {
                ai.steeringSide = 1;
            }
            else if (bike.steer < -0.05f)
            {
                ai.steeringSide = 0;
            }
            bike.aiSteerRadius = ai.steeringSide == 1 ? 5.0f : -5.0f;
            ai.targetSpeed = std::min(ai.targetSpeed, 7.0f);
        }
        else
        {
            ai.targetSpeed = std::min(ai.targetSpeed, 2.0f);
            bike.aiSteerRadius = kNoRadius;
        }
        return;
    }
    // For an aim at 45 degrees or wider, the steer moves directly by SteerRate, the speed is
    // capped at 8.4 and the radius is banded. Past about 63 degrees the next node is dropped,
    // except in the pit lane.
    if (forward <= std::fabs(lateral))
    {
        const float rate = SteerRate(v);
        bike.steer = std::clamp(bike.steer + (ai.steeringSide == 1 ? rate : -rate), -1.0f, 1.0f);
        ai.targetSpeed = std::min(ai.targetSpeed, 8.4f);
        bike.aiSteerRadius = ai.steeringSide == 1 ? BandRadius(v) : -BandRadius(v);
        if (2.0f * forward < std::fabs(lateral) &&
            !(bike.aiNextNode > ai.pitLaneFirstNode && bike.aiNextNode < ai.pitLaneEndNode))
        {
            bike.aiNextNode = BikeRecord::kNoNode;
        }
        return;
    }
    // This is the radius of the circle tangent to the heading through the aim, (l² + f²) / 2l.
    // Example: l = 2 and f = 10 give 26. Its sign follows the side.
    bike.aiSteerRadius =
        lateral == 0.0f ? kNoRadius : lateral * 0.5f + forward * forward * 0.5f / lateral;
}

void Swerve(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const float dt = step.ai.stepLength;
    if ((bike.aiFlags & ai_flags::kSwerving) != 0)
    {
        // While swerving, the twist moves away from zero by stepLength, starting positive from 0.
        // It is held at ±1, where the swerve ends.
        const float moved = bike.poseTwist + (bike.poseTwist >= 0.0f ? dt : -dt);
        if (std::fabs(moved) >= 1.0f)
        {
            bike.poseTwist = moved > 0.0f ? 1.0f : -1.0f;
            bike.aiFlags &= ~ai_flags::kSwerving;
        }
        else
        {
            bike.poseTwist = moved;
        }
        return;
    }
    if (bike.poseTwist == 0.0f)
    {
        // Allowed only at node indices that are multiples of 16.
        if ((bike.aiTargetNode & 0xF) == 0)
        {
            bike.aiFlags |= ai_flags::kSwerveAllowed;
        }
        return;
    }
    // Outside a swerve, the twist returns towards zero by stepLength per step without crossing it.
    bike.poseTwist = bike.poseTwist > 0.0f ? std::max(bike.poseTwist - dt, 0.0f)
                                           : std::min(bike.poseTwist + dt, 0.0f);
}
}  // namespace rider_control
