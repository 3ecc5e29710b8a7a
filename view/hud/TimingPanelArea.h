#pragma once

// Where the timing panel stands: the bar over the top of the screen in a rider's own race, and
// whether it is up in a frame, so that a page drawn with it can leave it room.

#include <cstdint>

#include "view/hud/HudFrame.h"

inline constexpr int32_t kTimingPanelHeight = 44;

// A broadcast and the observation panel show no timing panel.
inline bool IsTimingPanelUp(const HudFrame& frame)
{
    return !frame.tvMode && !frame.observationMode;
}
