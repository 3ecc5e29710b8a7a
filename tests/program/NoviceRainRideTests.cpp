// A novice in a race of the full field, end to end on the demo installation: every riding aid
// on and the throttle held from the lights on, he rides each lap in the rain at most 1.3 times
// as long as the same lap in the dry, in every class, though a machine breaks down ahead of him
// in his second lap and the yellow flag follows it on its way to the pits.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/settings/MenuState.h"
#include "race/RaceContext.h"
#include "tests/program/GameRun.h"

namespace
{
constexpr uint32_t kLaps = 3;
constexpr uint32_t kRaceLimitMs = 900000;
constexpr uint8_t kDry = 0;
constexpr uint8_t kRain = 2;

using LapTimes = std::array<int32_t, kLaps>;  // ms, -1 for a lap not ridden

LapTimes RideRace(BikeClass bikeClass, uint8_t weather, bool breakdownInSecondLap)
{
    GameRun run(GameRun::kLightsOutMs + kRaceLimitMs);
    MenuState settings;
    settings.SetU32At(MenuState::kBikeClassOffset, static_cast<uint32_t>(ToIndex(bikeClass)));
    settings.SetU8At(MenuState::kWeatherOffset, weather);
    settings.SetU32At(MenuState::kRaceLapsOffset, kLaps);
    run.WriteSettings(settings);
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    // The steering aid, which the Novice level switches on together with every other.
    run.KeyAtRace(GameRun::kRaceFrameMs, vk::F4);
    LapTimes laps;
    laps.fill(-1);
    bool brokenDown = !breakdownInSecondLap;
    for (uint32_t ms = 0; ms < kRaceLimitMs; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&](GameWindow&)
                       {
                           const uint32_t player = g_playerRider.load() % kRiderCount;
                           const BikeRecord& bike = g_bikes[player];
                           if (!brokenDown && bike.timedLap == 2)
                           {
                               // As the race's attrition asks for it: the machine the incident
                               // finds ahead of the watched rider breaks down.
                               brokenDown = true;
                               g_raceContext.incidentRequests.technicalFailure = true;
                               g_raceContext.incidentRequests.any = true;
                           }
                           if (bike.timedLap > kLaps)
                           {
                               for (uint32_t lap = 1; lap <= kLaps; ++lap)
                               {
                                   laps[lap - 1] =
                                       g_standings.splitMs[player][RaceStandings::kLapRow][lap];
                               }
                               MainWindow()->RequestQuit();
                           }
                       });
    }
    run.Run();
    return laps;
}

class NoviceRainRideTest : public testing::TestWithParam<BikeClass>
{
};

TEST_P(NoviceRainRideTest, EachLapInTheRainTakesAtMostThreeTenthsLongerThanInTheDry)
{
    const LapTimes dry = RideRace(GetParam(), kDry, false);
    const LapTimes rain = RideRace(GetParam(), kRain, true);
    for (uint32_t lap = 0; lap < kLaps; ++lap)
    {
        SCOPED_TRACE(testing::Message() << "lap " << lap + 1);
        ASSERT_GT(dry[lap], 0) << "the dry race ridden";
        ASSERT_GT(rain[lap], 0) << "the rain race ridden";
        EXPECT_LE(rain[lap], dry[lap] * 13 / 10)
            << "rain " << rain[lap] << " ms, dry " << dry[lap] << " ms";
    }
}

std::string ClassName(const testing::TestParamInfo<BikeClass>& info)
{
    constexpr std::array<const char*, kBikeClassCount> kNames = {"Class125", "Class250",
                                                                 "Class500"};
    return kNames[ToIndex(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Classes, NoviceRainRideTest,
                         testing::Values(BikeClass::Class125, BikeClass::Class250,
                                         BikeClass::Class500),
                         ClassName);
}  // namespace
