/*
 * Keeps an unpadded copy of the last frame shown and compares each new frame with it. Take copies
 * the whole frame when its size is new or nothing is held; otherwise it scans bands of kBandRows
 * rows, copies only the changed span of each row and merges band rectangles through AddBand.
 * Forget empties the copy so the next Take reports everything.
 */
#include "platform/sdl/ShownPicture.h"

#include <algorithm>
#include <cstring>

namespace
{
const uint16_t* RowOf(const FrameView& frame, int row)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.pixels);
    // Rows are found by pitchBytes, which may exceed twice the width, so padding is stepped over
    // rather than read as pixels.
    return reinterpret_cast<const uint16_t*>(bytes + static_cast<size_t>(row) * frame.pitchBytes);
}

int64_t Area(const PixelRect& rect)
{
    // Widened to 64 bits so that the product of two int extents cannot overflow.
    return int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
}

// Joins a band to the part above it when they touch and the joined rectangle is not much
// larger than the two: a change that spans bands stays one part.
void AddBand(std::vector<PixelRect>& parts, const PixelRect& band)
{
    if (!parts.empty() && parts.back().bottom == band.top)
    {
        PixelRect& above = parts.back();
        const PixelRect joined{std::min(above.left, band.left), above.top,
                               std::max(above.right, band.right), band.bottom};
        // Joins only when the joined rectangle is at most 1.25 times the two areas: two 10x16
        // bands over the same columns join (320 against 320), but columns 0..10 above columns
        // 20..30 would cover 960 against 320 and stay apart.
        if (Area(joined) * 4 <= (Area(above) + Area(band)) * 5)
        {
            above = joined;
            return;
        }
    }
    parts.push_back(band);
}
}  // namespace

std::vector<PixelRect> ShownPicture::Take(const FrameView& frame)
{
    const size_t rowPixels = static_cast<size_t>(frame.width);
    if (frame.width != width_ || frame.height != height_ || pixels_.empty())
    {
        width_ = frame.width;
        height_ = frame.height;
        pixels_.resize(rowPixels * frame.height);
        for (int row = 0; row < frame.height; ++row)
        {
            std::copy_n(RowOf(frame, row), rowPixels, pixels_.data() + row * rowPixels);
        }
        return {{0, 0, frame.width, frame.height}};
    }

    std::vector<PixelRect> parts;
    for (int bandTop = 0; bandTop < height_; bandTop += kBandRows)
    {
        // Starts with left at width_ so the first min takes the row's left; a right of 0 marks a
        // band with no changed row yet.
        PixelRect band{width_, 0, 0, 0};
        for (int row = bandTop; row < std::min(bandTop + kBandRows, height_); ++row)
        {
            const uint16_t* fresh = RowOf(frame, row);
            uint16_t* shown = pixels_.data() + row * rowPixels;
            // A row that differs holds at least one differing pixel, so both scans from the ends
            // below stop inside the row.
            if (std::memcmp(fresh, shown, rowPixels * sizeof(uint16_t)) == 0)
            {
                continue;
            }
            int left = 0;
            while (fresh[left] == shown[left])
            {
                ++left;
            }
            int right = width_;
            while (fresh[right - 1] == shown[right - 1])
            {
                --right;
            }
            std::copy(fresh + left, fresh + right, shown + left);
            if (band.right == 0)
            {
                band.top = row;
            }
            band = {std::min(band.left, left), band.top, std::max(band.right, right), row + 1};
        }
        if (band.right > 0)
        {
            AddBand(parts, band);
        }
    }
    return parts;
}

FrameView ShownPicture::View() const
{
    if (pixels_.empty())
    {
        return {};
    }
    return {pixels_.data(), width_, height_, width_ * static_cast<int>(sizeof(uint16_t))};
}

void ShownPicture::Forget()
{
    pixels_.clear();
    width_ = 0;
    height_ = 0;
}
