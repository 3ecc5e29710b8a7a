// Whole races of computer riders on the demo circuit, headless: the field starts from the
// grid, rides its laps and finishes in an order the standings and their times agree on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/race/HeadlessRace.h"
#include "race/ground/GroundQuery.h"

namespace
{
constexpr uint32_t kRiders = 26;
constexpr uint32_t kLaps = 5;
constexpr uint32_t kStepLimit = 5 * 60 * 25 * kLaps;  // five minutes a lap at most
constexpr uint64_t kOneLapChecksum = 0xC9100C697A2C6388;

struct RaceOutcome
{
    bool finished = false;
    uint64_t checksum = 0;
    uint32_t steps = 0;
    uint32_t lapAdvanceFaults = 0;  // a lap count that moved by more than one at a time
    uint32_t offGroundSteps = 0;    // steps with a wheel off the ground mesh
};

RaceOutcome RunRace(kit::HeadlessRace& race, uint32_t laps)
{
    RaceOutcome outcome;
    std::vector<uint16_t> laps0(race.Riders(), 0);
    while (race.Sim().TicksDone() < kStepLimit * laps / kLaps)
    {
        race.Step();
        for (uint32_t rider = 0; rider < race.Riders(); ++rider)
        {
            const BikeRecord& bike = race.Race().bikes[rider];
            if (bike.timedLap != laps0[rider])
            {
                outcome.lapAdvanceFaults += bike.timedLap != laps0[rider] + 1 ? 1 : 0;
                laps0[rider] = bike.timedLap;
            }
            if (!bike.IsDown() &&
                (bike.frontSurface.surfaceClass == -1 || bike.rearSurface.surfaceClass == -1))
            {
                ++outcome.offGroundSteps;
            }
        }
        if (race.AllDone())
        {
            outcome.finished = true;
            break;
        }
    }
    outcome.checksum = race.Checksum();
    outcome.steps = race.Sim().TicksDone();
    return outcome;
}

kit::HeadlessRaceOptions FullField()
{
    kit::HeadlessRaceOptions options;
    options.riders = kRiders;
    options.laps = kLaps;
    return options;
}

TEST(WholeRaceTest, TheFullFieldFinishesFiveLapsInAnOrderItsTimesAgreeWith)
{
    kit::HeadlessRace race(FullField());
    const RaceOutcome outcome = RunRace(race, kLaps);
    ASSERT_TRUE(outcome.finished) << "after " << outcome.steps << " steps";
    EXPECT_EQ(outcome.lapAdvanceFaults, 0u);
    EXPECT_EQ(outcome.offGroundSteps, 0u);

    const RaceStandings& standings = race.Race().standings;
    std::vector<std::pair<float, uint32_t>> byTime;
    for (uint32_t rider = 0; rider < kRiders; ++rider)
    {
        const BikeRecord& bike = race.Race().bikes[rider];
        EXPECT_EQ(bike.raceStatus, 10u) << "rider " << rider;
        EXPECT_EQ(bike.timedLap, kLaps + 1) << "rider " << rider;
        ASSERT_GT(standings.sessionTimes[rider], 0.0f) << "rider " << rider;
        byTime.emplace_back(standings.sessionTimes[rider], rider);
        // Each lap time is the sum of its three sections.
        for (size_t lap = 2; lap <= kLaps; ++lap)
        {
            const auto& split = standings.splitMs[rider];
            EXPECT_NEAR(split[3][lap], split[0][lap] + split[1][lap] + split[2][lap], 3)
                << "rider " << rider << " lap " << lap;
        }
    }
    std::sort(byTime.begin(), byTime.end());
    for (uint32_t place = 0; place < kRiders; ++place)
    {
        EXPECT_EQ(standings.positionTable[place], static_cast<int32_t>(byTime[place].second))
            << "place " << place + 1;
    }
}

// However long the field waits on the grid, a race's time and its first lap run from the
// lights: each rider's session time and lap are those it rode from the start step.
TEST(WholeRaceTest, TheRaceAndItsFirstLapAreTimedFromTheLights)
{
    kit::HeadlessRaceOptions options = FullField();
    options.laps = 1;
    kit::HeadlessRace race(options);
    std::vector<float> flagAt(kRiders, -1.0f);  // race time of the step that took the flag
    while (!race.AllDone() && race.Sim().TicksDone() < kStepLimit)
    {
        race.Step();
        for (uint32_t rider = 0; rider < kRiders; ++rider)
        {
            if (flagAt[rider] < 0.0f && race.Race().bikes[rider].timedLap > options.laps)
            {
                flagAt[rider] = race.RaceSeconds();
            }
        }
    }
    ASSERT_TRUE(race.AllDone());
    constexpr float kLightsOut = kit::HeadlessRace::kStartLightSteps * 0.04f;
    const RaceStandings& standings = race.Race().standings;
    for (uint32_t rider = 0; rider < kRiders; ++rider)
    {
        ASSERT_GT(flagAt[rider], kLightsOut) << "rider " << rider;
        // Less the crossing's lag and the last step on the grid.
        EXPECT_NEAR(standings.sessionTimes[rider], flagAt[rider] - kLightsOut, 0.09f)
            << "rider " << rider;
        EXPECT_NEAR(standings.splitMs[rider][RaceStandings::kLapRow][1],
                    standings.sessionTimes[rider] * 1000.0f, 2.0f)
            << "rider " << rider;
    }
}

TEST(WholeRaceTest, ARaceRepeatsExactlyAndAgainAfterARestart)
{
    kit::HeadlessRaceOptions options = FullField();
    options.laps = 1;
    kit::HeadlessRace first(options);
    const RaceOutcome a = RunRace(first, 1);
    kit::HeadlessRace second(options);
    const RaceOutcome b = RunRace(second, 1);
    second.Restart();
    const RaceOutcome c = RunRace(second, 1);
    ASSERT_TRUE(a.finished);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.checksum, b.checksum);
    EXPECT_EQ(a.checksum, c.checksum);
    // Frozen from the release build: the sanitizer build must ride the same race. A change of
    // the race's arithmetic changes it; freeze the new value then.
    EXPECT_EQ(a.checksum, kOneLapChecksum) << std::hex << a.checksum;
}

TEST(WholeRaceTest, WithFallsAndAttritionTheRaceRepeatsAndEveryRiderEndsInAKnownStatus)
{
    kit::HeadlessRaceOptions options = FullField();
    options.fallsAndAttrition = true;
    kit::HeadlessRace first(options);
    const RaceOutcome a = RunRace(first, kLaps);
    kit::HeadlessRace second(options);
    const RaceOutcome b = RunRace(second, kLaps);
    ASSERT_TRUE(a.finished) << "after " << a.steps << " steps";
    EXPECT_EQ(a.checksum, b.checksum);
    EXPECT_GT(first.RidersOut(), 0u) << "the drop-out schedule took nobody out";

    constexpr int16_t kKnownOut[] = {session_rank::kCrashedOut, session_rank::kRetired,
                                     -4 /* staged crash */,     session_rank::kDisqualified,
                                     -6 /* fallen */,           session_rank::kDroppedOut};
    const RaceStandings& standings = first.Race().standings;
    for (uint32_t rider = 0; rider < kRiders; ++rider)
    {
        const int16_t rank = standings.sessionRanks[rider];
        EXPECT_TRUE(rank >= 0 || std::find(std::begin(kKnownOut), std::end(kKnownOut), rank) !=
                                     std::end(kKnownOut))
            << "rider " << rider << " ends as " << rank;
    }
}
// The demo circuit's pit lane in a race: a rider the drop-out schedule retires rides into the
// pit lane at its entry and stops in its own box, where its crew waits.
TEST(WholeRaceTest, ARetiredRiderRidesDownThePitLaneIntoItsBox)
{
    kit::HeadlessRaceOptions options = FullField();
    options.fallsAndAttrition = true;
    kit::HeadlessRace race(options);
    const RacingLine& line = race.Line();
    ASSERT_LT(line.pitLaneFirstNode, line.pitLaneEndNode);
    std::vector<bool> inBox(kRiders, false);
    while (race.Sim().TicksDone() < kStepLimit && !race.AllDone())
    {
        race.Step();
        for (uint32_t rider = 0; rider < kRiders; ++rider)
        {
            const BikeRecord& bike = race.Race().bikes[rider];
            const uint16_t box = line.startSlots.node[line.startSlots.firstPracticeSlot + rider];
            if (bike.raceStatus == 3 && bike.aiTargetNode == box &&
                bike.positionX == line.nodes[box].x && bike.positionZ == line.nodes[box].z)
            {
                inBox[rider] = true;
            }
        }
    }
    EXPECT_NE(std::find(inBox.begin(), inBox.end(), true), inBox.end());
}
}  // namespace
