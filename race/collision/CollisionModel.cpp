/*
 * Builds the bike collision models and tests whether a point in the bike's frame lies inside the
 * solid. StandardBikeModel lays its hull out as a regular grid over a fixed box. FromBody takes
 * its hull from the first vertices of a loaded collision body and its box from all of them. Both
 * fill the 12 body points through PlaceBodyPoints, which puts a box's corners and long-edge
 * middles into the array. Contains uses the body's partition tree when the model has one, and the
 * axis-aligned box otherwise.
 */
#include "race/collision/CollisionModel.h"

#include <algorithm>

#include "core/world/MeshRecords.h"
#include "race/ground/BspQuery.h"

namespace
{
// The standard box: 0.7 m across, 2 m long and 1.2 m high.
constexpr float kHalfWidth = 0.35f;
constexpr float kHalfLength = 1.0f;
constexpr float kHeight = 1.2f;
// Grid counts of the standard hull: 3 × 3 × 13 = 117 points.
constexpr int kAcross = 3;
constexpr int kHigh = 3;
constexpr int kAlong = 13;
static_assert(kAcross * kHigh * kAlong == BikeCollisionModel::kHullPoints);

// The corners of the box and the middles of its four long edges.
void PlaceBodyPoints(BikeCollisionModel& model, const ModelPoint& low, const ModelPoint& high)
{
    // z is the outer loop (back, middle, front), then y, then x, giving 3 × 2 × 2 = 12 points.
    size_t index = 0;
    for (const float z : {low.z, 0.5f * (low.z + high.z), high.z})
    {
        for (const float y : {low.y, high.y})
        {
            for (const float x : {low.x, high.x})
            {
                model.body[index++] = {x, y, z};
            }
        }
    }
}
}  // namespace

bool BikeCollisionModel::Contains(const ModelPoint& point) const
{
    if (solid != nullptr)
    {
        BspQuery query;
        query.x = point.x;
        query.y = point.y;
        query.z = point.z;
        query.body = solid;
        // The query leaves a non-zero depth when the point lies inside the tree's solid.
        BspPointInside(query);
        return query.depth != 0;
    }
    // The bounds are inclusive, so a point on a face counts as inside.
    return point.x >= boxMin.x && point.x <= boxMax.x && point.y >= boxMin.y &&
           point.y <= boxMax.y && point.z >= boxMin.z && point.z <= boxMax.z;
}

BikeCollisionModel StandardBikeModel()
{
    BikeCollisionModel model{};
    model.boxMin = {-kHalfWidth, 0.0f, -kHalfLength};
    model.boxMax = {kHalfWidth, kHeight, kHalfLength};
    size_t index = 0;
    for (int along = 0; along < kAlong; ++along)
    {
        // z runs from −1 to 1 in twelve steps of 1/6 m; along = 6 gives z = 0.
        const float z =
            -kHalfLength + 2.0f * kHalfLength * static_cast<float>(along) / (kAlong - 1);
        for (int high = 0; high < kHigh; ++high)
        {
            // Rows at y = 0.2, 0.6 and 1.0 m.
            const float y = 0.2f + 0.4f * static_cast<float>(high);
            for (int across = 0; across < kAcross; ++across)
            {
                // Columns at x = −0.35, 0 and 0.35 m.
                const float x = -kHalfWidth + kHalfWidth * static_cast<float>(across);
                model.hull[index++] = {x, y, z};
            }
        }
    }
    // The ground-touching box is narrower (0.6 m) and lower (0.9 m) than the hull box, and keeps
    // the full length.
    PlaceBodyPoints(model, {-0.3f, 0.0f, -kHalfLength}, {0.3f, 0.9f, kHalfLength});
    return model;
}

std::optional<BikeCollisionModel> BikeCollisionModel::FromBody(const CollisionBody& body)
{
    const MeshVertex* points = body.vertices.get();
    // A body with fewer than 117 vertices, no vertex array or no tree gives no model.
    if (body.vertexCount < static_cast<int32_t>(kHullPoints) || points == nullptr || !body.nodes)
    {
        return std::nullopt;
    }
    BikeCollisionModel model{};
    model.solid = &body;
    // Seeded from the first vertex, so the min/max scan starts from a real point.
    ModelPoint low = {points[0].position.x, points[0].position.y, points[0].position.z};
    ModelPoint high = low;
    for (int32_t i = 0; i < body.vertexCount; ++i)
    {
        const Vector3& p = points[i].position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        // Only the first 117 vertices become hull points; the rest still widen the box.
        if (static_cast<size_t>(i) < kHullPoints)
        {
            model.hull[static_cast<size_t>(i)] = {p.x, p.y, p.z};
        }
    }
    model.boxMin = low;
    model.boxMax = high;
    // The body points come from the box round every vertex.
    PlaceBodyPoints(model, low, high);
    return model;
}
