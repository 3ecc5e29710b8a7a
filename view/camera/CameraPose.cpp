/*
 * Pose helpers that work only on a CameraPose and a bike's node angles. AimAt turns a pose towards
 * a point, BesideRider places an eye at the rider, and LookFromTheSaddle sets the on-board angles.
 * None of them writes the view node; the caller stores the pose. Through NodeAngle a missing node
 * counts as angle zero.
 */
#include "view/camera/CameraPose.h"

#include <cmath>

#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"
#include "race/SimMath.h"

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2.0f * kPi;
}  // namespace

float NodeAngle(const WorldObject* node, int axis)
{
    return node != nullptr ? node->angles[axis] : 0.0f;
}

float AimAt(CameraPose& pose, const Vector3& target)
{
    const float dx = target.x - pose.eye.x;
    const float dy = target.y - pose.eye.y;
    const float dz = target.z - pose.eye.z;
    const float d = sim::Sqrt(dx * dx + dy * dy + dz * dz);
    const float horizontal = sim::Sqrt(dx * dx + dz * dz);
    if (d > 1e-6f)
    {
        // The 0.99999 factor keeps the asin argument below 1 in size even when rounding makes d a
        // little smaller than |dy|. A point closer than 1e-6 keeps the old pitch.
        pose.pitch = sim::Asin(0.99999f * dy / d);
    }
    // Straight above the target the heading stays as it was.
    if (horizontal > 1e-6f)
    {
        const float a = sim::Acos(0.99999f * dz / horizontal);
        // acos gives 0 to π and the sign of dx picks the side: a target straight ahead on +z gives
        // 0, and one on +x gives −π/2.
        pose.heading = dx < 0.0f ? a : -a;
    }
    pose.roll = 0.0f;
    return d;
}

Vector3 BesideRider(const BikeRecord& bike, const Vector3& position)
{
    const float k = 1.0f + 0.0003f * bike.poseFade;
    const float lean = NodeAngle(bike.links.bikeBody.get(), 2) * 0.8f;
    const float side = -sim::Sin(lean) * k;
    float up = k * sim::Cos(lean);
    const float framePitch = NodeAngle(bike.links.bikePart.get(), 0);
    float forward = 0.1f;
    if (framePitch <= 0.0f)
    {
        forward = 0.1f + 0.7f * sim::Sin(framePitch);
        up -= 1.2f * sim::Sin(framePitch);
    }
    else
    {
        up += 0.8f * sim::Sin(framePitch);
    }
    const float h = bike.heading;
    const float c = sim::Cos(h);
    const float s = sim::Sin(h);
    // The side and forward offsets are turned by the heading: at heading 0, side adds to x and
    // forward adds to z.
    return {position.x + side * c + forward * s, position.y + up,
            position.z + forward * c - side * s};
}

void LookFromTheSaddle(CameraPose& pose, const BikeRecord& bike, bool lookBack)
{
    const float firstFramePitch = NodeAngle(bike.links.bikePart.get(), 0);
    const float exteriorPitch = NodeAngle(bike.links.seat.get(), 0);
    pose.pitch = -NodeAngle(bike.links.bikeRoot.get(), 0) - 0.5f * std::fabs(firstFramePitch) -
                 0.8f * std::fabs(exteriorPitch);
    const float steering = 0.15f * bike.steer;
    pose.heading = lookBack ? kPi - bike.heading - steering : -bike.heading - steering;
    const float r = NodeAngle(bike.links.bikeBody.get(), 2);
    const float roll =
        NodeAngle(bike.links.seat.get(), 2) > kPi ? -(kTwoPi - (kTwoPi - r) * 0.6f) : r * 0.6f;
    pose.roll = lookBack ? roll : -roll;
}
