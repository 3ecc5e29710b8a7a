/*
 * Converts between a slider's value and where its knob and gadget sit. The Update functions take a
 * 0..1 ratio from the value, first pulling the value into range, and place the knob along the
 * width or the height. The SetFromMouse functions go the other way: they clamp the mouse to the
 * track and set the value and knob from it. A horizontal slider's gadget covers the whole slider,
 * a vertical one's only the knob.
 */
#include "toolkit/Slider.h"

#include <algorithm>
#include <limits>

#include "toolkit/Gadget.h"

namespace
{
constexpr float kSmallestHorizontalRange = 0.001f;
constexpr float kSmallestVerticalRange = 0.8f;

// A knob pushed past the top of the screen keeps a gadget on it rather than wrapping.
uint16_t ScreenCoordinate(int32_t value)
{
    return static_cast<uint16_t>(
        std::clamp<int32_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

// Part d of a track of the given length; an empty track sits at its start.
float TrackFraction(int32_t d, int32_t length)
{
    return length > 0 ? static_cast<float>(d) / static_cast<float>(length) : 0.0f;
}
}  // namespace

float Slider::ClampedRatio(float smallestRange)
{
    const float range = maximum - minimum;
    // A range at or below the smallest, including a maximum under the minimum, gives ratio 0. With
    // minimum 0, maximum 10 and value 15, the ratio of 1.5 is cut to 1 and the value to 10.
    float ratio = range <= smallestRange ? 0.0f : (value - minimum) / range;
    if (ratio < 0.0f)
    {
        value = minimum;
        ratio = 0.0f;
    }
    if (ratio > 1.0f)
    {
        value = maximum;
        ratio = 1.0f;
    }
    return ratio;
}

void Slider::FitGadgetToSlider()
{
    if (gadget != nullptr)
    {
        gadget->screenX = x;
        gadget->screenY = y;
        gadget->width = width;
        gadget->height = height;
    }
}

void Slider::UpdateKnob()
{
    const float ratio = ClampedRatio(kSmallestHorizontalRange);
    // The knob is centred on the point: width 100, ratio 0.25, knobWidth 10 and x 20 give 25 - 5 +
    // 20 = 40.
    knobPosition = static_cast<int32_t>(static_cast<float>(width) * ratio) - knobWidth / 2 + x;
    FitGadgetToSlider();
}

void Slider::UpdateKnobVertical()
{
    const float ratio = ClampedRatio(kSmallestVerticalRange);
    const int32_t knobCentre = static_cast<int32_t>(static_cast<float>(height) * ratio) + y;
    if (gadget != nullptr)
    {
        gadget->screenX = x;
        // The knob's top edge lies half its height above the centre.
        gadget->screenY = ScreenCoordinate(knobCentre - knobHeight / 2);
        gadget->width = knobWidth;
        gadget->height = knobHeight;
    }
}

void Slider::SetFromMouse(int32_t mouseX)
{
    // Clamping d to 0..width keeps the value within minimum..maximum even when the mouse leaves
    // the track.
    const int32_t d = std::clamp<int32_t>(mouseX - x, 0, width);
    knobPosition = d + x - knobWidth / 2;
    value = TrackFraction(d, width) * (maximum - minimum) + minimum;
    FitGadgetToSlider();
}

void Slider::SetFromMouseVertical(int32_t mouseY)
{
    const int32_t d = std::clamp<int32_t>(mouseY - y, 0, height);
    value = TrackFraction(d, height) * (maximum - minimum) + minimum;
    if (gadget != nullptr)
    {
        // Only the gadget's top moves; knobPosition belongs to horizontal sliders.
        gadget->screenY = ScreenCoordinate(d + y - knobHeight / 2);
    }
}
