#pragma once

// The standard machine of each class, as the class set-up files "Raddaten/<class>Std.rdf"
// carry it: round figures for a 125, a 250 and a 500 ccm Grand Prix machine with its rider,
// whose power and drag give top speeds of about 205, 255 and 305 km/h. The engine's power
// peaks low and falls off only slowly up to its limit, and first gear is short: the computer
// riders, who keep the engine above the peak, take the bends in second gear and up, and
// sixth gear meets the top speed at the engine's limit (its maximum engine speed).

#include <cstddef>

#include "core/game/GameEnums.h"
#include "race/BikeSetup.h"

namespace kit
{
BikeSetup ClassStandardSetup(BikeClass bikeClass);

// The speed (m/s) at which the engine's power in sixth gear meets the machine's air drag.
double TopSpeed(const BikeSetup& setup);
// The engine speed (rpm) in the gear (0..5) at the speed (m/s).
double EngineSpeedInGear(const BikeSetup& setup, size_t gear, double speed);
}  // namespace kit
