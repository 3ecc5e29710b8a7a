// The player's rider: where it is on the racing line, and the riding aids that work its own
// inputs: the automatic gearbox and the automatic clutch.

#include <algorithm>
#include <cmath>

#include "race/ai/RacingDecision.h"
#include "race/ai/RiderStep.h"

namespace rider_control
{
namespace
{
// Each walk along the line or along side links stops after this many steps, so it ends even when
// the links form a loop.
constexpr uint32_t kMaxWalk = 400;
constexpr float kNearLineSq = 400.0f;  // 20 m
// Squared distances: past 80 m from the nearest node found by walking, a search over the main line
// runs, and it stops as soon as a node within 50 m turns up.
constexpr float kLostSq = 6400.0f;     // 80 m
constexpr float kFoundSq = 2500.0f;    // 50 m

// The node before node, or where a line without one continues.
uint32_t StepBack(const RiderStep& step, uint32_t node)
{
    const RaceAi& ai = step.ai;
    const uint32_t previous = step.Node(node).previous;
    if (step.IsNode(previous))
    {
        return previous;
    }
    // With no previous node, a pit-lane node falls back to the first timing node and any other
    // node to its main-line counterpart.
    const uint32_t canonical = ai.CanonicalNode(static_cast<uint16_t>(node));
    return canonical >= ai.pitLaneFirstNode ? ai.timingNodes[0] : canonical;
}

// Follows one kind of side link for as long as each step brings the rider strictly nearer. It
// stops at the first link at or beyond linkLimit, or at the first link that is not nearer; the
// negated comparison also stops on a NaN distance.
void MoveWhileNearer(const RiderStep& step, uint32_t& node, uint16_t RacingLineNode::*link)
{
    for (uint32_t i = 0; i < kMaxWalk; ++i)
    {
        const uint32_t to = step.Node(node).*link;
        if (to >= step.ai.linkLimit || !(step.DistanceSq(to) < step.DistanceSq(node)))
        {
            return;
        }
        node = to;
    }
}

// The lapping and finish-zone flags of the player's rider.
void CheckStartLine(RiderStep& step)
{
    // Both flags are kept up only while the rider's line node lies before the pit lane; anywhere
    // else both are cleared at the end.
    BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    const uint32_t lap = ai.pitLaneFirstNode;
    if (bike.aiLineNode < lap)
    {
        bike.aiFlags &= ~ai_flags::kLappingRiderBehind;
        for (uint32_t other = 0; other < ai.riderCount; ++other)
        {
            const BikeRecord& o = step.race.bikes[other];
            if (other == step.rider || ai.inRace[other] == 0 || o.IsInactive() ||
                o.timedLap <= bike.timedLap)
            {
                continue;
            }
            // A rider with more timed laps whose node is at most 5 nodes short of this rider, as
            // counted by NodesAhead, sets the flag; the flag is cleared first, so it holds only
            // for this step.
            const uint32_t behind = racing_decision::NodesAhead(ai, o.aiLineNode, bike.aiLineNode);
            if (behind <= 5)
            {
                bike.aiFlags |= ai_flags::kLappingRiderBehind;
            }
        }
        const StandingsSession& session = step.race.standings.Session();
        // The session is done once the timed lap has passed its laps; with 3 laps, that is from
        // timed lap 4 on.
        const bool done = bike.timedLap > session.laps;
        const uint32_t zone =
            racing_decision::NodesAhead(ai, ai.finishZoneFirst, ai.finishZoneLast);
        // The rider is in the zone when its distance from the zone's first node is no more than
        // the zone's own length.
        const bool inZone =
            racing_decision::NodesAhead(ai, ai.finishZoneFirst, bike.aiLineNode) <= zone;
        if (done && inZone)
        {
            bike.aiFlags |= ai_flags::kInFinishZone;
        }
        else
        {
            bike.aiFlags &= ~ai_flags::kInFinishZone;
        }
        return;
    }
    bike.aiFlags &= ~(ai_flags::kLappingRiderBehind | ai_flags::kInFinishZone);
}
}  // namespace

// Returns false and leaves the bike untouched when its target is not a node. Otherwise it walks
// back, then forward, then along both side links, each time only while strictly nearer, and falls
// back to a search when lost. The result is whether the walked node was within 20 m; that distance
// is taken before any search.
bool TrackPlayerLine(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const RaceAi& ai = step.ai;
    if (!step.IsNode(bike.aiTargetNode))
    {
        return false;
    }
    const GameMode mode = step.race.current.gameMode;
    const bool countsWrongWay = mode != GameMode::TestRide && mode != GameMode::GhostRace;
    uint32_t node = bike.aiTargetNode;
    for (uint32_t i = 0; i < kMaxWalk; ++i)
    {
        const uint32_t back = StepBack(step, node);
        if (!step.IsNode(back) || !(step.DistanceSq(back) < step.DistanceSq(node)))
        {
            break;
        }
        node = back;
        // Every step back adds that node's step length to the wrong-way distance, except in test
        // rides and ghost races.
        if (countsWrongWay)
        {
            bike.wrongWayDistance +=
                step.Node(ai.CanonicalNode(static_cast<uint16_t>(node))).stepLength;
        }
    }
    for (uint32_t i = 0; i < kMaxWalk; ++i)
    {
        const uint32_t ahead = step.Node(node).next;
        if (!step.IsNode(ahead) || !(step.DistanceSq(ahead) < step.DistanceSq(node)))
        {
            break;
        }
        node = ahead;
        // Any single step forward wipes out the wrong-way distance collected on the way back.
        bike.wrongWayDistance = 0;
    }
    // The sideLink1 chain is followed first, and the sideLink0 chain is then followed from
    // wherever that ends.
    MoveWhileNearer(step, node, &RacingLineNode::sideLink1);
    MoveWhileNearer(step, node, &RacingLineNode::sideLink0);
    const float nearest = step.DistanceSq(node);
    const bool nearLine = nearest < kNearLineSq;
    // The search also runs while the line node from the last step lies in the pit lane. It then
    // starts at node 0 with a bar of 3000, about 55 m, and otherwise at the walked node's
    // main-line node. It looks at no more than pitLaneFirstNode nodes.
    if (nearest >= kLostSq || bike.aiLineNode >= ai.pitLaneFirstNode)
    {
        const bool beyond = bike.aiLineNode >= ai.pitLaneFirstNode;
        uint32_t search = beyond ? 0 : ai.CanonicalNode(static_cast<uint16_t>(node));
        float best = beyond ? 3000.0f : step.DistanceSq(search);
        for (uint32_t i = 0; i < ai.pitLaneFirstNode && best >= kFoundSq; ++i)
        {
            const float d = step.DistanceSq(search);
            if (d < best)
            {
                best = d;
                node = search;
            }
            search = step.Node(search).next;
            if (!step.IsNode(search))
            {
                break;
            }
        }
    }
    bike.aiTargetNode = node;
    bike.aiSection = bike.aiAltSection = step.Node(node).section;
    bike.aiLineNode = ai.CanonicalNode(static_cast<uint16_t>(node));
    // Runs after the new line node is stored, because the lapping and finish-zone checks read it.
    CheckStartLine(step);
    return nearLine;
}

// Shifts only with the clutch all but fully engaged (0.975). Below speed 15 the gear is held at
// first. Otherwise the aid shifts up when the next gear gives no less torque, and down when the
// lower gear gives more. A change in the same direction as the last one waits 0.75 s; a change
// that reverses it waits 0.2 s up and 0.15 s down.
void GearAid(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    if (bike.clutch < 0.975f)
    {
        return;
    }
    const float now = step.ai.raceTime;
    if (bike.speed < 15.0f)
    {
        bike.gear = 1;
        bike.aiTimeStamp = now;
        return;
    }
    const float since = now - bike.aiTimeStamp;
    const bool lastUp = (bike.aiFlags & ai_flags::kLastShiftUp) != 0;
    const float rpm = bike.engineRpm;
    const float torque = TorqueAt(bike, rpm);
    const auto ratio = [&](int32_t gear)
    { return bike.setup.overallRatio[static_cast<size_t>(std::clamp(gear, 1, 6) - 1)]; };
    const auto shift = [&](int32_t by)
    {
        bike.gear += by;
        bike.shiftTimer = 0.0f;
        bike.aiTimeStamp = now;
        bike.aiFlags =
            by > 0 ? bike.aiFlags | ai_flags::kLastShiftUp : bike.aiFlags & ~ai_flags::kLastShiftUp;
    };
    if ((since >= 0.75f || (lastUp && since >= 0.2f)) && bike.gear < 6 &&
        torque <= TorqueAt(bike, rpm / ratio(bike.gear) * ratio(bike.gear + 1)))
    {
        shift(1);
        return;
    }
    const float peak = bike.peakTorqueRpm;
    if ((since >= 0.75f || (!lastUp && since >= 0.15f)) && bike.gear > 1)
    {
        const float lowerRpm = rpm / ratio(bike.gear) * ratio(bike.gear - 1);
        // The lower gear's revs must be both at least 1000 under the peak and under 94% of it; for
        // a peak of 10000 that means 9000 at most, the first bound being the tighter.
        if (lowerRpm <= peak - 1000.0f && lowerRpm < 0.94f * peak &&
            TorqueAt(bike, lowerRpm) > torque)
        {
            shift(-1);
        }
    }
}

// Works only in first gear while the rear wheel turns the engine below two thirds of the torque
// peak (6000 rpm for a peak of 9000). It trims the throttle above the peak, opens the clutch under
// braking, and otherwise moves the clutch toward a multiple of itself, at most one step length per
// step.
void ClutchAid(RiderStep& step)
{
    BikeRecord& bike = step.bike;
    const float peak = bike.peakTorqueRpm;
    const float launch = 0.6667f * peak;
    // Only while the rear wheel turns the engine slower than that: pulling away in first gear.
    if (bike.gear != 1 || bike.wheelEngineSpeed >= launch)
    {
        return;
    }
    const float rpm = bike.engineRpm;
    if (rpm > peak)
    {
        // Over-revving scales the throttle down in proportion: at 10000 rpm with a peak of 9000,
        // the throttle is multiplied by 0.9.
        bike.throttle *= peak / rpm;
    }
    if (bike.brake >= 0.05f)
    {
        bike.clutch = 0.0f;
        return;
    }
    // An automatic clutch has no hand to start it from nothing.
    bike.clutch = std::max(bike.clutch, 0.01f);
    // The clutch slips while the engine is low and bites as it comes up to its best.
    float aim = rpm / launch;
    if (rpm >= peak)
    {
        aim = 1.2f;
        bike.clutch = 1.0f;
    }
    else if (rpm < 0.9f * launch)
    {
        // Well below the launch revs the aim is capped at 0.9, so the clutch slips further out.
        aim = std::min(aim, 0.9f);
    }
    if (bike.rearGripUse < 1.0f)
    {
        // While the rear tyre has grip to spare, the aim stays between 0.95 and the rear grip
        // value.
        aim = std::clamp(aim, std::min(0.95f, bike.rearGrip), std::max(0.95f, bike.rearGrip));
    }
    if (std::fabs(bike.steer) >= 0.98f)
    {
        aim = std::min(aim, 1.005f);
    }
    const float dt = step.ai.stepLength;
    // The change is (aim − 1) × clutch, limited to ±dt. With a clutch of 0.5, an aim of 1.2 and a
    // dt of 0.04, the raw +0.1 is cut to 0.04, giving 0.54.
    bike.clutch =
        std::clamp(bike.clutch + std::clamp(aim * bike.clutch - bike.clutch, -dt, dt), 0.0f, 1.0f);
}
}  // namespace rider_control
