/*
 * Holds the menus' clipping state in two file-level values: the repaint list that ForEachDirtyRect
 * walks, and an optional extra rectangle. SetExtraClipRect and ClearExtraClipRect bracket the
 * draws that must stay inside that rectangle. ClipToExtraRect intersects a rectangle with it, and
 * SetClip passes a non-empty result on to the render device.
 */
#include "toolkit/MenuClip.h"

#include <algorithm>
#include <optional>

#include "app/device/RenderDevice.h"

namespace
{
const DirtyRectList* g_activeRectList = nullptr;
std::optional<ScreenRect> g_extraClipRect;
}  // namespace

void SetActiveRectList(const DirtyRectList* list)
{
    g_activeRectList = list;
}

const DirtyRectList* ActiveRectList()
{
    return g_activeRectList;
}

void SetExtraClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    g_extraClipRect = ScreenRect{left, top, right, bottom};
}

void ClearExtraClipRect()
{
    g_extraClipRect.reset();
}

ScreenRect ClipToExtraRect(const ScreenRect& rect)
{
    if (!g_extraClipRect)
    {
        return rect;
    }
    // The intersection can come out empty: {0,0,50,10} cut by {60,0,100,10} gives left 60 and
    // right 50, which SetClip then refuses.
    return {std::max(rect.left, g_extraClipRect->left), std::max(rect.top, g_extraClipRect->top),
            std::min(rect.right, g_extraClipRect->right),
            std::min(rect.bottom, g_extraClipRect->bottom)};
}

bool SetClip(const ScreenRect& clip)
{
    // Touching edges count as empty too, so a right equal to its left sets no clip.
    if (clip.left >= clip.right || clip.top >= clip.bottom)
    {
        return false;
    }
    g_renderDevice.SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
    return true;
}
