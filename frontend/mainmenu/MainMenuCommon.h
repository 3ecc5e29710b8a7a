#pragma once

// What the main menu's source files share: the screen, the pages' backgrounds, the colours of
// its texts and its reading of the settings. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "frontend/mainmenu/MainMenuTexts.h"
#include "toolkit/ClippedDrawing.h"

namespace main_menu
{
inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;
inline constexpr int32_t kHeadlineWidth = 450;
inline constexpr int32_t kHeadlineHeight = 55;

inline constexpr const char* kStartScreen = "MainMenu/startscreen.jpg";
inline constexpr const char* kRiderScreen = "MainMenu/fahrerscreen.jpg";
inline constexpr const char* kCircuitScreen = "MainMenu/streckenscreen.jpg";

// Colours of 2D text are 0x00BBGGRR.
inline constexpr uint32_t kTextColour = 0xF0F0F0;
inline constexpr uint32_t kHighlightColour = 0x40D0F8;
inline constexpr uint32_t kDimColour = 0x808080;

// Game modes 0, 1, 2, 3, 5 and 6 on the mode panel's rows: the last row is the only way into
// a ghost race.
inline constexpr std::array<uint32_t, 6> kModeOfRow = {0, 1, 2, 3, 5, 6};

inline const MainMenuTexts& Texts()
{
    return MainMenuTextsFor(g_language);
}

inline uint32_t Offset(size_t offset)
{
    return g_menuState.U32At(offset);
}

// The settings' class, within the three.
inline uint32_t ChosenClass()
{
    return g_menuState.U32At(MenuState::kBikeClassOffset) < 2
               ? g_menuState.U32At(MenuState::kBikeClassOffset)
               : 2;
}

// Black one pixel right and down, then in the colour.
inline void Shadowed(int32_t x, int32_t y, const char* text, int32_t alignment,
                     uint32_t colour = 0xFFFFFF)
{
    DrawColorTextClipped(x + 1, y + 1, 0x000000, text, alignment);
    DrawColorTextClipped(x, y, colour, text, alignment);
}

inline void Shadowed(int32_t x, int32_t y, const std::string& text, int32_t alignment,
                     uint32_t colour = 0xFFFFFF)
{
    Shadowed(x, y, text.c_str(), alignment, colour);
}

// Mode, level, rider, circuit, conditions: 0..4.
inline bool ChoiceAllowed(size_t which)
{
    return g_menuState.U8At(MenuState::kChoiceAllowedOffset + which) != 0;
}
}  // namespace main_menu
