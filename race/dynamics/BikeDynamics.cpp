// Control inputs, engine and gearbox, tyre forces and the friction circle, slipstream,
// kinetic energy, heading and velocity: the first half of a rider's step.

#include "race/dynamics/BikeDynamics.h"

#include <algorithm>
#include <cmath>

#include "core/util/MathUtils.h"
#include "race/InputRing.h"
#include "race/RacingLine.h"
#include "race/SimMath.h"
#include "race/standings/RaceStandings.h"

namespace dynamics
{
namespace
{
// Scales a raw input of 127 to 1 and -127 to -1.
constexpr float kInput = 1.0f / 127.0f;
// Time after a shift during which another shift is refused and RunEngine gives no torque.
constexpr float kShiftTime = 0.12f;
constexpr uint32_t kMaxGear = 6;
// Each engine curve entry covers 100 rpm: 8350 rpm reads entry 83.
constexpr float kRpmPerCurvePoint = 100.0f;
constexpr int32_t kStatusPlayer = 0;
// Race statuses from this value up steer by AutomaticSteer alone, with no input combined.
constexpr uint32_t kFirstAutomaticStatus = 7;

bool StartReleased(const DynamicsContext& context)
{
    return context.step >= context.raceStartTick;
}

void Shift(BikeRecord& bike, uint8_t buttons)
{
    const bool up = (buttons & InputFrame::kShiftUp) != 0;
    const bool down = (buttons & InputFrame::kShiftDown) != 0;
    // Releasing both buttons clears the latch, so a held button shifts at most once.
    if (!up && !down)
    {
        bike.shiftLatch = 0;
        return;
    }
    if (bike.shiftTimer <= kShiftTime || bike.shiftLatch != 0)
    {
        return;
    }
    bike.shiftLatch = 1;
    // Pressing up in top gear changes nothing and does not restart the shift timer; with an
    // automatic gearbox the latch is still set but the gear is never changed here.
    const int32_t gear = std::clamp(bike.gear + (up ? 1 : -1), 1, static_cast<int32_t>(kMaxGear));
    if (bike.autoGearbox == 0 && gear != bike.gear)
    {
        bike.gear = gear;
        bike.shiftTimer = 0.0f;
    }
}

// The line node the rider's target maps to on the main line: branch nodes follow their
// links down to it; a link that leads nowhere falls back to the node beside.
uint32_t MainLineNodeOf(const RacingLine& line, uint32_t target)
{
    // Nodes below pitLaneFirstNode form the main line; nodes from it up are branch nodes.
    const uint32_t mainCount = line.pitLaneFirstNode;
    uint32_t node = target;
    if (node >= line.nodeCount || mainCount == 0)
    {
        return 0;
    }
    if (node < mainCount)
    {
        return node;
    }
    const RacingLineNode& first = line.nodes[node];
    // The side chosen at the first node, the link with the smaller index, is used for every hop.
    const bool viaSide0 = first.sideLink0 < first.sideLink1;
    // hops is bounded by nodeCount, so a cycle of branch links still ends the loop.
    for (uint32_t hops = 0; node >= mainCount && hops < line.nodeCount; ++hops)
    {
        const uint32_t link = viaSide0 ? line.nodes[node].sideLink0 : line.nodes[node].sideLink1;
        if (link >= line.linkLimit || link >= line.nodeCount)
        {
            break;
        }
        node = link;
    }
    // Still on a branch after the walk, CanonicalNode picks the node; anything not on the main
    // line ends as node 0.
    if (node >= mainCount)
    {
        node = line.CanonicalNode(static_cast<uint16_t>(node));
    }
    return node < mainCount ? node : 0;
}

// Metres of steering-aid zone "on the line" ahead of the node, at most 40.
float AidZoneAhead(const RacingLine& line, uint32_t node)
{
    float length = 0.0f;
    // Walks forward while a node's 0x30 bits read 0x10, adding stepLength + 1 metres per node,
    // until 40 metres or a node outside the zone.
    for (uint32_t hops = 0; hops < line.pitLaneFirstNode && length < 40.0f; ++hops)
    {
        if (node >= line.aidZoneByNode.size() || (line.aidZoneByNode[node] & 0x30) != 0x10)
        {
            break;
        }
        length += 1.0f + static_cast<float>(line.nodes[node].stepLength);
        node = line.nodes[node].next;
    }
    return std::min(length, 40.0f);
}

float AutomaticSteer(const BikeRecord& bike)
{
    const float v = bike.speed;
    // The steer is asin of m v^2 over total grip times aiSteerRadius, as a share of steeringLock:
    // mass 200, speed 10 and a divisor of 40000 give asin(0.5). The divisor is kept off zero with
    // its sign, and 0.99999 keeps asin off its ends.
    float divisor = (bike.frontGrip + bike.rearGrip) * bike.aiSteerRadius;
    if (std::fabs(divisor) < 1e-7f)
    {
        divisor = divisor < 0.0f ? -1e-7f : 1e-7f;
    }
    const float q = std::clamp(bike.setup.mass * v * v / divisor, -1.0f, 1.0f);
    return sim::Asin(q * 0.99999f) / bike.setup.steeringLock;
}

float CombineWithInput(const DynamicsContext& context, const BikeRecord& bike, float steer,
                       float input, uint32_t mainNode)
{
    // No aid, or aid mode 0, leaves the rider's input as it is.
    if (bike.steeringAid == 0 || bike.steeringAidMode == 0)
    {
        return input;
    }
    // In the aid's zone a rider who does not steer rides the aid's steer, and one who steers its
    // way gets no more than the aid's steer, on either side; against it the rules below hold.
    if (bike.steeringAidMode >= 2)
    {
        if (input == 0.0f)
        {
            return steer;
        }
        if (input * steer > 0.0f)
        {
            return steer > 0.0f ? std::min(steer, input) : std::max(steer, input);
        }
    }
    switch (bike.steeringAidMode)
    {
        case 3:
            // Mode 3: with a positive aid steer the smaller of the two is taken; otherwise
            // positive input gives 0 and negative input passes.
            if (steer > 0.0f)
            {
                return std::min(steer, input);
            }
            return input >= 0.0f ? 0.0f : input;
        case 2:
            // Mode 2: with a positive aid steer, a non-positive input gives 0; otherwise the
            // larger of aid steer and input is taken.
            if (steer > 0.0f)
            {
                return input > 0.0f ? input : 0.0f;
            }
            return std::max(steer, input);
        default:
        {
            const float zone = AidZoneAhead(context.line, mainNode);
            // Blend by zone length: no zone gives the aid's steer alone, 40 m the input alone; 10
            // m with input 1 and steer 0 gives 0.25.
            return (input * zone + (40.0f - zone) * steer) * 0.025f;
        }
    }
}
}  // namespace

float WrapSigned(float angle)
{
    // Brings an angle into [-pi, pi] by whole turns, one turn per pass.
    while (angle > kPi)
    {
        angle -= kTwoPi;
    }
    while (angle < -kPi)
    {
        angle += kTwoPi;
    }
    return angle;
}

float WrapPositive(float angle)
{
    // Range [0, 2pi): 2pi maps to 0, -0.1 to 2pi - 0.1.
    while (angle >= kTwoPi)
    {
        angle -= kTwoPi;
    }
    while (angle < 0.0f)
    {
        angle += kTwoPi;
    }
    return angle;
}

void ReadControls(DynamicsContext& context, uint32_t rider, BikeRecord& bike, StepScratch& step)
{
    // The current steer stands as the input when there is no ring or frame, or when raceStatus is
    // above 1.
    step.steerInput = bike.steer;
    const InputRing* ring = context.inputRings[rider];
    if (bike.raceStatus > 1 || ring == nullptr)
    {
        return;
    }
    const std::optional<InputFrame> frame = ring->Read(context.step);
    if (!frame)
    {
        return;
    }
    const int32_t throttleBrake = frame->throttleBrake;
    // One signed axis carries both: positive drives the throttle, zero or negative the brake; 64
    // gives throttle about 0.504, -127 gives brake 1.
    if (bike.throttleCut == 0)
    {
        bike.throttle = throttleBrake >= 1 ? static_cast<float>(throttleBrake) * kInput : 0.0f;
        bike.brake = throttleBrake >= 1 ? 0.0f : static_cast<float>(-throttleBrake) * kInput;
    }
    else
    {
        bike.throttle = 0.0f;
        // With throttle cut the brake can only rise: it keeps the larger of its last value and the
        // input.
        bike.brake = std::max(bike.brake, static_cast<float>(-throttleBrake) * kInput);
    }
    if (!StartReleased(context))
    {
        // Before the start tick steering and clutch stay at zero, though throttle and brake are
        // already read.
        step.steerInput = 0.0f;
        bike.clutch = 0.0f;
        return;
    }
    step.steerInput = static_cast<float>(frame->steer) * kInput;
    if (bike.autoClutch == 0)
    {
        bike.clutch = static_cast<float>(frame->clutch) * kInput;
    }
    Shift(bike, frame->buttons);
    // Both button states follow the wheelie control: the look-back control is the camera's.
    const int32_t wheelie = (frame->buttons & InputFrame::kWheelie) != 0 ? 1 : 0;
    bike.liftButton = wheelie;
    bike.wheelieButton = wheelie;
}

void Prepare(DynamicsContext& context, BikeRecord& bike, StepScratch& step)
{
    bike.effectLevels.fill(0.0f);
    // The main node serves for grip here and for slope in MoveAlongCourse; a target that maps
    // nowhere gives node 0.
    step.mainNode = MainLineNodeOf(context.line, bike.aiTargetNode);
    const RacingLineNode& node = context.line.nodes[step.mainNode];
    // Absolute value of the node's line equation, which is the distance from the line when (edgeA,
    // edgeB) has unit length.
    const float distance =
        std::fabs(node.edgeA * bike.positionX + node.edgeB * bike.positionZ + node.edgeC);
    bike.lineDistance = distance;
    const float loss = context.params.surfaces.weatherFactor;
    // Grip loss ramps from none at 0.5 m off the line to the full weatherFactor at 2 m: at 1.25 m
    // with factor 0.3 the grip factor is 0.85.
    if (distance < 0.5f)
    {
        bike.surfaceGripFactor = 1.0f;
    }
    else if (distance <= 2.0f)
    {
        bike.surfaceGripFactor = 1.0f - (distance - 0.5f) * 0.666666f * loss;
    }
    else
    {
        bike.surfaceGripFactor = 1.0f - loss;
    }

    // Speed is floored so stepsPerMetre, a division by speed, stays finite.
    if (bike.speed < 0.01f)
    {
        bike.speed = 0.01f;
    }
    step.previousSpeed = bike.speed;
    step.ds = bike.speed * kDt;
    step.stepsPerMetre = kStepsPerSecond / bike.speed;
    // The negated test also catches NaN.
    if (!(step.ds > 0.0f))
    {
        step.ds = 0.0004f;
        step.stepsPerMetre = 2500.0f;
    }
    // Counts while a player holds the brake hard at a stop after the start; past 2 s RunEngine and
    // MoveAlongCourse switch to standstill handling.
    const bool standing = bike.speed <= 0.1f && bike.brake >= 0.8f && StartReleased(context) &&
                          bike.raceStatus == kStatusPlayer;
    bike.standstillBrakeTimer = standing ? bike.standstillBrakeTimer + kDt : 0.0f;

    bike.frontGrip = bike.frontSurface.grip * bike.frontGripWear * bike.frontTyreHeat *
                     bike.frontLoad * bike.surfaceGripFactor;
    bike.rearGrip = bike.rearSurface.grip * bike.rearGripWear * bike.rearTyreHeat * bike.rearLoad *
                    bike.surfaceGripFactor;

    // The brake bites progressively once held beyond its threshold.
    const BikeSetup& setup = bike.setup;
    const float threshold = std::min(setup.tuningValue1, setup.brakeValueA);
    const float rampTime = std::max(setup.tuningValue2, setup.brakeValueB);
    // Above threshold the excess is scaled by the ramp fraction squared: threshold 0.5, ramp half
    // done and brake 0.9 give 0.4 * 0.25 + 0.5 = 0.6.
    if (bike.brake >= threshold)
    {
        bike.brakeRampTimer = std::min(bike.brakeRampTimer + kDt, rampTime);
        const float ramp = rampTime > 0.0f ? bike.brakeRampTimer / rampTime : 1.0f;
        step.effectiveBrake = (bike.brake - threshold) * (ramp * ramp) + threshold;
    }
    else
    {
        // Below threshold the ramp unwinds at the rate it built up.
        bike.brakeRampTimer = std::max(bike.brakeRampTimer - kDt, 0.0f);
        step.effectiveBrake = bike.brake;
    }
    step.frontBrake = setup.frontBrakeFactor1 * setup.frontBrakeFactor2 * step.effectiveBrake;
    step.rearBrake = setup.rearBrakeFactor1 * setup.rearBrakeFactor2 * step.effectiveBrake;
}

void SteerAndGrip(DynamicsContext& context, BikeRecord& bike, StepScratch& step)
{
    const BikeSetup& setup = bike.setup;
    // A rate used up by speed holds the steering where it is.
    const float rate = std::max((setup.steeringRate - 0.015f * bike.speed) * kDt, 0.0f);
    float low = bike.steer <= 0.0f ? bike.steer - rate : bike.steer - 1.3f * rate;
    float high = bike.steer <= 0.0f ? bike.steer + 1.3f * rate : bike.steer + rate;
    low = std::clamp(low, -1.0f, 1.0f);
    high = std::clamp(high, -1.0f, 1.0f);

    float steer = bike.steer;
    // Automatic and aided riders start from the aid's steer; below kFirstAutomaticStatus the
    // rider's input is then combined in.
    if (bike.raceStatus >= kFirstAutomaticStatus || bike.steeringAid != 0)
    {
        steer = AutomaticSteer(bike);
    }
    if (bike.raceStatus < kFirstAutomaticStatus)
    {
        steer = CombineWithInput(context, bike, steer, step.steerInput, step.mainNode);
    }
    bike.steer = std::clamp(steer, low, high);

    // Each wheel's lateral force is its grip times the sine of the steered angle.
    const float side = sim::Sin(bike.steer * setup.steeringLock);
    step.frontLateral = bike.frontGrip * side;
    step.rearLateral = bike.rearGrip * side;
    const float v = bike.speed;
    if (v > 0.2f)
    {
        // The velocity can be longer than the speed once energy was lost off the ground.
        const float cosine = std::clamp(bike.velocity[2] / v, -1.0f, 1.0f);
        const float course = sim::Acos(cosine);
        // Acos gives 0 to pi from the z part; negative x moves the course to the other half turn,
        // so velocity (-1, 0) gives 3pi/2.
        bike.course = bike.velocity[0] < 0.0f ? kTwoPi - course : course;
        // Slip scales each wheel's grip by the sine of the angle between heading and course.
        const float slip = sim::Sin(bike.heading - bike.course);
        step.frontSlip = bike.frontGrip * slip;
        step.rearSlip = bike.rearGrip * slip;
    }
    else
    {
        bike.course = bike.heading;
        step.frontSlip = 0.0f;
        step.rearSlip = 0.0f;
    }
    // More than 1.35 rad between heading and course drops all kinetic energy.
    if (std::fabs(WrapSigned(bike.heading - bike.course)) > 1.35f)
    {
        bike.kineticEnergy = 0.0f;
    }
    // Kept from before the friction circle for the turn radius in MoveAlongCourse.
    step.frontLateralBefore = step.frontLateral;
    step.rearLateralBefore = step.rearLateral;
}

void RunEngine(DynamicsContext& context, uint32_t rider, BikeRecord& bike, StepScratch& step)
{
    const BikeSetup& setup = bike.setup;
    const RaceParameters& params = context.params;
    const float scale = setup.rpmScale;
    const float c = bike.clutch;
    const float wheel = bike.wheelEngineSpeed * bike.inverseRpmScale;
    // w is the squared relative wheel-driven engine speed that the clutch pulls the engine toward.
    const float w = wheel * wheel;
    float e = bike.engineSpeedSq;

    // Engine state is a squared speed; throttle raises it and friction, growing with speed
    // squared, lowers it, both scaled by 1 - c, the share of clutch not engaged.
    e += (1.0f - c) * setup.freeRevvingRate * bike.throttle * kDt;
    float n = SqrtFloat(e) * scale;
    const float relative = n * bike.inverseRpmScale;
    e -= (1.0f - c) * setup.engineFriction * relative * relative * kDt;
    // Floored at idle, pulled toward the wheel speed at rate c, then capped at 1.8.
    e = std::max(e, setup.idleFloor);
    e -= (e - w) * c * kDt;
    e = std::min(e, 1.8f);
    n = SqrtFloat(std::max(e, 0.0f)) * scale;

    float torque = 0.0f;
    // During a shift no torque is made and the engine is pulled toward the wheel speed by the full
    // clutch share in one step.
    if (bike.shiftTimer <= kShiftTime)
    {
        bike.shiftTimer += kDt;
        e -= (e - w) * c;
    }
    else
    {
        // Curve index at 100 rpm per entry, clamped to 200 entries; only positive torque is scaled
        // by throttle, so negative torque does not depend on it.
        const auto point = std::clamp(static_cast<int32_t>(n / kRpmPerCurvePoint), 0, 199);
        torque = bike.engineCurve[static_cast<size_t>(point)] * c;
        if (torque > 0.0f)
        {
            torque *= bike.throttle;
        }
    }
    bike.engineSpeedSq = e;
    bike.engineRpm = n;

    const size_t gearIndex = static_cast<size_t>(std::clamp(bike.gear, 1, 6) - 1);
    // Revving more than 500 rpm past peak torque with the clutch nearly engaged wears the current
    // gear, eight times faster above 15000 rpm.
    if (params.engineDamage && bike.raceStatus == kStatusPlayer &&
        n > bike.peakTorqueRpm + 500.0f && c > 0.9f)
    {
        bike.gearWear[gearIndex] -= n > 15000.0f ? 0.32f : 0.04f;
    }

    // The engine heats at the speed the clutch leaves it, not at the free-revving peak.
    const float turning = n * bike.inverseRpmScale;
    float t = bike.engineTemperature;
    // Heats with relative engine speed squared, cools toward air temperature with road speed, and
    // relaxes toward 60.
    t += bike.heatFactor * turning * turning * kDt;
    t -= (t - params.airTemperature) * bike.coolingRate * bike.speed * kDt;
    t -= (t - 60.0f) * 0.00012f;
    // Reaching either limit of 50 to 75 is noted before the clamp.
    const bool clamped = t <= 50.0f || t >= 75.0f;
    t = std::clamp(t, 50.0f, 75.0f);
    bike.engineTemperature = t;
    // Once: a rider already out or home keeps its place however hot its engine stays.
    RaceStandings* standings = context.standings;
    if (clamped && params.engineDamage && standings != nullptr &&
        standings->sessionRanks[rider] == session_rank::kRacing)
    {
        standings->RetireRider(rider, true);
    }
    // Deviation is 0.1 per degree below 60 and 0.08 above: 70 gives 0.8, cutting drive by 0.64 *
    // 0.07, about 4.5%.
    const float deviation = t <= 60.0f ? (60.0f - t) * 0.1f : (t - 60.0f) * 0.08f;

    if (torque > 0.0f)
    {
        torque *= bike.enginePowerFactor;
    }
    // Force is torque divided by speed; at or below 0.01 it is multiplied by 100, the value 1 /
    // speed has at 0.01.
    float drive = bike.speed <= 0.01f ? torque * 100.0f : torque * (1.0f / bike.speed);
    if (params.engineConditions)
    {
        drive *= 1.0f - deviation * deviation * 0.07f;
    }
    if (params.engineDamage && bike.gearWear[gearIndex] < 0.0f)
    {
        drive *= 0.01f;
    }
    step.drive = drive;
    bike.driveIntensity = drive * step.stepsPerMetre;

    // After 2 s of standstill braking the lateral forces are mirrored and braking cleared;
    // MoveAlongCourse then moves the bike slowly backward along its heading.
    if (bike.standstillBrakeTimer > 2.0f)
    {
        step.frontLateral = -step.frontLateral;
        step.rearLateral = -step.rearLateral;
        step.frontLateralBefore = step.frontLateral;
        step.rearLateralBefore = step.rearLateral;
        step.frontBrake = 0.0f;
        step.rearBrake = 0.0f;
    }
}

void ApplyFrictionCircle(DynamicsContext& context, BikeRecord& bike, StepScratch& step)
{
    // Demand is the vector length of all forces on the wheel; above grip each is scaled by grip /
    // demand: lateral 3 and brake 4 give demand 5, and grip 4 cuts all to 0.8.
    const float frontDemand =
        SqrtFloat(step.frontSlip * step.frontSlip + step.frontLateral * step.frontLateral +
                  step.frontBrake * step.frontBrake);
    bike.frontForceDemand = frontDemand;
    bike.frontGripUse = 1.0f;
    // A wheel without grip carries no force at all.
    if (bike.frontGrip <= 0.0f)
    {
        bike.frontGripReserve = 1.0f;
        step.frontSlip = step.frontLateral = step.frontBrake = 0.0f;
    }
    else
    {
        bike.frontGripReserve = frontDemand > 0.0f ? bike.frontGrip / frontDemand : 1e6f;
        if (frontDemand > bike.frontGrip)
        {
            const float cut = bike.frontGrip / frontDemand;
            step.frontSlip *= cut;
            step.frontLateral *= cut;
            step.frontBrake *= cut;
            bike.frontGripUse = cut;
        }
    }

    // The rear wheel also carries the drive force.
    const float rearDemand =
        SqrtFloat(step.drive * step.drive + step.rearSlip * step.rearSlip +
                  step.rearLateral * step.rearLateral + step.rearBrake * step.rearBrake);
    bike.rearForceDemand = rearDemand;
    bike.rearGripUse = 1.0f;
    if (bike.rearGrip <= 0.0f)
    {
        bike.rearGripReserve = 0.0f;
        step.drive = step.rearSlip = step.rearLateral = step.rearBrake = 0.0f;
    }
    else
    {
        bike.rearGripReserve = rearDemand > 0.0f ? bike.rearGrip / rearDemand : 100000.0f;
        if (rearDemand > bike.rearGrip)
        {
            const float cut = bike.rearGrip / rearDemand;
            step.drive *= cut;
            step.rearSlip *= cut;
            step.rearLateral *= cut;
            step.rearBrake *= cut;
            bike.rearGripUse = cut;
        }
    }
    step.lateralSum = step.rearLateralBefore + step.frontLateral;
    bike.frontLateralForce = step.frontLateral;
    bike.rearLateralForce = step.rearLateral;
    bike.frontBrakeForce = step.frontBrake;
    bike.rearBrakeForce = step.rearBrake;
    bike.driveForce = step.drive;

    // Hard braking or accelerating in a deep lean slides a wheel away.
    const bool leaning = std::fabs(bike.steer) > 0.7f && bike.speed > 10.0f;
    const bool mayFall = context.params.slideFallsEnabled && bike.raceStatus == kStatusPlayer;
    const bool frontSliding = leaning && bike.frontGripUse < context.classFactor &&
                              bike.brake > 0.9f && bike.frontLoad > bike.frontStaticLoad;
    bike.frontSlideCounter = frontSliding ? bike.frontSlideCounter + 1 : 0;
    if (mayFall && bike.frontSlideCounter > 3)
    {
        bike.crashRequest = 4;
    }
    const bool rearSliding = leaning && bike.rearGripUse < context.classFactor &&
                             bike.throttle > 0.9f && bike.rearLoad > bike.rearStaticLoad;
    bike.rearSlideCounter = rearSliding ? bike.rearSlideCounter + 1 : 0;
    if (mayFall && bike.rearSlideCounter > 3)
    {
        bike.crashRequest = 3;
    }
}

void Slipstream(DynamicsContext& context, uint32_t rider, BikeRecord& bike, StepScratch& step)
{
    // Finds the closest rider whose wake this bike sits in.
    float best = 1.0f;
    int32_t leader = static_cast<int32_t>(rider);
    bool found = false;
    for (uint32_t j = 0; j < context.records.size(); ++j)
    {
        const BikeRecord& other = context.records[j];
        // Reach grows with the other rider's speed: at 40 it is 10, and only riders nearer than
        // that count.
        const float reach = 0.25f * other.speed;
        const float distanceSquared = context.pairDistances[rider][j];
        if (j == rider || !(distanceSquared < reach * reach))
        {
            continue;
        }
        // A wedge behind the other rider, spanned by two arms either side of its tail.
        const float ux = reach * sim::Sin(other.course + 2.3f);
        const float uz = reach * sim::Cos(other.course + 2.3f);
        const float wx = reach * sim::Sin(other.course - 2.3f);
        const float wz = reach * sim::Cos(other.course - 2.3f);
        const float px = bike.positionX - other.positionX;
        const float pz = bike.positionZ - other.positionZ;
        const float determinant = ux * wz - uz * wx;
        if (determinant == 0.0f)
        {
            continue;
        }
        const float alpha = (px * wz - pz * wx) / determinant;
        const float beta = (ux * pz - uz * px) / determinant;
        if (!(alpha > 0.0f && alpha < 1.0f && beta > 0.0f && beta < 1.0f))
        {
            continue;
        }
        // k is the square root of distance over reach: half the reach gives drag 0.71, a tenth
        // gives 0.32.
        const float k = SqrtFloat(SqrtFloat(distanceSquared / (reach * reach)));
        if (!found || k < best)
        {
            best = k;
            leader = static_cast<int32_t>(j);
            found = true;
        }
    }
    // Without a wake the drag is untouched and slipstreamRider is the bike itself.
    step.dragMultiplier = found ? best : 1.0f;
    bike.slipstreamFactor = found ? 1.0f - best : 1.0f;
    bike.slipstreamRider = leader;
}

void MoveAlongCourse(DynamicsContext& context, BikeRecord& bike, StepScratch& step)
{
    const BikeSetup& setup = bike.setup;
    const float steerSize = std::fabs(bike.steer);
    // Rolling radii grow with steering and with speed above 70, and shrink below it.
    bike.frontRollingRadius = setup.frontTyreRadius + setup.frontRadiusGrowth * steerSize +
                              (bike.speed - 70.0f) * 0.0002f;
    bike.rearRollingRadius =
        setup.rearTyreRadius + setup.rearRadiusGrowth * steerSize + (bike.speed - 70.0f) * 0.0002f;

    const float v = bike.speed;
    const RacingLineNode& node = context.line.nodes[step.mainNode];
    const float rolling =
        setup.rearRollingCoefficient * bike.rearSurface.rollingFactor * bike.rearLoad +
        setup.frontRollingCoefficient * bike.frontSurface.rollingFactor * bike.frontLoad;
    // Slope resistance is largest riding along the node's heading and vanishes across it.
    const float climb = node.slope * sim::Cos(bike.course - node.heading) * bike.weight;
    const float brakeDrag = (setup.frontBrakeDrag + setup.rearBrakeDrag) *
                            (1.0f - setup.tuningValue3 * context.params.trackWetness) *
                            step.effectiveBrake;
    // Slip forces are subtracted by size, so they resist whatever their sign.
    const float force = step.drive - bike.dragFactor * v * v * step.dragMultiplier - rolling -
                        climb - step.frontBrake - step.rearBrake - brakeDrag -
                        std::fabs(step.frontSlip) - std::fabs(step.rearSlip);
    // Energy gains force times distance this step, floored at 0; speed follows as the square root
    // of 2E / m.
    bike.kineticEnergy = std::max(bike.kineticEnergy + step.ds * force, 0.0f);
    bike.speed = SqrtFloat(2.0f * bike.kineticEnergy * bike.inverseMass);
    if (bike.standstillBrakeTimer > 2.0f)
    {
        bike.speed = 1.0f;
    }

    // Turning: a full circle of the curve's radius takes a = 2 pi r / v seconds.
    const float speed = bike.speed;
    const float massSpeed = setup.mass * speed * speed;
    float radius = 10000.0f;
    const float lateralAfter = step.frontLateral + step.rearLateral;
    if (speed > 0.1f && std::fabs(lateralAfter) > 0.001f)
    {
        // The radius uses lateral forces from before the friction circle, but a turn only happens
        // when some lateral force survived it.
        radius = massSpeed / (step.frontLateralBefore + step.rearLateralBefore);
        // Radii under 2.5 are clamped and the lateral force set to 0.4 m v^2 of opposite sign to
        // the radius.
        if (std::fabs(radius) < 2.5f)
        {
            const bool positive = radius > 0.0f;
            radius = positive ? 2.5f : -2.5f;
            step.lateralSum = positive ? -0.4f * massSpeed : 0.4f * massSpeed;
        }
        const float period = radius * (1.0f / speed) * kTwoPi;
        // Heading advances by the share of a full circle travelled in kDt.
        if (std::fabs(period) > 0.1f)
        {
            bike.heading += (kDt / period) * kTwoPi;
        }
    }
    bike.turnRadius = radius;
    bike.lateralForce = step.lateralSum;

    float diff = WrapSigned(bike.heading - bike.course);
    // A player's pull, 0.08 * (1 - |d|) * d with d clamped to 1 rad, peaks at middling angles and
    // fades to nothing at 1 rad: d 0.5 gives 0.02.
    if (bike.raceStatus == kStatusPlayer)
    {
        diff = std::clamp(diff, -1.0f, 1.0f);
        bike.heading -= (1.0f - std::fabs(diff)) * diff * 0.08f;
    }
    else
    {
        bike.heading -= diff * 0.08f;
    }

    const float sinH = sim::Sin(bike.heading);
    const float cosH = sim::Cos(bike.heading);
    if (bike.standstillBrakeTimer <= 2.0f)
    {
        const float along = step.drive - step.frontBrake - step.rearBrake;
        const float across = step.lateralSum + step.frontSlip + step.rearSlip;
        // Forces turn from bike axes into world axes by the heading; the velocity is then rescaled
        // to the speed, so only its direction changes.
        bike.velocity[0] += (across * cosH + along * sinH) * bike.inverseMass * kDt;
        bike.velocity[2] += (along * cosH - across * sinH) * bike.inverseMass * kDt;
        const float length =
            SqrtFloat(bike.velocity[0] * bike.velocity[0] + bike.velocity[2] * bike.velocity[2]);
        if (length > 0.011f)
        {
            bike.velocity[0] *= speed / length;
            bike.velocity[2] *= speed / length;
        }
        const size_t gearIndex = static_cast<size_t>(std::clamp(bike.gear, 1, 6) - 1);
        // Engine-side wheel speed from gear ratio and rolling radius, which RunEngine reads as the
        // speed the clutch pulls toward.
        bike.wheelEngineSpeed =
            setup.overallRatio[gearIndex] * speed / (bike.rearRollingRadius * 0.10471976f);
    }
    else
    {
        bike.velocity[0] = -sinH;
        bike.velocity[2] = -cosH;
        bike.speed = 0.01f;
    }
}
}  // namespace dynamics
