/*
 * Checks two things: the BSP point-inside query against a unit box, and the channel list that
 * writes targets, blends them and snaps them back. The box is a chain of six region-allocated
 * nodes, one plane each. Each node's negative child is the next face, so a point behind all six
 * planes walks every node and reports depth 6. A point in front of any plane reports 0. The
 * channel tests cover immediate writes, interpolation at a fraction, wrap-around for angles, and
 * what a full list does with further channels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "core/world/MeshRecords.h"
#include "core/world/Region.h"
#include "core/world/WorldObject.h"
#include "race/ChannelList.h"
#include "race/ground/BspQuery.h"

namespace
{
template <class T>
T* New()
{
    // Every record comes from the region reserved in SetUp and is zero-filled, so all links and
    // fields start empty unless a test sets them.
    const uint32_t offset = region::Allocate(sizeof(T));
    auto* record = reinterpret_cast<T*>(region::Address(offset));
    std::memset(record, 0, sizeof(T));
    return record;
}

// A unit box around the origin: six planes, each facing out, chained along the back side.
class BspQueryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(region::Reserve());
        // Each plane is a normal and an offset of -1, so for the +x face n·p - 1 is 0.5 at (1.5,
        // 0, 0), which is in front, while any point with |x| below 1 lies behind it.
        const Plane faces[] = {{{1, 0, 0}, -1},  {{-1, 0, 0}, -1}, {{0, 1, 0}, -1},
                               {{0, -1, 0}, -1}, {{0, 0, 1}, -1},  {{0, 0, -1}, -1}};
        BspNode* previous = nullptr;
        BspNode* root = nullptr;
        for (const Plane& face : faces)
        {
            auto* node = New<BspNode>();
            auto* polygon = New<PolygonRecord>();
            polygon->plane = face;
            node->firstPolygon.set(polygon);
            // The first face becomes the root; each later face hangs off the back side of the one
            // before, so the walk only goes deeper while the point stays behind.
            if (previous != nullptr)
            {
                previous->negativeChild.set(node);
            }
            else
            {
                root = node;
            }
            previous = node;
        }
        body_ = New<CollisionBody>();
        body_->nodes.set(root);
    }

    // Runs one query on the shared body and returns how many nodes it passed through.
    uint32_t Depth(float x, float y, float z)
    {
        BspQuery query;
        query.body = body_;
        query.x = x;
        query.y = y;
        query.z = z;
        BspPointInside(query);
        return query.depth;
    }

    CollisionBody* body_ = nullptr;
};

TEST_F(BspQueryTest, InsidePointsCountTheNodesOnTheWay)
{
    EXPECT_EQ(Depth(0.0f, 0.0f, 0.0f), 6u);
    EXPECT_EQ(Depth(0.9f, -0.9f, 0.5f), 6u);
    EXPECT_EQ(Depth(1.5f, 0.0f, 0.0f), 0u);
    EXPECT_EQ(Depth(0.0f, 0.0f, -1.01f), 0u);
}

TEST_F(BspQueryTest, APointOnASplittingPlaneTakesTheBackChild)
{
    // At (1, 0, 0) the +x plane gives 1·1 - 1 = 0 exactly, and the test expects that zero to count
    // as behind.
    EXPECT_EQ(Depth(1.0f, 0.0f, 0.0f), 6u);
    EXPECT_EQ(Depth(0.0f, 0.0f, 1.0f), 6u);
}

TEST_F(BspQueryTest, NoBodyOrOneWithoutATreeIsNeverEntered)
{
    // With the tree link cleared the body exists but has nothing to walk; with no body at all the
    // query must also return 0 rather than dereference it.
    body_->nodes.reset();
    EXPECT_EQ(Depth(0.0f, 0.0f, 0.0f), 0u);
    body_ = nullptr;
    EXPECT_EQ(Depth(0.0f, 0.0f, 0.0f), 0u);
}

TEST(ChannelListTest, SetWritesAtOnceAndSnapRestoresTheEnd)
{
    float pitch = 0.25f;
    float height = 1.0f;
    ChannelList list;
    // Set writes the end value at once (pitch becomes 0.5) while keeping 0.25 as the start, so
    // blending at 0.5 gives 0.375, and height 1 → 3 gives 2.
    list.Set(ChannelKind::Angle, &pitch, 0.5f);
    list.Set(ChannelKind::Value, &height, 3.0f);
    EXPECT_EQ(pitch, 0.5f);
    InterpolateChannels(list, 0.5f);
    EXPECT_FLOAT_EQ(pitch, 0.375f);
    EXPECT_FLOAT_EQ(height, 2.0f);
    SnapChannels(list);
    EXPECT_EQ(pitch, 0.5f);
    EXPECT_EQ(height, 3.0f);
}

TEST(ChannelListTest, AnglesTakeTheShortWayRound)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    float heading = 0.0f;
    ChannelList list;
    // From 3 to -3 the short way round is 2π - 6 ≈ 0.283 upwards, so halfway is 3 + 0.1416 ≈ π,
    // whereas a plain value channel blends straight through to 0.
    list.Add(ChannelKind::Angle, &heading, 3.0f, -3.0f);
    InterpolateChannels(list, 0.5f);
    EXPECT_NEAR(std::abs(heading), kPi, 1e-5f) << "through pi, not through 0";

    float value = 0.0f;
    list.Clear();
    list.Add(ChannelKind::Value, &value, 3.0f, -3.0f);
    InterpolateChannels(list, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST(ChannelListTest, AFullListDropsAndCountsFurtherChannels)
{
    // Static storage keeps the full-capacity list off the stack.
    static ChannelList list;
    float target = 0.0f;
    for (uint32_t i = 0; i < ChannelList::kCapacity + 3; ++i)
    {
        list.Set(ChannelKind::Value, &target, static_cast<float>(i));
    }
    EXPECT_EQ(list.Count(), ChannelList::kCapacity);
    EXPECT_EQ(list.DroppedCount(), 3u);
    // The last Set uses i = kCapacity + 2; its channel is dropped but the target is still written
    // with its value.
    EXPECT_EQ(target, static_cast<float>(ChannelList::kCapacity + 2)) << "still written";
}
}  // namespace
