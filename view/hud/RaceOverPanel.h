#pragma once

// Where the race-over panel stands: the band at the screen's foot that a rider who has finished
// a race sees over his own view, and whether it is up in a frame, so that a page drawn with it
// can leave it room.

#include <cstdint>

#include "race/BikeRecord.h"
#include "view/hud/HudFrame.h"

inline constexpr int32_t kRaceOverPanelHeight = 210;
inline constexpr uint32_t kFinishedRaceState = 10;

// The viewed rider has finished the race and sees the panel: his own view, not the TV pages,
// and not disqualified.
inline bool IsRaceOverPanelUp(const HudFrame& frame)
{
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    return !frame.tvMode && !frame.observationMode && frame.isRaceSession &&
           bike.raceStatus == kFinishedRaceState && (bike.aiFlags & ai_flags::kDisqualified) == 0;
}
