// The bike collision model the race loader makes of a collision body: its first 117 points the
// hull, the body itself the solid, the box round all its points the fallen body; a body of fewer
// points or without a tree gives none.

#include <gtest/gtest.h>

#include <optional>

#include "core/world/MeshRecords.h"
#include "core/world/Region.h"
#include "race/collision/CollisionModel.h"
#include "tests/support/RegionRecords.h"

namespace
{
constexpr uint32_t kHull = BikeCollisionModel::kHullPoints;

class CollisionModelTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(region::Reserve()); }

    // Points on a line up the middle, and beyond the hull's one point far out to each side.
    CollisionBody& Body(uint32_t points, bool withTree = true)
    {
        auto* vertices = NewRegionRecords<MeshVertex>(points);
        for (uint32_t i = 0; i < points; ++i)
        {
            vertices[i].position = {0.0f, 0.01f * static_cast<float>(i), 0.02f * i - 1.0f};
        }
        if (points > kHull)
        {
            vertices[kHull].position = {-0.4f, 0.0f, 0.0f};
            vertices[points - 1].position = {0.45f, 2.0f, 1.5f};
        }
        auto* body = NewRegionRecords<CollisionBody>();
        body->vertexCount = static_cast<int32_t>(points);
        body->vertices.set(vertices);
        if (withTree)
        {
            body->nodes.set(NewRegionRecords<BspNode>());
        }
        return *body;
    }
};

TEST_F(CollisionModelTest, TheHullIsTheBodysFirstPointsItsSolidTheBodyAndTheFallenBodyItsBox)
{
    const CollisionBody& body = Body(kHull + 2);
    const std::optional<BikeCollisionModel> model = BikeCollisionModel::FromBody(body);
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->solid, &body);
    for (uint32_t i = 0; i < kHull; ++i)
    {
        const Vector3& p = body.vertices.get()[i].position;
        EXPECT_EQ(model->hull[i].x, p.x) << i;
        EXPECT_EQ(model->hull[i].y, p.y) << i;
        EXPECT_EQ(model->hull[i].z, p.z) << i;
    }
    // Corners and the middles of the long edges of the box round every point of the body.
    std::array<int, 3> atLow{};
    for (const ModelPoint& p : model->body)
    {
        EXPECT_TRUE(p.x == -0.4f || p.x == 0.45f) << p.x;
        EXPECT_TRUE(p.y == 0.0f || p.y == 2.0f) << p.y;
        EXPECT_TRUE(p.z == -1.0f || p.z == 0.25f || p.z == 1.5f) << p.z;
        atLow[0] += p.x < 0.0f;
        atLow[1] += p.y == 0.0f;
        atLow[2] += p.z == -1.0f;
    }
    EXPECT_EQ(atLow, (std::array<int, 3>{6, 6, 4}));
}

TEST_F(CollisionModelTest, ABodyOfTooFewPointsOrWithoutATreeMakesNoModel)
{
    EXPECT_FALSE(BikeCollisionModel::FromBody(Body(kHull - 1)).has_value());
    EXPECT_FALSE(BikeCollisionModel::FromBody(Body(kHull, false)).has_value());
    EXPECT_TRUE(BikeCollisionModel::FromBody(Body(kHull)).has_value());
}
}  // namespace
