#pragma once

// Scales the game's picture into a 32-bit window surface with bilinear filtering, sampling at
// texel centres with the edges clamped, as a graphics card scales a texture. Any rectangle of
// the window can be drawn alone and gets exactly the pixels a drawing of the whole window
// gives it, so that only what changed needs drawing.

#include <cstdint>

#include "platform/sdl/PictureArea.h"

// The picture with 8-bit channels: 0x00RRGGBB.
struct RgbPicture
{
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0;
};

// 32-bit pixels with each 8-bit channel at its shift.
struct PixelTarget
{
    uint32_t* pixels = nullptr;
    int pitchBytes = 0;
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
};

// Draws the window pixels of rect that lie in area, showing the picture scaled into area.
void ScalePicture(const RgbPicture& picture, const PictureArea& area, const PixelTarget& target,
                  const PixelRect& rect);
