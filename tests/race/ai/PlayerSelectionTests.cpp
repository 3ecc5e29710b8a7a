// Taking over the player's rider on the line or in its pit box, the camera leaving a rider
// deep in the pit lane, and the end of a session.

#include <gtest/gtest.h>

#include "race/HeadlessRaceServices.h"
#include "race/InputRing.h"
#include "race/RaceServices.h"
#include "race/ai/RiderStep.h"
#include "tests/race/ai/AiRig.h"

namespace
{
// Rider 1 of the fixture's three plays the player, so rider 0 stays a computer rider that the lane
// test can compare against.
constexpr uint32_t kPlayer = 1;

// Stands in for the race services and records only the two camera calls these tests check: how
// often the view moved to neighbour riders, and the last TV camera chosen, which stays -1 while
// none has been.
class CameraLog : public HeadlessRaceServices
{
public:
    void ViewNeighbourRiders() override { ++neighbourMoves; }
    void SetTvView(uint32_t camera) override { tvCamera = static_cast<int32_t>(camera); }

    int neighbourMoves = 0;
    int32_t tvCamera = -1;
};

class PlayerSelectionTest : public testing::Test
{
protected:
    // Builds three riders with rider 1 as the player. The player is set on its third lap, timed as
    // lap 3, with 90000 in split entry [3][3], so the flying-start and pit-box tests can see the
    // timed lap drop to 2 and the split cleared to -1.
    PlayerSelectionTest() : rig(3)
    {
        rig.race->playerRider.store(kPlayer);
        // The log is given to the simulation and to the AI alike, so a camera call made through
        // either one is counted.
        rig.sim->SetServices(camera);
        rig.Ai().services = &camera;
        BikeRecord& bike = rig.Bike(kPlayer);
        bike.lapsStarted = 3;
        bike.timedLap = 3;
        rig.race->standings.splitMs[kPlayer][3][3] = 90000;
    }

    AiRig rig;
    CameraLog camera;
};

// Start grid mode 1 is the flying start. Selecting the rider must release the player in first gear
// with the clutch at 0, on its target node's x, and on a node where at least one side link reaches
// linkLimit.
TEST_F(PlayerSelectionTest, AfterAFlyingStartThePlayerStandsAtTheEdgeOfTheLanesBehindTheStart)
{
    RaceAi& ai = rig.Ai();
    ai.startGridMode = 1;
    ai.SelectRider(true);
    const BikeRecord& bike = rig.Bike(kPlayer);
    EXPECT_EQ(ai.currentRider, kPlayer);
    EXPECT_EQ(bike.raceStatus, race_status::kPlayerReleased);
    EXPECT_EQ(bike.gear, 1);
    EXPECT_EQ(bike.clutch, 0.0f);
    const RacingLineNode& at = ai.nodes[bike.aiTargetNode];
    EXPECT_FLOAT_EQ(bike.positionX, at.x);
    EXPECT_TRUE(at.sideLink0 >= ai.linkLimit || at.sideLink1 >= ai.linkLimit)
        << "at the edge of the lanes";
    // The start slot's node is put in canonical form before it is compared with the rider's line
    // node.
    const uint32_t start = ai.CanonicalNode(ai.startSlots.node[0]);
    const uint32_t lap = ai.pitLaneFirstNode;
    // Counts how many nodes the line node lies behind the start, wrapping over the lap and taking
    // pitLaneFirstNode as the lap's node count. With start 5, a lap of 400 and line node 390, (5 +
    // 400 - 390) % 400 = 15 nodes behind. Line node 10 gives 395, which fails the half-lap check
    // because it lies ten nodes ahead.
    const uint32_t behind = (start + lap - bike.aiLineNode) % lap;
    EXPECT_GT(behind, 0u);
    EXPECT_LT(behind, lap / 2) << "behind the start, not ahead of it";
    // The lap is timed again from the next crossing of the start line.
    EXPECT_EQ(bike.timedLap, 2u);
    EXPECT_EQ(rig.race->standings.splitMs[kPlayer][3][3], -1);
}

// In a timed session without the flying start's grid mode, the player must go back to its own pit
// box. Its status becomes kFirstPitBox, it asks for the pit lane with pitRequest 1 and its crew
// claim is set, while the pit slot 2 it held is given up and that crew is marked free.
TEST_F(PlayerSelectionTest, OtherwiseThePlayerWaitsInItsPitBoxAskingForThePitLane)
{
    rig.AddPitLane();
    RaceAi& ai = rig.Ai();
    rig.race->standings.Session().isRace = false;
    ai.tvCameraCount = 5;
    // Camera 4, within the five cameras, is tied to the canonical node of the player's pit box;
    // the log must see it chosen.
    ai.tvCameraByNode[ai.CanonicalNode(rig.PitBox(kPlayer))] = 4;
    rig.Bike(kPlayer).aiPitSlot = 2;
    rig.Bike(kPlayer).throttleCut = 1;  // the braking aid acted as it was taken over
    // Crew 2 is marked busy to match the player's pit slot, so that its release can be checked.
    ai.pitCrewBusy[2] = 1;
    ai.SelectRider(true);  // without a flying start
    const BikeRecord& bike = rig.Bike(kPlayer);
    EXPECT_EQ(bike.throttleCut, 0) << "its throttle free to leave the box with";
    EXPECT_EQ(bike.raceStatus, race_status::kFirstPitBox);
    EXPECT_EQ(bike.aiTargetNode, rig.PitBox(kPlayer));
    EXPECT_EQ(bike.pitRequest, 1);
    EXPECT_NE(bike.aiFlags & ai_flags::kPitCrewClaimed, 0u) << "ready to leave";
    EXPECT_EQ(bike.aiPitSlot, BikeRecord::kNoPitSlot);
    EXPECT_EQ(ai.pitCrewBusy[2], 0) << "its crew released";
    EXPECT_EQ(bike.timedLap, 2u);
    EXPECT_EQ(camera.tvCamera, 4) << "a timed session shows its stretch";
}

// The player rides out of the pit lane under automatic control. It gets its controls back only on
// a node of the fast line and only once it no longer asks for the pit lane, and only then does the
// view switch to it.
TEST_F(PlayerSelectionTest, OutOfThePitLaneThePlayerTakesTheControlsBackAtRacingSpeed)
{
    RaceAi& ai = rig.Ai();
    BikeRecord& bike = rig.Bike(kPlayer);
    rig.race->current.viewedRider = 0;
    // A slow stretch where the racing line is fast, then the line as it is.
    const uint16_t slow = static_cast<uint16_t>(rig.OpenNode() + 50);
    const uint16_t fast = rig.OpenNode();
    ASSERT_GE(ai.nodes[fast].speedFactor, 22.222f);
    // Every factor from five nodes before the slow node to 39 after it becomes 15, so all the
    // nodes around it are slow.
    for (uint16_t node = slow - 5; node < slow + 40; ++node)
    {
        ai.nodes[node].speedFactor = 15.0f;
    }
    // Puts the player on the node at 20 m/s, leaving the pits with the given request, runs one
    // target step and returns the status it ends in.
    const auto leave = [&](uint16_t node, int32_t pitRequest)
    {
        rig.PutOnNode(kPlayer, node, 20.0f);
        bike.raceStatus = race_status::kLeavingPits;
        bike.pitRequest = pitRequest;
        RiderStep step{ai, *rig.race, kPlayer, bike, rig.race->riderProfiles[kPlayer]};
        rider_control::AdvanceTarget(step);
        return bike.raceStatus;
    };
    EXPECT_EQ(leave(slow, 0), race_status::kLeavingPits);
    EXPECT_EQ(leave(fast, 1), race_status::kLeavingPits) << "still asking for the pit lane";
    EXPECT_EQ(rig.race->current.viewedRider, 0u);
    // Set before the handover to show that getting the controls back clears it.
    bike.throttleCut = 1;
    EXPECT_EQ(leave(fast, 0), race_status::kPlayer);
    EXPECT_EQ(rig.race->current.viewedRider, kPlayer);
    EXPECT_EQ(bike.throttleCut, 0) << "back at the controls, the throttle its own";
}

// One way of pressing on in the pit box: a throttle opening, the input buttons held, and whether
// the player should leave.
struct PitBoxReleaseCase
{
    const char* name;
    float throttle;
    uint8_t buttons;
    bool leaves;
};

class PitBoxReleaseTest : public testing::TestWithParam<PitBoxReleaseCase>
{
};

// Publishes one input frame at the simulation's current tick with the case's buttons and attaches
// the ring to the player. It then runs one rider update while the player stands still in its box.
TEST_P(PitBoxReleaseTest, ThePlayerLeavesItsBoxOnTheThrottleTheStartKeyOrAJoystickButton)
{
    const PitBoxReleaseCase& c = GetParam();
    AiRig rig(3);
    rig.AddPitLane();
    rig.race->playerRider.store(kPlayer);
    rig.race->standings.Session().isRace = false;
    InputRing inputs;
    inputs.Publish(rig.sim->TicksDone(), InputFrame{.buttons = c.buttons});
    rig.sim->SetInputRing(kPlayer, &inputs);
    rig.PutOnNode(kPlayer, rig.PitBox(kPlayer), 0.0f);
    BikeRecord& bike = rig.Bike(kPlayer);
    bike.raceStatus = race_status::kPlayerInPitBox;
    bike.throttle = c.throttle;
    rig.Ai().UpdateRiders(*rig.sim, rig.riders);
    EXPECT_EQ(bike.raceStatus, c.leaves ? race_status::kLeavingPits : race_status::kPlayerInPitBox);
}

// A throttle of 0.8 releases the player and 0.7 does not, so the threshold lies between them. The
// start key alone also releases it, while the shift-up button alone does not. Each case is named
// after its name field.
INSTANTIATE_TEST_SUITE_P(
    Table, PitBoxReleaseTest,
    testing::Values(PitBoxReleaseCase{"Throttle", 0.8f, 0, true},
                    PitBoxReleaseCase{"StartKey", 0.0f, InputFrame::kStart, true},
                    PitBoxReleaseCase{"LittleThrottle", 0.7f, 0, false},
                    PitBoxReleaseCase{"ShiftOnly", 0.0f, InputFrame::kShiftUp, false}),
    [](const testing::TestParamInfo<PitBoxReleaseCase>& info) { return info.param.name; });

// Under automatic control in status kFinished, a computer rider keeps the node it aims at. The
// player's target instead moves to the side-1 lane it actually rides on, starting a side-1 change
// with a change time of 2.0 and a gain of 3.0.
TEST_F(PlayerSelectionTest, DrivenForThePlayerItsTargetFollowsTheLaneItRidesOn)
{
    RaceAi& ai = rig.Ai();
    const uint16_t node = rig.StraightNode(20, 40);
    // The side-1 link of a straight node; the rider is put there while its target stays on the
    // node itself.
    const uint16_t lane1 = ai.nodes[node].sideLink1;
    const auto advance = [&](uint32_t rider)
    {
        BikeRecord& bike = rig.Bike(rider);
        rig.PutOnNode(rider, lane1, 20.0f);
        bike.aiTargetNode = node;
        bike.raceStatus = race_status::kFinished;
        RiderStep step{ai, *rig.race, rider, bike, rig.race->riderProfiles[rider]};
        rider_control::AdvanceTarget(step);
        return bike.aiTargetNode;
    };
    EXPECT_EQ(advance(0), node) << "a computer rider keeps its target";
    EXPECT_EQ(advance(kPlayer), lane1);
    const BikeRecord& bike = rig.Bike(kPlayer);
    EXPECT_NE(bike.aiFlags & ai_flags::kChangingToSide1, 0u);
    EXPECT_FLOAT_EQ(bike.aiLineChangeTime, 2.0f);
    EXPECT_FLOAT_EQ(bike.aiLineChangeGain, 3.0f);
}

// While its timer lasts, the line aid takes the player's target back to side 0 and marks both
// sides blocked. A timer of 0.06 outlasts the first step but not the second, after which the flag
// is gone and the timer stands at exactly 0, not below it.
TEST_F(PlayerSelectionTest, TheLineAidTakesThePlayersTargetBackTowardsSideZeroUntilItRunsOut)
{
    RaceAi& ai = rig.Ai();
    const uint16_t node = rig.StraightNode(20, 40);
    BikeRecord& bike = rig.Bike(kPlayer);
    rig.PutOnNode(kPlayer, node, 20.0f);
    bike.aiTargetNode = ai.nodes[node].sideLink1;  // its side-0 link is the node
    bike.raceStatus = race_status::kFinished;
    bike.aiFlags |= ai_flags::kLineAid;
    bike.lineAidTimer = 0.06f;
    RiderStep step{ai, *rig.race, kPlayer, bike, rig.race->riderProfiles[kPlayer]};
    rider_control::AdvanceTarget(step);
    EXPECT_EQ(bike.aiTargetNode, node);
    EXPECT_EQ(bike.aiFlags & (ai_flags::kBlockedSide0 | ai_flags::kBlockedSide1),
              ai_flags::kBlockedSide0 | ai_flags::kBlockedSide1);
    EXPECT_NE(bike.aiFlags & ai_flags::kLineAid, 0u);
    rider_control::AdvanceTarget(step);
    EXPECT_EQ(bike.aiFlags & ai_flags::kLineAid, 0u) << "run out";
    EXPECT_EQ(bike.lineAidTimer, 0.0f);
}

// The viewed rider 2 stands in its pit box; over three updates the camera must move to neighbour
// riders just once, not on each update.
TEST_F(PlayerSelectionTest, TheCameraMovesOnOnceFromAWatchedRiderDeepInThePitLane)
{
    rig.AddPitLane();
    RaceAi& ai = rig.Ai();
    rig.race->current.viewedRider = 2;
    rig.PutOnNode(2, rig.PitBox(2), 0.0f);
    rig.Bike(2).raceStatus = race_status::kPitBox;
    for (int step = 0; step < 3; ++step)
    {
        ai.UpdateRiders(*rig.sim, rig.riders);
    }
    EXPECT_EQ(camera.neighbourMoves, 1) << "not on every step it stands there";
}

// The assertion makes sure the lane node lies more than 20 past pitLaneFirstNode. The check
// therefore shows that the node's number alone does not send a rider on a lane beside the main
// line into the pit-lane camera case.
TEST(PassingLaneCameraTest, ARiderOnAPassingLaneKeepsTheCamera)
{
    AiRig rig(2);
    CameraLog camera;
    rig.sim->SetServices(camera);
    rig.race->playerRider.store(0);
    rig.race->current.viewedRider = 1;
    // Far beyond the lap's nodes, but on a lane beside the main line, not in a pit lane.
    const RaceAi& ai = rig.Ai();
    rig.PutOnNode(1, ai.nodes[rig.OpenNode()].sideLink1, 20.0f);
    ASSERT_GT(rig.Bike(1).aiTargetNode, ai.pitLaneFirstNode + 20u);
    rig.Ai().UpdateRiders(*rig.sim, rig.riders);
    EXPECT_EQ(camera.neighbourMoves, 0);
}

// One end-of-session case: race or timed session, network game mode or not, whether both riders
// are classified, the session end time, and whether the session should be over.
struct SessionEndCase
{
    const char* name;
    bool race;
    bool networkRace;
    bool classified;
    float sessionEndTime;
    bool over;
};

class SessionEndTest : public testing::TestWithParam<SessionEndCase>
{
};

// Both riders get session rank 0 when classified, or kRacing otherwise; then one update decides
// whether sessionOver is set.
TEST_P(SessionEndTest, TheSessionEndsWhenEveryRiderIsClassifiedAndTheTimeIsUp)
{
    const SessionEndCase& c = GetParam();
    AiRig rig(2);
    RaceStandings& standings = rig.race->standings;
    standings.Session().isRace = c.race;
    standings.sessionEndTime = c.sessionEndTime;
    rig.race->current.gameMode = c.networkRace ? GameMode::NetworkRace : GameMode::Race;
    for (uint32_t rider = 0; rider < 2; ++rider)
    {
        standings.sessionRanks[rider] = c.classified ? 0 : session_rank::kRacing;
    }
    rig.Ai().UpdateRiders(*rig.sim, rig.riders);
    EXPECT_EQ(standings.sessionOver != 0, c.over);
}

// A network race ends once every rider is classified, even with an end time of 3e38, which is far
// out of reach. A local race also needs its end time passed, as -1 is. A timed session with riders
// still out ends only past an overrun: from the rig's starting clock, -300 is still within it and
// -400 is past it.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionEndTest,
    testing::Values(
        SessionEndCase{"NetworkRaceAllClassified", true, true, true, 3e38f, true},
        SessionEndCase{"NetworkRaceStillRacing", true, true, false, 3e38f, false},
        SessionEndCase{"RaceBeforeTheTimeLimit", true, false, true, 3e38f, false},
        SessionEndCase{"RaceAfterTheTimeLimit", true, false, true, -1.0f, true},
        SessionEndCase{"TimedSessionWithinItsOverrun", false, false, false, -300.0f, false},
        SessionEndCase{"TimedSessionPastItsOverrun", false, false, false, -400.0f, true}),
    [](const testing::TestParamInfo<SessionEndCase>& info) { return info.param.name; });
}  // namespace
