/*
 * Builds the bottom bar's gadget list for one main-menu page and maps a clicked gadget back to its
 * button. UpdateElement empties the panel's list, then walks the buttons in enum order, makes each
 * shown one afresh with BottomButtonGadget and links it in, and finally marks the bar's strip for
 * redrawing. ButtonOf matches by address within buttons_, so only gadgets held by this bar are
 * found.
 */
#include "frontend/mainmenu/BottomBar.h"

#include <algorithm>

#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "toolkit/GadgetDrawing.h"

using main_menu::ChoiceAllowed;
using main_menu::kScreenHeight;
using main_menu::kScreenWidth;
using main_menu::Offset;

void BottomBar::UpdateElement(int32_t page)
{
    // Dropping the head unlinks every gadget at once; page 0 stops here with an empty list.
    panel_.frame.gadgets.head = nullptr;
    if (page != 0)
    {
        const bool riderChoice = page == kRiderPage && ChoiceAllowed(2);
        const bool circuitChoice = page == kCircuitPage && ChoiceAllowed(3);
        // Clamped so that a stored class above 2 still picks the last class button, e.g. 7 gives
        // 2.
        const uint32_t bikeClass = std::min<uint32_t>(Offset(MenuState::kBikeClassOffset), 2);
        for (size_t button = 0; button < kButtonCount; ++button)
        {
            // Each later check overwrites this default for its own buttons, so back and go stay
            // shown on every page but 0.
            bool shown = button == kBack || button == kGo;
            if (button == kPrevious || button == kNext || button == kAccept || button == kOverview)
            {
                shown = riderChoice || circuitChoice;
            }
            if (button >= kClass125 && button <= kClass500)
            {
                // Only the button of the settings' class shows: with class 1, only kClass250.
                shown = riderChoice && button - kClass125 == bikeClass;
            }
            if (button == kCircuitInfo || button == kSetup)
            {
                shown = page == kCircuitPage;
            }
            if (button >= kWeatherSunny && button <= kWeatherRainy)
            {
                // A stored weather of 0, 1 or 2 shows the sunny, cloudy or rainy button; a value
                // above 2 shows none of them.
                shown = circuitChoice &&
                        button - kWeatherSunny == g_menuState.U8At(MenuState::kWeatherOffset);
            }
            if (shown)
            {
                buttons_[button] = BottomButtonGadget(button);
                AddGadget(panel_.frame.gadgets, buttons_[button], kGadgetHighlight);
            }
        }
    }
    // The strip from y 356 to the bottom of the screen, across its whole width.
    context_.marks.Mark(0, 356, kScreenWidth, kScreenHeight);
}

size_t BottomBar::ButtonOf(const Gadget& gadget) const
{
    for (size_t button = 0; button < kButtonCount; ++button)
    {
        if (&gadget == &buttons_[button])
        {
            return button;
        }
    }
    return kButtonCount;
}

void BottomBar::Draw() const
{
    DrawGadgetList(panel_.frame.gadgets, context_.pictures);
}
