#include "platform/ProcessHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace
{
constexpr int kLargestHeapBlock = 64 << 20;  // larger ones are mapped on their own
constexpr int kHeapKeptFree = 128 << 20;     // before the heap gives memory back
constexpr int kHeapStep = 48 << 20;
constexpr uintptr_t kLargePage = 2 << 20;
constexpr uintptr_t kBlockOverhead = sizeof(size_t);

uintptr_t HeapEnd()
{
    return reinterpret_cast<uintptr_t>(sbrk(0));
}
}  // namespace

ProcessHeap::ProcessHeap()
{
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kHeapKeptFree);
    mallopt(M_TOP_PAD, kHeapStep);
    // A first large block grows the heap by a whole step; where it starts, the heap's free top
    // starts.
    void* probe = std::malloc(kHeapStep);
    const auto top = reinterpret_cast<uintptr_t>(probe);
    std::free(probe);
    if (probe == nullptr || top > HeapEnd() || HeapEnd() - top < kHeapStep)
    {
        return;  // not a heap that grows at its end
    }
    const uintptr_t from = (top + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t to = HeapEnd() & ~(kLargePage - 1);
    PreferLargePages(reinterpret_cast<void*>(from), to - from);
    if (from == top)
    {
        return;
    }
    belowLargePages_ = std::malloc(from - top - kBlockOverhead);
}

ProcessHeap::~ProcessHeap()
{
    std::free(belowLargePages_);
}

void PreferLargePages(void* begin, size_t bytes)
{
    madvise(begin, bytes, MADV_HUGEPAGE);
}
