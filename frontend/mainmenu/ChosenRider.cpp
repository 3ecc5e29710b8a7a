/*
 * Loads the riders of the class chosen in the settings and draws the chosen rider's name and info
 * line. Both the class and the rider index are read from the settings and clamped, so stored
 * values past the end still pick a class and a profile.
 */
#include "frontend/mainmenu/ChosenRider.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "race/RaceContext.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr uint32_t kNameColour = 0xFFFFFF;
}  // namespace

void LoadClassRiders()
{
    // Class values above 2 become 2.
    g_bikeClass = static_cast<BikeClass>(
        std::min<uint32_t>(g_menuState.U32At(MenuState::kBikeClassOffset), 2));
    g_raceContext.LoadRiderProfiles();
}

const RiderProfile& ChosenProfile()
{
    // Clamped to the last profile: index 30 with 26 profiles gives 25.
    const auto rider = std::min<size_t>(g_menuState.U32At(MenuState::kPlayerRiderOffset),
                                        g_riderProfiles.size() - 1);
    return g_riderProfiles[rider];
}

void DrawChosenRiderName()
{
    const RiderProfile& profile = ChosenProfile();
    SetTextFont(GetMenuFont(MenuFont::Menu18));
    DrawColorTextClipped(50, 60, kNameColour, profile.ShownName().c_str(), kAlignLeft);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // infoText may fill its array without a zero, so its length is bounded by the array's size.
    const std::string third(profile.infoText.data(),
                            strnlen(profile.infoText.data(), profile.infoText.size()));
    DrawColorTextClipped(50, 80, kNameColour, third.c_str(), kAlignLeft);
}
