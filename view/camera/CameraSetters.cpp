// The view setters: each chooses a mode and its zoom, eye distances and timer, and shows the
// machine from outside or the cockpit from on board.

#include <cmath>

#include "app/clock/RaceClock.h"
#include "app/settings/MenuState.h"
#include "core/util/RuntimeRandom.h"
#include "core/world/WorldObject.h"
#include "race/RaceContext.h"
#include "race/SimMath.h"
#include "view/camera/RaceCamera.h"

namespace
{
constexpr float kPi = 3.1415927f;

// yaw offset, pitch, height, duration, base back distance, phase, phase rate, back-distance
// swing, yaw rate, height rate.
constexpr float kPresetShots[RaceCamera::kPresetRows][RaceCamera::kPresetColumns] = {
    {-kPi, 0.235f, 0.5f, 8.0f, 5.7051f, 0.0f, kPi / 8, 20.0f, -kPi / 8, 0.0f},
    {-kPi / 2, 0.235f, 0.5f, 4.0f, 5.7051f, 0.0f, kPi / 4, 5.0f, -kPi / 4, 0.0f},
    {5 * kPi / 4, 0.15f, 0.5f, 2.0f, 5.7051f, 0.0f, kPi / 2, 1.0f, -kPi / 4, 0.0f},
    {3 * kPi / 4, 0.15f, 0.5f, 2.0f, 5.7051f, 0.0f, kPi / 2, 1.0f, kPi / 4, 0.0f},
    {kPi / 2, 0.235f, 0.5f, 4.0f, 5.7051f, 0.0f, kPi / 4, 5.0f, kPi / 4, 0.0f},
    {kPi, 0.235f, 0.5f, 8.0f, 5.7051f, 0.0f, kPi / 8, 20.0f, kPi / 8, 0.0f},
};

// Shot time given by the chase, on-board, trail, close and fallen-rider setters; Update counts it
// down.
constexpr float kShotSeconds = 8.0f;
constexpr float kTvShotSeconds = 2.0f;
constexpr float kFinishSeconds = 3.0f;
constexpr float kMaxTvZoom = 8000.0f;
}  // namespace

// Shared start of the chase, close and fallen-rider views: it sets the mode and the 8 s timer,
// shows the figure and the outside machine, and resets the heading to the track course. The close
// view passes clearYaw false and so keeps its yaw offset.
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

// Notifies the rider pictures first, then hides the figure and shows the cockpit nodes. No heading
// is stored, because the on-board pose is taken from the bike each frame.
void RaceCamera::EnterOnBoard()
{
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
    // Seeded before the mode switch, so the first trail frame starts from a ring laid behind the
    // viewed rider rather than the ring left from the last one.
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
    // The tick count indexes the shared random table, and its value modulo six picks the row. The
    // ten columns are copied so the shot can wind them on. modeTimer is left alone, because the
    // shot's own time column ends it.
    const uint32_t ticks = g_ticksDone.load(std::memory_order_relaxed);
    const uint32_t row = race_.randomTable.At(ticks) % kPresetRows;
    std::copy(std::begin(kPresetShots[row]), std::end(kPresetShots[row]), presetShot.begin());
    yawOffset = presetShot[0];
    pitch = presetShot[1];
    height = presetShot[2];
    mode = CameraMode::CameraPresetShot;
}

void RaceCamera::SetPresetShot()
{
    // The fallen-rider setup first shows the figure and resets heading and yaw. The preset then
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
    // A negative camera keeps the eye and tvCamera as they are and sets a wide fixed zoom.
    if (camera < 0)
    {
        zoom = 1200.0f;
        yawOffset = 0.0f;
        return;
    }
    // The low byte is the camera and the higher bits mark a special shot: 0x103 is camera 3,
    // special. A request like this for the current camera passes the check above, so this second
    // check stops it, after the timer and figure were already reset.
    const uint32_t number = static_cast<uint32_t>(camera) & 0xFF;
    if (number == tvCamera && before == CameraMode::CameraTv)
    {
        return;
    }
    tvSpecialShot = camera > 0xFF;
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
        tvZoomTracks = true;
    }
    else
    {
        tvZoomTracks = false;
        const float half = AimAtRider() / 2.0f;
        // The zoom uses half the distance: d = 100 gives 1000 + 2500/6 ≈ 1417, and the 8000 cap is
        // reached past d ≈ 410.
        zoom = std::min(1000.0f + half * half / 6.0f, kMaxTvZoom);
    }
    tvCamera = number;
}

void RaceCamera::SetFinishView()
{
    // Because finishViewActive is set, Update runs this 3 s timer down a second time per frame
    // before handing over to a preset shot. The eye is placed beside the rider only once, here.
    mode = CameraMode::CameraFinish;
    shotClock = 0.0f;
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
    // No modeTimer is set. startClock begins the sweep path at −4, and fall following is cleared.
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

// Aims half a unit above the bike's position and returns the distance, which the TV zoom uses.
float RaceCamera::AimAtRider()
{
    Vector3 target = BikePosition(Viewed());
    target.y += 0.5f;
    const float dx = target.x - pose.eye.x;
    const float dy = target.y - pose.eye.y;
    const float dz = target.z - pose.eye.z;
    const float d = sim::Sqrt(dx * dx + dy * dy + dz * dz);
    const float horizontal = sim::Sqrt(dx * dx + dz * dz);
    if (d > 1e-6f)
    {
        pose.pitch = sim::Asin(0.99999f * dy / d);
    }
    // Straight above the rider the heading stays as it was.
    if (horizontal > 1e-6f)
    {
        const float a = sim::Acos(0.99999f * dz / horizontal);
        pose.heading = dx < 0.0f ? a : -a;
    }
    pose.roll = 0.0f;
    return d;
}
