/*
 * Measures a generated circuit's top speed by racing the class's highest-performance demo profile
 * alone on it. The race runs on its own copy of the circuit. Each ride sets the reference and then
 * restarts, because Restart restores the line and gears the riders from it. The speed each ride
 * reaches becomes the next ride's reference, and the last one is written into the caller's
 * circuit.
 */
#include "kit/race/TopSpeedRide.h"

#include <algorithm>
#include <vector>

#include "kit/race/DemoRiders.h"
#include "kit/race/HeadlessRace.h"
#include "setup/GearboxTables.h"

namespace kit
{
namespace
{
constexpr uint32_t kRides = 2;
constexpr uint32_t kLaps = 2;
// 2 laps × 10 min × 60 s × 25 steps a second (40 ms a step) = 30000 steps.
constexpr uint32_t kStepLimit = kLaps * 10 * 60 * 25;  // ten minutes a lap
constexpr float kKmhPerMs = 3.6f;

// The index of the first profile with the highest performance.
uint32_t FastestProfile(BikeClass bikeClass)
{
    const std::vector<RiderProfile> riders = DemoRiderProfiles(bikeClass);
    return static_cast<uint32_t>(std::max_element(riders.begin(), riders.end(),
                                                  [](const RiderProfile& a, const RiderProfile& b)
                                                  { return a.performance < b.performance; }) -
                                 riders.begin());
}
}  // namespace

float MeasureTopSpeedReference(GeneratedCircuit& circuit, BikeClass bikeClass)
{
    HeadlessRaceOptions options;
    options.riders = 1;
    options.laps = kLaps;
    options.bikeClass = bikeClass;
    options.firstProfile = FastestProfile(bikeClass);
    HeadlessRace race(options, circuit);
    // The first ride is geared to the class's reference speed, the second to what the first
    // reached.
    float reference = ClassGearingOf(bikeClass).classReferenceSpeed;
    for (uint32_t ride = 0; ride < kRides; ++ride)
    {
        race.SetTopSpeedReference(reference);
        race.Restart();
        race.RunToEnd(kStepLimit);
        // Figures are reset by each Restart, so this is the ride just run, in km/h.
        reference = race.Figures()[0].topSpeed * kKmhPerMs;
    }
    // The headless race changed only its copy, so the result is stored in the caller's circuit
    // here.
    circuit.line->telemetryLimit = reference;
    return reference;
}
}  // namespace kit
