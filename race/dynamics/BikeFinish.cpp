// The end of a rider's step: angles wrapped, the steer history, the visible channels of the
// bike's nodes, the lap sample and the skid marks; and the entry points of the step.

#include <algorithm>
#include <cmath>

#include "core/util/MathUtils.h"
#include "core/world/WorldObject.h"
#include "race/ChannelList.h"
#include "race/SimMath.h"
#include "race/SkidMarks.h"
#include "race/dynamics/BikeDynamics.h"
#include "race/laps/LapRecord.h"

namespace dynamics
{
namespace
{
using Link = RiderObjectLinks::Link RiderObjectLinks::*;

// Returns the object the given link holds, or null when the bike lacks that node; SetNode skips
// null, so any missing node simply gets no value.
WorldObject* Node(const BikeRecord& bike, Link link)
{
    return (bike.links.*link).get();
}

// The index must lie within furtherBikeNodes; WriteChannels uses entries 0 and 1.
WorldObject* FurtherNode(const BikeRecord& bike, size_t index)
{
    return bike.links.furtherBikeNodes[index].get();
}

// These member pointers let Node name a bike node, so each SetNode call below reads as a node plus
// a field.
constexpr Link kRootNode = &RiderObjectLinks::bikeRoot;
constexpr Link kPartNode = &RiderObjectLinks::bikePart;
constexpr Link kBodyNode = &RiderObjectLinks::bikeBody;
constexpr Link kBikeNode = &RiderObjectLinks::bike;
constexpr Link kSeatNode = &RiderObjectLinks::seat;

// Selects which slot of a node SetNode writes: angle slots 0, 1 and 2 for pitch, heading and lean,
// the three placement axes, or the pivot's height and length.
enum class Field
{
    Pitch,
    Heading,
    Lean,
    X,
    Height,
    LengthOffset,
    PivotHeight,
    PivotLength,
};

// Routes the value through the channel list with the kind that matches the slot, Angle for the
// three angles and Value for placement and pivot; a null node writes nothing.
void SetNode(ChannelList& channels, WorldObject* node, Field field, float value)
{
    if (node == nullptr)
    {
        return;
    }
    switch (field)
    {
        case Field::Pitch:
            channels.Set(ChannelKind::Angle, &node->angles[0], value);
            break;
        case Field::Heading:
            channels.Set(ChannelKind::Angle, &node->angles[1], value);
            break;
        case Field::Lean:
            channels.Set(ChannelKind::Angle, &node->angles[2], value);
            break;
        case Field::X:
            channels.Set(ChannelKind::Value, &node->placement.x, value);
            break;
        case Field::Height:
            channels.Set(ChannelKind::Value, &node->placement.y, value);
            break;
        case Field::LengthOffset:
            channels.Set(ChannelKind::Value, &node->placement.z, value);
            break;
        case Field::PivotHeight:
            channels.Set(ChannelKind::Value, &node->pivot.y, value);
            break;
        case Field::PivotLength:
            channels.Set(ChannelKind::Value, &node->pivot.z, value);
            break;
    }
}

// Multiplying by 0.125 divides by eight, the ring length that FinishStep's index wraps at with &
// 7; for example, four entries of 0.4 and four of 0 give 0.2.
float MeanSteer(const BikeRecord& bike)
{
    float sum = 0.0f;
    for (const float steer : bike.steerHistory)
    {
        sum += steer;
    }
    return sum * 0.125f;
}

// Turns the bike's state into values for its visible nodes through the channel list; the
// exceptions are the swing arm's pivot height and the part node's roll, which are written straight
// onto the nodes.
void WriteChannels(DynamicsContext& context, uint32_t rider, BikeRecord& bike)
{
    ChannelList& channels = context.channels;
    const BikeSetup& setup = bike.setup;
    const float pitch = bike.pitch;
    const float frontReach = setup.referenceOffset + setup.frontWheelBase;
    // Root pitch comes from the ground's drop between the rear and front contacts over frontReach:
    // heights 1.0 and 0.8 over a reach of 2.0 give atan(0.1 * 0.99999).
    SetNode(channels, Node(bike, kRootNode), Field::Pitch,
            sim::Atan((bike.groundHeight - bike.frontGroundHeight) / frontReach * 0.99999f));
    // At zero or negative pitch the pitch is negated and scaled by one minus |steer|, so a steer
    // of 1 cancels it; a positive pitch is only negated.
    SetNode(channels, Node(bike, kPartNode), Field::Pitch,
            pitch <= 0.0f ? -pitch * (1.0f - std::fabs(bike.steer)) : -pitch);
    // A node's height and length offset that the step sets are those of the point it turns
    // about, its pivot: the machine pitches about the axle of the wheel that stays down (the
    // front one in a stoppie, the rear one in a wheelie), the seat and the cockpit about a
    // point that rises as the tail lifts. Where they stand is their parent's place.
    SetNode(channels, Node(bike, kPartNode), Field::PivotHeight,
            pitch <= 0.0f ? setup.frontTyreRadius : setup.rearTyreRadius);
    // Uses the contact offset of the same wheel whose radius set the pivot height, so both values
    // describe one axle.
    SetNode(channels, Node(bike, kPartNode), Field::PivotLength,
            pitch <= 0.0f ? bike.frontContactOffset : bike.rearContactOffset);
    // Registers steer itself as a Value channel, passing the current steer for both value
    // arguments.
    channels.Add(ChannelKind::Value, &bike.steer, bike.steer, bike.steer);
    // The seat and further node 0 get the same height, so they move as one: a rearLift of 0.2
    // gives 0.05 - 0.1 = -0.05.
    const float seatHeight = bike.rearLift * -0.5f + 0.05f;
    SetNode(channels, Node(bike, kSeatNode), Field::PivotHeight, seatHeight);
    SetNode(channels, FurtherNode(bike, 0), Field::PivotHeight, seatHeight);
    // A rearLift of 0.3 and a frontLift of 0.1 give a seat pitch of -0.16.
    const float seatPitch = -(bike.rearLift - bike.frontLift) * 0.8f;
    SetNode(channels, Node(bike, kSeatNode), Field::Pitch, seatPitch);
    SetNode(channels, FurtherNode(bike, 0), Field::Pitch, seatPitch);
    // Fork travel is compression less lift, applied as 0.3 of it in height and -0.225 of it in
    // length: 0.1 moves node 1 by 0.03 and -0.0225.
    const float fork = bike.frontCompression - bike.frontLift;
    SetNode(channels, FurtherNode(bike, 1), Field::Height, fork * 0.3f);
    SetNode(channels, FurtherNode(bike, 1), Field::LengthOffset, fork * -0.225f);
    // The swing arm pitches by 0.4 of the rear compression less the rear lift.
    SetNode(channels, Node(bike, kBikeNode), Field::Pitch,
            (bike.rearCompression - bike.rearLift) * 0.4f);
    // The swing arm turns about its pivot at axle height.
    if (WorldObject* bikeNode = Node(bike, kBikeNode))
    {
        // Written directly on every step rather than through the channel list.
        bikeNode->pivot.y = 0.3f;
    }
    SetNode(channels, Node(bike, kRootNode), Field::Heading, bike.heading);
    // A nonzero raceStatus, or a steeringAidMode of 1 or more, leans from the mean of the last
    // eight steer values instead of the current one.
    const bool smoothed = bike.raceStatus != 0 || bike.steeringAidMode >= 1;
    // At zero pitch, a steer of 0.5 gives -0.9587 * 0.5 = -0.47935.
    float lean = -0.9587f * (1.0f - pitch * 1.273398f) * (smoothed ? MeanSteer(bike) : bike.steer);
    // Below speed 10 the lean scales linearly from 0.2 at standstill up to 1.0 at 10: speed 5
    // gives 0.6, so there is no jump at the threshold.
    if (bike.speed < 10.0f)
    {
        lean *= 0.2f + 0.08f * bike.speed;
    }
    SetNode(channels, Node(bike, kBodyNode), Field::Lean, lean);
    SetNode(channels, Node(bike, kRootNode), Field::X, bike.positionX);
    SetNode(channels, Node(bike, kRootNode), Field::Height, bike.groundHeight);
    SetNode(channels, Node(bike, kRootNode), Field::LengthOffset, bike.positionZ);

    // The part node's roll is written straight to angles[2], bypassing the channel list.
    if (WorldObject* part = Node(bike, kPartNode))
    {
        const float wobble = sim::Sin(bike.wobblePhase);
        const bool onBoard = rider == context.playerRider && context.cameraMode == 1;
        // At zero or negative pitch the roll follows the wobble phase scaled by pitch, with 0.12
        // instead of 0.05 for the player's bike in camera mode 1; a positive pitch gives no roll.
        float roll = pitch <= 0.0f ? wobble * pitch * (onBoard ? 0.12f : 0.05f) : 0.0f;
        // More than 6 above wobbleReferenceSpeed at throttle over 0.8 replaces that roll: an
        // excess of 7 gives 0.01 * wobble, and an excess of 7.5 or more reaches the 0.015 cap.
        if (bike.speed - bike.wobbleReferenceSpeed > 6.0f && bike.throttle > 0.8f)
        {
            roll =
                std::min(0.015f, (bike.speed - bike.wobbleReferenceSpeed - 6.0f) * 0.01f) * wobble;
        }
        part->angles[2] = roll;
    }
}

// Bands of intensity per metre: 9000 gives Rubber1; NaN or infinity, as from a zero distance,
// fails every test and gives Rubber3.
SkidMarkKind RubberKind(float intensityPerMetre)
{
    if (intensityPerMetre < 8000.0f)
    {
        return SkidMarkKind::Rubber0;
    }
    if (intensityPerMetre < 10000.0f)
    {
        return SkidMarkKind::Rubber1;
    }
    return intensityPerMetre < 12000.0f ? SkidMarkKind::Rubber2 : SkidMarkKind::Rubber3;
}

// Draws trails from the stored mark point to the rear contact; a mark needs more than 0.4 of
// travel (0.16 squared) and a previous step on the same family of surface, so the first step on a
// new surface only starts a trail.
void LaySkidMarks(DynamicsContext& context, BikeRecord& bike, float ds)
{
    const int32_t surface = bike.rearSurface.surfaceClass;
    const float dx = bike.rearContactX - bike.skidMarkX;
    const float dz = bike.rearContactZ - bike.skidMarkZ;
    const float movedSquared = dx * dx + dz * dz;
    // Surface classes 0 to 2 are loose; class 3 and negative classes lay nothing; 4 and up lay
    // rubber only in fine weather, with drive intensity above 6000 and rear grip use below 0.6.
    const bool loose = surface >= 0 && surface < 3;
    bool lay = false;
    float halfWidth = 0.0f;
    float above = 0.0f;
    // Class 1 is light and the other loose classes dark; the rubber branch replaces this kind.
    SkidMarkKind kind = surface == 1 ? SkidMarkKind::LooseLight : SkidMarkKind::LooseDark;
    if (loose)
    {
        lay = bike.skidMarkClass >= 0 && bike.skidMarkClass < 3 && movedSquared > 0.16f;
        halfWidth = 0.3f;
        above = 0.1f;
    }
    else if (surface >= 4 && context.params.weather == Weather::Fine &&
             bike.driveIntensity > 6000.0f && bike.rearGripUse < 0.6f)
    {
        // Intensity accumulates while the mark point waits: 7000 with a ds of 0.02 adds 140 per
        // step, and laying a mark resets it.
        bike.skidIntensity += bike.driveIntensity * ds;
        // Half-width grows by 0.04 per bike class: class 2 gives 0.15.
        lay = bike.skidMarkClass >= 4 && movedSquared > 0.16f;
        halfWidth = 0.07f + 0.04f * static_cast<float>(context.bikeClass);
        above = 0.05f;
        // An intensity of 4500 over a distance of 0.5 gives 9000 per metre, which is Rubber1.
        kind = RubberKind(bike.skidIntensity / SqrtFloat(movedSquared));
    }
    // Lifts the mark above the ground by 0.1 on loose surfaces, 0.05 for rubber and nothing
    // otherwise.
    const float y = bike.rearGroundHeight + above;
    if (lay)
    {
        context.skidMarks.Add(kind, bike.skidMarkX, bike.skidMarkY, bike.skidMarkZ,
                              bike.rearContactX, y, bike.rearContactZ, halfWidth);
        bike.skidIntensity = 0.0f;
    }
    // The mark point follows the wheel whenever it lays a mark or starts a new trail.
    if (lay || bike.skidMarkClass != surface || (!loose && bike.rearGripUse >= 0.6f))
    {
        // On hard ground with rear grip use of 0.6 or more the point also moves without a mark, so
        // no later mark spans that stretch.
        bike.skidMarkX = bike.rearContactX;
        bike.skidMarkY = y;
        bike.skidMarkZ = bike.rearContactZ;
        bike.skidMarkHeading = bike.heading;
        bike.skidMarkTime = context.raceTime;
    }
    // Stores this step's surface class for the next step's same-family test.
    bike.skidMarkClass = surface;
}
}  // namespace

// The order matters: angles are wrapped, the steer pushed and the wobble advanced before
// WriteChannels reads them, and the wrapped heading is what LaySkidMarks stores.
void FinishStep(DynamicsContext& context, uint32_t rider, BikeRecord& bike, StepScratch& step)
{
    bike.heading = WrapPositive(bike.heading);
    bike.course = WrapPositive(bike.course);
    // The index is advanced before writing, so it always names the newest entry; 7 wraps to 0.
    bike.steerHistoryIndex = (bike.steerHistoryIndex + 1) & 7;
    bike.steerHistory[static_cast<size_t>(bike.steerHistoryIndex)] = bike.steer;
    // A single subtraction is enough because the step of 1.6 is less than 2π.
    bike.wobblePhase += 1.6f;
    if (bike.wobblePhase >= kTwoPi)
    {
        bike.wobblePhase -= kTwoPi;
    }
    WriteChannels(context, rider, bike);
    // Only the player's bike is sampled, and only while a lap recording exists.
    if (rider == context.playerRider)
    {
        if (context.lapRecording != nullptr)
        {
            context.lapRecording->AppendSample(bike, context.raceTime);
        }
    }
    LaySkidMarks(context, bike, step.ds);
}
}  // namespace dynamics

// Runs the stages in a fixed order on a fresh StepScratch, each reading what earlier ones left in
// bike and step; rider must index context.records.
void StepBike(DynamicsContext& context, uint32_t rider)
{
    using namespace dynamics;
    BikeRecord& bike = context.records[rider];
    StepScratch step;
    ReadControls(context, rider, bike, step);
    Prepare(context, bike, step);
    SteerAndGrip(context, bike, step);
    RunEngine(context, rider, bike, step);
    ApplyFrictionCircle(context, bike, step);
    Slipstream(context, rider, bike, step);
    MoveAlongCourse(context, bike, step);
    RunChassis(context, rider, bike, step);
    TouchGround(context, rider, bike, step);
    FinishStep(context, rider, bike, step);
}

// RPM falls by 60 per call and stops at zero: 100 goes to 40, then to 0.
void IdleBike(BikeRecord& bike)
{
    bike.engineRpm = std::max(bike.engineRpm - 60.0f, 0.0f);
    bike.throttle = 0.0f;
}
