#include "race/collision/CollisionManager.h"

#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"

namespace
{
constexpr float kRiderHalfWidth = 1.0f;
constexpr float kObjectHalfWidth = 0.3f;
constexpr float kObjectAboveGround = 0.248f;
constexpr uint16_t kHiddenPart = object_flags::kNoOwnPolygons;
}  // namespace

CollisionManager::CollisionManager()
{
    sweep_.Clear();
}

void CollisionManager::Attach(std::span<BikeRecord> bikes, ChannelList& channels,
                              RaceEvents& events)
{
    world_.Attach(bikes, events);
    channels_ = &channels;
}

void CollisionManager::ResetForRace(uint32_t riderCount)
{
    world_.ResetForRace(riderCount);
    objectCount_ = 0;
    movingHead_ = -1;
    movingCount_ = 0;
    sweep_.Clear();
    crashedCount_ = 0;
    replayCrashTimer_ = -1.0f;
    eventCount_ = 0;
}

bool CollisionManager::AddTrackObject(WorldObject& object)
{
    GroundQuery& ground = world_.Ground();
    if (objectCount_ == kMaxTrackObjects || ground.triangleList == nullptr)
    {
        return false;
    }
    TrackObject& record = objects_[objectCount_];
    record = {};
    record.object.set(&object);
    record.nextMoving = record.previousMoving = -1;
    ground.x2 = object.placement.x;
    ground.z2 = object.placement.z;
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
        if (ground.surface == GroundQuery::kNoGround)
        {
            ground.x1 = ground.x2;
            ground.z1 = ground.z2;
            GroundLookup(ground);
        }
    }
    record.surface = ground.surface;
    record.triangle = ground.cachedTriangle;
    if (ground.surface != GroundQuery::kNoGround)
    {
        object.placement.y = ground.height + kObjectAboveGround;
    }
    ++objectCount_;
    return true;
}

// Riders are entities by their number, objects by kMaxTrackObjects + their index.
void CollisionManager::EntityPosition(uint32_t value, float& x, float& z) const
{
    if (value < kMaxTrackObjects)
    {
        x = world_.Bike(value).positionX;
        z = world_.Bike(value).positionZ;
        return;
    }
    const WorldObject& object = *objects_[value - kMaxTrackObjects].object;
    x = object.placement.x;
    z = object.placement.z;
}

void CollisionManager::BuildSweepLists()
{
    sweep_.Clear();
    for (uint32_t rider = 0; rider < world_.RiderCount(); ++rider)
    {
        if (!world_.Bike(rider).IsInactive())
        {
            sweep_.Add(rider, kRiderHalfWidth);
        }
    }
    for (uint32_t index = 0; index < objectCount_; ++index)
    {
        sweep_.Add(kMaxTrackObjects + index, kObjectHalfWidth);
    }
    sweep_.Build([this](uint32_t value, float& x, float& z) { EntityPosition(value, x, z); });
}

void CollisionManager::SweepAndPrune()
{
    world_.CountStep();
    sweep_.Update([this](uint32_t value, float& x, float& z) { EntityPosition(value, x, z); });
    sweep_.ForEachPair(
        [this](uint32_t a, uint32_t b)
        {
            const uint32_t first = sweep_.Value(a);
            const uint32_t second = sweep_.Value(b);
            if (first >= kMaxTrackObjects)
            {
                return;  // two objects
            }
            if (second >= kMaxTrackObjects)
            {
                CollideObject(first, second - kMaxTrackObjects);
            }
            else if (CollideRiders(first, second) == 0)
            {
                CollideRiders(second, first);
            }
        });
}

void CollisionManager::AdvanceStep(float dt)
{
    for (uint32_t rider = 0; rider < world_.RiderCount(); ++rider)
    {
        BikeRecord& bike = world_.Bike(rider);
        if (bike.contactTimer > 0.0f)
        {
            bike.contactTimer -= dt;
            if (bike.contactTimer <= 0.0f)
            {
                bike.contactTimer = 0.0f;
                bike.flags &= ~kContactFlag;
            }
        }
    }
}

void CollisionManager::HideRiderParts(uint32_t rider)
{
    BikeRecord& bike = world_.Bike(rider);
    RiderObjectLinks& links = bike.links;
    const std::array<RiderObjectLinks::Link*, 8> parts = {&links.bikeRoot,
                                                          &links.bikePart,
                                                          &links.bikeBody,
                                                          &links.bike,
                                                          &links.hip,
                                                          &links.seat,
                                                          &links.furtherBikeNodes[0],
                                                          &links.furtherBikeNodes[1]};
    for (RiderObjectLinks::Link* link : parts)
    {
        if (WorldObject* node = link->get())
        {
            node->flags |= kHiddenPart;
        }
    }
    if (WorldObject* root = links.bikeRoot.get())
    {
        root->placement.x = kOutOfTheWay;
        root->placement.z = kOutOfTheWay;
    }
    // Taken off the circuit, where no rider meets it again.
    bike.positionX = kOutOfTheWay;
    bike.positionZ = kOutOfTheWay;
    bike.velocity = {0.0f, 0.0f, 0.0f};
    bike.speed = 0.0f;
    bike.crashEnergy = 0.0f;
}

void CollisionManager::AddEvent(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    if (eventCount_ < kEventCapacity)
    {
        events_[eventCount_++] = {{a, b, c, d}};
    }
}

void CollisionManager::SaveRollbackState(size_t slot)
{
    RollbackState& saved = rollback_[slot % kRollbackSlots];
    saved.stepCounter = world_.StepCounter();
    saved.crashedCount = crashedCount_;
    saved.replayCrashTimer = replayCrashTimer_;
    saved.eventCount = eventCount_;
    saved.movingHead = movingHead_;
    saved.movingCount = movingCount_;
    saved.objects = objects_;
    for (uint32_t i = 0; i < objectCount_; ++i)
    {
        const WorldObject& object = *objects_[i].object;
        saved.placements[i] = object.placement;
        saved.angles[i] = {object.angles[0], object.angles[1], object.angles[2]};
    }
    saved.sweep = sweep_;
}

void CollisionManager::RestoreRollbackState(size_t slot)
{
    const RollbackState& saved = rollback_[slot % kRollbackSlots];
    crashedCount_ = saved.crashedCount;
    replayCrashTimer_ = saved.replayCrashTimer;
    eventCount_ = saved.eventCount;
    movingHead_ = saved.movingHead;
    movingCount_ = saved.movingCount;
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
    sweep_ = saved.sweep;
    world_.Rewind(saved.stepCounter);
}
