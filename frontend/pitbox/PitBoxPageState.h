#pragma once

// What the pages of the pit box share with the screen that shows them: the game's race and
// settings, the session words, the two repaint lists (one per frame buffer; every change goes
// into both), the gadget list the pointer walks, the page buttons along the bottom and the
// clock rate they show. Main thread only.

#include <array>
#include <cstdint>

#include "app/device/DirtyRectList.h"
#include "app/settings/MenuState.h"
#include "frontend/pitbox/GhostFiles.h"
#include "frontend/pitbox/PitBoxRules.h"
#include "toolkit/Gadget.h"

class RaceContext;

// What the menu works on: the game's race and settings, and the ghost of the ghost session;
// whether it shows the results of a session that is over and scored; and in a network race the
// other human players' riders, a bit each.
struct PitBoxContext
{
    RaceContext* race = nullptr;
    MenuState* settings = nullptr;
    LoadedGhost* ghost = nullptr;
    bool sessionScored = false;
    uint32_t otherPlayers = 0;
};

// Picture slots: the strip's three states, the OK/abort pair's, the page buttons'.
enum PitBoxPicture : int8_t
{
    kStripLit = 0,
    kStripActive = 1,
    kStripInactive = 2,
    kOkLit = 3,
    kOkActive = 4,
    kOkInactive = 5,
    kButtonLit = 6,
    kButtonActive = 7,
    kButtonInactive = 8,
    kPitBoxPictureCount = 9,
};

// A button's pictures, its place in the picture sheet and on the screen; it starts disabled.
void SetPitBoxGadget(Gadget& gadget, int8_t normal, int8_t lit, uint16_t sourceX, uint16_t sourceY,
                     uint16_t width, uint16_t height, uint16_t x, uint16_t y);

struct PitBoxPageState
{
    explicit PitBoxPageState(const PitBoxContext& menuContext) : context(menuContext) {}

    GameMode Mode() const;
    uint32_t Session() const;  // the settings' session number of the weekend

    void Mark(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void MarkAll() { Mark(0, 0, 640, 480); }
    void MarkGadget(const Gadget& gadget) { MarkGadgetDirty(gadget, lists[0], lists[1]); }

    PitBoxContext context;
    SessionWords words;
    std::array<DirtyRectList, 2> lists;
    GadgetList gadgets;
    std::array<Gadget, kPageButtonCount> pageButtons{};
    PageButtons offeredButtons = 0;  // the page's buttons, enabled or not
    uint32_t clockRateIndex = 0;
    int32_t fullRedraws = 0;
};
