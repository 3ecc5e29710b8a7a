// A scripted rider on a flat square: gears, brakes, a bend, and the edge of the ground.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <cstring>

#include "core/util/RuntimeRandom.h"
#include "race/ForceFeedback.h"
#include "race/HeadlessRaceServices.h"
#include "race/PlayerInputState.h"
#include "race/RaceEvents.h"
#include "tests/race/support/TestRace.h"

namespace
{
// One row per animation of rider 0. frontSurface holds the front wheel's surface class, which the
// edge test reads as 3 for grass.
struct Sample
{
    float speed, rpm, steer, heading, x, z, acceleration;
    int32_t gear;
    int32_t frontSurface;
};

// Records the player once per step, as it is animated.
class PlayerRecorder : public HeadlessRaceServices
{
public:
    // Keeps a reference to the bike, which must outlive the recorder. In the fixture the bike
    // lives in race_, which is declared, and so built, before recorder_.
    explicit PlayerRecorder(const BikeRecord& bike) : bike_(bike) {}
    // Records only rider 0 and ignores the float argument, so the samples grow by one per
    // simulation step.
    void AnimateRider(uint32_t rider, float) override
    {
        if (rider != 0)
        {
            return;
        }
        samples.push_back({bike_.speed, bike_.engineRpm, bike_.steer, bike_.heading,
                           bike_.positionX, bike_.positionZ, bike_.acceleration, bike_.gear,
                           bike_.frontSurface.surfaceClass});
    }
    std::vector<Sample> samples;

private:
    const BikeRecord& bike_;
};

class ScriptedBikeTest : public testing::Test
{
protected:
    // Installs the recorder before running, so the first step is recorded and At(step) indexes
    // steps directly. The 1100 steps cover everything the tests below read.
    ScriptedBikeTest() : race_(1), recorder_(race_.Bikes()[0])
    {
        race_.Sim().SetServices(recorder_);
        race_.RunTo(1100, 1);
    }
    const Sample& At(uint32_t step) const { return recorder_.samples.at(step); }

    TestRace race_;
    PlayerRecorder recorder_;
};

// Checks gear 1 at step 60 and gear 6 by step 499, and speed rising over each 40-step window from
// 20 to 480. The rpm must never exceed 13000 × √1.8 + 1 ≈ 17442.
TEST_F(ScriptedBikeTest, AcceleratesThroughTheGears)
{
    ASSERT_EQ(recorder_.samples.size(), 1100u);
    EXPECT_EQ(At(60).gear, 1);
    EXPECT_EQ(At(499).gear, 6);
    for (uint32_t step = 20; step < 480; step += 40)
    {
        EXPECT_GT(At(step + 40).speed, At(step).speed) << "step " << step;
    }
    EXPECT_GT(At(499).speed, 50.0f);
    EXPECT_LT(At(499).speed, 95.0f) << "held back by drag";
    for (const Sample& sample : recorder_.samples)
    {
        ASSERT_LE(sample.rpm, 13000.0f * std::sqrt(1.8f) + 1.0f);
    }
    EXPECT_NEAR(At(499).heading, 0.0f, 0.02f) << "straight on without steering";
}

// Between steps 499 and 559 the speed falls by more than 20. strongest starts at 0 and keeps the
// most negative acceleration of steps 505 to 558, which must lie between -6 and -15.
TEST_F(ScriptedBikeTest, BrakesHard)
{
    const float before = At(499).speed;
    EXPECT_LT(At(559).speed, before - 20.0f);
    float strongest = 0.0f;
    for (uint32_t step = 505; step < 559; ++step)
    {
        strongest = std::min(strongest, At(step).acceleration);
    }
    EXPECT_LT(strongest, -6.0f);
    EXPECT_GT(strongest, -15.0f) << "no more than the tyres give";
}

// Forward is (sin h, cos h), so a heading that grows by more than 0.5 rad from step 560 to 699
// carries the bike towards +x, which the x check confirms.
TEST_F(ScriptedBikeTest, LeansIntoTheBendAndTurnsRight)
{
    EXPECT_GT(At(600).steer, 0.2f);
    // Heading grows when turning right: forward is (sin h, cos h).
    const float turned = At(699).heading - At(560).heading;
    EXPECT_GT(turned, 0.5f);
    EXPECT_GT(At(699).x, At(560).x);
}

// The largest |x| over the whole run must come within 3 of the ground's half width yet stay below
// it. At least one sound event marks the contact with the edge.
TEST_F(ScriptedBikeTest, RunsWideAndTheEdgePushesItBack)
{
    const float half = TestRace::kGroundWidth / 2;
    float farthest = 0.0f;
    bool onGrass = false;
    for (const Sample& sample : recorder_.samples)
    {
        farthest = std::max(farthest, std::fabs(sample.x));
        onGrass = onGrass || sample.frontSurface == 3;
    }
    EXPECT_TRUE(onGrass) << "ran wide onto the grass";
    EXPECT_GT(farthest, half - 3.0f) << "reached the edge";
    EXPECT_LT(farthest, half) << "never past it";
    EXPECT_GT(race_.Sim().Events().SoundCount(), 0u) << "hit the edge";
}

TEST(RaceTickTest, WheelsOnTheGroundRarelyScanTheWholeMesh)
{
    // 800 steps of 6 riders walk 9600 wheels; only a move along a triangle's edge finds no
    // edge to cross.
    TestRace race(6);
    // 6 riders × 800 steps × 2 wheels gives 9600 wheel updates, so fewer than 96 fallbacks means
    // under one in a hundred.
    race.RunTo(800, 3);
    EXPECT_LT(race.Sim().GroundFallbacks(), 96u);
}

// Each step takes 40 ms of frame clock. The first call runs one step, advancing both clocks by 40
// and the input tick by 1. A call with no new time runs none, and 200 more ms give 200 / 40 = 5
// steps, 6 in all.
TEST(RaceTickTest, TheFirstCallRunsOneStepAndMovesTheClocksOn)
{
    TestRace race(1);
    RaceClockWords& clock = race.Clock();
    race.Sim().Tick(std::span(race.Bikes()), 1, 1, 2, clock);
    EXPECT_EQ(race.Sim().TicksDone(), 1u);
    EXPECT_EQ(clock.frameClockMs, 40u);
    EXPECT_EQ(clock.raceClockMs, 40u);
    EXPECT_EQ(clock.inputTick, 1u);

    race.Sim().Tick(std::span(race.Bikes()), 1, 1, 2, clock);
    EXPECT_EQ(race.Sim().TicksDone(), 1u) << "no time passed";
    clock.frameClockMs += 200;
    race.Sim().Tick(std::span(race.Bikes()), 1, 1, 2, clock);
    EXPECT_EQ(race.Sim().TicksDone(), 6u) << "200 ms: five steps";
}

// Bike 1 must be unchanged byte for byte after 10 steps. Bike 2 starts down with kinetic energy ½
// m v², where v = 5 m/s and v² = 25. Its engine and throttle drop to 0 while it slides on along
// +x, hardly moves in z and slows.
TEST(RaceTickTest, InactiveRidersAreSkippedAndFallenOnesOnlySlideAndRunDown)
{
    TestRace race(3);
    auto& bikes = race.Bikes();
    bikes[1].flags = bike_flags::kInactive;
    bikes[2].flags = bike_flags::kDown;
    bikes[2].engineRpm = 100.0f;
    bikes[2].throttle = 1.0f;
    bikes[2].crashTimer = 10.0f;
    bikes[2].speed = 5.0f;
    bikes[2].velocity = {5.0f, 0.0f, 0.0f};
    bikes[2].crashEnergy = 0.5f * bikes[2].setup.mass * 25.0f;
    const BikeRecord inactive = bikes[1];
    const float fallenX = bikes[2].positionX;
    const float fallenZ = bikes[2].positionZ;
    race.RunTo(10, 1);
    EXPECT_EQ(std::memcmp(&inactive, &bikes[1], sizeof inactive), 0);
    EXPECT_EQ(bikes[2].engineRpm, 0.0f);
    EXPECT_EQ(bikes[2].throttle, 0.0f);
    EXPECT_GT(bikes[2].positionX, fallenX) << "the fallen bike slides on";
    EXPECT_NEAR(bikes[2].positionZ, fallenZ, 0.5f);
    EXPECT_LT(bikes[2].speed, 5.0f);
}

TEST(RaceTickTest, PublishesThePlayersSpeedForTheInputStep)
{
    TestRace race(1);
    PlayerInputState state;
    // After each run the state mirrors bike 0's speed and its set-up's steering rate. A
    // steeringAid set between runs shows only after the next step has run.
    race.Sim().SetPlayerInputState(&state);
    race.RunTo(100, 7);
    EXPECT_EQ(state.Speed(), race.Bikes()[0].speed);
    EXPECT_EQ(state.SteeringRate(), race.Bikes()[0].setup.steeringRate);
    EXPECT_FALSE(state.SteeringAid());
    race.Bikes()[0].steeringAid = 1;
    race.RunTo(101, 7);
    EXPECT_TRUE(state.SteeringAid());
}
}  // namespace

namespace
{
// At rest from the start: the brake held for five seconds, then released.
InputFrame BrakeAtRest(uint32_t step)
{
    // 125 steps of 40 ms make the five seconds of braking; the clutch value stays 127 throughout.
    InputFrame frame;
    frame.clutch = 127;
    frame.throttleBrake = step < 125 ? -127 : 0;
    return frame;
}
}  // namespace

TEST(StandstillBrakeTest, HoldsTwoSecondsThenBacksUpUntilReleased)
{
    TestRace race(1);
    race.SetInputScript(BrakeAtRest);
    race.Restart();
    const BikeRecord& bike = race.Bikes()[0];
    const float startX = bike.positionX;
    const float startZ = bike.positionZ;
    const auto moved = [&] { return std::hypot(bike.positionX - startX, bike.positionZ - startZ); };

    // 50 steps (2 s) hold the bike within 0.02. By step 100 (4 s) it has backed about 2 m, that is
    // 2 s at 1 m/s, towards -z, which is backwards at heading 0.
    race.RunTo(50, 1);
    EXPECT_LT(moved(), 0.02f) << "two seconds on the brake hold the bike";
    race.RunTo(100, 1);
    // Held longer, the brake pushes the bike back at 1 m/s, its heading unchanged.
    EXPECT_NEAR(moved(), 2.0f, 0.1f);
    EXPECT_LT(bike.positionZ, startZ);
    EXPECT_FLOAT_EQ(bike.heading, 0.0f);
    // The brake ends at step 125, and the distance measured at step 130 must hold to within 0.02
    // through step 200.
    race.RunTo(130, 1);
    const float released = moved();
    race.RunTo(200, 1);
    EXPECT_NEAR(moved(), released, 0.02f) << "letting go stops it";
}

namespace
{
struct FeedbackCase
{
    const char* name;
    int32_t frontSurface;
    float rumble;  // per m/s of speed; 0: none, and no random number taken
    float acceleration;
    float steer;
};

class ForceFeedbackTest : public testing::TestWithParam<FeedbackCase>
{
};

// Seeds, draws three offset random values, then reseeds so PlayerForceFeedback sees the same
// sequence. At 20 m/s the lateral base is (3000 + 126 × 20) × steer = 5520 × steer, and braking
// doubles the 1200 per m/s² along. Asphalt gives 2400 along and 1104 across, plus noise × 20 ×
// 0.003. The draw after the call equals noise[2] when two values were used and noise[0] when none
// were.
TEST_P(ForceFeedbackTest, BrakingAndSteeringWithTheRoadsRumbleByTheGroundUnderTheFrontWheel)
{
    const FeedbackCase& c = GetParam();
    constexpr float kSpeed = 20.0f;
    constexpr uint32_t kSeed = 4711;
    RuntimeSeed(kSeed);
    std::array<float, 3> noise{};
    for (float& value : noise)
    {
        value = static_cast<float>(RuntimeRand() - 16384);
    }
    RuntimeSeed(kSeed);
    BikeRecord bike{};
    bike.speed = kSpeed;
    bike.acceleration = c.acceleration;
    bike.steer = c.steer;
    bike.frontSurface.surfaceClass = c.frontSurface;
    const ForceFeedback feedback = PlayerForceFeedback(bike);
    const float along = c.acceleration * 1200.0f * (c.acceleration < 0.0f ? 2.0f : 1.0f);
    const float across = (3000.0f + 126.0f * kSpeed) * c.steer;
    EXPECT_TRUE(feedback.active);
    EXPECT_NEAR(feedback.longitudinal, along + noise[0] * kSpeed * c.rumble, 0.01f);
    EXPECT_NEAR(feedback.lateral, across + noise[1] * kSpeed * c.rumble, 0.01f);
    EXPECT_EQ(static_cast<float>(RuntimeRand() - 16384), noise[c.rumble > 0.0f ? 2 : 0])
        << "a random number each, and none without rumble";
}

// Each case's name becomes the test's suffix. PitLane and OffTheGround have no rumble, so they
// check that no random value is used.
INSTANTIATE_TEST_SUITE_P(Table, ForceFeedbackTest,
                         testing::Values(FeedbackCase{"Asphalt", 4, 0.003f, 2.0f, 0.2f},
                                         FeedbackCase{"GrassBraking", 3, 0.01f, -1.5f, -0.1f},
                                         FeedbackCase{"Gravel", 1, 0.03f, 0.5f, 0.0f},
                                         FeedbackCase{"PitLane", 5, 0.0f, 1.0f, 0.3f},
                                         FeedbackCase{"OffTheGround", -1, 0.0f, -2.0f, 0.3f}),
                         [](const testing::TestParamInfo<FeedbackCase>& info)
                         { return info.param.name; });

// Along is -10 × 1200 × 2 = -24000 and across is (3000 + 126 × 30) × 1 = 6780. Their length, about
// 24939, is scaled down to 10000 with the ratio kept. Surface 5 adds no rumble.
TEST(ForceFeedbackClampTest, AStrongerPullKeepsItsDirectionAtTenThousand)
{
    BikeRecord bike{};
    bike.speed = 30.0f;
    bike.acceleration = -10.0f;  // -24000 along
    bike.steer = 1.0f;           // 6780 across
    bike.frontSurface.surfaceClass = 5;
    const ForceFeedback feedback = PlayerForceFeedback(bike);
    EXPECT_NEAR(std::hypot(feedback.longitudinal, feedback.lateral), 10000.0f, 0.5f);
    EXPECT_NEAR(feedback.lateral / feedback.longitudinal, 6780.0f / -24000.0f, 1e-5f);
}
}  // namespace
