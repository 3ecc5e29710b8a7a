#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/race/standings/StandingsRig.h"

namespace
{
constexpr size_t kLapRow = RaceStandings::kLapRow;

// A race from the grid: every rider crosses the start line once to begin lap 1 at 0 ms.
class RaceTimingTest : public testing::Test
{
protected:
    explicit RaceTimingTest(uint32_t riders = 3, uint32_t laps = 2) : rig(riders)
    {
        rig.Reset(rig.RaceSession(laps));
        for (uint32_t rider = 0; rider < riders; ++rider)
        {
            rig.Cross(rider, 0, 0);
        }
    }

    RaceStandings& standings() { return *rig.standings; }

    StandingsRig rig;
};

TEST_F(RaceTimingTest, SectionsAndLapsAreCountedFromLineCrossings)
{
    const BikeRecord& bike = rig.Bike(0);
    EXPECT_EQ(bike.timedLap, 1) << "the grid's crossing starts lap 1";
    EXPECT_EQ(bike.lapsStarted, 1);

    EXPECT_FALSE(rig.Cross(0, 1, 21000).lapBegun);
    EXPECT_FALSE(rig.Cross(0, 2, 44000).lapBegun);
    EXPECT_TRUE(rig.Cross(0, 0, 61500).lapBegun);
    const auto& split = standings().splitMs[0];
    EXPECT_EQ(split[1][1], 21000);
    EXPECT_EQ(split[2][1], 23000);
    EXPECT_EQ(split[0][1], 17500);
    EXPECT_EQ(split[kLapRow][1], 61500);
    EXPECT_EQ(split[kLapRow][0], 61500) << "best lap";
    EXPECT_EQ(split[1][0], 21000) << "best first section";
    EXPECT_EQ(bike.timedLap, 2);
    EXPECT_EQ(bike.lapsStarted, 2);
    EXPECT_EQ(standings().fastestLapMs, 61500u);
    EXPECT_EQ(std::string(standings().fastestLapText.data()), "Schnellste Runde Rider 0");
    EXPECT_EQ(std::string(standings().fastestLapTimeText.data()), " 1:01:500");
    EXPECT_EQ(standings().firstCrossingMs[1][1], 21000);

    rig.Cross(1, 1, 22250);
    EXPECT_EQ(standings().firstCrossingMs[1][1], 21000) << "the leader's";
    EXPECT_EQ(standings().lastCrossingMs[1][1], 22250);
}

TEST_F(RaceTimingTest, ALapTimeIsStoredOnceAndABestOfNoneTakesAnyLap)
{
    rig.RideLap(0, 0);
    rig.Bike(0).timedLap = 1;  // lap 1 again, as after backing over the line
    rig.Bike(0).lapsStarted = 1;
    rig.Cross(0, 0, 130000);
    EXPECT_EQ(standings().splitMs[0][kLapRow][1], 60000) << "the first stays";
    EXPECT_EQ(standings().splitMs[0][kLapRow][0], 60000) << "70 s is no better";
}

TEST_F(RaceTimingTest, BackingOverTheStartLineTakesTheLapBack)
{
    rig.Cross(0, 1, 20000);
    // Back over line 0 and forward again: still lap 1.
    rig.Place(0, 0);
    rig.Bike(0).positionZ = 1.0f;
    rig.Bike(0).aiFlags &= ~ai_flags::kTimingSide0;
    rig.Bike(0).positionZ = -1.0f;
    standings().UpdateSectors(0);
    EXPECT_EQ(rig.Bike(0).timedLap, 0);
    rig.Cross(0, 0, 30000);
    EXPECT_EQ(rig.Bike(0).timedLap, 1);
    EXPECT_EQ(rig.Bike(0).lapsStarted, 1);
    EXPECT_EQ(standings().splitMs[0][kLapRow][0], -1) << "no lap was timed";
}

TEST_F(RaceTimingTest, ACrossingBeyondTheLinesEndsDoesNotCount)
{
    for (const float x : {10.0f, -10.0f, 25.0f})
    {
        EXPECT_FALSE(rig.Cross(0, 1, 20000, 0.0f, x).crossed) << x;
        EXPECT_EQ(standings().splitMs[0][1][1], -1) << x;
    }
    EXPECT_TRUE(rig.Cross(0, 1, 20000, 0.0f, 9.5f).crossed);
    EXPECT_EQ(standings().splitMs[0][1][1], 20000);
}

TEST_F(RaceTimingTest, ACrossingIsDatedBackByTheWayPastTheLine)
{
    // 0.15 m past at 10 m/s: 15 ms ago. Beyond a step's way, 38 ms.
    rig.Cross(0, 1, 20000, 0.15f);
    EXPECT_EQ(standings().splitMs[0][1][1], 20000 - 15);
    rig.Cross(1, 1, 20000, 3.0f);
    EXPECT_EQ(standings().splitMs[1][1][1], 20000 - 38);

    // Riding at an angle to the line: the way back along the heading.
    BikeRecord& bike = rig.Bike(2);
    rig.Place(2, 1);
    bike.heading = 0.5f;
    bike.positionX = 0.1f * std::sin(0.5f);
    bike.positionZ = 100.0f + 0.1f * std::cos(0.5f);
    standings().Session().raceTime = 20.0f;
    standings().UpdateSectors(2);
    EXPECT_EQ(standings().splitMs[2][1][1], 20000 - 10);
}

// The viewed rider's lap time comes with its difference to his best, and a first lap, with
// nothing to compare it with, with none.
TEST_F(RaceTimingTest, AFirstLapShowsNoDeltaAndALaterOneItsDifferenceToTheBest)
{
    standings().Session().viewedRider = 0;
    rig.RideLap(0, 0);
    EXPECT_EQ(standings().display.sectionMs, 60000);
    EXPECT_FALSE(standings().display.deltaMs.has_value());
    rig.Cross(0, 1, 80000);
    rig.Cross(0, 2, 100000);
    rig.Cross(0, 0, 121500);
    EXPECT_EQ(standings().display.sectionMs, 61500);
    EXPECT_EQ(standings().display.deltaMs, 1500);
}

TEST_F(RaceTimingTest, TheSpeedTrapKeepsEachLapsSpeedAndTheHighest)
{
    standings().head.speedTrapLine = 2;
    rig.Bike(0).speed = 70.0f;
    rig.Cross(0, 2, 40000);
    EXPECT_EQ(standings().trapSpeed[0][1], 70.0f);
    EXPECT_EQ(standings().trapSpeed[0][0], 70.0f);
}

class FinishTest : public RaceTimingTest
{
protected:
    FinishTest() : RaceTimingTest(3, 2) {}
};

TEST_F(FinishTest, TheLeaderTakesTheFlagAndALappedRiderFinishesALapDown)
{
    // Rider 0 wins, rider 1 second on the same lap, rider 2 a lap behind.
    rig.RideLap(0, 0);
    rig.RideLap(1, 1000);
    rig.Cross(2, 1, 30000);
    rig.Cross(2, 2, 70000);
    rig.RideLap(0, 60000);
    EXPECT_EQ(rig.Bike(0).timedLap, 3) << "past the last lap";
    EXPECT_EQ(rig.Bike(0).raceStatus, 10u);
    EXPECT_EQ(standings().sessionRanks[0], 0) << "no lap down";
    EXPECT_EQ(standings().sessionTimes[0], 120.0f);
    EXPECT_EQ(standings().finishCount, 1);
    EXPECT_EQ(standings().sessionOver, 0u);

    // The leader is in: the lapped rider finishes at its next crossing of the line.
    rig.Cross(2, 0, 130000);
    EXPECT_EQ(standings().sessionRanks[2], 1) << "a lap down";
    EXPECT_EQ(rig.Bike(2).timedLap, 3);
    EXPECT_EQ(rig.Bike(2).lapsStarted, 2);

    rig.RideLap(1, 61000);
    EXPECT_EQ(standings().sessionRanks[1], 0);
    EXPECT_EQ(standings().sessionOver, 1u) << "nobody left on the track";

    standings().Resort(true);
    EXPECT_EQ(standings().positionTable[0], 0);
    EXPECT_EQ(standings().positionTable[1], 1);
    EXPECT_EQ(standings().positionTable[2], 2);
    EXPECT_EQ(standings().podiumRider[0], 0u);
    EXPECT_EQ(std::string(standings().podiumTimeText[0].data()), " 2:00:000");
}

TEST_F(FinishTest, AFinishersTimeIsItsLapsAddedUpWhereverItIsShown)
{
    // 0.157 m past the line at the flag: 15.7 ms ago, 15 ms in the clock's whole ms.
    rig.RideLap(0, 0);
    rig.Cross(0, 1, 80000);
    rig.Cross(0, 2, 100000);
    rig.Cross(0, 0, 120000, 0.157f);
    const auto& laps = standings().splitMs[0][kLapRow];
    EXPECT_EQ(laps[1] + laps[2], 119985);
    EXPECT_EQ(standings().SessionTimeMs(0), 119985);
    EXPECT_EQ(std::string(standings().podiumTimeText[0].data()), " 1:59:985");
    EXPECT_EQ(standings().SessionTimeMs(1), -1) << "not finished";
}

TEST_F(FinishTest, APenaltyPendingAtTheFlagCostsTenSecondsInTheFinishZoneAndTheRaceElsewhere)
{
    // The zone runs over the end of the lap, from node 990 to node 20.
    rig.line->nodeCount = rig.line->pitLaneFirstNode = 1000;
    rig.line->finishZoneFirst = 990;
    rig.line->finishZoneLast = 20;
    rig.RideLap(0, 0);
    rig.RideLap(1, 0);
    rig.RideLap(2, 0);
    const uint16_t nodes[] = {995, 15, 100};
    for (uint32_t rider = 0; rider < 3; ++rider)
    {
        rig.Bike(rider).aiFlags |= ai_flags::kPenaltyPending;
        rig.Bike(rider).aiLineNode = nodes[rider];
        rig.RideLap(rider, 60000);
    }
    EXPECT_EQ(standings().sessionTimes[0], 130.0f);
    EXPECT_EQ(standings().sessionRanks[0], 0);
    EXPECT_EQ(standings().sessionTimes[1], 130.0f);
    EXPECT_EQ(standings().sessionRanks[2], session_rank::kDisqualified);
    EXPECT_NE(rig.Bike(2).aiFlags & ai_flags::kDisqualified, 0u);
}

TEST(PlayerFinishTest, ThePlayersFinishIsShownAndTheRaceEndsTwentySecondsLaterAtTheEarliest)
{
    // Rider 0 wins; the player, rider 1, comes in last.
    StandingsRig rig(2);
    rig.Reset(rig.RaceSession(1));
    rig.standings->Session().playerRider = 1;
    rig.Cross(0, 0, 0);
    rig.Cross(1, 0, 0);
    rig.RideLap(0, 0);
    EXPECT_EQ(rig.hooks.finishViews, 0u);
    EXPECT_EQ(rig.standings->sessionEndTime, RaceStandings::kNoSessionEnd);

    rig.RideLap(1, 0);
    EXPECT_EQ(rig.hooks.finishViews, 1u);
    EXPECT_EQ(rig.standings->display.displayTimer, 600.0f);
    EXPECT_EQ(rig.standings->sessionEndTime, 80.0f) << "the end timer";
    EXPECT_EQ(rig.standings->sessionOver, 0u) << "everyone is in, but the finish is still shown";
}

// A broadcast: the player's machine finishes as any other; the race goes on 20 s past the
// winner's flag, so that the final standing is seen even when the field is in at once.
TEST(PlayerFinishTest, InAnObservationRaceTheEndTimerRunsFromTheWinnersFlag)
{
    StandingsRig rig(2);
    StandingsSession session = rig.RaceSession(1);
    session.playerRider = 1;
    session.isObservation = true;
    rig.Reset(session);
    rig.Cross(0, 0, 0);
    rig.Cross(1, 0, 0);
    rig.RideLap(0, 0);
    EXPECT_EQ(rig.standings->sessionEndTime, 80.0f) << "the end timer";

    rig.RideLap(1, 1000);
    EXPECT_EQ(rig.hooks.finishViews, 0u);
    EXPECT_EQ(rig.standings->sessionEndTime, 80.0f) << "the player's machine moves it no more";
    EXPECT_EQ(rig.standings->sessionOver, 0u) << "everyone is in, but the standing still shows";
}

// Practice: laps are timed from the line and stored by the caller.
class PracticeTimingTest : public testing::Test
{
protected:
    PracticeTimingTest() : rig(2)
    {
        StandingsSession session = rig.RaceSession(10);
        session.isRace = false;
        session.practiceFlag = {1, 1};
        rig.Reset(session);
        rig.Cross(0, 0, 5000);  // out of the pits onto the flying lap
    }

    StandingsRig rig;
};

TEST_F(PracticeTimingTest, AFlyingLapIsTimedFromTheLine)
{
    EXPECT_EQ(rig.Bike(0).timedLap, 1);
    rig.Cross(0, 1, 20000);
    rig.Cross(0, 2, 40000);
    EXPECT_TRUE(rig.Cross(0, 0, 60000).lapBegun);
    EXPECT_EQ(rig.standings->splitMs[0][kLapRow][1], 55000) << "from the line";
    EXPECT_EQ(rig.standings->splitMs[0][1][1], 15000) << "the first section too";
    EXPECT_EQ(rig.standings->gridOrder[0], 1) << "ranked by best lap";
    EXPECT_EQ(rig.standings->gridOrder[1], 2);
}

TEST_F(PracticeTimingTest, TheFirstSectionOfAQualifyingWithoutATimeShowsNoDelta)
{
    rig.standings->Session().isQualifying = true;
    rig.standings->Session().viewedRider = 0;
    rig.Cross(0, 1, 20000);
    EXPECT_EQ(rig.standings->display.sectionMs, 15000);
    EXPECT_FALSE(rig.standings->display.deltaMs.has_value());
    rig.Cross(0, 2, 40000);
    rig.Cross(0, 0, 60000);
    rig.Cross(0, 1, 76000);
    EXPECT_EQ(rig.standings->display.deltaMs, 1000) << "16 s against the session's best";
}

// The ghost sets off from its lap's first sample beside the player at each lap he starts,
// timed or not; another rider's lap leaves it riding.
TEST_F(PracticeTimingTest, EachLapThePlayerStartsSetsTheGhostOffFromItsStart)
{
    auto ghost = std::make_unique<LapRecord>();
    ghost->sampleCount = 50;
    rig.standings->SetGhost(ghost.get());
    rig.standings->Session().playerRider = 0;
    ghost->RestartGhost(true);  // waiting at its start, as the session begins
    const int32_t waiting = ghost->playIndex;
    rig.Cross(0, 1, 20000);
    rig.Cross(0, 2, 40000);
    EXPECT_EQ(ghost->playIndex, waiting);
    rig.Cross(0, 0, 60000);
    EXPECT_EQ(ghost->playIndex, 0);

    ghost->playIndex = 30;
    rig.Cross(1, 0, 61000);
    EXPECT_EQ(ghost->playIndex, 30);
    rig.standings->pitRuleFlag[0] = 0;  // a lap from the pits
    rig.Cross(0, 0, 120000);
    EXPECT_EQ(ghost->playIndex, 0);
}

TEST_F(PracticeTimingTest, ALapFromThePitsIsNotTimed)
{
    rig.recording->sampleCount = 12;
    rig.standings->pitRuleFlag[25] = 0;
    rig.Bike(25).timedLap = 0;
    // The player came out of the pit lane: its lap did not start on the main line.
    StandingsRig& r = rig;
    r.standings->Session().playerRider = 0;
    r.standings->pitRuleFlag[0] = 0;
    r.Cross(0, 1, 20000);
    const RaceStandings::SectorCrossing lapEnd = r.Cross(0, 0, 60000);
    EXPECT_TRUE(lapEnd.lapBegun);
    EXPECT_EQ(r.standings->splitMs[0][kLapRow][1], -1);
    EXPECT_EQ(r.standings->splitMs[0][1][1], -1) << "its sections go too";
    EXPECT_EQ(r.recording->sampleCount, 0) << "the recording starts again";
    EXPECT_EQ(r.standings->pitRuleFlag[0], 1u) << "the next lap starts on the main line";
}

}  // namespace
