// The player's riding aids in a whole race: the automatic clutch pulls away from the grid with
// the clutch lever untouched, in first gear and in a tall one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "kit/race/HeadlessRace.h"

namespace
{
constexpr uint32_t kPlayer = 5;

// The player's bike some seconds after the lights, the throttle held from the grid on: on the
// automatic gearbox from first gear, or on his own gears from the one given.
BikeRecord AfterTheStart(bool automaticClutch, int32_t ownGear, uint32_t seconds)
{
    kit::HeadlessRaceOptions options;
    options.riders = 8;
    options.laps = 1;
    options.player = kit::HeadlessPlayer{
        .rider = kPlayer, .automaticGearbox = ownGear == 0, .automaticClutch = automaticClutch};
    options.player->inputs.clutch = 0;
    kit::HeadlessRace race(options);
    if (ownGear != 0)
    {
        race.Race().bikes[kPlayer].gear = ownGear;
    }
    const uint32_t steps = (kit::HeadlessRace::kStartLightSteps + 25 * seconds);
    while (race.Sim().TicksDone() < steps)
    {
        race.Step();
    }
    return race.Race().bikes[kPlayer];
}

TEST(PlayerAidsRaceTest, TheAutomaticClutchPullsAwayWithTheLeverUntouched)
{
    // Under way, the braking aid holding the rear wheel to its grip.
    EXPECT_GT(AfterTheStart(true, 0, 6).speed, 12.0f);
    EXPECT_LT(AfterTheStart(false, 0, 6).speed, 0.1f) << "the lever held in";
}

// Standing in sixth on his own gears, the automatic clutch lets the engine pull the bike away
// as it does in first, rather than leave it howling at the limiter on the grid.
TEST(PlayerAidsRaceTest, TheAutomaticClutchPullsAwayInATallGear)
{
    const BikeRecord sixth = AfterTheStart(true, 6, 4);
    EXPECT_EQ(sixth.gear, 6);
    EXPECT_GT(sixth.speed, 5.0f);
    const float limiter = std::sqrt(1.8f) * sixth.setup.rpmScale;
    EXPECT_LT(sixth.engineRpm, 0.9f * limiter) << "off the limiter";
}
}  // namespace
