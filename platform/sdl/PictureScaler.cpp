/*
 * Scales the picture into part of the window in two passes. Each output column gets a Tap,
 * computed once: two source columns and a weight. ScaledRows blends source rows across those
 * columns and keeps the last two. Each output row then blends two of those rows vertically. A
 * pixel's value depends only on its position within area, not on rect, so drawing a part of the
 * window matches drawing all of it. Pixels of rect outside area are left untouched.
 */
#include "platform/sdl/PictureScaler.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t kRedBlue = 0x00FF00FF;
constexpr uint32_t kGreen = 0x0000FF00;
// A weight of 256 means all of b and none of a.
constexpr uint32_t kWeightOne = 256;

// Both colours 0x00RRGGBB; weight 0..256 of b; rounded to nearest.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t keep = kWeightOne - weight;
    // Red and blue share one multiply because keep plus weight is 256, so each channel's sum stays
    // within its own 16 bits (at most 0xFF00 + 0x80). For example, blue 0 and 255 at weight 128
    // give (32640 + 128) >> 8 = 128.
    const uint32_t redBlue =
        (((a & kRedBlue) * keep + (b & kRedBlue) * weight + 0x00800080) >> 8) & kRedBlue;
    const uint32_t green = (((a & kGreen) * keep + (b & kGreen) * weight + 0x8000) >> 8) & kGreen;
    return redBlue | green;
}

// The two picture pixels an output pixel blends and the weight of the second.
struct Tap
{
    int first = 0;
    int second = 0;
    uint32_t weight = 0;
};

// Example with outputSize 640, pictureSize 320 and output 3: (7 * 320 << 16) / 1280 = 1.75, less
// 0.5 gives 1.25, so the tap is pixels 1 and 2 with weight 64 of 256 on pixel 2.
Tap TapFor(int output, int outputSize, int pictureSize)
{
    // The output pixel's centre in picture pixels, less half a pixel, in 16.16 fixed point.
    const int64_t position =
        (int64_t{2 * output + 1} * pictureSize << 16) / (int64_t{2} * outputSize) - (1 << 15);
    // Before the first pixel's centre the edge is clamped: pixel 0 alone with weight 0. Output 0
    // in the example above lands here at -0.25.
    if (position <= 0)
    {
        return {};
    }
    const int first = static_cast<int>(position >> 16);
    // Past the last centre, the last pixel stands alone, so second never leaves the picture.
    if (first >= pictureSize - 1)
    {
        return {pictureSize - 1, pictureSize - 1, 0};
    }
    // The weight is the top 8 bits of the fraction, 0 to 255.
    return {first, first + 1, static_cast<uint32_t>((position >> 8) & 0xFF)};
}

uint32_t Place(uint32_t rgb, const PixelTarget& target)
{
    const uint32_t red = rgb >> 16 & 0xFF;
    const uint32_t green = rgb >> 8 & 0xFF;
    const uint32_t blue = rgb & 0xFF;
    return red << target.redShift | green << target.greenShift | blue << target.blueShift;
}

// One picture row scaled across the columns being drawn, kept while the next output rows need it.
class ScaledRows
{
public:
    // Both slots hold one pixel per drawn column.
    ScaledRows(const RgbPicture& picture, const std::vector<Tap>& columns)
        : picture_(picture), columns_(columns)
    {
        for (Row& row : rows_)
        {
            row.pixels.resize(columns.size());
        }
    }

    const uint32_t* Get(int pictureRow)
    {
        for (int slot = 0; slot < 2; ++slot)
        {
            if (rows_[slot].pictureRow == pictureRow)
            {
                lastUsed_ = slot;
                return rows_[slot].pixels.data();
            }
        }
        lastUsed_ ^= 1;  // the row used last may be needed beside this one
        Row& row = rows_[lastUsed_];
        row.pictureRow = pictureRow;
        // Rows start pitchPixels apart, which may be more than the width.
        const uint32_t* source =
            picture_.pixels + static_cast<size_t>(pictureRow) * picture_.pitchPixels;
        for (size_t column = 0; column < columns_.size(); ++column)
        {
            const Tap& tap = columns_[column];
            row.pixels[column] = Blend(source[tap.first], source[tap.second], tap.weight);
        }
        return row.pixels.data();
    }

private:
    struct Row
    {
        // -1 marks an empty slot, since picture rows start at 0.
        int pictureRow = -1;
        std::vector<uint32_t> pixels;
    };

    const RgbPicture& picture_;
    const std::vector<Tap>& columns_;
    Row rows_[2];
    int lastUsed_ = 0;
};
}  // namespace

void ScalePicture(const RgbPicture& picture, const PictureArea& area, const PixelTarget& target,
                  const PixelRect& rect)
{
    // rect is clipped to area, so pixels outside area (the black borders) are never written.
    const int left = std::max(rect.left, area.x);
    const int right = std::min(rect.right, area.x + area.width);
    const int top = std::max(rect.top, area.y);
    const int bottom = std::min(rect.bottom, area.y + area.height);
    if (left >= right || top >= bottom || picture.width <= 0 || picture.height <= 0)
    {
        return;
    }
    std::vector<Tap> columns(static_cast<size_t>(right - left));
    for (int x = left; x < right; ++x)
    {
        columns[x - left] = TapFor(x - area.x, area.width, picture.width);
    }
    ScaledRows scaled(picture, columns);
    // When the target already has the 0x00RRGGBB layout, the per-pixel shuffle is skipped.
    const bool placed = target.redShift == 16 && target.greenShift == 8 && target.blueShift == 0;
    for (int y = top; y < bottom; ++y)
    {
        const Tap tap = TapFor(y - area.y, area.height, picture.height);
        // Neighbouring output rows mostly share a pair of picture rows, so these two lookups
        // usually hit the two cached slots.
        const uint32_t* upper = scaled.Get(tap.first);
        const uint32_t* lower = scaled.Get(tap.second);
        // The row is reached by its pitch in bytes and then offset by left in pixels.
        uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                                    static_cast<size_t>(y) * target.pitchBytes) +
                        left;
        for (size_t column = 0; column < columns.size(); ++column)
        {
            const uint32_t rgb = Blend(upper[column], lower[column], tap.weight);
            out[column] = placed ? rgb : Place(rgb, target);
        }
    }
}
