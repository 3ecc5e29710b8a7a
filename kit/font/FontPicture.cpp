#include "kit/font/FontPicture.h"

#include <algorithm>
#include <utility>

namespace kit
{
namespace
{

// Glyphs the sheets draw in their own way. The library fits two glyphs together row by row, so a
// stroke that reaches out over rows its neighbour leaves empty (the hooks of j, g, y, 2 and ?,
// the curl of f, the arms of F and 4, the foot of L) would meet the neighbour in the row above or
// below: these keep to the rows they share with most letters.
constexpr std::pair<uint8_t, GlyphShape> kSheetGlyphs[] = {
    {'F', {0, 0b11111, 0b10000, 0b10000, 0b11100, 0b10000, 0b10000, 0b10000, 0, 0}},
    {'L', {0, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11100, 0, 0}},
    {'f', {0, 0b00110, 0b01000, 0b01000, 0b11100, 0b01000, 0b01000, 0b01000, 0, 0}},
    {'g', {0, 0, 0, 0b01111, 0b10001, 0b10001, 0b01111, 0b00001, 0b00001, 0b01110}},
    {'j', {0, 0b00010, 0, 0b00110, 0b00010, 0b00010, 0b00010, 0b00010, 0b00010, 0b01100}},
    {'y', {0, 0, 0, 0b10001, 0b10001, 0b10001, 0b01111, 0b00001, 0b00001, 0b01110}},
    {'2', {0, 0b01110, 0b10001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111, 0, 0}},
    {'4', {0, 0b10010, 0b10010, 0b10010, 0b11111, 0b00010, 0b00010, 0b00010, 0, 0}},
    {'?', {0, 0b01110, 0b00001, 0b00010, 0b00100, 0b00100, 0, 0b00100, 0, 0}},
};

RgbaPicture EmptyPicture(size_t cells, const FontStyle& style)
{
    RgbaPicture picture{static_cast<int>(cells) * style.cellWidth, style.cellHeight, {}};
    picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    return picture;
}

uint8_t Channel(uint32_t colour, int shift)
{
    return static_cast<uint8_t>(colour >> shift);
}

// The glyph colour of a design row, blended from the top colour to the bottom colour.
uint32_t RowColour(const FontStyle& style, int row)
{
    uint32_t colour = 0;
    for (const int shift : {16, 8, 0})
    {
        const int top = Channel(style.topColour, shift);
        const int bottom = Channel(style.bottomColour, shift);
        const int mixed = top + (bottom - top) * row / (kGlyphRows - 1);
        colour |= static_cast<uint32_t>(mixed) << shift;
    }
    return colour;
}

void SetPixel(RgbaPicture& picture, int x, int y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
    {
        return;
    }
    uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    pixel[0] = Channel(colour, 16);
    pixel[1] = Channel(colour, 8);
    pixel[2] = Channel(colour, 0);
    pixel[3] = 255;
}

// Where a design column starts and how wide it is drawn: condensed, the second and fourth
// columns are one pixel narrower.
int ColumnLeft(const FontStyle& style, int column)
{
    return column * style.scaleX - (style.condensed ? column / 2 : 0);
}

int ColumnWidth(const FontStyle& style, int column)
{
    return style.scaleX - (style.condensed && column % 2 == 1 ? 1 : 0);
}

int GlyphWidth(const FontStyle& style)
{
    return ColumnLeft(style, kGlyphColumns - 1) + ColumnWidth(style, kGlyphColumns - 1) +
           (style.bold ? 1 : 0);
}

// Draws the glyph with its top-left design pixel at (x, y).
void DrawGlyph(RgbaPicture& picture, uint8_t character, int x, int y, const FontStyle& style)
{
    const GlyphShape& shape = SheetGlyphShape(character);
    for (int row = 0; row < kGlyphRows; ++row)
    {
        const uint32_t colour = RowColour(style, row);
        for (int column = 0; column < kGlyphColumns; ++column)
        {
            if ((shape[row] & (1 << (kGlyphColumns - 1 - column))) == 0)
            {
                continue;
            }
            const int thickness = ColumnWidth(style, column) + (style.bold ? 1 : 0);
            for (int dy = 0; dy < style.scaleY; ++dy)
            {
                for (int dx = 0; dx < thickness; ++dx)
                {
                    SetPixel(picture, x + ColumnLeft(style, column) + dx,
                             y + row * style.scaleY + dy, colour);
                }
            }
        }
    }
}

// Glyphs start one column into their cell, so that neighbours do not touch, and sit in the
// middle of its height unless the style places them.
int GlyphTop(const FontStyle& style)
{
    return style.glyphTop >= 0 ? style.glyphTop
                               : std::max(0, (style.cellHeight - kGlyphRows * style.scaleY) / 2);
}

bool IsLit(const RgbaPicture& picture, int x, int y)
{
    return picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] != 0;
}

// Lights every empty pixel next to a glyph pixel of the same cell in the outline colour.
void DrawOutlines(RgbaPicture& picture, const FontStyle& style)
{
    const RgbaPicture glyphs = picture;
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            if (IsLit(glyphs, x, y))
            {
                continue;
            }
            const int cellLeft = x - x % style.cellWidth;
            bool rim = false;
            for (int ny = std::max(0, y - 1); ny <= std::min(picture.height - 1, y + 1); ++ny)
            {
                for (int nx = std::max(cellLeft, x - 1);
                     nx <= std::min(cellLeft + style.cellWidth - 1, x + 1); ++nx)
                {
                    rim = rim || IsLit(glyphs, nx, ny);
                }
            }
            if (rim)
            {
                SetPixel(picture, x, y, style.outlineColour);
            }
        }
    }
}

}  // namespace

const GlyphShape& SheetGlyphShape(uint8_t character)
{
    for (const auto& [redrawn, shape] : kSheetGlyphs)
    {
        if (redrawn == character)
        {
            return shape;
        }
    }
    return GlyphShapeOf(character);
}

RgbaPicture DrawFontPicture(std::string_view characters, const FontStyle& style)
{
    RgbaPicture picture = EmptyPicture(characters.size(), style);
    for (size_t cell = 0; cell < characters.size(); ++cell)
    {
        DrawGlyph(picture, static_cast<uint8_t>(characters[cell]),
                  static_cast<int>(cell) * style.cellWidth + 1, GlyphTop(style), style);
    }
    if (style.outlineColour != 0)
    {
        DrawOutlines(picture, style);
    }
    return picture;
}

RgbaPicture DrawLabelPicture(std::span<const CellLabel> labels, const FontStyle& style)
{
    RgbaPicture picture = EmptyPicture(labels.size(), style);
    const int pitch = GlyphWidth(style) + 1;
    // Capitals fill the design's rows 1 to 7; a line below another leaves one row free.
    const int linePitch = 8 * style.scaleY;
    for (size_t cell = 0; cell < labels.size(); ++cell)
    {
        const CellLabel& label = labels[cell];
        int top = label.top >= 0 ? label.top : GlyphTop(style);
        std::string_view rest = label.text;
        while (!rest.empty())
        {
            const size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            const int width = static_cast<int>(line.size()) * pitch - 1;
            int x = static_cast<int>(cell) * style.cellWidth;
            if (label.place == LabelPlace::Right)
            {
                x += style.cellWidth - width;
            }
            else if (label.place == LabelPlace::Centre)
            {
                x += (style.cellWidth - width) / 2;
            }
            for (const char character : line)
            {
                DrawGlyph(picture, static_cast<uint8_t>(character), x, top, style);
                x += pitch;
            }
            top += linePitch;
        }
    }
    return picture;
}

}  // namespace kit
