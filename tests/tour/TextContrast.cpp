/*
 * Reads how well drawn text stands out by comparing sRGB relative luminances of pixels.
 * ColourPlane turns every colour into a luminance once, when it is built, so ReadContrast only
 * looks luminances up. ReadContrast marks the ink in a local grid covering the ink's box plus the
 * reach. For each ink pixel it then scans the square around it for a contrast of at least
 * kLeastTextContrast, and tallies every non-ink colour seen there as ground. Commonest then picks
 * the most frequent colour of each tally.
 */
#include "tests/tour/TextContrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace
{

// Half-width of the square scanned around each ink pixel (5 by 5 pixels); also the margin by which
// the ink grid is widened, so every neighbour scanned has a cell in it.
constexpr int32_t kReach = 2;

// Linear light of each 8-bit sRGB level.
const std::array<double, 256>& LinearLevels()
{
    // Built once, on the first call, as a function-local static. Level 0 gives 0.0, level 255
    // gives 1.0, and levels up to 10 (c ≤ 0.04045) take the straight segment.
    static const std::array<double, 256> levels = []
    {
        std::array<double, 256> table{};
        for (size_t level = 0; level < table.size(); ++level)
        {
            const double c = static_cast<double>(level) / 255.0;
            table[level] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return levels;
}

// Takes luminances, not colours, and does not care about their order; with luminances in 0..1 the
// result lies between 1 and 21, e.g. 1.0 against 0.0 gives 1.05 / 0.05 = 21.
double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// On a tie, max_element keeps the first maximum, which is the smallest colour because the map is
// ordered. An empty tally gives 0, so a reading with no ink on the plane, or no ground around it,
// reports black.
uint32_t Commonest(const std::map<uint32_t, size_t>& counts)
{
    const auto most =
        std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; });
    return most != counts.end() ? most->first : 0;
}

}  // namespace

// Only the low 24 bits are read; anything above the blue, green and red bytes is ignored.
double RelativeLuminance(uint32_t rgb)
{
    const std::array<double, 256>& linear = LinearLevels();
    return 0.2126 * linear[(rgb >> 16) & 0xFF] + 0.7152 * linear[(rgb >> 8) & 0xFF] +
           0.0722 * linear[rgb & 0xFF];
}

double ContrastRatio(uint32_t a, uint32_t b)
{
    return Contrast(RelativeLuminance(a), RelativeLuminance(b));
}

// Colours are cut or padded with 0 (black) to width × height, with negative sizes counted as 0.
// Every cell therefore has a colour and a luminance, and Index stays in range for any position
// Holds accepts.
ColourPlane::ColourPlane(int32_t width, int32_t height, std::vector<uint32_t> colours)
    : width_(width), height_(height), colours_(std::move(colours))
{
    colours_.resize(static_cast<size_t>(std::max(0, width)) *
                    static_cast<size_t>(std::max(0, height)));
    luminances_.reserve(colours_.size());
    for (const uint32_t colour : colours_)
    {
        luminances_.push_back(RelativeLuminance(colour));
    }
}

ColourPlane ColourPlane::FromRgb565(std::span<const uint16_t> pixels, int32_t width, int32_t height)
{
    std::vector<uint32_t> colours;
    colours.reserve(pixels.size());
    for (const uint16_t pixel : pixels)
    {
        // Each field widened to eight bits with its top bits repeated below it.
        const uint32_t red = (pixel >> 11) & 0x1F;
        const uint32_t green = (pixel >> 5) & 0x3F;
        const uint32_t blue = pixel & 0x1F;
        // Red field 0x1F becomes 0xF8 | 0x07 = 0xFF, and green field 0x20 becomes 0x80 | 0x02 =
        // 0x82, so full and zero fields map to 0xFF and 0x00.
        colours.push_back((red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 |
                          (blue << 3 | blue >> 2));
    }
    return {width, height, std::move(colours)};
}

ContrastReading ReadContrast(const ColourPlane& plane, std::span<const InkPixel> ink)
{
    ContrastReading reading;
    // With no ink the reading stays all zero, and StandsOut() then holds because 2 × 0 ≥ 0.
    if (ink.empty())
    {
        return reading;
    }
    // Which pixels about the ink are ink, over its box widened by the reach.
    const auto [left, right] = std::ranges::minmax(ink, {}, &InkPixel::x);
    const auto [top, bottom] = std::ranges::minmax(ink, {}, &InkPixel::y);
    // Example: ink spanning x 10..12 and y 5..6 gives a grid from (8, 3) that is 7 wide and 6
    // high.
    const int32_t areaLeft = left.x - kReach;
    const int32_t areaTop = top.y - kReach;
    const int32_t areaWidth = right.x - left.x + 1 + 2 * kReach;
    const int32_t areaHeight = bottom.y - top.y + 1 + 2 * kReach;
    // Cells hold 0 for not ink, 1 for ink not yet read, and 2 for ink already read; grid positions
    // stay in range even for ink lying off the plane.
    std::vector<uint8_t> isInk(static_cast<size_t>(areaWidth) * static_cast<size_t>(areaHeight));
    const auto at = [&](int32_t x, int32_t y)
    {
        return static_cast<size_t>(y - areaTop) * static_cast<size_t>(areaWidth) +
               static_cast<size_t>(x - areaLeft);
    };
    for (const InkPixel& pixel : ink)
    {
        isInk[at(pixel.x, pixel.y)] = 1;
    }

    std::map<uint32_t, size_t> inkColours;
    std::map<uint32_t, size_t> groundColours;
    // Marks ground pixels already tallied, so a pixel inside the squares of several ink pixels
    // counts once towards the ground colour.
    std::vector<uint8_t> counted(isInk.size());
    for (const InkPixel& pixel : ink)
    {
        // A second copy of a pixel finds its cell already at 2, set below, and is skipped.
        if (!plane.Holds(pixel.x, pixel.y) || isInk[at(pixel.x, pixel.y)] != 1)
        {
            continue;  // off the plane, or listed twice
        }
        isInk[at(pixel.x, pixel.y)] = 2;
        ++reading.ink;
        ++inkColours[plane.ColourAt(pixel.x, pixel.y)];
        const double luminance = plane.LuminanceAt(pixel.x, pixel.y);
        bool standsOut = false;
        // The square includes the pixel itself, which contrasts 1 : 1 and never counts, and other
        // ink, whose different colour may make the pixel stand out.
        for (int32_t y = pixel.y - kReach; y <= pixel.y + kReach; ++y)
        {
            for (int32_t x = pixel.x - kReach; x <= pixel.x + kReach; ++x)
            {
                if (!plane.Holds(x, y))
                {
                    continue;
                }
                // Once the pixel stands out, the contrast is no longer computed, but the loop goes
                // on so the ground colours around it are still tallied.
                standsOut =
                    standsOut || Contrast(luminance, plane.LuminanceAt(x, y)) >= kLeastTextContrast;
                if (isInk[at(x, y)] == 0 && counted[at(x, y)] == 0)
                {
                    counted[at(x, y)] = 1;
                    ++groundColours[plane.ColourAt(x, y)];
                }
            }
        }
        reading.standingOut += standsOut ? 1 : 0;
    }
    reading.inkColour = Commonest(inkColours);
    reading.groundColour = Commonest(groundColours);
    return reading;
}
