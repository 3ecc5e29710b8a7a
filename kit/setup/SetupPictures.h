#pragma once

// The set-up screen's pictures: the page pictures, the summary bars, the icon strip, the gadget
// sheets (each gadget's picture at its own screen place), the class tyre pictures, the tyre
// texts and the slider knob; drawn where the screen expects them.

#include <string>

#include "kit/DemoInstallation.h"

namespace kit
{
// Each menu archive gets the pictures with words on them in its language (the pages, the
// summary bars, the icons, the gadget sheets and the tyre pictures); the English archive takes
// the others from the German one.
bool AddSetupPictures(DemoArchives& archives, std::string& error);
}  // namespace kit
