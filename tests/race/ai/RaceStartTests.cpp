// The race start's preparation: the performance factor by difficulty, class and weather, the
// brakes, tyres and gear reserves of the machines, the grid, the revs held before the lights
// and the start phase after them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/race/ai/AiRig.h"

namespace
{
// The expected engine power factor for rider 0, by difficulty level 0 to 2, class and weather. For
// a computer rider the factor multiplies its profile's performance.
struct PerformanceCase
{
    const char* name;
    uint32_t difficulty;
    BikeClass bikeClass;
    Weather weather;
    bool player;
    float factor;  // times the profile's performance for a computer rider
};

class PerformanceFactorTest : public testing::TestWithParam<PerformanceCase>
{
};

// Rider 0 is made the player with status 0, or a computer rider with status 9, before the race
// start is prepared, and the player's base is 1.0. For NormalComputer250Fine with a profile
// performance p, the bike must get p x 0.7885 x 1.04.
TEST_P(PerformanceFactorTest, ScalesThePlayerAndTheComputerRiders)
{
    const PerformanceCase& c = GetParam();
    AiRig rig(2, c.bikeClass, c.difficulty);
    rig.race->current.weather = c.weather;
    rig.Bike(0).raceStatus = c.player ? 0 : 9;
    rig.Ai().PrepareRaceStart();
    const float performance = c.player ? 1.0f : rig.race->riderProfiles[0].performance;
    EXPECT_FLOAT_EQ(rig.Bike(0).enginePowerFactor, performance * c.factor);
}

// Several expected values are written as a class figure times a weather figure: a normal 500 in
// dull weather gets 0.76 x 1.015, and a normal 250 in fine weather gets 0.7885 x 1.04. On the
// hardest level a player on a 125 gets 0.8 against the computers' 0.72, but on a 500 both get
// 0.65.
INSTANTIATE_TEST_SUITE_P(
    Table, PerformanceFactorTest,
    testing::Values(
        PerformanceCase{"EasyPlayer", 0, BikeClass::Class250, Weather::Fine, true, 1.15f},
        PerformanceCase{"EasyComputer", 0, BikeClass::Class125, Weather::Rain, false, 1.2f},
        PerformanceCase{"NormalPlayer125", 1, BikeClass::Class125, Weather::Rain, true, 0.8075f},
        PerformanceCase{"NormalComputer500Dull", 1, BikeClass::Class500, Weather::Dull, false,
                        0.76f * 1.015f},
        PerformanceCase{"NormalComputer250Fine", 1, BikeClass::Class250, Weather::Fine, false,
                        0.7885f * 1.04f},
        PerformanceCase{"HardPlayer125", 2, BikeClass::Class125, Weather::Fine, true, 0.8f},
        PerformanceCase{"HardComputer125", 2, BikeClass::Class125, Weather::Fine, false, 0.72f},
        PerformanceCase{"HardPlayer250", 2, BikeClass::Class250, Weather::Fine, true, 0.7f},
        PerformanceCase{"HardPlayer500KeepsTheComputersShare", 2, BikeClass::Class500,
                        Weather::Fine, true, 0.65f},
        PerformanceCase{"HardComputer500", 2, BikeClass::Class500, Weather::Fine, false, 0.65f}),
    [](const testing::TestParamInfo<PerformanceCase>& info) { return info.param.name; });

// One brake-table row: the class, difficulty, status and skill byte read from brakeCharacteristic,
// then the five values expected to be written and the byte expected to be stored.
struct BrakeCase
{
    const char* name;
    BikeClass bikeClass;
    uint32_t difficulty;
    uint32_t status;
    uint8_t skillByte;
    float secondFactor, drag, wetLoss, firstRamp, firstThreshold;
    uint8_t storedSkill;
};

class BrakeTableTest : public testing::TestWithParam<BrakeCase>
{
};

// brakeValueA and frontBrakeFactor1 are preset to 0.55 and 7.0 so that the check can see they are
// left alone. Front and rear must get the same second factor and drag, and tuning values 3, 2 and
// 1 take the wet loss, first ramp and first threshold.
TEST_P(BrakeTableTest, SetsTheBrakesByClassDifficultyAndSkill)
{
    const BrakeCase& c = GetParam();
    AiRig rig(1, c.bikeClass, c.difficulty);
    BikeRecord& bike = rig.Bike(0);
    bike.raceStatus = c.status;
    bike.setup.brakeCharacteristic = c.skillByte;
    bike.setup.brakeValueA = 0.55f;
    bike.setup.frontBrakeFactor1 = 7.0f;
    rig.Ai().AssignAiParameters();
    const BikeSetup& s = bike.setup;
    EXPECT_FLOAT_EQ(s.frontBrakeFactor2, c.secondFactor);
    EXPECT_FLOAT_EQ(s.rearBrakeFactor2, c.secondFactor);
    EXPECT_FLOAT_EQ(s.frontBrakeDrag, c.drag);
    EXPECT_FLOAT_EQ(s.rearBrakeDrag, c.drag);
    EXPECT_FLOAT_EQ(s.tuningValue3, c.wetLoss);
    EXPECT_FLOAT_EQ(s.tuningValue2, c.firstRamp);
    EXPECT_FLOAT_EQ(s.tuningValue1, c.firstThreshold);
    EXPECT_EQ(s.brakeCharacteristic, c.storedSkill);
    EXPECT_FLOAT_EQ(s.brakeValueA, 0.55f) << "the second threshold keeps its value";
    EXPECT_FLOAT_EQ(s.frontBrakeFactor1, 7.0f) << "the first factor keeps its value";
}

// A player's skill byte of 7 on the hardest 250 is clamped to 2 and written back. A computer rider
// in status 9 and a rider in status 3 both get the skill-one row, while their stored bytes stay as
// given, 0 and 2.
INSTANTIATE_TEST_SUITE_P(Table, BrakeTableTest,
                         testing::Values(BrakeCase{"PlayerFirstRow", BikeClass::Class125, 0, 0, 0,
                                                   1100, 130, 0.1f, 0.2f, 0.25f, 0},
                                         BrakeCase{"PlayerSkillClampedAndStored",
                                                   BikeClass::Class250, 2, 0, 7, 420, 1150, 0.3f,
                                                   0.8f, 0.1f, 2},
                                         BrakeCase{"ComputerRidesSkillOne", BikeClass::Class250, 2,
                                                   9, 0, 380, 1050, 0.2f, 0.4f, 0.2f, 0},
                                         BrakeCase{"LastRow", BikeClass::Class500, 2, 1, 2, 540,
                                                   1300, 0.3f, 0.4f, 0.1f, 2},
                                         BrakeCase{"PitBoxIsSkillOne", BikeClass::Class500, 1, 3, 2,
                                                   2800, 370, 0.2f, 0.2f, 0.2f, 2}),
                         [](const testing::TestParamInfo<BrakeCase>& info)
                         { return info.param.name; });

// On the hardest level in rain at wetness 0.5, each tyre starts at 1.62 less its compound's loss
// and a wet share. That gives the front 1.62 - (0.06 + 0.07) = 1.49 and the rear 1.62 - (0.04 +
// 0.06) = 1.52, with no heating factor. The player's front choice 9 stays, while its rear value of
// 100 is replaced by the automatic 8.
TEST(BikeTuningTest, TheHardestLevelStartsEveryTyreAtPeakGripLessItsCompoundsLosses)
{
    AiRig rig(2, BikeClass::Class250, 2);
    rig.race->current.weather = Weather::Rain;
    rig.race->current.trackWetness = 0.5f;
    rig.Bike(0).raceStatus = 0;
    rig.Bike(0).setup.frontTyre = 9;  // the player's own choice stays
    rig.Bike(0).setup.rearTyre = 100;
    rig.Ai().AssignBikeTuning(0, 2);
    const BikeRecord& player = rig.Bike(0);
    EXPECT_EQ(player.setup.frontTyre, 9);
    EXPECT_EQ(player.setup.rearTyre, 8) << "the automatic choice at the hardest level is stored";
    EXPECT_FLOAT_EQ(player.frontTyreHeatBase, 1.62f - (0.06f + 0.14f * 0.5f));
    EXPECT_FLOAT_EQ(player.rearTyreHeatBase, 1.62f - (0.04f + 0.12f * 0.5f));
    EXPECT_FLOAT_EQ(player.frontHeatingFactor, 0.0f);
    EXPECT_FLOAT_EQ(player.setup.rearTyreRadius, 0.296f);
    EXPECT_EQ(rig.Bike(1).setup.frontTyre, 8) << "a computer rider's choice is automatic";
    // 1.62 x 0.9 = 1.458, less 0.5 x 0.4 = 0.2, gives 1.258.
    EXPECT_FLOAT_EQ(rig.Ai().minimumTyreGrip, 1.62f * 0.9f - 0.5f * 0.4f);
    // 28 / 35 = 0.8 of 0.114 gives 0.0912.
    EXPECT_FLOAT_EQ(rig.Ai().trackAbrasion, (20.0f + 8.0f) / 35.0f * 0.114f);
}

// Below the hardest level in fine weather, a slick starts at 1.34 less its compound's loss and may
// heat by a further 0.2, up to 1.54. Wear is 1 / (kWear x 400000) scaled by the grip factor and by
// lap length over race laps. For compound 0 that is 1 / 2000000 = 5e-7 before scaling.
TEST(BikeTuningTest, BelowTheHardestLevelTyresHeatFromBaseGripAndWearScalesWithTheRace)
{
    AiRig rig(1, BikeClass::Class125, 1);
    rig.Ai().AssignBikeTuning(0, 1);
    const BikeRecord& bike = rig.Bike(0);
    const uint8_t compound = bike.setup.frontTyre;
    ASSERT_LT(compound, 5) << "fine weather chooses a slick";
    constexpr float kWear[] = {5.0f, 7.69f, 11.83f, 18.02f, 28.0f};
    constexpr float kGripLoss[] = {0.0f, 0.01f, 0.02f, 0.03f, 0.04f};
    EXPECT_FLOAT_EQ(bike.frontTyreHeatBase, 1.34f - kGripLoss[compound]);
    EXPECT_FLOAT_EQ(bike.frontHeatingFactor, 1.54f - 1.34f);
    const RaceAi& ai = rig.Ai();
    const float sessionScale =
        static_cast<float>(ai.lapLengthUnits) / static_cast<float>(ai.totalLaps);
    EXPECT_FLOAT_EQ(bike.frontWearRate,
                    1.0f / (kWear[compound] * 400000.0f) * (ai.gripFactor * sessionScale));
    // The front base is kept in savedTyreHeatBases, which the start phase raises the tyre bases
    // from and later restores them to.
    EXPECT_EQ(ai.savedTyreHeatBases[0], bike.frontTyreHeatBase);
}

// Each gear gets its seconds per lap times the race laps, counting at least three laps. Gear 1 in
// a 20-lap race gets 15 x 20 = 300, and in a 1-lap race 15 x 3 = 45. Rider 1's negative wear shows
// that the reserve is written over, not added to.
TEST(GearReserveTest, EveryGearGetsItsSecondsOfOverRevvingPerLapAndShortRacesThreeLaps)
{
    struct LapsCase
    {
        uint16_t raceLaps;
        float countedLaps;
    };
    constexpr float kPerLap[] = {15.0f, 20.0f, 25.0f, 30.0f, 40.0f, 50.0f};
    for (const LapsCase c : {LapsCase{1, 3.0f}, LapsCase{3, 3.0f}, LapsCase{20, 20.0f}})
    {
        SCOPED_TRACE(c.raceLaps);
        AiRig rig(2);
        rig.Ai().totalLaps = c.raceLaps;
        rig.Bike(1).gearWear.fill(-1.0f);  // damaged in the last race
        rig.Ai().FillGearReserves();
        for (size_t gear = 0; gear < BikeRecord::kGears; ++gear)
        {
            EXPECT_FLOAT_EQ(rig.Bike(0).gearWear[gear], kPerLap[gear] * c.countedLaps);
            EXPECT_FLOAT_EQ(rig.Bike(1).gearWear[gear], kPerLap[gear] * c.countedLaps);
        }
    }
}

// The places are 3, 1, 3 and 2, with rider 3 off the grid. Rider 1 takes slot 0; riders 0 and 2
// tie on place 3 and take slots 1 and 2 in rider order; and rider 3's place 2 leaves no gap. Each
// placed rider starts lap 1 with timedLap 0 and a heading in [0, 2π).
TEST(GridTest, RidersTakeConsecutiveSlotsInGridOrderAndEqualPlacesInRiderOrder)
{
    AiRig rig(4);
    RaceStandings& standings = rig.race->standings;
    standings.gridOrder = {};
    standings.gridOrder[0] = 3;
    standings.gridOrder[1] = 1;
    standings.gridOrder[2] = 3;
    standings.gridOrder[3] = 2;
    rig.Ai().inRace[3] = 0;
    rig.Ai().PlaceRidersOnGrid();
    const StartSlots& slots = rig.Ai().startSlots;
    const uint32_t expected[][2] = {{1, 0}, {0, 1}, {2, 2}};  // rider, slot
    for (const auto& [rider, slot] : expected)
    {
        const BikeRecord& bike = rig.Bike(rider);
        EXPECT_FLOAT_EQ(bike.positionX, slots.x[slot]) << rider;
        EXPECT_FLOAT_EQ(bike.positionZ, slots.z[slot]) << rider;
        EXPECT_EQ(bike.aiTargetNode, slots.node[slot]) << rider;
        EXPECT_EQ(bike.lapsStarted, 1) << rider;
        EXPECT_EQ(bike.timedLap, 0) << rider;
        EXPECT_GE(bike.heading, 0.0f);
        EXPECT_LT(bike.heading, 6.2832f);
    }
}

// At the start of a race the order is the grid's, of the riders on it alone: those the field
// left out hold no place.
TEST(GridTest, TheRaceStartsWithTheGridOrderOfTheRidersOnTheGrid)
{
    // Of five riders only 0 to 2 are in the race, with grid places 2, 3 and 1. The position table
    // lists rider 2, then 0, then 1, and -1 after them, so riders 3 and 4 hold no entry. The
    // in-race flags are set both in the session handed to the standings and on the AI.
    AiRig rig(5);
    StandingsSession session;
    session.isRace = true;
    session.laps = 5;
    session.riderCount = 5;
    session.playerRider = kRiderCount;
    session.inRace = {1, 1, 1};
    rig.race->standings.gridOrder = {2, 3, 1, 4, 5};
    rig.race->standings.ResetForRace(session, rig.standingsHooks);
    rig.Ai().inRace = {1, 1, 1};
    rig.Ai().PrepareGridStart();
    const std::array<int32_t, 6> expected = {2, 0, 1, -1, -1, -1};
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), rig.race->standings.positionTable.begin()));
}

// A rev-holding case: whether the hold is armed, the grid place, the engine's rpm, and the
// throttle before and expected after.
struct RevsCase
{
    const char* name;
    bool armed;
    int32_t gridOrder;
    float rpmOfPeak;  // the engine's rpm as a share of the peak-torque rpm
    float throttleBefore;
    float throttle;
};

class HoldStartRevsTest : public testing::TestWithParam<RevsCase>
{
};

// With peak torque at 10000 rpm and a launch factor of 0.9, one hold step sets the throttle, while
// the brake must stay at 1 and the clutch at 0 in every case.
TEST_P(HoldStartRevsTest, HoldsTheEngineAtItsTargetWithTheThrottle)
{
    const RevsCase& c = GetParam();
    AiRig rig(1);
    BikeRecord& bike = rig.Bike(0);
    rig.race->standings.gridOrder[0] = c.gridOrder;
    bike.peakTorqueRpm = 10000.0f;
    bike.engineRpm = c.rpmOfPeak * 10000.0f;
    bike.throttle = c.throttleBefore;
    rig.race->riderProfiles[0].launchFactor = 0.9f;
    rig.Ai().HoldStartRevs(*rig.sim, c.armed);
    EXPECT_FLOAT_EQ(bike.throttle, c.throttle);
    EXPECT_FLOAT_EQ(bike.brake, 1.0f);
    EXPECT_FLOAT_EQ(bike.clutch, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HoldStartRevsTest,
    testing::Values(
        // Armed, from the front rows: 1.05 x the peak.
        RevsCase{"FrontRowBelowTargetOpensToPeakOverRpm", true, 3, 0.8f, 0.3f, 1.0f},
        RevsCase{"FrontRowAboveTargetCutsToAFifth", true, 3, 1.2f, 0.5f, 0.1f},
        // Place 8: (8 - 9) div 4 rounds to 0, target = launchFactor x peak = 0.9 peak.
        RevsCase{"PlaceEightRoundsTowardZero", true, 8, 0.92f, 0.5f, 0.1f},
        // Place 13: (1 - 0.05) x 0.9 = 0.855 of the peak; below it the throttle opens.
        RevsCase{"BackRowBelowItsTarget", true, 13, 0.85f, 0.5f, 1.0f},
        RevsCase{"StalledEngineFullThrottle", true, 3, 0.005f, 0.2f, 1.0f},
        RevsCase{"ClampedToTheLeastOpening", true, 3, 1.2f, 0.01f, 0.005f}),
    [](const testing::TestParamInfo<RevsCase>& info) { return info.param.name; });

// A start-phase case: grid place, race time, expected rise of both tyre bases, pace, and whether
// the phase still runs.
struct StartPhaseCase
{
    const char* name;
    int32_t gridOrder;
    float raceTime;
    float heatRaise;  // above the saved bases
    float pace;
    bool on;
};

class StartPhaseTest : public testing::TestWithParam<StartPhaseCase>
{
};

// Four riders, with tyre bases saved at 1.3 and 1.4. One update at the given time must return
// whether the phase is on and set rider 0's tyre bases and pace, and once the phase is over the
// active range must be 50.
TEST_P(StartPhaseTest, WarmsTheFrontOfTheGridUntilThirtyFiveSeconds)
{
    const StartPhaseCase& c = GetParam();
    AiRig rig(4);
    rig.race->standings.gridOrder[0] = c.gridOrder;
    rig.Ai().savedTyreHeatBases = {1.3f, 1.4f};
    EXPECT_EQ(rig.Ai().UpdateStartPhase(c.raceTime), c.on);
    const BikeRecord& bike = rig.Bike(0);
    EXPECT_NEAR(bike.frontTyreHeatBase, 1.3f + c.heatRaise, 1e-6f);
    EXPECT_NEAR(bike.rearTyreHeatBase, 1.4f + c.heatRaise, 1e-6f);
    EXPECT_NEAR(rig.race->riderProfiles[0].pace, c.pace, 1e-6f);
    if (!c.on)
    {
        EXPECT_FLOAT_EQ(rig.race->riderProfiles[0].activeRange, 50.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartPhaseTest,
    testing::Values(StartPhaseCase{"PoleAtTheStart", 1, 0.0f, 0.25f, 1.0f, true},
                    // Four starters: k = 0.25, third place w = 0.5.
                    StartPhaseCase{"ThirdPlace", 3, 10.0f, 0.125f, 0.95f, true},
                    StartPhaseCase{"LastPlaceGetsNothing", 5, 10.0f, 0.0f, 0.9f, true},
                    StartPhaseCase{"PoleFadingAfterThirtySeconds", 1, 32.5f, 0.125f, 0.95f, true},
                    StartPhaseCase{"PoleAtThirtyFiveIsBackToSaved", 1, 35.0f, 0.0f, 1.0f, false}),
    [](const testing::TestParamInfo<StartPhaseCase>& info) { return info.param.name; });
}  // namespace
