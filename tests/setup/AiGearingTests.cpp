// The field's gearing as a race is set up: the computer riders geared for the circuit's top-speed
// reference (less of it at the hardest level) and the racing line's engine-speed value, a
// player's own gearing only brought into the class's ranges, riders outside the race left alone.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "kit/race/ClassSetups.h"
#include "race/RaceContext.h"
#include "setup/AiGearing.h"

namespace
{
struct Gearing
{
    std::array<int8_t, 6> choices;
    int8_t front;
    int8_t rear;

    bool operator==(const Gearing&) const = default;
};

Gearing GearingOf(const BikeSetup& setup)
{
    return {setup.gearChoice, setup.frontSprocket, setup.rearSprocket};
}

void Gear(BikeSetup& setup, const Gearing& gearing)
{
    setup.gearChoice = gearing.choices;
    setup.frontSprocket = gearing.front;
    setup.rearSprocket = gearing.rear;
}

// The 500's middle gear pairs on the standard sprockets.
constexpr Gearing kMiddle = {{2, 8, 13, 17, 22, 28}, 16, 36};

struct FieldCase
{
    const char* name;
    uint32_t difficulty;
    float lineConstant;
    Gearing computer;  // what a computer rider of the race rides
};

class AiGearingTest : public testing::TestWithParam<FieldCase>
{
};

TEST_P(AiGearingTest, ComputerRidersAreGearedForTheCircuitAndAPlayerKeepsHisGearing)
{
    const FieldCase& c = GetParam();
    auto race = std::make_unique<RaceContext>("unused-records.cpr");
    race->current.bikeClass = BikeClass::Class500;
    race->current.difficulty = c.difficulty;
    race->race.telemetryLimit = 270.0f;
    race->race.lineConstant = c.lineConstant;
    race->race.riderCount = 4;
    race->race.inRace = {1, 1, 1, 0};
    const std::array<uint32_t, 4> statuses = {0, 9, 3, 9};
    for (uint32_t rider = 0; rider < 4; ++rider)
    {
        BikeRecord& bike = race->bikes[rider];
        bike.setup = kit::ClassStandardSetup(BikeClass::Class500);
        Gear(bike.setup, kMiddle);
        bike.raceStatus = statuses[rider];
    }
    // The player's gearing from a set-up file that does not fit the class.
    Gear(race->bikes[0].setup, {{40, -3, 13, 17, 22, 28}, 12, 50});
    const BikeSetup untouched = race->bikes[3].setup;

    SetupAiGearing(*race);

    EXPECT_EQ(GearingOf(race->bikes[0].setup), (Gearing{{5, 6, 13, 17, 22, 28}, 15, 42}));
    EXPECT_FLOAT_EQ(race->bikes[0].setup.overallRatio[0], 42.0f / 15 * 42 / 19 * 36 / 20);
    EXPECT_EQ(GearingOf(race->bikes[1].setup), c.computer);
    EXPECT_EQ(GearingOf(race->bikes[2].setup), c.computer) << "a test ride's computer rider";
    EXPECT_FLOAT_EQ(race->bikes[1].setup.overallRatio[5],
                    static_cast<float>(c.computer.rear) / c.computer.front * 42 / 19 * 20 / 19);
    EXPECT_EQ(std::memcmp(&race->bikes[3].setup, &untouched, sizeof untouched), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AiGearingTest,
    testing::Values(
        // Longer sprockets for a circuit slower than the class's 300 km/h; the line's value
        // shortens the low gears by up to a fifth against the top one.
        FieldCase{"MiddleLevel", 1, 65.0f, {{0, 6, 11, 16, 20, 28}, 16, 40}},
        FieldCase{"LineValueOfEighty", 1, 80.0f, {{5, 10, 15, 19, 23, 28}, 16, 40}},
        // Geared for 0.895 of the reference: the shortest sprockets there are.
        FieldCase{"HardestLevel", 2, 65.0f, {{2, 8, 13, 17, 22, 28}, 15, 42}}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });
}  // namespace
