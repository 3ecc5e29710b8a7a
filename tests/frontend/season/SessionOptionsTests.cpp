/*
 * Checks SessionOptionsOf, which turns menu bytes of a MenuState into SessionOptions, and
 * TakeNetworkRaceOptions, which adjusts both the options and the menu bytes for a network race.
 * The first test writes one byte into a fresh MenuState per case and expects the defaults changed
 * only in that case's fields. The second sets the network option bytes and checks the returned
 * options as well as the bytes written back into the settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/season/SessionOptions.h"

namespace
{
// In these menu bytes 0 means on and 1 off, so a byte named "inactive" switches its feature on
// when set to 1.
constexpr uint8_t kOn = 0;  // "Ein"
constexpr uint8_t kOff = 1;

// One case: the byte to write, the value written, and the complete options expected afterwards.
struct OptionCase
{
    const char* name;
    size_t offset;
    uint8_t value;
    SessionOptions expected;
};

// From the defaults (skidding inactive and time penalty "Aus", every other option "Ein"), one
// option changed.
const SessionSwitches kDefaultSwitches{.fallsEnabled = false,
                                       .slideFallsEnabled = true,
                                       .engineDamage = true,
                                       .engineConditions = true,
                                       .detailEffects = true};

// Starts from the defaults with auto centre on and hazard penalties off, and lets the lambda
// change only the fields the case expects to differ; every field not named keeps its default.
SessionOptions Changed(void (*change)(SessionOptions&))
{
    SessionOptions options{
        .race = kDefaultSwitches, .autoCentre = true, .hazardPenaltiesOff = true};
    change(options);
    return options;
}

// Each of the eight fields is compared separately, so a failure names the field that differs.
void ExpectOptions(const SessionOptions& actual, const SessionOptions& expected)
{
    EXPECT_EQ(actual.race.fallsEnabled, expected.race.fallsEnabled);
    EXPECT_EQ(actual.race.slideFallsEnabled, expected.race.slideFallsEnabled);
    EXPECT_EQ(actual.race.engineDamage, expected.race.engineDamage);
    EXPECT_EQ(actual.race.engineConditions, expected.race.engineConditions);
    EXPECT_EQ(actual.race.detailEffects, expected.race.detailEffects);
    EXPECT_EQ(actual.autoCentre, expected.autoCentre);
    EXPECT_EQ(actual.hazardPenaltiesOff, expected.hazardPenaltiesOff);
    EXPECT_EQ(actual.humansCrashOut, expected.humansCrashOut);
}

TEST(SessionOptionsTest, EachOptionSwitchesItsOwnSwitch)
{
    // The first case writes kOn to the auto gear byte, which leaves every option at its default.
    const std::vector<OptionCase> cases = {
        {"defaults", MenuState::kAutoGearOffset, kOn, Changed([](SessionOptions&) {})},
        {"accidents active", MenuState::kAccidentsInactiveOffset, kOff,
         Changed(
             [](SessionOptions& o)
             {
                 // Switching accidents on, that is setting the inactive byte to off, turns on both
                 // falls and humansCrashOut.
                 o.race.fallsEnabled = true;
                 o.humansCrashOut = true;
             })},
        {"skidding inactive", MenuState::kSkiddingInactiveOffset, kOn,
         Changed([](SessionOptions& o) { o.race.slideFallsEnabled = false; })},
        {"no engine failure", MenuState::kEngineFailureOffset, kOff,
         Changed([](SessionOptions& o) { o.race.engineDamage = false; })},
        {"no engine tuning", MenuState::kEngineTuningOffset, kOff,
         Changed([](SessionOptions& o) { o.race.engineConditions = false; })},
        {"no transparency effects", MenuState::kTransparencyOffset, kOff,
         Changed([](SessionOptions& o) { o.race.detailEffects = false; })},
        {"no auto centre", MenuState::kAutoCentreOffset, kOff,
         Changed([](SessionOptions& o) { o.autoCentre = false; })},
        {"time penalty on", MenuState::kTimePenaltyOffset, kOn,
         Changed([](SessionOptions& o) { o.hazardPenaltiesOff = false; })},
    };
    for (const OptionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh MenuState per case, so no byte written by an earlier case carries over.
        MenuState settings;
        settings.SetU8At(c.offset, c.value);
        ExpectOptions(SessionOptionsOf(settings), c.expected);
    }
}

TEST(SessionOptionsTest, ANetworkRaceRidesWithoutTheMachinesOwnSwitchesAndWithItsOptionBytes)
{
    MenuState settings;
    // Accidents are switched on here, yet the network result below has falls off: in a network
    // race the machine's own switches give way.
    settings.SetU8At(MenuState::kAccidentsInactiveOffset, kOff);
    settings.SetU8At(MenuState::kTransparencyOffset, kOff);
    // As the checks below show, the three network option bytes are copied to auto centre, ideal
    // lines and bend indicator: off, off and on.
    settings.SetU8At(MenuState::kNetworkOptionsOffset, kOff);
    settings.SetU8At(MenuState::kNetworkOptionsOffset + 1, kOff);
    settings.SetU8At(MenuState::kNetworkOptionsOffset + 2, kOn);
    // Set off here, so finding it on afterwards proves that the network byte overwrote it.
    settings.SetU8At(MenuState::kBendIndicatorOffset, kOff);
    const SessionOptions options = TakeNetworkRaceOptions(settings, SessionOptionsOf(settings));

    // Only the picture's own switch is kept.
    ExpectOptions(options, {.race = {.fallsEnabled = false,
                                     .slideFallsEnabled = false,
                                     .engineDamage = false,
                                     .engineConditions = false,
                                     .detailEffects = false},
                            .autoCentre = false});
    EXPECT_EQ(settings.U8At(MenuState::kAutoCentreOffset), kOff);
    EXPECT_EQ(settings.U8At(MenuState::kIdealLinesOffset), kOff);
    EXPECT_EQ(settings.U8At(MenuState::kBendIndicatorOffset), kOn);

    // With the first network byte on, the returned options have auto centre on.
    settings.SetU8At(MenuState::kNetworkOptionsOffset, kOn);
    EXPECT_TRUE(TakeNetworkRaceOptions(settings, SessionOptionsOf(settings)).autoCentre);
}
}  // namespace
