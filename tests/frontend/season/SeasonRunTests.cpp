// Whole Grand Prix weekends and a 15-round championship, headless: every session simulated as
// for a player who rides none, each session seeded by its own time of day as the game seeds
// it at every session start.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <tuple>
#include <vector>

#include "core/util/RuntimeRandom.h"
#include "frontend/season/ChampionshipSave.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/RaceCompletion.h"
#include "frontend/season/WeekendSessions.h"
#include "frontend/season/WeekendStart.h"
#include "kit/race/ClassSetups.h"
#include "race/RaceContext.h"
#include "tests/support/TestDirectory.h"

namespace
{
// Drives the season code headless and checks it against its own recomputation. NewSeason fills a
// MenuState. RunRound steps one weekend session by session through StartWeekendSession and
// SimulateTimedSession up to the race, which CompleteUnriddenRace finishes and EnterRacePlaces
// writes into the championship table. RunChampionshipTo chains rounds, and
// AdvanceChampionshipRound is called between its calls. All state passes through the one
// MenuState, and the random source is reseeded before each session from TimeOfDay, so a season
// depends only on its settings. The tests rebuild grids, places and standings from the stored
// orders, lap times and places and compare them with the library's answers, also across a save and
// a load.
constexpr uint32_t kPlayer = 20;
constexpr BikeClass kClass = BikeClass::Class250;
constexpr CircuitClimate kClimate = {13, 55, 24, 6, 60, 1010};
// Their sum, 31000 + 29000 + 30000 = 90000 ms, equals the reference lap that CompleteUnriddenRace
// uses for the race.
constexpr std::array<int32_t, 3> kReferenceSectors = {31000, 29000, 30000};

// Since 7 and 26 share no factor, (rider * 7) % 26 visits each of 0..25 exactly once, so every
// rider gets a distinct rating from 0.9 to 1.05; rider 4, for example, gives 28 % 26 = 2 and a
// rating of 0.912.
std::array<float, 26> Ratings()
{
    std::array<float, 26> rating{};
    for (uint32_t rider = 0; rider < rating.size(); ++rider)
    {
        rating[rider] = 0.9f + 0.006f * static_cast<float>((rider * 7) % 26);
    }
    return rating;
}

// Built once and shared by the weekend riders, the timed-session simulation and the race's base
// lap times, so all three rate a rider alike.
const std::array<float, 26> kRatings = Ratings();

// The race's result: positions from 1, the classification and the total in s (-1 none).
struct RaceLog
{
    // All three arrays are indexed by rider number, not by place.
    std::array<int32_t, 26> positions{};
    std::array<int16_t, 26> ranks{};
    std::array<float, 26> seconds{};
};

// The race grid as a 1-based place per rider, kept beside the race's result so the tests can check
// the grid after the round.
struct RoundLog
{
    std::array<int32_t, 26> gridForRace{};
    RaceLog race;
};

// A race that nobody rode, completed as the game completes a race left before its end: every
// rider of the field from its grid place through its laps at its base lap time.
RaceLog CompleteUnriddenRace(uint32_t fieldMask, const std::array<int32_t, 26>& grid,
                             Weather weather)
{
    // A fixed lap count and reference lap, so the race's outcome depends only on the grid, the
    // weather and the seeded random source.
    constexpr uint32_t kLaps = 5;
    constexpr int32_t kReferenceLapMs = 90000;
    auto standings = std::make_unique<RaceStandings>();
    // All 26 slots are filled whether or not a rider is in the field; riders outside it are marked
    // not entered rather than dropped.
    standings->ridersInRace = 26;
    std::array<bool, 26> inField{};
    std::array<bool, 26> stopped{};
    std::array<int32_t, 26> baseLapMs{};
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        inField[rider] = ((fieldMask >> rider) & 1) != 0;
        standings->sessionRanks[rider] =
            inField[rider] ? session_rank::kRacing : session_rank::kNotEntered;
        standings->sessionTimes[rider] = -1.0f;
        standings->gridOrder[rider] = grid[rider];
        // grid holds 1-based places, so each entry must lie in 1..26 here; the position table is
        // the grid inverted, mapping place to rider.
        standings->positionTable[static_cast<size_t>(grid[rider] - 1)] =
            static_cast<int32_t>(rider);
        // Negated so that a better grid place gives a larger key: place 1 gives -1, place 13 gives
        // -13.
        standings->sortKey[rider] = -grid[rider];
        for (auto& row : standings->splitMs[rider])
        {
            // -1 marks every split of every lap as not yet ridden.
            row.fill(-1);
        }
        // Each rider's lap comes from the shared 90000 ms reference, the round's weather and the
        // rider's rating, with 0 as the last argument for every rider.
        baseLapMs[rider] = BaseLapMs(kReferenceLapMs, weather, kRatings[rider], 0);
    }
    // stopped stays all false, so the simulation starts with no rider retired.
    CompleteRaceBySimulation(
        *standings, {.laps = kLaps, .inField = inField, .stopped = stopped, .baseLapMs = baseLapMs},
        RuntimeRand);
    // After the simulation the grid order is read back as the finishing positions, alongside the
    // ranks and the totals.
    return {standings->gridOrder, standings->sessionRanks, standings->sessionTimes};
}

// Gives every circuit and session its own seed: circuit 8, session 0 gives 36000000 + 8 * 7919 =
// 36063352, and session 1 adds 104729 to that.
uint32_t TimeOfDay(uint32_t circuit, uint32_t session)
{
    return 36000000 + circuit * 7919 + session * 104729;
}

// One weekend or championship round from its first session through its race.
RoundLog RunRound(MenuState& settings, GameMode mode)
{
    const uint32_t circuit = settings.U32At(MenuState::kCircuitOffset);
    // Session index 99 gives the weather roll a seed of its own, so a round's weather depends only
    // on its circuit.
    RuntimeSeed(TimeOfDay(circuit, 99));
    // The weekend's weather slots are rolled once, before the first session; each session then
    // reads its own slot.
    RollSessionWeather(settings, mode, 1, circuit, kClimate, RuntimeRand);
    const WeekendRiders riders{.bikeClass = kClass, .player = kPlayer, .rating = kRatings};
    RoundLog log;
    // The loop ends only at the race session; each timed session moves the counter on and comes
    // round again.
    for (;;)
    {
        const uint32_t session = settings.U32At(MenuState::kSessionOffset);
        // Reseeded at every session start, as the game does, so the draws of one session cannot
        // shift those of the next.
        RuntimeSeed(TimeOfDay(settings.U32At(MenuState::kCircuitOffset), session));
        const WeekendSessionStart start = StartWeekendSession(
            settings, mode, riders, {.referenceSectorMs = kReferenceSectors}, RuntimeRand);
        const Weather weather = static_cast<Weather>(
            settings.U8At(MenuState::kSessionWeatherOffset + WeatherSlotOfSession(start.session)));
        if (start.session < kRaceSession)
        {
            // Nobody rode: the session holds no times of its own and is simulated.
            const std::array<uint32_t, 26> status = TimedSessionStatus(start.fieldMask, kPlayer);
            SimulateTimedSession(settings, start.session,
                                 {.referenceSectorMs = kReferenceSectors,
                                  .weather = weather,
                                  .raceStatus = status,
                                  .rating = kRatings},
                                 true, RuntimeRand);
            // The counter is advanced from the session just started, so the next pass starts the
            // session after it.
            settings.SetU32At(MenuState::kSessionOffset, start.session + 1);
            continue;
        }
        log.gridForRace = start.positions;
        log.race = CompleteUnriddenRace(start.fieldMask, start.positions, weather);
        std::array<bool, 26> tookPart{};
        for (uint32_t rider = 0; rider < 26; ++rider)
        {
            // Riders outside the field are marked as not having taken part; the test below expects
            // them unplaced.
            tookPart[rider] = ((start.fieldMask >> rider) & 1) != 0;
        }
        EnterRacePlaces(settings, settings.U32At(MenuState::kCircuitOffset), RidersOfClass(kClass),
                        log.race.positions, log.race.ranks, tookPart);
        return log;
    }
}

// Everything not set here stays at its MenuState default, including the circuit, which the caller
// sets; opponents counts the computer riders beside the player, so 12 gives a field of 13 and 25
// the full 26.
MenuState NewSeason(GameMode mode, uint32_t opponents)
{
    MenuState settings;
    settings.SetU32At(MenuState::kBikeClassOffset, ToIndex(kClass));
    settings.SetU32At(MenuState::kPlayerRiderOffset, kPlayer);
    settings.SetU32At(MenuState::kGameModeOffset, ToIndex(mode));
    settings.SetU32At(MenuState::kOpponentsOffset, opponents);
    return settings;
}

uint32_t FieldSize(uint32_t mask)
{
    return static_cast<uint32_t>(std::popcount(mask));
}

TEST(GrandPrixWeekend, TimedSessionsGridAndRaceFollowTheRules)
{
    // Twelve opponents plus the player: the mask must hold 13 bits, the player's among them.
    MenuState settings = NewSeason(GameMode::GrandPrix, 12);
    settings.SetU32At(MenuState::kCircuitOffset, 8);
    const RoundLog log = RunRound(settings, GameMode::GrandPrix);
    const uint32_t mask = settings.U32At(MenuState::kFieldMaskOffset);
    ASSERT_EQ(FieldSize(mask), 13u);
    ASSERT_TRUE((mask >> kPlayer) & 1);

    // Every timed session: the field's computer riders in the order of their lap times.
    for (uint32_t session = 0; session < kTimedSessions; ++session)
    {
        std::vector<uint8_t> riders;
        int32_t previous = 0;
        for (size_t index = 0; index < 26; ++index)
        {
            const uint8_t rider = SessionOrderAt(settings, session, index);
            const SessionTimes times = SessionTimesAt(settings, session, index);
            // 0xFF marks an empty place in a session's order, and its lap time must be -1.
            if (rider == 0xFF)
            {
                EXPECT_EQ(times.lapMs, -1);
                continue;
            }
            // Lap times may tie but never fall along the order; previous starts at 0, which any
            // real lap passes.
            EXPECT_GE(times.lapMs, previous) << "session " << session;
            const int32_t extra =
                times.lapMs - std::accumulate(times.sectorMs.begin(), times.sectorMs.end(), 0);
            // A lap may exceed the sum of its sectors by 0 to 255 ms, no more and never less.
            EXPECT_TRUE(extra >= 0 && extra <= 0xFF) << "the lap is its sectors and a little more";
            previous = times.lapMs;
            riders.push_back(rider);
        }
        std::ranges::sort(riders);
        std::vector<uint8_t> field;
        for (uint8_t rider = 0; rider < 26; ++rider)
        {
            // The player rode no timed session, so he is the one field member missing from every
            // order.
            if (((mask >> rider) & 1) && rider != kPlayer)
            {
                field.push_back(rider);
            }
        }
        EXPECT_EQ(riders, field) << "session " << session;
    }

    // Weekend best: the best lap of any session, practice an hour behind; the race grid from it.
    std::array<uint32_t, 26> best{};
    // 0xFFFFFFFF stands for no time and sorts behind any real lap, so the player, with none, ends
    // at the back.
    best.fill(0xFFFFFFFF);
    for (uint32_t session = 0; session < kTimedSessions; ++session)
    {
        for (size_t index = 0; index < 26; ++index)
        {
            const uint8_t rider = SessionOrderAt(settings, session, index);
            if (rider < 26)
            {
                const uint32_t lap = SessionTimesAt(settings, session, index).lapMs +
                                     (session % 2 == 0 ? 3600000u : 0u);
                best[rider] = std::min(best[rider], lap);
            }
        }
    }
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        EXPECT_EQ(WeekendBest(settings, rider), best[rider]) << "rider " << rider;
        if ((mask >> rider) & 1)
        {
            // ahead counts the field riders with a better best lap or, on an equal lap, a lower
            // rider number; two such riders give grid place 3.
            int32_t ahead = 0;
            for (uint32_t other = 0; other < 26; ++other)
            {
                ahead += ((mask >> other) & 1) && (best[other] < best[rider] ||
                                                   (best[other] == best[rider] && other < rider));
            }
            EXPECT_EQ(log.gridForRace[rider], ahead + 1) << "rider " << rider;
        }
    }
    EXPECT_EQ(log.gridForRace[kPlayer], 13) << "the player rode no session: the back of the field";

    // The race: the field placed 0..12 by their totals, the class's other riders unplaced.
    for (uint32_t rider = 0; rider < RidersOfClass(kClass); ++rider)
    {
        // Places are 0-based, and 8 is this weekend's circuit.
        const uint8_t place = ChampionshipPlace(settings, rider, 8);
        if ((mask >> rider) & 1)
        {
            EXPECT_EQ(place, log.race.positions[rider] - 1);
            for (uint32_t other = 0; other < 26; ++other)
            {
                // Any field rider with a shorter race total must be placed ahead of this one.
                if (((mask >> other) & 1) && log.race.seconds[other] < log.race.seconds[rider])
                {
                    EXPECT_LT(ChampionshipPlace(settings, other, 8), place);
                }
            }
        }
        else
        {
            EXPECT_EQ(place, kUnplaced);
        }
    }
}

// Runs the rounds from the championship's current circuit through the last.
void RunChampionshipTo(MenuState& settings, uint32_t lastRound)
{
    // The loop stops after running lastRound without advancing, so callers advance before the next
    // call; if the circuit is already past lastRound, nothing runs.
    while (settings.U32At(MenuState::kCircuitOffset) <= lastRound)
    {
        RunRound(settings, GameMode::Championship);
        if (settings.U32At(MenuState::kCircuitOffset) < lastRound)
        {
            AdvanceChampionshipRound(settings);
        }
        else
        {
            break;
        }
    }
}

// One rider's row of the recomputed table; best and atLast are 0-based places and stay 0xFF when
// the rider was never placed.
struct Standing
{
    uint32_t rider;
    uint32_t points;
    uint8_t best;
    uint8_t atLast;
};

// The table worked out afresh from the places: points, best place, place at the last round.
std::vector<Standing> StandingsOf(const MenuState& settings)
{
    // Points for 0-based places 0..14; place 15 and beyond, and 0xFF for unplaced, score nothing.
    constexpr std::array<uint32_t, 15> kPoints = {25, 20, 16, 13, 11, 10, 9, 8,
                                                  7,  6,  5,  4,  3,  2,  1};
    std::vector<Standing> table;
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        // best starts at 0xFF so a rider never placed keeps it; atLast is the place at round 14,
        // the last of the fifteen.
        Standing standing{rider, 0, 0xFF, ChampionshipPlace(settings, rider, 14)};
        // All 18 circuit slots are scanned, but only rounds 0..14 hold places; the rest read 0xFF
        // and add nothing.
        for (size_t circuit = 0; circuit < 18; ++circuit)
        {
            const uint8_t place = ChampionshipPlace(settings, rider, circuit);
            standing.points += place < kPoints.size() ? kPoints[place] : 0;
            standing.best = std::min(standing.best, place);
        }
        table.push_back(standing);
    }
    std::ranges::sort(table,
                      [](const Standing& a, const Standing& b)
                      {
                          // With a and b swapped in the points slot, points sort downward while
                          // best, atLast and rider sort upward. At 100 points each, a best place
                          // of 0 beats a best place of 1; equal bests fall to the place at the
                          // last round, then to the lower rider number.
                          return std::tie(b.points, a.best, a.atLast, a.rider) <
                                 std::tie(a.points, b.best, b.atLast, b.rider);
                      });
    return table;
}

TEST(Championship, FifteenRoundsKeepOneFieldAndCrownTheLeader)
{
    MenuState settings = NewSeason(GameMode::Championship, 25);
    settings.SetU32At(MenuState::kCircuitOffset, 15);  // a finished championship starts again
    // RunRound must then wrap circuit 15 back to 0, as the assertion below checks.
    settings.SetU8At(MenuState::kChampionshipOffset + 3, 0);
    RunRound(settings, GameMode::Championship);
    ASSERT_EQ(settings.U32At(MenuState::kCircuitOffset), 0u);
    // The field is chosen in the first round; every later round must keep it.
    const uint32_t mask = settings.U32At(MenuState::kFieldMaskOffset);
    ASSERT_EQ(FieldSize(mask), 26u);
    // Needed between RunChampionshipTo calls, since each call stops at its last round without
    // advancing.
    AdvanceChampionshipRound(settings);
    RunChampionshipTo(settings, 13);
    EXPECT_EQ(settings.U32At(MenuState::kFieldMaskOffset), mask) << "one field throughout";
    EXPECT_FALSE(
        IsChampionshipWon(settings, GameMode::Championship, 13, ChampionshipLeader(settings, 13)))
        << "not over before the last round";
    AdvanceChampionshipRound(settings);
    RunChampionshipTo(settings, 14);

    // Each run round must place all 26 riders exactly once, at 0..25; circuits 15..17 are never
    // run and stay 0xFF.
    for (size_t circuit = 0; circuit < 18; ++circuit)
    {
        std::vector<uint8_t> places;
        for (uint32_t rider = 0; rider < 26; ++rider)
        {
            places.push_back(ChampionshipPlace(settings, rider, circuit));
        }
        std::ranges::sort(places);
        std::vector<uint8_t> expected(26, 0xFF);
        if (circuit <= 14)
        {
            std::iota(expected.begin(), expected.end(), 0);
        }
        EXPECT_EQ(places, expected) << "circuit " << circuit;
    }
    // The library's leader, its winner flag and its points must all agree with the table
    // StandingsOf builds from the places alone.
    const std::vector<Standing> table = StandingsOf(settings);
    const uint32_t champion = table.front().rider;
    EXPECT_EQ(ChampionshipLeader(settings, 14), champion);
    for (const Standing& standing : table)
    {
        EXPECT_EQ(IsChampionshipWon(settings, GameMode::Championship, 14, standing.rider),
                  standing.rider == champion)
            << "rider " << standing.rider;
        EXPECT_EQ(ScoreOfRider(settings, standing.rider, 14).points, standing.points);
    }
    // A strict spread rules out a table in which every rider scored alike.
    EXPECT_GT(table.front().points, table.back().points);
}

TEST(Championship, SavedLoadedAndContinuedEqualsTheUninterruptedOne)
{
    TestDirectory directory;
    std::filesystem::create_directories(kChampionshipSaveFolder);
    MenuState uninterrupted = NewSeason(GameMode::Championship, 20);
    // The reference season: 20 opponents, rounds 0..14 straight through.
    RunChampionshipTo(uninterrupted, 14);

    g_menuState = NewSeason(GameMode::Championship, 20);
    // Rounds 0..6 are run, then the championship is advanced, so the save holds a season about to
    // ride circuit 7.
    RunChampionshipTo(g_menuState, 6);
    AdvanceChampionshipRound(g_menuState);
    g_playerRider = kPlayer;
    g_bikes[kPlayer].setup = kit::ClassStandardSetup(kClass);
    ASSERT_TRUE(SaveChampionship("save/wm/Halbzeit"));

    g_menuState = MenuState();  // the game started again
    ASSERT_TRUE(LoadChampionship("save/wm/Halbzeit"));
    EXPECT_EQ(g_menuState.U32At(MenuState::kCircuitOffset), 7u);
    RunChampionshipTo(g_menuState, 14);
    // Equality shows that the save carried everything the remaining rounds depend on, since each
    // session is reseeded from the settings alone.
    EXPECT_EQ(g_menuState, uninterrupted);

    MenuState again = NewSeason(GameMode::Championship, 20);
    RunChampionshipTo(again, 14);
    EXPECT_EQ(again, uninterrupted) << "one seed, one championship";
}
}  // namespace
