#pragma once

// A ground the race can query without the object world: the triangles written as a ".4co" file
// image, relocated into the list form as the object world loads it, and bound.

#include <cstdint>
#include <optional>
#include <vector>

#include "kit/world/TrackCollisionWriter.h"
#include "race/ground/GroundMesh.h"

namespace kit
{
class BoundGround
{
public:
    explicit BoundGround(const std::vector<TrackTriangle>& triangles);
    // The mesh points into the image.
    BoundGround(const BoundGround&) = delete;
    BoundGround& operator=(const BoundGround&) = delete;

    const GroundMesh& Mesh() const { return *mesh_; }
    bool Bound() const { return mesh_.has_value(); }
    std::vector<uint8_t>& Image() { return image_; }

private:
    std::vector<uint8_t> image_;
    std::optional<GroundMesh> mesh_;
};
}  // namespace kit
