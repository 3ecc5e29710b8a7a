#pragma once

// The nation flags that wave in the menus' corner: the calendar's nations, drawn the way their
// people know them, and a chequered flag for the network circuits.

#include <array>
#include <string_view>

#include "kit/picture/Picture.h"

namespace kit
{
inline constexpr size_t kFlagNations = 16;

// The flag pictures' names below "flaggen/", by nation.
inline constexpr std::array<std::string_view, kFlagNations> kFlagNames = {
    "Mala", "JPN", "Es", "I",   "A", "F",    "Nl",  "San",
    "D",    "Bra", "Gb", "Tch", "C", "Indo", "Aus", "Qimrn"};

// 64 x 64, stretched over the cloth whose sides stand 5 to 3; the hoist at the left.
RgbaPicture FlagPicture(size_t nation);
}  // namespace kit
