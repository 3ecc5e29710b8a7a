#pragma once

// The parts of the menu's pages that a panel can open over: the rider's name and team at the
// top left and the circuit's name and the class picture at the top right (under the option
// panels), and the start page's cartoon window (under any panel). Panels are see-through, so a part
// under one is left out while the panel shows, and its place is repainted whenever that changes.
// Main thread only.

#include "app/device/DirtyRectList.h"

class OptionTreesView;
class RepaintMarks;
class StartPanels;

class CoveredPageParts
{
public:
    static constexpr ScreenRect kRiderName{50, 60, 290, 94};
    static constexpr ScreenRect kCircuitName{500, 66, 640, 94};
    // At rest; while it slides it is drawn wherever it is.
    static constexpr ScreenRect kClassPicture{403, 56, 515, 87};

    // Once a frame, after the panels have moved and before the page is drawn; the animation's
    // window is empty while none is open.
    void Follow(const OptionTreesView& optionPanels, const StartPanels& startPanels,
                const ScreenRect& animationWindow, RepaintMarks& marks);

    bool RiderNameCovered() const { return riderNameCovered_; }
    bool CircuitNameCovered() const { return circuitNameCovered_; }
    bool ClassPictureCovered() const { return classPictureCovered_; }
    bool AnimationCovered() const { return animationCovered_; }

private:
    bool riderNameCovered_ = false;
    bool circuitNameCovered_ = false;
    bool classPictureCovered_ = false;
    bool animationCovered_ = false;
};
