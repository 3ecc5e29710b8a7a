#pragma once

// The frame kit of the menus' panels: one row of 16-pixel tiles, each piece of a frame at the
// source x the frames cut it from. The tiles join into a rounded bar along the frame's edge and
// a tab on its top left that carries the panel's title.

#include "kit/picture/Picture.h"

namespace kit
{
// 512 x 16; each of the three looks has its own colour.
RgbaPicture DemoFrameKit(int look);
}  // namespace kit
