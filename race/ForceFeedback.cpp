/*
 * Builds the player's joystick force from the bike record: forward acceleration along, steering
 * scaled by speed across, speed-scaled random rumble on both by the front wheel's surface, then
 * shrinks the vector to at most kMaxLength without turning it.
 */
#include "race/ForceFeedback.h"

#include <cmath>

#include "core/util/RuntimeRandom.h"
#include "race/BikeRecord.h"

namespace
{
constexpr float kMaxLength = 10000.0f;
// Subtracted from each RuntimeRand() draw, so the rumble pushes both ways rather than one.
constexpr int kRandomMiddle = 16384;

// The rumble per unit of speed: the looser the ground under the front wheel, the more.
float Rumble(int32_t surfaceClass)
{
    // Class 4 gives 0.003, class 3 gives 0.01, classes 0 to 2 give 0.03, and any other value,
    // negative or above 4, gives no rumble at all.
    if (surfaceClass == 4)
    {
        return 0.003f;
    }
    if (surfaceClass == 3)
    {
        return 0.01f;
    }
    return surfaceClass >= 0 && surfaceClass < 3 ? 0.03f : 0.0f;
}
}  // namespace

ForceFeedback PlayerForceFeedback(const BikeRecord& player)
{
    ForceFeedback feedback;
    feedback.active = true;
    feedback.longitudinal = player.acceleration * 1200.0f;
    if (feedback.longitudinal < 0.0f)
    {
        // Braking pulls twice as hard as accelerating: an acceleration of -2 gives -2400, then
        // -4800.
        feedback.longitudinal *= 2.0f;
    }
    // The side force grows with speed: at speed 10 the factor is 3000 + 1260 = 4260 per unit of
    // steer.
    feedback.lateral = (3000.0f + 126.0f * player.speed) * player.steer;
    const float rumble = Rumble(player.frontSurface.surfaceClass);
    // With no rumble the two RuntimeRand() draws are skipped too.
    if (rumble > 0.0f)
    {
        feedback.longitudinal +=
            static_cast<float>(RuntimeRand() - kRandomMiddle) * player.speed * rumble;
        feedback.lateral +=
            static_cast<float>(RuntimeRand() - kRandomMiddle) * player.speed * rumble;
    }
    const float length = std::sqrt(feedback.longitudinal * feedback.longitudinal +
                                   feedback.lateral * feedback.lateral);
    // Both axes are scaled by the same factor, so the direction stays: 8000 and 8000 (length about
    // 11314) become about 7071 each.
    if (length > kMaxLength)
    {
        feedback.longitudinal *= kMaxLength / length;
        feedback.lateral *= kMaxLength / length;
    }
    return feedback;
}
