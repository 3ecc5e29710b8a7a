// The demo installation's circuit texts: the lap records its circuit pages show and the
// simulated sessions ride are what the kit's own computer riders nearly ride.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/menu/DemoMenu.h"
#include "kit/race/CircuitGenerator.h"
#include "kit/race/DemoCircuits.h"
#include "kit/race/HeadlessRace.h"

namespace
{
constexpr uint32_t kProfessional = 0;  // the level whose computer riders ride fastest

// On the demo circuit in every class: the best lap of a field at the Professional level comes
// within 3 % of the record and does not beat it.
TEST(DemoLapRecordTest, TheFieldAtTheTopLevelNearlyRidesTheRecordOfItsClass)
{
    const std::vector<kit::CircuitText> texts = kit::DemoCircuitTexts();
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        std::string error;
        const std::optional<kit::GeneratedCircuit> circuit =
            kit::GenerateCircuit(kit::DemoCircuits()[0].shape, bikeClass, error);
        ASSERT_TRUE(circuit.has_value()) << error;
        kit::HeadlessRaceOptions options;
        options.riders = 25;
        options.laps = 3;
        options.bikeClass = bikeClass;
        options.difficulty = kProfessional;
        kit::HeadlessRace race(options, *circuit);
        race.RunToEnd(options.laps * 15000);
        const uint32_t fieldBest = race.Race().standings.fastestLapMs;
        const auto record = static_cast<uint32_t>(texts[0].lapRecords[ToIndex(bikeClass)].timeMs);
        EXPECT_GE(fieldBest, record) << ToIndex(bikeClass);
        EXPECT_LE(fieldBest, record * 103 / 100) << ToIndex(bikeClass);
    }
}
}  // namespace
