#pragma once

// The demo riders' nations, birth and careers, which the rider page shows.

#include <cstddef>

#include "core/game/GameEnums.h"
#include "frontend/mainmenu/RiderCareer.h"

namespace kit
{
// Different for every rider of a class, the same each time the kit runs.
RiderCareer DemoRiderCareer(size_t rider, BikeClass bikeClass);
}  // namespace kit
