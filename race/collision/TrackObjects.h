#pragma once

// The movable trackside objects of a race (cones, straw bales): registered onto the ground by
// the race loader, knocked away by a rider who runs into them, and moved over the ground until
// they rest. The rider does not notice. What a rollback takes back of them (the records, the
// moving list, each object's place and angles) is kept per snapshot slot.
//
// Main thread only, inside the step. The objects outlive the race.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/world/MeshRecords.h"
#include "core/world/RegionRef.h"
#include "race/collision/CollisionWorld.h"

struct WorldObject;

class TrackObjects
{
public:
    static constexpr uint32_t kMaxTrackObjects = 32;

    // One registered trackside object.
    struct TrackObject
    {
        RegionRef<WorldObject> object;
        int32_t nextMoving;  // the moving list, -1 = end
        int32_t previousMoving;
        int32_t surface;
        uint32_t triangle;
        std::array<float, 3> velocity;
        float turnWeight;  // sin of the angle between the rider's travel and the object
        float pushWeight;  // 1 - turnWeight
        bool knocked;      // takes no hits until it rests
    };

    explicit TrackObjects(CollisionWorld& world) : world_(world) {}
    TrackObjects(const TrackObjects&) = delete;
    TrackObjects& operator=(const TrackObjects&) = delete;

    // No objects, none moving.
    void ResetForRace();
    // One trackside object of the race loader, set onto the ground. False, with nothing kept,
    // once kMaxTrackObjects are registered or without a ground.
    bool AddTrackObject(WorldObject& object);
    // Rider against one object: 1 when the object was knocked.
    uint32_t CollideObject(uint32_t rider, uint32_t index);
    void UpdateTrackObjects(float dt);

    void SaveRollbackState(size_t slot);
    void RestoreRollbackState(size_t slot);

    uint32_t TrackObjectCount() const { return objectCount_; }
    const TrackObject& TrackObjectAt(uint32_t index) const { return objects_[index]; }
    uint32_t MovingObjectCount() const { return movingCount_; }

private:
    struct RollbackState
    {
        int32_t movingHead;
        uint32_t movingCount;
        std::array<TrackObject, kMaxTrackObjects> objects;
        std::array<Vector3, kMaxTrackObjects> placements;
        std::array<std::array<float, 3>, kMaxTrackObjects> angles;
    };

    void MoveObject(TrackObject& record, float dt);
    void Unlink(uint32_t index);

    CollisionWorld& world_;
    std::array<TrackObject, kMaxTrackObjects> objects_{};
    uint32_t objectCount_ = 0;
    int32_t movingHead_ = -1;
    uint32_t movingCount_ = 0;
    std::array<RollbackState, CollisionWorld::kRollbackSlots> rollback_{};
};
