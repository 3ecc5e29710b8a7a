#pragma once

// The cockpit a rider sees from the saddle, and the rev counter's needle over it. The cockpit is
// shown only on board: an instrument panel round the needle's pivot with the rev counter's dial,
// the engine temperature's two digits and the shift light, the fairing's inside beside it, and
// the cowl and screen ahead, low enough to look over. Measures in kit/content/MachineMeasures.h.

#include <cstdint>

#include "kit/world/ObjectFileWriter.h"

namespace kit
{
// The slots of the cockpit's texture list, as the race loader paints it.
inline constexpr uint32_t kCockpitPaintSlot = 0;
inline constexpr uint32_t kCockpitPanelSlot = 1;  // the paint again
inline constexpr uint32_t kCockpitRevCounterSlot = 6;
inline constexpr uint32_t kCockpitScreenSlot = 14;
inline constexpr uint32_t kCockpitTensSlot = 15;
inline constexpr uint32_t kCockpitUnitsSlot = 16;
inline constexpr uint32_t kCockpitShiftLightSlot = 17;
inline constexpr uint32_t kCockpitSlots = 19;

// The cockpit of a make whose needle turns about this pivot.
Mesh CockpitMesh(const MeshPoint& needlePivot);
// The needle, pointing along +x from its pivot at the origin and facing -z, as the race turns
// it about z and then tilts it with the panel.
Mesh NeedleMesh(uint32_t texture);
}  // namespace kit
