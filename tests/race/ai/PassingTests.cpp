// Passing: the overtaking attempt of a rider held up behind another, whether the side lane is
// quick enough and open, the lane chosen riding free towards a slower rider, the way back from
// a branch line, and the back-marker's charge.

#include <gtest/gtest.h>

#include <algorithm>

#include "race/ai/RacingDecision.h"
#include "race/ai/RiderStep.h"
#include "tests/race/ai/AiRig.h"

namespace
{
constexpr uint32_t kOwn = 0;
constexpr uint32_t kAhead = 1;
constexpr int kNoChange = -1;

RiderStep StepOf(AiRig& rig, uint32_t rider)
{
    return RiderStep{rig.Ai(), *rig.race, rider, rig.Bike(rider), rig.race->riderProfiles[rider]};
}

// Every node of the three lanes from the main-line node on, over the given nodes, at the speed.
void SetStretchSpeed(AiRig& rig, uint16_t node, uint32_t nodes, float speed)
{
    RaceAi& ai = rig.Ai();
    for (uint32_t i = 0; i < nodes; ++i, node = ai.nodes[node].next)
    {
        for (const uint16_t lane : {node, ai.nodes[node].sideLink0, ai.nodes[node].sideLink1})
        {
            ai.nodes[lane].speedFactor = speed;
        }
    }
}

// Both riders on a straight of the main line, machines and paces even, nobody else near.
AiRig& Straight(AiRig& rig, uint16_t& node)
{
    // Room behind it too, and no lap's end within reach.
    node = rig.StraightNode(80, 40);
    for (uint32_t rider = 0; rider < rig.riders; ++rider)
    {
        rig.race->riderProfiles[rider].pace = 1.0f;
        rig.Bike(rider).aiPerformanceRoot = 1.0f;
        rig.PutOnNode(rider, static_cast<uint16_t>(node + 100 + 10 * rider), 20.0f);
    }
    return rig;
}

// The side the rider's line change went to, kNoChange without one.
int ChangedTo(const AiRig& rig, uint16_t from)
{
    const RacingLineNode& n = rig.race->race.nodes[from];
    const uint32_t target = rig.race->bikes[kOwn].aiTargetNode;
    return target == n.sideLink0 ? 0 : target == n.sideLink1 ? 1 : kNoChange;
}

struct OvertakeCase
{
    const char* name;
    float stretch;  // speed factor of the line there
    bool falling;   // the line slows from the rider's node on
    float ownSpeed;
    float aheadSpeed;
    uint16_t nodesAhead;
    float steer;
    float ownThrottle;
    float aheadThrottle;
    uint32_t aheadStatus;
    float aheadSteer;
    uint32_t blocked;      // the rider's side flags
    bool laneStartsThere;  // the side lanes begin beside the rider
    uint16_t runAhead1;    // of the side-1 lane, the side-0 lane's 6
    int side;              // expected
    float gain;
};

constexpr uint16_t kRunAhead0 = 6;

class OvertakeTest : public testing::TestWithParam<OvertakeCase>
{
};

TEST_P(OvertakeTest, TakesTheSideTheStretchAndTheRiderAheadAllow)
{
    const OvertakeCase& c = GetParam();
    AiRig rig(2);
    uint16_t node = 0;
    Straight(rig, node);
    RaceAi& ai = rig.Ai();
    SetStretchSpeed(rig, node, 20, c.stretch);
    if (c.falling)
    {
        SetStretchSpeed(rig, ai.nodes[node].next, 19, c.stretch - 5.0f);
    }
    RacingLineNode& lane0 = ai.nodes[ai.nodes[node].sideLink0];
    RacingLineNode& lane1 = ai.nodes[ai.nodes[node].sideLink1];
    if (c.laneStartsThere)
    {
        lane0.previous = lane1.previous = RacingLine::kNoNode;
    }
    lane0.runAhead = kRunAhead0;
    lane1.runAhead = c.runAhead1;
    // Where the longer lane ends, the line has slowed below the rider's speed.
    ai.nodes[node + c.runAhead1].speedFactor =
        std::min(ai.nodes[node + c.runAhead1].speedFactor, c.runAhead1 > kRunAhead0 ? 30.0f : 1e9f);
    rig.PutOnNode(kOwn, node, c.ownSpeed);
    rig.PutOnNode(kAhead, static_cast<uint16_t>(node + c.nodesAhead), c.aheadSpeed);
    BikeRecord& bike = rig.Bike(kOwn);
    bike.steer = c.steer;
    bike.throttle = c.ownThrottle;
    bike.aiFlags |= c.blocked;
    rig.Bike(kAhead).throttle = c.aheadThrottle;
    rig.Bike(kAhead).raceStatus = c.aheadStatus;
    rig.Bike(kAhead).steer = c.aheadSteer;
    RiderStep step = StepOf(rig, kOwn);
    racing_decision::TryOvertake(step, kAhead);
    ASSERT_EQ(ChangedTo(rig, node), c.side);
    if (c.side != kNoChange)
    {
        EXPECT_FLOAT_EQ(bike.aiLineChangeGain, c.gain);
        EXPECT_NE(bike.aiFlags & ai_flags::kLineChangeReason2, 0u);
        EXPECT_FLOAT_EQ(bike.aiSpeedCap, 111.111f);
    }
}

constexpr uint32_t kRacing = race_status::kRacing;
constexpr uint32_t kRetiring = race_status::kRetiring;

INSTANTIATE_TEST_SUITE_P(
    Table, OvertakeTest,
    testing::Values(
        // A fast stretch: the lane that runs on farther, side 0 when they run as far, unless
        // the line has slowed below the rider's speed where the longer one ends.
        OvertakeCase{"FastAndQuicker", 60, false, 40, 35, 2, 0, 1, 1, kRacing, 0, 0, false, 6, 0,
                     1.0f - 40.0f / 150.0f},
        OvertakeCase{"FastLongerLaneToABend", 60, false, 40, 35, 2, 0, 1, 1, kRacing, 0, 0, false,
                     10, 0, 1.0f - 40.0f / 150.0f},
        OvertakeCase{"FastSide0Blocked", 60, false, 40, 35, 2, 0, 1, 1, kRacing, 0,
                     ai_flags::kBlockedSide0, false, 6, 1, 1.0f - 40.0f / 150.0f},
        OvertakeCase{"FastLevelButMoreThrottleClose", 60, false, 35.1f, 35, 1, 0, 1, 0.5f, kRacing,
                     0, 0, false, 6, 0, 1.0f - 35.1f / 150.0f},
        OvertakeCase{"FastLevel", 60, false, 35.1f, 35, 1, 0, 1, 1, kRacing, 0, 0, false, 6,
                     kNoChange, 0},
        OvertakeCase{"FastButLeaning", 60, false, 40, 35, 2, 0.5f, 1, 1, kRacing, 0, 0, false, 6,
                     kNoChange, 0},
        OvertakeCase{"BothSidesBlocked", 60, false, 40, 35, 2, 0, 1, 1, kRacing, 0,
                     ai_flags::kBlockedSide0 | ai_flags::kBlockedSide1, false, 6, kNoChange, 0},
        OvertakeCase{"OutOfReach", 60, false, 40, 35, 12, 0, 1, 1, kRacing, 0, 0, false, 6,
                     kNoChange, 0},
        // Away from a retiring rider: from the side it steers to.
        OvertakeCase{"RetiringSteeringToSide1", 30, false, 25, 20, 2, 0, 1, 0, kRetiring, 0.3f, 0,
                     false, 6, 0, 2.0f},
        OvertakeCase{"RetiringSteeringToSide0", 30, false, 25, 20, 2, 0, 1, 0, kRetiring, -0.3f, 0,
                     false, 6, 1, 2.0f},
        // A slow stretch: quicker and close, to the side the rider steers to.
        OvertakeCase{"SlowQuickerSteering", 30, false, 25, 20, 1, 0.3f, 1, 1, kRacing, 0, 0, false,
                     6, 1, 0.7f},
        OvertakeCase{"SlowQuickerStraight", 30, false, 25, 20, 1, 0.05f, 1, 1, kRacing, 0, 0, false,
                     6, kNoChange, 0},
        OvertakeCase{"SlowQuickerTooFar", 30, false, 25, 20, 2, 0.3f, 1, 1, kRacing, 0, 0, false, 6,
                     kNoChange, 0},
        // Braking into a bend behind a quicker rider: only onto a lane that begins there.
        OvertakeCase{"BrakingOntoALaneThatBegins", 30, true, 18, 20, 1, -0.3f, 0, 0, kRacing, 0, 0,
                     true, 6, 0, 0.6f},
        OvertakeCase{"BrakingBesideALaneThatRunsOn", 30, true, 18, 20, 1, -0.3f, 0, 0, kRacing, 0,
                     0, false, 6, kNoChange, 0}),
    [](const testing::TestParamInfo<OvertakeCase>& info) { return info.param.name; });

struct SideFreeCase
{
    const char* name;
    float aheadSpeed;
    uint32_t aheadStatus;
    bool slowed;  // already held back behind the rider ahead
    float laneSpeed;
    uint16_t ownLaneStep;  // step length of the rider's own lane node, the other's 4
    bool free;
};

class SideFreeTest : public testing::TestWithParam<SideFreeCase>
{
};

TEST_P(SideFreeTest, TheRiderMustGetAlongTheLaneBeforeTheRiderAheadGetsThere)
{
    const SideFreeCase& c = GetParam();
    AiRig rig(2);
    uint16_t node = 0;
    Straight(rig, node);
    RaceAi& ai = rig.Ai();
    rig.PutOnNode(kOwn, node, 15.0f);
    rig.PutOnNode(kAhead, static_cast<uint16_t>(node + 1), c.aheadSpeed);
    rig.Bike(kAhead).raceStatus = c.aheadStatus;
    const uint16_t ownLane = ai.nodes[node].sideLink1;
    ai.nodes[ownLane].speedFactor = c.laneSpeed;
    ai.nodes[ownLane].stepLength = c.ownLaneStep;
    ai.nodes[ai.nodes[node + 1].sideLink1].stepLength = 4;
    if (c.slowed)
    {
        rig.Bike(kOwn).aiFlags |= ai_flags::kSlowedByRiderAhead;
        rig.Bike(kOwn).speed = 30.0f;
    }
    const RiderStep step = StepOf(rig, kOwn);
    EXPECT_EQ(racing_decision::IsSideFree(step, kAhead, 1), c.free);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SideFreeTest,
    testing::Values(SideFreeCase{"AheadCrawling", 3.9f, kRacing, false, 5, 4, true},
                    SideFreeCase{"AheadRetiring", 30, kRetiring, false, 5, 4, true},
                    SideFreeCase{"HeldBackAndClose", 30, kRacing, true, 5, 4, true},
                    SideFreeCase{"LaneQuick", 20, kRacing, false, 30, 4, true},
                    SideFreeCase{"LaneSlow", 20, kRacing, false, 5, 4, false},
                    // 10 m at 25, or its extra 5 m at the mean of 25 and 15.
                    SideFreeCase{"EvenLanes", 16.7f, kRacing, false, 25, 4, true},
                    SideFreeCase{"LongerLaneAtMeanSpeed", 16.7f, kRacing, false, 25, 9, false}),
    [](const testing::TestParamInfo<SideFreeCase>& info) { return info.param.name; });

struct GapCase
{
    const char* name;
    uint16_t onLaneAhead;  // nodes along the side lane, 0 for nobody there
    float otherSpeed;
    float laneSpeed;
    float ownLineSpeed;
    uint32_t reasonFlags;
    bool slipstream;
    bool open;
};

class GapOnSideTest : public testing::TestWithParam<GapCase>
{
};

TEST_P(GapOnSideTest, TheLaneIsOpenUnlessASlowerRiderAheadOnItHoldsItUp)
{
    const GapCase& c = GetParam();
    AiRig rig(2);
    uint16_t node = 0;
    Straight(rig, node);
    RaceAi& ai = rig.Ai();
    SetStretchSpeed(rig, node, 20, c.laneSpeed);
    ai.nodes[node].speedFactor = c.ownLineSpeed;
    rig.PutOnNode(kOwn, node, 30.0f);
    const uint16_t lane = ai.nodes[node].sideLink1;
    if (c.onLaneAhead > 0)
    {
        rig.PutOnNode(kAhead, static_cast<uint16_t>(lane + c.onLaneAhead), c.otherSpeed);
    }
    BikeRecord& bike = rig.Bike(kOwn);
    bike.aiFlags |= c.reasonFlags;
    bike.slipstreamRider = c.slipstream ? static_cast<int32_t>(kAhead) : static_cast<int32_t>(kOwn);
    const RiderStep step = StepOf(rig, kOwn);
    EXPECT_EQ(racing_decision::GapOnSide(step, lane), c.open);
}

constexpr uint32_t kReason1 = ai_flags::kLineChangeReason1;
constexpr uint32_t kReason2 = ai_flags::kLineChangeReason2;

INSTANTIATE_TEST_SUITE_P(
    Table, GapOnSideTest,
    testing::Values(GapCase{"Empty", 0, 0, 30, 30, 0, false, true},
                    GapCase{"SlowerRiderOnIt", 2, 15, 30, 30, 0, false, false},
                    GapCase{"BeyondTheLook", 8, 15, 30, 30, 0, false, true},
                    GapCase{"QuickerRiderOnIt", 2, 35, 30, 30, 0, false, true},
                    GapCase{"InItsSlipstream", 2, 15, 30, 30, 0, true, true},
                    GapCase{"OwnLineSlowerStill", 2, 15, 30, 10, 0, false, true},
                    GapCase{"RiderQuickerThanTheLane", 2, 15, 12, 30, 0, false, true},
                    // x 0.9 during a change of reason 1, + 1.5 during one of reason 2.
                    GapCase{"LaneSlowedByAReasonOneChange", 2, 15, 16, 30, kReason1, false, true},
                    GapCase{"LaneQuickenedByAReasonTwoChange", 2, 15, 14, 30, kReason2, false,
                            false}),
    [](const testing::TestParamInfo<GapCase>& info) { return info.param.name; });

TEST(RideFreeTest, TheLaneWithTheFasterTrafficIsTakenEvenWithASlowRiderOnIt)
{
    // Side 1 carries a crawler and a fast rider, side 0 nobody at the line's 30 m/s: the
    // fastest rider on a lane is its speed.
    AiRig rig(4);
    uint16_t node = 0;
    Straight(rig, node);
    RaceAi& ai = rig.Ai();
    SetStretchSpeed(rig, node, 30, 30.0f);
    rig.PutOnNode(kOwn, node, 28.0f);
    rig.PutOnNode(kAhead, static_cast<uint16_t>(node + 3), 20.0f);
    const uint16_t lane1 = ai.nodes[node].sideLink1;
    rig.PutOnNode(2, static_cast<uint16_t>(lane1 + 1), 18.0f);
    rig.PutOnNode(3, static_cast<uint16_t>(lane1 + 2), 45.0f);
    RiderStep step = StepOf(rig, kOwn);
    racing_decision::RiderAhead ahead;
    ahead.rider = kAhead;
    ahead.nodes = 3;
    ahead.gap = 3.0f * 7.0f / 28.1f;
    racing_decision::RideFree(step, ahead);
    EXPECT_EQ(ChangedTo(rig, node), 1);
}

struct BranchCase
{
    const char* name;
    int16_t otherNodes;  // the other rider's main-line node from the rider's
    float otherSpeed;
    int32_t otherPlace;  // the rider is placed 5th
    bool lineEnds;       // the branch lies beyond linkLimit
    bool changes;
    float gain;
};

class FollowBranchTest : public testing::TestWithParam<BranchCase>
{
};

TEST_P(FollowBranchTest, BackToTheLineUnlessARiderThereIsInTheWay)
{
    const BranchCase& c = GetParam();
    AiRig rig(2);
    uint16_t node = 0;
    Straight(rig, node);
    RaceAi& ai = rig.Ai();
    // On the side-1 lane, whose side-0 link leads back to the main line.
    const uint16_t branch = ai.nodes[node].sideLink1;
    if (c.lineEnds)
    {
        ai.linkLimit = branch;
    }
    // Fast enough behind that the lane is looked along for 20 nodes.
    uint16_t behind = node;
    for (int i = 0; i < 25; ++i)
    {
        behind = ai.nodes[behind].previous;
    }
    SetStretchSpeed(rig, behind, 60, 80.0f);
    rig.PutOnNode(kOwn, branch, 30.0f);
    rig.PutOnNode(kAhead, static_cast<uint16_t>(node + c.otherNodes), c.otherSpeed);
    rig.race->standings.gridOrder[kOwn] = 5;
    rig.race->standings.gridOrder[kAhead] = c.otherPlace;
    RiderStep step = StepOf(rig, kOwn);
    racing_decision::FollowBranch(step);
    const BikeRecord& bike = rig.Bike(kOwn);
    if (!c.changes)
    {
        EXPECT_EQ(bike.aiTargetNode, branch);
        EXPECT_NE(bike.aiFlags & ai_flags::kBlockedSide0, 0u) << "waits, that side blocked";
        return;
    }
    EXPECT_EQ(bike.aiTargetNode, node);
    EXPECT_FLOAT_EQ(bike.aiLineChangeGain, c.gain);
    EXPECT_NE(bike.aiFlags & ai_flags::kLineChangeReason2, 0u);
    if (c.lineEnds)
    {
        EXPECT_FLOAT_EQ(bike.aiLineChangeTime, 1.75f);
        EXPECT_EQ(bike.aiFlags & 0x800200u, 0x800200u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FollowBranchTest,
    testing::Values(BranchCase{"NobodyNear", 30, 30, 1, false, true, 0.55f},
                    BranchCase{"LeaderCloseAhead", 2, 30, 4, false, false, 0},
                    BranchCase{"LeaderFurtherAhead", 5, 30, 4, false, true, 0.55f},
                    BranchCase{"RiderPlacedBehindCloseBehind", -2, 27, 6, false, false, 0},
                    BranchCase{"RiderPlacedBehindMuchSlower", -2, 24, 6, false, true, 0.55f},
                    BranchCase{"RiderPlacedAheadJustBehind", -2, 27, 4, false, true, 0.55f},
                    BranchCase{"SlowerLevel", 0, 10, 6, false, false, 0},
                    BranchCase{"LineEndsLaneClear", 30, 30, 1, true, true, 1.1f},
                    BranchCase{"LineEndsRiderSlowerJustAhead", 3, 10, 6, true, false, 0}),
    [](const testing::TestParamInfo<BranchCase>& info) { return info.param.name; });

// The back-marker's charge waits for the rider's next line change, doubles its speed for the
// whole of that change (a pass made at a charge) and ends with it.
TEST(OvertakingChargeTest, DoublesTheLineSpeedForTheWholeOfTheRidersNextLineChange)
{
    AiRig rig(1);
    uint16_t node = 0;
    Straight(rig, node);
    SetStretchSpeed(rig, node, 120, 30.0f);
    rig.PutOnNode(kOwn, static_cast<uint16_t>(node + 20), 20.0f);
    BikeRecord& bike = rig.Bike(kOwn);
    bike.aiSteerRadius = BikeRecord::kStraight;
    RiderStep step = StepOf(rig, kOwn);
    const auto targetSpeed = [&]
    {
        rig.Ai().targetSpeed = rider_control::kNoLimit;
        rider_control::AdvanceTarget(step);
        rider_control::ChooseTargetSpeed(step);
        return rig.Ai().targetSpeed;
    };
    const float plain = targetSpeed();
    bike.aiFlags |= ai_flags::kOvertakingCharge;
    for (int waiting = 0; waiting < 10; ++waiting)
    {
        EXPECT_FLOAT_EQ(targetSpeed(), plain) << "no change runs yet, step " << waiting;
    }
    ASSERT_NE(bike.aiFlags & ai_flags::kOvertakingCharge, 0u);

    constexpr float kReason2 = 0.99f;
    ASSERT_TRUE(rig.Ai().ChangeLine(kOwn, 1, 2));
    int charged = 0;
    while (bike.aiLineChangeTime > 0.0f)
    {
        EXPECT_FLOAT_EQ(targetSpeed(), 2.0f * kReason2 * plain) << "step " << charged;
        bike.aiLineChangeTime -= 0.25f;
        ++charged;
    }
    EXPECT_EQ(charged, 8) << "the whole change";
    EXPECT_FLOAT_EQ(targetSpeed(), plain);
    EXPECT_EQ(bike.aiFlags & ai_flags::kOvertakingCharge, 0u);
}
}  // namespace
