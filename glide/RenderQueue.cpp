/*
 * Queues triangles and clears in one order list, where an entry is a triangle index, or a clear
 * index tagged with kClear. Draw draws them all and then empties the queue. Small batches run on
 * the calling thread; larger ones are sorted into 8-row bands and handed to a worker pool. Each
 * worker first claims runs of 16 triangle setups through nextRun_, then draws bands taken from
 * shares_. runReady_ tells a band whether a triangle's setup is already done.
 */
#include "glide/RenderQueue.h"

#include <algorithm>
#include <cstring>

namespace glide
{
namespace
{

constexpr int kBandRows = 8;
constexpr int kMaxThreads = 64;
constexpr int64_t kPixelsWorthBanding = 32 * 1024;
// Triangles set up by one worker at a time: enough to make the hand-over cheap, few enough that
// a band seldom finds a run unfinished.
constexpr size_t kSetupRun = 16;

// std::fill of 16-bit words stays one store a pixel at this optimisation level; four at a
// time through 64-bit words.
void FillRow(uint16_t* begin, uint16_t* end, uint16_t value)
{
    // Multiplying spreads the 16-bit value into all four lanes, so 0xF800 becomes
    // 0xF800F800F800F800. memcpy writes it with no alignment demand, and std::fill finishes the
    // last 0-3 pixels.
    const uint64_t four = value * 0x0001000100010001ull;
    for (; end - begin >= 4; begin += 4)
    {
        std::memcpy(begin, &four, sizeof four);
    }
    std::fill(begin, end, value);
}

void DrawClearRows(const ClearSetup& clear, int rowBegin, int rowEnd)
{
    // Intersects the band's rows with the clear's rows; maxY is exclusive. A clear outside the
    // band leaves first >= last and writes nothing.
    const int first = std::max(rowBegin, clear.area.minY);
    const int last = std::min(rowEnd, clear.area.maxY);
    for (int y = first; y < last; ++y)
    {
        if (clear.colour != nullptr)
        {
            uint16_t* row = clear.colour + static_cast<std::ptrdiff_t>(y) * clear.colourStride;
            FillRow(row + clear.area.minX, row + clear.area.maxX, clear.colourValue);
        }
        if (clear.depth != nullptr)
        {
            uint16_t* row = clear.depth + static_cast<std::ptrdiff_t>(y) * clear.depthStride;
            FillRow(row + clear.area.minX, row + clear.area.maxX, clear.depthValue);
        }
    }
}

}  // namespace

void RenderQueue::Add(const Pipeline& pipeline, const ClipWindow& clip, const GrVertex& v0,
                      const GrVertex& v1, const GrVertex& v2)
{
    QueuedTriangle triangle{&pipeline, clip, {v0, v1, v2}, 0, -1};
    if (!TriangleRows(clip, v0, v1, v2, triangle.firstRow, triangle.lastRow))
    {
        return;
    }
    order_.push_back(static_cast<uint32_t>(queued_.size()));
    queued_.push_back(triangle);
    lastRow_ = std::max(lastRow_, triangle.lastRow);
    // The estimate uses the clip width, not the triangle's: rows 10-17 under a 640-wide clip count
    // 8 x 640 = 5120 pixels.
    pixelEstimate_ += int64_t{triangle.lastRow - triangle.firstRow + 1} * (clip.maxX - clip.minX);
}

void RenderQueue::Add(const ClearSetup& clear)
{
    if (clear.area.minX >= clear.area.maxX || clear.area.minY >= clear.area.maxY)
    {
        return;
    }
    order_.push_back(kClear | static_cast<uint32_t>(clears_.size()));
    clears_.push_back(clear);
    lastRow_ = std::max(lastRow_, clear.area.maxY - 1);
    pixelEstimate_ +=
        int64_t{clear.area.maxY - clear.area.minY} * (clear.area.maxX - clear.area.minX);
}

void RenderQueue::DrawClear(uint32_t entry, int rowBegin, int rowEnd) const
{
    DrawClearRows(clears_[entry & ~kClear], rowBegin, rowEnd);
}

void RenderQueue::DrawQueued(const QueuedTriangle& q, int rowBegin, int rowEnd)
{
    TriangleSetup triangle;
    SetUpTriangle(*q.pipeline, q.clip, q.vertices[0], q.vertices[1], q.vertices[2], triangle);
    DrawTriangleRows(triangle, rowBegin, rowEnd);
}

void RenderQueue::SetUpRun(size_t run)
{
    // Run r covers triangles 16r to 16r + 15, cut at the queue's end: 40 triangles make runs 0, 1
    // and 2, with the last holding triangles 32-39.
    const size_t end = std::min(queued_.size(), (run + 1) * kSetupRun);
    for (size_t i = run * kSetupRun; i < end; ++i)
    {
        const QueuedTriangle& q = queued_[i];
        SetUpTriangle(*q.pipeline, q.clip, q.vertices[0], q.vertices[1], q.vertices[2],
                      triangles_[i]);
    }
    // The release store makes the writes to triangles_ visible to a band that reads the flag with
    // acquire.
    runReady_[run].store(true, std::memory_order_release);
}

void RenderQueue::DrawBand(int band) const
{
    const int rowBegin = band * kBandRows;
    const int rowEnd = rowBegin + kBandRows;
    // Holds the last run seen ready, so later triangles of the same run skip the atomic load.
    size_t readyRun = SIZE_MAX;
    for (const uint32_t entry : bands_[band])
    {
        if ((entry & kClear) != 0)
        {
            DrawClear(entry, rowBegin, rowEnd);
            continue;
        }
        const size_t run = entry / kSetupRun;
        if (run == readyRun || runReady_[run].load(std::memory_order_acquire))
        {
            readyRun = run;
            DrawTriangleRows(triangles_[entry], rowBegin, rowEnd);
            continue;
        }
        // Another worker is still setting the run up, or was preempted doing it: rather than
        // wait, set the triangle up here too, to the same result.
        DrawQueued(queued_[entry], rowBegin, rowEnd);
    }
}

void RenderQueue::SetThreads(int threads)
{
    if (threads != threads_)
    {
        threads_ = threads;
        // Dropping the pool makes the next banded draw build a pool of the new size.
        pool_.reset();
    }
}

void RenderQueue::DrawAlone()
{
    for (const uint32_t entry : order_)
    {
        if ((entry & kClear) != 0)
        {
            // Rows 0 to lastRow_ cover every queued entry, so each entry is drawn whole.
            DrawClear(entry, 0, lastRow_ + 1);
        }
        else
        {
            DrawQueued(queued_[entry], 0, lastRow_ + 1);
        }
    }
}

void RenderQueue::DrawInBands()
{
    // A lastRow_ of 100 gives 100 / 8 + 1 = 13 bands, covering rows 0-103; bands_ only ever grows.
    const int bandCount = lastRow_ / kBandRows + 1;
    if (static_cast<int>(bands_.size()) < bandCount)
    {
        bands_.resize(bandCount);
    }
    for (const uint32_t entry : order_)
    {
        int firstRow = 0, lastRow = 0;
        if ((entry & kClear) != 0)
        {
            firstRow = clears_[entry & ~kClear].area.minY;
            lastRow = clears_[entry & ~kClear].area.maxY - 1;
        }
        else
        {
            firstRow = queued_[entry].firstRow;
            lastRow = queued_[entry].lastRow;
        }
        // An entry goes into each band its rows touch: rows 5-20 land in bands 0, 1 and 2, kept in
        // queue order.
        for (int band = firstRow / kBandRows; band <= lastRow / kBandRows; ++band)
        {
            bands_[band].push_back(entry);
        }
    }

    triangles_.resize(queued_.size());
    const size_t runCount = (queued_.size() + kSetupRun - 1) / kSetupRun;
    if (runCapacity_ < runCount)
    {
        // The flag array at least doubles when it is too small; the flags of this draw's runs are
        // reset below.
        runCapacity_ = std::max(runCount, 2 * runCapacity_);
        runReady_ = std::make_unique<std::atomic<bool>[]>(runCapacity_);
    }
    for (size_t run = 0; run < runCount; ++run)
    {
        runReady_[run].store(false, std::memory_order_relaxed);
    }
    nextRun_.store(0, std::memory_order_relaxed);

    if (!pool_)
    {
        // The pool is made on first need, with one thread per processor when the count is 0,
        // clamped to 1-64.
        const int threads = threads_ > 0 ? threads_ : UsableProcessors();
        pool_ = std::make_unique<WorkerPool>(std::clamp(threads, 1, kMaxThreads));
    }
    shares_.Reset(bandCount, pool_->Threads());
    pool_->Run(
        [this, runCount](int thread)
        {
            // Every thread joins the setup first, so one thread may reach its bands while others
            // are still setting up; DrawBand copes with that.
            for (size_t run = nextRun_.fetch_add(1, std::memory_order_relaxed); run < runCount;
                 run = nextRun_.fetch_add(1, std::memory_order_relaxed))
            {
                SetUpRun(run);
            }
            for (int band = shares_.Next(thread); band >= 0; band = shares_.Next(thread))
            {
                DrawBand(band);
            }
        });
    for (std::vector<uint32_t>& band : bands_)
    {
        band.clear();
    }
}

void RenderQueue::Draw()
{
    if (order_.empty())
    {
        return;
    }
    // Under 32768 estimated pixels, the batch is drawn on the calling thread alone.
    if (pixelEstimate_ < kPixelsWorthBanding)
    {
        DrawAlone();
    }
    else
    {
        DrawInBands();
    }
    queued_.clear();
    clears_.clear();
    order_.clear();
    lastRow_ = -1;
    pixelEstimate_ = 0;
}

}  // namespace glide
