/*
 * Drives the race view. RaceCamera keeps the current mode, its timers and eye distances, a pose
 * and a trail ring, and each Update runs the mode's placement and writes the pose to the view
 * node. Setters choose a mode and show or hide the viewed rider's figure and cockpit nodes. Rider
 * switching goes through choice_. Shot timers, fall following and TV camera changes all run inside
 * Update, so setters only prepare state for the next frame.
 */
#include "view/camera/RaceCamera.h"

#include <algorithm>
#include <cmath>

#include "app/clock/RaceClock.h"
#include "app/settings/MenuState.h"
#include "core/util/RuntimeRandom.h"
#include "core/world/WorldObject.h"
#include "race/RaceContext.h"
#include "race/SimMath.h"

// The one instance, tied to the global race context and menu state.
RaceCamera g_raceCamera(g_raceContext, g_menuState);

namespace
{
constexpr float kPi = 3.1415927f;
constexpr uint16_t kHiddenPart = object_flags::kNoOwnPolygons;
constexpr float kShotSeconds = 8.0f;
constexpr float kTvShotSeconds = 2.0f;
constexpr float kFinishSeconds = 3.0f;
constexpr float kMaxTvZoom = 8000.0f;
// The trail's look-ahead stays inside the ring.
constexpr float kMaxLookAheadPoints = 124.0f;

// A null node is skipped, and only the hidden bit changes.
void Show(WorldObject* node, bool show)
{
    if (node != nullptr)
    {
        node->flags = show ? node->flags & ~kHiddenPart : node->flags | kHiddenPart;
    }
}

// Bit 0 of the flags or the sign bit marks the bike for fall following.
bool IsDownOrOut(const BikeRecord& bike)
{
    return (bike.flags & 0x1u) != 0 || static_cast<int32_t>(bike.flags) < 0;
}

// The trackside zoom that follows the rider at distance d, and the one a shot keeps: chosen
// when it begins, for the rider at d, so that he grows as he comes nearer.
float TrackingTvZoom(float d)
{
    // d = 60 gives 1600, and the 8000 cap holds from d ≈ 205.
    return std::min(1000.0f + d * d / 6.0f, kMaxTvZoom);
}

float FixedTvZoom(float d)
{
    // Uses half the distance: d = 100 gives about 1417, and the cap holds from d ≈ 410.
    return TrackingTvZoom(d / 2.0f);
}
}  // namespace

RaceCamera::RaceCamera(RaceContext& race, MenuState& settings)
    : race_(race), settings_(settings), choice_(race)
{
}

BikeRecord& RaceCamera::Viewed() const
{
    // The stored index is reduced modulo the rider count, so any value picks a bike.
    return race_.bikes[race_.current.viewedRider % kRiderCount];
}

WorldObject* RaceCamera::MainObject(const BikeRecord& bike) const
{
    return bike.links.bikeRoot.get();
}

Vector3 RaceCamera::BikePosition(const BikeRecord& bike) const
{
    // Falls back to the record's x and z at height 0 when the bike has no main node.
    if (const WorldObject* main = MainObject(bike))
    {
        return main->placement;
    }
    return {bike.positionX, 0.0f, bike.positionZ};
}

Vector3 RaceCamera::TrailSeedPoint(const BikeRecord& bike) const
{
    Vector3 point = BikePosition(bike);
    point.x = bike.positionX;
    point.z = bike.positionZ;
    return point;
}

void RaceCamera::SetBikeObjects(const BikeRecord& bike, bool onBoard) const
{
    // Outside parts are visible off board; cockpit nodes 0 and 2 are visible only on board.
    Show(bike.links.bikeBody.get(), !onBoard);
    Show(bike.links.seat.get(), !onBoard);
    Show(bike.links.furtherBikeNodes[0].get(), onBoard);  // the cockpit and its needle
    Show(bike.links.furtherBikeNodes[2].get(), onBoard);
}

void RaceCamera::SetFigure(const BikeRecord& bike, bool show) const
{
    const RiderObjectLinks& links = bike.links;
    for (const auto* link : {&links.hip, &links.torso, &links.helmet})
    {
        Show(link->get(), show);
    }
    for (const auto* pair :
         {&links.upperArms, &links.lowerArms, &links.hands, &links.thighs, &links.lowerLegs})
    {
        Show((*pair)[0].get(), show);
        Show((*pair)[1].get(), show);
    }
}

void RaceCamera::ShowViewedRiderFigure(bool show)
{
    SetFigure(Viewed(), show);
}

void RaceCamera::RiderPicturesChanged() const
{
    if (riderPicturesHook_)
    {
        riderPicturesHook_();
    }
}

void RaceCamera::SetViewedRider(uint32_t rider)
{
    if (rider >= kRiderCount)
    {
        return;
    }
    // On board, the old rider gets his figure and outside machine back and the new one loses them,
    // so the hidden parts move with the view.
    if (mode == CameraMode::CameraOnBoard)
    {
        const BikeRecord& current = Viewed();
        SetFigure(current, true);
        SetBikeObjects(current, false);
        const BikeRecord& next = race_.bikes[rider];
        SetFigure(next, false);
        SetBikeObjects(next, true);
    }
    race_.current.viewedRider = rider;
}

void RaceCamera::StepTo(uint32_t rider)
{
    SetViewedRider(rider);
    // Switching rider restarts the yaw offset and the stored heading from the new rider's course.
    yawOffset = 0.0f;
    heading = Viewed().course;
}

void RaceCamera::FollowRider(uint32_t rider)
{
    if (rider < kRiderCount)
    {
        StepTo(rider);
        // The trail is reseeded too, so the ring lies behind the new rider.
        SeedTrail();
    }
}

void RaceCamera::StepToChosen(std::optional<uint32_t> rider)
{
    if (rider)
    {
        StepTo(*rider);
    }
}

void RaceCamera::ViewNextRider()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Next());
}

void RaceCamera::ViewPreviousRider()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Previous());
}

void RaceCamera::ViewRacingRider()
{
    // A step forward then back through choice_, ending on the rider that Previous() gives from the
    // one Next() chose.
    ViewNextRider();
    ViewPreviousRider();
}

void RaceCamera::ViewLeader()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Leader());
}

void RaceCamera::ViewLastRider()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Last());
}

void RaceCamera::ViewPlayerRider()
{
    RiderPicturesChanged();
    StepTo(race_.playerRider.load(std::memory_order_relaxed) % kRiderCount);
}

void RaceCamera::PickTvRider()
{
    // Acts only after the shot's timer has run out, with automatic switching on and in TV mode.
    if (!timerExpired || !tvAutoSwitch || mode != CameraMode::CameraTv)
    {
        return;
    }
    if (const std::optional<uint32_t> rider = choice_.TvPick(tvCamera))
    {
        // Written directly, without the figure swap that SetViewedRider does on board.
        race_.current.viewedRider = *rider;
    }
}

// The view setters: each chooses a mode and its zoom, eye distances and timer, and shows the
// machine from outside or the cockpit from on board.

void RaceCamera::ChaseSetup(CameraMode next, bool clearYaw)
{
    mode = next;
    modeTimer = kShotSeconds;
    const BikeRecord& bike = Viewed();
    SetFigure(bike, true);
    heading = bike.course;
    if (clearYaw)
    {
        yawOffset = 0.0f;
    }
    SetBikeObjects(bike, false);
}

void RaceCamera::SetChaseView()
{
    ChaseSetup(CameraMode::CameraChase, true);
    zoom = 314.0f;
    pitch = 0.235f;
    height = 1.1f;
    backDistance = 3.0f;
    onBoardChosen = false;
}

void RaceCamera::EnterOnBoard()
{
    // The on-board pose is taken from the bike each frame, so no heading or distance is set.
    RiderPicturesChanged();
    mode = CameraMode::CameraOnBoard;
    modeTimer = kShotSeconds;
    const BikeRecord& bike = Viewed();
    SetFigure(bike, false);
    zoom = 600.0f;
    SetBikeObjects(bike, true);
    onBoardChosen = true;
}

void RaceCamera::SetOnBoardView()
{
    EnterOnBoard();
}

void RaceCamera::SetTrailView()
{
    // Seeding first lays the ring behind the viewed rider before the first trail frame.
    SeedTrail();
    mode = CameraMode::CameraTrail;
    modeTimer = kShotSeconds;
    const BikeRecord& bike = Viewed();
    SetFigure(bike, true);
    heading = bike.course;
    yawOffset = 0.0f;
    zoom = 400.0f;
    height = 1.6102250f;
    backDistance = 4.2848949f;
    trailLookAhead = 11.0f;
    SetBikeObjects(bike, false);
}

void RaceCamera::SeedTrail()
{
    const BikeRecord& bike = Viewed();
    trail.Seed(TrailSeedPoint(bike), bike.course);
}

void RaceCamera::SetCloseView()
{
    ChaseSetup(CameraMode::CameraClose, false);
    zoom = 400.0f;
}

void RaceCamera::SetFallenRiderView()
{
    ChaseSetup(CameraMode::CameraFallenRider, true);
    zoom = 314.0f;
    pitch = 0.235f;
    height = 1.1f;
    backDistance = 3.0f;
}

void RaceCamera::StartPresetShot()
{
    const uint32_t ticks = g_ticksDone.load(std::memory_order_relaxed);
    // The shared random table at the current tick count picks the row. modeTimer is left alone,
    // because the shot's own time ends it.
    presetShot.Start(race_.randomTable.At(ticks));
    yawOffset = presetShot.StartYawOffset();
    pitch = presetShot.StartPitch();
    height = presetShot.StartHeight();
    mode = CameraMode::CameraPresetShot;
}

void RaceCamera::SetPresetShot()
{
    // The fallen-rider setup shows the figure and resets heading and yaw. The preset then
    // overrides yaw, pitch, height and the mode.
    SetFallenRiderView();
    StartPresetShot();
}

void RaceCamera::SetTvView(int32_t camera)
{
    const CameraMode before = mode;
    if (before == CameraMode::CameraTv && camera == static_cast<int32_t>(tvCamera))
    {
        return;
    }
    shotClock = 0.0f;
    modeTimer = kTvShotSeconds;
    const BikeRecord& bike = Viewed();
    SetFigure(bike, true);
    mode = CameraMode::CameraTv;
    SetBikeObjects(bike, false);
    if (camera < 0)
    {
        // A negative camera keeps the eye and tvCamera and sets a wide fixed zoom.
        tvZoomForDistance = false;
        zoom = 1200.0f;
        yawOffset = 0.0f;
        return;
    }
    // The low byte is the camera and the higher bits mark a special shot (0x103: camera 3,
    // special). This repeats the current-camera check for such values, after the timer and figure
    // were reset.
    const uint32_t number = static_cast<uint32_t>(camera) & 0xFF;
    if (number == tvCamera && before == CameraMode::CameraTv)
    {
        return;
    }
    tvSpecialShot = camera > 0xFF;
    // Cleared unless the fixed-zoom branch below sets it, so UpdateTv recomputes a fixed zoom only
    // for shots that began with one.
    tvZoomForDistance = false;
    if (number < race_.race.tvCameraCount)
    {
        const TvCameraPosition& position = race_.race.tvCameras[number];
        pose.eye = pose.pivot = {position.x, position.y, position.z};
    }
    if (tvSpecialShot)
    {
        tvZoomTracks = false;
        AimAtRider();
    }
    else if (RuntimeRand() % 5 < 3)
    {
        // Three of the five remainders make the zoom follow the distance every frame.
        tvZoomTracks = true;
    }
    else
    {
        tvZoomTracks = false;
        tvZoomForDistance = true;
        zoom = FixedTvZoom(AimAtRider());
    }
    tvCamera = number;
}

void RaceCamera::SetFinishView()
{
    mode = CameraMode::CameraFinish;
    shotClock = 0.0f;
    // While finishViewActive is set, Update runs this timer down twice a frame, so the finish view
    // hands over to a preset shot after about 1.5 s.
    modeTimer = kFinishSeconds;
    const BikeRecord& bike = Viewed();
    SetFigure(bike, true);
    SetBikeObjects(bike, false);
    finishViewActive = true;
    PlaceBeside(bike);
}

void RaceCamera::RestoreChosenView()
{
    switch (settings_.U8At(MenuState::kCameraViewOffset))
    {
        case kChoiceChase:
            SetChaseView();
            break;
        case kChoiceOnBoard:
            EnterOnBoard();
            break;
        case kChoiceTrail:
            SetTrailView();
            break;
        default:
            break;
    }
}

void RaceCamera::SetStartSweep(float sweepHeading)
{
    // startClock starts the sweep at −4. No shot timer is set, and fall following is cleared.
    mode = CameraMode::CameraStartSweep;
    zoom = 400.0f;
    backDistance = 6.8f;
    height = 2.2f;
    pitch = 0.09f;
    tvCamera = 0;
    fallFollowRider = kNoFallFollowed;
    heading = sweepHeading;
    startClock = -4.0f;
}

float RaceCamera::AimAtRider()
{
    Vector3 target = BikePosition(Viewed());
    // Aims half a unit above the bike; the distance returned feeds the TV zoom.
    target.y += 0.5f;
    return AimAt(pose, target);
}

// The frame step: the finish hand-over, fall following, the shot timers, then the pose of the
// current mode written to the view node.

void RaceCamera::Update(float dt)
{
    if (dt == 0.0f)
    {
        return;
    }
    if (finishViewActive)
    {
        // Counted down here and again below, so the timer falls by two dt per frame in the finish
        // view.
        modeTimer -= dt;
        if (mode == CameraMode::CameraFinish && modeTimer < 0.0f)
        {
            SetFallenRiderView();
            StartPresetShot();
        }
    }
    const uint32_t viewed = race_.current.viewedRider % kRiderCount;
    // The first frame the viewed rider is down starts the fallen-rider view once. Remembering him
    // stops it restarting every frame.
    if (IsDownOrOut(race_.bikes[viewed]) && fallFollowRider != static_cast<int32_t>(viewed))
    {
        SetFallenRiderView();
        fallFollowRider = static_cast<int32_t>(viewed);
    }
    // The fallen-rider view lasts only while fallFollowRider names the viewed rider; otherwise the
    // camera goes on board. The followed rider recovering does not end it.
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
    // Chase follows the bike's heading and track chase the course. The fallen-rider view pivots on
    // the hip node, uses the heading stored at setup and has no look-back.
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
    // The offset lies along world axes, and only the angles follow the heading. Looking back adds
    // π: heading 0.5 gives −0.5 forwards, or π − 0.5 back.
    pose.eye = {pivot.x, pivot.y + height, pivot.z - backDistance};
    pose.pitch = -pitch;
    pose.roll = 0.0f;
    pose.heading =
        allowLookBack && lookBack ? kPi - (headingOf + yawOffset) : -headingOf - yawOffset;
}

void RaceCamera::UpdatePresetShot(const BikeRecord& bike, float dt)
{
    presetShot.Advance(dt);
    yawOffset += dt * presetShot.YawRate();
    height += dt * presetShot.HeightRate();
    // Row 0 starts 25.7051 back, swings in to 5.7051 at phase π/2 after 4 s, and is out again by
    // the end of its 8 s.
    backDistance = presetShot.BackDistance();
    const Vector3 b = BikePosition(bike);
    pose.pivot = b;
    pose.eye = {b.x, b.y + height, b.z - backDistance};
    pose.pitch = -pitch;
    pose.heading = -bike.heading - yawOffset;
    pose.roll = 0.0f;
    if (presetShot.Over())
    {
        // A finished shot starts another random one through the fallen-rider setup.
        SetFallenRiderView();
        StartPresetShot();
    }
}

void RaceCamera::PlaceBeside(const BikeRecord& bike)
{
    pose.eye = BesideRider(bike, BikePosition(bike));
    pose.pivot = pose.eye;
}

void RaceCamera::UpdateOnBoard(const BikeRecord& bike)
{
    PlaceBeside(bike);
    LookFromTheSaddle(pose, bike, lookBack);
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
    bool newShot = false;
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
                newShot = true;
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
            zoom = TrackingTvZoom(d);
        }
        else if (newShot && tvZoomForDistance)
        {
            // A zoom kept from the last camera's shot would frame the rider for that camera's
            // distance: near the next camera he would fill the picture.
            zoom = FixedTvZoom(d);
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
    AimAt(pose, {b.x, b.y + 1.0f, b.z});
}

void RaceCamera::UpdateTrail(const BikeRecord& bike)
{
    const Vector3 b = BikePosition(bike);
    // A bike more than 128 from the newest point gets a fresh ring with its newest point at him.
    if (trail.LostFrom(b))
    {
        trail.Reseed(TrailSeedPoint(bike), bike.course);
    }
    const float w = bike.speed * 0.02f;
    const float lag = 0.2739f + 1.6396f * w;
    const float reach = bike.speed * trailLookAhead * 0.01f;
    // At speed 50 with look-ahead 11: w = 1, lag ≈ 1.91, reach 5.5 and ahead 30.25 points, clamped
    // to between 0.01 and 124.
    const float ahead = std::min(std::max(reach * reach, 0.01f), kMaxLookAheadPoints);
    const float r = trail.CatchUp(b);
    // r is the distance left past the newest point, from 0 to 1. With r = 0.4 the eye sits 0.6 +
    // lag points back.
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
        pose.pivot = b;
        pose.eye = {b.x, b.y + height, b.z - backDistance};
        pose.pitch = -pitch;
        pose.heading = kPi - (bike.heading + yawOffset);
        return;
    }
    const float turn = sim::WrapSigned(bike.heading - a);
    // w blends from the curve's direction to the bike's heading: w = 0.5 (speed 25) goes half way,
    // and w = 1 matches the bike.
    pose.heading = -(turn * w + a);
    pose.roll = NodeAngle(bike.links.bikeBody.get(), 2) * w * -0.2f;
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
