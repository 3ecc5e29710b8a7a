#pragma once

// The bands of a drawing shared out among its threads. Each thread has a stretch of bands of
// its own, which it draws from the top, so that frame after frame a thread finds its rows in
// its own cache; a thread whose stretch is done takes bands from the bottom of the others', so
// that a thread the machine keeps from running holds none of them up.

#include <atomic>
#include <cstdint>
#include <memory>

namespace glide
{

class BandShares
{
public:
    // Bands 0 to bands - 1 among threads; before the threads start.
    void Reset(int bands, int threads);

    // The next band for the given thread, or -1 when every band is taken.
    int Next(int thread);

private:
    // A stretch's first untaken band in the low half, its end in the high half, on a cache line
    // of its own.
    struct alignas(64) Stretch
    {
        std::atomic<uint64_t> ends{0};
    };

    std::unique_ptr<Stretch[]> stretches_;
    int capacity_ = 0;
    int threads_ = 0;
};

}  // namespace glide
