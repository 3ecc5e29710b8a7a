#pragma once

// The names at the top of the menu's pages that an option panel can open over: the rider's
// name and team at the top left and the circuit's name at the top right. Panels are
// see-through, so a name under one is left out while the panel shows, and its place is
// repainted whenever that changes. Main thread only.

#include "app/device/DirtyRectList.h"

class OptionTreesView;
class RepaintMarks;

class CoveredNames
{
public:
    static constexpr ScreenRect kRiderName{50, 60, 290, 94};
    static constexpr ScreenRect kCircuitName{500, 66, 640, 94};

    // Once a frame, after the panels have moved and before the page is drawn.
    void Follow(const OptionTreesView& panels, RepaintMarks& marks);

    bool RiderNameCovered() const { return riderNameCovered_; }
    bool CircuitNameCovered() const { return circuitNameCovered_; }

private:
    bool riderNameCovered_ = false;
    bool circuitNameCovered_ = false;
};
