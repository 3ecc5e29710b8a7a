#pragma once

// The wheels' turning on screen: the race's wheel texture frames written into the texture
// lists of a rider's two wheel nodes, at the places the livery put the rim and tyre pictures.

#include "race/RaceServices.h"

struct BikeRecord;

void ShowWheelFrames(BikeRecord& bike, const WheelFrames& frames);
