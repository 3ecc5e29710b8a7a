#pragma once

// The demo installation's movies "Movies/Intro.mpg", "Movies/racewon.mpg" and the title movie
// "Movies/wm_won.mpg": two seconds of moving colour bars with a tone each, encoded when the
// installation is written.

#include <string>

namespace kit
{
bool WriteDemoMovies(const std::string& directory, std::string& error);
}  // namespace kit
