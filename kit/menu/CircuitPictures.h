#pragma once

// The pictures of the circuits in the menus, each drawn from the circuit's own racing line: the
// circuit page's picture, the circuit information page's background and the circuit overview's
// tiles.

#include <string>

#include "kit/CprWriter.h"
#include "kit/picture/Picture.h"

namespace kit
{
struct CircuitOutline;

// The circuit page's picture of one circuit, 244 x 219.
RgbaPicture CircuitPagePicture(const CircuitOutline& outline);
bool AddCircuitPictures(CprWriter& menuArchive, std::string& error);
}  // namespace kit
