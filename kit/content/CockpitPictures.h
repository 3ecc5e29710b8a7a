#pragma once

// The pictures of the cockpit's instruments, drawn so that a rider reads them from the saddle:
// the rev counter's dial with its ticks along the needle's sweep and a red end, the engine
// temperature display's digits, the shift and warning lamps dark and lit, the needles and the
// screen. Chosen by the picture's name; the same name always gives the same picture.

#include <optional>
#include <string_view>

#include "kit/picture/Picture.h"

namespace kit
{
// The instrument picture of that name at that size; nothing for a name no instrument has.
std::optional<RgbaPicture> InstrumentPicture(std::string_view name, int width, int height);
}  // namespace kit
