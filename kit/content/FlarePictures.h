#pragma once

// The lens flare's sprite pictures. The flare draws each sprite as four quads, the picture in
// the upper left one and mirrored into the other three, so a picture holds one quarter of its
// sprite: the sprite's centre at the bottom-right pixel, its outer edge at the top and left.

#include <optional>
#include <string_view>

#include "kit/picture/Picture.h"

namespace kit
{
// The flare picture of that name ("ref1.tga" to "ref4.tga", "sun.tga" in any folder): light
// and alpha alike fall to nothing before the picture's top and left edges. Nothing for a name
// no flare sprite has.
std::optional<RgbaPicture> LensFlarePicture(std::string_view name);
}  // namespace kit
