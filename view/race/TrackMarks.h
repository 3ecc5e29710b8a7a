#pragma once

// The tyre-and-gravel mark object: a node of 100 quads, two triangles each, whose corners wait
// below the ground until the race lays marks with them. The race loader builds its blocks in
// the object world's arena; after the steps of each frame the view moves the simulation's ring
// of marks into them. Main thread only.

#include <cstdint>

#include "core/world/MeshRecords.h"

class SkidMarkRing;
struct WorldObject;

// A triangle of the mark object: its polygon record and its three corners (byte offsets into
// the vertex block) with the first again.
struct TrackMarkTriangle
{
    PolygonRecord polygon;
    uint32_t corners[4];
};
static_assert(sizeof(TrackMarkTriangle) == 48);

// The picture and texture coordinates of one triangle half: an index into the node's texture
// list, then the four corners (the first repeated).
struct TrackMarkCorners
{
    uint32_t textureChoice;
    TexturedCorner corners[4];
};
static_assert(sizeof(TrackMarkCorners) == 52);

struct TrackMarkMesh
{
    static constexpr uint32_t kQuads = 100;
    static constexpr uint32_t kTriangles = 2 * kQuads;
    static constexpr uint32_t kVertices = 4 * kQuads;
    // The node's pictures: the gravel trails of the circuit's two dust sets, then the four
    // rubber tracks from the lightest to the heaviest.
    static constexpr uint32_t kTextureChoices = 6;

    WorldObject* node = nullptr;
    // Quad k is triangles 2k (corners 0, 1, 3) and 2k + 1 (corners 3, 2, 0) over vertices 4k to
    // 4k + 3: corners 0 and 1 across the start of a mark, 2 and 3 across its end.
    TrackMarkTriangle* triangles = nullptr;
    MeshVertex* vertices = nullptr;
    // Per texture choice its two halves, the even triangle's first.
    TrackMarkCorners* corners = nullptr;
};

// The ring's marks into the mesh, oldest first from quad 0, each with the picture of its kind;
// the quads beyond them stay as they are. Nothing without a mesh.
void LayTrackMarks(const SkidMarkRing& marks, TrackMarkMesh& mesh);
