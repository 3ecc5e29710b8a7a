/*
 * Holds the state the collision roles share: the bound records, the bike model, the ground query,
 * the random table, the friction and bounce tables per surface, and each rider's hull and
 * fallen-body points in world coordinates. Cached points carry a stamp of stepCounter_ + 1, so a
 * refresh within one step recomputes at most once. ComputeBodyPoints recomputes whatever the stamp
 * says. ResetForRace and Rewind zero every stamp, so no point survives from before. FrameOf,
 * IntoFrame and the refresh routines move points between the bike's frame and the world through
 * the heading's sine and cosine.
 */
#include "race/collision/CollisionWorld.h"

#include <algorithm>

#include "race/BikeRecord.h"
#include "race/SimMath.h"

namespace
{
// Applied to every table entry and used as the value for out-of-range ids, so unlisted and unknown
// surfaces both come out at 3.
constexpr float kFrictionScale = 3.0f;

// The world point in the bike's frame.
ModelPoint IntoFrame(const CollisionWorld::HullFrame& frame, float x, float y, float z)
{
    // The inverse of the rotation in RefreshHull: the offset from the reference point is turned
    // back by the heading.
    const float dx = x - frame.x;
    const float dz = z - frame.z;
    return {dx * frame.cosH - dz * frame.sinH, y - frame.y, dx * frame.sinH + dz * frame.cosH};
}
}  // namespace

CollisionWorld::CollisionWorld() : standardModel_(StandardBikeModel()), model_(&standardModel_)
{
    // Friction of a sliding bike by surface id: gravel and sand grip most, then grass, the
    // kerbs and the road; every id is then scaled alike.
    surfaceCoefficients_.fill(1.0f);
    // After scaling, id 1 becomes 12 and an unlisted id becomes 3.
    surfaceCoefficients_[1] = 4.0f;
    surfaceCoefficients_[2] = 4.0f;
    surfaceCoefficients_[3] = 3.0f;
    surfaceCoefficients_[4] = 1.8f;
    surfaceCoefficients_[6] = 5.0f;
    for (uint32_t id = 7; id <= 11; ++id)
    {
        surfaceCoefficients_[id] = 2.2f;
    }
    for (float& coefficient : surfaceCoefficients_)
    {
        coefficient *= kFrictionScale;
    }
    // Ids not set here keep the zero the table was initialised with.
    surfaceBounce_[1] = 0.2f;
    surfaceBounce_[2] = 0.2f;
    surfaceBounce_[3] = 0.4f;
    surfaceBounce_[4] = 0.8f;
    for (uint32_t id = 6; id <= 11; ++id)
    {
        surfaceBounce_[id] = 1.0f;
    }
}

void CollisionWorld::Attach(std::span<BikeRecord> bikes, RaceEvents& events)
{
    // Bikes beyond the hull slots are not bound, so every rider index below BikeCount has point
    // storage.
    bikes_ = bikes.first(std::min<size_t>(bikes.size(), hulls_.size()));
    raceEvents_ = &events;
}

void CollisionWorld::SetBikeModel(const BikeCollisionModel* model)
{
    model_ = model != nullptr ? model : &standardModel_;
}

void CollisionWorld::ResetForRace(uint32_t riderCount)
{
    // Capped to the bound bikes, so a larger count cannot index past them.
    riderCount_ = std::min<uint32_t>(riderCount, static_cast<uint32_t>(bikes_.size()));
    hullStamps_.fill(0);
    bodyStamps_.fill(0);
    stepCounter_ = 0;
    ground_.fallbackCount = 0;
}

uint32_t CollisionWorld::RandomWord() const
{
    // The index wraps every 256 steps; an index beyond a shorter table gives 0.
    const uint32_t index = step_ & 255;
    return index < randomTable_.size() ? randomTable_[index] : 0;
}

float CollisionWorld::SurfaceCoefficient(int32_t surface) const
{
    // Negative or too-large ids get the plain scale factor.
    return surface >= 0 && surface < static_cast<int32_t>(kSurfaceIds)
               ? surfaceCoefficients_[static_cast<uint32_t>(surface)]
               : kFrictionScale;
}

float CollisionWorld::SurfaceBounce(int32_t surface) const
{
    // Out-of-range ids do not bounce.
    return surface >= 0 && surface < static_cast<int32_t>(kSurfaceIds)
               ? surfaceBounce_[static_cast<uint32_t>(surface)]
               : 0.0f;
}

CollisionWorld::HullFrame CollisionWorld::FrameOf(const BikeRecord& bike)
{
    // The height of the frame is the bike's ground height, not a body height.
    return {bike.positionX, bike.groundHeight, bike.positionZ, sim::Sin(bike.heading),
            sim::Cos(bike.heading)};
}

bool CollisionWorld::InSolid(const HullFrame& frame, float x, float y, float z) const
{
    return model_->Contains(IntoFrame(frame, x, y, z));
}

void CollisionWorld::RefreshHull(uint32_t rider)
{
    // Comparing with counter + 1 means the zero-filled stamps never match, even at counter 0.
    if (hullStamps_[rider] == stepCounter_ + 1)
    {
        return;
    }
    hullStamps_[rider] = stepCounter_ + 1;
    const HullFrame frame = FrameOf(bikes_[rider]);
    for (size_t i = 0; i < BikeCollisionModel::kHullPoints; ++i)
    {
        const ModelPoint& p = model_->hull[i];
        // Turns the model point by the heading: x goes along (cos, −sin) and z along (sin, cos) in
        // world x and z.
        hulls_[rider][i] = {frame.x + p.x * frame.cosH + p.z * frame.sinH, frame.y + p.y,
                            frame.z - p.x * frame.sinH + p.z * frame.cosH};
    }
}

void CollisionWorld::RefreshBodyPoints(uint32_t rider)
{
    // Only a stale stamp leads to a recompute.
    if (bodyStamps_[rider] != stepCounter_ + 1)
    {
        ComputeBodyPoints(rider);
    }
}

void CollisionWorld::ComputeBodyPoints(uint32_t rider)
{
    // Stamped first, so a RefreshBodyPoints later in the same step skips the work.
    bodyStamps_[rider] = stepCounter_ + 1;
    const BikeRecord& bike = bikes_[rider];
    const HullFrame frame = FrameOf(bike);
    const float sinRoll = sim::Sin(bike.crashTumbleAngles[1]);
    const float cosRoll = sim::Cos(bike.crashTumbleAngles[1]);
    const float sinSpin = sim::Sin(bike.crashTumbleAngles[0]);
    const float cosSpin = sim::Cos(bike.crashTumbleAngles[0]);
    for (size_t i = 0; i < BikeCollisionModel::kBodyPoints; ++i)
    {
        const ModelPoint& p = model_->body[i];
        // Rolled about the bike's length, tumbled end over end, turned to the heading.
        const float x = p.x * cosRoll - p.y * sinRoll;
        const float rolledY = p.x * sinRoll + p.y * cosRoll;
        const float y = rolledY * cosSpin - p.z * sinSpin;
        const float z = rolledY * sinSpin + p.z * cosSpin;
        bodies_[rider][i] = {frame.x + x * frame.cosH + z * frame.sinH, frame.y + y,
                             frame.z - x * frame.sinH + z * frame.cosH};
    }
}

void CollisionWorld::Rewind(uint32_t stepCounter)
{
    stepCounter_ = stepCounter;
    // Both caches are invalidated, whatever their stamps were.
    hullStamps_.fill(0);
    bodyStamps_.fill(0);
}
