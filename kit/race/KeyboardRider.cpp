/*
 * Produces a keyboard player's input frames from where his bike stands. OffLine keeps nearest_ on
 * the main-line node closest to the bike by walking node by node. It then evaluates that node's
 * edge equation at the bike for a signed distance. NextFrame turns the distance into held keys and
 * passes them through the game's control response, starting from the previous frame. Because
 * nearest_ and frame_ carry over, NextFrame is meant to be called once per step, in race order.
 */
#include "kit/race/KeyboardRider.h"

#include "app/input/ControlResponse.h"
#include "race/BikeRecord.h"
#include "race/RacingLine.h"

namespace kit
{
namespace
{
// Squared distance: only comparisons need it, so no square root is taken.
float DistanceSq(const RacingLineNode& node, const BikeRecord& bike)
{
    const float dx = node.x - bike.positionX;
    const float dz = node.z - bike.positionZ;
    return dx * dx + dz * dz;
}
}  // namespace

float KeyboardRider::OffLine(const RacingLine& line, const BikeRecord& bike)
{
    // Only the main lap is searched. Pit-lane nodes from pitLaneFirstNode on are excluded, and the
    // indices wrap round the lap, so that with 100 nodes node 0's neighbour behind is 99.
    const uint32_t lap = line.pitLaneFirstNode;
    nearest_ %= lap;
    // Moves one node at a time towards whichever neighbour is nearer, and stops when neither is.
    // Following the bike from the last step usually takes only a few moves; one lap of moves is
    // the limit.
    for (uint32_t walked = 0; walked < lap; ++walked)
    {
        const uint32_t ahead = (nearest_ + 1) % lap;
        const uint32_t behind = (nearest_ + lap - 1) % lap;
        const float here = DistanceSq(line.nodes[nearest_], bike);
        if (DistanceSq(line.nodes[ahead], bike) < here)
        {
            nearest_ = ahead;
        }
        else if (DistanceSq(line.nodes[behind], bike) < here)
        {
            nearest_ = behind;
        }
        else
        {
            break;
        }
    }
    const RacingLineNode& node = line.nodes[nearest_];
    // The node's edge line evaluated at the bike's position gives metres off the line.
    return node.edgeA * bike.positionX + node.edgeB * bike.positionZ + node.edgeC;
}

InputFrame KeyboardRider::NextFrame(const RacingLine& line, const BikeRecord& bike)
{
    constexpr int kHeld = kControlFull;
    int right = 0;
    int left = 0;
    if (steers_)
    {
        const float off = OffLine(line, bike);
        // A bike 3 m left of the line (off = -3) holds the right key. Within ±2 m no key is held,
        // and the steering returns towards the centre.
        right = off < -kDeadBandMetres ? kHeld : 0;
        left = off > kDeadBandMetres ? kHeld : 0;
    }
    // The throttle key is held from the first frame and the brake key never is.
    frame_.throttleBrake = NextThrottleBrake(frame_.throttleBrake, kHeld, 0, controls_);
    frame_.steer = NextSteer(frame_.steer, right, left, false,
                             SteeringChangeLimit(controls_, bike.setup.steeringRate, bike.speed));
    // No clutch lever on a keyboard: the clutch stays engaged.
    frame_.clutch = static_cast<int8_t>(kControlFull);
    return frame_;
}
}  // namespace kit
