// The rules of the computer riders and of hazard zones: penalties for places gained inside a
// zone and how they are served, excused gains, line changes, the swerve, the avoidance and the
// controllers' limits.

#include <gtest/gtest.h>

#include <cmath>

#include "race/ai/HazardRules.h"
#include "race/ai/PitLane.h"
#include "race/ai/RacingDecision.h"
#include "race/ai/RiderStep.h"
#include "tests/race/ai/AiRig.h"

namespace
{
// Rider indices used throughout: 0 for the player, 1 for a computer rider.
constexpr uint32_t kPlayer = 0;
constexpr uint32_t kComputer = 1;

// Bundles the AI, the race, the rider's index, its bike record and its profile into the step that
// the rider_control, racing_decision and pit_lane calls take.
RiderStep StepOf(AiRig& rig, uint32_t rider)
{
    return RiderStep{rig.Ai(), *rig.race, rider, rig.Bike(rider), rig.race->riderProfiles[rider]};
}

// The expected outcome is the computer rider's race status, 12 when penalised and 9 otherwise, and
// whether its penalty is pending.
struct ZoneGainCase
{
    const char* name;
    uint32_t timedLap;      // of a five-lap race
    bool tookPlayersPlace;  // the player is now right behind
    float secondsInZone;    // before the gain
    bool penaltiesOff;      // the settings' switch
    uint32_t status;        // expected
    bool penalty;
};

class ZoneGainTest : public testing::TestWithParam<ZoneGainCase>
{
};

// Opening a zone round a node at time 100 succeeds once, and a second opening fails while it runs.
// All three riders start on that node at 20 m/s, placed rider 2 first, the player second and the
// computer third. After the first flag update the computer must be marked inside the zone.
TEST_P(ZoneGainTest, AComputerRiderTakingThePlayersPlaceInsideAZoneIsPenalised)
{
    const ZoneGainCase& c = GetParam();
    AiRig rig(3);
    rig.race->playerRider.store(kPlayer);
    rig.Bike(kPlayer).raceStatus = 0;
    rig.race->standings.Session().hazardPenaltiesOff = c.penaltiesOff;
    RaceAi& ai = rig.Ai();
    const uint16_t node = rig.OpenNode();
    ai.raceTime = 100.0f;
    ASSERT_TRUE(ai.OpenHazardZone(node, 0));
    EXPECT_FALSE(ai.OpenHazardZone(node, 0)) << "one zone at a time";
    for (uint32_t rider = 0; rider < 3; ++rider)
    {
        rig.PutOnNode(rider, node, 20.0f);
    }
    BikeRecord& computer = rig.Bike(kComputer);
    computer.timedLap = static_cast<uint16_t>(c.timedLap);
    std::array<int32_t, 26>& places = rig.race->standings.gridOrder;
    places[kPlayer] = 2;
    places[kComputer] = 3;
    places[2] = 1;
    UpdateHazardFlags(ai, *rig.race, kComputer);
    ASSERT_NE(computer.aiFlags & ai_flags::kInHazardZone, 0u);
    ai.raceTime += c.secondsInZone;
    // The computer moves up to second. Either it passes the player, who drops to third, or the
    // player moves to first and rider 2 drops to third, so the player stays ahead. The second
    // update then judges that gain.
    places[kComputer] = 2;
    places[kPlayer] = c.tookPlayersPlace ? 3 : 1;
    places[2] = c.tookPlayersPlace ? 1 : 3;
    UpdateHazardFlags(ai, *rig.race, kComputer);
    EXPECT_EQ(computer.raceStatus, c.status);
    EXPECT_EQ((computer.aiFlags & ai_flags::kPenaltyPending) != 0, c.penalty);
}

// In a five-lap race a gain on lap 2 is penalised, but one on lap 4 or 5 goes free. A gain 1.5 s
// into the zone is not penalised, while one after 3 s is.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneGainTest,
    testing::Values(ZoneGainCase{"Penalised", 2, true, 3.0f, false, 12, true},
                    ZoneGainCase{"TwoLapsLeftGoesFree", 4, true, 3.0f, false, 9, false},
                    ZoneGainCase{"OneLapLeftGoesFree", 5, true, 3.0f, false, 9, false},
                    ZoneGainCase{"AnotherRidersPlaceIsNotPenalised", 2, false, 3.0f, false, 9,
                                 false},
                    ZoneGainCase{"WithinTwoSecondsThePlaceFollows", 2, true, 1.5f, false, 9, false},
                    ZoneGainCase{"TheSettingsSwitchOffTheRule", 2, true, 3.0f, true, 9, false}),
    [](const testing::TestParamInfo<ZoneGainCase>& info) { return info.param.name; });

// A zone opened with mode 1 follows the computer rider, and the player, 5 nodes behind it in
// second place, is flagged as behind that rider. Gaining first place 3 s later marks the player's
// penalty as pending but, unlike a computer rider's gain, leaves its status at 0.
TEST(ZoneGainTest, ThePlayersGainInsideAZoneMarksItsPenalty)
{
    AiRig rig(2);
    rig.Bike(kPlayer).raceStatus = 0;
    RaceAi& ai = rig.Ai();
    ai.raceTime = 50.0f;
    ASSERT_TRUE(ai.OpenHazardZone(kComputer, 1));
    rig.PutOnNode(kComputer, rig.OpenNode(), 10.0f);
    rig.PutOnNode(kPlayer, static_cast<uint16_t>(rig.OpenNode() - 5), 20.0f);
    rig.race->standings.gridOrder[kPlayer] = 2;
    UpdateHazardFlags(ai, *rig.race, kPlayer);
    EXPECT_NE(rig.Bike(kPlayer).aiFlags & ai_flags::kBehindHazardRider, 0u);
    ai.raceTime += 3.0f;
    rig.race->standings.gridOrder[kPlayer] = 1;
    UpdateHazardFlags(ai, *rig.race, kPlayer);
    EXPECT_NE(rig.Bike(kPlayer).aiFlags & ai_flags::kPenaltyPending, 0u);
    EXPECT_EQ(rig.Bike(kPlayer).raceStatus, 0u);
}

struct ZoneEndCase
{
    const char* name;
    uint32_t status;  // of the rider inside the zone, neither viewed nor the player otherwise
    bool viewed;
    float speed;
    bool open;               // expected, 15 s after it opened
    bool following = false;  // the zone follows a rider rather than stands round a node
};

class ZoneEndTest : public testing::TestWithParam<ZoneEndCase>
{
};

// A zone lasts 15 s and longer while the player or the viewed rider rides through it; one who
// stands in it does not hold it, nor every drop-out after it that needs a zone of its own. A
// zone that follows a rider on his way to the pits moves on with him: riding behind him is not
// riding through it, and it ends on time.
TEST_P(ZoneEndTest, AnExpiredZoneStaysWhileAWatchedRiderRidesThroughIt)
{
    const ZoneEndCase& c = GetParam();
    AiRig rig(2);
    RaceAi& ai = rig.Ai();
    // Rider 0 is viewed unless the case views the computer rider. Rider 0 gets status 9, while the
    // case names read status 0 on rider 1 as the player.
    rig.race->current.viewedRider = c.viewed ? kComputer : kPlayer;
    rig.Bike(kPlayer).raceStatus = 9;
    rig.Bike(kComputer).raceStatus = c.status;
    const uint16_t node = rig.OpenNode();
    ai.raceTime = 100.0f;
    // The other rider well ahead of the zone round the node, or just ahead as the one followed.
    rig.PutOnNode(kPlayer, static_cast<uint16_t>(node + (c.following ? 5 : 200)), 20.0f);
    ASSERT_TRUE(c.following ? ai.OpenHazardZone(kPlayer, 1) : ai.OpenHazardZone(node, 0));
    rig.PutOnNode(kComputer, node, c.speed);
    UpdateHazardFlags(ai, *rig.race, kComputer);
    ASSERT_NE(rig.Bike(kComputer).aiFlags & ai_flags::kInHazardZone, 0u);
    // At 14.9 s the zone must still be active. Another 0.2 s takes it to 15.1 s, past its 15 s,
    // where only a watched rider moving through keeps it open.
    ai.raceTime += 14.9f;
    ai.ExpireHazard();
    ASSERT_TRUE(ai.hazard.active) << "within its 15 s";
    ai.raceTime += 0.2f;
    ai.ExpireHazard();
    EXPECT_EQ(ai.hazard.active, c.open);
    // A new zone round the same node opens only if the old one has closed, as only one zone runs
    // at a time.
    EXPECT_EQ(ai.OpenHazardZone(node, 0), !c.open) << "the next drop-out's zone";
}

// Riding through at 8 m/s holds the zone, but standing at 0 or creeping at 1.5 does not. The
// viewed rider holds it at 20 m/s, but an unwatched one does not. Behind a followed rider, neither
// the player nor the viewed rider holds it.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneEndTest,
    testing::Values(ZoneEndCase{"PlayerRidingThrough", 0, false, 8.0f, true},
                    ZoneEndCase{"PlayerParked", 0, false, 0.0f, false},
                    ZoneEndCase{"PlayerCreeping", 0, false, 1.5f, false},
                    ZoneEndCase{"ViewedRiderRidingThrough", 9, true, 20.0f, true},
                    ZoneEndCase{"ViewedRiderStopped", 9, true, 0.0f, false},
                    ZoneEndCase{"UnwatchedRiderRidingThrough", 9, false, 20.0f, false},
                    ZoneEndCase{"PlayerBehindTheRiderFollowed", 0, false, 15.0f, false, true},
                    ZoneEndCase{"ViewedRiderBehindTheRiderFollowed", 9, true, 15.0f, false, true}),
    [](const testing::TestParamInfo<ZoneEndCase>& info) { return info.param.name; });

// The rank is the value expected in sessionRanks after the crossings.
struct CrossingCase
{
    const char* name;
    bool player;
    bool isRace;
    uint32_t timedLap;  // of five
    uint32_t crossings;
    uint32_t status;  // expected
    bool penalty;
    int16_t rank;
};

class PenaltyCrossingTest : public testing::TestWithParam<CrossingCase>
{
};

// The rider is rider 1, or rider 0 when the case is the player's; the player is set in both the
// race and the session with status 0. The rider gets a pending penalty and crosses the timing
// lines the given number of times. The disqualified flag must match a disqualified rank.
TEST_P(PenaltyCrossingTest, APendingPenaltyIsServedOrPunishedAtTheTimingLines)
{
    const CrossingCase& c = GetParam();
    AiRig rig(2);
    const uint32_t rider = c.player ? kPlayer : kComputer;
    BikeRecord& bike = rig.Bike(rider);
    if (c.player)
    {
        rig.race->playerRider.store(kPlayer);
        rig.race->standings.Session().playerRider = kPlayer;
        bike.raceStatus = 0;
    }
    rig.race->standings.Session().isRace = c.isRace;
    bike.timedLap = static_cast<uint16_t>(c.timedLap);
    bike.aiFlags |= ai_flags::kPenaltyPending;
    for (uint32_t i = 0; i < c.crossings; ++i)
    {
        CountPenaltyCrossing(*rig.race, rider);
    }
    EXPECT_EQ(bike.raceStatus, c.status);
    EXPECT_EQ((bike.aiFlags & ai_flags::kPenaltyPending) != 0, c.penalty);
    EXPECT_EQ(rig.race->standings.sessionRanks[rider], c.rank);
    EXPECT_EQ((bike.aiFlags & ai_flags::kDisqualified) != 0, c.rank == session_rank::kDisqualified);
}

// A computer rider rides on at the first line, still pending in status 9, and turns to status 12
// at the second, or at once on lap 5 of 5. The player stays at status 0 after one line; after two
// it is disqualified with status 7 and the penalty cleared. A timed session drops the penalty at
// the first line.
INSTANTIATE_TEST_SUITE_P(
    Table, PenaltyCrossingTest,
    testing::Values(
        CrossingCase{"ComputerRidesOnAtTheFirstLine", false, true, 2, 1, 9, true, -1},
        CrossingCase{"ComputerRidesThroughAtTheSecond", false, true, 2, 2, 12, true, -1},
        CrossingCase{"ComputerOnTheLastLapRidesThroughAtOnce", false, true, 5, 1, 12, true, -1},
        CrossingCase{"PlayerStillPendingAfterOneLine", true, true, 2, 1, 0, true, -1},
        CrossingCase{"PlayerStillPendingAfterTwoIsDisqualified", true, true, 2, 2, 7, false,
                     session_rank::kDisqualified},
        CrossingCase{"ATimedSessionDropsIt", false, false, 2, 1, 9, false, -1}),
    [](const testing::TestParamInfo<CrossingCase>& info) { return info.param.name; });

struct ExcuseCase
{
    const char* name;
    uint32_t passedStatus;
    float passedSpeed;
    bool passedInRace;
    uint32_t nodesIntoZone;
    float zoneAge;
    bool excused;
};

class ExcusedGainTest : public testing::TestWithParam<ExcuseCase>
{
};

// The zone opens at time 20 round the open node and then ages by the case's seconds. Rider 0 at 30
// m/s sits the given number of nodes past the zone's first node, with rider 1 one node behind. An
// excused gain must update rider 0's stored zone place from 4 to 3; a counted one leaves it at 4.
TEST_P(ExcusedGainTest, AGainOnASlowOrLappedOrFallenRiderOrInANewZoneIsExcused)
{
    const ExcuseCase& c = GetParam();
    AiRig rig(2);
    RaceAi& ai = rig.Ai();
    ai.raceTime = 20.0f;
    const uint16_t node = rig.OpenNode();
    ASSERT_TRUE(ai.OpenHazardZone(node, 0));
    const uint32_t first = ai.hazard.firstNode;
    ai.raceTime += c.zoneAge;
    rig.PutOnNode(0, static_cast<uint16_t>(first + c.nodesIntoZone), 30.0f);
    rig.PutOnNode(1, static_cast<uint16_t>(first + c.nodesIntoZone - 1), c.passedSpeed);
    rig.Bike(1).raceStatus = c.passedStatus;
    ai.inRace[1] = c.passedInRace ? 1 : 0;
    ai.hazardPlace[0] = 4;
    ai.OnPositionGained(0, 1);
    EXPECT_EQ(ai.hazardPlace[0], c.excused ? 3 : 4);
}

// The fair pass is at 25 m/s, 20 nodes in and 5 s into the zone. Against it, the gain is excused
// when the passed rider is at 14 m/s, in status 7 or out of the race, and also when the pass is 3
// nodes into the zone or the zone is 1 s old.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcusedGainTest,
    testing::Values(ExcuseCase{"FairPassStands", 9, 25.0f, true, 20, 5.0f, false},
                    ExcuseCase{"PassedRiderSlow", 9, 14.0f, true, 20, 5.0f, true},
                    ExcuseCase{"PassedRiderRetiring", 7, 25.0f, true, 20, 5.0f, true},
                    ExcuseCase{"PassedRiderOutOfTheRace", 9, 25.0f, false, 20, 5.0f, true},
                    ExcuseCase{"JustIntoTheZone", 9, 25.0f, true, 3, 5.0f, true},
                    ExcuseCase{"ZoneNewerThanOneAndAHalfSeconds", 9, 25.0f, true, 20, 1.0f, true}),
    [](const testing::TestParamInfo<ExcuseCase>& info) { return info.param.name; });

// At 15 m/s no change starts while the rider is inside a zone or side 1 is blocked. A free change
// to side 1 for reason 2 aims at side link 1, takes that node's section, sets exactly those two
// flags and sets a change time of 2.0.
TEST(LineChangeTest, ChangesTowardsASideUnlessBlockedSlowInAZoneOrAlreadyChanging)
{
    AiRig rig(1);
    RaceAi& ai = rig.Ai();
    const uint16_t node = rig.OpenNode();
    BikeRecord& bike = rig.Bike(0);
    rig.PutOnNode(0, node, 15.0f);
    const RacingLineNode& n = ai.nodes[node];

    bike.aiFlags = ai_flags::kInHazardZone;
    EXPECT_FALSE(ai.ChangeLine(0, 1, 1)) << "below 16.7 m/s inside a hazard zone";
    bike.aiFlags = ai_flags::kBlockedSide1;
    EXPECT_FALSE(ai.ChangeLine(0, 1, 1));

    bike.aiFlags = 0;
    ASSERT_TRUE(ai.ChangeLine(0, 1, 2));
    EXPECT_EQ(bike.aiTargetNode, n.sideLink1);
    EXPECT_EQ(bike.aiSection, ai.nodes[n.sideLink1].section);
    EXPECT_EQ(bike.aiFlags, ai_flags::kChangingToSide1 | ai_flags::kLineChangeReason2);
    EXPECT_FLOAT_EQ(bike.aiLineChangeTime, 2.0f);

    // A refused request during a change still raises the gain, from 1.0 to 1.1.
    bike.aiLineChangeGain = 1.0f;
    EXPECT_FALSE(ai.ChangeLine(0, 1, 0)) << "no new change while one runs";
    EXPECT_FLOAT_EQ(bike.aiLineChangeGain, 1.1f) << "a close conflict hurries it";

    // With the change time set to 1.5, a change back to side 0 is allowed and gets 2.0 - 1.5 =
    // 0.5.
    bike.aiLineChangeTime = 1.5f;
    ASSERT_TRUE(ai.ChangeLine(0, 0, 1)) << "back the other way";
    EXPECT_EQ(bike.aiTargetNode, node);
    EXPECT_FLOAT_EQ(bike.aiLineChangeTime, 0.5f);
    EXPECT_NE(bike.aiFlags & ai_flags::kChangingToSide0, 0u);
}

// From ±0.05 the twist grows by 0.04 a step until it reaches ±1: 0.05 + 23 x 0.04 = 0.97 is short
// of it, and 24 steps give 1.01, held at 1, with the swerve flag cleared by then. Each later call
// takes 0.04 back, so 1.0 / 0.04 = 25 steps lead to 0. The 100-step caps end the loops if the
// twist never arrives.
TEST(SwerveTest, TheTwistRisesToFullAndFallsBackAtTheStepLengthEitherWay)
{
    for (const float start : {0.05f, -0.05f})
    {
        AiRig rig(1);
        BikeRecord& bike = rig.Bike(0);
        RiderStep step = StepOf(rig, 0);
        bike.aiTargetNode = 17;  // no swerve allowed here
        bike.poseTwist = start;
        bike.aiFlags = ai_flags::kSwerving;
        int out = 0;
        while ((bike.aiFlags & ai_flags::kSwerving) != 0 && out < 100)
        {
            rider_control::Swerve(step);
            ++out;
        }
        EXPECT_FLOAT_EQ(bike.poseTwist, start > 0 ? 1.0f : -1.0f);
        int back = 0;
        while (bike.poseTwist != 0.0f && back < 100)
        {
            rider_control::Swerve(step);
            ++back;
        }
        EXPECT_EQ(out, 24) << start;  // 0.05 to 1.0 by 0.04
        EXPECT_EQ(back, 25) << start;
    }
}

// Rider 1 stands 1 m ahead along the node's heading, offset in x by its sine and in z by its
// cosine, moving at 1 m/s. Rider 0's speed cap must be 3.0 rather than the 1 m/s of the rider
// ahead, and at least one side must be marked blocked.
TEST(AvoidanceTest, TheSpeedCapBehindARiderCloseAheadIsNeverBelowThreeMetresASecond)
{
    AiRig rig(2);
    const uint16_t node = rig.OpenNode();
    rig.PutOnNode(0, node, 20.0f);
    rig.PutOnNode(1, node, 1.0f);
    const RacingLineNode& n = rig.Ai().nodes[node];
    rig.Bike(1).positionX += 1.0f * std::sin(n.heading);
    rig.Bike(1).positionZ += 1.0f * std::cos(n.heading);
    // A change still under way: no new one takes the rider out of the way.
    rig.Bike(0).aiLineChangeTime = 0.5f;
    RiderStep step = StepOf(rig, 0);
    racing_decision::AvoidRiders(step, false);
    EXPECT_FLOAT_EQ(rig.Bike(0).aiSpeedCap, 3.0f);
    EXPECT_NE(rig.Bike(0).aiFlags & (ai_flags::kBlockedSide0 | ai_flags::kBlockedSide1), 0u);
}

// With an engine factor of 0.81 the root is √(0.81 x 1.2 x 2/3) = √0.648 ≈ 0.805. On a straight
// with line factor 30 and pace 0.95 the target is then about 30 x 0.805 x 0.95 ≈ 22.94, the same
// on a dry and a fully wet track. The caps of 111.111 and the straight steer radius sit well above
// it, so only the line speed can be the result.
TEST(ControllerTest, TheLineSpeedIsTheFactorTimesTheMachinesRootAndThePaceInAnyWeather)
{
    AiRig rig(1);
    const uint16_t node = rig.StraightNode(20, 40);
    for (uint16_t i = 0; i < 20; ++i)
    {
        rig.Ai().nodes[node + i].speedFactor = 30.0f;
    }
    rig.Ai().gripOffset = 0.2f;
    rig.PutOnNode(0, node, 20.0f);
    BikeRecord& bike = rig.Bike(0);
    bike.enginePowerFactor = 0.81f;
    bike.aiPerformanceRoot = 0.0f;  // derived afresh
    bike.aiSpeedCap = bike.aiFollowSpeed = 111.111f;
    bike.aiSteerRadius = BikeRecord::kStraight;
    rig.race->riderProfiles[0].pace = 0.95f;
    const float root = std::sqrt(0.81f * 1.2f * 0.6666667f);
    for (const float wetness : {0.0f, 1.0f})
    {
        rig.race->current.trackWetness = wetness;
        bike.aiPerformanceRoot = 0.0f;
        rig.Ai().targetSpeed = 111.111f;
        RiderStep step = StepOf(rig, 0);
        rider_control::ChooseTargetSpeed(step);
        EXPECT_NEAR(rig.Ai().targetSpeed, 30.0f * root * 0.95f, 1e-4f) << wetness;
    }
}

// Turned half round at 3 m/s, the rider has its target behind it. Steering must cap the target
// speed at 7 and set a turning radius of 5, on whichever side.
TEST(ControllerTest, ATargetBehindAtWalkingSpeedTurnsTheRiderRoundSlowly)
{
    AiRig rig(1);
    const uint16_t node = rig.OpenNode();
    rig.PutOnNode(0, node, 3.0f);
    BikeRecord& bike = rig.Bike(0);
    // Adds π to the heading and wraps it into one turn with fmod, for heading and course alike.
    bike.heading = bike.course = std::fmod(bike.heading + 3.14159f, 6.28318f);
    RiderStep step = StepOf(rig, 0);
    rig.Ai().targetSpeed = rider_control::kNoLimit;
    rider_control::Steer(step);
    EXPECT_FLOAT_EQ(rig.Ai().targetSpeed, 7.0f);
    EXPECT_FLOAT_EQ(std::fabs(bike.aiSteerRadius), 5.0f);
}

// The loops cover rpms from 150 to 9000 and clutch settings from 0 to 0.9, with peak torque at
// 11000 rpm. One acceleration step in first gear must keep the clutch between 0.05 and 1 and the
// throttle at most 1, even when starting from a clutch of 0 or 0.04, below that least value.
TEST(ControllerTest, InFirstGearTheClutchIsWorkedButNeverBelowItsLeastAndTheThrottleAtMostFull)
{
    AiRig rig(1);
    BikeRecord& bike = rig.Bike(0);
    RiderStep step = StepOf(rig, 0);
    bike.gear = 1;
    bike.peakTorqueRpm = 11000.0f;
    for (const float rpm : {150.0f, 3000.0f, 9000.0f})
    {
        for (const float clutch : {0.0f, 0.04f, 0.9f})
        {
            bike.engineRpm = rpm;
            bike.clutch = clutch;
            bike.throttle = 0.3f;
            rider_control::Accelerate(step, 20.0f);
            EXPECT_GE(bike.clutch, 0.05f) << rpm << " " << clutch;
            EXPECT_LE(bike.clutch, 1.0f);
            EXPECT_LE(bike.throttle, 1.0f);
        }
    }
}
}  // namespace

namespace
{
// In a race the player's target follows where it rides. On the side-1 lane of the node ten ahead,
// the target becomes that lane node, the line node becomes the main node beside it, and the
// wrong-way distance stays 0.
TEST(PlayerLineTest, ThePlayersTargetFollowsWhereItRidesAndCountsRidingTheWrongWay)
{
    AiRig rig(1);
    rig.race->current.gameMode = GameMode::Race;
    const uint16_t node = rig.OpenNode();
    rig.PutOnNode(0, node, 20.0f);
    BikeRecord& bike = rig.Bike(0);
    const RaceAi& ai = rig.Ai();
    // Ridden on to a lane node ten nodes ahead.
    const uint16_t lane = ai.nodes[static_cast<uint16_t>(node + 10)].sideLink1;
    bike.positionX = ai.nodes[lane].x;
    bike.positionZ = ai.nodes[lane].z;
    RiderStep step = StepOf(rig, 0);
    EXPECT_TRUE(rider_control::TrackPlayerLine(step));
    EXPECT_EQ(bike.aiTargetNode, lane);
    EXPECT_EQ(bike.aiLineNode, node + 10u);
    EXPECT_EQ(bike.wrongWayDistance, 0);
    // Then back, the wrong way, to where it started.
    bike.positionX = ai.nodes[node].x;
    bike.positionZ = ai.nodes[node].z;
    rider_control::TrackPlayerLine(step);
    EXPECT_EQ(bike.aiLineNode, node);
    EXPECT_GT(bike.wrongWayDistance, 0);
    // Far off the line it is not near it, and the main line nearest it is found again.
    const float heading = ai.nodes[node].heading;
    // Moves the bike 30 m across the line: (cos h, -sin h) is at right angles to the direction
    // (sin h, cos h) used for the heading, so the bike leaves the line without moving along it.
    bike.positionX += 30.0f * std::cos(heading);
    bike.positionZ -= 30.0f * std::sin(heading);
    EXPECT_FALSE(rider_control::TrackPlayerLine(step));
    EXPECT_EQ(bike.aiLineNode, node);
}

// With the clutch fully engaged at 10 m/s, third gear drops to first, and the change is stamped
// with the race time of 7. With the clutch at 0.5 at 40 m/s, fourth gear is left as it is.
TEST(PlayerAidTest, TheAutomaticGearboxHoldsFirstGearBelowFifteenMetresASecond)
{
    AiRig rig(1);
    BikeRecord& bike = rig.Bike(0);
    RiderStep step = StepOf(rig, 0);
    bike.clutch = 1.0f;
    bike.gear = 3;
    bike.speed = 10.0f;
    rig.Ai().raceTime = 7.0f;
    rider_control::GearAid(step);
    EXPECT_EQ(bike.gear, 1);
    EXPECT_FLOAT_EQ(bike.aiTimeStamp, 7.0f);
    bike.clutch = 0.5f;  // not while the clutch slips
    bike.speed = 40.0f;
    bike.gear = 4;
    rider_control::GearAid(step);
    EXPECT_EQ(bike.gear, 4);
}
}  // namespace

namespace
{
struct RideThroughCase
{
    const char* name;
    uint16_t pitLaneNodes;  // 0: the circuit has no pit lane
    bool isRace;
    uint32_t status;  // expected after the step at the entry
    bool penalty;
};

class RideThroughTest : public testing::TestWithParam<RideThroughCase>
{
};

// The pit lane runs pitLaneNodes past pitLaneFirstNode, so 0 leaves it empty. Timing node 1 is set
// to the open node, where the rider stands at 25 m/s in status 12 with a penalty pending.
TEST_P(RideThroughTest, APenalisedRiderTurnsIntoThePitLaneAtATimingNode)
{
    const RideThroughCase& c = GetParam();
    AiRig rig(1);
    RaceAi& ai = rig.Ai();
    ai.pitLaneEndNode = static_cast<uint16_t>(ai.pitLaneFirstNode + c.pitLaneNodes);
    rig.race->standings.Session().isRace = c.isRace;
    const uint16_t entry = rig.OpenNode();
    ai.timingNodes[1] = entry;
    rig.PutOnNode(0, entry, 25.0f);
    BikeRecord& bike = rig.Bike(0);
    // Status 12 is the one a penalised computer rider takes in the zone-gain cases.
    bike.raceStatus = 12;
    bike.aiFlags |= ai_flags::kPenaltyPending;
    RiderStep step = StepOf(rig, 0);
    pit_lane::ServePenalty(step);
    EXPECT_EQ(bike.raceStatus, c.status);
    EXPECT_EQ((bike.aiFlags & ai_flags::kPenaltyPending) != 0, c.penalty);
}

// In a race the rider turns in with status 15, and in a timed session with 13, both still pending.
// Without a pit lane it goes back to status 9 and the penalty lapses.
INSTANTIATE_TEST_SUITE_P(
    Table, RideThroughTest,
    testing::Values(RideThroughCase{"RaceRidesThrough", 10, true, 15, true},
                    RideThroughCase{"TimedSessionGoesToThePitBox", 10, false, 13, true},
                    RideThroughCase{"WithoutAPitLaneThePenaltyLapses", 0, true, 9, false}),
    [](const testing::TestParamInfo<RideThroughCase>& info) { return info.param.name; });
}  // namespace
