// The tyre-and-gravel mark object: a node built by hand with 200 triangles (100 quads) whose
// vertices wait below the ground until the race lays marks with them. Its blocks live in the
// object world's arena, so they go with the world.

#include <cstring>

#include "app/device/RenderDevice.h"
#include "content/LoadSession.h"
#include "core/world/SceneLinks.h"
#include "core/world/WorldObject.h"
#include "view/race/TrackMarks.h"

namespace content
{
namespace
{
constexpr uint32_t kTriangles = TrackMarkMesh::kTriangles;
constexpr uint32_t kVertices = TrackMarkMesh::kVertices;
constexpr uint32_t kTextureChoices = TrackMarkMesh::kTextureChoices;
constexpr float kMarksRadius = 10000.0f;
constexpr float kHiddenHeight = -100.0f;
// One texture per choice; the list in the arena is closed with kTextureListEnd.
constexpr uint32_t kMarkTextures[kTextureChoices] = {1201, 1206, 1025, 1026, 1027, 1028};

template <class T>
T* Allocate(RenderDevice& device, uint32_t count)
{
    // A raw block from the device's arena, zeroed so that links left unset read as empty; a null
    // block is passed back as is.
    auto* block = static_cast<T*>(device.AllocRaw(count * sizeof(T)));
    if (block != nullptr)
    {
        std::memset(static_cast<void*>(block), 0, count * sizeof(T));
    }
    return block;
}

void FillCorners(TrackMarkCorners* records)
{
    // The fourth corner repeats the first in each set: the first half covers (0,0),(1,0),(1,1) and
    // the second covers (1,1),(0,1),(0,0).
    static constexpr TexturedCorner kFirstHalf[4] = {
        {0, 0, 0xFFFFFF}, {1, 0, 0xFFFFFF}, {1, 1, 0xFFFFFF}, {0, 0, 0xFFFFFF}};
    static constexpr TexturedCorner kSecondHalf[4] = {
        {1, 1, 0xFFFFFF}, {0, 1, 0xFFFFFF}, {0, 0, 0xFFFFFF}, {1, 1, 0xFFFFFF}};
    for (uint32_t choice = 0; choice < kTextureChoices; ++choice)
    {
        // Choice c owns records 2c and 2c+1: choice 3 fills 6 and 7.
        TrackMarkCorners& first = records[2 * choice];
        TrackMarkCorners& second = records[2 * choice + 1];
        first.textureChoice = choice;
        second.textureChoice = choice;
        std::memcpy(first.corners, kFirstHalf, sizeof kFirstHalf);
        std::memcpy(second.corners, kSecondHalf, sizeof kSecondHalf);
    }
}

void FillTriangles(TrackMarkTriangle* triangles, TrackMarkCorners* corners)
{
    for (uint32_t index = 0; index < kTriangles; ++index)
    {
        TrackMarkTriangle& triangle = triangles[index];
        triangle.polygon.entry.kind = kPolygonTextured;
        if (index + 1 < kTriangles)
        {
            // Triangles are chained into one list; the last triangle's link stays zero from
            // Allocate.
            triangle.polygon.entry.next.set(&triangles[index + 1].polygon.entry);
        }
        triangle.polygon.plane = {{0.0f, -1.0f, 0.0f}, 0.0f};
        triangle.polygon.cornerCount = 3;
        // q is 64 times the quad index. Triangle 4 gets q=128 with offsets 128, 144, 176; triangle
        // 5 gets 176, 160, 128. Each pair shares its first and last offsets.
        const uint32_t q = 64 * (index / 2);
        const bool even = index % 2 == 0;
        // Even triangles point at corner record 0 and odd ones at record 1, both belonging to
        // choice 0.
        triangle.polygon.cornerBlock.set(
            reinterpret_cast<uint32_t*>(even ? &corners[0] : &corners[1]));
        const uint32_t offsets[3] = {even ? q : q + 48, even ? q + 16 : q + 32, even ? q + 48 : q};
        for (uint32_t corner = 0; corner < 3; ++corner)
        {
            triangle.corners[corner] = offsets[corner];
        }
        // The fourth slot repeats the first corner and closes the triangle.
        triangle.corners[3] = offsets[0];
    }
}

void FillVertices(MeshVertex* vertices)
{
    for (uint32_t quad = 0; quad < kVertices / 4; ++quad)
    {
        // Each quad is 0.1 square at height -100, out of sight until the race moves its vertices.
        vertices[4 * quad + 0].position = {0.0f, kHiddenHeight, 0.0f};
        vertices[4 * quad + 1].position = {0.1f, kHiddenHeight, 0.0f};
        vertices[4 * quad + 2].position = {0.1f, kHiddenHeight, -0.1f};
        vertices[4 * quad + 3].position = {0.0f, kHiddenHeight, -0.1f};
    }
}
}  // namespace

void BuildTrackMarks(LoadSession& session)
{
    RenderDevice& device = session.device;
    auto* node = Allocate<WorldObject>(device, 1);
    auto* triangles = Allocate<TrackMarkTriangle>(device, kTriangles);
    auto* vertices = Allocate<MeshVertex>(device, kVertices);
    auto* mesh = Allocate<BspNode>(device, 1);
    auto* corners = Allocate<TrackMarkCorners>(device, 2 * kTextureChoices);
    auto* textures = Allocate<uint32_t>(device, kTextureChoices + 1);
    // Any allocation that fails leaves trackMarks unset, and LoadIdealLine later rejects that;
    // blocks already taken stay in the arena and go with the world.
    if (node == nullptr || triangles == nullptr || vertices == nullptr || mesh == nullptr ||
        corners == nullptr || textures == nullptr)
    {
        return;
    }
    std::memcpy(textures, kMarkTextures, sizeof kMarkTextures);
    textures[kTextureChoices] = kTextureListEnd;
    mesh->radius = 10000.0f;
    // The BSP root points at the first polygon, and the rest are reached through the chain.
    mesh->firstPolygon.set(&triangles[0].polygon);

    node->entry.kind = kNodeWord;
    node->groupRadius = kMarksRadius;
    node->ownRadius = kMarksRadius;
    node->flags = 0x802c;
    node->distanceLimit = 300.0f;
    node->firstLevel.maxDistanceKey = 10000.0f;
    node->textureList.set(textures);
    node->firstLevel.vertices.set(vertices);
    node->firstLevel.vertexCount = kVertices;
    node->firstLevel.bspRoot.set(mesh);
    // The blocks are filled after the node points at them.
    FillTriangles(triangles, corners);
    FillVertices(vertices);
    FillCorners(corners);

    // Hung under sceneGroup. trackMarks keeps the attached node and the raw blocks the race
    // rewrites to lay marks.
    WorldObject* attached = device.AttachObject(node, session.scene.sceneGroup, 0.0f, 0.0f, 0.0f,
                                                kAttachSubObject, kMarksRadius);
    node->flags |= 0x4;
    node->userValue = 7;
    session.scene.trackMarks = {attached, triangles, vertices, corners};
}
}  // namespace content
