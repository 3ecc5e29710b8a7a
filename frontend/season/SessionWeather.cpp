/*
 * Rolls and stores the weather and air of a weekend's session slots and of each race in the
 * network circuit list, and copies a stored slot or race into the current race. RollSessionWeather
 * writes each slot's weather byte first. RollWeatherConditions then reads those bytes back to roll
 * temperature, humidity and pressure, so the weather must be stored before the air is rolled.
 * ApplySessionWeather and ApplyNetworkRaceWeather read the stored bytes through SessionAir or
 * NetworkRaceAir and convert them in ApplyAir, where a weather byte at or past kWeatherCount
 * becomes Fine.
 */
#include "frontend/season/SessionWeather.h"

#include <algorithm>
#include <array>

namespace
{
constexpr double kRollUnitsPerPercent = 327.68;  // 0x8000 / 100
// Pressure is stored in mbar and handed to the race in mmHg, so 1013 mbar becomes about 759.8.
constexpr float kMmHgPerMbar = 0.75007504f;
// These bounds are applied after the random scale in RollAir, and the stored byte truncates them,
// so 32.45 is stored as 32.
constexpr double kLowestHumidity = 32.45;
constexpr double kHighestHumidity = 99.0;

// Any stored byte at or past kWeatherCount is read as Fine rather than cast to an out-of-range
// enum.
Weather WeatherOfSlot(const MenuState& settings, size_t slot)
{
    const uint8_t weather = settings.U8At(MenuState::kSessionWeatherOffset + slot);
    return weather < kWeatherCount ? static_cast<Weather>(weather) : Weather::Fine;
}

// Stores the value as one byte with no range check, so callers that read slots must map bad values
// themselves.
void SetSlotWeather(MenuState& settings, size_t slot, uint32_t weather)
{
    settings.SetU8At(MenuState::kSessionWeatherOffset + slot, static_cast<uint8_t>(weather));
}

// Below sunBelow is Fine, from rainFrom up is Rain, and anything between is Dull. With sunPercent
// 40 and rainPercent 25, sunBelow is 13107 and rainFrom 24576, so roll 10000 is Fine, 20000 Dull
// and 30000 Rain. When the two shares add past 100, the Fine test runs first and takes the
// overlap.
Weather RolledWeather(int roll, const CircuitClimate& climate)
{
    const int sunBelow = static_cast<int>(climate.sunPercent * kRollUnitsPerPercent);
    const int rainFrom = static_cast<int>((100 - climate.rainPercent) * kRollUnitsPerPercent);
    if (roll < sunBelow)
    {
        return Weather::Fine;
    }
    return roll >= rainFrom ? Weather::Rain : Weather::Dull;
}

// These modes take the menu's chosen weather instead of rolling on their first roll (kind 0).
bool RollsOnlyLater(GameMode mode)
{
    return mode == GameMode::TestRide || mode == GameMode::Race || mode == GameMode::NetworkRace ||
           mode == GameMode::GhostRace;
}

// Clamps to 0..highest before narrowing, so a negative result stores 0 and a large one stores the
// type's top value, and the cast drops the fraction.
template <typename T>
T StoredValue(double value, T highest)
{
    return static_cast<T>(std::clamp(value, 0.0, static_cast<double>(highest)));
}
}  // namespace

// Sessions 0 and 1 map to slot 0, sessions 2 and 3 to slot 1, and session 4 onward to slot 2, so
// slot 3 is never returned.
size_t WeatherSlotOfSession(uint32_t session)
{
    return std::min<size_t>(session / 2, 2);
}

void RollSessionWeather(MenuState& settings, GameMode mode, uint32_t kind, size_t circuit,
                        const CircuitClimate& climate, const RandomSource& random)
{
    const uint8_t persistency = settings.U8At(MenuState::kWeatherPersistencyOffset);
    // Fixed weather copies the chosen byte unchanged into every slot, whatever the kind.
    if ((kind == 0 && RollsOnlyLater(mode)) || persistency == kWeatherFixed)
    {
        const uint8_t chosen = settings.U8At(MenuState::kWeatherOffset);
        for (size_t slot = 0; slot < MenuState::kSessionSlotCount; ++slot)
        {
            SetSlotWeather(settings, slot, chosen);
        }
    }
    else
    {
        for (size_t slot = 0; slot < MenuState::kSessionSlotCount; ++slot)
        {
            // One draw per slot is taken in both branches, even though kind 2 and above uses it
            // only in slot 0. The draws left for the air rolls therefore follow the same count.
            const int roll = random() & 0x7FFF;
            if (kind >= 2)
            {
                // Slot 0 is offset by the roll and the others by their slot number, so circuit 4,
                // slot 2 stores (4 + 2) % kWeatherCount.
                SetSlotWeather(
                    settings, slot,
                    (circuit + (slot == 0 ? static_cast<size_t>(roll) : slot)) % kWeatherCount);
            }
            else
            {
                SetSlotWeather(settings, slot, ToIndex(RolledWeather(roll, climate)));
            }
        }
        // Constant weather keeps the rolled slot 0 and copies it over slots 1 onward, although
        // those slots' draws were still taken.
        if (persistency == kWeatherConstant)
        {
            for (size_t slot = 1; slot < MenuState::kSessionSlotCount; ++slot)
            {
                SetSlotWeather(settings, slot, ToIndex(WeatherOfSlot(settings, 0)));
            }
        }
    }
    // Runs in both branches after the weather bytes are stored, because each slot's air depends on
    // that slot's weather.
    RollWeatherConditions(settings, climate, random);
}

namespace
{
struct RolledAir
{
    uint8_t temperature;
    uint8_t humidity;
    uint16_t pressureMbar;
};

// Three values are drawn in a fixed order: temperature, then humidity, then pressure. Humidity and
// pressure depend on the temperature already rolled. The temperature scale runs from 3136 *
// 0.0003125 = 0.98 to 3263 * 0.0003125, about 1.02. For example, base 20 and swing 5 in Fine give
// 25 * 0.98..1.02, stored as 24 or 25.
RolledAir RollAir(Weather weather, const CircuitClimate& climate, const RandomSource& random)
{
    const double base = climate.baseTemperatureC;
    const double swing = climate.temperatureSwingC;
    const double temperatureBase = weather == Weather::Fine   ? base + swing
                                   : weather == Weather::Rain ? base - swing
                                                              : base;
    const uint8_t temperature =
        StoredValue<uint8_t>(temperatureBase * (3136 + ((random() >> 5) & 127)) * 0.0003125, 255);

    // In Rain, temperature 15 gives a base of 80, which the 0.95..1.05 scale turns into about
    // 76..84 before the clamp.
    const double humidityBase =
        weather == Weather::Fine   ? static_cast<double>(climate.baseHumidityPercent) - temperature
        : weather == Weather::Rain ? temperature + 65.0
                                   : static_cast<double>(climate.baseHumidityPercent);
    const double humidity =
        std::clamp(humidityBase * (1206 + ((random() >> 3) & 127)) * 0.0007874016, kLowestHumidity,
                   kHighestHumidity);

    const double pressureBase = weather == Weather::Fine ? climate.basePressureMbar + temperature
                                : weather == Weather::Rain
                                    ? climate.basePressureMbar - temperature * 0.5
                                    : static_cast<double>(climate.basePressureMbar);
    // The random term adds between -3 and +4 mbar.
    const uint16_t pressure =
        StoredValue<uint16_t>(pressureBase + ((random() >> 3) & 7) - 3, 0xFFFF);
    return {temperature, static_cast<uint8_t>(humidity), pressure};
}

// Each pressure slot takes two bytes, hence the slot * 2 offset.
void SetSlotAir(MenuState& settings, size_t slot, const RolledAir& air)
{
    settings.SetU8At(MenuState::kSessionTemperatureOffset + slot, air.temperature);
    settings.SetU8At(MenuState::kSessionHumidityOffset + slot, air.humidity);
    settings.SetU16At(MenuState::kSessionPressureOffset + slot * 2, air.pressureMbar);
}
}  // namespace

// Each slot's weather is read through WeatherOfSlot, so an invalid stored byte rolls air as if the
// slot were Fine.
void RollWeatherConditions(MenuState& settings, const CircuitClimate& climate,
                           const RandomSource& random)
{
    for (size_t slot = 0; slot < MenuState::kSessionSlotCount; ++slot)
    {
        SetSlotAir(settings, slot, RollAir(WeatherOfSlot(settings, slot), climate, random));
    }
}

void RollNetworkWeatherList(MenuState& settings, const ClimateOfCircuit& climateOf,
                            const RandomSource& random)
{
    // The 200 draws are discarded before any network roll, so the list's rolls start that far into
    // the generator's sequence.
    constexpr int kDroppedDraws = 200;
    constexpr uint32_t kFirstRolledChoice = 3;
    for (int draw = 0; draw < kDroppedDraws; ++draw)
    {
        random();
    }
    // A choice below 3 is cast to the weather directly, and any other choice rolls per race. The
    // weather draw is taken only when rolling, and it comes before the three air draws.
    const uint32_t choice = settings.U32At(MenuState::kNetworkWeatherChoiceOffset);
    for (size_t race = 0; race < MenuState::kNetworkRaces; ++race)
    {
        const int8_t circuit = settings.I8At(MenuState::kNetworkCircuitsOffset + race);
        // The list ends at the first race with a negative or out-of-range circuit, and that race
        // and every later entry keep their old values.
        if (circuit < 0 || static_cast<size_t>(circuit) >= kCircuitCount)
        {
            return;
        }
        const CircuitClimate& climate = climateOf(static_cast<size_t>(circuit));
        const Weather weather = choice < kFirstRolledChoice
                                    ? static_cast<Weather>(choice)
                                    : RolledWeather(random() & 0x7FFF, climate);
        const RolledAir air = RollAir(weather, climate, random);
        settings.SetU8At(MenuState::kNetworkWeatherOffset + race,
                         static_cast<uint8_t>(ToIndex(weather)));
        settings.SetU8At(MenuState::kNetworkTemperatureOffset + race, air.temperature);
        settings.SetU8At(MenuState::kNetworkHumidityOffset + race, air.humidity);
        settings.SetU16At(MenuState::kNetworkPressureOffset + race * 2, air.pressureMbar);
    }
}

namespace
{
// Wetness comes from a table indexed by the weather index. A weather byte past the enum is applied
// as Fine.
void ApplyAir(const RaceAir& air, CurrentRace& race)
{
    constexpr std::array<float, kWeatherCount> kWetness = {0.0f, 0.65f, 1.0f};
    race.weather = air.weather < kWeatherCount ? static_cast<Weather>(air.weather) : Weather::Fine;
    race.trackWetness = kWetness[ToIndex(race.weather)];
    race.conditions.airTemperature = air.temperature;
    race.conditions.humidity = air.humidity;
    race.conditions.pressureMmHg = air.pressureMbar * kMmHgPerMbar;
}
}  // namespace

RaceAir SessionAir(const MenuState& settings, uint32_t session)
{
    const size_t slot = WeatherSlotOfSession(session);
    return {settings.U8At(MenuState::kSessionWeatherOffset + slot),
            settings.U8At(MenuState::kSessionTemperatureOffset + slot),
            settings.U8At(MenuState::kSessionHumidityOffset + slot),
            settings.U16At(MenuState::kSessionPressureOffset + slot * 2)};
}

// The stored race index is clamped to the last entry, so a stale index reads the final race.
RaceAir NetworkRaceAir(const MenuState& settings)
{
    const size_t entry = std::min<size_t>(settings.U32At(MenuState::kNetworkRaceIndexOffset),
                                          MenuState::kNetworkRaces - 1);
    return {settings.U8At(MenuState::kNetworkWeatherOffset + entry),
            settings.U8At(MenuState::kNetworkTemperatureOffset + entry),
            settings.U8At(MenuState::kNetworkHumidityOffset + entry),
            settings.U16At(MenuState::kNetworkPressureOffset + entry * 2)};
}

void ApplySessionWeather(const MenuState& settings, uint32_t session, CurrentRace& race)
{
    ApplyAir(SessionAir(settings, session), race);
}

// Uses the slot of the session stored in the settings. The entry's weather byte is copied raw into
// that slot, while the race itself gets Fine for an invalid byte.
void ApplyNetworkRaceWeather(MenuState& settings, CurrentRace& race)
{
    const RaceAir air = NetworkRaceAir(settings);
    const size_t slot = WeatherSlotOfSession(settings.U32At(MenuState::kSessionOffset));
    SetSlotWeather(settings, slot, air.weather);
    SetSlotAir(settings, slot, {air.temperature, air.humidity, air.pressureMbar});
    ApplyAir(air, race);
}
