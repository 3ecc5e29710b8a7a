#pragma once

// A 16-bit RGB 5-6-5 frame written as a 24-bit PNG file, for a person to look at.

#include <string>

#include "tests/support/GoldenFrame.h"

// Creates the file's folder when it is missing; false when the file cannot be written.
bool WritePng(const std::string& path, const FrameView565& frame);
