/*
 * Checks the pit box list builders, which turn a ListSource into a ResultList of rows with
 * columns, flags, headings and the player's row. ListSource carries a pointer to the live
 * RaceStandings, a pointer to the MenuState that stores the weekend and championship tables, and
 * the rider profiles. The fixture sets up a blank field. RideLaps and Order then fill in lap
 * splits and finishing positions. The stored-table cases instead write the settings through
 * StoreRiderTimes, SortStoredSession, SetChampionshipPlace or ScoreWeekendSession before a builder
 * reads them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frontend/pitbox/PitBoxLists.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/SessionScoring.h"
#include "frontend/season/WeekendSessions.h"

namespace
{
// The player's rider index. It is also used as a bit position in the 32-bit field and other-player
// masks.
constexpr uint32_t kPlayer = 20;

// A session of a small field: names "F. Rider<n>", the standings zeroed with no laps.
class ListsTest : public testing::Test
{
protected:
    // Each rider gets the first name "F<n>" and the last name "Rider<n>". The lists render these
    // as "F. Rider<n>", as the race-results case expects.
    ListsTest()
    {
        for (uint32_t rider = 0; rider < profiles_.size(); ++rider)
        {
            RiderProfile& profile = profiles_[rider];
            std::snprintf(profile.firstName.data(), profile.firstName.size(), "F%u", rider);
            std::snprintf(profile.lastName.data(), profile.lastName.size(), "Rider%u", rider);
        }
        // A split of -1 means "no time". RideLaps' best search skips every value that is not
        // positive.
        for (auto& rider : standings_->splitMs)
        {
            for (auto& row : rider)
            {
                row.fill(-1);
            }
        }
        // Positions that Order does not overwrite stay -1, so only the riders it is given have a
        // place.
        standings_->positionTable.fill(-1);
        // Every rider counts as still racing unless a case sets another rank. This is why an
        // unlisted rank leaves the player unclassified.
        standings_->sessionRanks.fill(session_rank::kRacing);
        ClearWeekend(settings_);
        ClearChampionship(settings_);
        // The source holds pointers into this fixture's own members, so it is only valid while the
        // fixture lives.
        source_.standings = standings_.get();
        source_.settings = &settings_;
        source_.profiles = profiles_;
        source_.player = kPlayer;
        // With 3 laps of 4000 m, a 180000 ms race gives 12 km / 0.05 h = 240 km/h. The
        // classification shows this as "240.00" and the race results as "240.0".
        source_.trackLengthMetres = 4000;
        source_.raceLaps = 3;
    }

    // The rider's laps (ms), a quarter, a third and the rest of each in its sectors 1, 2 and
    // 3, as the standings keep them: rows 1 and 2 for the sectors that end at the timing lines
    // 1 and 2, row 0 for the last, which ends at the start and finish line; entry 0 the best
    // of each row.
    void RideLaps(uint32_t rider, const std::vector<int32_t>& laps)
    {
        // Index 1 of each row is lap 1, because index 0 holds the best of that row.
        auto& rows = standings_->splitMs[rider];
        for (size_t lap = 0; lap < laps.size(); ++lap)
        {
            const int32_t ms = laps[lap];
            // Row 3 keeps the whole lap time as given. A -1 stays -1, and every sector row also
            // becomes -1 for that lap.
            rows[3][lap + 1] = ms;
            rows[1][lap + 1] = ms > 0 ? ms / 4 : -1;
            rows[2][lap + 1] = ms > 0 ? ms / 3 : -1;
            // Sector 3 takes the remainder so the three sectors always add up to the lap. For
            // 65000 the sectors are 16250 + 21666 + 27084.
            rows[0][lap + 1] = ms > 0 ? ms - ms / 4 - ms / 3 : -1;
        }
        // The best is recomputed over every entry of each row, including entries that earlier
        // calls wrote. Calling with an empty list therefore keeps the old bests.
        for (auto& row : rows)
        {
            int32_t best = -1;
            for (size_t lap = 1; lap < row.size(); ++lap)
            {
                // Only positive times compete for the best. A row with none keeps -1 as its best.
                if (row[lap] > 0 && (best < 0 || row[lap] < best))
                {
                    best = row[lap];
                }
            }
            row[0] = best;
        }
    }

    // Only the front of the position table is written, so the caller must pass no more riders than
    // the table holds.
    void Order(const std::vector<int32_t>& riders)
    {
        std::copy(riders.begin(), riders.end(), standings_->positionTable.begin());
    }

    // Lists that hold laps reuse the rider field for lap numbers, as the personal-laps case shows.
    static std::vector<int32_t> Riders(const ResultList& list)
    {
        std::vector<int32_t> riders;
        for (const ListRow& row : list.rows)
        {
            riders.push_back(row.rider);
        }
        return riders;
    }

    std::unique_ptr<RaceStandings> standings_ = std::make_unique<RaceStandings>();
    std::array<RiderProfile, 26> profiles_{};
    MenuState settings_;
    ListSource source_;
};

// -1 and -9 give the same word, as do -4 and -6. The codes -8 and -10 and 0 give empty text.
TEST(ListTexts, StatusWordsAndLapsBehindInBothLanguages)
{
    struct Case
    {
        int32_t code;
        const char* german;
        const char* english;
    };
    for (const Case& c : {Case{-1, "Abbruch", "Abort"}, Case{-2, "Kollision", "Collision"},
                          Case{-3, "Motor", "Motor"}, Case{-4, "Sturz", "Crash"},
                          Case{-5, "Ausschlu\xDF", "Disqualif."}, Case{-6, "Sturz", "Crash"},
                          Case{-7, "Getriebe", "Gearbox"}, Case{-8, "", ""},
                          Case{-9, "Abbruch", "Abort"}, Case{-10, "", ""}, Case{0, "", ""}})
    {
        EXPECT_EQ(StatusWord(Language::German, c.code), c.german) << c.code;
        EXPECT_EQ(StatusWord(Language::English, c.code), c.english) << c.code;
    }
    // One lap takes the singular form; any other count takes the plural.
    EXPECT_EQ(LapsBehindText(Language::German, 1), "1 Runde");
    EXPECT_EQ(LapsBehindText(Language::German, 3), "3 Runden");
    EXPECT_EQ(LapsBehindText(Language::English, 1), "1 Lap");
    EXPECT_EQ(LapsBehindText(Language::English, 2), "2 Laps");
}

TEST_F(ListsTest, ClassificationDropsTheAbsentAndShowsStatusGapsAndSpeed)
{
    // Rider 3 rides 3 × 60000 = 03:00:000. The player is 3000 ms behind over the same three laps.
    // Rider 7 rides one lap fewer, so its gap is shown as "1 Runde".
    RideLaps(3, {60000, 60000, 60000});
    RideLaps(kPlayer, {61000, 61000, 61000});
    RideLaps(7, {62000, 62000});
    RideLaps(9, {70000});
    Order({3, kPlayer, 7, 5, 9, 11});
    standings_->sessionRanks[3] = 0;
    standings_->sessionRanks[kPlayer] = 0;
    standings_->sessionRanks[7] = 1;
    // Rider 5 has not entered, so it disappears from the list even though it sits between
    // classified riders. Rider 9 stays, with its status word shown in place of a time.
    standings_->sessionRanks[5] = session_rank::kNotEntered;
    standings_->sessionRanks[9] = session_rank::kDisqualified;
    standings_->sessionRanks[11] = 0;  // classified without a lap

    ResultList list;
    ASSERT_TRUE(BuildSessionClassification(source_, false, list));
    EXPECT_EQ(Riders(list), (std::vector<int32_t>{3, kPlayer, 7, 9, 11}));
    EXPECT_EQ(list.playerRow, 1);
    EXPECT_EQ(list.rows[0].columns[0], "03:00:000");
    EXPECT_EQ(list.rows[0].columns[1], "00:00:000");
    EXPECT_EQ(list.rows[0].columns[2], "240.00");  // 3 x 4 km in 3 minutes
    EXPECT_EQ(list.rows[0].columns[3], "01:00:000");
    EXPECT_EQ(list.rows[1].columns[1], "00:03:000");
    EXPECT_EQ(list.rows[2].columns[1], "1 Runde");
    EXPECT_EQ(list.rows[3].flags, kRowShowsStatus);
    EXPECT_EQ(list.rows[3].columns[0], "Ausschlu\xDF");
    EXPECT_EQ(list.rows[4].columns[2], "---");  // no time to divide by
}

// The player is ranked but still carries the constructor's racing rank. Passing true refuses the
// list; passing false builds it with the single row.
TEST_F(ListsTest, ClassificationOfAnUnclassifiedPlayerCanBeRefused)
{
    Order({kPlayer});
    ResultList list;
    EXPECT_FALSE(BuildSessionClassification(source_, true, list));
    EXPECT_TRUE(BuildSessionClassification(source_, false, list));
    EXPECT_EQ(list.rows.size(), 1u);
}

// Every rider who started is listed in position order, wherever a rider who never started
// stands: a classified rider with its times and gap; a rider out of the race with its status,
// the best lap it rode and no time or gap; a rider still riding with what it rode so far while
// the race goes on, as unfinished once it is over.
TEST_F(ListsTest, RaceResultListsEveryStarterTheOutAndUnfinishedAsSuch)
{
    RideLaps(3, {60000, 60000, 60000});
    RideLaps(4, {61000, 61000, 61000});
    RideLaps(kPlayer, {65000});
    RideLaps(12, {66000});
    // Riders 8 and 9 have not entered and are left out. This shifts the player to row 2 and rider
    // 12 to the last row.
    Order({3, 4, 8, kPlayer, 6, 12, 9});
    standings_->sessionRanks[3] = 0;
    standings_->sessionRanks[4] = session_rank::kDisqualified;
    standings_->sessionRanks[8] = session_rank::kNotEntered;
    standings_->sessionRanks[kPlayer] = session_rank::kCrashedOut;
    standings_->sessionRanks[6] = 0;  // classified without a lap
    standings_->sessionRanks[9] = session_rank::kNotEntered;
    // This stub returns 0 when it is asked about the rider it was handed as "ahead", and 1500
    // otherwise. It also records the asked rider in ahead. This is where 00:01:500 comes from for
    // rider 6 and the running rider 12.
    source_.gapMs = [](uint32_t rider, uint32_t& ahead)
    {
        const int32_t gap = rider == ahead ? 0 : 1500;
        ahead = rider;
        return gap;
    };
    using Row = std::array<std::string, 4>;
    const Row winner = {"03:00:000", "01:00:000", "240.0", "00:00:000"};
    const Row disqualified = {"Ausschlu\xDF", "01:01:000", "---", "--:--:---"};
    // The crashed-out player shows its best lap (65000) but no speed or gap.
    const Row crashed = {"Kollision", "01:05:000", "---", "--:--:---"};
    const Row withoutLap = {"--:--:---", "--:--:---", "---", "00:01:500"};
    struct Case
    {
        bool raceOver;
        Row running;
    };
    // Rider 12's single 66000 ms lap gives 4000 m / 66 s × 3.6 ≈ 218.2 km/h while the race runs.
    // Once the race is over, the same rider shows a status word and no speed.
    for (const Case& c : {Case{false, {"01:06:000", "01:06:000", "218.2", "00:01:500"}},
                          Case{true, {"Abbruch", "01:06:000", "---", "--:--:---"}}})
    {
        source_.raceOver = c.raceOver;
        const ResultList list = BuildRaceResults(source_);
        EXPECT_EQ(list.title, "Runde 3/3");
        ASSERT_EQ(Riders(list), (std::vector<int32_t>{3, 4, kPlayer, 6, 12})) << c.raceOver;
        EXPECT_EQ(list.rows[0].name, "F. Rider3");
        EXPECT_EQ(list.rows[0].columns, winner) << c.raceOver;
        EXPECT_EQ(list.rows[1].columns, disqualified) << c.raceOver;
        EXPECT_EQ(list.rows[2].columns, crashed) << c.raceOver;
        EXPECT_EQ(list.rows[3].columns, withoutLap) << c.raceOver;
        EXPECT_EQ(list.rows[4].columns, c.running) << c.raceOver;
        EXPECT_EQ(list.rows[4].flags, c.raceOver ? kRowShowsStatus : 0);
        EXPECT_EQ(list.playerRow, 2);
    }
}

// The other human players of a network race are marked in every list of riders.
TEST_F(ListsTest, TheOtherPlayersRowsAreMarked)
{
    RideLaps(3, {60000});
    RideLaps(kPlayer, {61000});
    RideLaps(7, {62000});
    Order({3, kPlayer, 7});
    for (const uint32_t rider : {3u, kPlayer, 7u})
    {
        standings_->sessionRanks[rider] = 0;
    }
    // The player's own bit is set too. Its row is still not flagged, because the own rider is
    // marked by playerRow instead.
    source_.otherPlayers = 1u << 7 | 1u << kPlayer;
    const ResultList list = BuildRaceResults(source_);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0].flags & kRowOtherPlayer, 0);
    EXPECT_EQ(list.playerRow, 1) << "the own rider is the player's, not another's";
    EXPECT_EQ(list.rows[1].flags & kRowOtherPlayer, 0);
    EXPECT_EQ(list.rows[2].flags & kRowOtherPlayer, kRowOtherPlayer);
    ResultList classification;
    ASSERT_TRUE(BuildSessionClassification(source_, false, classification));
    EXPECT_EQ(classification.rows[2].flags & kRowOtherPlayer, kRowOtherPlayer);
}

// The heading line of the results layout names every column of the list under it.
TEST_F(ListsTest, ResultListsNameTheirColumnsInBothLanguages)
{
    using Headings = std::array<std::string, 6>;
    struct Case
    {
        Language language;
        Headings raceResult;
        Headings classification;
    };
    RideLaps(3, {60000});
    Order({3});
    standings_->sessionRanks[3] = 0;
    // The two layouts place their columns differently. Race results put the gap last, while the
    // classification puts the best time last.
    for (const Case& c : {Case{Language::German,
                               {"Pos", "Name", "Gesamtzeit", "Bestzeit", "km/h", "Abstand"},
                               {"Pos", "Name", "Gesamtzeit", "Abstand", "km/h", "Bestzeit"}},
                          Case{Language::English,
                               {"Pos", "Name", "Total Time", "Best Time", "km/h", "Gap"},
                               {"Pos", "Name", "Total Time", "Gap", "km/h", "Best Time"}}})
    {
        source_.language = c.language;
        EXPECT_EQ(BuildRaceResults(source_).headings, c.raceResult);
        ResultList classification;
        ASSERT_TRUE(BuildSessionClassification(source_, false, classification));
        EXPECT_EQ(classification.headings, c.classification);
    }
}

TEST_F(ListsTest, GridTimesRankAnyQualifyingTimeBeforePractice)
{
    // Only riders 2, 4, 6, 8 and the player are in the field.
    settings_.SetU32At(MenuState::kFieldMaskOffset,
                       (1u << 2) | (1u << 4) | (1u << 6) | (1u << 8) | (1u << kPlayer));
    // Session 0 is practice. With source session 3, the qualifying times of sessions 1 to 3 rank
    // first. Rider 6's 90000 ties rider 8's and wins on its lower number. Rider 4 follows on
    // 99000. Rider 2 comes next on practice alone. The player comes last with "-/-".
    const auto store = [&](uint32_t session, uint32_t rider, int32_t lapMs)
    { StoreRiderTimes(settings_, session, rider, {.lapMs = lapMs}); };
    store(0, 2, 50000);  // practice only, and the fastest lap of all
    store(1, 4, 99000);
    store(1, 6, 90000);
    store(0, 6, 80000);
    store(2, 8, 90000);
    store(3, 8, 90000);  // ties rider 6 on qualifying: the lower number first
    for (uint32_t session = 0; session < 4; ++session)
    {
        SortStoredSession(settings_, session);
    }
    source_.session = 3;

    const ResultList list = BuildGridTimes(source_);
    EXPECT_EQ(Riders(list), (std::vector<int32_t>{6, 8, 4, 2, kPlayer}));
    EXPECT_EQ(list.headings[5], "aktuell");
    // Column 0 holds the time a rider is ranked by. For rider 6 this is its qualifying 90000, not
    // its faster 80000 practice lap.
    EXPECT_EQ(list.rows[0].columns[0], "01:30:000");
    EXPECT_EQ(list.rows[0].columns[1], "01:30:000");
    EXPECT_EQ(list.rows[1].columns[2], "01:30:000");
    EXPECT_EQ(list.rows[1].columns[3], "01:30:000");
    EXPECT_EQ(list.rows[3].columns[0], "00:50:000");
    EXPECT_EQ(list.rows[4].columns[0], "-/-");

    source_.session = 0;  // the later sessions do not count yet
    // With session 0 current, only practice counts: rider 2 on 50000, rider 6 on 80000, then the
    // riders without a counted time.
    EXPECT_EQ(Riders(BuildGridTimes(source_)), (std::vector<int32_t>{2, 6, 4, 8, kPlayer}));
}

TEST_F(ListsTest, PointsTiesGoToTheBetterBestPlaceThenTheCurrentCircuit)
{
    settings_.SetU32At(MenuState::kFieldMaskOffset,
                       (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << kPlayer));
    // Points per place run 25, 20, 16 and so on, with place 10 worth 5. The second argument of
    // BuildPointsStandings is the last circuit counted.
    SetChampionshipPlace(settings_, 1, 0, 1);  // 20 + 5 = 25, best 1
    SetChampionshipPlace(settings_, 1, 1, 10);
    SetChampionshipPlace(settings_, 2, 0, 0);  // 25, best 0
    // Riders 3 and 4 both have 41 points with a best place of 0. Rider 3 wins the tie because it
    // placed 0 on circuit 1, the current one, where rider 4 placed 2. Riders 2 and 1 both have 25
    // points, and rider 2's best place of 0 puts it ahead.
    SetChampionshipPlace(settings_, 3, 0, 2);  // 16 + 25 = 41, best 0, current 0
    SetChampionshipPlace(settings_, 3, 1, 0);
    SetChampionshipPlace(settings_, 4, 0, 0);  // 41, best 0, current 2
    SetChampionshipPlace(settings_, 4, 1, 2);
    SetChampionshipPlace(settings_, 4, 2, 0);  // after the last circuit: not counted
    SetChampionshipPlace(settings_, kPlayer, 0, 15);
    SetChampionshipPlace(settings_, 9, 0, 0);  // outside the field

    ResultList list = BuildPointsStandings(source_, 1);
    // The riders outside the field end the list, by their points too.
    EXPECT_EQ(Riders(list),
              (std::vector<int32_t>{3,  4,  2,  1,  kPlayer, 9,  0,  5,  6,  7,  8,  10, 11,
                                    12, 13, 14, 15, 16,      17, 18, 19, 21, 22, 23, 24, 25}));
    EXPECT_EQ(list.rows[0].columns[0], "41 Punkte");
    EXPECT_EQ(list.rows[4].columns[0], "0 Punkte");
    source_.language = Language::English;
    // Counting through circuit 2 adds rider 4's third 25 points: 41 + 25 = 66.
    EXPECT_EQ(BuildPointsStandings(source_, 2).rows[0].columns[0], "66 Points");

    // A network series keeps no field: the class's riders by points alone.
    settings_.SetU32At(MenuState::kFieldMaskOffset, 0);
    // With no field, the list holds the riders 0 to 24. Rider 9 now competes with the others for
    // its 25 points.
    source_.classRiders = 25;
    const std::vector<int32_t> series = Riders(BuildPointsStandings(source_, 1));
    ASSERT_EQ(series.size(), 25u);
    EXPECT_EQ(std::vector<int32_t>(series.begin(), series.begin() + 7),
              (std::vector<int32_t>{3, 4, 2, 9, 1, kPlayer, 0}));
}

TEST_F(ListsTest, PersonalLapsFastestFirstWithTheirFileStates)
{
    // Lap 2 is invalid and dropped. The rest sort as lap 3 (65000), lap 4 (68000) and lap 1
    // (70000), and their numbers fill the rider field.
    RideLaps(kPlayer, {70000, -1, 65000, 68000});
    source_.lapFileState = [](uint32_t lap)
    { return lap == 3 ? LapFileCheck::LoadedGhost : LapFileCheck::Usable; };

    const ResultList list = BuildPersonalLaps(source_);
    EXPECT_FALSE(list.holdsRiders);
    EXPECT_EQ(Riders(list), (std::vector<int32_t>{3, 4, 1}));
    EXPECT_EQ(list.rows[0].flags, kLapFileValid | kLapMayBeKept | kLapIsGhost);
    EXPECT_EQ(list.rows[1].flags, kLapFileValid | kLapMayBeKept);
    EXPECT_EQ(list.rows[0].columns[0], "01:05:000");
    EXPECT_EQ(list.headings[1], "Runde");

    source_.lapFileState = nullptr;  // a test ride keeps no ghosts
    EXPECT_EQ(BuildPersonalLaps(source_).rows[0].flags, 0);

    RideLaps(kPlayer, {});
    // The sector rows still hold times, but with the whole-lap row cleared no lap remains to list.
    standings_->splitMs[kPlayer][3].fill(-1);
    EXPECT_TRUE(BuildPersonalLaps(source_).rows.empty());
}

TEST_F(ListsTest, LapTimesStartWithTheIdealLap)
{
    // The sector bests are 22500, 30000 and 37500. Overriding the first with 21500 makes the ideal
    // lap 21500 + 30000 + 37500 = 89000.
    RideLaps(kPlayer, {90000, 93000});
    standings_->splitMs[kPlayer][1][0] = 21500;  // a better first sector elsewhere
    const ResultList list = BuildLapTimesList(source_);
    EXPECT_EQ(Riders(list), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(list.rows[0].name, "theoretisch");
    EXPECT_EQ(list.rows[0].columns[0], "01:29:000");
    EXPECT_EQ(list.rows[2].name, "Runde 2");

    // Without a best for every sector, the ideal row falls back to the best real lap of 90000.
    standings_->splitMs[kPlayer][2][0] = -1;  // not every sector: the best lap
    EXPECT_EQ(BuildLapTimesList(source_).rows[0].columns[0], "01:30:000");
}

// Every list shows a lap's sectors in the order they are ridden, and a rider's columns stay
// where they were once the running session is stored in the weekend's tables.
TEST_F(ListsTest, SectorsStandInTheOrderTheyAreRiddenInEveryList)
{
    standings_->riderCount = 26;
    RideLaps(kPlayer, {90000});
    // Sector 3 lives in split row 0 but is shown last. 90000 splits into 22500, 30000 and 37500.
    const std::array<std::string, 4> columns = {"01:30:000", "00:22:500", "00:30:000", "00:37:500"};

    source_.session = 0;
    const ResultList live = BuildBestTimesList(source_, 0, 0);
    ASSERT_EQ(live.playerRow, 0);
    EXPECT_EQ(live.rows[0].columns, columns) << "the running session";
    ResultList personal = BuildPersonalLaps(source_);
    ASSERT_EQ(personal.rows.size(), 1u);
    EXPECT_EQ(personal.rows[0].columns, columns) << "the personal laps";
    const ResultList laps = BuildLapTimesList(source_);
    ASSERT_EQ(laps.rows.size(), 2u);
    EXPECT_EQ(laps.rows[0].columns, columns) << "the ideal lap";
    EXPECT_EQ(laps.rows[1].columns, columns) << "the lap";

    settings_.SetU32At(MenuState::kFieldMaskOffset, 1u << kPlayer);
    const std::array<uint32_t, 26> status{};
    const std::array<float, 26> rating{};
    // This stores session 0 in the weekend tables, with only the player in the field. Moving the
    // source to session 1 then makes tab 0 read the stored table rather than the live standings.
    ScoreWeekendSession(settings_, 0, 0, BikeClass::Class125, *standings_,
                        {.raceStatus = status, .rating = rating}, [] { return 0; });
    source_.session = 1;
    const ResultList stored = BuildBestTimesList(source_, 0, 0);
    ASSERT_EQ(stored.playerRow, 0);
    EXPECT_EQ(stored.rows[0].columns, columns) << "the stored session";
}

TEST_F(ListsTest, BestTimesComeLiveForTheRunningSessionAndStoredForEarlierOnes)
{
    // Only riders 0 to 3 are live. Rider 3 has not entered and is dropped. Rider 1 has no lap and
    // stands last with "-/-".
    standings_->riderCount = 4;
    RideLaps(0, {80000});
    RideLaps(2, {75000});
    standings_->sessionRanks[3] = session_rank::kNotEntered;
    StoreRiderTimes(settings_, 0, 7, {.lapMs = 99000, .sectorMs = {33000, 33000, 33000}});
    SortStoredSession(settings_, 0);
    source_.session = 1;

    const ResultList live = BuildBestTimesList(source_, 0, 1);
    EXPECT_EQ(Riders(live), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(live.rows[2].columns[0], "-/-");
    // Session 0 lies before the running session 1, so its tab shows only the stored rider 7.
    const ResultList stored = BuildBestTimesList(source_, 0, 0);
    EXPECT_EQ(Riders(stored), (std::vector<int32_t>{7}));
    EXPECT_EQ(stored.rows[0].columns[1], "00:33:000");
    // Tab (1, 0) maps to session 2, later than the running session, so its list is empty.
    EXPECT_TRUE(BuildBestTimesList(source_, 1, 0).rows.empty());

    struct Tab
    {
        uint32_t day, tab, session;
    };
    // Days 0 and 1 map tab t to session 2·day + t. Day 2 maps its tabs 2 and 3 to sessions 4 and
    // 5.
    for (const Tab& t :
         {Tab{0, 0, 0}, Tab{0, 1, 1}, Tab{1, 0, 2}, Tab{1, 1, 3}, Tab{2, 2, 4}, Tab{2, 3, 5}})
    {
        EXPECT_EQ(SessionOfTab(t.day, t.tab), t.session);
    }
}
}  // namespace

namespace
{
TEST(SeriesTable, ColumnsNarrowFromElevenCircuits)
{
    struct Case
    {
        size_t circuits;
        int32_t width;
    };
    // The width stays 54 up to 10 circuits, then shrinks: 49 for 11, 45 for 12, 30 for 18.
    for (const Case& c :
         {Case{1, 54}, Case{8, 54}, Case{10, 54}, Case{11, 49}, Case{12, 45}, Case{18, 30}})
    {
        EXPECT_EQ(SeriesColumnWidth(c.circuits), c.width) << c.circuits;
    }
    MenuState settings;
    for (size_t entry = 0; entry < MenuState::kNetworkCircuitEntries; ++entry)
    {
        // With the first 8 entries holding circuit 3 and the rest -1, 8 circuits are counted.
        settings.SetI8At(MenuState::kNetworkCircuitsOffset + entry, entry < 8 ? 3 : -1);
    }
    EXPECT_EQ(SeriesCircuitCount(settings), 8u);
    for (size_t entry = 0; entry < MenuState::kNetworkCircuitEntries; ++entry)
    {
        settings.SetI8At(MenuState::kNetworkCircuitsOffset + entry, 17);
    }
    EXPECT_EQ(SeriesCircuitCount(settings), MenuState::kNetworkCircuitEntries);
}

TEST(SeriesTable, PointsOfEachPlace)
{
    EXPECT_EQ(PlacePointsText(0), "25");
    EXPECT_EQ(PlacePointsText(14), "1");
    // Places 15 and above, up to 0xFF, earn no points and show "-". Place 14, the last that
    // scores, shows "1".
    for (const uint8_t place : {uint8_t{15}, uint8_t{25}, uint8_t{0x7F}, uint8_t{0xFF}})
    {
        EXPECT_EQ(PlacePointsText(place), "-") << int{place};
    }
}
}  // namespace
