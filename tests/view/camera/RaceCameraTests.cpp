// The race camera's modes as figures on a fixed scene: one rider on a straight racing line
// with two trackside cameras, the view's pose after a setter and a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/clock/RaceClock.h"
#include "app/settings/MenuState.h"
#include "race/RaceContext.h"
#include "view/camera/RaceCamera.h"

namespace
{
constexpr float kPi = 3.1415927f;
// Pose coordinates and angles must agree within 1e-4, looser than EXPECT_FLOAT_EQ's few ulps,
// because the expected angles are recomputed here with std::asin and std::acos in float.
constexpr float kTolerance = 1e-4f;

// Builds the one race every camera test starts from. Three riders stand at x 10 and z 20, 30 and
// 40, all heading 0.5 on course 0.25, at node 60 and speed 20, and rider 0 is viewed. The camera
// is built from the context and the settings, which are declared before it, so they are created
// first and destroyed after it.
class RaceCameraTest : public testing::Test
{
protected:
    RaceCameraTest()
        : race(std::make_unique<RaceContext>("records.cpr")),
          settings(std::make_unique<MenuState>()),
          camera(std::make_unique<RaceCamera>(*race, *settings))
    {
        RaceAi& line = race->race;
        line.nodeCount = 100;
        line.riderCount = 3;
        line.tvCameraCount = 2;
        line.tvCameras[0] = {0.0f, 5.0f, 0.0f};
        line.tvCameras[1] = {30.0f, 6.0f, 40.0f};
        // Nodes 0 to 49 belong to trackside camera 0 and nodes 50 to 99 to camera 1, so the
        // riders' node 60 selects camera 1.
        line.tvCameraByNode.fill(0);
        for (size_t node = 50; node < 100; ++node)
        {
            line.tvCameraByNode[node] = 1;
        }
        for (uint32_t rider = 0; rider < 3; ++rider)
        {
            BikeRecord& bike = race->bikes[rider];
            bike.positionX = 10.0f;
            bike.positionZ = 20.0f + 10.0f * static_cast<float>(rider);
            bike.heading = 0.5f;
            bike.course = 0.25f;
            bike.aiLineNode = 60;
            bike.speed = 20.0f;
            line.inRace[rider] = 1;
            // Grid places 1 to 3 follow rider order, and the position table lists riders 0, 1 and
            // 2 in places 0 to 2.
            race->standings.gridOrder[rider] = static_cast<int32_t>(rider + 1);
            race->standings.positionTable[rider] = static_cast<int32_t>(rider);
        }
        for (size_t place = 3; place < race->standings.positionTable.size(); ++place)
        {
            // Every place after the third is marked -1 as empty, which the stepping test relies on
            // when it stops at the last placed rider.
            race->standings.positionTable[place] = -1;
        }
        race->current.viewedRider = 0;
        // The global tick count is shared by all tests, and the preset-shot test shows it selects
        // the shot, so each test resets it.
        g_ticksDone = 0;
    }

    std::unique_ptr<RaceContext> race;
    std::unique_ptr<MenuState> settings;
    std::unique_ptr<RaceCamera> camera;
};

// One row of the mode table: how to enter the mode, then the mode, zoom and pose expected after a
// single 0.02 s frame.
struct PoseCase
{
    std::string name;
    std::function<void(RaceCamera&)> enter;
    CameraMode mode;
    float zoom;
    Vector3 eye;
    Vector3 pivot;
    float pitch;
    float heading;
};

class CameraModeTest : public RaceCameraTest, public testing::WithParamInterface<PoseCase>
{
};

// The bike stands at (10, 0, 20) heading 0.5, its track heading 0.25, on node 60 (camera 1).
const PoseCase kPoseCases[] = {
    {"Chase",
     [](RaceCamera& c) { c.SetChaseView(); },
     CameraMode::CameraChase,
     314.0f,
     {10.0f, 1.1f, 17.0f},
     {10.0f, 0.0f, 20.0f},
     -0.235f,
     -0.5f},
    {"ChaseLookingBack",
     [](RaceCamera& c)
     {
         c.SetChaseView();
         // Looking back is set after the setter, and the expected heading turns by pi, from -0.5
         // to pi - 0.5.
         c.lookBack = true;
     },
     CameraMode::CameraChase,
     314.0f,
     {10.0f, 1.1f, 17.0f},
     {10.0f, 0.0f, 20.0f},
     -0.235f,
     kPi - 0.5f},
    {"TrackChase",
     [](RaceCamera& c)
     {
         c.SetChaseView();
         // The chase setup with the mode switched by hand. The expected heading is then -0.25,
         // from the track course 0.25 rather than the bike heading 0.5.
         c.mode = CameraMode::CameraTrackChase;
     },
     CameraMode::CameraTrackChase,
     314.0f,
     {10.0f, 1.1f, 17.0f},
     {10.0f, 0.0f, 20.0f},
     -0.235f,
     -0.25f},
    // Beside the bike, 0.1 ahead along its heading, 1.0 up.
    {"OnBoard",
     [](RaceCamera& c) { c.SetOnBoardView(); },
     CameraMode::CameraOnBoard,
     600.0f,
     {10.0f + 0.1f * std::sin(0.5f), 1.0f, 20.0f + 0.1f * std::cos(0.5f)},
     {10.0f + 0.1f * std::sin(0.5f), 1.0f, 20.0f + 0.1f * std::cos(0.5f)},
     0.0f,
     -0.5f},
    {"Close",
     [](RaceCamera& c) { c.SetCloseView(); },
     CameraMode::CameraClose,
     400.0f,
     {10.0f, 1.4665652f, 20.0f - 15.762193f},
     {10.0f, 0.0f, 20.0f},
     -0.917f,
     -0.25f / 6.0f},
    // The rider's node belongs to camera 1 at (30, 6, 40): aimed at the bike raised by 0.5.
    {"TvFromTheTrack",
     [](RaceCamera& c) { c.SetTvView(-1); },
     CameraMode::CameraTv,
     1200.0f,
     {30.0f, 6.0f, 40.0f},
     {30.0f, 6.0f, 40.0f},
     std::asin(0.99999f * -5.5f / std::sqrt(400.0f + 30.25f + 400.0f)),
     std::acos(0.99999f * -20.0f / std::sqrt(800.0f))},
    // s = -4: side -6, up 4.6, back 56 along the stored heading 0.
    {"StartSweep",
     [](RaceCamera& c) { c.SetStartSweep(0.0f); },
     CameraMode::CameraStartSweep,
     400.0f,
     {4.0f, 4.6f, 76.0f},
     {4.0f, 4.6f, 76.0f},
     std::asin(0.99999f * -3.6f / std::sqrt(36.0f + 12.96f + 3136.0f)),
     -std::acos(0.99999f * -56.0f / std::sqrt(36.0f + 3136.0f))},
};

// For the TV row, the offset from camera 1 at (30, 6, 40) to the raised bike at (10, 0.5, 20) is
// (-20, -5.5, -20). Its length is sqrt(830.25), about 28.81, and the asin and acos of those ratios
// give the expected pitch and heading.
TEST_P(CameraModeTest, PlacesTheView)
{
    const PoseCase& c = GetParam();
    c.enter(*camera);
    camera->Update(0.02f);
    EXPECT_EQ(camera->mode, c.mode);
    EXPECT_FLOAT_EQ(camera->zoom, c.zoom);
    const CameraPose& pose = camera->pose;
    EXPECT_NEAR(pose.eye.x, c.eye.x, kTolerance);
    EXPECT_NEAR(pose.eye.y, c.eye.y, kTolerance);
    EXPECT_NEAR(pose.eye.z, c.eye.z, kTolerance);
    EXPECT_NEAR(pose.pivot.x, c.pivot.x, kTolerance);
    EXPECT_NEAR(pose.pivot.y, c.pivot.y, kTolerance);
    EXPECT_NEAR(pose.pivot.z, c.pivot.z, kTolerance);
    EXPECT_NEAR(pose.pitch, c.pitch, kTolerance);
    EXPECT_NEAR(pose.heading, c.heading, kTolerance);
}

// The row's name becomes the test's suffix, so each mode reports as
// Modes/CameraModeTest.PlacesTheView/<name>.
INSTANTIATE_TEST_SUITE_P(Modes, CameraModeTest, testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(RaceCameraTest, AFrameOfNoTimeLeavesTheViewAlone)
{
    camera->SetChaseView();
    camera->Update(0.02f);
    const float timer = camera->modeTimer;
    // After one real frame the bike jumps to x 50. A zero-second frame must leave the eye at 10
    // and the mode timer unchanged.
    race->bikes[0].positionX = 50.0f;
    camera->Update(0.0f);
    EXPECT_FLOAT_EQ(camera->pose.eye.x, 10.0f);
    EXPECT_FLOAT_EQ(camera->modeTimer, timer);
}

TEST_F(RaceCameraTest, TheTvCameraInUseIsNotRequestedAgainButMinusOneRestartsTheShot)
{
    camera->SetTvView(1);
    camera->Update(0.5f);
    ASSERT_EQ(camera->tvCamera, 1u);
    const float timer = camera->modeTimer;
    const float zoom = camera->zoom;
    // Requesting the camera already in use must leave the timer and zoom as they were.
    camera->SetTvView(1);
    EXPECT_FLOAT_EQ(camera->modeTimer, timer);
    EXPECT_FLOAT_EQ(camera->zoom, zoom);

    camera->zoom = 3000.0f;
    // The value -1 restarts the shot on the same camera: the hand-set zoom of 3000 goes back to
    // 1200 and the timer to 2 s.
    camera->SetTvView(-1);
    EXPECT_FLOAT_EQ(camera->zoom, 1200.0f);
    EXPECT_FLOAT_EQ(camera->modeTimer, 2.0f);
}

// A zoom kept fixed holds through one trackside camera's shot; the next camera's shot fixes
// its own for the rider's distance from it, as the shot's first camera did.
TEST_F(RaceCameraTest, AFixedTvZoomIsChosenAfreshByTheNextTracksideCamera)
{
    BikeRecord& bike = race->bikes[0];
    bike.aiLineNode = 10;
    camera->SetTvView(0);
    // The zoom is held through a shot rather than tracking the rider, but it is chosen from the
    // rider's distance when a shot starts.
    camera->tvZoomTracks = false;
    camera->tvZoomForDistance = true;
    camera->zoom = 6000.0f;  // chosen when the rider was far from camera 0
    camera->Update(0.02f);
    bike.positionZ = 5.0f;  // nearer camera 0: the shot keeps its zoom
    camera->Update(0.02f);
    EXPECT_FLOAT_EQ(camera->zoom, 6000.0f);

    bike.positionZ = 20.0f;
    bike.aiLineNode = 60;  // camera 1's stretch, 28.8 from it
    camera->Update(0.02f);
    ASSERT_EQ(camera->tvCamera, 1u);
    const float half = std::sqrt(400.0f + 30.25f + 400.0f) / 2.0f;
    // Worked example: the distance is 28.81, half of it is 14.41, its square is 207.56, and
    // divided by 6 that gives 34.59. The expected zoom is therefore about 1034.59, with the new
    // shot's timer at 8 s.
    EXPECT_NEAR(camera->zoom, 1000.0f + half * half / 6.0f, 0.01f);
    EXPECT_FLOAT_EQ(camera->modeTimer, 8.0f);
}

TEST_F(RaceCameraTest, TheFinishViewHandsOverToAPresetShotAfterHalfItsTime)
{
    camera->SetFinishView();
    // The finish view runs its timer down twice a frame: 3 s go in 1.5 s.
    for (int frame = 0; frame < 14; ++frame)
    {
        camera->Update(0.1f);
    }
    EXPECT_EQ(camera->mode, CameraMode::CameraFinish);
    // Fourteen frames of 0.1 s make 1.4 s, short of the 1.5 s. Two more make 1.6 s, by which time
    // the preset shot has taken over.
    camera->Update(0.1f);
    camera->Update(0.1f);
    EXPECT_EQ(camera->mode, CameraMode::CameraPresetShot);
}

TEST_F(RaceCameraTest, PresetShotsFollowTheSharedRandomTableByStep)
{
    for (size_t i = 0; i < race->randomTable.words.size(); ++i)
    {
        // Word i of the shared table holds 7i, so tick 3 reads the value 21.
        race->randomTable.words[i] = static_cast<uint32_t>(i * 7);
    }
    g_ticksDone = 3;  // word 21: row 3
    camera->SetPresetShot();
    EXPECT_FLOAT_EQ(camera->presetShot.Columns()[0], 3 * kPi / 4);
    EXPECT_FLOAT_EQ(camera->yawOffset, 3 * kPi / 4);
    EXPECT_FLOAT_EQ(camera->pitch, 0.15f);
    // 256 ticks later the same column comes back, so the test expects the step to wrap at 256.
    g_ticksDone = 3 + 256;
    camera->SetPresetShot();
    EXPECT_FLOAT_EQ(camera->presetShot.Columns()[0], 3 * kPi / 4);
}

TEST_F(RaceCameraTest, AFallIsFollowedAndOnBoardTakesOverWhenAnotherRiderIsViewed)
{
    camera->SetChaseView();
    // With rider 0 down, the next frame switches to following the fall, and the heading comes from
    // the course 0.25 rather than the bike heading.
    race->bikes[0].flags |= bike_flags::kDown;
    camera->Update(0.02f);
    EXPECT_EQ(camera->mode, CameraMode::CameraFallenRider);
    EXPECT_EQ(camera->fallFollowRider, 0);
    EXPECT_NEAR(camera->pose.heading, -0.25f, kTolerance);  // the heading stored at the fall

    // Viewing another rider ends the fall following: the view goes on board and the followed rider
    // becomes kNoFallFollowed.
    race->current.viewedRider = 1;
    camera->Update(0.02f);
    EXPECT_EQ(camera->mode, CameraMode::CameraOnBoard);
    EXPECT_EQ(camera->fallFollowRider, RaceCamera::kNoFallFollowed);
}

TEST_F(RaceCameraTest, TheTrailRingWrapsAndKeepsItsPointsOneApart)
{
    camera->SetTrailView();
    BikeRecord& bike = race->bikes[0];
    // 400 frames of 0.5 m move the bike 200 m, more than the ring holds, so its index has wrapped.
    for (int frame = 0; frame < 400; ++frame)
    {
        bike.positionZ += 0.5f;
        camera->Update(0.02f);
    }
    // 200 m: the ring went round more than once; every point is 1.0 behind the next.
    const auto& ring = camera->trail.Points();
    const uint32_t newest = camera->trail.Newest();
    for (uint32_t back = 0; back + 1 < RaceCamera::kTrailPoints; ++back)
    {
        const Vector3& a = ring[(newest - back) % RaceCamera::kTrailPoints];
        const Vector3& b = ring[(newest - back - 1) % RaceCamera::kTrailPoints];
        ASSERT_NEAR(a.z - b.z, 1.0f, 1e-3f) << back;
    }
    // The newest point lies within 1 m of the bike, and the eye stays behind the bike in z.
    EXPECT_NEAR(ring[newest].z, bike.positionZ, 1.0f);
    EXPECT_LT(camera->pose.eye.z, bike.positionZ);
    EXPECT_TRUE(std::isfinite(camera->pose.heading));
}

TEST_F(RaceCameraTest, ABikeFarAwayAtOnceSeedsTheTrailAfresh)
{
    camera->SetTrailView();
    // This is a 9990 m jump in one frame. The newest point is expected at the bike itself, not at
    // some point along the way towards it.
    race->bikes[0].positionX = 10000.0f;
    camera->Update(0.02f);
    EXPECT_NEAR(camera->trail.Points()[camera->trail.Newest()].x, 10000.0f, 1.0f);
}

TEST_F(RaceCameraTest, SteppingStopsAtTheEndsOfThePlacesAndSkipsUnplacedRiders)
{
    // Rider 0 holds place 1, so stepping back stays put. Forward goes to place 2, last goes to
    // place 3, and forward from the last placed rider stays there.
    camera->ViewPreviousRider();  // from place 1
    EXPECT_EQ(race->current.viewedRider, 0u);
    camera->ViewNextRider();
    EXPECT_EQ(race->current.viewedRider, 1u);
    camera->ViewLastRider();
    EXPECT_EQ(race->current.viewedRider, 2u);
    camera->ViewNextRider();  // from the last placed
    EXPECT_EQ(race->current.viewedRider, 2u);
    camera->ViewLeader();
    EXPECT_EQ(race->current.viewedRider, 0u);

    // An out rider is passed over; an unplaced viewed rider stays.
    race->bikes[1].flags = bike_flags::kInactive;
    // Rider 1 is inactive, so stepping forward from rider 0 passes over place 2 to rider 2.
    camera->ViewNextRider();
    EXPECT_EQ(race->current.viewedRider, 2u);
    // With its grid order set to -1, rider 2 counts as unplaced, and stepping back keeps it
    // viewed.
    race->standings.gridOrder[2] = -1;
    camera->ViewPreviousRider();
    EXPECT_EQ(race->current.viewedRider, 2u);
}
}  // namespace
