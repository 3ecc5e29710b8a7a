/*
 * Shares bands 0 to bands - 1 among threads, with one 64-bit atomic per thread holding a half-open
 * stretch [first, end). Reset cuts even stretches before the threads start. Next lets a thread
 * take the first band of its own stretch by raising first. Once that stretch is empty, it takes
 * the last band of another thread's stretch by lowering that stretch's end, so a band is handed
 * out once.
 */
#include "glide/BandShares.h"

namespace glide
{
namespace
{

constexpr uint64_t Ends(uint64_t first, uint64_t end)
{
    return first | end << 32;
}

}  // namespace

void BandShares::Reset(int bands, int threads)
{
    if (capacity_ < threads)
    {
        stretches_ = std::make_unique<Stretch[]>(threads);
        capacity_ = threads;
    }
    threads_ = threads;
    for (int i = 0; i < threads; ++i)
    {
        // Even cuts, rounded down: 10 bands among 3 threads give [0, 3), [3, 6) and [6, 10).
        const auto first = static_cast<uint64_t>(int64_t{bands} * i / threads);
        const auto end = static_cast<uint64_t>(int64_t{bands} * (i + 1) / threads);
        stretches_[i].ends.store(Ends(first, end), std::memory_order_relaxed);
    }
}

int BandShares::Next(int thread)
{
    std::atomic<uint64_t>& own = stretches_[thread].ends;
    for (uint64_t ends = own.load(std::memory_order_relaxed); (ends & 0xFFFFFFFFu) < ends >> 32;)
    {
        if (own.compare_exchange_weak(ends, ends + 1, std::memory_order_relaxed))
        {
            return static_cast<int>(ends & 0xFFFFFFFFu);
        }
    }
    for (int i = 1; i < threads_; ++i)
    {
        std::atomic<uint64_t>& other = stretches_[(thread + i) % threads_].ends;
        for (uint64_t ends = other.load(std::memory_order_relaxed);
             (ends & 0xFFFFFFFFu) < ends >> 32;)
        {
            // The owner takes from the front and others from the end, both on one word, so a
            // failed exchange retries with the reloaded value.
            const uint64_t end = (ends >> 32) - 1;
            if (other.compare_exchange_weak(ends, Ends(ends & 0xFFFFFFFFu, end),
                                            std::memory_order_relaxed))
            {
                return static_cast<int>(end);
            }
        }
    }
    return -1;
}

}  // namespace glide
