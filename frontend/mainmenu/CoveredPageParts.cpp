/*
 * Uses the same change tracking as the names, over four parts. Three fixed rectangles are checked
 * only against the option panels. The animation window is checked against the option panels or the
 * start panels. A part is marked for repaint only on the frame its covered flag changes.
 */
#include "frontend/mainmenu/CoveredPageParts.h"

#include "framework/RepaintMarks.h"
#include "frontend/mainmenu/OptionTreesView.h"
#include "frontend/mainmenu/StartPanels.h"

void CoveredPageParts::Follow(const OptionTreesView& optionPanels, const StartPanels& startPanels,
                              const ScreenRect& animationWindow, RepaintMarks& marks)
{
    const auto follow = [&marks](const ScreenRect& part, bool now, bool& covered)
    {
        if (now != covered)
        {
            covered = now;
            marks.Mark(part);
        }
    };
    follow(kRiderName, optionPanels.IsAnyPanelOver(kRiderName), riderNameCovered_);
    follow(kCircuitName, optionPanels.IsAnyPanelOver(kCircuitName), circuitNameCovered_);
    follow(kClassPicture, optionPanels.IsAnyPanelOver(kClassPicture), classPictureCovered_);
    // The window's rectangle is passed in each frame, so the area marked on a change is wherever
    // the window is at that moment.
    follow(
        animationWindow,
        optionPanels.IsAnyPanelOver(animationWindow) || startPanels.IsAnyPanelOver(animationWindow),
        animationCovered_);
}
