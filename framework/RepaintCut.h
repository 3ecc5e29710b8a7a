#pragma once

// While one of these lives, the menus' clipped drawing reaches only the part of the active
// repaint list that lies outside (or inside) one screen area. A frame's fill is see-through, so
// what a page or a covered frame would draw beneath it is left out this way, and a frame looks
// laid over the page instead of showing the edges and buttons under it. Should the pieces not fit
// a repaint list, it bounds them, and the area is drawn as it would be without the cut. Main
// thread only.

#include "app/device/DirtyRectList.h"

class RepaintCut
{
public:
    enum class Keep
    {
        Outside,
        Inside,
    };

    RepaintCut(const ScreenRect& area, Keep keep);
    ~RepaintCut();
    RepaintCut(const RepaintCut&) = delete;
    RepaintCut& operator=(const RepaintCut&) = delete;

private:
    const DirtyRectList* saved_;
    DirtyRectList cut_;
};
