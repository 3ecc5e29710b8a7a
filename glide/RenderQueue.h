#pragma once

// Clears and triangles wait here until something needs their pixels: a swap, a frame-buffer
// lock, a line, a texture or palette download, or the screen closing. Then they are drawn band
// by band: the screen is cut into bands of 8 rows, which the worker pool shares out, and each band
// gets all the queued work that reaches it, in order, while its rows are in the cache. Each pixel
// thus sees the clears and triangles in the order they came, and the picture does not depend on the
// number of workers or on which worker draws which band. Triangles wait as they were given, with
// the rows they reach: the workers set them up, a run of them at a time, before they take bands, so
// that the setup too is shared out; a band whose triangle is not set up yet sets it up itself
// rather than wait.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "glide/BandShares.h"
#include "glide/RenderState.h"
#include "glide/TriangleSetup.h"
#include "glide/WorkerPool.h"

namespace glide
{

// A buffer clear inside a window: colour and depth each written or not.
struct ClearSetup
{
    ClipWindow area;
    uint16_t* colour = nullptr;  // null: colour kept
    int colourStride = 0;        // in pixels
    uint16_t colourValue = 0;
    uint16_t* depth = nullptr;  // null: depth kept
    int depthStride = 0;
    uint16_t depthValue = 0;
};

class RenderQueue
{
public:
    // Nothing is queued when the triangle reaches no row of the clip window.
    void Add(const Pipeline& pipeline, const ClipWindow& clip, const GrVertex& v0,
             const GrVertex& v1, const GrVertex& v2);
    void Add(const ClearSetup& clear);
    bool Empty() const { return order_.empty(); }

    // Threads to draw with, the caller's included; 0 = one per processor. The workers start
    // when there is first enough work to share.
    void SetThreads(int threads);

    // Draws everything queued and empties the queue. Little work is drawn on the calling
    // thread alone, in order, as cutting it up would cost more.
    void Draw();

private:
    // An entry of the drawing order: a triangle, or with kClear set a clear, by index.
    static constexpr uint32_t kClear = 0x80000000u;

    // A triangle as given; queued only when TriangleRows holds, so that its setup succeeds.
    struct QueuedTriangle
    {
        const Pipeline* pipeline;
        ClipWindow clip;
        GrVertex vertices[3];
        int firstRow;
        int lastRow;
    };

    void DrawAlone();
    void DrawInBands();
    // Sets the triangle up on the spot and draws its rows in [rowBegin, rowEnd).
    static void DrawQueued(const QueuedTriangle& triangle, int rowBegin, int rowEnd);
    void SetUpRun(size_t run);
    void DrawBand(int band) const;
    void DrawClear(uint32_t entry, int rowBegin, int rowEnd) const;

    std::vector<QueuedTriangle> queued_;
    std::vector<TriangleSetup> triangles_;  // set up from queued_ when drawing in bands
    std::vector<ClearSetup> clears_;
    std::vector<uint32_t> order_;
    int lastRow_ = -1;           // of all queued work
    int64_t pixelEstimate_ = 0;  // bounding rows x width, summed
    // Per band, the entries that reach it, in order (filled when drawing).
    std::vector<std::vector<uint32_t>> bands_;
    std::atomic<size_t> nextRun_{0};
    // Per run of triangles: set up (release) before a band draws one of them (acquire).
    std::unique_ptr<std::atomic<bool>[]> runReady_;
    size_t runCapacity_ = 0;
    BandShares shares_;
    int threads_ = 0;
    std::unique_ptr<WorkerPool> pool_;
};

}  // namespace glide
