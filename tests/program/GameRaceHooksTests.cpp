// The game's side of the race: the camera at the end of the player's fall, and what a race step
// asks of the game's services: the pit crews at the boxes, the finishers' cheering and the
// wheels' texture frames.

#include <gtest/gtest.h>

#include <memory>

#include "app/device/RenderDevice.h"
#include "app/settings/MenuState.h"
#include "core/world/WorldObject.h"
#include "program/GameRaceHooks.h"
#include "race/RaceContext.h"
#include "race/RaceSim.h"
#include "view/camera/RaceCamera.h"
#include "view/pit/PitCrewScene.h"
#include "view/pit/PitStopSequence.h"
#include "view/race/ParticleTable.h"
#include "view/rider/RiderAnimation.h"
#include "view/rider/RiderMotionSet.h"

namespace
{
TEST(GameRiderFallServicesTest, TheCameraReturnsFromTheFallToTheChosenView)
{
    for (const bool onBoard : {false, true})
    {
        const auto race = std::make_unique<RaceContext>("records.cpr");
        MenuState settings;
        RaceCamera camera(*race, settings);
        race->current.viewedRider = 0;
        if (onBoard)
        {
            camera.SetOnBoardView();
        }
        else
        {
            camera.SetChaseView();
        }
        camera.SetFallenRiderView();
        camera.fallFollowRider = 0;

        GameRiderFallServices(*race, camera).ReturnCameraToRider();
        EXPECT_EQ(camera.mode, onBoard ? CameraMode::CameraOnBoard : CameraMode::CameraChase)
            << onBoard;
        EXPECT_EQ(camera.onBoardChosen, onBoard);
        EXPECT_EQ(camera.fallFollowRider, RaceCamera::kNoFallFollowed);
    }
}

// The game's services over the game's own race, camera and animation.
class GameRaceServicesTest : public testing::Test
{
protected:
    GameRaceServicesTest()
    {
        BuildPitStopSequences();
        stage_.sequences = &*g_pitStopSequences;
        stage_.clips = &g_riderMotionSet;
        stage_.bikes = g_bikes;
        for (PitCrewScene& crew : g_pitCrewScenes)
        {
            crew.SetStage(&stage_);
            crew.Reset();
        }
        for (uint32_t i = 0; i < 256; ++i)
        {
            g_randomTable.words[i] = i * 7u;
        }
    }
    ~GameRaceServicesTest() override
    {
        for (PitCrewScene& crew : g_pitCrewScenes)
        {
            crew.Reset();
            crew.SetStage(nullptr);
        }
        FreePitStopSequences();
        g_bikes = {};
    }

    MenuState settings_;
    RaceCamera camera_{g_raceContext, settings_};
    RaceSim sim_;
    GameRiderFallServices fallServices_{g_raceContext, camera_};
    RiderAnimation animation_{g_renderDevice, g_riderMotionSet, g_bikes, fallServices_};
    ParticleTable particles_;
    bool menuRequest_ = false;
    GameRaceServices services_{sim_, animation_, particles_, camera_, menuRequest_};
    PitCrewStage stage_;
};

TEST_F(GameRaceServicesTest, ARiderComingInStartsHisCrewWhichWorksWhenHeStopsAndEndsWhenHeLeaves)
{
    const PitCrewScene& crew = g_pitCrewScenes[4];
    services_.StartPitCrew(4, 11, 30.0f, -12.0f);
    ASSERT_TRUE(crew.Active());
    EXPECT_EQ(crew.Rider(), 11u);
    // The sequence is the shared table's word of the step: every machine shows the same stop.
    EXPECT_EQ(crew.Sequence(), static_cast<int32_t>(g_randomTable.words[sim_.TicksDone()] & 3));
    EXPECT_EQ(crew.HoldSegment(), 0);

    services_.PitCrewToFirstPhase(4);
    EXPECT_EQ(crew.HoldSegment(), 2);

    services_.StopPitCrew(4);
    EXPECT_FALSE(crew.Active());
    EXPECT_TRUE(crew.Done());
    // Slots beyond the ten scenes and scenes that never started are left alone.
    services_.StartPitCrew(kPitCrewScenes, 11, 0.0f, 0.0f);
    services_.PitCrewToFirstPhase(5);
    EXPECT_FALSE(g_pitCrewScenes[5].Active());
}

TEST_F(GameRaceServicesTest, AFinisherCheersWithTheClipOfItsNumberButNotOverAClipThatPlays)
{
    for (uint32_t clip = 0; clip < 4; ++clip)
    {
        g_bikes[clip].flags = 0;
        services_.StartCelebration(clip, clip);
        EXPECT_NE(g_bikes[clip].flags & bike_flags::kFalling, 0u) << clip;
        EXPECT_EQ(g_bikes[clip].clipId, rider_clip::kFirstCheer + clip);
    }
    services_.StartCelebration(0, 3);
    EXPECT_EQ(g_bikes[0].clipId, rider_clip::kFirstCheer);
}
}  // namespace
