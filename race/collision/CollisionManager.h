#pragma once

// Contacts between riders and between riders and the movable trackside objects (cones, straw
// bales), the crashes and falls they and the bike dynamics cause, and the bikes and objects
// that slide and tumble over the ground until they come to rest. The manager is what the race
// owns: it binds what it is given, runs the broad phase and hands each pair to its role, and
// takes back what a rollback must.
//
// Once per 40 ms step the race tick calls, in its order: SimulateFallenRiders, the fall
// reaction for each crash request the dynamics raised (ReactToCrashRequest), SweepAndPrune
// (with the pair distances), AdvanceStep and UpdateTrackObjects. The computer riders call the
// crash and fall entry points. Sounds go into the race's event list.
//
// Deterministic: chance comes from the race's random table by step number only. What a
// rollback must take back with the records (the sweep lists, the trackside objects, the
// counters) is saved and restored per snapshot slot.
//
// Units: metres, seconds, m/s, radians, kg, J. Main thread only, inside the step. The manager
// does not own what it is given: the records, ground, line, table, lists and nodes outlive it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "race/collision/CollisionWorld.h"
#include "race/collision/FallenRiders.h"
#include "race/collision/RiderContact.h"
#include "race/collision/RiderCrashes.h"
#include "race/collision/SweepAndPrune.h"
#include "race/collision/TrackObjects.h"

struct BikeRecord;
class ChannelList;
class RaceEvents;
class RacingLine;
struct WorldObject;

class CollisionManager
{
public:
    static constexpr uint32_t kEventCapacity = 500;

    struct Event
    {
        std::array<uint32_t, 4> words;
    };

    CollisionManager();
    CollisionManager(const CollisionManager&) = delete;
    CollisionManager& operator=(const CollisionManager&) = delete;

    // What the manager works on, bound once by the race simulation.
    void Attach(std::span<BikeRecord> bikes, ChannelList& channels, RaceEvents& events);
    void SetGround(const GroundMesh* ground) { world_.SetGround(ground); }
    void SetRacingLine(const RacingLine* line) { crashes_.SetRacingLine(line); }
    void SetRandomTable(std::span<const uint32_t> table) { world_.SetRandomTable(table); }
    // The model of the bike collision body the race loader provides, which outlives the race
    // or the next call; null for the standard model.
    void SetBikeModel(const BikeCollisionModel* model) { world_.SetBikeModel(model); }
    const BikeCollisionModel& BikeModel() const { return world_.BikeModel(); }
    // Null: no collision takes anyone out of the race.
    void SetCrashOutCheck(CrashOutCheck* check) { crashes_.SetCrashOutCheck(check); }
    void SetPlayerRider(uint32_t rider) { contact_.SetPlayerRider(rider); }
    void SetReplay(bool replay) { crashes_.SetReplay(replay); }
    // The step being computed: the random table's index.
    void SetStep(uint32_t step) { world_.SetStep(step); }

    // Before the trackside objects are registered: no objects, no entities, the counters and
    // events cleared. riderCount: the riders of the race.
    void ResetForRace(uint32_t riderCount);
    // One trackside object of the race loader, set onto the ground. False, with nothing kept,
    // once the table is full.
    bool AddTrackObject(WorldObject& object) { return objects_.AddTrackObject(object); }
    // The sweep entities of the active riders and the objects, sorted from scratch.
    void BuildSweepLists();

    // The broad phase and the pair tests of a step.
    void SweepAndPrune();
    uint32_t CollideRiders(uint32_t a, uint32_t b) { return contact_.CollideRiders(a, b); }
    uint32_t CollideObject(uint32_t rider, uint32_t object)
    {
        return objects_.CollideObject(rider, object);
    }
    void UpdateTrackObjects(float dt) { objects_.UpdateTrackObjects(dt); }
    void SimulateFallenRiders(uint32_t riderCount, float dt)
    {
        fallen_.SimulateFallenRiders(riderCount, dt);
    }
    // The manager's step: counts down the contact marks.
    void AdvanceStep(float dt) { contact_.AdvanceStep(dt); }

    // The fall reaction of the tick, and the crash and fall entry points of the computer riders.
    void ReactToCrashRequest(uint32_t rider, int32_t request)
    {
        crashes_.ReactToCrashRequest(rider, request);
    }
    void CrashPlain(uint32_t rider) { crashes_.CrashPlain(rider); }
    void CrashForward(uint32_t rider) { crashes_.CrashForward(rider); }
    void CrashSideways(uint32_t rider) { crashes_.CrashSideways(rider); }
    void CrashThrown(uint32_t rider) { crashes_.CrashThrown(rider); }
    void FallFromBike(uint32_t rider) { crashes_.FallFromBike(rider); }
    void FallOfType(uint32_t rider, uint32_t n) { crashes_.FallOfType(rider, n); }
    bool StartFall(uint32_t rider, uint32_t type) { return crashes_.StartFall(rider, type); }
    int32_t ChooseCrash(uint32_t rider, uint32_t kind) { return crashes_.ChooseCrash(rider, kind); }

    void AddEvent(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    // Per snapshot slot of the lock-step check.
    void SaveRollbackState(size_t slot);
    void RestoreRollbackState(size_t slot);

    uint32_t StepCounter() const { return world_.StepCounter(); }
    uint32_t CrashedCount() const { return crashes_.CrashedCount(); }
    uint32_t GroundFallbacks() const { return world_.GroundFallbacks(); }
    uint32_t EventCount() const { return eventCount_; }
    const Event& EventAt(uint32_t index) const { return events_[index]; }
    const ::SweepAndPrune& Sweep() const { return sweep_; }
    const TrackObjects& Objects() const { return objects_; }

private:
    // What a rollback restores beside what the roles keep themselves.
    struct RollbackState
    {
        uint32_t stepCounter;
        uint32_t eventCount;
        ::SweepAndPrune sweep;
    };

    void EntityPosition(uint32_t value, float& x, float& z) const;

    CollisionWorld world_;
    TrackObjects objects_{world_};
    RiderCrashes crashes_{world_};
    RiderContact contact_{world_, crashes_};
    FallenRiders fallen_{world_};

    ::SweepAndPrune sweep_;
    std::array<Event, kEventCapacity> events_{};
    uint32_t eventCount_ = 0;

    std::array<RollbackState, CollisionWorld::kRollbackSlots> rollback_{};
};
