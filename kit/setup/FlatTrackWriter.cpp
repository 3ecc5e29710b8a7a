/*
 * Lays the circuit's ground triangles flat at height 0 as a two-texture mesh. Grass takes the
 * run-off texture and every other surface the asphalt. Texture coordinates come from world x and
 * z, so the pictures tile at a fixed scale across the whole ground. FlatTrackPictures makes the
 * two small speckled pictures under the same texture names the mesh uses.
 */
#include "kit/setup/FlatTrackWriter.h"

#include "kit/content/ContentMeshes.h"
#include "kit/content/ContentPictures.h"
#include "kit/picture/BmpWriter.h"
#include "kit/picture/TextureContainerWriter.h"

namespace kit
{
namespace
{
// One picture repeats every 8 m. A corner at x = 20 gets u = 2.5.
constexpr float kMetresPerPicture = 8.0f;
}

Mesh FlatTrackMesh(const std::vector<TrackTriangle>& ground)
{
    ShapeBuilder flat({kFlatAsphaltTexture, kFlatRunOffTexture});
    for (const TrackTriangle& triangle : ground)
    {
        MeshPoint corners[3];
        float uv[6];
        for (int corner = 0; corner < 3; ++corner)
        {
            // A triangle's corners are packed as x, z pairs.
            const float x = triangle.corners[2 * corner];
            const float z = triangle.corners[2 * corner + 1];
            corners[corner] = {x, 0.0f, z};
            uv[2 * corner] = x / kMetresPerPicture;
            uv[2 * corner + 1] = z / kMetresPerPicture;
        }
        // Texture 1 is the run-off picture and 0 the asphalt, in the order the builder was given
        // them.
        flat.GroundTriangle(corners, uv, triangle.surface == kGrassSurface ? 1 : 0);
    }
    return flat.Finish();
}

std::vector<uint8_t> FlatTrackPictures()
{
    TextureContainerWriter container;
    container.Add(ContainedPicture::Bmp, kFlatAsphaltTexture,
                  WriteBmp24(MakePicture(16, 16, 0x707078, 0x8C8C90, PicturePattern::Speckle)));
    container.Add(ContainedPicture::Bmp, kFlatRunOffTexture,
                  WriteBmp24(MakePicture(16, 16, 0x3C7034, 0x4C8040, PicturePattern::Speckle)));
    return container.Bytes();
}
}  // namespace kit
