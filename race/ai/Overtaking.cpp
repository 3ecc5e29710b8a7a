// Passing: the line choice of free riding towards a rider ahead, and the attempt of a rider
// held up close behind one.

#include <algorithm>
#include <cmath>

#include "race/SimMath.h"
#include "race/ai/RacingDecision.h"

namespace racing_decision
{
namespace
{
constexpr float kNearSq = 625.0f;  // 25 m: close enough to follow the rider ahead directly
// Upper bound on the nodes CapBySpeedReach walks, whatever gap it is given.
constexpr uint32_t kCapNodes = 14;
// Reaches tests the own target node plus up to this many further nodes, so 11 nodes in all.
constexpr uint32_t kOvertakeReach = 10;

// The line speed of the rider at a node: the node's speed factor at its pace and machine.
float LineSpeedAt(const RiderStep& step, uint32_t node)
{
    // A product of three factors, so a zero speed factor, pace or performance root gives a line
    // speed of zero.
    return step.Node(node).speedFactor * step.profile.pace * step.bike.aiPerformanceRoot;
}

// The speed of the traffic on the lane of node over the nodes ahead: the fastest rider on it,
// the line's speed while nobody rides there.
float LaneSpeed(const RiderStep& step, uint32_t node, uint32_t nodes)
{
    const RaceAi& ai = step.ai;
    // Starting below zero lets a rider standing still still count as traffic, and marks the case
    // where nobody was found.
    float fastest = -1.0f;
    for (uint32_t other = 0; other < ai.riderCount; ++other)
    {
        if (other == step.rider || !InRace(step, other))
        {
            continue;
        }
        const BikeRecord& o = step.race.bikes[other];
        // A rider counts only if its target lies in [node, node + nodes] and its section differs
        // from the section of node itself.
        if (o.aiSection == step.Node(node).section || o.aiTargetNode < node ||
            o.aiTargetNode > node + nodes)
        {
            continue;
        }
        fastest = std::max(fastest, o.speed);
    }
    // Example: riders at 12 and 18 in the window give 18; an empty window falls back to the line
    // speed at node.
    return fastest >= 0.0f ? fastest : LineSpeedAt(step, node);
}

// Whether a slower line ahead makes the pass hopeless: a node within reach no faster than the
// rider ahead can go there.
bool PassHopeless(const RiderStep& step, const BikeRecord& other, const RiderProfile& otherProfile,
                  uint32_t nodes)
{
    const BikeRecord& bike = step.bike;
    // Clamped to 0.1 so the division below never divides by zero on a standing node.
    const float factor = std::max(step.Node(bike.aiTargetNode).speedFactor, 0.1f);
    const float r = std::max(1.0f, bike.speed / factor);
    // r is how far the rider runs above the line speed at its target, at least 1. Example: speed
    // 30 on factor 25 gives r = 1.2 and r² = 1.44. The other at speed 20 with pace 0.9 then gives
    // a limit of about 32.
    const float limit = r * r * (other.speed / std::max(otherProfile.pace, 0.1f));
    uint32_t node = bike.aiTargetNode;
    for (uint32_t i = 0; i < nodes; ++i)
    {
        const uint32_t next = step.Node(node).next;
        if (!step.IsNode(next))
        {
            break;
        }
        // The node is advanced before the test, so the target node itself is never checked, only
        // up to nodes further ones.
        node = next;
        if (step.Node(node).speedFactor <= limit)
        {
            return true;
        }
    }
    return false;
}

// Further than 25 m from the rider ahead: the speed the rider can still shed or gain over the
// nodes to it.
void CapBySpeedReach(RiderStep& step, const BikeRecord& other, uint32_t nodes)
{
    BikeRecord& bike = step.bike;
    const float acceleration = step.ai.lineAccelerationValue;
    // The cap starts at the other rider's speed and is built up node by node by what can be gained
    // or shed on the way.
    float cap = other.speed;
    uint32_t node = bike.aiTargetNode;
    for (uint32_t i = 0; i < std::min(nodes, kCapNodes); ++i)
    {
        const uint32_t next = step.Node(node).next;
        if (!step.IsNode(next))
        {
            break;
        }
        const float here = step.Node(node).speedFactor;
        const float change = step.Node(next).speedFactor - here;
        if (change > 0.0f)
        {
            // share is the part of the line speed at this node not yet reached. It lowers the gain
            // on a rising stretch when the rider is well below the line.
            const float share = here > 0.0f ? 1.0f - bike.speed / here : 0.0f;
            cap += change - 0.4f * share * acceleration;
        }
        else if (change < 0.0f)
        {
            // change is negative here, so this raises the cap by 1.5 times the drop. Example:
            // other at 20, one node falling from 30 to 26 gives a cap of 26.
            cap -= 1.5f * change;
        }
        else
        {
            cap += acceleration;
        }
        node = next;
    }
    // The result never falls below the other's speed, and it only ever lowers an existing
    // aiSpeedCap.
    bike.aiSpeedCap = std::min(bike.aiSpeedCap, std::max(cap, other.speed));
}
}  // namespace

void RideFree(RiderStep& step, const RiderAhead& ahead)
{
    BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    const BikeRecord& other = step.race.bikes[ahead.rider];
    const RiderProfile& otherProfile = step.race.riderProfiles[ahead.rider];
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    const float d2 = DistanceSqTo(bike, other);
    const bool retiring = other.raceStatus == race_status::kRetiring;
    // Slower means below both the own speed and the target's line speed. In addition, the rider
    // must be player status or below the own pace's share of the line speed.
    const bool slower = other.speed < bike.speed && other.speed < target.speedFactor &&
                        (other.raceStatus == race_status::kPlayer ||
                         other.speed < step.profile.pace * target.speedFactor);
    uint32_t gap = ahead.nodes;
    if ((retiring || slower) && !PassHopeless(step, other, otherProfile, gap))
    {
        // Clamped so the division cannot blow up when both ride at the same speed.
        const float closing = std::max(bike.speed - other.speed, 0.001f);
        // q is the square of the time, in seconds, needed to close the distance at the current
        // closing speed.
        const float q = d2 / (closing * closing);
        // Example: d2 = 400 with closing 5 gives q = 16. With gap 5 the limit is 20, so a line
        // change is tried.
        if (q <= 4.0f * static_cast<float>(gap))
        {
            // 2 means no side. gain 2 is only used if a side is later picked.
            uint32_t side = 2;
            float gain = 2.0f;
            if (bike.aiTargetNode >= ai.linkLimit)
            {
                side = 1;
                // Past the link limit the rider always tries side 1. The shortened gap also feeds
                // the gap < 7 test and CapBySpeedReach below.
                gap = 5;
            }
            else
            {
                const uint32_t side1 = target.sideLink1;
                const uint32_t side0 = target.sideLink0;
                const float speed1 = side1 < ai.linkLimit ? LaneSpeed(step, side1, gap) : -1.0f;
                // -1 marks a missing link, so it loses any comparison with a real lane speed. Side
                // 0 is judged over five more nodes than side 1.
                const float speed0 = side0 < ai.linkLimit ? LaneSpeed(step, side0, gap + 5) : -1.0f;
                const float best = std::max(speed0, speed1);
                if (best > bike.speed)
                {
                    // A lane is taken only if its traffic beats the own speed; on a tie side 1
                    // wins.
                    side = speed1 >= speed0 ? 1 : 0;
                }
                const float distance = sim::Sqrt(d2);
                // gain is 2 divided by the time to reach the other rider at the own speed.
                // Example: 40 m at 20 m/s is 2 s, so the gain is 1.0. The clamp keeps it within
                // [0.1, 1.5].
                gain = distance > 0.0f ? 2.0f / (distance / std::max(bike.speed, 0.1f)) : 1.5f;
                gain = std::clamp(gain, 0.1f, 1.5f);
            }
            if (side != 2)
            {
                // Sorted by closing time: under about 2.2 s is reason 0, under 5 s reason 1,
                // otherwise reason 2.
                const uint32_t reason = q < 5.0f ? 0 : q < 25.0f ? 1 : 2;
                if (step.ai.ChangeLine(step.rider, side, reason))
                {
                    bike.aiLineChangeGain = gain;
                }
                else if (bike.aiLineChangeTime < 1.4f || gap < 7)
                {
                    bike.aiLineChangeTime = 0.0f;
                    bike.aiLineChangeGain = 1.0f;
                }
                else
                {
                    bike.aiLineChangeGain *= 2.0f;
                }
            }
        }
    }
    // Within 25 m the rider follows the one ahead directly; beyond that only the reach cap
    // applies, using the possibly shortened gap.
    if (d2 < kNearSq)
    {
        LimitSpeedBehind(step, ahead.rider);
    }
    else
    {
        CapBySpeedReach(step, other, gap);
    }
}

bool IsSideFree(const RiderStep& step, uint32_t ahead, uint32_t side)
{
    const BikeRecord& bike = step.bike;
    const BikeRecord& other = step.race.bikes[ahead];
    // A very slow or retiring rider ahead never blocks the side.
    if (other.speed < 4.0f || other.raceStatus == race_status::kRetiring)
    {
        return true;
    }
    const float d2 = DistanceSqTo(bike, other);
    // Already slowed by the rider ahead and closer than half the own speed in metres. Example: at
    // 20 m/s that is within 10 m, so the side counts as free.
    if ((bike.aiFlags & ai_flags::kSlowedByRiderAhead) != 0 && 0.25f * bike.speed * bike.speed > d2)
    {
        return true;
    }
    const RaceAi& ai = step.ai;
    const uint32_t own = SideLink(step.Node(bike.aiTargetNode), side);
    const uint32_t theirs = other.aiTargetNode < ai.nodeCount
                                ? SideLink(step.Node(other.aiTargetNode), side)
                                : ai.nodeCount;
    if (!step.IsNode(own))
    {
        return false;
    }
    // Lengths are taken as stepLength + 1 so neither can be zero.
    const float ownLength = static_cast<float>(step.Node(own).stepLength + 1);
    const float theirLength =
        step.IsNode(theirs) ? static_cast<float>(step.Node(theirs).stepLength + 1) : ownLength;
    const float lineSpeed = std::max(LineSpeedAt(step, own), 0.1f);
    const float extra = std::max(ownLength - theirLength, 0.0f);
    const float mean = std::max(0.5f * (lineSpeed + bike.speed), 0.1f);
    // The part of the own side as long as theirs is ridden at line speed. The surplus is ridden at
    // the mean of line and current speed.
    const float ownTime = (ownLength - extra) / lineSpeed + extra / mean;
    // A rider below 1 m/s is treated as never finishing its side.
    const float theirTime = other.speed < 1.0f ? 1e9f : theirLength / other.speed;
    return ownTime < theirTime + 0.12f;
}

bool GapOnSide(const RiderStep& step, uint32_t node)
{
    const BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    // Reach is at least 3 nodes and grows with speed. Example: 40 m/s gives 8 nodes.
    const auto reach = static_cast<uint32_t>(std::max(3.0f, 0.2f * bike.speed));
    uint32_t nearest = kNoRider;
    // Starting one past reach keeps any rider farther than reach nodes from ever becoming nearest.
    uint32_t nearestNodes = reach + 1;
    const uint32_t from = ai.CanonicalNode(static_cast<uint16_t>(node));
    for (uint32_t other = 0; other < ai.riderCount; ++other)
    {
        if (other == step.rider || !InRace(step, other))
        {
            continue;
        }
        const BikeRecord& o = step.race.bikes[other];
        if (o.aiSection != step.Node(node).section && o.aiTargetNode != node)
        {
            const uint32_t nodes = NodesAhead(ai, from, o.aiLineNode);
            // A rider elsewhere is only taken if its target lies within reach of node and it is
            // closer than the nearest so far.
            const bool onLane = o.aiTargetNode >= node && o.aiTargetNode <= node + reach;
            if (!onLane || nodes >= nearestNodes)
            {
                continue;
            }
            nearest = other;
            nearestNodes = nodes;
            continue;
        }
        // A rider in node's section or aimed at node itself is taken at distance 0. A later such
        // rider replaces an earlier one.
        nearest = other;
        nearestNodes = 0;
    }
    if (nearest == kNoRider)
    {
        return true;
    }
    const BikeRecord& o = step.race.bikes[nearest];
    // The gap is open if the nearest rider is at least as fast, is the one being slipstreamed, or
    // already beats the line speed at the own target.
    if (o.speed >= bike.speed || static_cast<int32_t>(nearest) == bike.slipstreamRider ||
        step.Node(bike.aiTargetNode).speedFactor < o.speed)
    {
        return true;
    }
    // Otherwise the nearest rider must beat the side's line speed at the own pace. The two reason
    // flags first lower it by 10% or raise it by 1.5. Example: factor 30, pace 0.9 gives 27, or
    // 24.3 with reason 1.
    float lineSpeed = step.Node(node).speedFactor * step.profile.pace;
    if ((bike.aiFlags & ai_flags::kLineChangeReason1) != 0)
    {
        lineSpeed *= 0.9f;
    }
    if ((bike.aiFlags & ai_flags::kLineChangeReason2) != 0)
    {
        lineSpeed += 1.5f;
    }
    return o.speed > lineSpeed;
}
}  // namespace racing_decision

namespace racing_decision
{
namespace
{
// Line speed factor at the other's line node from which the fast-stretch rules pick the side.
constexpr float kFastStretch = 50.0f;

// Whether the walk along the line from the own target meets the main-line node of the rider
// ahead within reach.
bool Reaches(const RiderStep& step, uint32_t mainNode)
{
    uint32_t node = step.bike.aiTargetNode;
    for (uint32_t i = 0; i <= kOvertakeReach; ++i)
    {
        // Nodes are compared by their canonical node, so a side-line node matches the main-line
        // node it stands for.
        if (step.ai.CanonicalNode(static_cast<uint16_t>(node)) == mainNode)
        {
            return true;
        }
        node = step.Node(node).next;
        if (!step.IsNode(node))
        {
            return false;
        }
    }
    return false;
}

// Follows next links up to nodes times and stops at the last valid node. With nodes = 0 the start
// node is returned.
uint32_t MainNodeAhead(const RiderStep& step, uint32_t node, uint32_t nodes)
{
    for (uint32_t i = 0; i < nodes && step.IsNode(step.Node(node).next); ++i)
    {
        node = step.Node(node).next;
    }
    return node;
}

struct PassChoice
{
    uint32_t side = 2;  // 2: none
    float gain = 0.0f;
    // When set, TryOvertake also requires IsSideFree for the chosen side.
    bool sideMustBeFree = false;
};

PassChoice ChooseFastStretchSide(const RiderStep& step, const BikeRecord& other, bool can0,
                                 bool can1)
{
    const BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    PassChoice choice;
    // No pass unless more than 0.2 faster, except when on more throttle within 10 m of the other.
    if (bike.speed <= other.speed + 0.2f &&
        !(bike.throttle > other.throttle && DistanceSqTo(bike, other) < 100.0f))
    {
        return choice;
    }
    // No side change while steering hard.
    if (std::fabs(bike.steer) > 0.4f)
    {
        return choice;
    }
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    if (bike.aiTargetNode < ai.pitLaneFirstNode)
    {
        const uint32_t ahead0 = can0 ? step.Node(target.sideLink0).runAhead : 0;
        const uint32_t ahead1 = can1 ? step.Node(target.sideLink1).runAhead : 0;
        // On the main line the side with the longer run ahead is preferred; on a tie side 0 wins.
        // A side that cannot be used counts as 0 nodes.
        choice.side = ahead1 > ahead0 ? 1 : 0;
        const uint32_t count = choice.side == 1 ? ahead1 : ahead0;
        const uint32_t otherCount = choice.side == 1 ? ahead0 : ahead1;
        const uint32_t end = MainNodeAhead(step, bike.aiLineNode, count);
        // The choice flips when the chosen side's run ends on a node slower than the own speed and
        // the other side runs on for more than 2 nodes.
        if (step.Node(end).speedFactor < bike.speed && otherCount > 2)
        {
            choice.side = 1 - choice.side;
        }
    }
    else
    {
        // Off the main line: the side whose link leads on towards it.
        choice.side = can1 && target.sideLink1 < bike.aiTargetNode ? 1 : 0;
    }
    // The gain shrinks with speed: 1 - speed/150, so 0.6 at 60 m/s.
    choice.gain = 1.0f - bike.speed * 0.006666667f;
    choice.sideMustBeFree = true;
    return choice;
}

PassChoice ChooseSlowStretchSide(const RiderStep& step, const BikeRecord& other)
{
    const BikeRecord& bike = step.bike;
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    const float d2 = DistanceSqTo(bike, other);
    PassChoice choice;
    // Falling means the line slows from the target to the next node.
    const bool falling =
        step.IsNode(target.next) && step.Node(target.next).speedFactor < target.speedFactor;
    if (falling)
    {
        // Where the line slows, a pass is only tried while slower than the other and within 10 m.
        if (bike.speed >= other.speed || d2 >= 100.0f)
        {
            return choice;
        }
        // The side follows the steer; zero steer picks side 1.
        const uint32_t side = bike.steer >= 0.0f ? 1 : 0;
        const uint32_t beside = SideLink(target, side);
        // Only onto a line that begins here.
        if (step.IsNode(beside) && !step.IsNode(step.Node(beside).previous))
        {
            choice.side = side;
            choice.gain = 0.6f;
        }
        return choice;
    }
    // Elsewhere the rider must be faster, within 8 m and already steering by at least 0.1.
    if (bike.speed <= other.speed || d2 >= 64.0f || std::fabs(bike.steer) < 0.1f)
    {
        return choice;
    }
    const uint32_t side = bike.steer > 0.0f ? 1 : 0;
    const uint32_t beside = SideLink(target, side);
    // The side line must run on for at least 4 nodes.
    if (step.IsNode(beside) && step.Node(beside).runAhead >= 4)
    {
        choice.side = side;
        choice.gain = 0.7f;
        choice.sideMustBeFree = true;
    }
    return choice;
}
}  // namespace

void TryOvertake(RiderStep& step, uint32_t ahead)
{
    BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    const BikeRecord& other = step.race.bikes[ahead];
    const RacingLineNode& target = step.Node(bike.aiTargetNode);
    // A side is usable only while its link is within the link limit and no blocked flag is set for
    // it.
    const bool can1 =
        target.sideLink1 < ai.linkLimit && (bike.aiFlags & ai_flags::kBlockedSide1) == 0;
    const bool can0 =
        target.sideLink0 < ai.linkLimit && (bike.aiFlags & ai_flags::kBlockedSide0) == 0;
    // Nothing is tried unless a side is usable and the other's line node lies within reach along
    // the own line.
    if ((!can0 && !can1) || !Reaches(step, other.aiLineNode))
    {
        return;
    }
    PassChoice choice;
    if (other.raceStatus == race_status::kRetiring)
    {
        // Away from the retiring rider.
        if (other.aiTargetNode < ai.pitLaneFirstNode)
        {
            // On the main line the rider passes on the side opposite the retiring rider's steer.
            choice.side = other.steer > 0.0f ? 0 : 1;
        }
        else
        {
            // Off the main line, side 0 is used when the retiring rider's target has a valid
            // side-0 link, else side 1.
            choice.side = step.IsNode(other.aiTargetNode) &&
                                  step.Node(other.aiTargetNode).sideLink0 < ai.linkLimit
                              ? 0
                              : 1;
        }
        choice.gain = 2.0f;
    }
    else if (step.IsNode(other.aiLineNode) &&
             step.Node(other.aiLineNode).speedFactor >= kFastStretch)
    {
        choice = ChooseFastStretchSide(step, other, can0, can1);
    }
    else
    {
        choice = ChooseSlowStretchSide(step, other);
    }
    // The chooser can pick a side that is not usable, so it is checked again here.
    if (choice.side == 2 || !(choice.side == 1 ? can1 : can0))
    {
        return;
    }
    const uint32_t beside = SideLink(target, choice.side);
    if (beside >= ai.linkLimit ||
        (choice.sideMustBeFree && !IsSideFree(step, ahead, choice.side)) ||
        !GapOnSide(step, beside))
    {
        return;
    }
    // On success the pit-lane and avoidance purposes are cleared, and the speed cap is lifted for
    // the pass.
    if (step.ai.ChangeLine(step.rider, choice.side, 2))
    {
        bike.aiFlags &= ~(ai_flags::kChangeForPitLane | ai_flags::kChangeForAvoidance);
        bike.aiLineChangeGain = std::max(choice.gain, 0.1f);
        bike.aiSpeedCap = rider_control::kNoLimit;
    }
}
}  // namespace racing_decision
