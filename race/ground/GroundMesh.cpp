/*
 * Validates a ground triangle list held as little-endian bytes, then builds a square grid over the
 * triangles' xz bounds so a point query reads the triangle indices of only one cell. Bind checks
 * the size, count, surfaces, planes, finiteness and neighbour links; BuildCells then sizes the
 * grid, and FileTriangles fills it. cellStarts_ holds prefix sums and cellTriangles_ the indices,
 * ascending within each cell, and CandidatesAt returns one cell's run. Triangle decodes a record
 * on every call from the bytes the mesh does not own.
 */
#include "race/ground/GroundMesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/util/LittleEndian.h"
#include "core/world/MeshRecords.h"

namespace
{
// Reads four little-endian bytes as a float through bit_cast, so the result does not depend on the
// host's byte order.
float LoadFloat(const std::byte* bytes)
{
    return std::bit_cast<float>(LoadLe32(reinterpret_cast<const uint8_t*>(bytes)));
}

uint32_t LoadWord(const std::byte* bytes)
{
    return LoadLe32(reinterpret_cast<const uint8_t*>(bytes));
}

// Bounds are widened by this much, and by a little more far from the origin, so that no rounding
// of the edge tests can hold a point just outside a triangle's bounds inside it.
constexpr double kBoundsMargin = 0.05;
// A vertex at x = 1000 widens by 0.05 + 0.001 = 0.051 on each side.
constexpr double kBoundsMarginPerMetre = 1e-6;
// Cells per triangle, and the grid's size in cells at most.
constexpr double kCellsPerTriangle = 2.0;
// The grid aims for about two cells per triangle, with at most 4096 cells along either side.
constexpr double kMaxCellsPerSide = 4096.0;
// A grid in which the triangles would be filed more often than this (triangles far larger than
// the cells) gives way to one cell that holds them all.
constexpr uint64_t kMaxFilingsPerTriangle = 64;

// A direction of -1 lowers a minimum and +1 raises a maximum.
double Widened(double value, double direction)
{
    return value + direction * (kBoundsMargin + std::fabs(value) * kBoundsMarginPerMetre);
}

// Starts inverted, with infinite minimums and negative infinite maximums, so the first Take sets
// all four bounds.
struct Bounds
{
    double minX = std::numeric_limits<double>::infinity();
    double minZ = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxZ = -std::numeric_limits<double>::infinity();

    void Take(const GroundTriangle& triangle)
    {
        for (int i = 0; i < 3; ++i)
        {
            minX = std::min(minX, Widened(triangle.x[i], -1.0));
            minZ = std::min(minZ, Widened(triangle.z[i], -1.0));
            maxX = std::max(maxX, Widened(triangle.x[i], 1.0));
            maxZ = std::max(maxZ, Widened(triangle.z[i], 1.0));
        }
    }
};

// Only the float fields need a finiteness check; surface and links are integers checked elsewhere.
bool AllFinite(const GroundTriangle& triangle)
{
    const float values[] = {triangle.a,    triangle.b,    triangle.c,    triangle.d,
                            triangle.x[0], triangle.x[1], triangle.x[2], triangle.z[0],
                            triangle.z[1], triangle.z[2]};
    for (const float value : values)
    {
        if (!std::isfinite(value))
        {
            return false;
        }
    }
    return true;
}
}  // namespace

// A 2D cross product of the edge with the point taken from the edge's start. For (x,z) vertices
// (0,0), (0,1), (1,0) and the point (0.2,0.2), the three values are 0.2, 0.6 and 0.2, so the point
// is inside with this winding.
float GroundTriangle::EdgeValue(int edge, float qx, float qz) const
{
    const int from = edge;
    const int to = edge == 2 ? 0 : edge + 1;
    return (z[to] - z[from]) * (qx - x[from]) - (x[to] - x[from]) * (qz - z[from]);
}

bool GroundTriangle::Contains(float qx, float qz) const
{
    return FirstEdgeOutside(qx, qz) < 0;
}

// Returns at the first failing edge, so a point outside two edges reports the lower one.
int32_t GroundTriangle::FirstEdgeOutside(float qx, float qz) const
{
    for (int edge = 0; edge < 3; ++edge)
    {
        if (std::signbit(EdgeValue(edge, qx, qz)))
        {
            return edge;
        }
    }
    return -1;
}

// For example, a list of 116 bytes can hold a count of 2: 4 + 2 * 56.
std::optional<GroundMesh> GroundMesh::Bind(std::span<const std::byte> list)
{
    if (list.size() < kFirstRecord)
    {
        return std::nullopt;
    }
    const uint32_t count = LoadWord(list.data());
    // Dividing the free bytes by 56, instead of multiplying the count, keeps a huge count from
    // overflowing the size test.
    if (count > kMaxTriangles || (list.size() - kFirstRecord) / kRecordBytes < count)
    {
        return std::nullopt;
    }
    GroundMesh mesh(list.data(), count);
    for (uint32_t index = 0; index < count; ++index)
    {
        const GroundTriangle triangle = mesh.Triangle(OffsetOf(index));
        // A zero b would make HeightAt divide by zero.
        if (triangle.surface >= kSurfaceCount || triangle.b == 0.0f || !AllFinite(triangle))
        {
            return std::nullopt;
        }
        // Each link must be 0 or a record-aligned offset within this list, so queries can follow
        // links without checking them.
        for (const uint32_t link : triangle.neighbours)
        {
            if (link != GroundTriangle::kBorder && !mesh.IsTriangle(link))
            {
                return std::nullopt;
            }
        }
    }
    mesh.BuildCells();
    return mesh;
}

// Checks the count before forming the length, so 4 + count * 56 stays small enough for size_t.
std::optional<GroundMesh> GroundMesh::Bind(const TrackCollisionModel& model)
{
    const uint32_t count = model.recordCount;
    if (count > kMaxTriangles)
    {
        return std::nullopt;
    }
    return Bind(std::span(reinterpret_cast<const std::byte*>(&model),
                          kFirstRecord + size_t{count} * kRecordBytes));
}

// An empty list leaves zero columns and rows, so CandidatesAt returns nothing for every point.
void GroundMesh::BuildCells()
{
    if (count_ == 0)
    {
        return;
    }
    Bounds all;
    for (uint32_t index = 0; index < count_; ++index)
    {
        all.Take(Triangle(OffsetOf(index)));
    }
    double width = all.maxX - all.minX;
    double depth = all.maxZ - all.minZ;
    if (!std::isfinite(width) || !std::isfinite(depth))
    {
        // A point at no finite place (a damaged file): one cell holds every triangle.
        width = 0.0;
        depth = 0.0;
    }
    originX_ = all.minX;
    originZ_ = all.minZ;
    // For a ground of 1000 by 500 with 10000 triangles, sqrt(500000 / 20000) = 5 beats 1000 /
    // 4096, giving 201 by 101 cells.
    SizeCells(std::max(std::sqrt(width * depth / (kCellsPerTriangle * count_)),
                       std::max(width, depth) / kMaxCellsPerSide),
              width, depth);
    // This first try is capped at 64 filings per triangle; on failure nothing has been filed, so
    // the single-cell retry starts clean.
    if (FileTriangles(kMaxFilingsPerTriangle * count_))
    {
        return;
    }
    // One cell, or two a side where the ground is too wide for the sum to differ: it always files.
    SizeCells(std::max(width, depth) + 1.0, width, depth);
    FileTriangles(std::numeric_limits<uint64_t>::max());
}

// The 1e-3 floor keeps a zero-width ground from dividing by zero; the + 1 gives 1000 / 5 = 200 a
// last column, 201, at the far edge.
void GroundMesh::SizeCells(double cellSize, double width, double depth)
{
    cellSize_ = std::max(cellSize, 1e-3);
    columns_ = static_cast<uint32_t>(std::min(width / cellSize_, kMaxCellsPerSide)) + 1;
    rows_ = static_cast<uint32_t>(std::min(depth / cellSize_, kMaxCellsPerSide)) + 1;
}

// Clamps offsets beyond the grid into the last cell, and negative offsets into cell 0.
uint32_t GroundMesh::CellIndex(double offset, uint32_t cells) const
{
    // Not a number files in the first cell, as a point before the ground does.
    const double at = offset / cellSize_;
    return at > 0.0 ? static_cast<uint32_t>(std::min(at, cells - 1.0)) : 0;
}

// Works in three passes: count the filings, turn per-cell counts into start offsets, then write
// the indices. The 64-bit total cannot wrap.
bool GroundMesh::FileTriangles(uint64_t maxFilings)
{
    // Each triangle's cells, counted first, then filed in list order.
    const auto cellRange = [this](uint32_t index)
    {
        Bounds bounds;
        bounds.Take(Triangle(OffsetOf(index)));
        return std::array{
            CellIndex(bounds.minX - originX_, columns_), CellIndex(bounds.minZ - originZ_, rows_),
            CellIndex(bounds.maxX - originX_, columns_), CellIndex(bounds.maxZ - originZ_, rows_)};
    };
    uint64_t filings = 0;
    for (uint32_t index = 0; index < count_; ++index)
    {
        const auto [c0, r0, c1, r1] = cellRange(index);
        // Both ranges are inclusive: cells 2 to 4 by rows 1 to 1 count 3 filings.
        filings += uint64_t{c1 - c0 + 1} * (r1 - r0 + 1);
    }
    if (filings > maxFilings)
    {
        return false;
    }
    // Each count goes one slot ahead, so the prefix sum leaves every cell's start in its own slot
    // and the total in the last.
    cellStarts_.assign(size_t{columns_} * rows_ + 1, 0);
    for (uint32_t index = 0; index < count_; ++index)
    {
        const auto [c0, r0, c1, r1] = cellRange(index);
        for (uint32_t r = r0; r <= r1; ++r)
        {
            for (uint32_t c = c0; c <= c1; ++c)
            {
                ++cellStarts_[size_t{r} * columns_ + c + 1];
            }
        }
    }
    for (size_t cell = 1; cell < cellStarts_.size(); ++cell)
    {
        cellStarts_[cell] += cellStarts_[cell - 1];
    }
    cellTriangles_.resize(cellStarts_.back());
    // A write cursor per cell, starting at that cell's start.
    std::vector<uint32_t> filled(cellStarts_.begin(), cellStarts_.end() - 1);
    // Triangles are filed in index order, which gives each cell the ascending run that
    // CandidatesAt promises.
    for (uint32_t index = 0; index < count_; ++index)
    {
        const auto [c0, r0, c1, r1] = cellRange(index);
        for (uint32_t r = r0; r <= r1; ++r)
        {
            for (uint32_t c = c0; c <= c1; ++c)
            {
                cellTriangles_[filled[size_t{r} * columns_ + c]++] = index;
            }
        }
    }
    return true;
}

// Uses the same double origin and cell size as the filing, so a point finds the cell its triangle
// was filed under.
std::span<const uint32_t> GroundMesh::CandidatesAt(float x, float z) const
{
    const double column = (x - originX_) / cellSize_;
    const double row = (z - originZ_) / cellSize_;
    // Also false for a point that is not a number, and for any point of an empty ground.
    if (!(column >= 0.0 && row >= 0.0 && column < columns_ && row < rows_))
    {
        return {};
    }
    // Truncation is safe here because the test above has put both values within the grid.
    const size_t cell =
        size_t{static_cast<uint32_t>(row)} * columns_ + static_cast<uint32_t>(column);
    return std::span(cellTriangles_)
        .subspan(cellStarts_[cell], cellStarts_[cell + 1] - cellStarts_[cell]);
}

// The record holds the surface at byte 0, a to d at 4 to 16, the links at 20 to 28, then x and z
// pairs interleaved from 32 to 52. The offset is not checked here.
GroundTriangle GroundMesh::Triangle(uint32_t offset) const
{
    const std::byte* record = list_ + offset;
    GroundTriangle triangle;
    triangle.surface = LoadWord(record);
    triangle.a = LoadFloat(record + 4);
    triangle.b = LoadFloat(record + 8);
    triangle.c = LoadFloat(record + 12);
    triangle.d = LoadFloat(record + 16);
    for (int i = 0; i < 3; ++i)
    {
        triangle.neighbours[i] = LoadWord(record + 20 + 4 * i);
        triangle.x[i] = LoadFloat(record + 32 + 8 * i);
        triangle.z[i] = LoadFloat(record + 36 + 8 * i);
    }
    return triangle;
}
