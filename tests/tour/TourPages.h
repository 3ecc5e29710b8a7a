#pragma once

// The pages of the tour and the input that reaches each, in the order a player meets them.

#include "tests/tour/TourScript.h"

TourScript TourOfEveryPage();
