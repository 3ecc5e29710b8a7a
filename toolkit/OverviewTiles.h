#pragma once

// The tiles of the overview pictures, as the pictures are drawn and the pages that show them
// find them: the riders of a class (rows of 6, 7, 7 and 5, or 6 in a class of 26) and the 18
// circuits (rows of 5, 5, 5 and 3). A tile's name stands in a box at its lower right, in two
// lines. Main thread only (the drawing).

#include <array>
#include <cstdint>
#include <string_view>

#include "app/device/DirtyRectList.h"

struct OverviewTileRow
{
    int32_t first;  // the first tile's rider or circuit
    int32_t count;
    int32_t x;  // of the first tile
    int32_t y;
};

inline constexpr std::array<OverviewTileRow, 4> kRiderTileRows = {{
    {0, 6, 92, 107},
    {6, 7, 2, 197},
    {13, 7, 2, 287},
    {20, 6, 92, 377},
}};
inline constexpr int32_t kRiderTilePitch = 90;
inline constexpr int32_t kRiderTileWidth = 88;
inline constexpr int32_t kRiderTileHeight = 85;

inline constexpr std::array<OverviewTileRow, 4> kCircuitTileRows = {{
    {0, 5, 59, 102},
    {5, 5, 59, 192},
    {10, 5, 59, 282},
    {15, 3, 173, 372},
}};
inline constexpr int32_t kCircuitTilePitch = 114;
inline constexpr int32_t kCircuitTileWidth = 114;
inline constexpr int32_t kCircuitTileHeight = 90;

// The tile of a rider (0..25) or a circuit (0..17); empty beyond them.
ScreenRect RiderTile(uint32_t rider);
ScreenRect CircuitTile(uint32_t circuit);
// The box of the tile's name: 85 x 26 ending where the rider tile's frame ends, 110 x 26 across
// a circuit tile, under its map.
ScreenRect RiderNameBox(uint32_t rider);
ScreenRect CircuitNameBox(uint32_t circuit);

// A name in two lines 12 pixels apart, right-aligned a little inside the box's right edge, in
// the current font and kept to the box and off its sides: one line stands on the lower one, and
// a line wider than the box shows its start.
void DrawNameLines(const ScreenRect& box, std::string_view first, std::string_view second,
                   uint32_t colour);
