/*
 * Turns pressed controls into the next throttle/brake and steer, each moving from its old value
 * towards what is pressed by a bounded step that, for steering, shrinks with speed.
 */
#include "app/input/ControlResponse.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int kSensitivityBase = 100;
constexpr float kSteerLimit = 127.0f;
}  // namespace

int8_t NextThrottleBrake(int old, int throttle, int brake, const ControlMap& map)
{
    // Sensitivities 0, throttle 127, no brake, old 0: 12700/200 = 63; from old 63: (12700 +
    // 16128)/200 = 144, which the clamp cuts to 127.
    const int blended = (throttle * (map.throttleSensitivity + kSensitivityBase) + old * 256 -
                         brake * (map.brakeSensitivity + kSensitivityBase)) /
                        200;
    return static_cast<int8_t>(std::clamp(blended, -brake, throttle));
}

float SteeringChangeLimit(const ControlMap& map, float steeringRate, float speed)
{
    const float change = static_cast<float>(map.steeringSensitivity + kSensitivityBase) *
                         (steeringRate - speed * 0.015f) * 5.08f * 0.0055555557f;
    return change > 0.0f ? change : 0.0f;
}

int8_t NextSteer(int old, int right, int left, bool holdReleasedKeys, float maxChange)
{
    const int pressed = right - left;
    float target = 0.0f;
    if (pressed != 0)
    {
        // Sign-keeping square: pressed 64 gives 32.25 and -64 gives -32.25; the clamp below then
        // keeps the move within old ± maxChange.
        target = static_cast<float>(std::abs(pressed) * pressed) * 0.007874016f;
    }
    else if (holdReleasedKeys)
    {
        target = static_cast<float>(old);
    }
    const float lowest = std::max(static_cast<float>(old) - maxChange, -kSteerLimit);
    const float highest = std::min(static_cast<float>(old) + maxChange, kSteerLimit);
    return static_cast<int8_t>(std::clamp(target, lowest, highest));
}
