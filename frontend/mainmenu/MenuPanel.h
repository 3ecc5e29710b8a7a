#pragma once

// A panel of the main menu: its frame, and whether its gadgets are shown and answer clicks.

#include "framework/MenuFrame.h"

struct MenuPanel
{
    MenuFrame frame;
    bool shown = false;
    bool active = false;
};
