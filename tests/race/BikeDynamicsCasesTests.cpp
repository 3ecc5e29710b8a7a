// One rider's dynamics step by step on a flat field, each case set up and run to the figure the
// riding must reach: the falls the dynamics ask for (a sliding front or rear, a deep lean on
// the grass, a wheelie held too long, a wheel off the ground), the slipstream, the steering
// aid's modes, the road's bumps, the tyres' heat, a slide sideways, the top gear, and an engine
// that overheats.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/world/Region.h"
#include "core/world/WorldObject.h"
#include "race/ChannelList.h"
#include "race/InputRing.h"
#include "race/RaceContext.h"
#include "race/RaceEvents.h"
#include "race/SkidMarks.h"
#include "race/dynamics/DynamicsContext.h"
#include "race/ground/GroundQuery.h"
#include "race/standings/HeadlessStandingsHooks.h"
#include "tests/race/support/TestRace.h"
#include "tests/support/RegionRecords.h"

namespace
{
constexpr uint32_t kPlayer = 0;
constexpr uint32_t kOther = 1;
constexpr float kGrassX = -195.0f;  // inside the field's grass strip along its west edge
constexpr float kEdgeX = 200.0f;    // the field's east edge, beyond it no ground

// Two riders on the test field, the player at the controls of the inputs given; a race's
// standings around them. Each Step runs one rider's dynamics alone, as the tick would.
class DynamicsRig
{
public:
    DynamicsRig()
        : race_(std::make_unique<RaceContext>("records.cpr")),
          ground_(TestGround(TestRace::kGroundWidth, TestRace::kGroundLength, 10.0f)),
          channels_(std::make_unique<ChannelList>()),
          skidMarks_(std::make_unique<SkidMarkRing>()),
          inputRing_(std::make_unique<InputRing>())
    {
        params = TestParameters();
        params.fallsEnabled = params.slideFallsEnabled = true;
        query_.triangleList = &ground_.Mesh();
        rings_[kPlayer] = inputRing_.get();
        Place(kPlayer, 0.0f, 0.0f, 0.0f, 20.0f);
        Place(kOther, 0.0f, 50.0f, 0.0f, 20.0f);
        Bike(kOther).raceStatus = 9;
        StandingsSession session;
        session.isRace = true;
        session.laps = 5;
        session.riderCount = 2;
        session.inRace = {1, 1};
        session.playerRider = kPlayer;
        race_->race.riderCount = 2;
        race_->standings.gridOrder = {1, 2};
        race_->standings.ResetForRace(session, standingsHooks_);
    }

    BikeRecord& Bike(uint32_t rider) { return race_->bikes[rider]; }
    RacingLine& Line() { return race_->race; }
    RaceStandings& Standings() { return race_->standings; }
    RaceEvents& Events() { return events_; }

    // Riding at (x, z) along heading at speed in third gear, its tyres and machine as new.
    void Place(uint32_t rider, float x, float z, float heading, float speed)
    {
        BikeRecord& bike = Bike(rider);
        PrepareBike(bike, rider, x, z, heading, ground_.Mesh());
        bike.speed = speed;
        bike.kineticEnergy = 0.5f * bike.setup.mass * speed * speed;
        bike.velocity = {speed * std::sin(heading), 0.0f, speed * std::cos(heading)};
        bike.course = heading;
        bike.gear = 3;
        bike.clutch = 1.0f;
        bike.shiftTimer = 1.0f;
    }
    void Inputs(InputFrame frame) { inputs_ = frame; }
    void Distance(float metres)
    {
        pairs_[kPlayer][kOther] = pairs_[kOther][kPlayer] = metres * metres;
    }

    // The rider's dynamics of the next step.
    void Step(uint32_t rider = kPlayer)
    {
        inputRing_->Publish(step_, inputs_);
        DynamicsContext context{params,     race_->race,
                                query_,     std::span(race_->bikes).first(2),
                                pairs_,     rings_,
                                *channels_, *skidMarks_,
                                events_,    &race_->standings,
                                nullptr,    step_,
                                0,          0.04f * static_cast<float>(step_),
                                0.35f,      0.85f,
                                2,          random1,
                                random2,    kPlayer,
                                0};
        StepBike(context, rider);
        channels_->Clear();
        ++step_;
    }
    // On the grass along the field's west edge, the wheels already on it.
    void OnTheGrass(uint32_t rider)
    {
        Place(rider, kGrassX, 0.0f, 0.0f, 20.0f);
        Bike(rider).frontSurface.surfaceClass = Bike(rider).rearSurface.surfaceClass = 3;
    }
    // Steps until the rider's dynamics ask for the fall; the steps taken, 0 when none did.
    float StepsToCrashRequest(int32_t request, uint32_t limit, uint32_t rider = kPlayer)
    {
        for (uint32_t steps = 1; steps <= limit; ++steps)
        {
            Step(rider);
            if (Bike(rider).crashRequest == request)
            {
                return static_cast<float>(steps);
            }
        }
        return 0.0f;
    }

    RaceParameters params;
    uint32_t random1 = 16384;
    uint32_t random2 = 32767;

private:
    std::unique_ptr<RaceContext> race_;
    HeadlessStandingsHooks standingsHooks_{race_->attrition, race_->race, race_->riderProfiles};
    BoundGround ground_;
    GroundQuery query_;
    PairDistances pairs_{};
    std::array<const InputRing*, kRiderCount> rings_{};
    std::unique_ptr<ChannelList> channels_;
    std::unique_ptr<SkidMarkRing> skidMarks_;
    std::unique_ptr<InputRing> inputRing_;
    RaceEvents events_;
    InputFrame inputs_{.clutch = 127};
    uint32_t step_ = 0;
};

// The automatic steer the aid starts from: towards the rider's steering radius.
float AutomaticSteer(const BikeRecord& bike, float speed)
{
    const float q =
        bike.setup.mass * speed * speed / ((bike.frontGrip + bike.rearGrip) * bike.aiSteerRadius);
    return std::asin(std::clamp(q, -1.0f, 1.0f) * 0.99999f) / bike.setup.steeringLock;
}

// The player in a steering-aid mode on a radius whose automatic steer is about +-0.2, its own
// steer input given; the steer it gets.
float AidedSteer(int32_t mode, float radius, int8_t input, float* automatic = nullptr)
{
    DynamicsRig rig;
    // The line's aid zone runs 20 m on from where the rider is.
    RacingLine& line = rig.Line();
    line.nodeCount = line.pitLaneFirstNode = line.pitLaneEndNode = line.linkLimit = 2;
    line.nodes[0].next = 1;
    line.nodes[0].stepLength = 19;
    line.aidZoneByNode[0] = 0x10;
    BikeRecord& bike = rig.Bike(kPlayer);
    rig.Place(kPlayer, 0.0f, 0.0f, 0.0f, 10.0f);
    bike.steeringAid = 1;
    bike.steeringAidMode = mode;
    bike.aiSteerRadius = radius;
    rig.Inputs({.steer = input, .throttleBrake = 20, .clutch = 127});
    rig.Step();
    if (automatic != nullptr)
    {
        *automatic = AutomaticSteer(bike, 10.0f);
    }
    return bike.steer;
}

struct DynamicsCase
{
    const char* name;
    float (*ride)();
    float figure;
    float tolerance;
};

class BikeDynamicsCaseTest : public testing::TestWithParam<DynamicsCase>
{
};

TEST_P(BikeDynamicsCaseTest, ReachesItsFigure)
{
    const DynamicsCase& c = GetParam();
    EXPECT_NEAR(c.ride(), c.figure, c.tolerance);
}

constexpr int8_t kFull = 127;

INSTANTIATE_TEST_SUITE_P(
    Table, BikeDynamicsCaseTest,
    testing::Values(
        // Braking hard in a deep lean on a cold front tyre, its load raised: the front slides
        // away on the fourth step.
        DynamicsCase{"FrontSlidesAway",
                     []
                     {
                         DynamicsRig rig;
                         rig.params.minimumTyreGrip = 0.1f;
                         rig.OnTheGrass(kPlayer);
                         BikeRecord& bike = rig.Bike(kPlayer);
                         bike.frontTyreHeat = bike.frontTyreHeatBase = 0.2f;
                         bike.brakeRampTimer = 0.2f;
                         bike.steer = 0.8f;
                         bike.frontLoad = 1.2f * bike.frontStaticLoad;
                         rig.Inputs({.steer = kFull, .throttleBrake = -kFull, .clutch = 127});
                         return rig.StepsToCrashRequest(4, 10);
                     },
                     4.0f, 0.0f},
        // Full throttle in a deep lean on a cold rear tyre: the rear slides away likewise.
        DynamicsCase{"RearSlidesAway",
                     []
                     {
                         DynamicsRig rig;
                         rig.params.minimumTyreGrip = 0.1f;
                         rig.OnTheGrass(kPlayer);
                         BikeRecord& bike = rig.Bike(kPlayer);
                         bike.rearTyreHeat = bike.rearTyreHeatBase = 0.5f;
                         bike.steer = 0.8f;
                         bike.rearLoad = 1.2f * bike.rearStaticLoad;
                         // In first gear, the engine turning as fast as the wheel drives it.
                         bike.gear = 1;
                         bike.engineSpeedSq = 0.35f;
                         rig.Inputs({.steer = kFull, .throttleBrake = kFull, .clutch = 127});
                         return rig.StepsToCrashRequest(3, 10);
                     },
                     4.0f, 0.0f},
        // Leant over on the grass at speed: down on the eleventh step.
        DynamicsCase{"LeanOnTheGrass",
                     []
                     {
                         DynamicsRig rig;
                         rig.OnTheGrass(kPlayer);
                         rig.Bike(kPlayer).steer = 0.6f;
                         rig.Inputs({.steer = 80, .throttleBrake = 40, .clutch = 127});
                         return rig.StepsToCrashRequest(2, 20);
                     },
                     11.0f, 0.0f},
        // The same on asphalt rides on.
        DynamicsCase{"LeanOnAsphalt",
                     []
                     {
                         DynamicsRig rig;
                         rig.Bike(kPlayer).steer = 0.6f;
                         rig.Inputs({.steer = 80, .throttleBrake = 40, .clutch = 127});
                         return rig.StepsToCrashRequest(2, 20);
                     },
                     0.0f, 0.0f},
        // A wheelie at its limit with the lift button held: over after 2.5 s, on step 63, and
        // the rider out of the race.
        DynamicsCase{"WheelieHeldTooLong",
                     []
                     {
                         DynamicsRig rig;
                         BikeRecord& bike = rig.Bike(kOther);
                         bike.frontLift = -0.6f;
                         bike.liftButton = 1;
                         bike.throttle = 1.0f;
                         const float steps = rig.StepsToCrashRequest(5, 80, kOther);
                         EXPECT_EQ(rig.Standings().sessionRanks[kOther], -6);
                         return steps;
                     },
                     63.0f, 0.0f},
        // Riding off the edge of the ground the front wheel asks for a fall, with an impact;
        // without falls there is only the knock.
        DynamicsCase{"FrontWheelOffTheGround",
                     []
                     {
                         DynamicsRig rig;
                         rig.Place(kPlayer, kEdgeX - 1.0f, 0.0f, 1.5707964f, 10.0f);
                         rig.Step();
                         EXPECT_EQ(rig.Events().SoundCount(), 1u);
                         return static_cast<float>(rig.Bike(kPlayer).crashRequest);
                     },
                     3.0f, 0.0f},
        DynamicsCase{"OffTheGroundWithoutFalls",
                     []
                     {
                         DynamicsRig rig;
                         rig.params.fallsEnabled = false;
                         rig.Place(kPlayer, kEdgeX - 1.0f, 0.0f, 1.5707964f, 10.0f);
                         rig.Step();
                         EXPECT_EQ(rig.Events().SoundCount(), 1u);
                         return static_cast<float>(rig.Bike(kPlayer).crashRequest);
                     },
                     -1.0f, 0.0f},
        // 3 m behind a rider at 40 m/s: k = (9 / 10^2)^(1/4), its share of the drag gone.
        DynamicsCase{"Slipstream",
                     []
                     {
                         DynamicsRig rig;
                         rig.Place(kOther, 0.0f, 3.0f, 0.0f, 40.0f);
                         rig.Distance(3.0f);
                         rig.Step();
                         EXPECT_EQ(rig.Bike(kPlayer).slipstreamRider, static_cast<int32_t>(kOther));
                         return rig.Bike(kPlayer).slipstreamFactor;
                     },
                     1.0f - std::sqrt(0.3f), 1e-4f},
        DynamicsCase{"NoSlipstreamBeside",
                     []
                     {
                         DynamicsRig rig;
                         rig.Place(kOther, 3.0f, 0.0f, 0.0f, 40.0f);
                         rig.Distance(3.0f);
                         rig.Step();
                         return rig.Bike(kPlayer).slipstreamFactor;
                     },
                     1.0f, 0.0f},
        // The steering aid's modes against the player's input, from an automatic steer
        // towards the radius.
        DynamicsCase{"AidMode3TakesALesserInput", [] { return AidedSteer(3, 40.0f, 13); },
                     13.0f / 127.0f, 1e-6f},
        DynamicsCase{"AidMode3StraightensAgainstTheInput", [] { return AidedSteer(3, -40.0f, 13); },
                     0.0f, 0.0f},
        DynamicsCase{"AidMode2FollowsAnInputTheSameWay", [] { return AidedSteer(2, 40.0f, 15); },
                     15.0f / 127.0f, 1e-6f},
        DynamicsCase{"AidMode2StraightensAgainstTheInput", [] { return AidedSteer(2, 40.0f, -13); },
                     0.0f, 0.0f},
        // A rider who does not steer rides the aid's steer, and one who steers its way gets no
        // more than it, either way.
        DynamicsCase{"AidMode3BoundsASteerItsWayToTheLeft",
                     []
                     {
                         float automatic = 0.0f;
                         const float steer = AidedSteer(3, -80.0f, -kFull, &automatic);
                         return steer - automatic;
                     },
                     0.0f, 1e-6f},
        DynamicsCase{"AidMode2BoundsASteerItsWayToTheRight",
                     []
                     {
                         float automatic = 0.0f;
                         const float steer = AidedSteer(2, 80.0f, kFull, &automatic);
                         return steer - automatic;
                     },
                     0.0f, 1e-6f},
        DynamicsCase{"AidMode3SteersARiderWhoDoesNot",
                     []
                     {
                         float automatic = 0.0f;
                         const float steer = AidedSteer(3, 80.0f, 0, &automatic);
                         return automatic > 0.05f ? steer - automatic : 1.0f;
                     },
                     0.0f, 1e-6f},
        DynamicsCase{"AidMode2SteersARiderWhoDoesNot",
                     []
                     {
                         float automatic = 0.0f;
                         const float steer = AidedSteer(2, -80.0f, 0, &automatic);
                         return automatic < -0.05f ? steer - automatic : 1.0f;
                     },
                     0.0f, 1e-6f},
        DynamicsCase{"AidMode1HalfAidedOverTwentyMetres",
                     []
                     {
                         float automatic = 0.0f;
                         const float steer = AidedSteer(1, 40.0f, 0, &automatic);
                         return steer - 0.5f * automatic;
                     },
                     0.0f, 1e-5f},
        // A bump begins where the gap runs out, its length from the step's first random word.
        DynamicsCase{"BumpLength",
                     []
                     {
                         DynamicsRig rig;
                         rig.Bike(kPlayer).bumpGap = 0.1f;
                         rig.Step();
                         return rig.Bike(kPlayer).bumpLength;
                     },
                     1.0f + 0.5f * 1.1f, 1e-5f},
        DynamicsCase{"BumpTopHalfway",
                     []
                     {
                         DynamicsRig rig;
                         BikeRecord& bike = rig.Bike(kPlayer);
                         bike.bumpGap = 0.0f;
                         bike.bumpLength = 2.0f;
                         bike.bumpRemaining = 1.2f;
                         bike.bumpAmplitude = 0.01f;
                         rig.Step();
                         return bike.bumpHeight;
                     },
                     0.02f, 1e-7f},
        // Tyre heat over the wear: at its best at wear x rate 1, down to the track's least grip
        // once worn out.
        DynamicsCase{"TyreAtItsBest",
                     []
                     {
                         DynamicsRig rig;
                         rig.Bike(kPlayer).frontTyreWear = 100.0f;
                         rig.Step();
                         return rig.Bike(kPlayer).frontTyreHeat;
                     },
                     1.1f, 1e-4f},
        DynamicsCase{"TyreWornOut",
                     []
                     {
                         DynamicsRig rig;
                         rig.Bike(kPlayer).frontTyreWear = 300.0f;
                         rig.Step();
                         return rig.Bike(kPlayer).frontTyreHeat;
                     },
                     0.8f, 0.0f},
        DynamicsCase{"TyreWearsByGripAndAcceleration",
                     []
                     {
                         DynamicsRig rig;
                         rig.Inputs({.throttleBrake = kFull, .clutch = 127});
                         rig.Step();
                         const BikeRecord& bike = rig.Bike(kPlayer);
                         return bike.rearTyreWear /
                                (bike.rearGrip * std::fabs(bike.acceleration) * 0.04f);
                     },
                     0.001f, 1e-7f},
        // Sliding sideways beyond 1.35 rad the bike stops in the step; below it slides on.
        DynamicsCase{"SlideBeyondTheLimitStops",
                     []
                     {
                         DynamicsRig rig;
                         BikeRecord& bike = rig.Bike(kPlayer);
                         bike.velocity = {20.0f * std::sin(1.4f), 0.0f, 20.0f * std::cos(1.4f)};
                         rig.Inputs({.throttleBrake = 0, .clutch = 127});
                         rig.Step();
                         return bike.speed;
                     },
                     0.0f, 0.0f},
        DynamicsCase{"SlideWithinTheLimitGoesOn",
                     []
                     {
                         DynamicsRig rig;
                         BikeRecord& bike = rig.Bike(kPlayer);
                         bike.velocity = {20.0f * std::sin(1.3f), 0.0f, 20.0f * std::cos(1.3f)};
                         rig.Inputs({.throttleBrake = 0, .clutch = 127});
                         rig.Step();
                         return bike.speed > 15.0f ? 1.0f : 0.0f;
                     },
                     1.0f, 0.0f},
        // In top gear the up button only latches.
        DynamicsCase{"TopGearUpLatches",
                     []
                     {
                         DynamicsRig rig;
                         BikeRecord& bike = rig.Bike(kPlayer);
                         bike.gear = 6;
                         rig.Inputs({.throttleBrake = kFull,
                                     .clutch = 127,
                                     .buttons = InputFrame::kShiftUp});
                         rig.Step();
                         EXPECT_EQ(bike.shiftTimer, 1.0f) << "no gear change started";
                         return static_cast<float>(bike.gear * 10 + bike.shiftLatch);
                     },
                     61.0f, 0.0f},
        // With engine damage a computer rider whose own engine reaches 75 deg C retires; the
        // player rides on.
        DynamicsCase{"ComputerRidersEngineOverheats",
                     []
                     {
                         DynamicsRig rig;
                         rig.params.engineDamage = true;
                         BikeRecord& bike = rig.Bike(kOther);
                         bike.engineTemperature = 74.99f;
                         bike.heatFactor = 100.0f;
                         rig.Step(kOther);
                         rig.Step(kPlayer);
                         EXPECT_EQ(rig.Standings().sessionRanks[kPlayer], session_rank::kRacing);
                         EXPECT_EQ(bike.retirementFlag, 1);
                         return static_cast<float>(rig.Standings().sessionRanks[kOther]);
                     },
                     static_cast<float>(session_rank::kRetired), 0.0f}),
    [](const testing::TestParamInfo<DynamicsCase>& info) { return info.param.name; });
}  // namespace

namespace
{
// The height the step gives the seat and the cockpit, like the bike part's, is that of the
// point they turn about: their pivots move, their places on their parents stay.
TEST(BikeNodeTest, TheSeatAndTheCockpitTurnAboutAPointTheirHeightSetsAsTheBikePartDoes)
{
    ASSERT_TRUE(region::Reserve());
    DynamicsRig rig;
    BikeRecord& bike = rig.Bike(kPlayer);
    auto* part = NewRegionRecords<WorldObject>();
    auto* seat = NewRegionRecords<WorldObject>();
    auto* cockpit = NewRegionRecords<WorldObject>();
    part->placement.y = 0.013f;
    bike.links.bikePart.set(part);
    bike.links.seat.set(seat);
    bike.links.furtherBikeNodes[0].set(cockpit);
    bike.rearLift = -0.1f;  // a stoppie: the tail up
    rig.Inputs({.throttleBrake = -kFull, .clutch = 127});
    rig.Step();
    ASSERT_LT(bike.rearLift, 0.0f);
    const float height = bike.rearLift * -0.5f + 0.05f;
    for (const WorldObject* node : {seat, cockpit})
    {
        EXPECT_FLOAT_EQ(node->pivot.y, height);
        EXPECT_EQ(node->placement.y, 0.0f) << "standing where it was attached";
    }
    EXPECT_FLOAT_EQ(part->pivot.y, bike.setup.frontTyreRadius) << "the front axle";
    EXPECT_FLOAT_EQ(part->pivot.z, bike.frontContactOffset);
    EXPECT_EQ(part->placement.y, 0.013f);
}
}  // namespace
