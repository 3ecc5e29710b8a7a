/*
 * Every crash goes through EnterCrash and SetCrashState, and then each entry point sets its own
 * spin and roll rates. SetCrashState marks the bike down, starts its timers, hides dust and spray,
 * starts the clip, mirrors it, looks up the ground and picks a slide direction. Falls go through
 * StartFall or StartGesture instead: they set only the falling flag and the clip, so the bike
 * stays up. The crash count and the replay crash timer are the only state kept here, and a
 * rollback saves and restores them per slot.
 */
#include "race/collision/RiderCrashes.h"

#include <cmath>

#include "core/util/MathUtils.h"
#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"
#include "race/RacingLine.h"
#include "race/SimMath.h"

namespace
{
constexpr float kCrashTime = 10.0f;
constexpr float kSecondCrashTime = 3.0f;
constexpr float kFallTime = 10.0f;
constexpr float kHoldTime = 10.0f;  // the body stays down after the clip
constexpr float kFastCrashSpeed = 20.0f;
constexpr float kLaunchSpeed = 33.0f;
constexpr float kSidewaysTurn = 0.21991149f;
constexpr float kLayeredGround = 1.5f;  // m between ground layers (a bridge over a road)
constexpr uint32_t kMirroredClip = 0x1;
constexpr uint16_t kHiddenPart = object_flags::kNoOwnPolygons;
}  // namespace

// A negative replay timer means none is running, and SetCrashState starts one only then.
void RiderCrashes::ResetForRace()
{
    crashedCount_ = 0;
    replayCrashTimer_ = -1.0f;
}

// A request outside 1..5 does nothing; every crash path ends in EnterCrash, so a rider already
// down is left as he is.
void RiderCrashes::ReactToCrashRequest(uint32_t rider, int32_t request)
{
    switch (request)
    {
        case 1:  // into the edge of the track at speed
            CrashPlain(rider);
            break;
        case 2:  // rear wheel off the ground, or leant over too far
            CrashForward(rider);
            break;
        case 3:  // front wheel off the ground, or the rear slid away
            CrashSideways(rider);
            break;
        case 4:  // the front slid away
            CrashThrown(rider);
            break;
        case 5:  // held the wheelie too long
            CrashLowside(rider);
            break;
        default:
            break;
    }
}

void RiderCrashes::KeepCrashEnergy(BikeRecord& bike)
{
    // For example, a mass of 150 at 20 m/s gives 0.5 * 150 * 400 = 30000.
    bike.crashEnergy = 0.5f * bike.setup.mass * bike.speed * bike.speed;
}

void RiderCrashes::Mirror(BikeRecord& bike, bool on)
{
    // Only bit 0 changes and the other animation flags stay as they are.
    bike.animFlags = on ? bike.animFlags | kMirroredClip : bike.animFlags & ~kMirroredClip;
}

// What the rider animation plays the clip from: it takes the body off the bike on the first
// step of a fall clip.
void RiderCrashes::StartClip(BikeRecord& bike, uint32_t clip)
{
    bike.clipId = clip;
    bike.clipFrame = 0.0f;
    bike.fallHeading = bike.heading;
    bike.fallX = bike.positionX;
    bike.fallY = bike.groundHeight;
    bike.fallZ = bike.positionZ;
    bike.fallTriangle = bike.rearTriangle;
    bike.slideSpeed = bike.speed;
    bike.fallLean = bike.steer;
    // Bank and pitch come from the bike-body and hip nodes when they are linked, otherwise 0.
    const WorldObject* body = bike.links.bikeBody.get();
    bike.fallBank = body != nullptr ? body->angles[2] : 0.0f;
    const WorldObject* hip = bike.links.hip.get();
    bike.fallPitch = hip != nullptr ? hip->angles[0] : 0.0f;
    bike.holdTime = kHoldTime;
    // Clearing the flags drops any mirroring, so every caller calls Mirror after StartClip, never
    // before.
    bike.animFlags = 0;
}

void RiderCrashes::LookUpGround(BikeRecord& bike)
{
    GroundQuery& ground = world_.Ground();
    ground.x1 = bike.positionX;
    ground.z1 = bike.positionZ;
    GroundLookup(ground);
    // A ground more than 1.5 m away from where the wheels stood may be another layer, such as a
    // bridge deck over the road, so a second, cached lookup is tried.
    if (ground.surface != GroundQuery::kNoGround &&
        std::fabs(ground.height - bike.groundHeight) > kLayeredGround)
    {
        const uint32_t found = ground.cachedTriangle;
        const float height = ground.height;
        const int32_t surface = ground.surface;
        GroundLookupCached(ground);
        // If the second lookup finds nothing, the first result is put back, so a ground once found
        // is never lost.
        if (ground.surface == GroundQuery::kNoGround)
        {
            ground.cachedTriangle = found;
            ground.height = height;
            ground.surface = surface;
        }
    }
    if (ground.surface == GroundQuery::kNoGround)
    {
        // Off the mesh: the bike keeps what its wheels last stood on.
        bike.crashTriangle = bike.rearTriangle;
        bike.crashSurface = bike.rearSurface.surfaceClass;
    }
    else
    {
        bike.crashTriangle = ground.cachedTriangle;
        bike.crashSurface = ground.surface;
    }
    // The friction coefficient follows whichever surface was chosen above, including the wheels'
    // last one when off the mesh.
    bike.crashSurfaceCoefficient = world_.SurfaceCoefficient(bike.crashSurface);
}

// Along the racing line from the rider's node to the next, one way or the other by chance.
void RiderCrashes::SetSlideDirection(BikeRecord& bike)
{
    float dx = sim::Sin(bike.heading);
    float dz = sim::Cos(bike.heading);
    // The heading is the fallback when there is no line, the node index is out of range, or the
    // node has no valid next node.
    if (line_ != nullptr && bike.aiLineNode < line_->nodeCount)
    {
        const RacingLineNode& node = line_->nodes[bike.aiLineNode];
        if (node.next < line_->nodeCount)
        {
            const RacingLineNode& next = line_->nodes[node.next];
            dx = next.x - node.x;
            dz = next.z - node.z;
        }
    }
    const float length = SqrtFloat(dx * dx + dz * dz);
    // Two nodes at the same x and z give zero length; the direction is then left at zero rather
    // than divided.
    if (length > 0.0f)
    {
        dx /= length;
        dz /= length;
    }
    // Bit 4 of the random word decides whether the slide runs with the line or against it.
    if ((world_.RandomWord() & 16) != 0)
    {
        dx = -dx;
        dz = -dz;
    }
    bike.slideDirection = {dx, dz};
}

bool RiderCrashes::EnterCrash(uint32_t rider, uint32_t animation)
{
    // This is checked here as well as in SetCrashState so that the caller gets false and does not
    // overwrite the spin and roll of a bike already crashed.
    if (world_.Bike(rider).IsDown())
    {
        return false;
    }
    SetCrashState(rider, animation);
    KeepCrashEnergy(world_.Bike(rider));
    return true;
}

void RiderCrashes::SetCrashState(uint32_t rider, uint32_t animation)
{
    BikeRecord& bike = world_.Bike(rider);
    if (bike.IsDown())
    {
        return;
    }
    bike.crashTimer = kCrashTime;
    bike.crashSecondTimer = kSecondCrashTime;
    // Later crashes do not extend a running replay timer; only the first crash while none runs
    // starts it.
    if (replay_ && replayCrashTimer_ < 0.0f)
    {
        replayCrashTimer_ = kCrashTime;
    }
    // The count rises once per crash because a bike already down returned above.
    ++crashedCount_;
    // No dust or spray from a bike on its side.
    for (RiderObjectLinks::Link link :
         {bike.links.frontDust, bike.links.rearDust, bike.links.rearSpray})
    {
        if (WorldObject* mesh = link.get())
        {
            mesh->flags |= kHiddenPart;
        }
    }
    bike.flags |= bike_flags::kDown;
    StartClip(bike, animation);
    // Crash clips are mirrored when steering left; gestures are mirrored when steering right.
    Mirror(bike, bike.steer < 0.0f);
    LookUpGround(bike);
    bike.crashAnimation = animation;
    bike.crashTumbleAngles = {0.0f, 0.0f};
    bike.crashGroundContact = 0;
    bike.crashImpactPlayed = 0;
    SetSlideDirection(bike);
}

bool RiderCrashes::StartFall(uint32_t rider, uint32_t type)
{
    BikeRecord& bike = world_.Bike(rider);
    // The timer restarts before the flag check, so a repeated request lengthens a running fall
    // without restarting its clip.
    bike.fallTimer = kFallTime;
    if ((bike.flags & bike_flags::kFalling) != 0)
    {
        return false;
    }
    bike.flags |= bike_flags::kFalling;
    bike.fallType = type;
    StartClip(bike, type);
    return true;
}

void RiderCrashes::StartGesture(uint32_t rider, uint32_t type)
{
    if (StartFall(rider, type))
    {
        BikeRecord& bike = world_.Bike(rider);
        Mirror(bike, bike.steer > 0.0f);
    }
}

int32_t RiderCrashes::ChooseCrash(uint32_t rider, uint32_t kind)
{
    BikeRecord& bike = world_.Bike(rider);
    int32_t animation = -1;
    switch (kind)
    {
        case 1:
        {
            // For example, speed 25 with steer 0.3 is above 20 and not turned, so the crash is
            // kFastSlide.
            const bool turned = bike.steer >= 0.5f;
            if (bike.speed <= kFastCrashSpeed)
            {
                animation = static_cast<int32_t>(turned ? crash_animation::kSlowSlideTurned
                                                        : crash_animation::kSlowSlide);
            }
            else
            {
                animation = static_cast<int32_t>(turned ? crash_animation::kFastSlideTurned
                                                        : crash_animation::kFastSlide);
            }
            break;
        }
        case 2:
            animation = static_cast<int32_t>(crash_animation::kBackward);
            break;
        case 3:
            animation = static_cast<int32_t>(crash_animation::kOverTheBars);
            break;
        default:
            return -1;
    }
    // The animation is returned even when EnterCrash refused because the rider was already down.
    EnterCrash(rider, static_cast<uint32_t>(animation));
    return animation;
}

void RiderCrashes::CrashPlain(uint32_t rider)
{
    CrashWithoutTurning(rider, crash_animation::kSlowSlide);
}

void RiderCrashes::CrashForward(uint32_t rider)
{
    BikeRecord& bike = world_.Bike(rider);
    if (!EnterCrash(rider, crash_animation::kSlowSlideTurned))
    {
        return;
    }
    // The roll takes the steering's sign, and the spin is zeroed because this crash only rolls.
    const float rate = bike.steer < 0.0f ? -5.0f : 5.0f;
    bike.crashSpinRate = 0.0f;
    bike.crashRollRate = rate;
    bike.crashSecondRate = rate;
}

void RiderCrashes::CrashSideways(uint32_t rider)
{
    BikeRecord& bike = world_.Bike(rider);
    if (!EnterCrash(rider, crash_animation::kSlowSlideTurned))
    {
        return;
    }
    // Roll and turn both go against the steering side.
    bike.crashRollRate = bike.steer > 0.0f ? 2.0f : -2.0f;
    const float turn = bike.steer > 0.0f ? -kSidewaysTurn : kSidewaysTurn;
    const float s = sim::Sin(turn);
    const float c = sim::Cos(turn);
    const float vx = bike.velocity[0];
    const float vz = bike.velocity[2];
    // This rotates the horizontal velocity by turn while keeping its length, so speed and kept
    // energy stay valid. For example, (0, 0, 10) becomes (10·sin turn, 0, 10·cos turn).
    bike.velocity[0] = vx * c + vz * s;
    bike.velocity[2] = vz * c - vx * s;
    // The fall heading turns by half the velocity's turn.
    bike.fallHeading = sim::WrapAngle(bike.heading + 0.5f * turn);
}

void RiderCrashes::CrashThrown(uint32_t rider)
{
    BikeRecord& bike = world_.Bike(rider);
    if (!EnterCrash(rider, crash_animation::kOverTheBars))
    {
        return;
    }
    // The spin grows with the kept energy: 30000 J gives a spin rate of 6.
    bike.crashSpinRate = bike.crashEnergy * 0.0002f;
    bike.crashRollRate = 0.5f;
    // Above 33 m/s the bike is thrown up at a seventh of its speed, so 35 m/s gives 5.
    if (bike.speed > kLaunchSpeed)
    {
        bike.velocity[1] = bike.speed / 7.0f;
    }
}

void RiderCrashes::CrashLowside(uint32_t rider)
{
    CrashWithoutTurning(rider, crash_animation::kBackward);
}

void RiderCrashes::CrashWithoutTurning(uint32_t rider, uint32_t animation)
{
    if (EnterCrash(rider, animation))
    {
        BikeRecord& bike = world_.Bike(rider);
        bike.crashSpinRate = 0.0f;
        bike.crashRollRate = 0.0f;
    }
}

void RiderCrashes::FallFromBike(uint32_t rider)
{
    BikeRecord& bike = world_.Bike(rider);
    // The energy is kept and the body nodes are zeroed whether or not StartFall started a new
    // clip.
    StartFall(rider, fall_type::kSwerve);
    KeepCrashEnergy(bike);
    // The clip places the body itself.
    RiderObjectLinks& links = bike.links;
    for (RiderObjectLinks::Link link : {links.hip, links.torso, links.helmet})
    {
        if (WorldObject* node = link.get())
        {
            node->placement = {0.0f, 0.0f, 0.0f};
        }
    }
    if (bike.speed > kLaunchSpeed)
    {
        bike.velocity[1] = bike.speed / 7.0f;
    }
}

void RiderCrashes::FallByChance(uint32_t rider)
{
    KeepCrashEnergy(world_.Bike(rider));
    // A random word below 128 picks the threat, and any other the angry gesture.
    StartGesture(rider, world_.RandomWord() < 128 ? fall_type::kThreat : fall_type::kAngryGesture);
}

void RiderCrashes::FallOfType(uint32_t rider, uint32_t n)
{
    KeepCrashEnergy(world_.Bike(rider));
    // n is added without a range check, so n = 2 plays clip 7.
    StartGesture(rider, fall_type::kFirstGesture + n);
}

uint32_t RiderCrashes::CrashIfUpright(uint32_t rider)
{
    if (!world_.Bike(rider).IsDown())
    {
        CrashForward(rider);
    }
    // The result is 1 whether the rider crashed now or was down already.
    return 1;
}

void RiderCrashes::FallOffTrack(uint32_t rider, bool mirrored)
{
    BikeRecord& bike = world_.Bike(rider);
    KeepCrashEnergy(bike);
    // The crash ground fields are written for this fall too, although the bike is not marked down.
    LookUpGround(bike);
    if (StartFall(rider, fall_type::kOffTrack) && mirrored)
    {
        Mirror(bike, true);
    }
}

uint32_t RiderCrashes::CheckCrashOutFor(uint32_t rider, uint32_t other)
{
    // With no check set this is always 0, so no collision takes anyone out.
    return crashOut_ != nullptr && crashOut_->CheckCrashOut(rider, other) ? 1 : 0;
}

void RiderCrashes::SaveRollbackState(size_t slot)
{
    // Slots wrap modulo the array size, so slot kRollbackSlots + 1 shares storage with slot 1 and
    // the later save wins.
    rollback_[slot % rollback_.size()] = {crashedCount_, replayCrashTimer_};
}

void RiderCrashes::RestoreRollbackState(size_t slot)
{
    const RollbackState& saved = rollback_[slot % rollback_.size()];
    crashedCount_ = saved.crashedCount;
    replayCrashTimer_ = saved.replayCrashTimer;
}
