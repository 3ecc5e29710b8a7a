// The player's riding aids in a whole race: the automatic clutch pulls away from the grid with
// the clutch lever untouched.

#include <gtest/gtest.h>

#include "kit/race/HeadlessRace.h"

namespace
{
constexpr uint32_t kPlayer = 5;

float SpeedAfterTheStart(bool automaticClutch, uint32_t seconds)
{
    kit::HeadlessRaceOptions options;
    options.riders = 8;
    options.laps = 1;
    options.player = kit::HeadlessPlayer{.rider = kPlayer, .automaticClutch = automaticClutch};
    options.player->inputs.clutch = 0;
    kit::HeadlessRace race(options);
    const uint32_t steps = (kit::HeadlessRace::kStartLightSteps + 25 * seconds);
    while (race.Sim().TicksDone() < steps)
    {
        race.Step();
    }
    return race.Race().bikes[kPlayer].speed;
}

TEST(PlayerAidsRaceTest, TheAutomaticClutchPullsAwayWithTheLeverUntouched)
{
    // Under way, the braking aid holding the rear wheel to its grip.
    EXPECT_GT(SpeedAfterTheStart(true, 6), 12.0f);
    EXPECT_LT(SpeedAfterTheStart(false, 6), 0.1f) << "the lever held in";
}
}  // namespace
