/*
 * Locates overview tiles from the row tables. TileOf finds the row holding an index and steps
 * along it by the pitch, and the name boxes sit at fixed offsets inside a tile. DrawNameLines
 * narrows the box by a small inset, sets it as the extra clip rectangle around its text draws, and
 * clears it afterwards, so only those draws are cut to the box.
 */
#include "toolkit/OverviewTiles.h"

#include <string>

#include "app/device/RenderDevice.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuClip.h"

namespace
{
constexpr int32_t kNameBoxHeight = 26;
constexpr int32_t kLineSpacing = 12;
// The names keep off the tile's frame at the box's sides.
constexpr int32_t kNameInset = 3;

ScreenRect TileOf(const std::array<OverviewTileRow, 4>& rows, uint32_t index, int32_t pitch,
                  int32_t width, int32_t height)
{
    for (const OverviewTileRow& row : rows)
    {
        // For rider 8, row 1 starts at 6 and holds 7, so k is 2, left is 2 + 2 x 90 = 182, and the
        // tile is {182,197,270,282}.
        const int32_t k = static_cast<int32_t>(index) - row.first;
        if (k >= 0 && k < row.count)
        {
            const int32_t left = row.x + k * pitch;
            return {left, row.y, left + width, row.y + height};
        }
    }
    // An index in no row gives an empty rectangle, which the name-box functions recognise by equal
    // left and right.
    return {};
}

void DrawLine(const ScreenRect& box, int32_t y, const std::string& line, uint32_t colour)
{
    const int32_t width = g_renderDevice.StrLen(line.c_str());
    // A line that fits is right-aligned on the box's right edge. A wider one is left-aligned on
    // its left edge, so the extra clip cuts off its end, not its start.
    if (width > box.right - box.left)
    {
        DrawColorTextClipped(box.left, y, colour, line.c_str(), kAlignLeft);
    }
    else
    {
        DrawColorTextClipped(box.right, y, colour, line.c_str(), kAlignRight);
    }
}
}  // namespace

ScreenRect RiderTile(uint32_t rider)
{
    return TileOf(kRiderTileRows, rider, kRiderTilePitch, kRiderTileWidth, kRiderTileHeight);
}

ScreenRect CircuitTile(uint32_t circuit)
{
    return TileOf(kCircuitTileRows, circuit, kCircuitTilePitch, kCircuitTileWidth,
                  kCircuitTileHeight);
}

ScreenRect RiderNameBox(uint32_t rider)
{
    const ScreenRect tile = RiderTile(rider);
    if (tile.right == tile.left)
    {
        return {};
    }
    // Rider 0's tile starts at x 92, so the box spans x 93..178 and y 164..190.
    const int32_t right = tile.left + 86;
    return {right - 85, tile.top + 57, right, tile.top + 57 + kNameBoxHeight};
}

ScreenRect CircuitNameBox(uint32_t circuit)
{
    const ScreenRect tile = CircuitTile(circuit);
    if (tile.right == tile.left)
    {
        return {};
    }
    return {tile.left + 2, tile.top + 62, tile.left + 112, tile.top + 62 + kNameBoxHeight};
}

void DrawNameLines(const ScreenRect& box, std::string_view first, std::string_view second,
                   uint32_t colour)
{
    const ScreenRect inner{box.left + kNameInset, box.top, box.right - kNameInset, box.bottom};
    SetExtraClipRect(inner.left, inner.top, inner.right, inner.bottom);
    // A single name goes on the lower line, 12 pixels below the box's top.
    if (second.empty())
    {
        DrawLine(inner, inner.top + kLineSpacing, std::string(first), colour);
    }
    else
    {
        DrawLine(inner, inner.top, std::string(first), colour);
        DrawLine(inner, inner.top + kLineSpacing, std::string(second), colour);
    }
    // Cleared so that later text and rectangles are not cut to this box.
    ClearExtraClipRect();
}
