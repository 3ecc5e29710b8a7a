#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/game/GameEnums.h"

class MenuState;
struct BikeRecord;
struct CurrentRace;

// The session countdown of the screen's owner: whether it is shown, and how it is drawn.
struct SessionCountdownHooks
{
    std::function<bool()> shown;
    std::function<void()> draw;
};

// What the owner hands the screen: the player's machine and race, and what it shows.
struct SetupScreenContext
{
    BikeRecord* player = nullptr;
    CurrentRace* race = nullptr;
    Language language = Language::German;
    float topSpeedReference = 200.0f;  // of the circuit's racing line
    std::string riderName;
    std::string riderTeam;
    // The settings' choice for the engine's air outside the screen (option byte 49 is 0).
    bool engineConditionsAfterwards = true;
    // The circuit page shows the circuit and weather of these settings for the session; the
    // telemetry keeps its channel choices in them.
    MenuState* settings = nullptr;
    int32_t session = 0;
    // The owner's session countdown: while it is shown the circuit page and the telemetry
    // cannot be opened, and the screen leaves by itself when the menu delay runs out. Empty:
    // no countdown.
    SessionCountdownHooks sessionCountdown;
};
