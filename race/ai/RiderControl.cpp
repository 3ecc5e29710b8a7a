// The steering and speed controllers of a computer rider: target node, aim point, target
// speed, gear, throttle and brake.

#include <algorithm>
#include <cmath>

#include "race/SimMath.h"
#include "race/ai/PitLane.h"
#include "race/ai/RiderStep.h"

// Squared distance in the ground plane from the bike to a node. An index that is not a node gives
// 1e7, so comparisons such as the forward walk in AdvanceTarget or PointAhead treat it as farther
// than any real node.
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
// Stands for a straight path. Its size keeps it out of ChooseTargetSpeed's 10–500 m cornering cap,
// and past TargetOffGround's 2500 test, so a rider steering straight steps back there.
constexpr float kNoRadius = 1e13f;
// RpmInGear divides an engine angular speed in rad/s by this (2π/60) to get rpm.
constexpr float kRpmPerRadian = 0.10471976f;  // rpm of one rad/s
constexpr int32_t kTopGear = 6;
constexpr float kCoolDownCrawl = 8.0f;
constexpr float kPlayerTakesOverSpeed = 22.222f;  // 80 km/h
// Bounds every walk over next, previous or side links, so a chain of links that loops back on
// itself ends the walk instead of hanging the tick.
constexpr uint32_t kMaxWalk = 400;                // nodes any walk along the line may take
constexpr uint32_t kBoxExitNodes = 7;             // nodes out of the pit box ridden node by node

// The two direction bits of a running line change. They are cleared together when the change time
// runs out, and AdvanceTarget reads any of them as a change still under way.
constexpr uint32_t kChangeFlags = ai_flags::kChangingToSide1 | ai_flags::kChangingToSide0;
// The three reason bits whose factors slow the target speed in ChooseTargetSpeed. An overtaking
// charge that ends on a branch node drops all three at once.
constexpr uint32_t kReasonFlags =
    ai_flags::kLineChangeReason0 | ai_flags::kLineChangeReason1 | ai_flags::kLineChangeReason2;

// The angular distance of c from the shorter arc between a and b; 0 on it.
float DistanceFromArc(float a, float b, float c)
{
    // span is the signed short arc from a to b and fromA is where c lies from a. c is on the arc
    // when fromA has span's sign and is no longer. With a=0.1, b=0.3, c=0.5: span 0.2, fromA 0.4,
    // so the result is min(0.4, |0.2|) = 0.2.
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
    // a and b are the headings of the nodes after and before the target, or the target's own
    // heading where a link is missing. d is how far the bike's course lies outside the range
    // between them.
    const RacingLineNode& target = step.Node(step.bike.aiTargetNode);
    const float a = step.IsNode(target.next) ? step.Node(target.next).heading : target.heading;
    const float b =
        step.IsNode(target.previous) ? step.Node(target.previous).heading : target.heading;
    const float d = DistanceFromArc(a, b, sim::WrapAngle(step.bike.course));
    // The look-ahead grows by 8 per radian outside that range, plus 2 per class index. With index
    // 1 and d=0.2 the factor is 1+0.2·10 = 3.0. It is clamped to 1..8, so a rider heading along
    // the line keeps factor 1.
    const float perClass = 8.0f + 2.0f * static_cast<float>(ToIndex(step.race.current.bikeClass));
    return std::clamp(1.0f + d * perClass, 1.0f, 8.0f);
}

// The point L (squared) ahead on the line from the node after `from`, and the nodes walked.
Aim PointAhead(const RiderStep& step, uint32_t from, float lookAhead, uint32_t& walked)
{
    const BikeRecord& bike = step.bike;
    uint32_t before = from;
    // The walk starts from the node after from, or from from itself at a line's end. lookAhead is
    // a squared distance, like DistanceSq.
    uint32_t node = step.IsNode(step.Node(from).next) ? step.Node(from).next : from;
    walked = 0;
    // Stops at the first node at least lookAhead away, or where the line ends. before is then the
    // last node still inside.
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
    // Linear in squared distance between before and node. With L=169, d1=100 and d2=200, t=0.69.
    // When node is no farther than before, t=1 takes node itself.
    const float t = d2 > d1 ? std::clamp((lookAhead - d1) / (d2 - d1), 0.0f, 1.0f) : 1.0f;
    const RacingLineNode& p = step.Node(before);
    const RacingLineNode& q = step.Node(node);
    // The aim is an offset from the bike, not a world position. Steer rotates it into the bike's
    // frame.
    return {p.x + (q.x - p.x) * t - bike.positionX, p.z + (q.z - p.z) * t - bike.positionZ};
}

// The node of the line the rider changes away from, beside the new target.
uint32_t OldLineNode(const RiderStep& step)
{
    // The new target lies on the line the rider changes to. The old line is therefore across on
    // the opposite side: its side 0 link when the change goes to side 1, and the reverse.
    const RacingLineNode& target = step.Node(step.bike.aiTargetNode);
    return (step.bike.aiFlags & ai_flags::kChangingToSide1) != 0 ? target.sideLink0
                                                                 : target.sideLink1;
}

}  // namespace

float SteerRate(float speed)
{
    if (speed <= 8.4f)
    {
        return 0.12f;
    }
    return speed <= 16.8f ? 0.11f : 0.06f;
}

// The turning radius Steer sets when the aim is at 45° or more off the heading. It is 5 m up to
// 8.4 m/s and 15 m above 25.2 m/s, with a linear ramp between that meets both ends (8.4·0.595 = 5,
// 25.2·0.595 = 15).
float BandRadius(float speed)
{
    if (speed > 25.2f)
    {
        return 15.0f;
    }
    return speed >= 8.4f ? speed * 0.59523815f : 5.0f;
}

Aim TargetOnLine(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const float v = bike.speed;
    // The squared look-ahead is never below 169 (13 m). The 500 class grows it as (0.4v)², the
    // others as 7.5v: at 40 m/s that is 256 and 300.
    float lookAhead = step.race.current.bikeClass == BikeClass::Class500
                          ? std::max(169.0f, 0.16f * v * v)
                          : std::max(169.0f, 7.5f * v);
    lookAhead *= HeadingFactor(step);
    const float t = bike.aiLineChangeTime;
    if ((bike.aiFlags & ai_flags::kChangeForPitLane) != 0)
    {
        // With a pit-lane change running, the factor is 1.0 at t=2, falls to 0.8 at t=1, and rises
        // back to 1.0 as t reaches 0. Both branches give 0.8 at t=1.
        lookAhead *= t >= 1.0f ? 0.6f + 0.2f * t : 1.0f - 0.2f * t;
    }
    else if ((bike.aiFlags & ai_flags::kChangeForAvoidance) != 0)
    {
        // With an avoidance change running, the dip is deeper: 1.0 at t=2, 0.7 at t=1, back to 1.0
        // at t=0. The aim comes closer in mid-change.
        lookAhead *= t >= 1.0f ? 0.4f + 0.3f * t : 1.0f - 0.3f * t;
    }
    uint32_t walked = 0;
    const Aim onNew = PointAhead(step, bike.aiTargetNode, lookAhead, walked);

    if (bike.aiLineChangeTime > 0.0f)
    {
        const float rate = std::max(bike.setup.steeringRate, 0.01f);
        // The change clock runs down faster with a higher gain and slower with speed against the
        // steering rate. At v=20 and rate 1 the factor is 0.5, so gain 1.1 with a 0.01 s step
        // removes 0.0055. The min holds the clock at 2 or less even when the factor turns
        // negative.
        bike.aiLineChangeTime -=
            step.ai.stepLength * (1.0f - 0.025f * v / rate) * bike.aiLineChangeGain;
        bike.aiLineChangeTime = std::min(bike.aiLineChangeTime, 2.0f);
        const uint32_t old = OldLineNode(step);
        // Without a link back to the old line there is nothing to blend with, so the change ends
        // at once.
        if (old >= step.ai.linkLimit)
        {
            bike.aiLineChangeTime = 0.0f;
        }
        // Change over: the direction bits are cleared and the aim is on the new line alone.
        if (bike.aiLineChangeTime <= 0.0f)
        {
            bike.aiLineChangeTime = 0.0f;
            bike.aiFlags &= ~kChangeFlags;
            return onNew;
        }
        // Over the first half of the change (clock 2 to 1) the aim blends from the old line to the
        // new. w = clock−1, so at 1.5 each line weighs half. Below 1 the aim lies on the new line.
        if (bike.aiLineChangeTime > 1.0f)
        {
            // The same number of nodes along the old line.
            uint32_t node = old;
            // The loop takes walked+1 steps from the old-line node, matching the node count
            // PointAhead covered after the new target.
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
    // A target beyond linkLimit starts with a huge distance, so either of its side links that
    // exists is preferred.
    float best = target >= ai.linkLimit ? 1e8f : step.DistanceSq(target);
    for (const bool side1 : {true, false})
    {
        // The second pass reads the links of the node already chosen, which may be side 1's node
        // rather than the original target.
        const RacingLineNode& node = step.Node(target);
        const uint32_t beside = side1 ? node.sideLink1 : node.sideLink0;
        if (beside < ai.linkLimit && step.DistanceSq(beside) < best)
        {
            target = beside;
            best = step.DistanceSq(beside);
        }
    }
    // Where the chosen node has no previous node (a branch's first node), the loop crosses to its
    // lower-numbered side link until it reaches a node that has one.
    uint32_t candidate = step.Node(target).previous;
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
    // From the pit lane's first node, the step back goes to the first timing node instead.
    if (target == ai.pitLaneFirstNode && ai.timingNodes[0] < ai.nodeCount)
    {
        candidate = ai.timingNodes[0];
    }
    if (!step.IsNode(candidate))
    {
        candidate = target;
    }
    // Steps back when the previous node is nearer, or when the steer radius is near straight
    // (including kNoRadius). The target is stored, so AdvanceTarget's forward walk starts from it
    // on the next step.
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
    // Only for next nodes strictly inside the pit lane. The walk from the box node looks for next
    // within 7 links.
    if (next > ai.pitLaneFirstNode && next < ai.pitLaneEndNode)
    {
        uint32_t walked = pit_lane::PitBoxNode(step);
        uint32_t steps = 0;
        for (; steps <= kBoxExitNodes && step.IsNode(walked) && walked != next; ++steps)
        {
            walked = step.Node(walked).next;
        }
        // found holds when next lies 0 to 7 nodes past the box. The crawl speed is then 5 m/s plus
        // that count, so 3 nodes out gives 8 m/s; otherwise it is 17 m/s.
        found = walked == next && steps <= kBoxExitNodes;
        const float crawl = 5.0f + static_cast<float>(found ? steps : 12);
        bike.aiFollowSpeed = std::min(bike.aiFollowSpeed, crawl);
        // Pit-lane nodes count as reached within 3 m instead of 5 m.
        arrivalSq = 9.0f;
    }
    if (aim.dx * aim.dx + aim.dz * aim.dz < arrivalSq)
    {
        // On arrival, a box-exit node hands on to the following one. Otherwise aiNextNode is
        // cleared and Steer falls back to the line. Any line change is also ended.
        bike.aiNextNode = found ? node.next : BikeRecord::kNoNode;
        bike.aiLineChangeTime = 0.0f;
    }
    else if (bike.speed > 10.0f)
    {
        // Until the node is reached, above 10 m/s the working target speed is held at the present
        // speed, so the rider does not speed up towards it.
        step.ai.targetSpeed = std::min(step.ai.targetSpeed, bike.speed);
    }
    return aim;
}

// On a branch line: towards the side node's line, 180 (squared) ahead of it.
Aim TargetOnBranch(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    // Side 1 is preferred. With no side link at all the rider aims along its own line instead.
    uint32_t node = target.sideLink1 < step.ai.linkLimit ? target.sideLink1 : target.sideLink0;
    if (node >= step.ai.linkLimit)
    {
        return TargetOnLine(step);
    }
    // The rider's section moves to the side line once its squared distance to the target exceeds
    // twice that to the side node.
    if (step.DistanceSq(bike.aiTargetNode) > 2.0f * step.DistanceSq(node))
    {
        bike.aiSection = node;
    }
    // A fixed squared reach of 180, about 13.4 m. It is walked and interpolated along the side
    // line as in PointAhead.
    constexpr float kReach = 180.0f;
    float d1 = 0.0f;
    uint32_t before = node;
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
        // Both sides stay closed on every step the aid runs. The timer counts down by the step
        // length and clears the aid at zero.
        bike.aiFlags |= ai_flags::kBlockedSide0 | ai_flags::kBlockedSide1;
        bike.lineAidTimer -= ai.stepLength;
        if (bike.lineAidTimer <= 0.0f)
        {
            bike.lineAidTimer = 0.0f;
            bike.aiFlags &= ~ai_flags::kLineAid;
        }
        // The target crosses to each side 0 link in turn while that link is nearer than the
        // present target.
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
    // No lane switch while a change is still running.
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
        // A side node wins only when its squared distance is under half the target's, and its next
        // node is farther than it (it is not already passed). A target 10 m away (100) loses to a
        // side node 6 m away (72 < 100).
        if (2.0f * d < best && step.DistanceSq(step.Node(beside).next) > d)
        {
            best = d;
            lane = beside;
            towards = side == 0 ? ai_flags::kChangingToSide0 : ai_flags::kChangingToSide1;
        }
    }
    if (towards != 0)
    {
        bike.aiTargetNode = lane;
        bike.aiFlags |= towards;
        // A full-length change clock with gain 3, so it runs out faster than the 1.1 or lower
        // gains FollowBranch and Decide set.
        bike.aiLineChangeTime = 2.0f;
        bike.aiLineChangeGain = 3.0f;
    }
}

float CorneringSpeed(const BikeRecord& bike, float radius)
{
    // Speed from a grip-limited circle, v = √(grip·lock·r/m), with mass at least 1. Grips summing
    // to 2000, lock 0.5, r=100 m and mass 200 give √500 ≈ 22.4 m/s.
    return sim::Sqrt(std::fabs((bike.frontGrip + bike.rearGrip) * bike.setup.steeringLock * radius /
                               std::max(bike.setup.mass, 1.0f)));
}

}  // namespace

float PerformanceRoot(const BikeRecord& bike, float gripOffset)
{
    // Two thirds of the power factor, scaled by 1+gripOffset and floored at 0 before the root. A
    // factor of 1.5 with offset 0 gives 1.0.
    return sim::Sqrt(std::max(bike.enginePowerFactor * (1.0f + gripOffset) * 0.6666667f, 0.0f));
}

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
        // Raises, never lowers, the working target speed out of the pits.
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
    // Passes every node the rider has reached. It advances while the next node is no farther than
    // the present one and stops at the first that is.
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
        // After a line ends, the target jumps across side links as far as each chain goes. The
        // nearest of the present target and the two chain ends is kept, and ties keep the earlier.
        bike.aiFlags &= ~ai_flags::kTargetToChainEnd;
        uint32_t best = bike.aiTargetNode;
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
    if (bike.aiLineChangeTime > 1.0f && (bike.aiFlags & kChangeFlags) != 0)
    {
        // During the first half of a line change the alternate section holds the old line's node
        // instead.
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
    Aim aim;
    // The off-ground case (surface class −1 on either wheel) comes first. Then come the pit
    // states, a pending next node, the line on main-line nodes or when retiring, and the branch
    // otherwise.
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
    // The aim is rotated into the bike's frame. At heading 0, forward is dz and lateral is dx. The
    // sign of lateral picks the steering side.
    const float lateral = aim.dx * c - aim.dz * s;
    const float forward = aim.dz * c + aim.dx * s;
    ai.steeringSide = lateral >= 0.0f ? 1 : 0;
    const float v = bike.speed;

    // Aim more than 4 m behind. Below 8.4 m/s the rider circles at 5 m radius, on the side it
    // already steers to when beyond ±0.05, and is held to 7 m/s. Faster, it slows towards 2 m/s
    // and goes straight.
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
    // Aim at 45° or more off the heading: steer moves by SteerRate each step, the speed is held to
    // 8.4 m/s, and the radius is the band radius.
    if (forward <= std::fabs(lateral))
    {
        const float rate = SteerRate(v);
        bike.steer = std::clamp(bike.steer + (ai.steeringSide == 1 ? rate : -rate), -1.0f, 1.0f);
        ai.targetSpeed = std::min(ai.targetSpeed, 8.4f);
        bike.aiSteerRadius = ai.steeringSide == 1 ? BandRadius(v) : -BandRadius(v);
        // Beyond about 63° (lateral over twice forward) a pending next node is dropped, except a
        // pit-lane one.
        if (2.0f * forward < std::fabs(lateral) &&
            !(bike.aiNextNode > ai.pitLaneFirstNode && bike.aiNextNode < ai.pitLaneEndNode))
        {
            bike.aiNextNode = BikeRecord::kNoNode;
        }
        return;
    }
    // The radius of the circle tangent to the heading through the aim, (l²+f²)/2l, signed by side.
    // With f=10 and l=2 it is 1+25 = 26 m.
    bike.aiSteerRadius =
        lateral == 0.0f ? kNoRadius : lateral * 0.5f + forward * forward * 0.5f / lateral;
}

void ChooseTargetSpeed(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    RaceAi& ai = step.ai;
    if (!step.IsNode(bike.aiTargetNode))
    {
        return;
    }
    // Pit-lane box speeds: 3 m/s at the box node, 4 m/s one node on, 7 m/s from 2 to 5 nodes on.
    if (step.InPitLane(bike.aiLineNode))
    {
        // Slow to a walk at the box; the lane's own speed still holds elsewhere.
        const uint32_t box = pit_lane::PitBoxNode(step);
        const uint32_t t = bike.aiTargetNode;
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
    // The speed factor is blended between the target and the nearer of its neighbours, each
    // weighted by the other's distance. dt=4, dOther=12 and factors 30 (target) and 20 give
    // (20·4+12·30)/16 = 27.5.
    const uint32_t other = dn < dp ? next : previous;
    const float dOther = dn < dp ? dn : dp;
    const float sum = dt + dOther;
    bike.aiSpeedFactor =
        sum > 0.0f ? (step.Node(other).speedFactor * dt + dOther * target.speedFactor) / sum
                   : target.speedFactor;
    // The performance root is cached and recomputed only when unset or when the next node allows
    // more speed.
    if (bike.aiPerformanceRoot <= 0.0f || step.Node(next).speedFactor > target.speedFactor)
    {
        bike.aiPerformanceRoot = PerformanceRoot(bike, step.ai.gripOffset);
    }
    float speed = bike.aiPerformanceRoot * bike.aiSpeedFactor * step.profile.pace;
    // The line speed is stored before charge, reasons and caps. Decide compares aiSpeedCap with it
    // to decide whether to try a pass.
    bike.aiLineSpeed = speed;

    if ((bike.aiFlags & ai_flags::kOvertakingCharge) != 0)
    {
        // A charge doubles the first target speed chosen after it was given, and only that.
        bike.aiFlags &= ~ai_flags::kOvertakingCharge;
        // On a branch node the charge gives no doubling and ends all line-change reasons instead.
        if (bike.aiTargetNode < ai.linkLimit)
        {
            speed *= 2.0f;
        }
        else
        {
            bike.aiFlags &= ~kReasonFlags;
        }
    }
    constexpr struct
    {
        uint32_t flag;
        float factor;
    } kReasons[] = {{ai_flags::kLineChangeReason0, 0.88f},
                    {ai_flags::kLineChangeReason1, 0.94f},
                    {ai_flags::kLineChangeReason2, 0.99f}};
    // Each reason bit slows the speed while a change runs, and is dropped once the change has
    // ended. With reasons 0 and 1 both set the factor is 0.88·0.94 ≈ 0.83.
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
            bike.aiFlags &= ~reason.flag;
        }
    }
    // The cap LimitSpeedBehind set. The flag records whether it was the cap that bit on this step.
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
    // targetSpeed gathers minima over the step (Steer, TargetNextNode and the pit code also lower
    // it), so this can only lower it.
    ai.targetSpeed = std::min(ai.targetSpeed, speed);
    const float radius = std::fabs(bike.aiSteerRadius);
    // Radii under 10 m or from 500 m up get no cornering cap.
    if (radius < 500.0f && radius >= 10.0f)
    {
        ai.targetSpeed = std::min(ai.targetSpeed, CorneringSpeed(bike, radius));
    }
}

float TorqueAt(const BikeRecord& bike, float rpm)
{
    const auto last = static_cast<float>(bike.engineCurve.size() - 1);
    // One curve entry per 100 rpm, truncated and clamped to the curve's ends: 8450 rpm reads entry
    // 84.
    const auto index = static_cast<size_t>(std::clamp(rpm * 0.01f, 0.0f, last));
    return bike.engineCurve[index];
}

float RpmInGear(const BikeRecord& bike, int32_t gear, float speed)
{
    // The rolling radius is used when it is set, else the setup tyre radius. The gear is clamped
    // to 1..6 and the radius to at least 0.01 m. Ratio 10 at 30 m/s on a 0.3 m radius is 1000
    // rad/s, about 9549 rpm.
    const float radius =
        bike.rearRollingRadius > 0.0f ? bike.rearRollingRadius : bike.setup.rearTyreRadius;
    const auto index = static_cast<size_t>(std::clamp(gear, 1, kTopGear) - 1);
    return bike.setup.overallRatio[index] * speed / (std::max(radius, 0.01f) * kRpmPerRadian);
}

void ShiftGears(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    // No shifting at or below 15 m/s.
    if (bike.speed <= 15.0f)
    {
        return;
    }
    const float since = step.ai.raceTime - bike.aiTimeStamp;
    const bool lastUp = (bike.aiFlags & ai_flags::kLastShiftUp) != 0;
    // Any shift may follow 0.75 s after the last one. A second upshift needs only 0.2 s, and a
    // second downshift only 0.15 s.
    const bool mayUp = since >= 0.75f || (lastUp && since >= 0.2f);
    const bool mayDown = since >= 0.75f || (!lastUp && since >= 0.15f);
    const float peak = bike.peakTorqueRpm;
    const float rpm = bike.engineRpm;
    const float torque = TorqueAt(bike, rpm);
    const auto shift = [&](int32_t by)
    {
        bike.gear += by;
        bike.shiftTimer = 0.0f;
        bike.aiTimeStamp = step.ai.raceTime;
        bike.aiFlags =
            by > 0 ? bike.aiFlags | ai_flags::kLastShiftUp : bike.aiFlags & ~ai_flags::kLastShiftUp;
    };
    if (mayDown && bike.gear > 1)
    {
        const float lower = bike.setup.overallRatio[static_cast<size_t>(bike.gear - 2)];
        const float ratio = bike.setup.overallRatio[static_cast<size_t>(bike.gear - 1)];
        // Under light braking (below 0.35) the rider shifts down when the lower gear at the target
        // speed stays under peak rpm, allowing 0.5% more at brake 0.2. Under heavier braking it
        // shifts down when the lower gear would give more torque at the rpm it would run.
        const bool down = bike.brake < 0.35f ? RpmInGear(bike, bike.gear - 1, step.ai.targetSpeed) <
                                                   (1.0f + 0.025f * bike.brake) * peak
                                             : TorqueAt(bike, rpm / ratio * lower) > torque;
        if (down)
        {
            // A downshift takes precedence and ends the call, so no upshift follows on the same
            // step.
            shift(-1);
            return;
        }
    }
    if (mayUp && bike.gear < kTopGear)
    {
        const float higherRpm = RpmInGear(bike, bike.gear + 1, bike.speed);
        // Up only when the next gear still runs above 94% of peak rpm and gives more torque there.
        if (higherRpm > 0.94f * peak && TorqueAt(bike, higherRpm) > torque)
        {
            shift(1);
        }
    }
}

void Accelerate(RiderStep& step, float amount)
{
    BikeRecord& bike = step.bike;
    const float peak = bike.peakTorqueRpm;
    const float rpm = std::max(bike.engineRpm, 1.0f);
    const float v = bike.speed;
    // Launch in first gear below 85% of peak rpm. The throttle is peak/rpm capped at 1, with rpm
    // floored at 1. The clutch engages by 0.015 a step up to 0.1 and by 10% a step after that
    // (0.095 → 0.11 → 0.121).
    if (bike.gear <= 1 && rpm < 0.85f * peak)
    {
        bike.throttle = std::min(peak / rpm, 1.0f);
        float clutch = bike.clutch;
        clutch = clutch < 0.1f ? clutch + 0.015f : clutch * 1.1f;
        if (v > 12.0f && std::fabs(bike.steer) * bike.setup.steeringLock > step.profile.activeAngle)
        {
            clutch *= 0.95f;
        }
        if (std::fabs(bike.steer) >= 0.99f)
        {
            // At full lock the clutch is fully engaged below 10 m/s, and eased by 1% above.
            clutch = v < 10.0f ? 1.0f : clutch * 0.99f;
        }
        bike.clutch = std::clamp(clutch, 0.05f, 1.0f);
        return;
    }
    bike.clutch = 1.0f;
    const float dt = step.ai.stepLength;
    float limit = 1.0f;
    if (amount < 7.0f)
    {
        // amount is the speed still missing. Below 7 m/s, a nearly closed throttle may open to
        // 0.1+0.9·amount/7, and an open one may grow by the factor 1+3·amount/7. Both reach their
        // full value at 7.
        limit = bike.throttle < 0.1f ? 0.1f + 0.12857142f * amount
                                     : (1.0f + 0.42857143f * amount) * bike.throttle;
    }
    // The throttle rises at most activeRange per second.
    limit = std::min(limit, bike.throttle + step.profile.activeRange * dt);
    // True when the steer's sign matches the side of the aim. Steering towards it, the throttle
    // heads for full; otherwise it starts from its present value.
    const bool towardsTarget = (bike.steer >= 0.0f) == (step.ai.steeringSide == 1);
    const float reference = towardsTarget ? 1.0f : bike.throttle;
    float adjusted = reference;
    const float radius = std::fabs(bike.aiSteerRadius);
    const float headingError = std::fabs(sim::WrapSigned(bike.course - bike.heading));
    if (v > 12.0f && headingError > step.profile.activeAngle)
    {
        // Above 12 m/s with the course off the heading beyond activeAngle, the cut is 1% for radii
        // of 900 m and up, and 0.9+0.0001r below (r=500 gives 0.95).
        adjusted *= radius >= 900.0f ? 0.99f : 0.9f + 0.0001f * radius;
    }
    else if (bike.rearGripUse >= 1.0f)
    {
        adjusted = adjusted < 0.001f ? 0.05f : adjusted * 0.98f;
    }
    else
    {
        adjusted *= std::max(bike.rearGripUse, 0.0f);
    }
    // Steering away on a turn tighter than the present one scales down by the ratio of the radii.
    if (!towardsTarget && radius < std::fabs(bike.turnRadius) && bike.turnRadius != 0.0f)
    {
        adjusted *= radius / std::fabs(bike.turnRadius);
    }
    // Three quarters reference, one quarter adjusted. Reference 1 with adjusted 0.6 gives 0.9
    // before the limit.
    bike.throttle = std::clamp((adjusted + 3.0f * reference) * 0.25f, 0.0f, std::min(limit, 1.0f));
}

void Brake(RiderStep& step, float amount)
{
    BikeRecord& bike = step.bike;
    // In first gear the clutch is released and the throttle is scaled by peak/rpm. In higher gears
    // the clutch is engaged and the throttle is closed.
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
    // Braking while steering away from the aim in a turn under 500 m is softened by 20%.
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
    // e > 0 means the rider is faster than the target. At or below the target the deficit −e feeds
    // Accelerate.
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
        // A quadratic demand: e=1 asks for 0.25, e=2 for 1.0. A smaller demand than the present
        // brake eases off by 15% a step, so the brake is released gradually.
        float demand = e * e * 0.25f;
        if (demand < bike.brake)
        {
            demand = 0.15f * demand + 0.85f * bike.brake;
        }
        Brake(step, demand);
    }
    else
    {
        // Less than 1 m/s over with the throttle open: the throttle is trimmed by up to 20% and
        // the brake is set to e. At e=0.5 that is throttle ×0.9 and brake 0.5.
        bike.throttle *= 1.0f - 0.2f * e;
        bike.brake = std::min(e, 1.0f);
    }
}

void Swerve(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const float dt = step.ai.stepLength;
    if ((bike.aiFlags & ai_flags::kSwerving) != 0)
    {
        // StartSwerve sets the twist to ±0.05. It grows away from zero by one step length a step,
        // then holds at ±1 with the swerving bit cleared.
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
        // Swerving is allowed again only from a straight pose, on a target node whose index is a
        // multiple of 16.
        if ((bike.aiTargetNode & 0xF) == 0)
        {
            bike.aiFlags |= ai_flags::kSwerveAllowed;
        }
        return;
    }
    // After a swerve the twist runs back to zero by one step length a step, without crossing zero.
    bike.poseTwist = bike.poseTwist > 0.0f ? std::max(bike.poseTwist - dt, 0.0f)
                                           : std::min(bike.poseTwist + dt, 0.0f);
}
}  // namespace rider_control
