// The race's keys end to end on the demo installation: keys the controls panel changed ride in
// the next race; F8 switches the other players' names, which the frame draws only while the
// display is on; the view keys wait till the player's machine is off the pit lane's ground.

#include <gtest/gtest.h>

#include "app/clock/RaceClock.h"
#include "app/settings/MenuState.h"
#include "net/NetSession.h"
#include "race/RaceContext.h"
#include "tests/program/GameRun.h"
#include "view/camera/RaceCamera.h"

namespace
{
// Counts the frames that drew the other players' names.
class NameCountingScreens : public HeadlessRaceScreens
{
public:
    void DrawNetPlayerNames() override { ++namesDrawn; }
    int namesDrawn = 0;
};

// The overlays of one frame, as a network race draws them.
int NamesDrawnByAFrame(GameWindow& window)
{
    NameCountingScreens screens;
    window.SetRaceScreens(&screens);
    g_net.SetActive(true);
    window.IdleFrame();
    g_net.SetActive(false);
    window.SetRaceScreens(nullptr);
    return screens.namesDrawn;
}
}  // namespace

TEST(RaceKeysTest, F8SwitchesTheNamesTheFrameDraws)
{
    GameRun run;
    run.ChooseSingleRace();
    uint8_t displayBefore = 0;
    int drawnBefore = 0;
    run.CallAtRace(1000,
                   [&](GameWindow& window)
                   {
                       displayBefore = g_menuState.U8At(MenuState::kNameDisplayOffset);
                       drawnBefore = NamesDrawnByAFrame(window);
                   });
    run.KeyAtRace(2000, vk::Function(8));
    uint8_t displayAfter = 0;
    int drawnAfter = 0;
    run.CallAtRace(3200,
                   [&](GameWindow& window)
                   {
                       displayAfter = g_menuState.U8At(MenuState::kNameDisplayOffset);
                       drawnAfter = NamesDrawnByAFrame(window);
                   });
    run.AtRace(3600, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_EQ(displayBefore, 1) << "names on, as the settings start";
    EXPECT_EQ(drawnBefore, 1);
    EXPECT_EQ(displayAfter, 0);
    EXPECT_EQ(drawnAfter, 0) << "F8 took them off the frame";
}

// The throttle's key given to the brake in the controls panel, and the brake's to the throttle:
// in the race that follows, in the same run of the game, the brake's old key rides.
TEST(RaceKeysTest, KeysChangedInTheControlsPanelRideInTheNextRace)
{
    GameRun run;
    run.SwapThrottleAndBrakeKeys();
    run.ChooseSingleRace();
    constexpr uint32_t kLightsOutClockMs = 25000;
    bool held = false;
    float speed = -1.0f;
    uint8_t throttleKey = 0;
    run.Platform().StartPeriodicTimer(
        GameRun::kRaceFrameMs,
        [&]
        {
            const uint32_t clock = g_raceClockOn.load() ? g_raceClockMs.load() : 0;
            if (!held && clock > kLightsOutClockMs)
            {
                held = true;
                run.Platform().Push({.kind = GameRun::Kind::KeyDown, .virtualKey = 'Y'});
            }
            if (speed < 0.0f && clock > kLightsOutClockMs + 5000)
            {
                speed = g_bikes[g_playerRider.load() % kRiderCount].speed;
                throttleKey = g_menuState.Controls().throttle;
                run.Platform().Push({.kind = GameRun::Kind::Quit});
            }
        });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_EQ(throttleKey, 'Y') << "the panel gave the throttle the brake's key";
    EXPECT_GT(speed, 10.0f) << "the brake's old key opens the throttle";
}

// A test ride from the pit box: the view keys are dropped while the player's machine stands
// and rides on the pit lane's ground, whose trackside camera the race chose; once the machine,
// in the computer's hands, has left the pit lane for the track, key 1 takes the view on board.
TEST(RaceKeysTest, TheViewKeysActOnlyOffThePitLanesGround)
{
    GameRun run(300000);
    run.ChooseTestRide();
    enum class Stage
    {
        InTheBox,
        KeyInTheBox,
        RidingOut,
        KeyOnTheTrack,
        Done
    };
    Stage stage = Stage::InTheBox;
    int framesToWait = 0;
    int32_t laneFlagInTheBox = -1;
    CameraMode viewInTheBox = CameraMode::CameraOnBoard;
    CameraMode viewAfterTheKeyInTheBox = CameraMode::CameraOnBoard;
    uint8_t choiceInTheBox = 0;
    uint8_t choiceAfterTheKeyInTheBox = 0;
    CameraMode viewOnTheTrack = CameraMode::CameraTv;
    // Key 1, and what it did looked at once the frames after it have run.
    const auto pressOne = [&]
    {
        run.Platform().Push({.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Digit(1)});
        run.Platform().Push({.kind = GameRun::Kind::KeyUp, .virtualKey = vk::Digit(1)});
        framesToWait = 2;
    };
    run.Platform().StartPeriodicTimer(
        GameRun::kRaceFrameMs,
        [&]
        {
            if (!g_raceClockOn.load() || g_ticksDone.load() < 10 || framesToWait-- > 0)
            {
                return;
            }
            BikeRecord& bike = g_bikes[g_playerRider.load() % kRiderCount];
            switch (stage)
            {
                case Stage::InTheBox:
                    laneFlagInTheBox = bike.pitLaneFlag;
                    viewInTheBox = g_raceCamera.mode;
                    choiceInTheBox = g_menuState.U8At(MenuState::kCameraViewOffset);
                    pressOne();
                    stage = Stage::KeyInTheBox;
                    break;
                case Stage::KeyInTheBox:
                    viewAfterTheKeyInTheBox = g_raceCamera.mode;
                    choiceAfterTheKeyInTheBox = g_menuState.U8At(MenuState::kCameraViewOffset);
                    bike.raceStatus = 9;  // the computer rides it out
                    stage = Stage::RidingOut;
                    break;
                case Stage::RidingOut:
                    if (bike.pitLaneFlag == 0 && bike.aiTargetNode < g_race.pitLaneFirstNode)
                    {
                        pressOne();
                        stage = Stage::KeyOnTheTrack;
                    }
                    break;
                case Stage::KeyOnTheTrack:
                    viewOnTheTrack = g_raceCamera.mode;
                    stage = Stage::Done;
                    run.Platform().Push({.kind = GameRun::Kind::Quit});
                    break;
                case Stage::Done:
                    break;
            }
        });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    ASSERT_EQ(stage, Stage::Done) << "the machine reached the track";
    EXPECT_EQ(laneFlagInTheBox, 1) << "the pit box stands on the pit lane's ground";
    EXPECT_NE(viewInTheBox, CameraMode::CameraOnBoard);
    EXPECT_EQ(viewAfterTheKeyInTheBox, viewInTheBox);
    EXPECT_EQ(choiceAfterTheKeyInTheBox, choiceInTheBox);
    EXPECT_EQ(viewOnTheTrack, CameraMode::CameraOnBoard);
}
