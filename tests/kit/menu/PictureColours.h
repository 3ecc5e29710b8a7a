#pragma once

// Reading the kit's pictures in tests: a pixel's colour, and the colour family it belongs to.

#include <cstdint>

#include "kit/picture/Picture.h"

namespace kit_test
{
inline uint32_t ColourAt(const kit::RgbaPicture& picture, int x, int y)
{
    const uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2];
}
}  // namespace kit_test
