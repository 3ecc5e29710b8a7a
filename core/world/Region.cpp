/*
 * Keeps a first-fit heap inside one region of kSize bytes aligned to its own size, with every
 * piece of bookkeeping stored in the region as offsets from g_base, so any copy that points g_base
 * at the same memory sees the same heap. Reserve allocates the region and formats it as one free
 * block after the first page; AdoptContaining finds an existing one by masking an address down to
 * that alignment. Allocate takes and splits blocks from the free list, which is kept in address
 * order, and Free puts them back in order, merging them with touching free neighbours.
 */
#include "core/world/Region.h"

#include <cassert>
#include <cstdlib>

namespace region
{
namespace detail
{
uint8_t* g_base = nullptr;
}

namespace
{
constexpr uint32_t kMagic = 0x52443357;  // "W3DR"
constexpr uint32_t kFreeBlock = 0x45455246;
constexpr uint32_t kUsedBlock = 0x44455355;

// At offset 0. Free blocks form a list in ascending order of offset.
struct RegionHeader
{
    uint32_t magic;
    uint32_t size;
    uint32_t firstFree;  // offset of a block header, 0 = none
    uint32_t reserved;
};

// Right before the bytes of every block; size counts the header too.
struct BlockHeader
{
    uint32_t size;
    uint32_t nextFree;  // free blocks only
    uint32_t state;
    uint32_t reserved;
};
// Block offsets start at 4096 and every block size is a multiple of 16, so a header of exactly
// kAlignment bytes keeps each payload 16-aligned.
static_assert(sizeof(BlockHeader) == kAlignment);

// A leftover is split off only if it can hold a header and at least 16 bytes.
constexpr uint32_t kSmallestBlock = 2 * sizeof(BlockHeader);

RegionHeader& Header()
{
    return *reinterpret_cast<RegionHeader*>(detail::g_base);
}

BlockHeader& BlockAt(uint32_t headerOffset)
{
    return *reinterpret_cast<BlockHeader*>(detail::g_base + headerOffset);
}

bool HoldsRegion(uint8_t* base)
{
    const RegionHeader& header = *reinterpret_cast<const RegionHeader*>(base);
    return header.magic == kMagic && header.size == kSize;
}
}  // namespace

bool Reserve(MemoryPreparation prepare)
{
    if (detail::g_base != nullptr)
    {
        return true;
    }
    // Pages are taken from the system only when first touched.
    auto* base = static_cast<uint8_t*>(std::aligned_alloc(kSize, kSize));
    if (base == nullptr)
    {
        return false;
    }
    if (prepare != nullptr)
    {
        prepare(base, kSize);
    }
    detail::g_base = base;
    Header() = {kMagic, kSize, kFirstUsableOffset, 0};
    BlockAt(kFirstUsableOffset) = {kSize - kFirstUsableOffset, 0, kFreeBlock, 0};
    return true;
}

bool AdoptContaining(const void* address)
{
    if (address == nullptr)
    {
        return false;
    }
    // Clearing the low bits works because Reserve aligns the region to kSize, a power of two, so
    // any address inside it maps to its base.
    auto* base = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(address) &
                                            ~static_cast<uintptr_t>(kSize - 1));
    if (base == detail::g_base)
    {
        return true;
    }
    if (detail::g_base != nullptr || !HoldsRegion(base))
    {
        return false;
    }
    detail::g_base = base;
    return true;
}

uint32_t Allocate(uint32_t bytes)
{
    if (detail::g_base == nullptr || bytes > kSize)
    {
        return 0;
    }
    // The payload is rounded up to 16, plus the header: 20 bytes need 32 + 16 = 48, and 0 bytes
    // still take a 16-byte block. The cap at kSize keeps this sum from wrapping.
    const uint32_t needed = (bytes + kAlignment - 1) / kAlignment * kAlignment +
                            static_cast<uint32_t>(sizeof(BlockHeader));
    uint32_t* link = &Header().firstFree;
    while (*link != 0)
    {
        const uint32_t offset = *link;
        BlockHeader& block = BlockAt(offset);
        if (block.size >= needed)
        {
            // A leftover of 16 is too small to stand alone, so the caller gets the whole block:
            // with a 64-byte block and 48 needed, BlockSize later reports 48 instead of 32.
            if (block.size - needed >= kSmallestBlock)
            {
                const uint32_t rest = offset + needed;
                BlockAt(rest) = {block.size - needed, block.nextFree, kFreeBlock, 0};
                *link = rest;
                block.size = needed;
            }
            else
            {
                *link = block.nextFree;
            }
            block.nextFree = 0;
            block.state = kUsedBlock;
            return offset + static_cast<uint32_t>(sizeof(BlockHeader));
        }
        link = &block.nextFree;
    }
    return 0;
}

void Free(uint32_t offset)
{
    if (offset == 0 || detail::g_base == nullptr)
    {
        return;
    }
    const uint32_t headerOffset = offset - static_cast<uint32_t>(sizeof(BlockHeader));
    BlockHeader& block = BlockAt(headerOffset);
    assert(block.state == kUsedBlock && "freeing a block that is not handed out");
    if (block.state != kUsedBlock)
    {
        return;
    }
    block.state = kFreeBlock;

    // The walk stops at the first free block past this one, so previous and next end up as its
    // neighbours in address order.
    uint32_t previous = 0;
    uint32_t next = Header().firstFree;
    while (next != 0 && next < headerOffset)
    {
        previous = next;
        next = BlockAt(next).nextFree;
    }
    block.nextFree = next;
    // Merges with the following free block when they touch, then with the preceding one below, so
    // no two touching free blocks remain.
    if (next != 0 && headerOffset + block.size == next)
    {
        block.size += BlockAt(next).size;
        block.nextFree = BlockAt(next).nextFree;
    }
    if (previous == 0)
    {
        Header().firstFree = headerOffset;
        return;
    }
    BlockHeader& before = BlockAt(previous);
    if (previous + before.size == headerOffset)
    {
        before.size += block.size;
        before.nextFree = block.nextFree;
    }
    else
    {
        before.nextFree = headerOffset;
    }
}

uint32_t BlockSize(uint32_t offset)
{
    return BlockAt(offset - static_cast<uint32_t>(sizeof(BlockHeader))).size -
           static_cast<uint32_t>(sizeof(BlockHeader));
}

uint32_t OffsetOf(const void* address)
{
    if (address == nullptr)
    {
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(address);
    assert(detail::g_base != nullptr && bytes >= detail::g_base && bytes < detail::g_base + kSize &&
           "address outside the 3D region");
    return static_cast<uint32_t>(bytes - detail::g_base);
}

bool Contains(const void* address, size_t bytes)
{
    if (detail::g_base == nullptr || address == nullptr)
    {
        return false;
    }
    const auto* begin = static_cast<const uint8_t*>(address);
    // The check subtracts from the end instead of adding bytes to begin, so a huge count cannot
    // wrap; an empty range at the very end is accepted.
    return begin >= detail::g_base + kFirstUsableOffset && begin <= detail::g_base + kSize &&
           bytes <= static_cast<size_t>(detail::g_base + kSize - begin);
}
}  // namespace region
