// The pit box's pages drawn over the active repaint list: header, calendar, times and results,
// points and series table, ghost files, the page buttons and the confirmation frame.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "framework/MenuFlag.h"
#include "frontend/pitbox/PitBoxMenu.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/SessionCountdown.h"
#include "race/RaceContext.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/FileRequester.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

// Draws only while the render device is active, but empties both repaint lists on every call, so
// marks made while inactive are dropped.
void PitBoxMenu::Draw()
{
    const bool active = g_renderDevice.IsGlideActive() != 0;
    // A change of the device's active state leaves both repaint lists out of date, so both are
    // emptied and the whole screen is marked again.
    if (active != glideWasActive_)
    {
        glideWasActive_ = active;
        for (DirtyRectList& list : state_.lists)
        {
            list.Clear();
        }
        state_.MarkAll();
    }
    // The list selected by drawnList_ is drawn, the frame flipped, drawnList_ toggled, and the
    // other list drawn after the flip.
    if (active)
    {
        DrawList(state_.lists[drawnList_]);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        drawnList_ ^= 1;
        DrawList(state_.lists[drawnList_]);
    }
    SetActiveRectList(nullptr);
    for (DirtyRectList& list : state_.lists)
    {
        list.Clear();
    }
}

// Every draw call below is limited to the rectangles of this list; the file requester and the
// confirmation frame come after the page, and the pointer last, so each lies over what came
// before.
void PitBoxMenu::DrawList(const DirtyRectList& list)
{
    SetActiveRectList(&list);
    switch (page_)
    {
        case kCalendarPage:
            calendar_.DrawCalendarPage(header_);
            break;
        case kTimesPage:
            lists_.DrawTimesPage(header_);
            break;
        case kPointsPage:
            lists_.DrawPointsPage(header_, false);
            break;
        case kSeriesPage:
            lists_.DrawPointsPage(header_, true);
            break;
        case kCircuitInfoPage:
            CircuitInfoScreen::Draw();
            DrawMenuScene();
            DrawSessionCountdown();
            break;
        case kGhostPage:
            ghostPage_.DrawGhostPage(header_);
            break;
        default:
            break;
    }
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.Draw();
    }
    if (calendar_.Confirmation().visible)
    {
        calendar_.DrawConfirmation(header_);
    }
    DrawPointer(list);
}

// The pointer goes only into the list that drawnList_ selects; its bitmap's top-left corner sits
// at the pointer position.
void PitBoxMenu::DrawPointer(const DirtyRectList& list)
{
    if (&list != &state_.lists[drawnList_])
    {
        return;
    }
    if (Texture* pointer = GetMenuPicture(MenuPicture::Pointer))
    {
        DrawBitmapClipped(pointer, 0, 0, pointer_.X(), pointer_.Y(), pointer->width,
                          pointer->height, 1);
    }
}
