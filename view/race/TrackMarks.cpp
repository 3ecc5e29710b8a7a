#include "view/race/TrackMarks.h"

#include <algorithm>

#include "race/SkidMarks.h"

namespace
{
static_assert(SkidMarkRing::kCapacity == TrackMarkMesh::kQuads);

// The picture of each kind of mark, as an index into the node's texture list.
constexpr uint32_t TextureChoice(SkidMarkKind kind)
{
    switch (kind)
    {
        case SkidMarkKind::LooseLight:
            return 0;
        case SkidMarkKind::LooseDark:
            return 1;
        case SkidMarkKind::Rubber0:
            return 2;
        case SkidMarkKind::Rubber1:
            return 3;
        case SkidMarkKind::Rubber2:
            return 4;
        case SkidMarkKind::Rubber3:
            return 5;
    }
    return 0;
}

Vector3 Corner(const SkidMark& mark, uint32_t corner)
{
    return {mark.corners[3 * corner], mark.corners[3 * corner + 1], mark.corners[3 * corner + 2]};
}

Plane PlaneOf(const SkidMark& mark, uint32_t triangle)
{
    const float* plane = &mark.planes[4 * triangle];
    return {{plane[0], plane[1], plane[2]}, plane[3]};
}
}  // namespace

void LayTrackMarks(const SkidMarkRing& marks, TrackMarkMesh& mesh)
{
    if (mesh.node == nullptr)
    {
        return;
    }
    const uint32_t count = std::min(marks.Count(), TrackMarkMesh::kQuads);
    for (uint32_t quad = 0; quad < count; ++quad)
    {
        const SkidMark& mark = marks[quad];
        // The mark goes round its quad; the mesh's corners 2 and 3 cross the end the other way,
        // so that its two triangles are the mark's.
        MeshVertex* vertices = &mesh.vertices[4 * quad];
        vertices[0].position = Corner(mark, 0);
        vertices[1].position = Corner(mark, 1);
        vertices[2].position = Corner(mark, 3);
        vertices[3].position = Corner(mark, 2);
        const uint32_t choice = TextureChoice(mark.kind);
        for (uint32_t half = 0; half < 2; ++half)
        {
            PolygonRecord& polygon = mesh.triangles[2 * quad + half].polygon;
            polygon.plane = PlaneOf(mark, half);
            polygon.cornerBlock.set(
                reinterpret_cast<const uint32_t*>(&mesh.corners[2 * choice + half]));
        }
    }
}
