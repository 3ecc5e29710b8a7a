/*
 * Reads a collision file back into triangles: the bytes are copied, relocated by the same loader
 * the game uses, and each relocated record is decoded word by word at fixed positions.
 */
#include "kit/world/TrackCollisionReader.h"

#include <bit>

#include "app/world/ObjectFileImage.h"
#include "core/util/LittleEndian.h"
#include "core/world/MeshRecords.h"

namespace kit
{
std::optional<std::vector<TrackTriangle>> ReadTrackCollisionFile(std::span<const uint8_t> file)
{
    // Relocation takes a writable buffer, so it works on a copy of the const input.
    std::vector<uint8_t> image(file.begin(), file.end());
    const TrackCollisionModel* model =
        RelocateTrackCollisionImage(image.data(), static_cast<uint32_t>(image.size()));
    if (model == nullptr)
    {
        return std::nullopt;
    }
    // The relocated records follow the count; a link is the byte offset of its record from
    // the model's start, 0 for none.
    constexpr uint32_t kRecordBytes = sizeof(TrackCollisionRecord);
    constexpr uint32_t kFirstRecord = sizeof(uint32_t);
    // Word 0 is the surface, plane values start at word 1, neighbour links at word 5 and corners
    // at word 8.
    const auto word = [&](uint32_t record, uint32_t index)
    { return LoadLe32(image.data() + kFirstRecord + record * kRecordBytes + 4 * index); };
    std::vector<TrackTriangle> triangles(model->recordCount);
    for (uint32_t t = 0; t < model->recordCount; ++t)
    {
        TrackTriangle& triangle = triangles[t];
        triangle.surface = word(t, 0);
        for (uint32_t k = 0; k < triangle.plane.size(); ++k)
        {
            triangle.plane[k] = std::bit_cast<float>(word(t, 1 + k));
        }
        for (uint32_t k = 0; k < triangle.neighbours.size(); ++k)
        {
            const uint32_t link = word(t, 5 + k);
            // A link of 4 + 3 * kRecordBytes names record 3, and a link of 0 becomes -1.
            triangle.neighbours[k] =
                link == 0 ? -1 : static_cast<int32_t>((link - kFirstRecord) / kRecordBytes);
        }
        for (uint32_t k = 0; k < triangle.corners.size(); ++k)
        {
            triangle.corners[k] = std::bit_cast<float>(word(t, 8 + k));
        }
    }
    return triangles;
}
}  // namespace kit
