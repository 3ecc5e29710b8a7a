#pragma once

// What the collision roles share and read: the riders' records, the ground query, the chance of
// the step, the bike model with each rider's hull and fallen-body points in the world, and the
// friction and bounce of each surface. The roles write into the records and the query; the
// points are refreshed at most once a step, by the step counter the broad phase advances.
//
// Units: metres, radians. Main thread only, inside the step. Owns nothing it is given: the
// records, ground, table and event list outlive it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "race/BikeRecord.h"
#include "race/RaceEvents.h"
#include "race/collision/CollisionModel.h"
#include "race/ground/GroundQuery.h"

class CollisionWorld
{
public:
    static constexpr uint32_t kSurfaceIds = 32;
    // The snapshot slots of the lock-step check, which each role keeps its rollback state in.
    static constexpr size_t kRollbackSlots = 16;

    struct HullFrame
    {
        float x, y, z;     // the reference point
        float sinH, cosH;  // of the heading
    };
    using HullPoints = std::array<ModelPoint, BikeCollisionModel::kHullPoints>;
    using BodyPoints = std::array<ModelPoint, BikeCollisionModel::kBodyPoints>;

    CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    void Attach(std::span<BikeRecord> bikes, RaceEvents& events);
    void SetGround(const GroundMesh* ground) { ground_.triangleList = ground; }
    void SetRandomTable(std::span<const uint32_t> table) { randomTable_ = table; }
    // Null: the standard model.
    void SetBikeModel(const BikeCollisionModel* model);
    const BikeCollisionModel& BikeModel() const { return *model_; }
    // The step being computed: the random table's index.
    void SetStep(uint32_t step) { step_ = step; }

    // A new race: its riders, no points computed, the counters cleared.
    void ResetForRace(uint32_t riderCount);

    BikeRecord& Bike(uint32_t rider) { return bikes_[rider]; }
    const BikeRecord& Bike(uint32_t rider) const { return bikes_[rider]; }
    uint32_t BikeCount() const { return static_cast<uint32_t>(bikes_.size()); }
    uint32_t RiderCount() const { return riderCount_; }
    // The step's entry of the random table.
    uint32_t RandomWord() const;
    // Into the race's event list, stamped with the step.
    void AddSound(RaceSound sound, uint32_t rider) { raceEvents_->AddSound(sound, rider, step_); }
    // One query for every role, so that what a walk leaves in it is what the next one finds.
    GroundQuery& Ground() { return ground_; }
    uint32_t GroundFallbacks() const { return ground_.fallbackCount; }
    float SurfaceCoefficient(int32_t surface) const;
    float SurfaceBounce(int32_t surface) const;

    static HullFrame FrameOf(const BikeRecord& bike);
    // Whether the world point lies inside the solid of a bike at the frame.
    bool InSolid(const HullFrame& frame, float x, float y, float z) const;

    // At most once a step, unless the body moved since (ComputeBodyPoints).
    void RefreshHull(uint32_t rider);
    void RefreshBodyPoints(uint32_t rider);
    void ComputeBodyPoints(uint32_t rider);
    const HullPoints& Hull(uint32_t rider) const { return hulls_[rider]; }
    const BodyPoints& Body(uint32_t rider) const { return bodies_[rider]; }

    uint32_t StepCounter() const { return stepCounter_; }
    void CountStep() { ++stepCounter_; }
    // Back to a saved count: the records went back too, so every point is computed anew.
    void Rewind(uint32_t stepCounter);

private:
    std::span<BikeRecord> bikes_;
    RaceEvents* raceEvents_ = nullptr;
    std::span<const uint32_t> randomTable_;
    BikeCollisionModel standardModel_;
    const BikeCollisionModel* model_;
    uint32_t step_ = 0;
    uint32_t riderCount_ = 0;
    GroundQuery ground_;

    std::array<float, kSurfaceIds> surfaceCoefficients_{};
    std::array<float, kSurfaceIds> surfaceBounce_{};

    uint32_t stepCounter_ = 0;
    std::array<HullPoints, 26> hulls_{};
    std::array<BodyPoints, 26> bodies_{};
    std::array<uint32_t, 32> hullStamps_{};
    std::array<uint32_t, 32> bodyStamps_{};
};
