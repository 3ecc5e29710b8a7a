/*
 * Exercises StartSession, which prepares a RaceContext and a MenuState for one session and returns
 * a SessionStart summary. The fixture gives each test a test directory, a RaceContext, and
 * settings for the player, class, circuit 11, level and one weather slot. Each test sets the game
 * mode and a few bytes, then calls StartSession with a time of day and an optional data archive.
 * It then checks the summary, the field written into the bikes and standings, and what the start
 * wrote back into the settings. Several tests call StartSession repeatedly on one fixture, so they
 * also check what each start resets and what it keeps.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/archive/CprArchive.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/SessionField.h"
#include "frontend/season/SessionStart.h"
#include "frontend/season/WeekendSessions.h"
#include "frontend/season/WeekendStart.h"
#include "kit/CprWriter.h"
#include "kit/race/CircuitGenerator.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "race/BikeSetupImage.h"
#include "race/RacingLineFile.h"
#include "tests/support/TestDirectory.h"

namespace
{
constexpr uint32_t kPlayer = 20;

class SessionStartTest : public testing::Test
{
protected:
    // Class index 1 is the 250 class and circuit 11 is named "Bruenn", as the first test asserts;
    // weather slot 2 set to 2 gives the rain the championship race test expects.
    SessionStartTest()
    {
        race->playerRider = kPlayer;
        settings.SetU32At(MenuState::kBikeClassOffset, 1);
        settings.SetU32At(MenuState::kPlayerRiderOffset, kPlayer);
        settings.SetU32At(MenuState::kCircuitOffset, 11);
        settings.SetU8At(MenuState::kLevelOffset, 1);
        settings.SetU8At(MenuState::kSessionWeatherOffset + 2, 2);
    }

    void SetMode(GameMode mode) { settings.SetU32At(MenuState::kGameModeOffset, ToIndex(mode)); }

    TestDirectory directory;
    // Kept on the heap and reused by every StartSession call within a test.
    std::unique_ptr<RaceContext> race = std::make_unique<RaceContext>("system.cpr");
    MenuState settings;
};

TEST_F(SessionStartTest, SingleRaceSetsTheCurrentRaceAndTrimsTheField)
{
    SetMode(GameMode::Race);
    settings.SetU32At(MenuState::kOpponentsOffset, 4);
    settings.SetU32At(MenuState::kGridPositionOffset, 10);
    // The third argument is the time of day the session is seeded from; the same value gives the
    // same field, as OneTimeOfDayOneField checks.
    const SessionStart start = StartSession(*race, settings, 1000, nullptr, nullptr);

    EXPECT_TRUE(start.isRace);
    // The grid position of 10, not the four opponents, sets the field: the riders on places 1..10
    // ride.
    EXPECT_EQ(start.fieldSize, 10u);
    EXPECT_EQ(race->current.bikeClass, BikeClass::Class250);
    EXPECT_EQ(race->current.circuitName, "Bruenn");
    EXPECT_EQ(race->current.difficulty, 1u);
    EXPECT_EQ(race->race.totalLaps, 5);
    EXPECT_EQ(race->bikes[kPlayer].raceStatus, 0u);
    EXPECT_EQ(race->standings.gridOrder[kPlayer], 10);
    uint32_t riding = 0;
    uint32_t last = 0;
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        const bool rides = race->standings.gridOrder[rider] <= 10;
        // Status 0 for the player, 9 for a computer rider in the field and 5 for a rider left out;
        // the session ranks are -1 and -8 in the same way.
        EXPECT_EQ(race->bikes[rider].raceStatus, rides ? (rider == kPlayer ? 0u : 9u) : 5u);
        EXPECT_EQ(race->standings.sessionRanks[rider], rides ? -1 : -8);
        if (!rides)
        {
            EXPECT_EQ(race->bikes[rider].flags, kLeftOutFlags);
        }
        riding += rides;
        // last ends as the highest rider number on the grid, and riderCount must be one above it.
        last = rides ? rider : last;
    }
    EXPECT_EQ(riding, 10u);
    EXPECT_EQ(race->current.riderCount, last + 1);
}

TEST_F(SessionStartTest, ASingleRaceAfterATestRideRidesTheFullField)
{
    SetMode(GameMode::TestRide);
    // The test ride leaves every other rider flagged as left out; the race after it must clear all
    // those flags.
    StartSession(*race, settings, 1000, nullptr, nullptr);
    SetMode(GameMode::Race);
    settings.SetU32At(MenuState::kOpponentsOffset, 25);
    const SessionStart start = StartSession(*race, settings, 2000, nullptr, nullptr);

    EXPECT_EQ(start.fieldSize, 26u);
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        EXPECT_EQ(race->bikes[rider].flags, 0u) << "rider " << rider;
    }
}

TEST_F(SessionStartTest, EverySessionTakesTheSettingsOptions)
{
    settings.SetU8At(MenuState::kAccidentsInactiveOffset, 1);
    settings.SetU8At(MenuState::kEngineTuningOffset, 1);
    settings.SetU8At(MenuState::kOpponentBehaviourOffset, 0);
    for (const GameMode mode : {GameMode::TestRide, GameMode::Race, GameMode::GrandPrix,
                                GameMode::Championship, GameMode::NetworkRace, GameMode::GhostRace})
    {
        SCOPED_TRACE(ToIndex(mode));
        SetMode(mode);
        // Cleared before each start, so the 81 has to come from this start and not the one before.
        race->race.cautionDistanceSq = 0.0f;
        const SessionOptions options =
            StartSession(*race, settings, 1000, nullptr, nullptr).options;
        EXPECT_TRUE(options.race.fallsEnabled);
        EXPECT_FALSE(options.race.engineConditions);
        // Behaviour 0 gives 81, the smallest of the distances tested; the cautious settings below
        // give 225 and 400.
        EXPECT_EQ(race->race.cautionDistanceSq, 81.0f) << "aggressive opponents come close";
    }
}

TEST_F(SessionStartTest, CautiousOpponentsKeepFurtherClearThanNormalOnes)
{
    SetMode(GameMode::Race);
    for (const auto& [behaviour, distanceSq] :
         {std::pair<uint8_t, float>{1, 225.0f}, {2, 400.0f}, {7, 400.0f}})
    {
        settings.SetU8At(MenuState::kOpponentBehaviourOffset, behaviour);
        StartSession(*race, settings, 1000, nullptr, nullptr);
        EXPECT_EQ(race->race.cautionDistanceSq, distanceSq);
    }
}

TEST_F(SessionStartTest, TestRideThePlayerAlone)
{
    SetMode(GameMode::TestRide);
    const SessionStart start = StartSession(*race, settings, 1000, nullptr, nullptr);
    EXPECT_FALSE(start.isRace);
    EXPECT_EQ(start.fieldSize, 1u);
    EXPECT_EQ(race->bikes[kPlayer].raceStatus, 1u);
    EXPECT_EQ(race->bikes[3].raceStatus, kStatusNotTakingPart);
    // riderCount covers the rider numbers up to the player's: 20 + 1 = 21.
    EXPECT_EQ(race->current.riderCount, kPlayer + 1);
}

TEST_F(SessionStartTest, AGhostRaceRidesWithItsGhostOnlyOnceOneIsLoaded)
{
    SetMode(GameMode::GhostRace);
    const SessionStart alone = StartSession(*race, settings, 1000, nullptr, nullptr);
    EXPECT_FALSE(alone.withGhost);
    EXPECT_EQ(alone.fieldSize, 1u);

    LapRecord lap;
    // lap is a local, so the record is detached again at the end of the test.
    race->race.ghostRecord = &lap;
    race->race.ghostTag = 3;
    const SessionStart ghost = StartSession(*race, settings, 1000, nullptr, nullptr);
    EXPECT_TRUE(ghost.withGhost);
    EXPECT_FALSE(ghost.isRace);
    EXPECT_EQ(ghost.fieldSize, 2u);
    // The ghost takes the first slot after the player's: rider 0 beside player 20.
    EXPECT_EQ(race->standings.gridOrder[kPlayer], 1);
    EXPECT_EQ(race->standings.gridOrder[0], 2);
    EXPECT_NE(race->bikes[0].raceStatus, kStatusNotTakingPart);

    SetMode(GameMode::TestRide);
    // Starting a test ride switches the ghost off again.
    EXPECT_FALSE(StartSession(*race, settings, 1000, nullptr, nullptr).withGhost);
    EXPECT_EQ(race->race.ghostTag, RaceAi::kNoGhost) << "outside a ghost race the ghost is off";
    race->race.ghostRecord = nullptr;
}

TEST_F(SessionStartTest, TimedSessionsRideHalfAnHourOrTwelveLapsFromBehindTheLineOrFromThePitLane)
{
    SetMode(GameMode::GrandPrix);
    settings.SetU32At(MenuState::kOpponentsOffset, 6);
    // The defaults: a 1800 s session of 33 laps with a flying start.
    SessionStart start = StartSession(*race, settings, 1000, nullptr, nullptr);
    EXPECT_FALSE(start.isRace);
    EXPECT_EQ(start.sessionSeconds, 1800.0f);
    EXPECT_EQ(start.laps, 33);
    EXPECT_TRUE(start.flyingStart) << "the start point \"Versetzt\" by default";
    // Training length 1 gives 3600 s and 12 laps, in both the summary and the race.
    settings.SetU32At(MenuState::kTrainingLengthOffset, 1);
    settings.SetU8At(MenuState::kStartPointOffset, 0);
    start = StartSession(*race, settings, 1000, nullptr, nullptr);
    EXPECT_EQ(start.sessionSeconds, 3600.0f);
    EXPECT_EQ(start.laps, 12);
    EXPECT_EQ(race->race.totalLaps, 12);
    EXPECT_FALSE(start.flyingStart);
    // Without a data archive no racing line was read: the session must not be ridden.
    EXPECT_FALSE(start.lineRead);
}

TEST_F(SessionStartTest, ACircuitWhoseLineCannotBeReadIsNotToBeRidden)
{
    // A data archive with the first circuit's line for the class (both levels) and no other.
    std::string error;
    // A generated demo circuit supplies a real racing line to store in the archive.
    auto circuit = kit::GenerateCircuit(kit::DemoCircuitShape(), BikeClass::Class250, error);
    ASSERT_TRUE(circuit) << error;
    const std::vector<uint8_t> line = EncodeRacingLineFile(*circuit->line, circuit->head);
    kit::CprWriter writer;
    for (const char* name : {"Streckendaten/ShahAlam1.wgf", "Streckendaten/ShahAlam4.wgf"})
    {
        ASSERT_TRUE(writer.Add(name, line, kit::MemberStorage::Stored, error)) << error;
    }
    const std::vector<uint8_t> bytes = writer.Build();
    // The archive is written as a file in the test directory and opened from there.
    directory.WriteFile("data.cpr", std::string(bytes.begin(), bytes.end()));
    CprArchive archive;
    ASSERT_TRUE(archive.Open("data.cpr", false));

    SetMode(GameMode::Race);
    settings.SetU32At(MenuState::kCircuitOffset, 0);
    // Circuit 0 has its line in the archive, so the read succeeds and the node count matches the
    // generated line.
    EXPECT_TRUE(StartSession(*race, settings, 1000, &archive, nullptr).lineRead);
    const uint16_t nodes = race->race.nodeCount;
    EXPECT_EQ(nodes, circuit->line->nodeCount);
    settings.SetU32At(MenuState::kCircuitOffset, 11);
    EXPECT_FALSE(StartSession(*race, settings, 1000, &archive, nullptr).lineRead);
    EXPECT_EQ(race->race.nodeCount, nodes) << "the race object still holds the last line";
}

TEST_F(SessionStartTest, ChampionshipRaceRidesTheFieldInTheRacesWeather)
{
    SetMode(GameMode::Championship);
    settings.SetU32At(MenuState::kOpponentsOffset, 9);
    settings.SetU32At(MenuState::kCircuitOffset, 0);
    // The first session of the first round picks the field and stores it in the field mask.
    StartSession(*race, settings, 5000, nullptr,
                 nullptr);  // the first round's first session: the field
    const uint32_t field = settings.U32At(MenuState::kFieldMaskOffset);
    settings.SetU32At(MenuState::kSessionOffset, kRaceSession);
    const SessionStart start = StartSession(*race, settings, 6000, nullptr, nullptr);

    EXPECT_TRUE(start.isRace);
    EXPECT_EQ(start.session, kRaceSession);
    // Nine opponents plus the player.
    EXPECT_EQ(start.fieldSize, 10u);
    EXPECT_EQ(settings.U32At(MenuState::kFieldMaskOffset), field) << "the field stays";
    EXPECT_EQ(race->current.weather, Weather::Rain) << "the race rides the third slot";
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        const bool inField = (field >> rider) & 1;
        EXPECT_EQ(race->bikes[rider].raceStatus, inField ? (rider == kPlayer ? 0u : 9u) : 5u);
    }
}

TEST_F(SessionStartTest, OneTimeOfDayOneField)
{
    SetMode(GameMode::GrandPrix);
    settings.SetU32At(MenuState::kOpponentsOffset, 6);
    // Copied before either start, so both starts begin from identical settings.
    MenuState again = settings;
    StartSession(*race, settings, 777, nullptr, nullptr);
    const std::array<int32_t, 26> grid = race->standings.gridOrder;
    StartSession(*race, again, 777, nullptr, nullptr);
    EXPECT_EQ(race->standings.gridOrder, grid);
    // The settings written back by the two starts must match as well.
    EXPECT_EQ(again, settings);
}

TEST_F(SessionStartTest, ATestRideOrASingleRaceIsItsOwnField)
{
    SetMode(GameMode::TestRide);
    StartSession(*race, settings, 1000, nullptr, nullptr);
    // A test ride's field is the player alone: bit 20 and no other.
    EXPECT_EQ(settings.U32At(MenuState::kFieldMaskOffset), 1u << kPlayer);

    SetMode(GameMode::Race);
    settings.SetU32At(MenuState::kOpponentsOffset, 4);
    settings.SetU32At(MenuState::kGridPositionOffset, 7);
    StartSession(*race, settings, 2000, nullptr, nullptr);
    uint32_t onGrid = 0;
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        // Collects the bits of the riders on places 1..7, that is the player's place and those
        // ahead of it.
        onGrid |= race->standings.gridOrder[rider] <= 7 ? 1u << rider : 0u;
    }
    EXPECT_EQ(settings.U32At(MenuState::kFieldMaskOffset), onGrid);
    EXPECT_NE(onGrid & 1u << kPlayer, 0u);
}

// The menus' free choice and the five choices they allow stay locked while a weekend runs.
TEST_F(SessionStartTest, AWeekendLocksTheMenusChoices)
{
    for (const auto& [mode, locked] : {std::pair{GameMode::TestRide, false},
                                       {GameMode::Race, false},
                                       {GameMode::GrandPrix, true},
                                       {GameMode::Championship, true}})
    {
        SCOPED_TRACE(ToIndex(mode));
        SetMode(mode);
        // Bytes 36..41 are set to 1 before each start; a weekend mode must reset all six to 0,
        // while the other modes keep them.
        for (size_t offset = 36; offset <= 41; ++offset)
        {
            settings.SetU8At(offset, 1);
        }
        StartSession(*race, settings, 1000, nullptr, nullptr);
        for (size_t offset = 36; offset <= 41; ++offset)
        {
            EXPECT_EQ(settings.U8At(offset), locked ? 0 : 1) << offset;
        }
    }
}

// Before a weekend's race each rider's best qualifying time goes to the grid; a practice time
// (an hour more) and no time show nothing, and the next session start clears them.
TEST_F(SessionStartTest, TheRaceGridShowsTheWeekendsQualifyingTimes)
{
    SetMode(GameMode::GrandPrix);
    settings.SetU32At(MenuState::kOpponentsOffset, 9);
    StartSession(*race, settings, 5000, nullptr, nullptr);
    // Weekend bests are 32-bit values, 4 bytes per rider from kWeekendBestOffset.
    settings.SetU32At(MenuState::kWeekendBestOffset + 4 * 3, 95250);
    settings.SetU32At(MenuState::kWeekendBestOffset + 4 * 4, 3600000 + 90000);
    settings.SetU32At(MenuState::kWeekendBestOffset + 4 * kPlayer, 3599999);
    settings.SetU32At(MenuState::kSessionOffset, kRaceSession);
    StartSession(*race, settings, 6000, nullptr, nullptr);
    const auto text = [&](uint32_t rider)
    { return std::string(race->race.resultSlots[rider].data()); };
    // 95250 ms is 1 min 35 s 250 ms. 3599999 is the largest time shown, 59:59:999, while 3690000,
    // an hour on top of a 90 s lap, shows nothing.
    EXPECT_EQ(text(3), "01:35:250");
    EXPECT_EQ(text(kPlayer), "59:59:999");
    EXPECT_EQ(text(4), "") << "a practice time";
    EXPECT_EQ(text(5), "") << "no time";

    SetMode(GameMode::TestRide);
    // Any next start, here a test ride, empties the slots.
    StartSession(*race, settings, 7000, nullptr, nullptr);
    EXPECT_EQ(text(3), "");
}

TEST_F(SessionStartTest, ANetworkRaceGetsNoFieldHere)
{
    SetMode(GameMode::NetworkRace);
    EXPECT_EQ(StartSession(*race, settings, 1, nullptr, nullptr).fieldSize, 0u);
}

// The head of the player's lap files: the circuit, class, level and rider ridden, and the
// weather and air of the session's slot, or of the network race's entry in its list.
TEST_F(SessionStartTest, ThePlayersLapsAreFiledUnderTheSessionRidden)
{
    SetMode(GameMode::GrandPrix);
    settings.SetU32At(MenuState::kSessionOffset, 2);  // rides slot 1
    settings.SetU8At(MenuState::kSessionWeatherOffset + 1, 1);
    settings.SetU8At(MenuState::kSessionTemperatureOffset + 1, 24);
    settings.SetU8At(MenuState::kSessionHumidityOffset + 1, 61);
    // Pressures are 16-bit values, so slot 1 lies at offset +2.
    settings.SetU16At(MenuState::kSessionPressureOffset + 2, 1009);
    StartSession(*race, settings, 1000, nullptr, nullptr);
    // The header takes circuit 11, the player, and slot 1's weather 1, pressure 1009, temperature
    // 24 and humidity 61.
    EXPECT_EQ(race->lapHeader, (LapHeader{11, 1, 1, kPlayer, 1, 1009, 24, 61}));

    SetMode(GameMode::NetworkRace);
    // Entry 1 of the network lists supplies circuit 13, weather 2, temperature 28, humidity 90 and
    // the pressure at +2 for its 16-bit slot.
    settings.SetU32At(MenuState::kNetworkRaceIndexOffset, 1);
    settings.SetI8At(MenuState::kNetworkCircuitsOffset + 1, 13);
    settings.SetU8At(MenuState::kNetworkWeatherOffset + 1, 2);
    settings.SetU8At(MenuState::kNetworkTemperatureOffset + 1, 28);
    settings.SetU8At(MenuState::kNetworkHumidityOffset + 1, 90);
    settings.SetU16At(MenuState::kNetworkPressureOffset + 2, 998);
    // The network session's class and strength, not the menu's.
    race->current.bikeClass = BikeClass::Class500;
    race->current.difficulty = 2;
    StartSession(*race, settings, 1000, nullptr, nullptr);
    EXPECT_EQ(race->lapHeader, (LapHeader{13, 2, 0, kPlayer, 2, 998, 28, 90}));
}
}  // namespace

TEST_F(SessionStartTest, TheFieldTakesTheClassSetupsAndThePlayerKeepsHisTunedOne)
{
    SetMode(GameMode::Race);
    settings.SetU32At(MenuState::kOpponentsOffset, 4);
    // With no class setup file in the directory, the start reports the setups as not read.
    EXPECT_FALSE(StartSession(*race, settings, 1000, nullptr, nullptr).setupsRead);

    const BikeSetup standard = kit::ClassStandardSetup(BikeClass::Class250);
    const BikeSetupImage image = EncodeBikeSetup(standard);
    // The standard 250 setup is written under the file name the start then reads, as the true
    // setupsRead below shows.
    directory.WriteFile("Raddaten/250Std.rdf", std::string(image.begin(), image.end()));
    BikeSetup tuned = standard;
    tuned.coolingOpening = standard.coolingOpening + 0.2f;
    race->bikes[kPlayer].setup = tuned;
    // Rider 0 gets the same tuned setup, to show that only the player's is kept.
    race->bikes[0].setup = tuned;
    EXPECT_TRUE(StartSession(*race, settings, 1000, nullptr, nullptr).setupsRead);
    EXPECT_EQ(race->bikes[kPlayer].setup.coolingOpening, tuned.coolingOpening);
    EXPECT_EQ(race->bikes[0].setup.coolingOpening, standard.coolingOpening);
}
