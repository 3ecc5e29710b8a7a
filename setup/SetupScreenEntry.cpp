/*
 * Builds the local player's set-up screen context from the game's globals and returns the screen
 * unloaded.
 */
#include "setup/SetupScreenEntry.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/settings/MenuState.h"
#include "race/RaceContext.h"

std::unique_ptr<SetupScreen> CreatePlayerSetupScreen(Language language,
                                                     bool engineConditionsAfterwards,
                                                     SessionCountdownHooks countdown)
{
    // The player index is clamped to the last rider, so an out-of-range global still indexes the
    // rider and bike arrays.
    const uint32_t player = std::min<uint32_t>(g_playerRider.load(), kRiderCount - 1);
    const RiderProfile& profile = g_riderProfiles[player];
    SetupScreenContext context;
    context.player = &g_bikes[player];
    context.race = &g_raceContext.current;
    context.language = language;
    context.topSpeedReference = g_race.telemetryLimit;
    // shownName is clamped to the last display name.
    context.riderName =
        profile.displayNames[std::min(profile.shownName, RiderProfile::kDisplayNames - 1)];
    // infoText need not end in a terminator; strnlen stops at the array's size.
    context.riderTeam.assign(profile.infoText.data(),
                             strnlen(profile.infoText.data(), profile.infoText.size()));
    context.engineConditionsAfterwards = engineConditionsAfterwards;
    context.settings = &g_menuState;
    context.session = static_cast<int32_t>(g_menuState.U32At(MenuState::kSessionOffset));
    context.sessionCountdown = std::move(countdown);
    // SetupScreen copies the context into its own member.
    return std::make_unique<SetupScreen>(context);
}
