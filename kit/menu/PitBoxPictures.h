#pragma once

// The pit box's pictures in the demo installation: page backgrounds, the headline strips and
// the button sheets of every page in each language's menu archive, the ghost page's in the
// patch archive, which both languages share.

#include <string>

#include "kit/DemoInstallation.h"

namespace kit
{
bool AddPitBoxPictures(DemoArchives& archives, std::string& error);
}  // namespace kit
