#pragma once

// The flat ground of a generated circuit: cross-sections half a node step either side of every
// main-line node near a bend and of every eighth one on the straights, across the track (surface 4)
// and a grass run-off (surface 3) on both sides, with the pit lane's band (surface 5) in the inside
// run-off along the rows of the pit lane; two triangles per quad, each wound as the ground lookup
// expects and linked to its neighbours. The cross-sections' columns keep clear of the line's nodes,
// so that no node or start slot lies on a triangle's edge. A finer ground (the shape's ground
// cuts) cuts every quad into a lattice of smaller ones, whose edges may run through nodes.

#include <cstdint>
#include <vector>

#include "kit/race/CentreLine.h"
#include "kit/race/CircuitGenerator.h"

namespace kit
{
// The rows (main-line nodes) whose inside run-off holds the pit lane.
struct PitRows
{
    uint16_t first = 0;
    uint16_t rows = 0;
};

// nodes cross-sections' worth of quads from the node at start on, spacing apart.
std::vector<TrackTriangle> BuildGroundMesh(const CentreLine& centre, double start, double spacing,
                                           uint16_t nodes, const CircuitShape& shape,
                                           PitRows pitRows = {});

// Twice the signed area of the triangle in the x/z plane; the ground lookup's inside test
// wants it negative.
double SignedArea(const TrackTriangle& triangle);
}  // namespace kit
