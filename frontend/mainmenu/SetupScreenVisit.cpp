/*
 * Runs the set-up screen in place of the menu. Request only sets a flag; the next StepSetupScreen
 * loads the class's riders, then creates and loads the screen, and each later step runs one
 * Update. When Update returns nonzero, the player's set-up is serialised, the screen is released,
 * and the menu returns to the circuit page with a full repaint.
 */
#include "frontend/mainmenu/SetupScreenVisit.h"

#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/season/SessionCountdown.h"
#include "platform/VirtualKeys.h"
#include "setup/PlayerSetupFile.h"
#include "setup/SetupScreenEntry.h"
#include "toolkit/MenuBackground.h"

SetupScreenVisit::SetupScreenVisit(MainMenuContext& context) : context_(context) {}

SetupScreenVisit::~SetupScreenVisit() = default;

void SetupScreenVisit::StepSetupScreen(float frameSeconds)
{
    if (requested_)
    {
        requested_ = false;
        // The screen names the player's rider: the class's riders come first.
        LoadClassRiders();
        screen_ = CreatePlayerSetupScreen(g_language,
                                          g_menuState.U8At(MenuState::kEngineTuningOffset) == 0,
                                          GameSessionCountdown());
        if (screen_ == nullptr)
        {
            // If the screen cannot be created, the request is already cleared, so it is not
            // retried.
            return;
        }
        screen_->Load();
    }
    if (screen_->Update(frameSeconds) == 0)
    {
        return;
    }
    SerializeBikeSetup(true);
    CloseSetupScreen();
    // The Esc that left the set-up screen is no Esc of the menu's.
    ReadKey(vk::Escape);
    SetMenuBackground(main_menu::kCircuitScreen);
    context_.marks.MarkAll();
}

void SetupScreenVisit::CloseSetupScreen()
{
    if (screen_ != nullptr)
    {
        screen_->ReleaseResources();
        screen_.reset();
    }
}
