#include "toolkit/KnobDrawing.h"

#include <algorithm>

#include "app/device/RenderDevice.h"
#include "toolkit/Gadget.h"
#include "toolkit/MenuClip.h"
#include "toolkit/Slider.h"

namespace
{
constexpr int32_t kOpaque = 255;
constexpr float kKnobDepth = 1.0f;

// The knob over each repaint rectangle that meets the area, clipped to both.
void DrawKnob(int32_t texture, const Slider& slider, const ScreenRect& area, int32_t knobX,
              int32_t knobY)
{
    if (g_renderDevice.GetTexture(texture) == nullptr)
    {
        return;
    }
    const DirtyRectList* list = ActiveRectList();
    if (list == nullptr)
    {
        return;
    }
    ScreenRect rect;
    int32_t index = 0;
    while (list->GetNext(&rect, &index))
    {
        const bool overlaps = area.left < rect.right && rect.left < area.right &&
                              area.top < rect.bottom && rect.top < area.bottom;
        if (!overlaps)
        {
            continue;
        }
        const ScreenRect clip{std::max(rect.left, area.left), std::max(rect.top, area.top),
                              std::min(rect.right, area.right), std::min(rect.bottom, area.bottom)};
        if (SetClip(clip))
        {
            g_renderDevice.DrawRect(texture, knobX, knobY, slider.knobWidth, slider.knobHeight,
                                    0.0f, 0.0f, 1.0f, 1.0f, kOpaque, kKnobDepth);
        }
    }
}
}  // namespace

void DrawSpriteClipped(int32_t texture, const Slider& slider)
{
    const ScreenRect area{slider.x, slider.y, slider.x + slider.width, slider.y + slider.height};
    DrawKnob(texture, slider, area, slider.knobPosition, slider.y);
}

void DrawGadgetClipped(int32_t texture, const Slider& slider)
{
    if (slider.gadget == nullptr)
    {
        return;
    }
    // The knob's centre runs along the track, so at either end half the knob lies beyond it:
    // the path the whole knob covers keeps it whole there.
    const int32_t half = slider.knobHeight / 2;
    const ScreenRect area{slider.x, slider.y - half, slider.x + slider.width,
                          slider.y + slider.height + (slider.knobHeight - half)};
    DrawKnob(texture, slider, area, slider.x, slider.gadget->screenY);
}
