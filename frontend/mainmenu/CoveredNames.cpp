/*
 * Each frame, marks a name's rectangle for repaint only when the option panels start or stop
 * covering it, and keeps the covered flags for drawing.
 */
#include "frontend/mainmenu/CoveredNames.h"

#include "framework/RepaintMarks.h"
#include "frontend/mainmenu/OptionTreesView.h"

void CoveredNames::Follow(const OptionTreesView& panels, RepaintMarks& marks)
{
    const auto follow = [&](const ScreenRect& name, bool& covered)
    {
        const bool now = panels.IsAnyPanelOver(name);
        // Repainting only on a change avoids redrawing the names every frame.
        if (now != covered)
        {
            covered = now;
            marks.Mark(name);
        }
    };
    follow(kRiderName, riderNameCovered_);
    follow(kCircuitName, circuitNameCovered_);
}
