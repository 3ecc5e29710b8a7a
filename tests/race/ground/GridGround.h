#pragma once

// Ground meshes for the race tests: a rectangular grid of square cells, two triangles each,
// with every neighbour link set, turned into the list the race binds exactly as the object
// world loads a ".4co" file.

#include <cstdint>
#include <vector>

#include "app/world/ObjectFileImage.h"
#include "kit/world/BoundGround.h"
#include "kit/world/TrackCollisionWriter.h"
#include "race/ground/GroundMesh.h"

struct GridSpec
{
    uint32_t columns = 4;  // cells along x
    uint32_t rows = 4;     // cells along z
    float cellSize = 1.0f;
    float originX = 0.0f;
    float originZ = 0.0f;
    uint32_t surface = 4;
    float slope = 0.0f;  // height rises by slope per metre of z
};

// Cell (i, j) holds triangles 2 (j columns + i) and 2 (j columns + i) + 1.
std::vector<kit::TrackTriangle> GridTriangles(const GridSpec& spec);

// The kit's bound ground, also made from a grid.
class BoundGround : public kit::BoundGround
{
public:
    using kit::BoundGround::BoundGround;
    explicit BoundGround(const GridSpec& spec) : kit::BoundGround(GridTriangles(spec)) {}
};
