/*
 * Tests the ground queries over a bound triangle list. GroundLookup scans the whole list,
 * GroundLookupCached scans from the cached triangle to the end, GroundWalk follows neighbour links
 * from (x1, z1) to (x2, z2), and GroundEdgeCheck names the edge a point lies outside. Each query
 * writes surface, height, cachedTriangle and exitEdge into the shared GroundQuery, and every
 * fallback scan adds to fallbackCount. Most tests use an 8 by 6 grid of 2 m cells rising 0.5 per
 * metre of z. The rest compare the cell search with a plain scan and check that GroundMesh::Bind
 * refuses damaged lists.
 */
#include "race/ground/GroundQuery.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "core/util/LittleEndian.h"
#include "kit/race/CircuitGenerator.h"
#include "tests/race/ground/GridGround.h"

namespace
{
// Triangle offsets of the grid: cell (i, j), lower or upper half.
uint32_t Offset(const GridSpec& spec, uint32_t i, uint32_t j, bool upper)
{
    // For cell (1, 2) of the 8-column grid, upper half, the index is 2 × 17 + 1 = 35.
    return GroundMesh::OffsetOf(2 * (j * spec.columns + i) + (upper ? 1 : 0));
}

class GroundQueryTest : public testing::Test
{
protected:
    // ground_ is declared after spec_, so it is built from the finished spec. query_ then points
    // at its mesh in every test.
    GroundQueryTest() : ground_(spec_) { query_.triangleList = &ground_.Mesh(); }

    void Walk(float x1, float z1, float x2, float z2)
    {
        query_.x1 = x1;
        query_.z1 = z1;
        query_.x2 = x2;
        query_.z2 = z2;
        GroundWalk(query_);
    }

    // 16 m by 12 m in all, 96 triangles, with height 0.5 z.
    GridSpec spec_{.columns = 8, .rows = 6, .cellSize = 2.0f, .surface = 4, .slope = 0.5f};
    BoundGround ground_;
    GroundQuery query_;
};

TEST_F(GroundQueryTest, LookupGivesHeightSurfaceAndTriangle)
{
    ASSERT_TRUE(ground_.Bound());
    query_.x1 = 3.5f;
    query_.z1 = 5.5f;
    GroundLookup(query_);
    EXPECT_EQ(query_.surface, 4);
    EXPECT_FLOAT_EQ(query_.height, 2.75f);
    // (3.5, 5.5) lies in cell (1, 2) at (1.5, 1.5) within the cell. Since 1.5 + 1.5 > 2, it is
    // past the diagonal, in the upper half.
    EXPECT_EQ(query_.cachedTriangle, Offset(spec_, 1, 2, true));
}

TEST_F(GroundQueryTest, PointOnASharedEdgeBelongsToTheFirstTriangleHoldingIt)
{
    // On the diagonal of cell (0, 0): both halves hold it; the lower comes first.
    query_.x1 = 1.0f;
    query_.z1 = 1.0f;
    GroundLookup(query_);
    EXPECT_EQ(query_.cachedTriangle, Offset(spec_, 0, 0, false));
}

TEST_F(GroundQueryTest, LookupOffTheGroundKeepsTheLastResults)
{
    query_.x1 = 1.5f;
    query_.z1 = 0.5f;
    GroundLookup(query_);
    const uint32_t found = query_.cachedTriangle;
    query_.x1 = -1.0f;
    GroundLookup(query_);
    EXPECT_EQ(query_.surface, GroundQuery::kNoGround);
    EXPECT_EQ(query_.cachedTriangle, found);
    // Still 0.5 × 0.5 from the earlier lookup: off the ground, the height is left as it was.
    EXPECT_FLOAT_EQ(query_.height, 0.25f);
}

TEST_F(GroundQueryTest, CachedLookupScansOnlyFromTheCacheToTheEnd)
{
    query_.x1 = 0.5f;
    query_.z1 = 0.5f;
    // The cache names cell (3, 0), index 6, which comes after cell (0, 0) at index 0, the cell
    // that holds the point.
    query_.cachedTriangle = Offset(spec_, 3, 0, false);
    GroundLookupCached(query_);
    EXPECT_EQ(query_.surface, GroundQuery::kNoGround) << "no wrap to the first triangle";

    // One past the last of the 96 triangles. (15.5, 11.5) is in the last cell, but no triangle is
    // searched.
    query_.cachedTriangle = GroundMesh::OffsetOf(ground_.Mesh().Count());
    query_.x1 = 15.5f;
    query_.z1 = 11.5f;
    GroundLookupCached(query_);
    EXPECT_EQ(query_.surface, GroundQuery::kNoGround) << "one past the last";
    // Neither of these cache values costs a fallback scan.
    EXPECT_EQ(query_.fallbackCount, 0u);
}

TEST_F(GroundQueryTest, ACacheThatNamesNoTriangleCostsACountedFullScan)
{
    // Cache values the test expects to cost a full scan, among them offset 0 and an offset past
    // the 96 triangles.
    for (const uint32_t stale : {0u, 0xAFFEu, 5u, GroundMesh::OffsetOf(1000)})
    {
        SCOPED_TRACE(stale);
        query_.cachedTriangle = stale;
        query_.x1 = 0.5f;
        query_.z1 = 0.5f;
        GroundLookupCached(query_);
        EXPECT_EQ(query_.cachedTriangle, Offset(spec_, 0, 0, false));

        query_.cachedTriangle = stale;
        // (5.5, 0.5) lies in cell (2, 0) at (1.5, 0.5), right on its diagonal, where the lower
        // half comes first.
        Walk(0.5f, 0.5f, 5.5f, 0.5f);
        EXPECT_EQ(query_.surface, 4);
        EXPECT_EQ(query_.cachedTriangle, Offset(spec_, 2, 0, false));
    }
    // One counted scan per lookup and one per walk: 4 values × 2 = 8.
    EXPECT_EQ(query_.fallbackCount, 8u);
}

TEST_F(GroundQueryTest, WalkCrossesTrianglesWithoutScanning)
{
    query_.x1 = 0.5f;
    query_.z1 = 0.3f;
    // The lookup fills the cache that the walk starts from.
    GroundLookup(query_);
    // Diagonally across the whole grid, then back in small steps.
    Walk(0.5f, 0.3f, 15.2f, 11.7f);
    EXPECT_EQ(query_.surface, 4);
    // 0.5 × 11.7 = 5.85. (15.2, 11.7) lies in cell (7, 5) at (1.2, 1.7), past the diagonal.
    EXPECT_FLOAT_EQ(query_.height, 5.85f);
    EXPECT_EQ(query_.cachedTriangle, Offset(spec_, 7, 5, true));
    float x = 15.2f;
    float z = 11.7f;
    for (int step = 0; step < 100; ++step)
    {
        // 100 steps of (-0.13, -0.101) end at (2.2, 1.6), still inside the grid.
        Walk(x, z, x - 0.13f, z - 0.101f);
        x -= 0.13f;
        z -= 0.101f;
        ASSERT_EQ(query_.surface, 4) << step;
    }
    EXPECT_EQ(query_.fallbackCount, 0u);
}

TEST_F(GroundQueryTest, MoveOffTheBorderKeepsTheLastTriangleCrossed)
{
    query_.x1 = 1.0f;
    query_.z1 = 0.5f;
    GroundLookup(query_);
    // The path from (1, 0.5) to (5, -1) crosses z = 0 near x = 2.33, in cell (1, 0).
    Walk(1.0f, 0.5f, 5.0f, -1.0f);
    EXPECT_EQ(query_.surface, GroundQuery::kNoGround);
    EXPECT_EQ(query_.exitEdge, 8) << "out across the south edge";
    EXPECT_TRUE(ground_.Mesh().IsTriangle(query_.cachedTriangle));
    EXPECT_EQ(query_.fallbackCount, 0u);
}

TEST_F(GroundQueryTest, APointOutsideWhoseMoveCrossesNoEdgeFallsBackToAScan)
{
    // The cache names a far triangle the move never touches.
    query_.cachedTriangle = Offset(spec_, 6, 4, false);
    // The start point is not in the cached triangle, so the walk scans once and ends at the move's
    // end point.
    Walk(0.5f, 0.5f, 0.6f, 0.6f);
    EXPECT_EQ(query_.surface, 4);
    EXPECT_EQ(query_.cachedTriangle, Offset(spec_, 0, 0, false));
    EXPECT_EQ(query_.fallbackCount, 1u);
    EXPECT_FLOAT_EQ(query_.x1, 0.6f) << "the new point became the query point";
}

TEST_F(GroundQueryTest, EdgeCheckNamesTheFirstEdgeOutside)
{
    query_.cachedTriangle = Offset(spec_, 1, 1, false);  // (2,2) (2,4) (4,2)
    struct Case
    {
        float x, z;
        int32_t edge;
    };
    // Edges 0, 1 and 2 are the west side (x = 2), the diagonal and the south side (z = 2). Codes
    // 0, 4 and 8 name them, and -1 means inside. (1, 1) lies outside both the west and south sides
    // and gets 0, the first.
    for (const Case c : {Case{2.5f, 2.5f, -1}, Case{1.0f, 3.0f, 0}, Case{3.9f, 3.9f, 4},
                         Case{3.0f, 1.0f, 8}, Case{1.0f, 1.0f, 0}})
    {
        query_.x2 = c.x;
        query_.z2 = c.z;
        GroundEdgeCheck(query_);
        EXPECT_EQ(query_.exitEdge, c.edge) << c.x << ", " << c.z;
    }
    // A cache that names no triangle gives code 0.
    query_.cachedTriangle = 0xAFFE;
    GroundEdgeCheck(query_);
    EXPECT_EQ(query_.exitEdge, 0);
}

// The search through the cells finds, for every point, the triangle that a scan of the whole
// list in its order finds: at corners and on edges shared by several triangles, inside them,
// and off the ground, also from a cached triangle on.
struct SearchCase
{
    const char* name;
    // Builds the triangle list that is to be bound.
    std::vector<kit::TrackTriangle> (*ground)();
    uint32_t every;  // the points of every so many triangles
};

class GroundSearchTest : public testing::TestWithParam<SearchCase>
{
};

TEST_P(GroundSearchTest, FindsWhatAScanOfTheWholeListFinds)
{
    BoundGround ground(GetParam().ground());
    ASSERT_TRUE(ground.Bound());
    const GroundMesh& mesh = ground.Mesh();
    // Every triangle that holds the point, in list order: what scans from any triangle on find.
    const auto holders = [&](float x, float z)
    {
        std::vector<uint32_t> found;
        for (uint32_t index = 0; index < mesh.Count(); ++index)
        {
            if (mesh.Triangle(GroundMesh::OffsetOf(index)).Contains(x, z))
            {
                found.push_back(index);
            }
        }
        return found;
    };
    const auto scanFrom = [](const std::vector<uint32_t>& found, uint32_t first)
    {
        // lower_bound finds the first holder at or after first, which is what a scan starting
        // there returns, or -1 when there is none.
        const auto at = std::lower_bound(found.begin(), found.end(), first);
        return at == found.end() ? int64_t{-1} : static_cast<int64_t>(*at);
    };
    GroundQuery query;
    query.triangleList = &mesh;
    const auto search = [&](float x, float z, uint32_t first)
    {
        query.x1 = x;
        query.z1 = z;
        // Reset before each search, because a lookup that finds nothing leaves the earlier results
        // in place.
        query.surface = GroundQuery::kNoGround;
        query.cachedTriangle = GroundMesh::OffsetOf(first);
        // Start 0 uses the full lookup. Any other index uses the cached lookup from that triangle.
        first == 0 ? GroundLookup(query) : GroundLookupCached(query);
        return query.surface == GroundQuery::kNoGround
                   ? int64_t{-1}
                   : static_cast<int64_t>(GroundMesh::IndexOf(query.cachedTriangle));
    };
    uint32_t onGround = 0;
    for (uint32_t index = 0; index < mesh.Count(); index += GetParam().every)
    {
        const GroundTriangle t = mesh.Triangle(GroundMesh::OffsetOf(index));
        const float cx = (t.x[0] + t.x[1] + t.x[2]) / 3.0f;
        const float cz = (t.z[0] + t.z[1] + t.z[2]) / 3.0f;
        for (int i = 0; i < 3; ++i)
        {
            const int j = (i + 1) % 3;
            // The points are a vertex, the midpoint of the edge from it, the centroid, and a point
            // out past the vertex at three times the vertex's distance from the centroid, often
            // off the ground.
            const float points[][2] = {
                {t.x[i], t.z[i]},
                {(t.x[i] + t.x[j]) / 2, (t.z[i] + t.z[j]) / 2},
                {cx, cz},
                {t.x[i] + 3.0f * (t.x[i] - cx), t.z[i] + 3.0f * (t.z[i] - cz)}};
            for (const auto& p : points)
            {
                const std::vector<uint32_t> found = holders(p[0], p[1]);
                ASSERT_EQ(search(p[0], p[1], 0), scanFrom(found, 0)) << p[0] << ", " << p[1];
                // A search starting at this triangle must also match a scan starting there.
                ASSERT_EQ(search(p[0], p[1], index), scanFrom(found, index));
                onGround += found.empty() ? 0 : 1;
            }
        }
    }
    // Each sampled triangle gives 12 points, and on average more than 9 of them must be on the
    // ground.
    EXPECT_GT(onGround, mesh.Count() / GetParam().every * 9) << "mostly points on the ground";
    EXPECT_EQ(query.fallbackCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, GroundSearchTest,
    testing::Values(SearchCase{"ACircuits",
                               []
                               {
                                   std::string error;
                                   return kit::GenerateCircuit(kit::CircuitShape{},
                                                               BikeClass::Class500, error)
                                       ->ground;
                               },
                               1},
                    // Small triangles under a stack of ones as large as the whole ground: too
                    // many cells each for a grid of the small ones' size.
                    SearchCase{"HugeOverSmall",
                               []
                               {
                                   // 40 by 40 cells of 0.5 m make a 20 m square of 3200 triangles.
                                   auto triangles =
                                       GridTriangles({.columns = 40, .rows = 40, .cellSize = 0.5f});
                                   const auto huge =
                                       GridTriangles({.columns = 1, .rows = 1, .cellSize = 20.0f});
                                   // 200 unlinked copies of the two halves of one 20 m cell, each
                                   // covering the whole ground.
                                   for (int copy = 0; copy < 200; ++copy)
                                   {
                                       for (kit::TrackTriangle triangle : huge)
                                       {
                                           triangle.neighbours = {-1, -1, -1};
                                           triangles.push_back(triangle);
                                       }
                                   }
                                   return triangles;
                               },
                               10}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST(GroundTriangleTest, TheSignOfZeroDecidesAPointOnAnEdge)
{
    // The vertices in x and z are (0, 0), (0, 1) and (1, 0), so edge 0 lies along x = 0.
    const GroundTriangle triangle{4, 0, 1, 0, 0, {0, 0, 0}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
    EXPECT_TRUE(triangle.Contains(0.0f, 0.5f)) << "+0.0 on edge 0";
    EXPECT_FALSE(triangle.Contains(-0.0f, 0.5f)) << "(1 - 0) x (-0 - 0) = -0.0";
}

TEST(GroundWalkTest, LinksInACircleEndInAScan)
{
    // Two triangles side by side whose links across the far edges lead back to each other.
    auto triangles = GridTriangles({.columns = 1, .rows = 1});
    // Every edge of each triangle links to the other one, so a walk east past the grid never
    // reaches a border.
    triangles[0].neighbours = {1, 1, 1};
    triangles[1].neighbours = {0, 0, 0};
    BoundGround ground(triangles);
    ASSERT_TRUE(ground.Bound());
    GroundQuery query;
    query.triangleList = &ground.Mesh();
    query.cachedTriangle = GroundMesh::OffsetOf(0);
    query.x1 = 0.2f;
    query.z1 = 0.2f;
    query.x2 = 5.0f;
    query.z2 = 0.2f;
    GroundWalk(query);
    EXPECT_EQ(query.surface, GroundQuery::kNoGround);
    // One fallback scan is made, and it finds no ground at (5, 0.2).
    EXPECT_EQ(query.fallbackCount, 1u);
}

// Damage to one word of a bound list, and whether the list must then be refused.
struct Damage
{
    std::string name;
    uint32_t byteOffset;  // into the list
    uint32_t value;
};

class GroundBindTest : public testing::TestWithParam<Damage>
{
};

TEST_P(GroundBindTest, RefusesUnsoundLists)
{
    BoundGround ground(GridSpec{.columns = 2, .rows = 2});
    ASSERT_TRUE(ground.Bound());
    std::vector<uint8_t>& list = ground.Image();
    // The bytes the list uses: a 4-byte little-endian count, then that many records.
    const size_t listBytes = 4 + size_t{LoadLe32(list.data())} * GroundMesh::kRecordBytes;
    // One little-endian word is written at byteOffset, then the list is bound at its original
    // length.
    StoreLe32(list.data() + GetParam().byteOffset, GetParam().value);
    const auto bytes = std::as_bytes(std::span(list.data(), listBytes));
    EXPECT_FALSE(GroundMesh::Bind(bytes).has_value());
}

// Written as a float word, this is a not-a-number value.
constexpr uint32_t kNaN = 0x7FC00000;
// A 2 by 2 grid has 8 triangles, so a count of 9 asks for more data than there is, and OffsetOf(8)
// is one past the last. Each offset is 4 for the count word plus the byte within the first record.
INSTANTIATE_TEST_SUITE_P(
    Damages, GroundBindTest,
    testing::Values(Damage{"CountBeyondTheData", 0, 9},
                    Damage{"CountBeyondAnyCircuit", 0, 0xFFFFFFFF}, Damage{"SurfaceAbove31", 4, 32},
                    Damage{"FlatPlane", 4 + 8, 0}, Damage{"PlaneNotANumber", 4 + 16, kNaN},
                    Damage{"CornerNotANumber", 4 + 40, kNaN},
                    Damage{"LinkInsideARecord", 4 + 20, 8},
                    Damage{"LinkPastTheEnd", 4 + 24, GroundMesh::OffsetOf(8)},
                    Damage{"LinkToTheCountWord", 4 + 28, 2}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(GroundBindTest, AcceptsAnEmptyListAndRefusesATruncatedOne)
{
    // A count of zero with no records is accepted, and a walk over it finds no ground.
    const uint8_t empty[4] = {0, 0, 0, 0};
    const auto mesh = GroundMesh::Bind(std::as_bytes(std::span(empty)));
    ASSERT_TRUE(mesh.has_value());
    GroundQuery query;
    query.triangleList = &*mesh;
    GroundWalk(query);
    EXPECT_EQ(query.surface, GroundQuery::kNoGround);

    BoundGround ground(GridSpec{.columns = 1, .rows = 1});
    // The single cell has two triangles, and the cut leaves fewer bytes than its count calls for.
    const auto cut = std::as_bytes(std::span(ground.Image().data(), 4 + 56 + 55));
    EXPECT_FALSE(GroundMesh::Bind(cut).has_value());
    // Three bytes cannot hold even the count word.
    EXPECT_FALSE(GroundMesh::Bind(cut.first(3)).has_value());
}
}  // namespace
