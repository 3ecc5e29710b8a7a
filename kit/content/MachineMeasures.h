#pragma once

// The demo machine's measures, in metres on the machine's frame: x to the right, y up from the
// ground line, z forward. The one place the kit's models of the wheels, the body and the cockpit
// take them from, and whatever follows the machine's shape.

#include "kit/world/ObjectFileWriter.h"

namespace kit::machine
{
struct Extent
{
    MeshPoint low;
    MeshPoint high;
};

// The wheels stand on the ground line; their axles lie along x.
inline constexpr float kWheelRadius = 0.3f;
inline constexpr float kRearAxleZ = -0.66f;
inline constexpr float kFrontAxleZ = 0.68f;
inline constexpr float kRearWheelWidth = 0.16f;
inline constexpr float kFrontWheelWidth = 0.12f;

// The top of the rider's helmet as he sits up on the machine.
inline constexpr float kRiderHeight = 1.6f;

// The body of the finer levels: the fairing with the engine, the tank with the seat, the tail.
// Heights and the fairing's width grow by kLargeClassGrowth in the largest class.
inline constexpr Extent kFairing = {{-0.17f, 0.32f, -0.25f}, {0.17f, 0.8f, 0.78f}};
inline constexpr Extent kTank = {{-0.15f, 0.75f, -0.55f}, {0.15f, 0.95f, 0.15f}};
inline constexpr Extent kTail = {{-0.11f, 0.62f, -0.85f}, {0.11f, 0.86f, -0.5f}};
// The coarsest levels: one box.
inline constexpr Extent kCoarseBody = {{-0.16f, 0.3f, -0.8f}, {0.16f, 0.9f, 0.75f}};
inline constexpr float kLargeClassGrowth = 1.08f;

// The cockpit, as the rider sees it from the saddle: an instrument panel around the rev
// counter's needle (whose place each make's cockpit record gives), leaning back by the angle
// the race tilts the needle by, so that it faces him. Panel measures run along the panel: a to
// the right, b up its slope, both from the needle's pivot; the panel spans the machine's middle
// and lies behind the needle.
inline constexpr float kPanelTilt = 0.8f;  // radians, the top away from the rider
inline constexpr float kPanelHalfWidth = 0.16f;
inline constexpr float kPanelBottom = -0.065f;
inline constexpr float kPanelTop = 0.06f;
inline constexpr float kPanelBehindNeedle = 0.008f;
// The rev counter's dial round the pivot, the temperature's two digits to its upper right and
// the shift light to its upper left, high enough on the panel to stay in sight when the rider
// sits up; all a little before the panel.
inline constexpr float kDialRadius = 0.05f;
inline constexpr float kInstrumentBehindNeedle = 0.003f;
inline constexpr Extent kTensDigit = {{0.058f, 0.02f, 0.0f}, {0.078f, 0.05f, 0.0f}};
inline constexpr Extent kUnitsDigit = {{0.08f, 0.02f, 0.0f}, {0.1f, 0.05f, 0.0f}};
inline constexpr Extent kShiftLight = {{-0.09f, 0.022f, 0.0f}, {-0.062f, 0.05f, 0.0f}};
// Beside the panel the fairing's inside reaches out to its flanks and down out of sight.
inline constexpr float kFlankReach = 0.13f;
inline constexpr float kFlankDrop = 0.06f;
// Over the panel's top edge the cowl runs forward and down to the screen, which rises in front
// of the rider low enough for him to look over it.
inline constexpr float kCowlForward = 0.11f;
inline constexpr float kCowlDrop = 0.02f;
inline constexpr float kCowlSpread = 0.05f;  // each side, past the panel's width
inline constexpr float kScreenForward = 0.07f;
inline constexpr float kScreenRise = 0.06f;
inline constexpr float kScreenNarrowing = 0.04f;  // each side, at its top
// The needle: from a little behind its pivot to the dial's ticks.
inline constexpr float kNeedleTail = 0.008f;
inline constexpr float kNeedleLength = 0.044f;
inline constexpr float kNeedleHalfWidth = 0.0022f;
}  // namespace kit::machine
