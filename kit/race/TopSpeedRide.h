#pragma once

// The top-speed reference of a generated circuit, measured by riding it: the class's fastest
// computer rider alone on the line for two laps, geared for the circuit as a race is, at the
// middle level in fine weather; the highest speed it reaches past the start (in km/h) is what
// the circuit's longest straight allows. The gearing follows the reference, so the ride is made
// twice, the second time geared for what the first reached.

#include "core/game/GameEnums.h"

namespace kit
{
struct GeneratedCircuit;

float MeasureTopSpeedReference(GeneratedCircuit& circuit, BikeClass bikeClass);
}  // namespace kit
