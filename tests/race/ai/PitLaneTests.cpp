// The pit lane: the way into the box with its speeds, the crews, the stop, waiting in the box
// and leaving it, the retiring ride into the lane and the player's rider entering it.

#include <gtest/gtest.h>

#include <vector>

#include "race/HeadlessRaceServices.h"
#include "race/ai/PitLane.h"
#include "tests/race/ai/AiRig.h"

namespace
{
// Rider slots in the three-rider rig built below. kPlayer becomes the player's rider only in tests
// that store it into playerRider; elsewhere slot 0 is just another rider.
constexpr uint32_t kRider = 1;
constexpr uint32_t kOther = 2;
constexpr uint32_t kPlayer = 0;

// Services stub that writes down the slot of each pit-crew call and counts menu requests, so the
// pit_lane side effects can be checked without crews or menus. Every other service keeps the
// HeadlessRaceServices behaviour.
class CrewLog : public HeadlessRaceServices
{
public:
    // Only the slot is logged; the two float arguments and the unnamed slot argument are ignored.
    void StartPitCrew(uint32_t slot, uint32_t, float, float) override { started.push_back(slot); }
    void PitCrewToFirstPhase(uint32_t slot) override { firstPhase.push_back(slot); }
    void StopPitCrew(uint32_t slot) override { stopped.push_back(slot); }
    void RequestRaceMenu() override { ++menus; }

    // Calls are appended in order and tests compare whole vectors, so a repeated call for the same
    // slot fails as surely as a missing one.
    std::vector<uint32_t> started;
    std::vector<uint32_t> firstPhase;
    std::vector<uint32_t> stopped;
    int menus = 0;
};

class PitLaneTest : public testing::Test
{
protected:
    // Every test starts here: three riders, a pit lane, all services routed to crews, race time 50
    // and a race session with every rider racing. Tests then change only what their case needs.
    PitLaneTest() : rig(3)
    {
        rig.AddPitLane();
        rig.Ai().services = &crews;
        // At 50, timestamps such as 50 minus the seconds waited stay non-negative for every wait
        // row below.
        rig.Ai().raceTime = 50.0f;
        rig.race->standings.Session().isRace = true;
        for (uint32_t rider = 0; rider < 3; ++rider)
        {
            rig.race->standings.sessionRanks[rider] = session_rank::kRacing;
        }
    }

    // Builds a new RiderStep on each call from the rig's AI, race, the rider's bike and its
    // profile, all looked up by slot.
    RiderStep StepOf(uint32_t rider)
    {
        return RiderStep{rig.Ai(), *rig.race, rider, rig.Bike(rider),
                         rig.race->riderProfiles[rider]};
    }
    // The rider on the pit lane `before` nodes ahead of its box (negative: behind it).
    void PutBeforeBox(uint32_t rider, int32_t before, float speed, uint32_t status)
    {
        // The node is the box index minus `before`, so a negative value lands past the box: with
        // the box at node 100, before -2 gives node 102.
        rig.PutOnNode(rider, static_cast<uint16_t>(rig.PitBox(rider) - before), speed);
        rig.Bike(rider).raceStatus = status;
    }
    float AimSpeed(uint32_t rider)
    {
        // 111.111 is a marker. If TargetPitBox leaves targetSpeed alone, the marker comes back;
        // the 12-node row expects exactly that.
        rig.Ai().targetSpeed = 111.111f;
        RiderStep step = StepOf(rider);
        pit_lane::TargetPitBox(step);
        return rig.Ai().targetSpeed;
    }

    AiRig rig;
    CrewLog crews;
};

// One row of the approach table: how far out the rider is, the speed it may aim for there, and
// whether the crew flag ends up set.
struct ApproachCase
{
    int32_t nodesBeforeBox;
    float speed;  // the most the way in allows there
    bool crewClaimed;
};

class PitApproachTest : public PitLaneTest, public testing::WithParamInterface<ApproachCase>
{
};

// The rider rides at 20 on the lane. At every distance it must stay in the lane, and only the
// speed cap and the crew flag vary.
TEST_P(PitApproachTest, TheWayIntoTheBoxSlowsStepByStep)
{
    const ApproachCase& c = GetParam();
    PutBeforeBox(kRider, c.nodesBeforeBox, 20.0f, race_status::kInPitLane);
    EXPECT_FLOAT_EQ(AimSpeed(kRider), c.speed);
    EXPECT_EQ(rig.Bike(kRider).raceStatus, race_status::kInPitLane);
    EXPECT_EQ((rig.Bike(kRider).aiFlags & ai_flags::kPitCrewClaimed) != 0, c.crewClaimed);
}

// Each row runs in a fresh fixture. So only the rows at 7 and 6 nodes, where the claim is made,
// show the flag; nearer rows never passed that point. The cap steps down: 15 at 7 and 6 nodes, 11
// at 5, 8 at 3 and 2, 5 at 1.
INSTANTIATE_TEST_SUITE_P(Table, PitApproachTest,
                         testing::Values(ApproachCase{12, 111.111f, false},
                                         ApproachCase{7, 15.0f, true}, ApproachCase{6, 15.0f, true},
                                         ApproachCase{5, 11.0f, false},
                                         ApproachCase{3, 8.0f, false}, ApproachCase{2, 8.0f, false},
                                         ApproachCase{1, 5.0f, false}));

TEST_F(PitLaneTest, TheRiderTakesTheFirstFreeCrewAndStopsWhereItCameClosest)
{
    // With crew 0 taken, the first free crew is 1, so both the bike's slot and the single
    // StartPitCrew call must name 1.
    rig.Ai().pitCrewBusy[0] = 1;
    PutBeforeBox(kRider, 7, 15.0f, race_status::kInPitLane);
    AimSpeed(kRider);
    EXPECT_EQ(rig.Bike(kRider).aiPitSlot, 1);
    EXPECT_EQ(crews.started, std::vector<uint32_t>{1});

    PutBeforeBox(kRider, 1, 5.0f, race_status::kInPitLane);
    AimSpeed(kRider);
    // On the box node: closer each step, then one step farther away stops it there.
    BikeRecord& bike = rig.Bike(kRider);
    // Traced on the box node: 1 short gives 2.5, 0.5 short gives 2.5 again since it is still
    // closing. At 0.8 past it is farther than the best 0.5, so it stops: aim -1, status kPitBox, x
    // snapped to the box, time stamped with race time 50. The claim flag is cleared and crew 1 is
    // sent to its first phase.
    const RacingLineNode& box = rig.Ai().nodes[rig.PitBox(kRider)];
    bike.aiTargetNode = rig.PitBox(kRider);
    bike.positionX = box.x - 1.0f;
    bike.positionZ = box.z;
    EXPECT_FLOAT_EQ(AimSpeed(kRider), 2.5f);
    bike.positionX = box.x - 0.5f;
    EXPECT_FLOAT_EQ(AimSpeed(kRider), 2.5f);
    bike.positionX = box.x + 0.8f;
    EXPECT_FLOAT_EQ(AimSpeed(kRider), -1.0f);
    EXPECT_EQ(bike.raceStatus, race_status::kPitBox);
    EXPECT_FLOAT_EQ(bike.positionX, box.x);
    EXPECT_FLOAT_EQ(bike.aiTimeStamp, 50.0f);
    EXPECT_EQ(bike.aiFlags & ai_flags::kPitCrewClaimed, 0u);
    EXPECT_EQ(crews.firstPhase, std::vector<uint32_t>{1});
}

TEST_F(PitLaneTest, ARiderPastItsBoxRacesOn)
{
    // Two nodes past its box the rider gives up the stop and its status goes back to racing.
    PutBeforeBox(kRider, -2, 4.0f, race_status::kInPitLane);
    AimSpeed(kRider);
    EXPECT_EQ(rig.Bike(kRider).raceStatus, race_status::kRacing);
}

TEST_F(PitLaneTest, TheLastCrewIsKeptForThePlayerAndWithoutACrewTheRiderDoesNotStop)
{
    rig.race->playerRider.store(kPlayer);
    rig.Bike(kPlayer).raceStatus = race_status::kPlayer;
    // Crews 0 to 8 are busy and crew 9, the last, is free. With the player's rider still out on
    // track, that crew stays reserved for it.
    rig.Ai().pitCrewBusy.fill(1);
    rig.Ai().pitCrewBusy[9] = 0;
    BikeRecord& bike = rig.Bike(kRider);
    PutBeforeBox(kRider, 7, 15.0f, race_status::kInPitLane);
    // The pending penalty and worn tyres are set so the checks below can show they are cleared
    // even though no crew was started.
    bike.aiFlags |= ai_flags::kPenaltyPending;
    bike.frontTyreWear = bike.rearTyreWear = 0.5f;
    AimSpeed(kRider);
    EXPECT_EQ(bike.raceStatus, race_status::kRacing);
    EXPECT_EQ(bike.aiFlags & (ai_flags::kPenaltyPending | ai_flags::kPitCrewClaimed), 0u);
    EXPECT_EQ(bike.frontTyreWear, 0.0f);
    EXPECT_TRUE(crews.started.empty());

    // With the player's rider in its own box the last crew is free for others.
    rig.Bike(kPlayer).raceStatus = race_status::kFirstPitBox;
    PutBeforeBox(kRider, 7, 15.0f, race_status::kInPitLane);
    AimSpeed(kRider);
    EXPECT_EQ(bike.aiPitSlot, 9);
}

// The player's rider claims crew 0 at 7 nodes out. Arriving at speed 2 on the box node, it
// releases the crew back to pitCrewBusy and the bike's slot, stops the crew and asks once for the
// menu. It then becomes the AI's current rider with pitRequest 1.
TEST_F(PitLaneTest, ThePlayersRiderAtItsBoxGetsTheMenu)
{
    rig.race->playerRider.store(kPlayer);
    PutBeforeBox(kPlayer, 7, 15.0f, race_status::kPlayerToPitBox);
    AimSpeed(kPlayer);
    ASSERT_EQ(rig.Bike(kPlayer).aiPitSlot, 0);
    PutBeforeBox(kPlayer, 0, 2.0f, race_status::kPlayerToPitBox);
    AimSpeed(kPlayer);
    EXPECT_EQ(rig.Bike(kPlayer).raceStatus, race_status::kFirstPitBox);
    EXPECT_EQ(rig.Bike(kPlayer).aiPitSlot, BikeRecord::kNoPitSlot);
    EXPECT_EQ(crews.stopped, std::vector<uint32_t>{0});
    EXPECT_EQ(crews.menus, 1);
    EXPECT_EQ(rig.Ai().pitCrewBusy[0], 0);
    // Taken over as after Esc: the lap recording starts again from the box.
    EXPECT_EQ(rig.Ai().currentRider, kPlayer);
    EXPECT_EQ(rig.Bike(kPlayer).pitRequest, 1);
}

// One wait row. The name becomes the test name suffix, and status and expected are raw raceStatus
// values compared as numbers.
struct WaitCase
{
    const char* name;
    uint32_t status;
    float secondsWaited;
    // The other rider is placed at its own box at speed 10 and steers for the node two before this
    // rider's box.
    bool laneBusy;  // another rider rides past the box
    bool outOfRace;
    bool timedSession;
    uint32_t expected;
};

class PitWaitTest : public PitLaneTest, public testing::WithParamInterface<WaitCase>
{
};

TEST_P(PitWaitTest, ARiderLeavesItsBoxOnceItsTimeIsUpAndTheLaneIsFree)
{
    const WaitCase& c = GetParam();
    // A timed session is modelled as isRace false.
    rig.race->standings.Session().isRace = !c.timedSession;
    PutBeforeBox(kRider, 0, 0.0f, c.status);
    BikeRecord& bike = rig.Bike(kRider);
    // The stamp lies secondsWaited before race time 50, for example 50 - 8.5 = 41.5.
    bike.aiTimeStamp = 50.0f - c.secondsWaited;
    if (c.outOfRace)
    {
        rig.race->standings.sessionRanks[kRider] = session_rank::kDroppedOut;
    }
    if (c.laneBusy)
    {
        PutBeforeBox(kOther, 0, 10.0f, race_status::kInPitLane);
        rig.Bike(kOther).aiTargetNode = rig.PitBox(kRider) - 2;
    }
    RiderStep step = StepOf(kRider);
    // Wait is called with false in every test here.
    pit_lane::Wait(step, false);
    EXPECT_EQ(bike.raceStatus, c.expected);
    // A rider that keeps its status must also be held still, with full brake and no throttle.
    if (c.expected == c.status)
    {
        EXPECT_EQ(bike.brake, 1.0f) << "held in the box";
        EXPECT_EQ(bike.throttle, 0.0f);
    }
}

// From the rows: status 3 still waits at 7 s and leaves by 8.5 s, taking 9 in a race and 11 in a
// timed session. A busy lane or a dropped-out rider keeps it at 3, even after 60 s. Status 2 still
// waits at 14 s and leaves with 11 at 15.5 s.
INSTANTIATE_TEST_SUITE_P(
    Table, PitWaitTest,
    testing::Values(WaitCase{"StopNotOver", 3, 7.0f, false, false, false, 3},
                    WaitCase{"StopOverRaceOn", 3, 8.5f, false, false, false, 9},
                    WaitCase{"StopOverOutLap", 3, 8.5f, false, false, true, 11},
                    WaitCase{"LaneBusy", 3, 8.5f, true, false, false, 3},
                    WaitCase{"OutOfTheRaceStays", 3, 60.0f, false, true, false, 3},
                    WaitCase{"FirstExitWaits", 2, 14.0f, false, false, true, 2},
                    WaitCase{"FirstExit", 2, 15.5f, false, false, true, 11}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST_F(PitLaneTest, OutOfTheBoxTheRiderSteersNodeByNodeGatheringSpeedAlongTheLane)
{
    PutBeforeBox(kRider, 0, 0.0f, race_status::kPitBox);
    BikeRecord& bike = rig.Bike(kRider);
    // Stamped at 0 with race time 50, the stop is long over, so a single Wait releases the rider.
    bike.aiTimeStamp = 0.0f;
    RiderStep step = StepOf(kRider);
    pit_lane::Wait(step, false);
    ASSERT_EQ(bike.raceStatus, race_status::kRacing);
    const uint16_t box = rig.PitBox(kRider);
    ASSERT_EQ(bike.aiNextNode, box + 1) << "the node after the box";
    // Per k: the first Steer keeps the next node at box+k and sets the follow speed to 5+k up to
    // k=7 (k=3 gives 8), then 17 at k=8. Moving 2.5 along x from node box+k advances the next
    // node, or ends the run after box+8. The line-change timer is zeroed each time.
    for (uint16_t k = 1; k <= 8; ++k)
    {
        // Reset before each Steer so each expected value must come from that call.
        bike.aiFollowSpeed = 111.111f;
        bike.aiLineChangeTime = 1.0f;
        rider_control::Steer(step);
        EXPECT_EQ(bike.aiNextNode, box + k) << "not there yet";
        EXPECT_FLOAT_EQ(bike.aiFollowSpeed, k <= 7 ? 5.0f + k : 17.0f) << k;
        // Within 3 m of it: on to the next one, the last of the seven the end.
        rig.PutOnNode(kRider, static_cast<uint16_t>(box + k), 5.0f);
        rig.Bike(kRider).positionX += 2.5f;
        rider_control::Steer(step);
        EXPECT_EQ(bike.aiNextNode, k < 8 ? box + k + 1 : BikeRecord::kNoNode) << k;
        EXPECT_EQ(bike.aiLineChangeTime, 0.0f);
    }
}

TEST_F(PitLaneTest, AtItsFirstExitARidersMachineIsPreparedAfresh)
{
    // A practice session, with the rider 20 s in its first box stop, past the 15.5 s that releases
    // that status in the wait table.
    rig.race->standings.Session().isRace = false;
    PutBeforeBox(kRider, 0, 0.0f, race_status::kFirstPitBox);
    BikeRecord& bike = rig.Bike(kRider);
    bike.aiTimeStamp = 30.0f;
    bike.engineTemperature = 75.0f;
    bike.frontTyreWear = bike.rearTyreWear = 0.4f;
    bike.frontGripWear = 0.8f;
    bike.frontWearRate = 0.0f;
    RiderStep step = StepOf(kRider);
    pit_lane::Wait(step, false);
    ASSERT_EQ(bike.raceStatus, race_status::kLeavingPits);
    EXPECT_EQ(bike.engineTemperature, 60.0f);
    EXPECT_EQ(bike.frontTyreWear, 0.0f);
    EXPECT_EQ(bike.rearTyreWear, 0.0f);
    EXPECT_EQ(bike.frontGripWear, 1.0f);
    EXPECT_GT(bike.frontWearRate, 0.0f) << "its tyres chosen again";
}

TEST_F(PitLaneTest, PracticeRunsStartByPaceAndNotTogether)
{
    RiderProfile& first = rig.race->riderProfiles[kRider];
    RiderProfile& second = rig.race->riderProfiles[kOther];
    first.paceBase = 0.95f;    // leaves at 9 s
    second.paceBase = 0.955f;  // at 10.5 s, but 3 s after the one before
    PutBeforeBox(kRider, 0, 0.0f, race_status::kWaitingForRun);
    PutBeforeBox(kOther, 0, 0.0f, race_status::kWaitingForRun);
    RaceAi& ai = rig.Ai();
    // Indexed by slot; -1 means the rider has not left yet, so only the first departure is
    // recorded.
    std::vector<float> departures(3, -1.0f);
    // Steps of 0.04 s, 25 a second, so the 0.05 tolerance allows just over one step.
    for (ai.raceTime = 0.0f; ai.raceTime < 20.0f; ai.raceTime += 0.04f)
    {
        for (const uint32_t rider : {kRider, kOther})
        {
            RiderStep step = StepOf(rider);
            pit_lane::Wait(step, false);
            if (rig.Bike(rider).raceStatus == race_status::kLeavingPits && departures[rider] < 0.0f)
            {
                departures[rider] = ai.raceTime;
                rig.Bike(rider).aiTargetNode += 20;  // on its way
            }
        }
    }
    EXPECT_NEAR(departures[kRider], 9.0f, 0.05f);
    EXPECT_NEAR(departures[kOther], 12.0f, 0.05f);
}

TEST_F(PitLaneTest, ARetiringRiderRidesIntoThePitLaneAtTheTimingNodeAndToItsBox)
{
    BikeRecord& bike = rig.Bike(kRider);
    // On an open track node at speed 30, retiring.
    rig.PutOnNode(kRider, rig.OpenNode(), 30.0f);
    bike.raceStatus = race_status::kRetiring;
    RiderStep step = StepOf(kRider);
    // The first call caps the follow speed to 0.97 of the current speed (29.1 here) and aims at
    // the lane's first node. The second call, without moving the bike, puts it in the lane.
    pit_lane::RideToPits(step);
    EXPECT_FLOAT_EQ(bike.aiFollowSpeed, 0.97f * 30.0f);
    EXPECT_EQ(bike.aiTargetNode, rig.Ai().pitLaneFirstNode);
    pit_lane::RideToPits(step);
    EXPECT_EQ(bike.raceStatus, race_status::kInPitLane);
}

// One penalty row, with raw status values before and after a single ServePenalty call.
struct PenaltyStopCase
{
    const char* name;
    uint32_t status;
    bool pitRequest;
    bool stopInLane;    // the stopping point lies in the pit lane
    uint32_t expected;  // after the step in the lane
};

class PenaltyStopTest : public PitLaneTest, public testing::WithParamInterface<PenaltyStopCase>
{
};

TEST_P(PenaltyStopTest, OnlyThePlayerAskingForThePitLaneStopsAndOnlyWhereItCan)
{
    const PenaltyStopCase& c = GetParam();
    RaceAi& ai = rig.Ai();
    // The stopping point lies 30 nodes either into the lane or past the open track node; the rider
    // starts 10 nodes into the lane.
    ai.startLineBound = c.stopInLane ? ai.pitLaneFirstNode + 30u : rig.OpenNode() + 30u;
    BikeRecord& bike = rig.Bike(kRider);
    rig.PutOnNode(kRider, static_cast<uint16_t>(ai.pitLaneFirstNode + 10), 15.0f);
    bike.raceStatus = c.status;
    bike.pitRequest = c.pitRequest ? 1 : 0;
    bike.aiFlags |= ai_flags::kPenaltyPending;
    RiderStep step = StepOf(kRider);
    pit_lane::ServePenalty(step);
    EXPECT_EQ(bike.raceStatus, c.expected);
    // The penalty stays pending exactly when the status is unchanged, meaning the stop is still to
    // be served.
    EXPECT_EQ((bike.aiFlags & ai_flags::kPenaltyPending) != 0, c.expected == c.status);
}

// Only status 16 with a pit request and a stop inside the lane keeps 16. Without the request or
// with the stop outside, it rides through to 0, and status 15 goes to 9.
INSTANTIATE_TEST_SUITE_P(
    Table, PenaltyStopTest,
    testing::Values(PenaltyStopCase{"PlayerStops", 16, true, true, 16},
                    PenaltyStopCase{"PlayerWithoutRequestRidesThrough", 16, false, true, 0},
                    PenaltyStopCase{"StopOutsideTheLaneRidesThrough", 16, true, false, 0},
                    PenaltyStopCase{"ComputerRiderRidesThrough", 15, false, true, 9}),
    [](const testing::TestParamInfo<PenaltyStopCase>& info) { return info.param.name; });

TEST_F(PitLaneTest, ThePenaltyStopHoldsTheRiderTenSecondsAtTheStoppingPointOnceItStands)
{
    RaceAi& ai = rig.Ai();
    ai.startLineBound = ai.pitLaneFirstNode + 30u;
    BikeRecord& bike = rig.Bike(kPlayer);
    rig.PutOnNode(kPlayer, static_cast<uint16_t>(ai.pitLaneFirstNode + 20), 15.0f);
    bike.raceStatus = race_status::kPlayerRideThrough;
    bike.pitRequest = 1;
    bike.aiFlags |= ai_flags::kPenaltyPending;
    // On the way: capped only behind a slower rider in the lane ahead.
    rig.PutOnNode(kOther, static_cast<uint16_t>(ai.pitLaneFirstNode + 25), 3.0f);
    bike.aiSpeedCap = 111.111f;
    RiderStep step = StepOf(kPlayer);
    pit_lane::ServePenalty(step);
    EXPECT_LT(bike.aiSpeedCap, 20.0f);

    // At the stopping point: stopped, and the stop counts only once it stands.
    rig.PutOnNode(kPlayer, static_cast<uint16_t>(ai.startLineBound), 2.0f);
    pit_lane::ServePenalty(step);
    EXPECT_EQ(bike.aiSpeedCap, 0.0f);
    EXPECT_EQ(bike.penaltyStopTimer, 0.0f);
    // At 0.1 the rider counts as standing. 10 s at 0.04 s a step is 250 steps; the 300 limit ends
    // the loop if the status never changes.
    bike.speed = 0.1f;
    int steps = 0;
    while (bike.raceStatus == race_status::kPlayerRideThrough && steps < 300)
    {
        pit_lane::ServePenalty(step);
        ++steps;
    }
    EXPECT_NEAR(steps * 0.04f, 10.0f, 0.05f);
    EXPECT_EQ(bike.raceStatus, race_status::kLeavingPits);
    EXPECT_EQ(bike.aiFlags & ai_flags::kPenaltyPending, 0u);
}

// Whether a penalty is pending, whether the session is a race, and the raw status expected once
// the rider is in the lane.
struct EntryCase
{
    bool penalty;
    bool race;
    uint32_t expected;
};

class PlayerPitEntryTest : public PitLaneTest, public testing::WithParamInterface<EntryCase>
{
};

// On the open track EnterPitLane changes nothing. Twenty nodes before its box the status is set:
// 16 with a penalty in a race, 14 in practice, 11 in a race without one. The 16 matches the status
// ServePenalty holds for a stopping player.
TEST_P(PlayerPitEntryTest, ThePlayersRiderTakesTheLanesStatusOnceInIt)
{
    const EntryCase& c = GetParam();
    rig.race->standings.Session().isRace = c.race;
    BikeRecord& bike = rig.Bike(kPlayer);
    bike.raceStatus = race_status::kPlayer;
    bike.pitRequest = 1;
    bike.aiFlags = c.penalty ? ai_flags::kPenaltyPending : 0;
    RiderStep step = StepOf(kPlayer);
    rig.PutOnNode(kPlayer, rig.OpenNode(), 20.0f);
    pit_lane::EnterPitLane(step);
    EXPECT_EQ(bike.raceStatus, race_status::kPlayer) << "still on the track";
    PutBeforeBox(kPlayer, 20, 20.0f, race_status::kPlayer);
    pit_lane::EnterPitLane(step);
    EXPECT_EQ(bike.raceStatus, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerPitEntryTest,
                         testing::Values(EntryCase{true, true, 16}, EntryCase{false, false, 14},
                                         EntryCase{false, true, 11}));
}  // namespace

namespace
{
// Without a pit lane, the first call caps the follow speed at 14 and keeps the rider in the race.
// At 0.2 the second call treats it as stopped: it is fallen out, dropped out, removed from inRace
// and inactive.
TEST(RetiringWithoutPitLaneTest, ARiderWithNowhereToGoStopsAndLeavesTheLineClear)
{
    AiRig rig(2);
    BikeRecord& bike = rig.Bike(1);
    rig.PutOnNode(1, rig.OpenNode(), 20.0f);
    bike.raceStatus = race_status::kRetiring;
    rig.race->standings.sessionRanks[1] = session_rank::kRacing;
    RiderStep step{rig.Ai(), *rig.race, 1, bike, rig.race->riderProfiles[1]};
    pit_lane::RideToPits(step);
    EXPECT_FLOAT_EQ(bike.aiFollowSpeed, 14.0f);
    EXPECT_EQ(rig.Ai().inRace[1], 1u);
    bike.speed = 0.2f;
    pit_lane::RideToPits(step);
    EXPECT_EQ(bike.raceStatus, race_status::kFallenOut);
    EXPECT_EQ(rig.race->standings.sessionRanks[1], session_rank::kDroppedOut);
    EXPECT_EQ(rig.Ai().inRace[1], 0u) << "riders behind no longer wait for it";
    EXPECT_TRUE(bike.IsInactive());
}
}  // namespace
