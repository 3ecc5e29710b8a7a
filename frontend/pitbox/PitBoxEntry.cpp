/*
 * Connects the pit box menu to the running game: it builds the menu's context from the game's
 * globals and runs one page's frame loop until the page returns a result.
 */
#include "frontend/pitbox/PitBoxEntry.h"

#include "app/settings/MenuState.h"
#include "app/window/FrameTime.h"
#include "app/window/OutputWindow.h"
#include "net/NetSession.h"
#include "race/RaceContext.h"

PitBoxContext GamePitBoxContext(LoadedGhost& ghost)
{
    uint32_t otherPlayers = 0;
    if (g_net.IsActive())
    {
        for (uint32_t slot = 0; slot < kRiderCount; ++slot)
        {
            const bool player = g_net.PeerState(slot) == NetPeerState::Player;
            // Bit n is set for each network slot holding a player other than this machine's own;
            // the mask stays 0 offline.
            otherPlayers |= player && slot != g_net.OwnSlot() ? 1u << slot : 0u;
        }
    }
    return {.race = &g_raceContext,
            .settings = &g_menuState,
            .ghost = &ghost,
            .otherPlayers = otherPlayers};
}

int32_t RunPitBoxPage(PitBoxMenu& menu, int32_t page, const SessionWords& words)
{
    menu.SetSessionWords(words);
    menu.EnterPage(page);
    while (PumpMessages() && !g_net.IsAborted())
    {
        StepFrameTime();
        const int32_t result = menu.Frame(g_realFrameDt);
        if (result != PitBoxMenu::kStay)
        {
            return result;
        }
    }
    return PitBoxMenu::kStay;
}
