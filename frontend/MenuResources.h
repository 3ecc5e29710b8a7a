#pragma once

// The texts, fonts and pictures the menus and the race screens load and free; the main routine
// loads and frees them at the points where the game needs them.

#include "framework/MenuFlag.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"
