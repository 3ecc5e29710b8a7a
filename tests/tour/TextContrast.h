#pragma once

// Whether a text stands out from what lies around its letters, read on the pixels as drawn.
//
// Colours are sRGB, 0xRRGGBB. A colour's relative luminance L is its linearised red, green and
// blue weighted 0.2126, 0.7152 and 0.0722; two colours contrast by (L1 + 0.05) / (L2 + 0.05), the
// lighter over the darker: 1 : 1 for one colour, 21 : 1 for black and white.
//
// A text's ink is its glyph pixels as they show. A pixel of ink stands out when some pixel at
// most two pixels from it, across, down or both, contrasts with it by 3 : 1 or more: the ground
// beside the letter, a shadow or rim drawn with the text or in its glyphs, or another colour of
// the glyph itself. A text stands out when at least half of its ink does. Plain letters on a
// ground of too little contrast stand out nowhere; a one-pixel shadow down and to the right sets
// off the whole of a stroke up to two pixels thick, two thirds of one of three.

#include <cstdint>
#include <span>
#include <vector>

inline constexpr double kLeastTextContrast = 3.0;

double RelativeLuminance(uint32_t rgb);
double ContrastRatio(uint32_t a, uint32_t b);

// Pixels as a screen or a picture shows them, row by row.
class ColourPlane
{
public:
    ColourPlane(int32_t width, int32_t height, std::vector<uint32_t> colours);
    // From RGB 5-6-5 pixels, as the game's frames hold them.
    static ColourPlane FromRgb565(std::span<const uint16_t> pixels, int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Holds(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t ColourAt(int32_t x, int32_t y) const { return colours_[Index(x, y)]; }
    double LuminanceAt(int32_t x, int32_t y) const { return luminances_[Index(x, y)]; }

private:
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int32_t width_;
    int32_t height_;
    std::vector<uint32_t> colours_;
    std::vector<double> luminances_;
};

struct InkPixel
{
    int32_t x = 0;
    int32_t y = 0;
};

struct ContrastReading
{
    size_t ink = 0;             // pixels of ink on the plane
    size_t standingOut = 0;     // of them, those that stand out
    uint32_t inkColour = 0;     // the ink's commonest colour
    uint32_t groundColour = 0;  // the commonest colour within two pixels of the ink, not ink

    bool StandsOut() const { return 2 * standingOut >= ink; }
};

ContrastReading ReadContrast(const ColourPlane& plane, std::span<const InkPixel> ink);
