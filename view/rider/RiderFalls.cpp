/*
 * Plays one simulation step of a fall clip on a rider whose body is off his bike. Each player
 * first calls MoveRoot, which advances the clip frame and yields the root's clip-space move, or
 * ends the fall once the hold time at the clip's end runs out. WalkBody then turns that move by
 * the fall heading and walks it over the ground mesh through the shared ground query, keeping
 * fallX, fallZ and fallTriangle. GroundHeightUnderBody gives the height there, and SetFallChannels
 * writes the hip's place and every part's angles through the figure's channels.
 */
#include "view/rider/RiderFalls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/util/MathUtils.h"
#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"
#include "race/ChannelList.h"
#include "race/SimMath.h"
#include "race/ground/GroundMesh.h"
#include "race/ground/GroundQuery.h"
#include "view/motion/MotionFile.h"
#include "view/rider/RiderFigure.h"
#include "view/rider/RiderNodes.h"

namespace
{
// Below this clip speed the slide's move is not rescaled, so slideSpeed is never divided by a
// near-zero speed.
constexpr float kMinimumClipSpeed = 0.01f;
// A slide whose walk leaves the ground keeps this share of its speed.
constexpr float kBounceSpeedKept = 0.2f;
constexpr float kBounceMoveKept = 0.4f;
// The rider's own motion fades out by frame 25 on a backward fall and by frame 20 over the bar (1
// / 0.05).
constexpr float kBackwardFadePerFrame = 0.04f;
constexpr float kOverBarFadePerFrame = 0.05f;
constexpr float kOverBarPush = 1.2f;
// Keeps the acos argument just inside [-1, 1] when rounding pushes the cosine past it.
constexpr float kAcosGuard = 0.99999f;

// Where the clip's fading push begins.
constexpr float kPushFromFrame = 1.0f;
}  // namespace

RiderFalls::RiderFalls(std::span<BikeRecord> bikes, RiderFigure& figure, GroundQuery& ground)
    : bikes_(bikes), figure_(figure), ground_(ground)
{
}

SlideBounce BounceSlideOffEdge(float dx, float dz, float x0, float z0, float x1, float z1)
{
    // Worked: a move (0, 1) against an edge along x gives angle π/2, a turn of π, sine 0 and
    // cosine -1, so the returned move is (0, 0.4).
    const float edgeX = x1 - x0;
    const float edgeZ = z1 - z0;
    const float edgeLength = SqrtFloat(edgeX * edgeX + edgeZ * edgeZ);
    float unitX = edgeX;
    float unitZ = edgeZ;
    // A zero-length edge is left unnormalised, so its unit vector is zero rather than a division
    // by zero.
    if (edgeLength > 0.001f)
    {
        unitX /= edgeLength;
        unitZ /= edgeLength;
    }
    const float moveLength = SqrtFloat(dx * dx + dz * dz);
    float angle = std::numbers::pi_v<float> / 2.0f;
    // A near-zero move has no direction to measure, so it keeps the right-angle default.
    if (moveLength > 0.001f)
    {
        angle = sim::Acos((dx * unitX + dz * unitZ) / moveLength * kAcosGuard);
    }
    // When the move runs against the edge's direction the angle's sign is flipped, which sets the
    // turn's direction.
    if (-(dx * edgeX + dz * edgeZ) > 0.0f)
    {
        angle = -angle;
    }
    const float sine = sim::Sin(2.0f * angle);
    const float cosine = sim::Cos(2.0f * angle);
    return {2.0f * angle, (-dx * cosine - dz * sine) * kBounceMoveKept,
            (dx * sine - dz * cosine) * kBounceMoveKept};
}

// The root's move this step in clip space, with the frame before and after it. At the clip's
// end the hold time runs down; when it runs out the fall ends and nothing more is played.
bool RiderFalls::MoveRoot(uint32_t rider, MotionFile& clip, float step, RootMove& move)
{
    BikeRecord& bike = bikes_[rider];
    const uint32_t mirror = bike.animFlags & anim_flags::kMirrored;
    float oldX = 0.0f;
    float oldY = 0.0f;
    float oldZ = 0.0f;
    // Step 0 gives the root where it stands now; the second call below advances the frame, and the
    // difference is this step's move.
    clip.EvaluateRoot(bike.clipFrame, 0.0f, oldX, oldY, oldZ, mirror);
    float y = 0.0f;
    move.newFrame = clip.EvaluateRoot(bike.clipFrame, step, move.dx, y, move.dz, mirror);
    // The frame stops advancing only at the clip's end, since no clip loops; only then does the
    // hold time run down.
    if (!(move.newFrame > bike.clipFrame))
    {
        bike.holdTime -= step;
        if (bike.holdTime < 0.0f)
        {
            figure_.EndRiderFall(rider);
            return false;
        }
    }
    bike.clipFrame = move.newFrame;
    move.dx -= oldX;
    move.dz -= oldZ;
    // The root's height stays absolute: it is added to the ground height, not to the previous
    // height.
    move.rootY = y;
    return true;
}

RiderFalls::BodyWalk RiderFalls::WalkBody(BikeRecord& bike, float dx, float dz)
{
    const float heading = bike.fallHeading;
    const float cosine = sim::Cos(heading);
    const float sine = sim::Sin(heading);
    // Rotates the clip-space move by the fall heading into world x and z.
    const float worldX = cosine * dx + sine * dz;
    const float worldZ = cosine * dz - sine * dx;
    if (ground_.triangleList == nullptr)
    {
        return {false, worldX, worldZ};
    }
    // The walk starts from the body's own cached triangle and place, not the bike's.
    ground_.cachedTriangle = bike.fallTriangle;
    ground_.x1 = bike.fallX;
    ground_.z1 = bike.fallZ;
    ground_.x2 = bike.fallX + worldX;
    ground_.z2 = bike.fallZ + worldZ;
    // Reset so that an exit edge read after this walk comes only from it.
    ground_.exitEdge = -1;
    GroundWalk(ground_);
    if (ground_.surface == GroundQuery::kNoGround)
    {
        // Off the ground the body's place is left unchanged; the world move is still returned for
        // the slide's bounce.
        return {false, worldX, worldZ};
    }
    bike.fallX = ground_.x2;
    bike.fallZ = ground_.z2;
    bike.fallTriangle = ground_.cachedTriangle;
    return {true, worldX, worldZ};
}

float RiderFalls::GroundHeightUnderBody(BikeRecord& bike)
{
    const GroundMesh* mesh = ground_.triangleList;
    if (mesh == nullptr)
    {
        return 0.0f;
    }
    // A triangle that is no longer valid is found again by the body's place; with no ground there
    // the height is 0.
    if (!mesh->IsTriangle(bike.fallTriangle))
    {
        ground_.x1 = bike.fallX;
        ground_.z1 = bike.fallZ;
        GroundLookup(ground_);
        if (ground_.surface == GroundQuery::kNoGround)
        {
            return 0.0f;
        }
        bike.fallTriangle = ground_.cachedTriangle;
    }
    return mesh->Triangle(bike.fallTriangle).HeightAt(bike.fallX, bike.fallZ);
}

void RiderFalls::SetFallChannels(BikeRecord& bike, MotionFile& clip, float height,
                                 const float* hipPitch)
{
    if (WorldObject* hip = bike.links.hip.get())
    {
        figure_.SetChannel(ChannelKind::Value, hip->placement.x, bike.fallX);
        figure_.SetChannel(ChannelKind::Value, hip->placement.y, height);
        figure_.SetChannel(ChannelKind::Value, hip->placement.z, bike.fallZ);
    }
    for (int32_t part = 0; part < kMotionPartCount; ++part)
    {
        WorldObject* node = BodyPartNode(bike.links, part);
        if (node == nullptr)
        {
            continue;
        }
        float angles[3];
        clip.EvaluatePart(part, angles[0], angles[1], angles[2]);
        // Part 0 is the hip: it is turned by the fall's heading, and its pitch is replaced when
        // one is given.
        if (part == 0)
        {
            angles[1] += bike.fallHeading;
            if (hipPitch != nullptr)
            {
                angles[0] = *hipPitch;
            }
        }
        for (size_t k = 0; k < 3; ++k)
        {
            figure_.SetChannel(ChannelKind::Angle, node->angles[k], angles[k]);
        }
    }
}

// The slides move the body as fast as the rider went when he fell, and bounce off the edge
// of the ground: a turn by the reflection and a fifth of the speed.
void RiderFalls::PlaySlideClip(uint32_t rider, MotionFile& clip, float step)
{
    BikeRecord& bike = bikes_[rider];
    RootMove move;
    if (!MoveRoot(rider, clip, step, move))
    {
        return;
    }
    if (clip.Speed() > kMinimumClipSpeed)
    {
        // Worked: slideSpeed 10, clip speed 5 and step 0.02 scale the move by 0.04.
        const float scale = bike.slideSpeed / clip.Speed() * step;
        move.dx *= scale;
        move.dz *= scale;
    }
    const BodyWalk walk = WalkBody(bike, move.dx, move.dz);
    if (!walk.onGround)
    {
        const GroundMesh* mesh = ground_.triangleList;
        // The turn needs a known exit edge on a valid triangle; the slowdown below applies
        // whenever the walk leaves the ground.
        if (mesh != nullptr && ground_.exitEdge >= 0 && mesh->IsTriangle(ground_.cachedTriangle))
        {
            const GroundTriangle triangle = mesh->Triangle(ground_.cachedTriangle);
            // The edge's first corner is exitEdge / 4; the second wraps round the triangle's three
            // corners.
            const auto from = static_cast<size_t>(ground_.exitEdge / 4);
            const size_t to = (from + 1) % 3;
            const SlideBounce bounce =
                BounceSlideOffEdge(walk.worldX, walk.worldZ, triangle.x[from], triangle.z[from],
                                   triangle.x[to], triangle.z[to]);
            bike.fallHeading -= bounce.turn;
        }
        bike.slideSpeed *= kBounceSpeedKept;
    }
    bike.fallY = GroundHeightUnderBody(bike) + move.rootY;
    SetFallChannels(bike, clip, bike.fallY, nullptr);
}

void RiderFalls::PlayFallClip(uint32_t rider, MotionFile& clip, float step, float extraX,
                              float extraZ)
{
    BikeRecord& bike = bikes_[rider];
    RootMove move;
    if (!MoveRoot(rider, clip, step, move))
    {
        return;
    }
    // The extra motion is added in clip space per unit of step, so it is turned by the fall
    // heading with the clip's move.
    WalkBody(bike, move.dx + extraX * step, move.dz + extraZ * step);
    bike.fallY = GroundHeightUnderBody(bike) + move.rootY;
    SetFallChannels(bike, clip, bike.fallY, nullptr);
}

// Falling off backwards: the body keeps some of the bike's speed for the first frames and
// sinks from where it sat to the clip's height over the ground.
void RiderFalls::PlayBackwardFall(uint32_t rider, MotionFile& clip, float step)
{
    PlayFadingFall(rider, clip, step, {kBackwardFadePerFrame, 1.0f, true});
}

// Thrown over the handlebar: pushed on a little further than the bike went.
void RiderFalls::PlayOverBarFall(uint32_t rider, MotionFile& clip, float step)
{
    PlayFadingFall(rider, clip, step, {kOverBarFadePerFrame, kOverBarPush, false});
}

// The falls that begin with the rider's own motion: his speed pushes the body on and his hip's
// pitch blends into the clip's over the first frames.
void RiderFalls::PlayFadingFall(uint32_t rider, MotionFile& clip, float step,
                                const FadingFall& fall)
{
    BikeRecord& bike = bikes_[rider];
    RootMove move;
    if (!MoveRoot(rider, clip, step, move))
    {
        return;
    }
    // Worked: a backward fall at frame 10 has weight 1 - 10 × 0.04 = 0.6, and at frame 25 or later
    // it has 0.
    const float weight = std::max(0.0f, 1.0f - bike.clipFrame * fall.fadePerFrame);
    // At frame 0 the push is left out.
    if (bike.clipFrame >= kPushFromFrame)
    {
        move.dz += bike.slideSpeed * weight * fall.push * step;
    }
    WalkBody(bike, move.dx, move.dz);
    const float onGround = GroundHeightUnderBody(bike) + move.rootY;
    float height = onGround;
    if (fall.sinksFromSeat)
    {
        // fallY still holds the seat height from the detach here, since this path never overwrites
        // it; the body sinks from it to the ground as the weight falls.
        height = bike.fallY * weight + onGround * (1.0f - weight);
    }
    else
    {
        // The over-bar fall follows the ground at once, so fallY tracks it.
        bike.fallY = onGround;
    }
    const float hipPitch = BlendedHipPitch(bike, clip, weight);
    SetFallChannels(bike, clip, height, &hipPitch);
}

// The hip's pitch when the fall began, blended out into the clip's.
float RiderFalls::BlendedHipPitch(const BikeRecord& bike, MotionFile& clip, float weight) const
{
    float pitch = 0.0f;
    float heading = 0.0f;
    float bank = 0.0f;
    clip.EvaluatePart(0, pitch, heading, bank);
    // A weight of 1 gives the hip's pitch at the fall's start, 0 the clip's own pitch.
    return bike.fallPitch * weight + pitch * (1.0f - weight);
}
