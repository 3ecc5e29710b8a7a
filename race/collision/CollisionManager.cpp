/*
 * Binds the collision roles to the race's records, builds and runs the broad phase, and saves or
 * restores what a rollback needs. BuildSweepLists fills the sweep with the active riders and every
 * track object, keyed so that EntityPosition can look up either kind. SweepAndPrune advances the
 * shared step counter, re-sorts the lists from current positions and sends each overlapping pair
 * to the rider-object or rider-rider test. Events go into a fixed list of kEventCapacity entries.
 * A rollback slot keeps the step counter, the event count and a copy of the sweep, while objects_
 * and crashes_ keep their own state per slot.
 */
#include "race/collision/CollisionManager.h"

#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"

namespace
{
// The extent each rider is given in the sweep lists; objects get the smaller one below.
constexpr float kRiderHalfWidth = 1.0f;
constexpr float kObjectHalfWidth = 0.3f;
}  // namespace

CollisionManager::CollisionManager()
{
    // Cleared here, so a sweep run before the first build finds no entities.
    sweep_.Clear();
}

void CollisionManager::Attach(std::span<BikeRecord> bikes, ChannelList& channels,
                              RaceEvents& events)
{
    // The bikes and the event list go to the shared world; only the fallen-rider role needs the
    // channels.
    world_.Attach(bikes, events);
    fallen_.Attach(channels);
}

void CollisionManager::ResetForRace(uint32_t riderCount)
{
    world_.ResetForRace(riderCount);
    objects_.ResetForRace();
    sweep_.Clear();
    crashes_.ResetForRace();
    // The events of the previous race are dropped; the sweep stays empty until BuildSweepLists
    // runs.
    eventCount_ = 0;
}

// Riders are entities by their number, objects by kMaxTrackObjects + their index.
void CollisionManager::EntityPosition(uint32_t value, float& x, float& z) const
{
    // Values below kMaxTrackObjects are rider numbers; object 2, for example, has the value
    // kMaxTrackObjects + 2.
    if (value < TrackObjects::kMaxTrackObjects)
    {
        x = world_.Bike(value).positionX;
        z = world_.Bike(value).positionZ;
        return;
    }
    const WorldObject& object =
        *objects_.TrackObjectAt(value - TrackObjects::kMaxTrackObjects).object;
    x = object.placement.x;
    z = object.placement.z;
}

void CollisionManager::BuildSweepLists()
{
    sweep_.Clear();
    for (uint32_t rider = 0; rider < world_.RiderCount(); ++rider)
    {
        // Inactive riders are left out, so they never form a pair.
        if (!world_.Bike(rider).IsInactive())
        {
            sweep_.Add(rider, kRiderHalfWidth);
        }
    }
    for (uint32_t index = 0; index < objects_.TrackObjectCount(); ++index)
    {
        sweep_.Add(TrackObjects::kMaxTrackObjects + index, kObjectHalfWidth);
    }
    // Sorts from scratch, taking each entity's position through EntityPosition.
    sweep_.Build([this](uint32_t value, float& x, float& z) { EntityPosition(value, x, z); });
}

void CollisionManager::SweepAndPrune()
{
    // Counting the step first makes the hull stamps of the previous step stale, so each hull
    // touched by this step's pair tests is recomputed once.
    world_.CountStep();
    sweep_.Update([this](uint32_t value, float& x, float& z) { EntityPosition(value, x, z); });
    sweep_.ForEachPair(
        [this](uint32_t a, uint32_t b)
        {
            // ForEachPair hands over list indices; Value maps them back to entity values.
            const uint32_t first = sweep_.Value(a);
            const uint32_t second = sweep_.Value(b);
            if (first >= TrackObjects::kMaxTrackObjects)
            {
                return;  // two objects
            }
            // The rider meets the object, with the offset taken off to give the object index.
            if (second >= TrackObjects::kMaxTrackObjects)
            {
                objects_.CollideObject(first, second - TrackObjects::kMaxTrackObjects);
            }
            else if (contact_.CollideRiders(first, second) == 0)
            {
                contact_.CollideRiders(second, first);
            }
        });
}

void CollisionManager::AddEvent(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Once kEventCapacity entries are stored, further events are dropped.
    if (eventCount_ < kEventCapacity)
    {
        events_[eventCount_++] = {{a, b, c, d}};
    }
}

void CollisionManager::SaveRollbackState(size_t slot)
{
    // The slot wraps modulo the array size, so slot 17 shares storage with slot 1.
    RollbackState& saved = rollback_[slot % rollback_.size()];
    saved.stepCounter = world_.StepCounter();
    saved.eventCount = eventCount_;
    // A whole copy, so a restore brings back the sort order as well as the entries.
    saved.sweep = sweep_;
    objects_.SaveRollbackState(slot);
    crashes_.SaveRollbackState(slot);
}

void CollisionManager::RestoreRollbackState(size_t slot)
{
    const RollbackState& saved = rollback_[slot % rollback_.size()];
    eventCount_ = saved.eventCount;
    sweep_ = saved.sweep;
    objects_.RestoreRollbackState(slot);
    crashes_.RestoreRollbackState(slot);
    // Rewind comes last: it zeroes the point stamps, so every hull and body is recomputed from the
    // restored records.
    world_.Rewind(saved.stepCounter);
}
