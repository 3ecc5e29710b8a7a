/*
 * Keeps one Output per game joystick index and reopens its haptic device whenever the SDL instance
 * id at that index changes. Open prefers a constant-force effect, created once and then updated in
 * place. Failing that it initialises rumble, and with neither it closes the device so Apply
 * reports false. Push starts, updates or stops the effect according to force.on. It uses running
 * so that stop and run are called only when that state changes.
 */
#include "platform/sdl/SdlForceOutput.h"

#include <algorithm>
#include <cmath>

namespace
{
// The length of the force vector at which strength reaches full.
constexpr float kFullForce = 10000.0f;
// A rumble is played again with every force given; it fades by itself when none comes.
constexpr Uint32 kRumbleMs = 250;

float Strength(const JoystickForce& force)
{
    // Example: longitudinal 3000 and lateral 4000 give a length of 5000, a strength of 0.5; any
    // length of 10000 or more clamps to 1.
    const float length =
        std::sqrt(force.longitudinal * force.longitudinal + force.lateral * force.lateral);
    return std::clamp(length / kFullForce, 0.0f, 1.0f);
}

// SDL's cartesian direction is where the force comes from: the steer's side, and ahead of the
// rider while he accelerates.
SDL_HapticEffect ConstantForce(const JoystickForce& force)
{
    SDL_HapticEffect effect{};
    effect.type = SDL_HAPTIC_CONSTANT;
    effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    effect.constant.direction.dir[0] = static_cast<Sint32>(std::lround(force.lateral));
    // Longitudinal is negated for SDL's second axis, matching the direction rule above.
    effect.constant.direction.dir[1] = static_cast<Sint32>(std::lround(-force.longitudinal));
    // With infinite length the effect plays until it is stopped or changed.
    effect.constant.length = SDL_HAPTIC_INFINITY;
    // Strength 0..1 becomes SDL's level 0..32767.
    effect.constant.level = static_cast<Sint16>(std::lround(Strength(force) * 32767.0f));
    return effect;
}
}  // namespace

bool SdlForceOutput::Apply(int index, SDL_Joystick* joystick, const JoystickForce& force)
{
    if (index < 0 || joystick == nullptr)
    {
        return false;
    }
    if (static_cast<size_t>(index) >= outputs_.size())
    {
        // New slots start with joystick -1, so the next check treats them as unseen and opens
        // them.
        outputs_.resize(static_cast<size_t>(index) + 1);
    }
    Output& output = outputs_[static_cast<size_t>(index)];
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    // A different instance id means another device or the same one plugged in again, so the old
    // device is closed first.
    if (output.joystick != id)
    {
        Close(output);
        output.joystick = id;
        Open(output, joystick);
    }
    if (output.haptic == nullptr)
    {
        return false;
    }
    Push(output, force);
    return true;
}

void SdlForceOutput::CloseAll()
{
    for (Output& output : outputs_)
    {
        Close(output);
    }
    outputs_.clear();
}

void SdlForceOutput::Open(Output& output, SDL_Joystick* joystick)
{
    if (SDL_JoystickIsHaptic(joystick) != SDL_TRUE)
    {
        return;
    }
    output.haptic = SDL_HapticOpenFromJoystick(joystick);
    if (output.haptic == nullptr)
    {
        return;
    }
    if ((SDL_HapticQuery(output.haptic) & SDL_HAPTIC_CONSTANT) != 0)
    {
        // The effect is created once here, and Push later only updates it.
        SDL_HapticEffect effect = ConstantForce({});
        output.constantEffect = SDL_HapticNewEffect(output.haptic, &effect);
    }
    // Rumble is tried only when no constant effect could be made; a device that has neither is
    // closed.
    if (output.constantEffect < 0 && (SDL_HapticRumbleSupported(output.haptic) != SDL_TRUE ||
                                      SDL_HapticRumbleInit(output.haptic) != 0))
    {
        SDL_HapticClose(output.haptic);
        output.haptic = nullptr;
    }
}

void SdlForceOutput::Close(Output& output)
{
    if (output.haptic != nullptr)
    {
        SDL_HapticStopAll(output.haptic);
        SDL_HapticClose(output.haptic);
    }
    // Resetting the slot to its defaults marks it as unopened.
    output = Output{};
}

void SdlForceOutput::Push(Output& output, const JoystickForce& force)
{
    if (!force.on)
    {
        // Stopping is needed only if something is playing.
        if (output.running)
        {
            if (output.constantEffect >= 0)
            {
                SDL_HapticStopEffect(output.haptic, output.constantEffect);
            }
            else
            {
                SDL_HapticRumbleStop(output.haptic);
            }
        }
        output.running = false;
        return;
    }
    if (output.constantEffect < 0)
    {
        // Each rumble lasts kRumbleMs, so it stops by itself when forces stop coming.
        SDL_HapticRumblePlay(output.haptic, Strength(force), kRumbleMs);
        output.running = true;
        return;
    }
    SDL_HapticEffect effect = ConstantForce(force);
    SDL_HapticUpdateEffect(output.haptic, output.constantEffect, &effect);
    if (!output.running)
    {
        // running is set only when the run succeeds, so a failed run is tried again with the next
        // force.
        output.running = SDL_HapticRunEffect(output.haptic, output.constantEffect, 1) == 0;
    }
}
