#include "kit/race/GroundMesh.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace kit
{
namespace
{
constexpr size_t kColumns = 8;
constexpr size_t kTrackFirst = 1;  // the quads from this column on up to kTrackEnd are track
constexpr size_t kTrackEnd = 4;
constexpr size_t kPitEnd = 6;            // then the pit band's quads up to here
constexpr uint16_t kStraightStride = 8;  // nodes between cross-sections on a straight

// Lateral offsets of the cross-section's vertices: the run-off edges, the track edges, two
// columns on the track that no lane lies on, and the pit band's edges in the inside run-off.
// No lane lies on a quad's diagonal either: none crosses its column at a fraction that a node
// between cross-sections up to eight nodes apart can have.
std::array<double, kColumns> Columns(const CircuitShape& shape)
{
    const double edge = shape.trackHalfWidthMetres;
    const double lane = shape.laneOffsetMetres;
    return {-(edge + shape.runOffMetres),
            -edge,
            -0.45 * lane,
            1.55 * lane,
            edge,
            edge + kPitLaneGapMetres,
            edge + kPitLaneGapMetres + kPitLaneWidthMetres,
            edge + shape.runOffMetres};
}

uint32_t QuadSurface(size_t column, uint32_t row, uint16_t nodes, PitRows pit)
{
    if (column >= kTrackFirst && column < kTrackEnd)
    {
        return kTrackSurface;
    }
    const bool pitRow = (row + nodes - pit.first) % nodes < pit.rows;
    return column >= kTrackEnd && column < kPitEnd && pitRow ? kPitLaneSurface : kGrassSurface;
}

struct Vertex
{
    float x;
    float z;
};

uint64_t EdgeKey(uint32_t from, uint32_t to)
{
    return uint64_t{from} << 32 | to;
}

TrackTriangle FlatTriangle(uint32_t surface, const std::array<Vertex, 3>& corners)
{
    TrackTriangle triangle;
    triangle.surface = surface;
    triangle.plane = {0.0f, 1.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        triangle.corners[2 * i] = corners[i].x;
        triangle.corners[2 * i + 1] = corners[i].z;
    }
    return triangle;
}
}  // namespace

double SignedArea(const TrackTriangle& triangle)
{
    double area = 0.0;
    for (size_t i = 0; i < 3; ++i)
    {
        const size_t j = (i + 1) % 3;
        area += static_cast<double>(triangle.corners[2 * i]) * triangle.corners[2 * j + 1] -
                static_cast<double>(triangle.corners[2 * j]) * triangle.corners[2 * i + 1];
    }
    return area;
}

std::vector<TrackTriangle> BuildGroundMesh(const CentreLine& centre, double start, double spacing,
                                           uint16_t nodes, const CircuitShape& shape,
                                           PitRows pitRows)
{
    const std::array<double, kColumns> columns = Columns(shape);
    const auto at = [&](int64_t node) { return centre.At(start + node * spacing); };
    // Cross-section s lies between nodes s and s + 1: every one near a bend, at the pit band's
    // ends, and every kStraightStride-th on the straights.
    std::vector<uint16_t> sections;
    for (uint16_t s = 0; s < nodes; ++s)
    {
        const bool nearBend =
            at(s - 1).inBend || at(s).inBend || at(s + 1).inBend || at(s + 2).inBend;
        const bool pitEnd = pitRows.rows > 0 && ((s + 1) % nodes == pitRows.first ||
                                                 s == (pitRows.first + pitRows.rows - 1) % nodes);
        if (nearBend || pitEnd || s % kStraightStride == 0)
        {
            sections.push_back(s);
        }
    }
    std::vector<std::array<Vertex, kColumns>> crossSections;
    for (const uint16_t s : sections)
    {
        const CentrePose pose = centre.At(start + (s + 0.5) * spacing);
        std::array<Vertex, kColumns>& section = crossSections.emplace_back();
        for (size_t column = 0; column < kColumns; ++column)
        {
            section[column] = {static_cast<float>(pose.LateralX(columns[column])),
                               static_cast<float>(pose.LateralZ(columns[column]))};
        }
    }
    const auto count = static_cast<uint32_t>(sections.size());
    // The lattice: every quad between two cross-sections cut into along x across quads.
    const uint32_t along = std::max<uint16_t>(shape.groundCutsAlong, 1);
    const uint32_t across = std::max<uint16_t>(shape.groundCutsAcross, 1);
    const uint32_t latticeRows = count * along;
    const uint32_t latticeColumns = (kColumns - 1) * across + 1;
    const auto lerp = [](Vertex a, Vertex b, float t) {
        return t >= 1.0f ? b : Vertex{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
    };
    std::vector<Vertex> vertices;
    for (uint32_t row = 0; row < latticeRows; ++row)
    {
        const auto& near = crossSections[row / along];
        const auto& far = crossSections[(row / along + 1) % count];
        const float t = static_cast<float>(row % along) / static_cast<float>(along);
        for (uint32_t column = 0; column < latticeColumns; ++column)
        {
            const uint32_t first = std::min(column / across, static_cast<uint32_t>(kColumns - 2));
            const float u =
                static_cast<float>(column - first * across) / static_cast<float>(across);
            vertices.push_back(lerp(lerp(near[first], far[first], t),
                                    lerp(near[first + 1], far[first + 1], t), u));
        }
    }
    const auto id = [&](uint32_t row, uint32_t column)
    { return (row % latticeRows) * latticeColumns + column; };

    std::vector<TrackTriangle> triangles;
    std::vector<std::array<uint32_t, 3>> corners;
    for (uint32_t row = 0; row < latticeRows; ++row)
    {
        // The quads between this lattice row and the one before; the row of the node before
        // the cross-section that ends them tells the pit band's surface.
        const uint32_t before = row + latticeRows - 1;
        const uint16_t node = sections[(before / along + 1) % count];
        for (uint32_t column = 0; column + 1 < latticeColumns; ++column)
        {
            const uint32_t surface = QuadSurface(column / across, node, nodes, pitRows);
            const uint32_t a = id(before, column), b = id(before, column + 1);
            const uint32_t c = id(row, column + 1), d = id(row, column);
            for (std::array<uint32_t, 3> triangle : {std::array{a, b, c}, std::array{a, c, d}})
            {
                TrackTriangle made = FlatTriangle(
                    surface, {vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]]});
                if (SignedArea(made) > 0.0)
                {
                    std::swap(triangle[1], triangle[2]);
                    made = FlatTriangle(made.surface, {vertices[triangle[0]], vertices[triangle[1]],
                                                       vertices[triangle[2]]});
                }
                triangles.push_back(made);
                corners.push_back(triangle);
            }
        }
    }

    // Each edge's neighbour is the triangle that has it the other way round.
    std::unordered_map<uint64_t, int32_t> owners;
    for (size_t t = 0; t < corners.size(); ++t)
    {
        for (size_t edge = 0; edge < 3; ++edge)
        {
            owners[EdgeKey(corners[t][edge], corners[t][(edge + 1) % 3])] = static_cast<int32_t>(t);
        }
    }
    for (size_t t = 0; t < corners.size(); ++t)
    {
        for (size_t edge = 0; edge < 3; ++edge)
        {
            const auto found = owners.find(EdgeKey(corners[t][(edge + 1) % 3], corners[t][edge]));
            triangles[t].neighbours[edge] = found == owners.end() ? -1 : found->second;
        }
    }
    return triangles;
}
}  // namespace kit
