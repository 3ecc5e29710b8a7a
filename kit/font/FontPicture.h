#pragma once

// Font pictures as the render library makes fonts from them: glyph cells of equal size side
// by side in one row, the glyphs in a colour running from top to bottom, black (transparent)
// around them. Written as 24-bit bitmaps, they load as RGB 5-6-5 pictures.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/util/GlyphShapes.h"
#include "kit/picture/Picture.h"

namespace kit
{

struct FontStyle
{
    int cellWidth = 8;
    int cellHeight = 10;
    // Each glyph pixel becomes scaleX x scaleY pixels, one column wider when bold.
    int scaleX = 1;
    int scaleY = 1;
    // Only for glyphs drawn two or more pixels wide: at one pixel the added column would fill
    // the one-pixel gaps of m, M, w or 0.
    bool bold = false;
    uint32_t topColour = 0xFFFFFF;  // 0xRRGGBB of the glyphs' top row
    uint32_t bottomColour = 0xFFFFFF;
    // The cell row of the glyph design's top row; -1 sets the glyphs in the middle of the cell.
    int glyphTop = -1;
    // A one-pixel rim round the glyphs, so that they read on light and dark ground alike; 0 for
    // none.
    uint32_t outlineColour = 0;
    // With glyph pixels two wide: the design's second and fourth columns drawn one pixel
    // narrower, five columns in eight pixels, for text that must keep to the width of its place.
    bool condensed = false;
};

// The design a sheet draws for the character: the shared glyph, or the sheets' own where the
// shared one reaches out into a neighbour's space.
const GlyphShape& SheetGlyphShape(uint8_t character);

// One cell per character of the Windows-1252 string, in its order.
RgbaPicture DrawFontPicture(std::string_view characters, const FontStyle& style);

// One cell per label: short words of small glyphs, for fonts whose characters stand for
// pictograms. Each line of a label ('\n' between them) is placed at the cell's right edge, left
// edge or centre as given, the first from the cell row top (-1: in the middle of the cell).
enum class LabelPlace
{
    Left,
    Centre,
    Right,
};
struct CellLabel
{
    std::string_view text;
    LabelPlace place = LabelPlace::Centre;
    int top = -1;
};
RgbaPicture DrawLabelPicture(std::span<const CellLabel> labels, const FontStyle& style);

}  // namespace kit
