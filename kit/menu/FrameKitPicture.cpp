#include "kit/menu/FrameKitPicture.h"

#include <array>
#include <cmath>
#include <optional>

#include "kit/menu/MenuCanvas.h"

namespace kit
{
namespace
{
constexpr int kTile = 16;
constexpr int kStripWidth = 512;
// The bar runs this far in from the frame's outer edge; the tab is this tall.
constexpr int kBarOuter = 4;
constexpr int kBarInner = 10;
constexpr int kTabHeight = 30;
constexpr int kTabLeft = 26;  // in the first column's tiles, where the tab begins
constexpr int kFar = 1000;

uint32_t Mix(uint32_t from, uint32_t to, int percent)
{
    uint32_t mixed = 0;
    for (const int shift : {16, 8, 0})
    {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        mixed |= static_cast<uint32_t>(a + (b - a) * percent / 100) << shift;
    }
    return mixed;
}

// How a tile lies in the frame: its distances to the frame's outer edges (kFar where an edge
// is not near) and how much of the title tab it holds.
enum class Tab
{
    None,
    FromColumn,  // the tab begins in this tile, at kTabLeft
    Whole,
    End,  // the tab slopes down to the bar
};

struct TileSpec
{
    int sourceX;
    int width;
    bool left;    // the frame's left edge is this tile's left edge
    bool right;   // its right edge is the tile's right edge
    int topRow;   // the tile's first row below the frame's top edge (kFar: not near it)
    bool bottom;  // the frame's bottom edge is the tile's bottom edge
    Tab tab;
};

constexpr std::array<TileSpec, 18> kTiles = {{
    {0, 32, true, false, 0, false, Tab::FromColumn},     // top-left corner
    {32, 16, false, false, 0, false, Tab::Whole},        // title bar
    {48, 32, false, false, 0, false, Tab::End},          // title bar end
    {80, 16, false, false, 0, false, Tab::None},         // top edge
    {96, 32, false, true, 0, false, Tab::None},          // top-right corner
    {128, 32, true, false, 16, false, Tab::FromColumn},  // left, second row
    {160, 16, false, false, 16, false, Tab::Whole},      // title bar, second row
    {176, 32, false, false, 16, false, Tab::End},        // title bar end, second row
    {208, 32, false, true, kFar, false, Tab::None},      // right, second row
    {240, 32, true, false, kFar, false, Tab::None},      // left, third row
    {272, 16, false, true, kFar, false, Tab::None},      // right side
    {288, 16, true, false, kFar, false, Tab::None},      // left side
    {336, 32, true, false, kFar, false, Tab::None},      // bottom-left, first row
    {368, 32, false, true, kFar, false, Tab::None},      // bottom-right, first row
    {400, 32, true, false, kFar, true, Tab::None},       // bottom-left, second row
    {432, 16, false, false, kFar, true, Tab::None},      // bottom edge
    {448, 32, false, false, kFar, true, Tab::None},      // bottom edge end
    {480, 32, false, true, kFar, true, Tab::None},       // bottom-right, second row
}};

struct Colours
{
    uint32_t face;
    uint32_t light;
    uint32_t dark;
    uint32_t tab;
    uint32_t tabLight;
    uint32_t tabDark;
};

// The bar's colour at a pixel, lit from the top left.
std::optional<uint32_t> BarColour(const TileSpec& tile, int x, int y, const Colours& colours)
{
    const int toLeft = tile.left ? x : kFar;
    const int toRight = tile.right ? tile.width - 1 - x : kFar;
    const int toTop = tile.topRow + y;
    const int toBottom = tile.bottom ? kTile - 1 - y : kFar;
    const int across = std::min(toLeft, toRight);
    const int down = std::min(toTop, toBottom);
    if (across < kBarInner && down < kBarInner)
    {
        // A quarter disc round the corner's inner point.
        const double dx = kBarInner - across - 0.5;
        const double dy = kBarInner - down - 0.5;
        const double radius = std::sqrt(dx * dx + dy * dy);
        if (radius >= kBarInner - kBarOuter)
        {
            return std::nullopt;
        }
        const bool outer = radius >= kBarInner - kBarOuter - 1;
        const bool litSide = toTop < kBarInner && toLeft < kBarInner;
        return outer ? (litSide ? colours.light : colours.dark) : colours.face;
    }
    const auto shade = [&](int distance, bool litOutside) -> std::optional<uint32_t>
    {
        if (distance < kBarOuter || distance >= kBarInner)
        {
            return std::nullopt;
        }
        if (distance == kBarOuter)
        {
            return litOutside ? colours.light : colours.dark;
        }
        if (distance == kBarInner - 1)
        {
            return litOutside ? colours.dark : colours.light;
        }
        return colours.face;
    };
    if (down >= kBarOuter)
    {
        if (const auto colour = toLeft <= toRight ? shade(toLeft, true) : shade(toRight, false))
        {
            return colour;
        }
    }
    if (across >= kBarOuter)
    {
        return toTop <= toBottom ? shade(toTop, true) : shade(toBottom, false);
    }
    return std::nullopt;
}

std::optional<uint32_t> TabColour(const TileSpec& tile, int x, int y, const Colours& colours)
{
    const int row = tile.topRow + y;
    if (tile.tab == Tab::None || row >= kTabHeight)
    {
        return std::nullopt;
    }
    int left = 0;
    int right = tile.width;
    if (tile.tab == Tab::FromColumn)
    {
        left = kTabLeft;
    }
    else if (tile.tab == Tab::End)
    {
        right = kTabHeight - row;
    }
    if (x < left || x >= right)
    {
        return std::nullopt;
    }
    if (row == 0 || (tile.tab == Tab::FromColumn && x == left))
    {
        return colours.tabLight;
    }
    if (row == kTabHeight - 1 || (tile.tab == Tab::End && x >= right - 2))
    {
        return colours.tabDark;
    }
    return colours.tab;
}
}  // namespace

RgbaPicture DemoFrameKit(int look)
{
    constexpr std::array<uint32_t, 3> kLooks = {0x6478A0, 0xA07850, 0x609068};
    const uint32_t face = kLooks.at(static_cast<size_t>(look));
    const Colours colours{.face = face,
                          .light = Mix(face, 0xFFFFFF, 55),
                          .dark = Mix(face, 0x000000, 55),
                          .tab = Mix(face, 0x000000, 45),
                          .tabLight = face,
                          .tabDark = Mix(face, 0x000000, 70)};
    // Black is left out when a tile is drawn: the panel's fill shows around the bar.
    MenuCanvas canvas(kStripWidth, kTile, 0x000000);
    for (const TileSpec& tile : kTiles)
    {
        for (int y = 0; y < kTile; ++y)
        {
            for (int x = 0; x < tile.width; ++x)
            {
                std::optional<uint32_t> colour = TabColour(tile, x, y, colours);
                if (!colour)
                {
                    colour = BarColour(tile, x, y, colours);
                }
                if (colour)
                {
                    canvas.SetPixel(tile.sourceX + x, y, *colour);
                }
            }
        }
    }
    return canvas.Picture();
}
}  // namespace kit
