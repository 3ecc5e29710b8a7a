#pragma once

// The option trees as the player sees them: each visible panel's frame, its rows' captions
// and the values of the working copies they edit, its sliders and its buttons. Main thread
// only.

#include <cstddef>
#include <string>

#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/OptionTrees.h"

class OptionTreesView
{
public:
    OptionTreesView(const MainMenuContext& context, const OptionTrees& trees)
        : context_(context), trees_(trees)
    {
    }

    void DrawOptionPanels() const;
    // Whether a panel that shows, at its full size, lies over any part of the area.
    bool IsAnyPanelOver(const ScreenRect& area) const;

private:
    void DrawOptionPanel(OptionPanelId id) const;
    // The sub-panel that shows over the frame, if any.
    const MenuFrame* PanelOver(const MenuFrame& frame) const;
    std::string OptionValue(OptionPanelId id, size_t row) const;

    const MainMenuContext& context_;
    const OptionTrees& trees_;
};
