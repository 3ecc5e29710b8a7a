/*
 * Places up to kMaxTrackObjects trackside objects on the ground, tests a rider's hull against each
 * object's collision points, and moves knocked objects over the ground until they come to rest.
 * AddTrackObject sets each object at ground height by walking from the object added before it.
 * CollideObject gives a hit object a velocity and pushes it onto the head of a doubly linked
 * moving list, which is stored by index inside objects_. UpdateTrackObjects steps each object on
 * that list through MoveObject and unlinks those that came to rest. Save and restore copy the
 * records, the list head and count, and each object's placement and angles into a slot.
 */
#include "race/collision/TrackObjects.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/util/MathUtils.h"
#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"
#include "race/SimMath.h"
#include "race/collision/CrossedEdge.h"

namespace
{
constexpr float kGravity = 9.81f;
// Matches the foot's depth below the placement, so an untilted object set by AddTrackObject has
// its foot exactly at ground height.
constexpr float kObjectAboveGround = 0.248f;
constexpr float kLiftSpeed = 9.0f;  // from here on a hit throws the object up
// Share of the rider's speed given as upward velocity at or above kLiftSpeed: a hit at speed 16
// throws the object up at 2.
constexpr float kLiftShare = 0.125f;
// Passed to CrossedEdge::Reflect when a moving object walks off the ground.
constexpr float kEdgeBounce = 0.4f;
constexpr float kTurnPerSpeed = 0.1f;
constexpr float kTipRate = 1.7566372f;  // rad/s
constexpr float kTipLimit = 2.0707965f;
// Below this horizontal speed the velocity is zeroed rather than scaled, which also keeps the
// scale from dividing by a near-zero length.
constexpr float kStill = 0.001f;
// At most this many collision points are tested against the ground in each move.
constexpr uint32_t kCorners = 8;
// An object without a collision body stands on its foot, this far below its placement.
constexpr MeshVertex kFoot = {{0.0f, -0.248f, 0.0f}, 0};

// Direction of travel in the ground plane as the hit measures it.
float Bearing(float x, float z)
{
    // Near-zero z gives a quarter turn whatever the sign of x, which keeps x / z finite.
    if (std::fabs(z) <= 0.001f)
    {
        return sim::kPi * 0.5f;
    }
    const float angle = sim::Atan(x / z);
    // Atan covers only half a turn, so pi is added for negative z: (x, z) = (1, -1) gives -pi/4 +
    // pi = 3pi/4, measured from +z toward +x.
    return z < 0.0f ? angle + sim::kPi : angle;
}

// The object's rotation: tipped over by its first angle, turned by its second.
struct ObjectFrame
{
    float sinTilt, cosTilt, sinYaw, cosYaw;
    Vector3 origin;

    explicit ObjectFrame(const WorldObject& object)
        : sinTilt(sim::Sin(object.angles[0])),
          cosTilt(sim::Cos(object.angles[0])),
          sinYaw(sim::Sin(object.angles[1])),
          cosYaw(sim::Cos(object.angles[1])),
          origin(object.placement)
    {
    }

    Vector3 ToWorld(const Vector3& p) const
    {
        // Tilt rotates about the x axis first, then yaw about the vertical; x is left alone by the
        // tilt.
        const float y = p.y * cosTilt - p.z * sinTilt;
        const float z = p.y * sinTilt + p.z * cosTilt;
        return {origin.x + p.x * cosYaw + z * sinYaw, origin.y + y,
                origin.z - p.x * sinYaw + z * cosYaw};
    }
};

// The points of the object's collision body; its foot without one.
std::span<const MeshVertex> CollisionPoints(const WorldObject& object)
{
    const CollisionBody* body = object.collisionBody.get();
    // A missing body, a non-positive count or null vertices all fall back to the single foot
    // point.
    if (body == nullptr || body->vertexCount <= 0 || !body->vertices)
    {
        return {&kFoot, 1};
    }
    return {body->vertices.get(), static_cast<size_t>(body->vertexCount)};
}
}  // namespace

void TrackObjects::ResetForRace()
{
    // Only the counters are reset; old records are overwritten as AddTrackObject registers again,
    // and rollback slots stay as they are.
    objectCount_ = 0;
    movingHead_ = -1;
    movingCount_ = 0;
}

bool TrackObjects::AddTrackObject(WorldObject& object)
{
    GroundQuery& ground = world_.Ground();
    // Refusing here leaves objectCount_ unchanged and the object unregistered.
    if (objectCount_ == kMaxTrackObjects || ground.triangleList == nullptr)
    {
        return false;
    }
    TrackObject& record = objects_[objectCount_];
    // Clears velocity, weights, surface and the knocked flag left from an earlier race.
    record = {};
    record.object.set(&object);
    record.nextMoving = record.previousMoving = -1;
    ground.x2 = object.placement.x;
    ground.z2 = object.placement.z;
    // The first object has no neighbour to walk from, so a full lookup runs with start and end at
    // the same point.
    if (objectCount_ == 0)
    {
        ground.x1 = ground.x2;
        ground.z1 = ground.z2;
        GroundLookup(ground);
    }
    else
    {
        // Objects stand along the track in order: a short walk from the one before.
        const TrackObject& previous = objects_[objectCount_ - 1];
        ground.x1 = previous.object->placement.x;
        ground.z1 = previous.object->placement.z;
        ground.cachedTriangle = previous.triangle;
        GroundWalk(ground);
        // A walk that leaves the ground is retried as a full lookup at the object's own place.
        if (ground.surface == GroundQuery::kNoGround)
        {
            ground.x1 = ground.x2;
            ground.z1 = ground.z2;
            GroundLookup(ground);
        }
    }
    record.surface = ground.surface;
    record.triangle = ground.cachedTriangle;
    // Without ground the object keeps its loaded height but still counts as registered.
    if (ground.surface != GroundQuery::kNoGround)
    {
        object.placement.y = ground.height + kObjectAboveGround;
    }
    ++objectCount_;
    return true;
}

uint32_t TrackObjects::CollideObject(uint32_t rider, uint32_t index)
{
    if (index >= objectCount_)
    {
        return 0;
    }
    TrackObject& record = objects_[index];
    // A moving object takes no second hit, so it cannot be linked into the moving list twice.
    if (record.knocked)
    {
        return 0;
    }
    WorldObject& object = *record.object;
    BikeRecord& bike = world_.Bike(rider);
    const ObjectFrame frame(object);
    const CollisionWorld::HullFrame bikeFrame = CollisionWorld::FrameOf(bike);
    const std::span<const MeshVertex> points = CollisionPoints(object);
    // A single collision point inside the bike's solid is enough for a hit.
    const bool hit = std::any_of(points.begin(), points.end(),
                                 [&](const MeshVertex& vertex)
                                 {
                                     const Vector3 p = frame.ToWorld(vertex.position);
                                     return world_.InSolid(bikeFrame, p.x, p.y, p.z);
                                 });
    if (!hit)
    {
        return 0;
    }
    const float travel = Bearing(bike.velocity[0], bike.velocity[2]);
    const float toObject =
        Bearing(object.placement.x - bike.positionX, object.placement.z - bike.positionZ);
    // off is the angle from the rider's travel to the object: an object dead ahead gives 0,
    // turnWeight 0 and pushWeight 1.
    const float off = toObject - travel;
    record.turnWeight = sim::Sin(off);
    record.pushWeight = 1.0f - record.turnWeight;
    // Bearings run from +z toward +x, so sin gives the x part and cos the z part of the object's
    // new velocity.
    const float beta = bike.heading + off;
    record.velocity = {bike.speed * sim::Sin(beta),
                       bike.speed >= kLiftSpeed ? bike.speed * kLiftShare : 0.0f,
                       bike.speed * sim::Cos(beta)};
    record.knocked = true;
    record.previousMoving = -1;
    // Pushed onto the head of the list; the old head's previousMoving is pointed back at this
    // record.
    record.nextMoving = movingHead_;
    if (movingHead_ >= 0)
    {
        objects_[static_cast<uint32_t>(movingHead_)].previousMoving = static_cast<int32_t>(index);
    }
    movingHead_ = static_cast<int32_t>(index);
    ++movingCount_;
    return 1;
}

void TrackObjects::UpdateTrackObjects(float dt)
{
    int32_t index = movingHead_;
    while (index >= 0)
    {
        TrackObject& record = objects_[static_cast<uint32_t>(index)];
        // next is read before MoveObject and Unlink, since Unlink resets this record's links.
        const int32_t next = record.nextMoving;
        MoveObject(record, dt);
        if (!record.knocked)
        {
            Unlink(static_cast<uint32_t>(index));
        }
        index = next;
    }
}

void TrackObjects::Unlink(uint32_t index)
{
    TrackObject& record = objects_[index];
    if (record.previousMoving >= 0)
    {
        // Joins the neighbours around this record; with no previous, the head moves on to the
        // next.
        objects_[static_cast<uint32_t>(record.previousMoving)].nextMoving = record.nextMoving;
    }
    else
    {
        movingHead_ = record.nextMoving;
    }
    if (record.nextMoving >= 0)
    {
        objects_[static_cast<uint32_t>(record.nextMoving)].previousMoving = record.previousMoving;
    }
    record.nextMoving = record.previousMoving = -1;
    --movingCount_;
}

// One step of a knocked object; it rests (knocked cleared) once it has stopped, lies on the
// ground and has tipped over as far as it goes.
void TrackObjects::MoveObject(TrackObject& record, float dt)
{
    GroundQuery& ground = world_.Ground();
    WorldObject& object = *record.object;
    std::array<float, 3>& v = record.velocity;
    // The walk starts from the triangle cached on the record, so each step only travels from where
    // the object stood.
    ground.cachedTriangle = record.triangle;
    ground.x1 = object.placement.x;
    ground.z1 = object.placement.z;
    ground.x2 = object.placement.x + v[0] * dt;
    ground.z2 = object.placement.z + v[2] * dt;
    ground.exitEdge = -1;
    GroundWalk(ground);
    bool touching = false;
    if (ground.surface == GroundQuery::kNoGround)
    {
        // Off the edge of the ground: bounced back off the edge crossed, not moved.
        CrossedEdge edge{};
        // When no crossed edge is found the velocity is kept and the object stays where it was
        // this step.
        if (CrossedEdge::Of(ground, edge))
        {
            edge.Reflect(v[0], v[2], kEdgeBounce);
        }
    }
    else
    {
        object.placement.x = ground.x2;
        object.placement.z = ground.z2;
        record.triangle = ground.cachedTriangle;
        record.surface = ground.surface;
        // The corner deepest below the ground, or the least clearance of any corner.
        const ObjectFrame frame(object);
        const std::span<const MeshVertex> points = CollisionPoints(object);
        // depth ends as the largest ground height minus corner height: positive when a corner is
        // below ground, otherwise minus the least clearance; it stays -1e30 when no corner lies
        // over ground.
        float depth = -1.0e30f;
        const size_t corners = std::min<size_t>(points.size(), kCorners);
        for (size_t i = 0; i < corners; ++i)
        {
            const Vector3 corner = frame.ToWorld(points[i].position);
            // Each corner walk restarts from the object's centre and triangle, since GroundWalk
            // overwrites the cached triangle.
            ground.cachedTriangle = record.triangle;
            ground.x1 = object.placement.x;
            ground.z1 = object.placement.z;
            ground.x2 = corner.x;
            ground.z2 = corner.z;
            GroundWalk(ground);
            if (ground.surface != GroundQuery::kNoGround)
            {
                depth = std::max(depth, ground.height - corner.y);
            }
        }
        // A corner at or below ground lifts the object by that depth and turns the vertical speed
        // into an upward bounce of half the surface's bounce factor times its size.
        if (depth >= 0.0f)
        {
            object.placement.y += depth;
            v[1] = std::fabs(world_.SurfaceBounce(record.surface) * v[1] * 0.5f);
            touching = true;
        }
        else
        {
            // In the air the drop is limited to the clearance: v[1] -2 and dt 0.1 give fall -0.2;
            // with depth -0.15 the object drops 0.15 and counts as touching.
            const float fall = v[1] * dt;
            touching = fall <= depth;
            object.placement.y += std::max(fall, depth);
        }
    }
    const float horizontal = SqrtFloat(v[0] * v[0] + v[2] * v[2]);
    // Yaw turns with horizontal speed weighted by turnWeight, so an object hit off-centre spins.
    object.angles[1] =
        sim::WrapAngle(object.angles[1] + kTurnPerSpeed * record.turnWeight * horizontal * dt);
    float& tilt = object.angles[0];
    // Tilt grows in the direction it already leans (a tilt of +0 goes positive) and stops at plus
    // or minus kTipLimit.
    tilt = std::clamp(tilt + std::copysign(kTipRate * dt, tilt), -kTipLimit, kTipLimit);
    const float slowed = horizontal - world_.SurfaceCoefficient(record.surface) * dt;
    // Rest needs all three together; an object that has stopped sliding still moves while it is in
    // the air or still tipping.
    if (slowed <= 0.0f && touching && std::fabs(tilt) >= kTipLimit)
    {
        record.knocked = false;
        v = {0.0f, 0.0f, 0.0f};
        return;
    }
    // Friction removes a fixed amount of horizontal speed per second: speed 5, coefficient 2 and
    // dt 0.5 give scale 4 / 5.
    const float scale = horizontal <= kStill ? 0.0f : std::max(slowed, 0.0f) / horizontal;
    v[0] *= scale;
    v[2] *= scale;
    // Gravity is applied after the vertical move, so it acts from the next step on.
    v[1] -= kGravity * dt;
}

void TrackObjects::SaveRollbackState(size_t slot)
{
    // Slots are taken modulo the slot count, so any step counter can be passed.
    RollbackState& saved = rollback_[slot % rollback_.size()];
    saved.movingHead = movingHead_;
    saved.movingCount = movingCount_;
    // The whole record array is copied, links, velocities and knocked flags included; placements
    // and angles live in the WorldObjects and are copied per registered object.
    saved.objects = objects_;
    for (uint32_t i = 0; i < objectCount_; ++i)
    {
        const WorldObject& object = *objects_[i].object;
        saved.placements[i] = object.placement;
        saved.angles[i] = {object.angles[0], object.angles[1], object.angles[2]};
    }
}

void TrackObjects::RestoreRollbackState(size_t slot)
{
    const RollbackState& saved = rollback_[slot % rollback_.size()];
    movingHead_ = saved.movingHead;
    movingCount_ = saved.movingCount;
    // objectCount_ is not saved, so the same objects must be registered as when the slot was
    // saved.
    objects_ = saved.objects;
    for (uint32_t i = 0; i < objectCount_; ++i)
    {
        WorldObject& object = *objects_[i].object;
        object.placement = saved.placements[i];
        for (size_t k = 0; k < 3; ++k)
        {
            object.angles[k] = saved.angles[i][k];
        }
    }
}
