/*
 * Serializes start grid slots to bytes and back, and copies them between records. The full form
 * has an 8-byte head holding the count, first practice slot and grid heading. It is followed by
 * every x, then every z, then every node, and StoreStartSlots and LoadStartSlots must keep that
 * block order. The compact form packs the heading and coordinates into 16-bit words and
 * interleaves x, z and node per slot. Storing and copying cap the count at kMaxSlots, while
 * loading rejects a larger count.
 */
#include "frontend/season/StartSlotStreams.h"

#include <algorithm>
#include <cmath>

#include "core/util/ByteFields.h"

namespace
{
// This is 4096 / (2 * pi), so a heading of pi / 2 radians stores 1024.
constexpr double kHeadingUnitsPerRadian = 651.8986469044033;  // 4096 per turn
// At this scale 12.5 m becomes 312.5, truncated to 312.
constexpr double kCompactUnitsPerMetre = 25.0;
constexpr size_t kHeadSize = 8;
// Three slots take 8 + 3 * 10 = 38 bytes in the full form.
constexpr size_t kBytesPerSlot = 4 + 4 + 2;

size_t UsedSlots(const StartSlots& slots)
{
    return std::min<size_t>(slots.count, StartSlots::kMaxSlots);
}

// Truncated to the stored 16 bits, as the compact form has always kept them; a value beyond
// any integer (or none) cannot be truncated and is held at the nearest end.
uint16_t CompactWord(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // Clamping to the int32 range keeps the double-to-int conversion defined. The uint16 cast then
    // keeps the low 16 bits, so -25 stores 65511.
    const double clamped = std::clamp(value, -2147483648.0, 2147483647.0);
    return static_cast<uint16_t>(static_cast<int32_t>(clamped));
}
}  // namespace

std::vector<uint8_t> StoreStartSlots(const StartSlots& slots)
{
    const size_t used = UsedSlots(slots);
    FieldWriter writer(kHeadSize + used * kBytesPerSlot);
    writer.Field(static_cast<uint16_t>(used));
    writer.Field(slots.firstPracticeSlot);
    writer.Field(slots.gridHeading);
    for (size_t slot = 0; slot < used; ++slot)
    {
        writer.Field(slots.x[slot]);
    }
    for (size_t slot = 0; slot < used; ++slot)
    {
        writer.Field(slots.z[slot]);
    }
    for (size_t slot = 0; slot < used; ++slot)
    {
        writer.Field(slots.node[slot]);
    }
    return writer.Take();
}

// Checks the head size, then checks the count against kMaxSlots and the full length before reading
// any slot. It fills a copy and assigns it only on success, so on false the caller's slots are
// unchanged. Entries past the loaded count keep the caller's previous values.
bool LoadStartSlots(std::span<const uint8_t> bytes, StartSlots& slots)
{
    if (bytes.size() < kHeadSize)
    {
        return false;
    }
    FieldReader reader(bytes);
    StartSlots loaded = slots;
    reader.Field(loaded.count);
    reader.Field(loaded.firstPracticeSlot);
    reader.Field(loaded.gridHeading);
    if (loaded.count > StartSlots::kMaxSlots ||
        bytes.size() < kHeadSize + loaded.count * kBytesPerSlot)
    {
        return false;
    }
    for (size_t slot = 0; slot < loaded.count; ++slot)
    {
        reader.Field(loaded.x[slot]);
    }
    for (size_t slot = 0; slot < loaded.count; ++slot)
    {
        reader.Field(loaded.z[slot]);
    }
    for (size_t slot = 0; slot < loaded.count; ++slot)
    {
        reader.Field(loaded.node[slot]);
    }
    slots = loaded;
    return true;
}

std::vector<uint8_t> StoreStartSlotsCompact(const StartSlots& slots)
{
    const size_t used = UsedSlots(slots);
    // Count, first practice slot and heading take two bytes each, and each slot takes 6, so three
    // slots give 24 bytes.
    FieldWriter writer(6 + used * 6);
    writer.Field(static_cast<uint16_t>(used));
    writer.Field(slots.firstPracticeSlot);
    writer.Field(CompactWord(static_cast<double>(slots.gridHeading) * kHeadingUnitsPerRadian));
    for (size_t slot = 0; slot < used; ++slot)
    {
        writer.Field(CompactWord(static_cast<double>(slots.x[slot]) * kCompactUnitsPerMetre));
        writer.Field(CompactWord(static_cast<double>(slots.z[slot]) * kCompactUnitsPerMetre));
        writer.Field(slots.node[slot]);
    }
    return writer.Take();
}

// Only the used entries are copied, and entries of to past that count keep their old contents.
void CopyStartSlots(StartSlots& to, const StartSlots& from)
{
    const size_t used = UsedSlots(from);
    to.count = static_cast<uint16_t>(used);
    to.firstPracticeSlot = from.firstPracticeSlot;
    to.gridHeading = from.gridHeading;
    std::copy_n(from.x.begin(), used, to.x.begin());
    std::copy_n(from.z.begin(), used, to.z.begin());
    std::copy_n(from.node.begin(), used, to.node.begin());
}
