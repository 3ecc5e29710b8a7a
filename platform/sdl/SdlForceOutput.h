#pragma once

// The force outputs of the joysticks, through SDL's haptic support: for each joystick the
// device opened from it, pushing with a constant force where the device has one, else
// rumbling as hard as the force is strong; nothing where it has neither. The stick resists the
// steer and leans against the acceleration. Every call under SDL's joystick lock.

#include <SDL_haptic.h>
#include <SDL_joystick.h>

#include <vector>

#include "platform/Platform.h"

class SdlForceOutput
{
public:
    SdlForceOutput() = default;
    SdlForceOutput(const SdlForceOutput&) = delete;
    SdlForceOutput& operator=(const SdlForceOutput&) = delete;

    // The open joystick of that game index pushes with the force; false where it has no
    // force output. A joystick seen anew (plugged in again) is opened anew.
    bool Apply(int index, SDL_Joystick* joystick, const JoystickForce& force);
    // Stops and closes every device; before the joysticks and the haptic support go.
    void CloseAll();

private:
    struct Output
    {
        SDL_JoystickID joystick = -1;
        SDL_Haptic* haptic = nullptr;  // none: the joystick has no force output
        int constantEffect = -1;       // none: it rumbles
        bool running = false;
    };

    static void Open(Output& output, SDL_Joystick* joystick);
    static void Close(Output& output);
    static void Push(Output& output, const JoystickForce& force);

    std::vector<Output> outputs_;
};
