// What the race does reaches what the player sees and hears, end to end on the demo
// installation through the game's own services: the wheels turn with the machine's speed, the
// cockpit's shift light comes on at the top of the gear, the joystick pushes with the player's
// force feedback, the machines collide as the installation's collision body.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/RaceContent.h"
#include "core/world/MeshRecords.h"
#include "core/world/WorldObject.h"
#include "race/RaceContext.h"
#include "tests/program/GameRun.h"

namespace
{
struct WheelPictures
{
    uint32_t frontRim = 0;
    uint32_t rearRim = 0;
    uint32_t frontProfile = 0;
    uint32_t rearProfile = 0;
};

WheelPictures WheelsOf(const BikeRecord& bike)
{
    const uint32_t* front = bike.links.furtherBikeNodes[1]->textureList.get();
    const uint32_t* rear = bike.links.bike->textureList.get();
    return {front[2], rear[1], front[4], rear[3]};
}

TEST(RaceWiringTest, TheWheelsShowTheirStillPicturesOnTheGridAndTurnOnceTheMachineRuns)
{
    GameRun run;
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    run.KeyAtRace(6000, vk::Escape);
    run.AtRace(6400, {.kind = GameRun::Kind::Quit});
    uint32_t base = 0;
    WheelPictures grid;
    std::vector<WheelPictures> running;
    run.CallAtRace(-2000,
                   [&](GameWindow&)
                   {
                       const BikeRecord& player = g_bikes[g_playerRider.load() % kRiderCount];
                       base = 6 * static_cast<uint32_t>(player.wheelFrameBase);
                       grid = WheelsOf(player);
                   });
    for (uint32_t ms = 3000; ms <= 4200; ms += 400)
    {
        run.CallAtRace(
            ms, [&](GameWindow&)
            { running.push_back(WheelsOf(g_bikes[g_playerRider.load() % kRiderCount])); });
    }
    run.Run();

    EXPECT_EQ(grid.frontRim, 632 + base);
    EXPECT_EQ(grid.rearRim, 631 + base);
    ASSERT_EQ(running.size(), 4u);
    bool changed = false;
    for (const WheelPictures& wheels : running)
    {
        EXPECT_GE(wheels.frontRim, 633 + base);
        EXPECT_LE(wheels.frontRim, 635 + base);
        EXPECT_EQ(wheels.rearRim, wheels.frontRim);
        EXPECT_EQ(wheels.frontProfile, 615 - (wheels.frontRim - 633 - base));
        EXPECT_EQ(wheels.rearProfile, wheels.frontProfile);
        changed |= wheels.frontRim != running.front().frontRim;
    }
    EXPECT_TRUE(changed);
}

// Full throttle through the gears: between the engine's peak torque and the top of the gear
// the light stays off; it comes on where the set-up lays the gear out to end.
TEST(RaceWiringTest, TheCockpitsShiftLightComesOnAtTheTopOfTheGear)
{
    GameRun run;
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    run.AtRace(12400, {.kind = GameRun::Kind::Quit});
    uint32_t pastPeakTorque = 0;
    uint32_t samples = 0;
    for (uint32_t ms = 400; ms <= 12000; ms += 400)
    {
        run.CallAtRace(
            ms,
            [&](GameWindow&)
            {
                const BikeRecord& player = g_bikes[g_playerRider.load() % kRiderCount];
                const uint32_t lamp = player.links.furtherBikeNodes[0]->textureList.get()[17];
                EXPECT_EQ(lamp, player.engineRpm >= player.setup.maxEngineSpeed ? 1181u : 1180u)
                    << player.engineRpm << " rpm";
                pastPeakTorque += player.engineRpm >= player.peakTorqueRpm &&
                                  player.engineRpm < player.setup.maxEngineSpeed;
                ++samples;
            });
    }
    run.Run();

    EXPECT_EQ(samples, 30u);
    EXPECT_GT(pastPeakTorque, 0u) << "no sample between peak torque and the top of the gear";
}

// Each frame the joystick the game found pushes with the force feedback of the race's last
// step, riding off the grid with the throttle held; once the race is left it pushes no more.
TEST(RaceWiringTest, TheJoystickPushesWithTheForceFeedbackOfTheRacesSteps)
{
    GameRun run;
    run.Platform().SetJoystick(0, {});
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    run.AtRace(6400, {.kind = GameRun::Kind::Quit});
    uint32_t checked = 0;
    float strongest = 0.0f;
    for (uint32_t ms = 400; ms <= 6000; ms += 400)
    {
        run.CallAtRace(ms,
                       [&](GameWindow& window)
                       {
                           const ForceFeedback& step = window.Race().Events().forceFeedback;
                           const auto given = run.Platform().JoystickForces();
                           ASSERT_FALSE(given.empty());
                           EXPECT_EQ(given.back().index, 0);
                           EXPECT_EQ(given.back().force,
                                     (JoystickForce{step.active, step.longitudinal, step.lateral}))
                               << ms;
                           strongest = std::max(strongest, std::fabs(step.longitudinal));
                           ++checked;
                       });
    }
    run.Run();

    EXPECT_EQ(checked, 15u);
    EXPECT_GT(strongest, 100.0f) << "the machine's acceleration is felt";
    ASSERT_FALSE(run.Platform().JoystickForces().empty());
    EXPECT_FALSE(run.Platform().JoystickForces().back().force.on);
}

// Esc opens the pit box over a single race and stops its clock: the joystick lets go at once
// and, once continue hands the race back, pushes with the race's steps again.
TEST(RaceWiringTest, TheJoystickLetsGoWhileThePitBoxStopsTheRace)
{
    GameRun run;
    run.Platform().SetJoystick(0, {});
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    float beforeMenu = 0.0f;
    run.CallAtRace(
        3800, [&](GameWindow&)
        { beforeMenu = std::fabs(run.Platform().JoystickForces().back().force.longitudinal); });
    run.KeyAtRace(4000, vk::Escape);
    std::vector<JoystickForce> underMenu;
    for (uint32_t ms = 5200; ms <= 5600; ms += 400)
    {
        run.CallAtRace(ms, [&](GameWindow&)
                       { underMenu.push_back(run.Platform().JoystickForces().back().force); });
    }
    run.ClickAtRace(6000, 580, 460);  // continue
    run.AtRace(7600, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    JoystickForce afterMenu;
    run.CallAtRace(9000,
                   [&](GameWindow&) { afterMenu = run.Platform().JoystickForces().back().force; });
    run.AtRace(9400, {.kind = GameRun::Kind::Quit});
    run.Run();

    EXPECT_GT(beforeMenu, 0.0f) << "the race pushed before the menu";
    ASSERT_EQ(underMenu.size(), 2u);
    for (const JoystickForce& force : underMenu)
    {
        EXPECT_EQ(force, JoystickForce{}) << "no force while the race stands still";
    }
    EXPECT_TRUE(afterMenu.on);
    EXPECT_NE(afterMenu.longitudinal, 0.0f) << "the race pushes again";
}

// The race's collisions take the hull, the solid and the fallen body from the collision body the
// loader gave every machine, not from the built-in standard model.
TEST(RaceWiringTest, TheMachinesCollideAsTheInstallationsCollisionBody)
{
    GameRun run;
    run.ChooseSingleRace();
    run.AtRace(400, {.kind = GameRun::Kind::Quit});
    bool looked = false;
    run.CallAtRace(0,
                   [&](GameWindow& window)
                   {
                       const CollisionBody* body = g_raceContent.Scene().templates[0].collisionBody;
                       ASSERT_NE(body, nullptr);
                       const BikeRecord& player = g_bikes[g_playerRider.load() % kRiderCount];
                       EXPECT_EQ(player.links.bikeBody->collisionBody.get(), body)
                           << "the machine's frame carries it";
                       const BikeCollisionModel& model = window.Race().Collisions().BikeModel();
                       EXPECT_EQ(model.solid, body);
                       for (size_t i = 0; i < BikeCollisionModel::kHullPoints; ++i)
                       {
                           EXPECT_EQ(model.hull[i].y, body->vertices.get()[i].position.y) << i;
                       }
                       looked = true;
                   });
    run.Run();
    EXPECT_TRUE(looked);
}
}  // namespace
