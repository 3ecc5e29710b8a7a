#pragma once

// The start lights' picture is a vertical strip of ten pieces. For light state s the display
// draws pieces 0 to s, each from its rows of the strip to its place in the panel: piece 0 the
// whole panel, each later one over the part of it that changes. The kit paints the strip from
// the same table.

#include <array>
#include <cstdint>

struct StartLightPiece
{
    int32_t top;  // the strip's first row of the piece
    int32_t width;
    int32_t height;
    int32_t dx;  // where in the panel it goes
    int32_t dy;
};

inline constexpr std::array<StartLightPiece, 10> kStartLightPieces = {{
    {0, 103, 160, 0, 0},
    {160, 100, 52, 0, 0},
    {212, 100, 74, 0, 0},
    {286, 96, 69, 4, 28},
    {355, 96, 83, 4, 25},
    {438, 96, 48, 4, 72},
    {486, 96, 74, 4, 63},
    {560, 96, 141, 0, 0},
    {701, 96, 152, 4, 7},
    {853, 96, 157, 4, 2},
}};
inline constexpr int32_t kStartLightStripHeight = 1010;

// The panel's top row on the screen, below the top bar, and the first row below its tallest
// piece.
inline constexpr int32_t kStartLightsTop = 42;
consteval int32_t StartLightsBottom()
{
    int32_t bottom = 0;
    for (const StartLightPiece& piece : kStartLightPieces)
    {
        bottom = piece.dy + piece.height > bottom ? piece.dy + piece.height : bottom;
    }
    return kStartLightsTop + bottom;
}
