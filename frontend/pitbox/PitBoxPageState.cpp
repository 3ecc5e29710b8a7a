/*
 * Helpers the pit box pages share: setting up a page button's gadget, reading the game mode and
 * session number from the settings, and queueing a rectangle for repaint in both frame buffers'
 * lists.
 */
#include "frontend/pitbox/PitBoxPageState.h"

#include <algorithm>

void SetPitBoxGadget(Gadget& gadget, int8_t normal, int8_t lit, uint16_t sourceX, uint16_t sourceY,
                     uint16_t width, uint16_t height, uint16_t x, uint16_t y)
{
    gadget.normalPicture = normal;
    gadget.hoverPicture = lit;
    // Hover and press show the same lit picture.
    gadget.pressedPicture = lit;
    gadget.sourceX = sourceX;
    gadget.sourceY = sourceY;
    gadget.width = width;
    gadget.height = height;
    gadget.screenX = x;
    gadget.screenY = y;
    gadget.drawFlag = 0;
    gadget.visible = 0;
}

GameMode PitBoxPageState::Mode() const
{
    // Out-of-range stored modes are clamped, so any value from kGameModeCount upward reads as the
    // last mode.
    return static_cast<GameMode>(std::min<uint32_t>(
        context.settings->U32At(MenuState::kGameModeOffset), kGameModeCount - 1));
}

uint32_t PitBoxPageState::Session() const
{
    return context.settings->U32At(MenuState::kSessionOffset);
}

void PitBoxPageState::Mark(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Each frame buffer keeps its own list, so a change must reach both or one buffer keeps the
    // old image.
    for (DirtyRectList& list : lists)
    {
        list.Add(left, top, right, bottom);
    }
}
