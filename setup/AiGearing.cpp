/*
 * Fits each racing rider's gearing as a race is set up. One gearbox table is built from the bike
 * class, the line's telemetry limit and its line constant, and is then used for every rider. A
 * rider whose status is below kFirstComputerStatus, other than kTestRideStatus, has its own setup
 * adjusted and its ratios reformatted. Every other rider gets the table's automatic choice.
 */
#include "setup/AiGearing.h"

#include <algorithm>

#include "race/RaceContext.h"
#include "setup/GearboxTable.h"

namespace
{
// The hardest level's computer riders are geared for less than the circuit allows.
constexpr float kHardestLevelSpeed = 0.895f;
constexpr uint32_t kHardestLevel = 2;
constexpr uint32_t kTestRideStatus = 3;
constexpr uint32_t kFirstComputerStatus = 5;
}  // namespace

void SetupAiGearing(RaceContext& race)
{
    RaceAiSystem& line = race.race;
    // At difficulty 2 the limit is scaled by 0.895, so a limit of 200 gives 179. Every other level
    // uses the limit unchanged.
    const float speed = line.telemetryLimit *
                        (race.current.difficulty == kHardestLevel ? kHardestLevelSpeed : 1.0f);
    GearboxTable gearbox;
    gearbox.Init(race.current.bikeClass, speed, line.lineConstant);
    // The loop runs to the smaller of the line's rider count and kRiderCount.
    for (uint32_t rider = 0; rider < std::min<uint32_t>(line.riderCount, kRiderCount); ++rider)
    {
        if (line.inRace[rider] == 0)
        {
            continue;
        }
        BikeSetup& setup = race.bikes[rider].setup;
        const uint32_t status = race.bikes[rider].raceStatus;
        // Statuses 0, 1, 2 and 4 take this branch; status 3 and statuses 5 and up go to
        // AutoSelectGearing.
        if (status < kFirstComputerStatus && status != kTestRideStatus)
        {
            gearbox.ApplyGearing(setup);
            gearbox.FormatRatios(setup);
        }
        else
        {
            gearbox.AutoSelectGearing(setup);
        }
    }
}
