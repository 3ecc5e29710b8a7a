/*
 * Turns the settings' option bytes into a session's switches. For a network race it turns the
 * switches that only this machine's settings chose off, and copies the network race's own bytes
 * over the settings.
 */
#include "frontend/season/SessionOptions.h"

namespace
{
// Only a byte of 0 counts as on; any other value is off.
bool On(const MenuState& settings, size_t offset)
{
    return settings.U8At(offset) == 0;
}
}  // namespace

SessionOptions SessionOptionsOf(const MenuState& settings)
{
    // Skidding and accidents are options that make them inactive: "Ein" keeps the rider up.
    const bool accidents = !On(settings, MenuState::kAccidentsInactiveOffset);
    return {.race = {.fallsEnabled = accidents,
                     .slideFallsEnabled = !On(settings, MenuState::kSkiddingInactiveOffset),
                     .engineDamage = On(settings, MenuState::kEngineFailureOffset),
                     .engineConditions = On(settings, MenuState::kEngineTuningOffset),
                     .detailEffects = On(settings, MenuState::kTransparencyOffset)},
            .autoCentre = On(settings, MenuState::kAutoCentreOffset),
            .hazardPenaltiesOff = !On(settings, MenuState::kTimePenaltyOffset),
            .humansCrashOut = accidents};
}

SessionOptions TakeNetworkRaceOptions(MenuState& settings, SessionOptions options)
{
    options.race.fallsEnabled = false;
    options.race.slideFallsEnabled = false;
    options.race.engineDamage = false;
    options.race.engineConditions = false;
    options.hazardPenaltiesOff = false;
    options.humansCrashOut = false;
    // Three bytes in a row, starting at kNetworkOptionsOffset: auto-centre, ideal lines and bend
    // indicator. They are written into the settings, so they stay after the session.
    const size_t raceOptions = MenuState::kNetworkOptionsOffset;
    settings.SetU8At(MenuState::kAutoCentreOffset, settings.U8At(raceOptions));
    settings.SetU8At(MenuState::kIdealLinesOffset, settings.U8At(raceOptions + 1));
    settings.SetU8At(MenuState::kBendIndicatorOffset, settings.U8At(raceOptions + 2));
    // Read again after the copy, so autoCentre follows the network race's byte.
    options.autoCentre = On(settings, MenuState::kAutoCentreOffset);
    return options;
}
