// The racing decisions of the computer riders and the player's aids: a refused line change,
// the slow rider inside a hazard zone, yielding in a timed session, the start line-up, the
// steering and braking aids and the celebration after the finish.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/race/HeadlessRace.h"
#include "race/HeadlessRaceServices.h"
#include "race/SimMath.h"
#include "race/ai/RacingDecision.h"
#include "race/ai/RiderStep.h"
#include "tests/race/ai/AiRig.h"

namespace
{
// Builds the RiderStep that every decision and aid call here takes, from the rig's AI, race, bike
// record and profile for one rider.
RiderStep StepOf(AiRig& rig, uint32_t rider)
{
    return RiderStep{rig.Ai(), *rig.race, rider, rig.Bike(rider), rig.race->riderProfiles[rider]};
}

// A main-line node five nodes before a curve begins.
uint16_t CurveNode(AiRig& rig)
{
    const RaceAi& ai = rig.Ai();
    // A node turns when the wrapped heading change to its next node exceeds 0.05 in either
    // direction.
    const auto turns = [&](uint16_t node)
    {
        const uint16_t next = ai.nodes[node].next;
        return std::fabs(sim::WrapSigned(ai.nodes[next].heading - ai.nodes[node].heading)) > 0.05f;
    };
    // The search runs only over nodes below pitLaneFirstNode, which serves as the number of
    // main-line nodes in a lap.
    const uint16_t lap = ai.pitLaneFirstNode;
    for (uint16_t node = 0; node < lap; ++node)
    {
        // The first node that turns while its previous node does not is where a curve begins.
        if (turns(node) && !turns(ai.nodes[node].previous))
        {
            // Stepping back five nodes wraps around the lap. For example, with a lap of 200 nodes
            // and a curve starting at node 3, (3 + 200 − 5) % 200 gives 198.
            return static_cast<uint16_t>((node + lap - 5) % lap);
        }
    }
    // Node 0 is returned when no node on the main line starts a curve.
    return 0;
}

// Holds the line-change timer and gain set before RideFree, and the values each is expected to
// hold afterwards.
struct RefusedChangeCase
{
    const char* name;
    float changeTimeLeft;
    float gainBefore;
    float changeTimeAfter;
    float gainAfter;
};

class RefusedChangeTest : public testing::TestWithParam<RefusedChangeCase>
{
};

// The rider at 40 closes on a rider at 20 ten nodes ahead. Both side flags are set, so no change
// can start, and RideFree can only act on the change timer and gain.
TEST_P(RefusedChangeTest, ARefusedPassEitherClearsTheTimerOrHurriesTheRunningChange)
{
    const RefusedChangeCase& c = GetParam();
    AiRig rig(2);
    const uint16_t node = rig.StraightNode(30);
    rig.PutOnNode(0, node, 40.0f);
    rig.PutOnNode(1, static_cast<uint16_t>(node + 10), 20.0f);
    BikeRecord& bike = rig.Bike(0);
    bike.aiPerformanceRoot = 1.0f;
    bike.aiFlags |= ai_flags::kBlockedSide0 | ai_flags::kBlockedSide1;
    bike.aiLineChangeTime = c.changeTimeLeft;
    bike.aiLineChangeGain = c.gainBefore;
    RiderStep step = StepOf(rig, 0);
    racing_decision::RiderAhead ahead;
    ahead.rider = 1;
    ahead.nodes = 10;
    // Ten nodes times 7 over 40.1 gives a gap of about 1.75.
    ahead.gap = 10.0f * 7.0f / 40.1f;
    racing_decision::RideFree(step, ahead);
    EXPECT_FLOAT_EQ(bike.aiLineChangeTime, c.changeTimeAfter);
    EXPECT_FLOAT_EQ(bike.aiLineChangeGain, c.gainAfter);
    EXPECT_EQ(bike.aiTargetNode, node) << "no change started";
}

// With no change running, or 1.2 left, the timer clears and the gain becomes 1.0. With 1.5 left,
// the timer is kept and the gain doubles from 0.4 to 0.8.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedChangeTest,
    testing::Values(RefusedChangeCase{"BlockedWithoutAChange", 0.0f, 0.4f, 0.0f, 1.0f},
                    RefusedChangeCase{"ChangeNearlyDone", 1.2f, 0.4f, 0.0f, 1.0f},
                    RefusedChangeCase{"ChangeUnderWayIsHurried", 1.5f, 0.4f, 1.5f, 0.8f}),
    [](const testing::TestParamInfo<RefusedChangeCase>& info) { return info.param.name; });

// Places the other rider some nodes ahead and sets both speeds; found says whether
// FindSlowRiderInHazard should return that rider.
struct HazardAheadCase
{
    const char* name;
    uint16_t nodesAhead;
    float ownSpeed;
    float otherSpeed;
    bool found;
};

class HazardAheadTest : public testing::TestWithParam<HazardAheadCase>
{
};

TEST_P(HazardAheadTest, InsideAZoneOnlyASlowRiderCloseAheadCounts)
{
    const HazardAheadCase& c = GetParam();
    AiRig rig(2);
    const uint16_t node = rig.OpenNode();
    rig.PutOnNode(0, node, c.ownSpeed);
    rig.PutOnNode(1, static_cast<uint16_t>(node + c.nodesAhead), c.otherSpeed);
    RiderStep step = StepOf(rig, 0);
    const racing_decision::RiderAhead found =
        racing_decision::FindSlowRiderInHazard(step, racing_decision::RiderAhead{});
    EXPECT_EQ(found.rider == 1, c.found);
}

// A rider at 15 counts even though it is faster than this rider at 10, while one at 20 does not. A
// rider at 20 counts against this rider's 30. Eleven nodes ahead never counts.
INSTANTIATE_TEST_SUITE_P(
    Table, HazardAheadTest,
    testing::Values(HazardAheadCase{"BelowTheCrawl", 5, 10.0f, 15.0f, true},
                    HazardAheadCase{"SlowerThanThisRider", 5, 30.0f, 20.0f, true},
                    HazardAheadCase{"FasterAndQuick", 5, 10.0f, 20.0f, false},
                    HazardAheadCase{"BeyondTenNodes", 11, 30.0f, 10.0f, false}),
    [](const testing::TestParamInfo<HazardAheadCase>& info) { return info.param.name; });

TEST(YieldTest, InATimedSessionAMuchSlowerRiderAheadLetsTheFasterOneBy)
{
    // The two gaps straddle the threshold. A paceRank gap of 8 gives the rider ahead status 8,
    // while a gap of 7 leaves it at 9.
    for (const int32_t rankGap : {7, 8})
    {
        AiRig rig(2);
        // isRace false makes this a timed session, which the test name ties to yielding.
        rig.race->standings.Session().isRace = false;
        const uint16_t node = rig.OpenNode();
        rig.PutOnNode(0, node, 30.0f);
        rig.PutOnNode(1, static_cast<uint16_t>(node + 3), 25.0f);
        rig.race->riderProfiles[0].paceRank = 10;
        rig.race->riderProfiles[1].paceRank = 10 + rankGap;
        RiderStep step = StepOf(rig, 0);
        racing_decision::Decide(step, false, false);
        EXPECT_EQ(rig.Bike(1).raceStatus, rankGap >= 8 ? 8u : 9u) << "rank gap " << rankGap;
    }
}

TEST(StartLineUpTest, ARiderWithMoreThanItsShareAheadOnItsLaneMovesOver)
{
    AiRig rig(4);
    const uint16_t node = rig.OpenNode();
    // All four riders start on the same node at the same speed, so only their order tells them
    // apart.
    for (uint32_t rider = 0; rider < 4; ++rider)
    {
        rig.PutOnNode(rider, node, 10.0f);
    }
    const uint16_t lap = rig.Ai().pitLaneFirstNode;
    // Places 1 to 3 on the middle lane ahead of the last: it takes the side-0 lane.
    RiderStep last = StepOf(rig, 3);
    racing_decision::LineUpAtStart(last);
    // The side-0 lane node beside a main-line node is expected at that node's index plus
    // pitLaneFirstNode.
    EXPECT_EQ(rig.Bike(3).aiTargetNode, lap + node);
    EXPECT_NE(rig.Bike(3).aiFlags & ai_flags::kChangingToSide0, 0u);
    EXPECT_FLOAT_EQ(rig.Bike(3).aiLineChangeGain, 1.0f) << "(class + 3) x 0.2 for the top class";
    // The leader has nobody ahead and keeps its lane.
    RiderStep leader = StepOf(rig, 0);
    racing_decision::LineUpAtStart(leader);
    EXPECT_EQ(rig.Bike(0).aiTargetNode, node);
}

// The rider's speed, whether a fall is requested, and the steering-aid mode expected after one
// SteerAid call.
struct SteerAidCase
{
    const char* name;
    float speed;
    bool crashRequested;
    int32_t mode;
};

class SteerAidTest : public testing::TestWithParam<SteerAidCase>
{
};

TEST_P(SteerAidTest, TheAidSteersForTheLineOnlyWhenTheRiderCanTakeIt)
{
    const SteerAidCase& c = GetParam();
    AiRig rig(1);
    const uint16_t node = rig.OpenNode();
    // The value 0x10 marks the node as an aid zone; the curve test uses 0x30 instead.
    rig.Ai().aidZoneByNode[node] = 0x10;
    rig.PutOnNode(0, node, c.speed);
    BikeRecord& bike = rig.Bike(0);
    // Five metres beside the line.
    bike.positionX += 5.0f * sim::Cos(bike.heading);
    bike.positionZ -= 5.0f * sim::Sin(bike.heading);
    // Crash request 2 stands for a requested fall; kNoCrash clears it.
    bike.crashRequest = c.crashRequested ? 2 : BikeRecord::kNoCrash;
    RiderStep step = StepOf(rig, 0);
    rider_control::SteerAid(step, 0.0f);
    EXPECT_EQ(bike.steeringAidMode, c.mode);
    // A nonzero steer radius should go exactly with a nonzero aid mode.
    EXPECT_EQ(bike.aiSteerRadius != 0.0f, c.mode != 0);
}

// At 10 m/s the aid takes mode 1. Walking speed or a requested fall keeps it at 0.
INSTANTIATE_TEST_SUITE_P(Table, SteerAidTest,
                         testing::Values(SteerAidCase{"OffTheLineAtTenMetresASecond", 10.0f, false,
                                                      1},
                                         SteerAidCase{"AtWalkingSpeed", 2.0f, false, 0},
                                         SteerAidCase{"WithAFallRequested", 10.0f, true, 0}),
                         [](const testing::TestParamInfo<SteerAidCase>& info)
                         { return info.param.name; });

// In a right-hand zone the aid steers a rider on the outside lane for the racing line, and
// for the inside lane once he pushes right: his own input, not the steer the aid made of it.
TEST(SteerAidTest, TheAidAimsForTheLineAndForTheInsideLaneOnAPushOfThePlayersOwn)
{
    // The two cases pair a push with a small recorded steer, and no push with a full recorded
    // steer. This shows that the choice follows the input argument, not bike.steer.
    const struct
    {
        float input;
        float steer;  // the record's, as the last step left it
        bool pushed;
    } cases[] = {{1.0f, 0.2f, true}, {0.0f, 1.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.input);
        AiRig rig(1);
        const uint16_t node = CurveNode(rig);
        const RacingLineNode& line = rig.Ai().nodes[node];
        rig.Ai().aidZoneByNode[node] = 0x30;
        // The rider starts on the sideLink0 lane, which is the outside lane in this zone.
        rig.PutOnNode(0, line.sideLink0, 20.0f);
        BikeRecord& bike = rig.Bike(0);
        bike.steer = c.steer;
        RiderStep step = StepOf(rig, 0);
        rider_control::SteerAid(step, c.input);
        EXPECT_EQ(bike.steeringAidMode, 3);
        // A push retargets the rider to sideLink1, the inside lane; without one, the target stays
        // the main-line node.
        EXPECT_EQ(bike.aiTargetNode, c.pushed ? line.sideLink1 : node);
    }
}

// Too far from the line for the aid, the player steers alone: no aid mode of a step before
// keeps steering him.
TEST(SteerAidTest, FarFromTheLineThePlayerSteersAlone)
{
    constexpr uint32_t kPlayer = 0;
    AiRig rig(2);
    rig.race->playerRider.store(kPlayer);
    const uint16_t node = CurveNode(rig);
    rig.PutOnNode(kPlayer, node, 20.0f);
    BikeRecord& bike = rig.Bike(kPlayer);
    bike.raceStatus = race_status::kPlayer;
    // These fields leave an active aid state behind, as if from an earlier step, so the full
    // update has to clear it.
    bike.furtherAid = 1;
    bike.steeringAid = 1;
    bike.steeringAidMode = 3;
    bike.aiSteerRadius = 40.0f;
    bike.turnRadius = BikeRecord::kStraight;
    // Thirty metres beside the line.
    bike.positionX += 30.0f * sim::Cos(bike.heading);
    bike.positionZ -= 30.0f * sim::Sin(bike.heading);
    // The whole rider update runs here, not SteerAid alone, so its distance check decides whether
    // the aid applies.
    rig.Ai().UpdateRiders(*rig.sim, rig.riders);
    EXPECT_EQ(bike.steeringAidMode, 0);
    EXPECT_EQ(bike.aiSteerRadius, BikeRecord::kStraight);
}

TEST(BrakeAidTest, TheAidBrakesHarderTheFasterTheRiderIsAndNeverEasesWhileTooFast)
{
    AiRig rig(1);
    const uint16_t node = rig.OpenNode();
    rig.PutOnNode(0, node, 150.0f);
    BikeRecord& bike = rig.Bike(0);
    RiderStep step = StepOf(rig, 0);
    rider_control::BrakeAid(step, 1.0f);
    const float first = bike.aiAidBrake;
    EXPECT_GT(first, 0.0f);
    EXPECT_GT(bike.brake, 0.0f);
    EXPECT_EQ(bike.throttleCut, 1) << "active: the player's throttle shut";
    // At a lower speed that is still too fast, the aid brake may stay or grow but must not fall
    // below the first value.
    bike.speed = 140.0f;  // slower, but still far too fast
    rider_control::BrakeAid(step, 1.0f);
    EXPECT_GE(bike.aiAidBrake, first);

    // Slow enough: the rear wheel's grip limits the throttle, and the aid stays active only
    // while the player asks for more than that.
    bike.speed = 5.0f;
    bike.rearGripUse = 0.5f;
    struct Case
    {
        float ownThrottle;
        float gripUse;
        int32_t active;
    };
    // Each case sets the throttle and grip use; the aid brake must be 0 in all three. The throttle
    // is scaled by grip use, for example 0.8 × 0.5 = 0.4. The throttle cut stays on only when the
    // player asks for more than the grip allows: 0.8 at 0.5 keeps it on, while 0 at 0.5 or 0.8 at
    // 1.0 turns it off.
    for (const Case c : {Case{0.8f, 0.5f, 1}, Case{0.0f, 0.5f, 0}, Case{0.8f, 1.0f, 0}})
    {
        bike.throttle = c.ownThrottle;
        bike.rearGripUse = c.gripUse;
        rider_control::BrakeAid(step, c.ownThrottle);
        EXPECT_EQ(bike.aiAidBrake, 0.0f);
        EXPECT_FLOAT_EQ(bike.throttle, c.ownThrottle * c.gripUse)
            << "the throttle follows the rear grip in use";
        EXPECT_EQ(bike.throttleCut, c.active) << c.ownThrottle << " at " << c.gripUse;
    }
}

TEST(BrakeAidTest, APlayerAtFullThrottleIsBrakedThroughTheStepsThatFollow)
{
    // The surface class is compared as an int32, so the enum is cast once here.
    constexpr auto kTrackSurface = static_cast<int32_t>(kit::kTrackSurface);
    struct Ride
    {
        float topSpeed = 0.0f;
        float hardestBraking = 0.0f;
    };
    // One headless race with a single player rider, run for 1500 steps, with furtherAid switched
    // by the argument. It records the top speed and the most negative acceleration while both
    // wheels are on the track.
    const auto ride = [](int32_t brakeAid)
    {
        kit::HeadlessRaceOptions options;
        options.riders = 1;
        options.player = kit::HeadlessPlayer{};
        kit::HeadlessRace race(options);
        BikeRecord& bike = race.Race().bikes[0];
        bike.furtherAid = brakeAid;
        Ride ride;
        for (int step = 0; step < 1500; ++step)
        {
            race.Step();
            ride.topSpeed = std::max(ride.topSpeed, bike.speed);
            // On the track: the grass beside it slows a rider who leaves it all by itself.
            if (bike.frontSurface.surfaceClass >= kTrackSurface &&
                bike.rearSurface.surfaceClass >= kTrackSurface)
            {
                // Acceleration is negative under braking, so the minimum is the hardest braking
                // seen.
                ride.hardestBraking = std::min(ride.hardestBraking, bike.acceleration);
            }
        }
        return ride;
    };
    const Ride unaided = ride(0);
    const Ride aided = ride(1);
    EXPECT_LT(aided.topSpeed, unaided.topSpeed - 10.0f) << "held below the line's speed";
    EXPECT_LT(aided.hardestBraking, unaided.hardestBraking - 1.0f)
        << "braked, where the player's own inputs never brake";
}

// Records each celebration as a rider and clip pair, so the test can count them and check the clip
// chosen.
class CelebrationLog : public HeadlessRaceServices
{
public:
    void StartCelebration(uint32_t rider, uint32_t clip) override
    {
        clips.push_back({rider, clip});
    }
    std::vector<std::pair<uint32_t, uint32_t>> clips;
};

struct CelebrationCase
{
    const char* name;
    int32_t place;
    bool race;
    float brake;
    bool onStraight;
    bool celebrates;
};

class CelebrationTest : public testing::TestWithParam<CelebrationCase>
{
};

TEST_P(CelebrationTest, AFinishedRiderUpFrontCelebratesOnAStraight)
{
    const CelebrationCase& c = GetParam();
    AiRig rig(1);
    CelebrationLog log;
    rig.Ai().services = &log;
    // Three celebrations are left before the call; a celebration must use up one of them.
    rig.Ai().celebrationsLeft[0] = 3;
    rig.race->standings.Session().isRace = c.race;
    // gridOrder is what the celebration reads as the rider's place.
    rig.race->standings.gridOrder[0] = c.place;
    const uint16_t node = c.onStraight ? rig.StraightNode(45) : CurveNode(rig);
    rig.PutOnNode(0, node, 10.0f);
    BikeRecord& bike = rig.Bike(0);
    bike.raceStatus = race_status::kFinished;
    bike.brake = c.brake;
    bike.steer = 0.0f;
    RiderStep step = StepOf(rig, 0);
    rider_control::TryCelebration(step);
    ASSERT_EQ(log.clips.size(), c.celebrates ? 1u : 0u);
    if (c.celebrates)
    {
        // The clip is the place plus the node, kept to its low two bits. For example, place 3 at
        // node 101 gives 104 & 3 = 0.
        EXPECT_EQ(log.clips[0].second, (static_cast<uint32_t>(c.place) + node) & 3u);
        EXPECT_EQ(rig.Ai().celebrationsLeft[0], 2);
    }
}

// With three celebrations left, first and third place celebrate and fourth does not. A brake of
// 0.3, a timed session or a curve each rule it out.
INSTANTIATE_TEST_SUITE_P(
    Table, CelebrationTest,
    testing::Values(CelebrationCase{"Winner", 1, true, 0.0f, true, true},
                    CelebrationCase{"ThirdWithThreeLeft", 3, true, 0.0f, true, true},
                    CelebrationCase{"FourthWithThreeLeft", 4, true, 0.0f, true, false},
                    CelebrationCase{"Braking", 1, true, 0.3f, true, false},
                    CelebrationCase{"TimedSession", 1, false, 0.0f, true, false},
                    CelebrationCase{"InACurve", 1, true, 0.0f, false, false}),
    [](const testing::TestParamInfo<CelebrationCase>& info) { return info.param.name; });
}  // namespace
