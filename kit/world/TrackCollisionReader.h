#pragma once

// A ".4co" circuit collision model read back into triangles, checked as the object world
// checks it when a race loads the circuit.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kit/world/TrackCollisionWriter.h"

namespace kit
{
// Nothing for a file the game would refuse.
std::optional<std::vector<TrackTriangle>> ReadTrackCollisionFile(std::span<const uint8_t> file);
}  // namespace kit
