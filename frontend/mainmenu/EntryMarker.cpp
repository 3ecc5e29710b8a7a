/*
 * Keeps a pulsing glow beside the selected main entry. LoadMarker fills a fixed texture slot only
 * if it is empty. Each frame, MarkForRepaint marks the marker's 32-pixel square at both the entry
 * last drawn and the entry now selected. DrawSelectionMarker then draws it at an alpha that
 * follows the accumulated animation time.
 */
#include "frontend/mainmenu/EntryMarker.h"

#include <cmath>

#include "app/device/RenderDevice.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "render/RenderApi.h"
#include "toolkit/ClippedDrawing.h"

namespace
{
constexpr int32_t kMarkerSlot = 101;
constexpr int32_t kMarkerSize = 32;
constexpr float kMarkerPulse = 48.0f;

bool IsMainEntry(int32_t entry)
{
    return entry >= 0 && entry < static_cast<int32_t>(kMainButtonCount);
}
}  // namespace

void EntryMarker::LoadMarker()
{
    // Loading is skipped when the slot already holds a texture, so repeated calls load the file
    // once.
    if (g_renderDevice.GetTexture(kMarkerSlot) == nullptr)
    {
        g_renderDevice.LoadTexture("MainMenu/glow3.tga", kMarkerSlot, 0, 0);
    }
}

void EntryMarker::MarkForRepaint()
{
    // Both squares are marked even when they are the same, because the pulse changes the marker
    // every frame; entries outside 0..kMainButtonCount-1 have no marker and are skipped.
    for (const int32_t entry : {markedEntry_, context_.selectedEntry})
    {
        if (IsMainEntry(entry))
        {
            const MarkerPosition marker = SelectionMarker(entry);
            context_.marks.Mark(marker.x, marker.y, marker.x + kMarkerSize, marker.y + kMarkerSize);
        }
    }
    markedEntry_ = context_.selectedEntry;
}

void EntryMarker::DrawSelectionMarker() const
{
    if (!IsMainEntry(context_.selectedEntry))
    {
        return;
    }
    const MarkerPosition marker = SelectionMarker(context_.selectedEntry);
    // Alpha swings between 144 and 240: sin(5t) in -1..1 times 48, taken from 192; for example,
    // sin = 1 gives 192 - 48 = 144.
    const int32_t alpha =
        192 - static_cast<int32_t>(std::sin(5.0f * animationTime_) * kMarkerPulse);
    DrawTextureRectClipped(kMarkerSlot,
                           {marker.x, marker.y, marker.x + kMarkerSize, marker.y + kMarkerSize},
                           TextureArea{}, alpha, 0.0f);
}
