/*
 * Wraps a PitBoxMenu for use over a running race: Open builds it once on the times page with the
 * in-race session words, Frame forwards each frame, and Close shows a hidden menu again before
 * leaving it, so the race's render state comes back, then frees the menu and its fonts.
 */
#include "frontend/pitbox/PitBoxRaceMenu.h"

#include <new>

#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "frontend/pitbox/PitBoxEntry.h"
#include "toolkit/MenuFonts.h"

PitBoxRaceMenu::~PitBoxRaceMenu()
{
    Close();
}

bool PitBoxRaceMenu::Open()
{
    if (menu_ != nullptr)
    {
        return true;
    }
    // nothrow new makes an allocation failure return false instead of throwing.
    menu_.reset(new (std::nothrow) PitBoxMenu(GamePitBoxContext(ghost_)));
    if (menu_ == nullptr)
    {
        return false;
    }
    LoadMenuFonts();
    g_pitMenuHidden = 0;
    menu_->SetSessionWords(InRaceWords(g_gameMode, g_menuState.U32At(MenuState::kSessionOffset)));
    menu_->EnterPage(PitBoxMenu::kTimesPage);
    return true;
}

uint32_t PitBoxRaceMenu::Frame(float realSeconds)
{
    if (menu_ == nullptr)
    {
        // Without a menu the caller is told to resume the race.
        return kResume;
    }
    return static_cast<uint32_t>(menu_->Frame(realSeconds));
}

void PitBoxRaceMenu::Close()
{
    if (menu_ == nullptr)
    {
        return;
    }
    // The race's render state comes back through the shown menu's swap.
    if (g_pitMenuHidden != 0)
    {
        menu_->Activate(0);
    }
    menu_->Leave();
    menu_.reset();
    // Cleared after the menu is gone, so IsHidden stays false until the next Open.
    g_pitMenuHidden = 0;
    FreeMenuFonts();
}

bool PitBoxRaceMenu::IsHidden() const
{
    return menu_ != nullptr && g_pitMenuHidden != 0;
}

void PitBoxRaceMenu::ShowAgain()
{
    // The menu's next frame shows it with its own render state and sounds.
    g_pitMenuHidden = 0;
}
