#pragma once

// The network lobby's page backgrounds, in the language of the menu archive: the server page's
// rows named beside the values the page writes, its steppers and buttons; the player page's
// captions and buttons. The pages write only the values.

#include "core/game/GameEnums.h"
#include "kit/picture/Picture.h"

namespace kit
{
// "mainmenu/ServerScreen.jpg" and "mainmenu/ClientScreen.jpg".
RgbaPicture ServerPageBackground(Language language);
RgbaPicture PlayerPageBackground(Language language);
}  // namespace kit
