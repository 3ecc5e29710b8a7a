/*
 * Draws the cockpit's instrument pictures as RGBA pixels, choosing the drawing from the name's
 * part after its last slash. Canvas owns one picture, fills it with a background colour on
 * construction, and drops any pixel write outside its bounds. Stroke and the picture functions
 * only paint onto a Canvas and return its picture. InstrumentPicture tests the name against its
 * patterns in a fixed order, so a name matching several takes the first.
 */
#include "kit/content/CockpitPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/util/GlyphShapes.h"

namespace kit
{
namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// The needle's sweep as the rider sees it, counter-clockwise from three o'clock: from a little
// above nine o'clock clockwise round to past five, as the race turns it for most makes.
constexpr float kSweepStart = -3.4f;
// -1 - 2π is about -7.28 rad, one full turn plus 1 rad clockwise from three o'clock; with the
// start at -3.4 the sweep runs about 3.88 rad (some 222°) clockwise, and the end being below the
// start is what makes the interpolation turn clockwise.
constexpr float kSweepEnd = -1.0f - 2.0f * kPi;
// Ten major intervals, each split in four, give 41 ticks (0 to 40).
constexpr int kMajorTicks = 10;
// The share must exceed this, so tick 32 (share 0.8) stays white and ticks 33 to 40 are red.
constexpr float kRedShare = 0.8f;  // the sweep's share before its red end

struct Canvas
{
    RgbaPicture picture;

    // Every pixel is written once here, so a picture is fully opaque unless a smaller alpha is
    // given.
    Canvas(int width, int height, uint32_t rgb, uint8_t alpha = 255)
    {
        picture.width = width;
        picture.height = height;
        picture.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                Set(x, y, rgb, alpha);
            }
        }
    }

    void Set(int x, int y, uint32_t rgb, uint8_t alpha = 255)
    {
        // Out-of-bounds writes are ignored, which lets strokes and discs overhang the edges
        // without checks by their callers.
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        {
            return;
        }
        uint8_t* pixel =
            &picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                           static_cast<size_t>(x)) *
                          4];
        // rgb is read as 0xRRGGBB and stored in R, G, B, A byte order.
        pixel[0] = static_cast<uint8_t>(rgb >> 16);
        pixel[1] = static_cast<uint8_t>(rgb >> 8);
        pixel[2] = static_cast<uint8_t>(rgb);
        pixel[3] = alpha;
    }
};

bool Contains(std::string_view name, std::string_view part)
{
    return name.find(part) != std::string_view::npos;
}

// A stroke from (x0, y0) to (x1, y1), width pixels wide.
void Stroke(Canvas& canvas, float x0, float y0, float x1, float y1, float width, uint32_t rgb)
{
    // Two samples per pixel of length plus one: a 10-pixel line gives 21 steps, 22 samples. Each
    // sample stamps a disc of that width, testing every offset up to reach = ceil(width / 2)
    // pixels.
    const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2.0f) + 1;
    const int reach = static_cast<int>(std::ceil(width / 2));
    for (int step = 0; step <= steps; ++step)
    {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        const float x = x0 + (x1 - x0) * t;
        const float y = y0 + (y1 - y0) * t;
        for (int dy = -reach; dy <= reach; ++dy)
        {
            for (int dx = -reach; dx <= reach; ++dx)
            {
                if (std::hypot(static_cast<float>(dx), static_cast<float>(dy)) <= width / 2)
                {
                    canvas.Set(static_cast<int>(std::lround(x)) + dx,
                               static_cast<int>(std::lround(y)) + dy, rgb);
                }
            }
        }
    }
}

// The dial: a dark face in a light rim, ticks along the sweep, its last part red, a hub.
RgbaPicture RevCounter(int width, int height)
{
    Canvas canvas(width, height, 0x202024);
    const float centreX = static_cast<float>(width) / 2.0f;
    const float centreY = static_cast<float>(height) / 2.0f;
    // The dial fits the shorter side; distances are measured from pixel centres, hence the +0.5.
    const float radius = std::min(centreX, centreY);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const float r = std::hypot(static_cast<float>(x) + 0.5f - centreX,
                                       static_cast<float>(y) + 0.5f - centreY);
            // Inside 90% of the radius is the dark face, from 90% to 100% the light rim; corners
            // beyond the radius keep the background.
            if (r < radius * 0.9f)
            {
                canvas.Set(x, y, 0x0C0C10);
            }
            else if (r < radius)
            {
                canvas.Set(x, y, 0xB8BCC4);
            }
        }
    }
    // Stroke widths are given for a 64-pixel radius: at radius 32 a major tick is 2.5 pixels wide,
    // a minor one 1.25.
    const float scale = radius / 64.0f;
    for (int tick = 0; tick <= 4 * kMajorTicks; ++tick)
    {
        const float share = static_cast<float>(tick) / static_cast<float>(4 * kMajorTicks);
        const float angle = kSweepStart + (kSweepEnd - kSweepStart) * share;
        const bool major = tick % 4 == 0;
        const float outer = radius * 0.84f;
        // Major ticks run from 0.64 to 0.84 of the radius, minor ones from 0.74, all inside the
        // rim.
        const float inner = radius * (major ? 0.64f : 0.74f);
        const uint32_t colour = share > kRedShare ? 0xE02018 : 0xF0F0F0;
        // Picture rows run down: the angle's sine goes up.
        Stroke(canvas, centreX + outer * std::cos(angle), centreY - outer * std::sin(angle),
               centreX + inner * std::cos(angle), centreY - inner * std::sin(angle),
               (major ? 5.0f : 2.5f) * scale, colour);
    }
    // The hub, a tenth of the radius, is painted last, over anything beneath it.
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (std::hypot(static_cast<float>(x) + 0.5f - centreX,
                           static_cast<float>(y) + 0.5f - centreY) < radius * 0.1f)
            {
                canvas.Set(x, y, 0x606068);
            }
        }
    }
    return canvas.picture;
}

// A digit of the temperature display, lit on a dark glass.
RgbaPicture Digit(int width, int height, char digit)
{
    Canvas canvas(width, height, 0x141810);
    const GlyphShape& glyph = GlyphShapeOf(static_cast<uint8_t>(digit));
    // The glyph's rows 1 to 7 hold a digit; they fill the picture but a one-pixel margin.
    constexpr int kFirstRow = 1;
    constexpr int kRows = 7;
    // At least 1, so a picture two pixels or less across still divides by a non-zero size.
    const int inner = std::max(width - 2, 1);
    const int tall = std::max(height - 2, 1);
    for (int y = 0; y < tall; ++y)
    {
        // Nearest-row sampling: with tall 14, y 0 to 13 maps to rows 1 to 7, each covering two
        // pixel rows; columns map the same way over kGlyphColumns.
        const int row = kFirstRow + y * kRows / tall;
        for (int x = 0; x < inner; ++x)
        {
            const int column = x * kGlyphColumns / inner;
            // The row's highest of its kGlyphColumns bits is column 0, the left edge.
            if ((glyph[static_cast<size_t>(row)] >> (kGlyphColumns - 1 - column) & 1) != 0)
            {
                canvas.Set(x + 1, y + 1, 0xFFA830);
            }
        }
    }
    return canvas.picture;
}

// A round lamp in its dark housing, glowing when lit.
RgbaPicture Lamp(int width, int height, bool lit)
{
    Canvas canvas(width, height, 0x181818);
    const float centreX = static_cast<float>(width) / 2.0f;
    const float centreY = static_cast<float>(height) / 2.0f;
    // The lamp fills 80% of half the shorter side: a bright core inside half of that, a darker
    // ring out to it.
    const float radius = std::min(centreX, centreY) * 0.8f;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const float r = std::hypot(static_cast<float>(x) + 0.5f - centreX,
                                       static_cast<float>(y) + 0.5f - centreY);
            if (r < radius * 0.5f)
            {
                canvas.Set(x, y, lit ? 0xFFF0C0 : 0x482018);
            }
            else if (r < radius)
            {
                canvas.Set(x, y, lit ? 0xFF4818 : 0x381410);
            }
        }
    }
    return canvas.picture;
}

// The screen: a light tint to look through, in a dark frame.
RgbaPicture Screen(int width, int height)
{
    // Alpha 70 keeps the tint see-through; the frame, at alpha 230, lines the top, left and right
    // edges only.
    Canvas canvas(width, height, 0xC0D4E8, 70);
    for (int x = 0; x < width; ++x)
    {
        canvas.Set(x, 0, 0x283038, 230);
    }
    for (int y = 0; y < height; ++y)
    {
        canvas.Set(0, y, 0x283038, 230);
        canvas.Set(width - 1, y, 0x283038, 230);
    }
    return canvas.picture;
}
}  // namespace

std::optional<RgbaPicture> InstrumentPicture(std::string_view name, int width, int height)
{
    const size_t slash = name.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // A name holding "tacho" or "cockpitd" anywhere is the dial, even if it would also match a
    // later pattern.
    if (Contains(file, "tacho") || Contains(file, "cockpitd"))
    {
        return RevCounter(width, height);
    }
    // The size check comes before reading file[4]: "digi7" and longer names draw the digit 7;
    // "digi" alone or "digix" fall through.
    if (file.starts_with("digi") && file.size() > 4 && file[4] >= '0' && file[4] <= '9')
    {
        return Digit(width, height, file[4]);
    }
    if (Contains(file, "lamp") || Contains(file, "six-pack"))
    {
        // Lit when the name holds "_on" or "_an", dark otherwise.
        return Lamp(width, height, Contains(file, "_on") || Contains(file, "_an"));
    }
    if (file.starts_with("zeiger"))
    {
        // Needles are a single solid colour: one for "weiss", one for "gelb", an orange-red for
        // every other "zeiger" name.
        const uint32_t colour = Contains(file, "weiss")  ? 0xF4F4F4
                                : Contains(file, "gelb") ? 0xFFD428
                                                         : 0xFF5020;
        return Canvas(width, height, colour).picture;
    }
    if (Contains(file, "winds"))
    {
        return Screen(width, height);
    }
    return std::nullopt;
}
}  // namespace kit
