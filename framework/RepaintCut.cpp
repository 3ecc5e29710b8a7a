/*
 * Swaps in a repaint list holding only the part of the active list inside or outside one area, and
 * puts the saved list back on destruction, so nested cuts must end in the reverse order of their
 * creation.
 */
#include "framework/RepaintCut.h"

#include <algorithm>

#include "toolkit/MenuClip.h"

RepaintCut::RepaintCut(const ScreenRect& area, Keep keep) : saved_(ActiveRectList())
{
    if (saved_ != nullptr)
    {
        ScreenRect rect;
        int32_t index = 0;
        while (saved_->GetNext(&rect, &index))
        {
            const ScreenRect inside{std::max(rect.left, area.left), std::max(rect.top, area.top),
                                    std::min(rect.right, area.right),
                                    std::min(rect.bottom, area.bottom)};
            const bool meets = inside.left < inside.right && inside.top < inside.bottom;
            if (keep == Keep::Inside)
            {
                if (meets)
                {
                    cut_.AddRect(inside);
                }
                continue;
            }
            // A rect that misses the area is kept whole. Example: area (100,100,300,200) in rect
            // (0,0,640,480) leaves (0,0,640,100), (0,200,640,480), (0,100,100,200) and
            // (300,100,640,200).
            if (!meets)
            {
                cut_.AddRect(rect);
                continue;
            }
            // The bands above and below the area, then the pieces beside it.
            cut_.Add(rect.left, rect.top, rect.right, inside.top);
            cut_.Add(rect.left, inside.bottom, rect.right, rect.bottom);
            cut_.Add(rect.left, inside.top, inside.left, inside.bottom);
            cut_.Add(inside.right, inside.top, rect.right, inside.bottom);
        }
    }
    // With no active list, the empty cut becomes active.
    SetActiveRectList(&cut_);
}

RepaintCut::~RepaintCut()
{
    SetActiveRectList(saved_);
}
