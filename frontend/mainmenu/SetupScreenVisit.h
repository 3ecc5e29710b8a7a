#pragma once

// The set-up screen opened from the circuit page: from the frame after the request it takes
// the menu's place until the player leaves it, and the player's set-up goes into "setup.tmp".
// Main thread only.

#include <memory>

#include "frontend/mainmenu/MainMenuContext.h"

class SetupScreen;

class SetupScreenVisit
{
public:
    explicit SetupScreenVisit(MainMenuContext& context);
    ~SetupScreenVisit();
    SetupScreenVisit(const SetupScreenVisit&) = delete;
    SetupScreenVisit& operator=(const SetupScreenVisit&) = delete;

    void Request() { requested_ = true; }
    bool IsRequestedOrOpen() const { return requested_ || screen_ != nullptr; }
    bool IsOpen() const { return screen_ != nullptr; }
    // Opens a requested screen and runs one frame of it; back on the circuit page once the
    // player leaves it.
    void StepSetupScreen(float frameSeconds);
    void CloseSetupScreen();

private:
    MainMenuContext& context_;
    std::unique_ptr<SetupScreen> screen_;
    bool requested_ = false;
};
