// The camera's frame step: the finish hand-over, fall following, the shot timers, then the
// pose of the current mode written to the view node.

#include <cmath>

#include "core/world/WorldObject.h"
#include "race/RaceContext.h"
#include "race/SimMath.h"
#include "view/camera/RaceCamera.h"

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kShotSeconds = 8.0f;
constexpr float kMaxTvZoom = 8000.0f;
// The look-ahead stays inside the ring.
constexpr float kMaxLookAheadPoints = 124.0f;

// Bit 0 of the flags or the sign bit.
bool IsDownOrOut(const BikeRecord& bike)
{
    return (bike.flags & 0x1u) != 0 || static_cast<int32_t>(bike.flags) < 0;
}

float Angle(const WorldObject* node, int axis)
{
    return node != nullptr ? node->angles[axis] : 0.0f;
}

}  // namespace

void RaceCamera::Update(float dt)
{
    // A zero step leaves everything as it was, the view node included.
    if (dt == 0.0f)
    {
        return;
    }
    if (finishViewActive)
    {
        // This countdown runs on top of the one below, so the 3 s finish view hands over to a
        // preset shot after about 1.5 s.
        modeTimer -= dt;
        if (mode == CameraMode::CameraFinish && modeTimer < 0.0f)
        {
            SetFallenRiderView();
            StartPresetShot();
        }
    }
    const uint32_t viewed = race_.current.viewedRider % kRiderCount;
    if (IsDownOrOut(race_.bikes[viewed]) && fallFollowRider != static_cast<int32_t>(viewed))
    {
        SetFallenRiderView();
        fallFollowRider = static_cast<int32_t>(viewed);
    }
    if (fallFollowRider != static_cast<int32_t>(viewed) && mode == CameraMode::CameraFallenRider)
    {
        fallFollowRider = kNoFallFollowed;
        EnterOnBoard();
    }
    modeTimer -= dt;
    shotClock += dt;
    timerExpired = modeTimer < 0.0f;
    if (tvMode)
    {
        PickTvRider();
    }

    const BikeRecord& bike = Viewed();
    // Chase follows the bike's own heading and track chase follows the course. The fallen-rider
    // view pivots on the hip node, keeps the heading stored at setup and has no look-back.
    switch (mode)
    {
        case CameraMode::CameraTrail:
            UpdateTrail(bike);
            break;
        case CameraMode::CameraPresetShot:
            UpdatePresetShot(bike, dt);
            break;
        case CameraMode::CameraChase:
            UpdateChase(BikePosition(bike), bike.heading, true);
            break;
        case CameraMode::CameraTrackChase:
            UpdateChase(BikePosition(bike), bike.course, true);
            break;
        case CameraMode::CameraFallenRider:
        {
            const WorldObject* body = bike.links.hip.get();
            UpdateChase(body != nullptr ? body->placement : BikePosition(bike), heading, false);
            break;
        }
        case CameraMode::CameraOnBoard:
            UpdateOnBoard(bike);
            break;
        case CameraMode::CameraClose:
            UpdateClose(bike);
            break;
        case CameraMode::CameraTv:
            UpdateTv(bike, true);
            break;
        case CameraMode::CameraFinish:
            UpdateTv(bike, false);
            break;
        case CameraMode::CameraStartSweep:
            UpdateStartSweep(bike);
            break;
    }
    WritePose();
}

void RaceCamera::UpdateChase(const Vector3& pivot, float headingOf, bool allowLookBack)
{
    pose.pivot = pivot;
    // The eye offset lies along world axes, and only the angles follow the heading. Looking back
    // adds π: heading 0.5 gives −0.5 forwards and π − 0.5 back.
    pose.eye = {pivot.x, pivot.y + height, pivot.z - backDistance};
    pose.pitch = -pitch;
    pose.roll = 0.0f;
    pose.heading =
        allowLookBack && lookBack ? kPi - (headingOf + yawOffset) : -headingOf - yawOffset;
}

void RaceCamera::UpdatePresetShot(const BikeRecord& bike, float dt)
{
    // Columns used: 3 time left, 5 swing phase, 6 phase rate, 8 yaw rate, 9 height rate.
    presetShot[3] -= dt;
    presetShot[5] += dt * presetShot[6];
    yawOffset += dt * presetShot[8];
    height += dt * presetShot[9];
    // Row 0 starts 20 + 5.7051 = 25.7051 back, swings in to 5.7051 after 4 s at phase π/2, and is
    // out again when its 8 s end.
    backDistance = (1.0f - sim::Sin(presetShot[5])) * presetShot[7] + presetShot[4];
    const Vector3 b = BikePosition(bike);
    pose.pivot = b;
    pose.eye = {b.x, b.y + height, b.z - backDistance};
    pose.pitch = -pitch;
    pose.heading = -bike.heading - yawOffset;
    pose.roll = 0.0f;
    if (presetShot[3] < 0.0f)
    {
        SetFallenRiderView();
        StartPresetShot();
    }
}

void RaceCamera::PlaceBeside(const BikeRecord& bike)
{
    // k = 1 + 0.0003·poseFade scales the lean offsets, and at lean 0 the eye sits straight up by
    // k. A frame pitched down moves the eye back and higher; one pitched up only raises it.
    const float k = 1.0f + 0.0003f * bike.poseFade;
    const float lean = Angle(bike.links.bikeBody.get(), 2) * 0.8f;
    const float side = -sim::Sin(lean) * k;
    float up = k * sim::Cos(lean);
    const float framePitch = Angle(bike.links.bikePart.get(), 0);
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
    const Vector3 b = BikePosition(bike);
    const float h = bike.heading;
    const float c = sim::Cos(h);
    const float s = sim::Sin(h);
    pose.eye = {b.x + side * c + forward * s, b.y + up, b.z + forward * c - side * s};
    pose.pivot = pose.eye;
}

void RaceCamera::UpdateOnBoard(const BikeRecord& bike)
{
    PlaceBeside(bike);
    const WorldObject* main = MainObject(bike);
    const float firstFramePitch = Angle(bike.links.bikePart.get(), 0);
    const float exteriorPitch = Angle(bike.links.seat.get(), 0);
    pose.pitch =
        -Angle(main, 0) - 0.5f * std::fabs(firstFramePitch) - 0.8f * std::fabs(exteriorPitch);
    const float steering = 0.15f * bike.steer;
    pose.heading = lookBack ? kPi - bike.heading - steering : -bike.heading - steering;
    const float r = Angle(bike.links.bikeBody.get(), 2);
    const float roll =
        Angle(bike.links.seat.get(), 2) > kPi ? -(kTwoPi - (kTwoPi - r) * 0.6f) : r * 0.6f;
    pose.roll = lookBack ? roll : -roll;
}

void RaceCamera::UpdateClose(const BikeRecord& bike)
{
    const Vector3 b = BikePosition(bike);
    pose.pivot = b;
    pose.eye = {b.x, b.y + 1.4665652f, b.z - 15.762193f};
    pose.pitch = -0.917f;
    pose.roll = 0.0f;
    // Eased towards the track heading, a sixth of the way a frame.
    const float target = -bike.course;
    // The heading closes a sixth of the gap each frame regardless of dt, so at a higher frame rate
    // it settles sooner in seconds.
    pose.heading += sim::WrapSigned(target - pose.heading) / 6.0f;
}

void RaceCamera::UpdateTv(const BikeRecord& bike, bool fromTrack)
{
    const RacingLine& line = race_.race;
    if (fromTrack)
    {
        const uint32_t node = bike.aiLineNode;
        if (node < line.tvCameraByNode.size() && node < line.nodeCount)
        {
            const uint32_t camera = line.tvCameraByNode[node];
            if (camera < line.tvCameraCount && camera != tvCamera)
            {
                // A camera change restarts an 8 s shot and clears timerExpired, so PickTvRider
                // waits for the new shot to run out.
                modeTimer = kShotSeconds;
                timerExpired = false;
                tvCamera = camera;
            }
        }
        if (tvCamera < line.tvCameraCount)
        {
            const TvCameraPosition& position = line.tvCameras[tvCamera];
            pose.eye = pose.pivot = {position.x, position.y, position.z};
        }
    }
    // The finish view keeps the eye that PlaceBeside set and only aims. A special shot keeps the
    // aim made at setup.
    if (!tvSpecialShot)
    {
        const float d = AimAtRider();
        if (tvZoomTracks)
        {
            // d = 60 gives 1000 + 600 = 1600, and the cap is reached past d ≈ 205.
            zoom = std::min(1000.0f + d * d / 6.0f, kMaxTvZoom);
        }
    }
}

void RaceCamera::UpdateStartSweep(const BikeRecord& bike)
{
    const float s = startClock;
    const float side = s - 2.0f;
    // At s = −4: side −6, up 4.6, back 56. At s = 0: side −2, up 3, back −8. TV mode lifts the eye
    // 2 and pulls it 40 further back.
    float up = (2.0f - 0.4f * s) + 1.0f;
    float back = std::fabs(s * s * s) - 8.0f;
    if (tvMode)
    {
        up += 2.0f;
        back -= 40.0f;
    }
    const Vector3 b = BikePosition(bike);
    const float c = sim::Cos(heading);
    const float sn = sim::Sin(heading);
    pose.eye = {b.x + sn * back + c * side, b.y + up, b.z + c * back - sn * side};
    pose.pivot = pose.eye;
    const float dx = b.x - pose.eye.x;
    const float dy = b.y + 1.0f - pose.eye.y;
    const float dz = b.z - pose.eye.z;
    const float d = sim::Sqrt(dx * dx + dy * dy + dz * dz);
    const float horizontal = sim::Sqrt(dx * dx + dz * dz);
    if (d > 1e-6f)
    {
        pose.pitch = sim::Asin(0.99999f * dy / d);
    }
    if (horizontal > 1e-6f)
    {
        const float a = sim::Acos(0.99999f * dz / horizontal);
        // Aims one unit above the bike, using the same sign rule as AimAt.
        pose.heading = dx >= 0.0f ? -a : a;
    }
    pose.roll = 0.0f;
}

void RaceCamera::UpdateTrail(const BikeRecord& bike)
{
    const Vector3 b = BikePosition(bike);
    if (trail.LostFrom(b))
    {
        // A bike far from the newest point gets a fresh ring with its newest point at him.
        trail.Reseed(TrailSeedPoint(bike), bike.course);
    }
    const float w = bike.speed * 0.02f;
    const float lag = 0.2739f + 1.6396f * w;
    const float reach = bike.speed * trailLookAhead * 0.01f;
    // At speed 50 with look-ahead 11: w = 1, lag ≈ 1.91 points, reach 5.5 and ahead 30.25 points.
    // ahead stays between 0.01 and 124.
    const float ahead = std::min(std::max(reach * reach, 0.01f), kMaxLookAheadPoints);
    const float r = trail.CatchUp(b);
    // r is the distance left past the newest point, from 0 to 1. With r = 0.4 the eye sits 0.6 +
    // lag points back on the curve.
    const Vector3 eye = trail.PointBehind((1.0f - r) + lag);
    pose.eye = {eye.x, b.y + height, eye.z};
    pose.pivot = pose.eye;

    const Vector3 forward = trail.ForwardAt((1.0f - r) + ahead);
    const float dx = forward.x;
    const float dz = forward.z;
    const float dy = (b.y + 1.5f) - pose.eye.y;
    const float length = sim::Sqrt(dx * dx + dy * dy + dz * dz);
    const float horizontal = sim::Sqrt(dx * dx + dz * dz);
    if (length <= 0.001f || horizontal <= 1e-6f)
    {
        // A degenerate direction keeps the old angles, though the eye has already moved.
        return;
    }
    pose.pitch = sim::Asin(0.99999f * dy / length);
    float a = sim::Acos(0.99999f * dz / horizontal);
    if (dx < 0.0f)
    {
        a = -a;
    }
    if (lookBack)
    {
        // Looking back drops the trail and uses the chase placement behind the bike.
        pose.pivot = b;
        pose.eye = {b.x, b.y + height, b.z - backDistance};
        pose.pitch = -pitch;
        pose.heading = kPi - (bike.heading + yawOffset);
        return;
    }
    const float turn = sim::WrapSigned(bike.heading - a);
    // w blends from the curve's direction towards the bike's heading: w = 0.5 (speed 25) turns
    // half way, and w = 1 matches the bike.
    pose.heading = -(turn * w + a);
    pose.roll = Angle(bike.links.bikeBody.get(), 2) * w * -0.2f;
}

void RaceCamera::WritePose() const
{
    if (view_ == nullptr)
    {
        return;
    }
    view_->angles[0] = pose.pitch;
    view_->angles[1] = pose.heading;
    view_->angles[2] = pose.roll;
    view_->placement = pose.eye;
    view_->pivot = pose.pivot;
}
