// The function keys' ride aids and display options by difficulty, and the camera keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/input/KeyState.h"
#include "app/settings/MenuState.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "view/camera/RaceCamera.h"
#include "view/race/FunctionKeys.h"

namespace
{
class FunctionKeysTest : public testing::Test
{
protected:
    FunctionKeysTest()
        : race(std::make_unique<RaceContext>("records.cpr")),
          settings(std::make_unique<MenuState>()),
          camera(std::make_unique<RaceCamera>(*race, *settings))
    {
        ClearAllKeys();
    }
    ~FunctionKeysTest() override { ClearAllKeys(); }

    FunctionKeyContext Context(uint32_t difficulty)
    {
        return {race->bikes[0], *settings, *camera, difficulty};
    }
    void Tap(uint8_t key, uint32_t difficulty)
    {
        PressKey(key);
        ReleaseKey(key);
        FunctionKeyContext context = Context(difficulty);
        HandleFunctionKeys(context);
    }

    std::unique_ptr<RaceContext> race;
    std::unique_ptr<MenuState> settings;
    std::unique_ptr<RaceCamera> camera;
};

TEST_F(FunctionKeysTest, SteeringAidAtTheNoviceLevelBringsEveryAid)
{
    Tap(vk::Function(4), 2);
    const BikeRecord& bike = race->bikes[0];
    EXPECT_EQ(bike.steeringAid, 1);
    EXPECT_EQ(bike.furtherAid, 1);
    EXPECT_EQ(bike.autoClutch, 1);
    EXPECT_EQ(bike.autoGearbox, 1);

    // The clutch off takes the gearbox and the steering aid with it.
    Tap(vk::Function(2), 2);
    EXPECT_EQ(bike.autoClutch, 0);
    EXPECT_EQ(bike.autoGearbox, 0);
    EXPECT_EQ(bike.steeringAid, 0);
}

TEST_F(FunctionKeysTest, AboveTheNoviceLevelTheSteeringAidStaysOff)
{
    Tap(vk::Function(4), 1);
    EXPECT_EQ(race->bikes[0].steeringAid, 0);
}

TEST_F(FunctionKeysTest, TheIdealLineOnceOffStaysOffAtTheProfessionalLevel)
{
    // The option byte is 0 while the line shows; difficulty 0 is the Professional level.
    settings->SetU8At(MenuState::kIdealLinesOffset, 0);
    Tap(vk::Function(5), 0);
    EXPECT_EQ(settings->U8At(MenuState::kIdealLinesOffset), 1);
    Tap(vk::Function(5), 0);
    EXPECT_EQ(settings->U8At(MenuState::kIdealLinesOffset), 1);
    Tap(vk::Function(5), 1);
    EXPECT_EQ(settings->U8At(MenuState::kIdealLinesOffset), 0);
}

// F1 (gearbox) and F3 (braking) by difficulty (2 Novice, 0 Professional), from their aid off or
// on: what the aids are after the key.
TEST_F(FunctionKeysTest, GearboxAndBrakingKeysByDifficulty)
{
    struct Case
    {
        uint8_t key;
        uint32_t difficulty;
        int32_t before;  // the key's own aid
        int32_t after;
        int32_t clutchAfter;    // the clutch was off
        int32_t steeringAfter;  // the steering aid was on
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0},  // the Professional gets no automatic gearbox, nor keeps the aid
        {1, 1, 0, 1, 1, 1},  // on, with the automatic clutch
        {1, 1, 1, 0, 0, 0},  // off, and the steering aid with it
        {1, 2, 0, 1, 1, 1}, {3, 1, 0, 0, 0, 0},  // automatic braking only for the Novice
        {3, 2, 0, 1, 0, 1}, {3, 2, 1, 0, 0, 0},  // off, with the steering aid and its mode
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "F" << int{c.key} << " at " << c.difficulty << " from " << c.before);
        BikeRecord& bike = race->bikes[0];
        bike = BikeRecord{};
        bike.steeringAid = 1;
        bike.steeringAidMode = 1;
        int32_t& aid = c.key == 1 ? bike.autoGearbox : bike.furtherAid;
        aid = c.before;
        Tap(vk::Function(c.key), c.difficulty);
        EXPECT_EQ(aid, c.after);
        EXPECT_EQ(bike.autoClutch, c.clutchAfter);
        EXPECT_EQ(bike.steeringAid, c.steeringAfter);
        if (c.key == 3)
        {
            EXPECT_EQ(bike.steeringAidMode, c.after == 0 ? 0 : 1);
        }
    }
}

TEST_F(FunctionKeysTest, TheViewKeysChooseTheViewAndStoreTheChoice)
{
    Tap(vk::Digit(3), 1);
    EXPECT_EQ(camera->mode, CameraMode::CameraTrail);
    EXPECT_EQ(settings->U8At(MenuState::kCameraViewOffset), RaceCamera::kChoiceTrail);
    Tap(vk::Digit(1), 1);
    EXPECT_EQ(camera->mode, CameraMode::CameraOnBoard);
    EXPECT_EQ(settings->U8At(MenuState::kCameraViewOffset), RaceCamera::kChoiceOnBoard);
}

// On the pit lane's ground each view key is dropped: nothing changes then, nor once the
// machine is off it.
TEST_F(FunctionKeysTest, OnThePitLanesGroundTheViewKeysAreDropped)
{
    camera->SetChaseView();
    settings->SetU8At(MenuState::kCameraViewOffset, RaceCamera::kChoiceChase);
    for (const int key : {1, 3, 4})
    {
        race->bikes[0].pitLaneFlag = 1;
        Tap(vk::Digit(key), 1);
        race->bikes[0].pitLaneFlag = 0;
        FunctionKeyContext context = Context(1);
        HandleFunctionKeys(context);
        EXPECT_EQ(camera->mode, CameraMode::CameraChase) << key;
        EXPECT_EQ(settings->U8At(MenuState::kCameraViewOffset), RaceCamera::kChoiceChase) << key;
    }
}

TEST_F(FunctionKeysTest, ZoomAndPitchKeysActWhileHeldWithinTheirLimits)
{
    camera->SetChaseView();
    PressKey(vk::Digit(5));
    PressKey(vk::Digit(9));
    FunctionKeyContext context = Context(1);
    context.frameDt = 10.0f;
    HandleFunctionKeys(context);
    EXPECT_FLOAT_EQ(camera->zoom, 800.0f);
    EXPECT_FLOAT_EQ(camera->pitch, 0.4f);
}
}  // namespace
