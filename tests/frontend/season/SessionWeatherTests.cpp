/*
 * Checks how session weather is rolled into the menu-state record and carried into the current
 * race, both for single sessions and for the network race list, and how the current circuit is
 * picked. Each roll function draws from a RandomSource. The tests either script it with fixed
 * values or take RuntimeRand after RuntimeSeed. The results land in byte slots of a MenuState at
 * fixed offsets, and the Apply and SessionAir calls read those slots back, so a slot must be
 * rolled or set before it is applied.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/game/CurrentRace.h"
#include "core/util/RuntimeRandom.h"
#include "frontend/SessionChoices.h"
#include "frontend/season/SessionWeather.h"

namespace
{
// Designated initializers fix the field order that the positional CircuitClimate braces further
// down rely on: rain share, sun share, base temperature, swing, humidity, pressure.
constexpr CircuitClimate kClimate = {.rainPercent = 13,
                                     .sunPercent = 69,
                                     .baseTemperatureC = 32,
                                     .temperatureSwingC = 4,
                                     .baseHumidityPercent = 70,
                                     .basePressureMbar = 1012};

// Gives the values in turn, then the last one again and again.
RandomSource Script(std::vector<int> values)
{
    // The lambda owns its copy of the values and a counter; mutable lets each call advance the
    // counter, and min pins the index at the last element once the list is used up, so Script({0})
    // answers 0 to every draw.
    return [values, next = size_t{0}]() mutable
    { return values[std::min(next++, values.size() - 1)]; };
}

// Reads the four weather bytes that follow kSessionWeatherOffset, one per slot, so each test
// checks all four values a roll writes.
std::array<uint8_t, 4> SlotWeather(const MenuState& settings)
{
    std::array<uint8_t, 4> weather{};
    for (size_t slot = 0; slot < 4; ++slot)
    {
        weather[slot] = settings.U8At(MenuState::kSessionWeatherOffset + slot);
    }
    return weather;
}

// Starts from a default record and sets only the chosen weather and its persistency, the two
// choices RollSessionWeather is tested against.
MenuState Choosing(uint8_t weather, uint8_t persistency)
{
    MenuState settings;
    settings.SetU8At(MenuState::kWeatherOffset, weather);
    settings.SetU8At(MenuState::kWeatherPersistencyOffset, persistency);
    return settings;
}

TEST(SessionWeather, SlotsOfTheSessions)
{
    // Sessions 0 and 1 share slot 0, sessions 2 and 3 slot 1, and sessions 4 to 6 slot 2; so
    // session 6 further down reads slot 2 and session 3 reads slot 1.
    const std::array<size_t, 7> slots = {0, 0, 1, 1, 2, 2, 2};
    for (uint32_t session = 0; session < slots.size(); ++session)
    {
        EXPECT_EQ(WeatherSlotOfSession(session), slots[session]) << "session " << session;
    }
}

TEST(SessionWeather, RolledFromTheSunAndRainSharesOfTheCircuit)
{
    // 69 % sun: fine below 22609; 13 % rain: rain from 28508 on; dull between.
    MenuState settings = Choosing(2, kWeatherChangeable);
    // The four draws go to the four slots in order and sit on each side of the band edges, giving
    // fine, dull, dull, rain; the trailing 0 answers any further draws. The edges match 69 % and
    // 87 % of 32768 with the fraction dropped (22609.92 and 28508.16).
    RollSessionWeather(settings, GameMode::GrandPrix, 0, 3, kClimate,
                       Script({22608, 22609, 28507, 28508, 0}));
    EXPECT_EQ(SlotWeather(settings), (std::array<uint8_t, 4>{0, 1, 1, 2}));
}

TEST(SessionWeather, ChosenPersistencyAndKindDecideWhatIsRolled)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        uint32_t kind;
        uint8_t persistency;
        std::array<uint8_t, 4> expected;
    };
    // Every roll 25000 (dull), the chosen weather rain, circuit 4.
    for (const Case& c : {
             // Fixed persistency, and the first roll of a single race or test ride, keep the
             // chosen rain in all four slots; a later single-race roll or a weekend's first roll
             // draws from the climate, where 25000 is dull. In the in-turn case the first slot is
             // (4 + 25000) % 3 = 2 and each later slot adds one to the circuit: 5 % 3 = 2, 6 % 3 =
             // 0, 7 % 3 = 1.
             Case{
                 "fixed weather in a weekend", GameMode::GrandPrix, 1, kWeatherFixed, {2, 2, 2, 2}},
             Case{
                 "a single race's first roll", GameMode::Race, 0, kWeatherChangeable, {2, 2, 2, 2}},
             Case{"a test ride's first roll",
                  GameMode::TestRide,
                  0,
                  kWeatherChangeable,
                  {2, 2, 2, 2}},
             Case{
                 "a single race rolled later", GameMode::Race, 1, kWeatherChangeable, {1, 1, 1, 1}},
             Case{"a weekend's first roll",
                  GameMode::Championship,
                  0,
                  kWeatherChangeable,
                  {1, 1, 1, 1}},
             Case{"in turn from the circuit",
                  GameMode::GrandPrix,
                  2,
                  kWeatherChangeable,
                  {(4 + 25000) % 3, (4 + 1) % 3, (4 + 2) % 3, (4 + 3) % 3}},
             Case{"constant: all like the first",
                  GameMode::GrandPrix,
                  2,
                  kWeatherConstant,
                  {2, 2, 2, 2}},
         })
    {
        // Each case starts from a fresh record so that slots from an earlier case cannot leak into
        // its expectation.
        MenuState settings = Choosing(2, c.persistency);
        RollSessionWeather(settings, c.mode, c.kind, 4, kClimate, Script({25000}));
        EXPECT_EQ(SlotWeather(settings), c.expected) << c.name;
    }
}

TEST(WeatherConditions, FromTheClimateAndTheSlotsWeather)
{
    MenuState settings;
    for (size_t slot = 0; slot < 3; ++slot)
    {
        settings.SetU8At(MenuState::kSessionWeatherOffset + slot, static_cast<uint8_t>(slot));
    }
    // Slots 0 to 2 hold fine, dull and rain, and every draw is 0, so each slot's air depends only
    // on the climate and that slot's weather.
    RollWeatherConditions(settings, kClimate, Script({0}));
    // Random parts 0: temperature T x 0.98, humidity H x 0.94961, pressure P - 3.
    const auto temperature = [&](size_t slot)
    { return settings.U8At(MenuState::kSessionTemperatureOffset + slot); };
    const auto humidity = [&](size_t slot)
    { return settings.U8At(MenuState::kSessionHumidityOffset + slot); };
    // Pressure is a 16-bit value taking two bytes per slot, hence the doubled offset.
    const auto pressure = [&](size_t slot)
    { return settings.U16At(MenuState::kSessionPressureOffset + 2 * slot); };
    // Values are cut to whole numbers: 36 x 0.98 = 35.28 gives 35, and 35 x 0.9496 = 33.2 gives
    // 33.
    EXPECT_EQ(temperature(0), 35);  // fine: (32 + 4) x 0.98
    EXPECT_EQ(humidity(0), 33);     // (70 - 35) x 0.9496
    EXPECT_EQ(pressure(0), 1044);   // 1012 + 35 - 3
    EXPECT_EQ(temperature(1), 31);  // dull: 32 x 0.98
    // For the dull slot, 70 x 0.94961 = 66.47 truncates to 66, and its pressure is just 1012 - 3.
    EXPECT_EQ(humidity(1), 66);
    EXPECT_EQ(pressure(1), 1009);
    EXPECT_EQ(temperature(2), 27);  // rain: (32 - 4) x 0.98
    EXPECT_EQ(humidity(2), 87);     // (27 + 65) x 0.9496
    EXPECT_EQ(pressure(2), 995);    // 1012 - 13.5 - 3, truncated
}

TEST(WeatherConditions, StayWithinTheirBoundsForAnyClimateAndSeed)
{
    // Besides kClimate, these climates push the fields to their ends: all rain with zero base
    // values, all sun with a large pressure, and every field at 65535.
    const std::array<CircuitClimate, 4> climates = {
        kClimate, CircuitClimate{100, 0, 0, 40, 0, 0}, CircuitClimate{0, 100, 60, 60, 255, 1100},
        CircuitClimate{50, 50, 65535, 65535, 65535, 65535}};
    for (const CircuitClimate& climate : climates)
    {
        // RuntimeSeed makes each seed's run of RuntimeRand draws repeatable, so a failing seed
        // printed by the assertion can be replayed.
        for (uint32_t seed = 1; seed < 200; ++seed)
        {
            RuntimeSeed(seed);
            MenuState settings = Choosing(0, kWeatherChangeable);
            RollSessionWeather(settings, GameMode::Championship, 1, 7, climate, RuntimeRand);
            for (size_t slot = 0; slot < 4; ++slot)
            {
                const uint8_t humidity = settings.U8At(MenuState::kSessionHumidityOffset + slot);
                // Humidity must land in 32 to 99 and the weather index in 0 to 2 for every
                // climate, even the one whose fields are all 65535.
                ASSERT_GE(humidity, 32) << "seed " << seed;
                ASSERT_LE(humidity, 99) << "seed " << seed;
                ASSERT_LE(settings.U8At(MenuState::kSessionWeatherOffset + slot), 2);
            }
        }
    }
}

TEST(WeatherConditions, OneSeedOneWeekend)
{
    // Seeding inside the lambda restarts the generator, so two calls with the same seed see the
    // same draws and must give equal records; a different seed must change at least one value.
    const auto roll = [](uint32_t seed)
    {
        RuntimeSeed(seed);
        MenuState settings = Choosing(0, kWeatherChangeable);
        RollSessionWeather(settings, GameMode::Championship, 1, 2, kClimate, RuntimeRand);
        return settings;
    };
    EXPECT_EQ(roll(1234), roll(1234));
    EXPECT_NE(roll(1234), roll(4321));
}

TEST(SessionWeather, TheSessionsSlotGoesIntoTheCurrentRace)
{
    MenuState settings;
    // Only slot 2, the slot of session 6, is filled; slot 3 gets rain so that a read of the wrong
    // slot would show.
    settings.SetU8At(MenuState::kSessionWeatherOffset + 2, 1);
    settings.SetU8At(MenuState::kSessionTemperatureOffset + 2, 24);
    settings.SetU8At(MenuState::kSessionHumidityOffset + 2, 71);
    settings.SetU16At(MenuState::kSessionPressureOffset + 4, 1000);
    settings.SetU8At(MenuState::kSessionWeatherOffset + 3, 2);  // never ridden
    CurrentRace race;
    ApplySessionWeather(settings, 6, race);
    // Weather index 1 becomes Dull with a track wetness of 0.65, and the stored millibars reach
    // the race converted to millimetres of mercury.
    EXPECT_EQ(race.weather, Weather::Dull);
    EXPECT_FLOAT_EQ(race.trackWetness, 0.65f);
    EXPECT_FLOAT_EQ(race.conditions.airTemperature, 24.0f);
    EXPECT_FLOAT_EQ(race.conditions.humidity, 71.0f);
    EXPECT_FLOAT_EQ(race.conditions.pressureMmHg, 750.07504f);
}
TEST(NetworkWeatherList, EveryRaceOfTheListGetsItsWeatherAndAir)
{
    // Circuit 3 is always rainy, circuit 5 always sunny; the list ends after two races.
    const auto climateOf = [](size_t circuit) -> const CircuitClimate&
    {
        // Function-local statics outlive each call, so the returned references stay valid while
        // RollNetworkWeatherList uses them.
        static const CircuitClimate kRainy{100, 0, 20, 4, 70, 1000};
        static const CircuitClimate kSunny{0, 100, 20, 4, 70, 1000};
        return circuit == 3 ? kRainy : kSunny;
    };
    MenuState settings;
    // Race 0 runs at the rainy circuit 3 and race 1 at the sunny circuit 5.
    settings.SetI8At(MenuState::kNetworkCircuitsOffset, 3);
    settings.SetI8At(MenuState::kNetworkCircuitsOffset + 1, 5);
    const auto weather = [&](size_t race)
    { return settings.U8At(MenuState::kNetworkWeatherOffset + race); };

    // Rolled (changeable or random): from each circuit's shares; air as for a session.
    for (const uint32_t choice : {3u, 4u})
    {
        // Choices 3 and 4 both roll from the climates; with every draw 0, the all-rain circuit
        // gives rain and the all-sun circuit gives fine.
        settings.SetU32At(MenuState::kNetworkWeatherChoiceOffset, choice);
        RollNetworkWeatherList(settings, climateOf, Script({0}));
        EXPECT_EQ(weather(0), ToIndex(Weather::Rain)) << choice;
        EXPECT_EQ(weather(1), ToIndex(Weather::Fine)) << choice;
    }
    EXPECT_EQ(settings.U8At(MenuState::kNetworkTemperatureOffset + 1), 23);  // (20 + 4) x 0.98
    EXPECT_EQ(settings.U8At(MenuState::kNetworkHumidityOffset + 1), 44);     // (70 - 23) x 0.9496
    EXPECT_EQ(settings.U16At(MenuState::kNetworkPressureOffset + 2), 1020);  // 1000 + 23 - 3
    // Race 0 rolled rain, so its temperature is 16 x 0.98 = 15.68, cut to 15.
    EXPECT_EQ(settings.U8At(MenuState::kNetworkTemperatureOffset), 15);      // (20 - 4) x 0.98
    EXPECT_EQ(weather(2), 0) << "nothing after the list's end";
    EXPECT_EQ(settings.U16At(MenuState::kNetworkPressureOffset + 4), 0);

    // A weather of the three is every race's.
    settings.SetU32At(MenuState::kNetworkWeatherChoiceOffset, ToIndex(Weather::Dull));
    // Dull is one of the three fixed weathers, so both races take it whatever their circuits'
    // shares.
    RollNetworkWeatherList(settings, climateOf, Script({0}));
    EXPECT_EQ(weather(0), ToIndex(Weather::Dull));
    EXPECT_EQ(weather(1), ToIndex(Weather::Dull));
}

TEST(NetworkWeatherList, TheCurrentRacesEntryGoesIntoTheCurrentRaceAndTheShownSessionSlot)
{
    MenuState settings;
    // Network race index 1 selects entry 1 of each network list.
    settings.SetU32At(MenuState::kNetworkRaceIndexOffset, 1);
    settings.SetU8At(MenuState::kNetworkWeatherOffset + 1, 2);
    settings.SetU8At(MenuState::kNetworkTemperatureOffset + 1, 12);
    settings.SetU8At(MenuState::kNetworkHumidityOffset + 1, 90);
    settings.SetU16At(MenuState::kNetworkPressureOffset + 2, 1000);
    // The machine's own session slot holds a sunny day of an earlier race.
    settings.SetU32At(MenuState::kSessionOffset, 3);
    settings.SetU8At(MenuState::kSessionWeatherOffset + 1, 0);
    settings.SetU8At(MenuState::kSessionTemperatureOffset + 1, 34);
    settings.SetU8At(MenuState::kSessionHumidityOffset + 1, 48);
    settings.SetU16At(MenuState::kSessionPressureOffset + 2, 1046);
    CurrentRace race;
    // Entry 1 holds rain, so the race gets full wetness 1.0 along with the entry's temperature,
    // humidity and pressure.
    ApplyNetworkRaceWeather(settings, race);
    EXPECT_EQ(race.weather, Weather::Rain);
    EXPECT_FLOAT_EQ(race.trackWetness, 1.0f);
    EXPECT_FLOAT_EQ(race.conditions.airTemperature, 12.0f);
    EXPECT_FLOAT_EQ(race.conditions.humidity, 90.0f);
    EXPECT_FLOAT_EQ(race.conditions.pressureMmHg, 750.07504f);

    // Session 3 maps to slot 1. After the apply, that slot holds the network entry in place of the
    // earlier sunny day at 34 degrees, while the session number stays 3.
    const RaceAir shown = SessionAir(settings, 3);
    EXPECT_EQ(shown.weather, 2);
    EXPECT_EQ(shown.temperature, 12);
    EXPECT_EQ(shown.humidity, 90);
    EXPECT_EQ(shown.pressureMbar, 1000);
    EXPECT_EQ(settings.U32At(MenuState::kSessionOffset), 3u);
}

TEST(CurrentCircuit, TheGivenOneOrTheSettingsChoiceWithItsStem)
{
    // The global record is reset, so the settings' circuit is 11 and nothing else is set.
    g_menuState = MenuState();
    g_menuState.SetU32At(MenuState::kCircuitOffset, 11);
    struct Case
    {
        int32_t asked;
        CircuitId circuit;
        std::string_view stem;
    };
    for (const Case& c :
         {Case{-1, CircuitId::Bruenn, "Bruenn"}, Case{0, CircuitId::ShahAlam, "ShahAlam"},
          Case{14, CircuitId::Pi, "PI"}, Case{17, CircuitId::Netz3, "Netz3"},
          Case{18, CircuitId::Bruenn, "Bruenn"}})
    {
        // An asked index of -1 or 18, outside 0 to 17, takes the settings' circuit 11 and its
        // stem; an index in range is used as given. The stem need not match the enum's spelling,
        // as PI for Pi shows.
        SetCurrentCircuit(c.asked);
        EXPECT_EQ(g_circuitIndex, c.circuit) << c.asked;
        EXPECT_EQ(g_circuitName, c.stem) << c.asked;
    }
}
}  // namespace
