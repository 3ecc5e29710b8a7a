/*
 * Builds the file image, relocates it in place and binds the mesh into it. A failed relocation
 * leaves the mesh unbound.
 */
#include "kit/world/BoundGround.h"

#include "app/world/ObjectFileImage.h"

namespace kit
{
BoundGround::BoundGround(const std::vector<TrackTriangle>& triangles)
    : image_(WriteTrackCollisionFile(triangles))
{
    const TrackCollisionModel* model =
        RelocateTrackCollisionImage(image_.data(), static_cast<uint32_t>(image_.size()));
    if (model != nullptr)
    {
        mesh_ = GroundMesh::Bind(*model);
    }
}
}  // namespace kit
