#pragma once

// The player's force feedback for the joystick: braking and accelerating along, steering
// across, with the road's rumble in both, at most 10000 long. It takes nothing back into the
// step: the rumble draws the runtime's random numbers, not the race's table.

struct BikeRecord;

struct ForceFeedback
{
    bool active = false;
    float longitudinal = 0.0f;
    float lateral = 0.0f;
};

ForceFeedback PlayerForceFeedback(const BikeRecord& player);
