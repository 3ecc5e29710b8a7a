/*
 * Paints the menu pictures into an RGBA picture owned by the canvas, with colours given as
 * 0xRRGGBB. Every drawing call ends in SetPixel, which drops coordinates outside the canvas and
 * writes the pixel fully opaque, so shapes may hang over the edges. Line and Disc paint the pixels
 * whose centres lie within half a width of a segment, Polygon and Arrow fill scanlines through
 * pixel centres, and Rim works from a copy taken before it paints.
 */
#include "kit/menu/MenuCanvas.h"

#include "core/util/GlyphShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kit
{
namespace
{
constexpr uint32_t kLightEdge = 0xF0F0F0;
constexpr uint32_t kDarkEdge = 0x303038;
}  // namespace

// The picture starts with an empty byte buffer, sized here to four bytes a pixel; the Fill then
// gives every pixel its colour and an alpha of 255.
MenuCanvas::MenuCanvas(int width, int height, uint32_t colour) : picture_{width, height, {}}
{
    picture_.rgba.resize(static_cast<size_t>(width) * height * 4);
    Fill({0, 0, width, height}, colour);
}

MenuCanvas MenuCanvas::Gradient(int width, int height, uint32_t top, uint32_t bottom)
{
    MenuCanvas canvas(width, height, top);
    for (int y = 0; y < height; ++y)
    {
        // Each channel is interpolated with integer division: with height 5, a channel going from
        // 0 to 200 gives rows 0, 50, 100, 150, 200. std::max keeps a one-row canvas from dividing
        // by zero, and that row gets the top colour.
        const auto mix = [y, height](uint32_t a, uint32_t b, int shift)
        {
            const int from = static_cast<int>((a >> shift) & 0xFF);
            const int to = static_cast<int>((b >> shift) & 0xFF);
            return static_cast<uint32_t>(from + (to - from) * y / std::max(1, height - 1)) << shift;
        };
        canvas.Fill({0, y, width, y + 1},
                    mix(top, bottom, 16) | mix(top, bottom, 8) | mix(top, bottom, 0));
    }
    return canvas;
}

void MenuCanvas::SetPixel(int x, int y, uint32_t colour)
{
    // This silent clip is what lets every other method draw without checking bounds.
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height)
    {
        return;
    }
    uint8_t* pixel = &picture_.rgba[(static_cast<size_t>(y) * picture_.width + x) * 4];
    pixel[0] = static_cast<uint8_t>(colour >> 16);
    pixel[1] = static_cast<uint8_t>(colour >> 8);
    pixel[2] = static_cast<uint8_t>(colour);
    // Alpha is always full; black, not transparency, marks what the keyed drawing leaves out.
    pixel[3] = 255;
}

// The source's alpha is ignored: each pixel is written with its red, green and blue, clipped at
// the canvas edges.
void MenuCanvas::Paste(const RgbaPicture& picture, int x, int y)
{
    for (int row = 0; row < picture.height; ++row)
    {
        for (int column = 0; column < picture.width; ++column)
        {
            const uint8_t* pixel =
                &picture.rgba[(static_cast<size_t>(row) * picture.width + column) * 4];
            SetPixel(x + column, y + row,
                     static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 |
                         pixel[2]);
        }
    }
}

void MenuCanvas::Fill(const Box& box, uint32_t colour)
{
    for (int y = box.top; y < box.bottom; ++y)
    {
        for (int x = box.left; x < box.right; ++x)
        {
            SetPixel(x, y, colour);
        }
    }
}

void MenuCanvas::Bevel(const Box& box, uint32_t face, bool sunken)
{
    Fill(box, face);
    const uint32_t topLeft = sunken ? kDarkEdge : kLightEdge;
    const uint32_t bottomRight = sunken ? kLightEdge : kDarkEdge;
    // The bottom and right edges are drawn last, so the top-right and bottom-left corner pixels
    // take the bottom-right colour.
    Fill({box.left, box.top, box.right, box.top + 1}, topLeft);
    Fill({box.left, box.top, box.left + 1, box.bottom}, topLeft);
    Fill({box.left, box.bottom - 1, box.right, box.bottom}, bottomRight);
    Fill({box.right - 1, box.top, box.right, box.bottom}, bottomRight);
}

void MenuCanvas::Label(const Box& box, std::string_view text, int scale, uint32_t colour,
                       LabelPlace place)
{
    // Splitting on '\n' always gives at least one line: empty text yields one empty line, and a
    // trailing '\n' adds an empty last line that still counts in the block's height.
    std::vector<std::string_view> lines;
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
        {
            break;
        }
        start = end + 1;
    }
    // Lines stand 9 design rows apart; the block of them sits in the middle of the box.
    const int height = box.bottom - box.top;
    const int lineCount = static_cast<int>(lines.size());
    // The block is kGlyphRows tall for the first line plus 9 design rows for each further one, all
    // times the scale, with half the remaining height above it. A block taller than the box starts
    // above its top; glyphs are clipped only to the canvas.
    const int first = box.top + (height - (kGlyphRows + 9 * (lineCount - 1)) * scale) / 2;
    for (size_t line = 0; line < lines.size(); ++line)
    {
        const int top = first + static_cast<int>(line) * 9 * scale;
        // Each line is drawn into its own picture, one cell as wide as the box, and the place goes
        // with it to DrawLabelPicture.
        const FontStyle style{.cellWidth = box.right - box.left,
                              .cellHeight = kGlyphRows * scale,
                              .scaleX = scale,
                              .scaleY = scale,
                              .bold = false,
                              .topColour = colour,
                              .bottomColour = colour};
        const std::array<CellLabel, 1> labels{{{lines[line], place}}};
        const RgbaPicture glyphs = DrawLabelPicture(labels, style);
        for (int y = 0; y < glyphs.height; ++y)
        {
            for (int x = 0; x < glyphs.width; ++x)
            {
                const uint8_t* pixel =
                    &glyphs.rgba[(static_cast<size_t>(y) * glyphs.width + x) * 4];
                // Only coverage matters: any pixel with nonzero alpha is set to the full colour,
                // whatever colour the glyph picture holds.
                if (pixel[3] != 0)
                {
                    SetPixel(box.left + x, top + y, colour);
                }
            }
        }
    }
}

void MenuCanvas::Rim(const Box& box, uint32_t colour)
{
    // The copy keeps pixels lit in this pass from counting as painted, so the rim stays one pixel
    // wide; neighbours outside the box or the canvas count as unpainted.
    const RgbaPicture before = picture_;
    const auto painted = [&](int x, int y)
    {
        if (x < box.left || y < box.top || x >= box.right || y >= box.bottom || x < 0 || y < 0 ||
            x >= before.width || y >= before.height)
        {
            return false;
        }
        const uint8_t* pixel = &before.rgba[(static_cast<size_t>(y) * before.width + x) * 4];
        return (pixel[0] | pixel[1] | pixel[2]) != 0;
    };
    for (int y = box.top; y < box.bottom; ++y)
    {
        for (int x = box.left; x < box.right; ++x)
        {
            bool touches = false;
            for (int dy = -1; dy <= 1; ++dy)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    touches = touches || painted(x + dx, y + dy);
                }
            }
            // The 3 by 3 test includes the pixel itself, so this check is what leaves painted
            // pixels untouched.
            if (touches && !painted(x, y))
            {
                SetPixel(x, y, colour);
            }
        }
    }
}

void MenuCanvas::Line(Point from, Point to, double width, uint32_t colour)
{
    const double half = width / 2.0;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double lengthSquared = dx * dx + dy * dy;
    const int left = static_cast<int>(std::floor(std::min(from.x, to.x) - half));
    const int right = static_cast<int>(std::ceil(std::max(from.x, to.x) + half));
    const int top = static_cast<int>(std::floor(std::min(from.y, to.y) - half));
    const int bottom = static_cast<int>(std::ceil(std::max(from.y, to.y) + half));
    for (int y = top; y <= bottom; ++y)
    {
        for (int x = left; x <= right; ++x)
        {
            const double px = x + 0.5 - from.x;
            const double py = y + 0.5 - from.y;
            // along is the pixel centre's projection onto the segment, clamped to 0..1, so the
            // ends come out round. From (0,0) to (10,0) with width 2, pixel (4,0) has centre
            // (4.5,0.5) and distance 0.5, so it is painted; pixel (4,1) is 1.5 away and is not. A
            // zero-length segment measures from its one point.
            const double along = lengthSquared > 0.0
                                     ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0)
                                     : 0.0;
            const double ex = px - along * dx;
            const double ey = py - along * dy;
            if (ex * ex + ey * ey <= half * half)
            {
                SetPixel(x, y, colour);
            }
        }
    }
}

void MenuCanvas::Disc(Point centre, double radius, uint32_t colour)
{
    // A zero-length line paints the pixels whose centres lie within the radius: radius 1 at (5,5)
    // paints the 2 by 2 block of pixels 4..5 in x and y.
    Line(centre, centre, 2.0 * radius, colour);
}

void MenuCanvas::Polygon(std::span<const Point> corners, uint32_t colour)
{
    if (corners.size() < 3)
    {
        return;
    }
    double top = corners[0].y;
    double bottom = corners[0].y;
    for (const Point& corner : corners)
    {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y)
    {
        const double centreY = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < corners.size(); ++i)
        {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            // The half-open test counts a corner shared by two edges once and skips horizontal
            // edges, which also keeps the division below from being by zero.
            if ((a.y <= centreY) != (b.y <= centreY))
            {
                crossings.push_back(a.x + (centreY - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        {
            // Sorted crossings are paired by the even-odd rule; a pixel is filled when its centre
            // lies in [left, right): a span from 2.0 to 5.0 fills pixels 2, 3 and 4.
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5));
                 x + 0.5 < crossings[i + 1]; ++x)
            {
                SetPixel(x, y, colour);
            }
        }
    }
}

void MenuCanvas::Arrow(const Box& box, ArrowDirection direction, uint32_t colour)
{
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;
    // The triangle spans 0.6 of the box's shorter side, centred: a 20 by 10 box gives size 6 and h
    // 3, so a Left arrow has its tip at cx - 3 and its base from cy - 3 to cy + 3 at cx + 3.
    const double size = std::min(width, height) * 0.6;
    const double cx = box.left + width / 2.0;
    const double cy = box.top + height / 2.0;
    const double h = size / 2.0;
    std::array<Point, 3> corners{};
    switch (direction)
    {
        case ArrowDirection::Left:
            corners = {{{cx - h, cy}, {cx + h, cy - h}, {cx + h, cy + h}}};
            break;
        case ArrowDirection::Right:
            corners = {{{cx + h, cy}, {cx - h, cy - h}, {cx - h, cy + h}}};
            break;
        case ArrowDirection::Up:
            corners = {{{cx, cy - h}, {cx - h, cy + h}, {cx + h, cy + h}}};
            break;
        case ArrowDirection::Down:
            corners = {{{cx, cy + h}, {cx - h, cy - h}, {cx + h, cy - h}}};
            break;
    }
    Polygon(corners, colour);
}

}  // namespace kit
