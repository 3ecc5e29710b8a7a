/*
 * Builds the text rows of the pit box lists from the race standings' split table, the settings'
 * weekend and championship tables and the rider profiles. Each Build function starts a fresh
 * ResultList and fills its headings from the language's texts. Every row goes through AddRow,
 * which caps the list at kListRowLimit and, on rider lists, records the local player's row and
 * flags the other human players. Split data is addressed by rider, row and lap: lap 0 holds a
 * rider's bests and laps 1 onward the ridden laps, with kLapRow for lap times and kSectorRows for
 * the three sectors. A missing time (zero or below) shows as "-/-" in most columns.
 */
#include "frontend/pitbox/PitBoxLists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "core/util/FormatRaceTime.h"
#include "frontend/pitbox/PitBoxTexts.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/WeekendSessions.h"

namespace
{
constexpr const char* kNoValue = "-/-";
constexpr const char* kNoSpeed = "---";
// The personal lap list looks at laps 1..25 only, so it always fits within the 26-row limit.
constexpr uint32_t kPersonalLaps = 25;
constexpr size_t kLapRow = RaceStandings::kLapRow;

std::string TimeText(int32_t ms)
{
    // The text is copied out through data(), so it ends at the first null character.
    return FormatRaceTime(ms).data();
}

// "-/-" for a missing time, as the live lists show it.
std::string TimeOrDash(int32_t ms)
{
    return ms > 0 ? TimeText(ms) : kNoValue;
}

std::string Format(const char* format, auto... values)
{
    // snprintf cuts longer texts at 63 characters and always ends the buffer with a null.
    char text[64];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

std::string FieldText(std::span<const char> field)
{
    // Name fields need not end with a null: strnlen stops at the field's end, so a full field
    // gives all its characters.
    return std::string(field.data(), strnlen(field.data(), field.size()));
}

std::string NameOf(const ListSource& source, uint32_t rider)
{
    // A rider without a profile gets an empty name instead of a read past the profiles.
    return rider < source.profiles.size() ? ShortRiderName(source.profiles[rider]) : "";
}

int32_t Split(const RaceStandings& standings, uint32_t rider, size_t row, size_t lap)
{
    // There is no bounds check here: the callers clamp the player, stop at riderCount or take
    // riders from the checked position order, and keep lap below kLapSlots.
    return standings.splitMs[rider][row][lap];
}

// The rider's completed laps and their total; laps with a time only.
struct LapTotal
{
    uint32_t laps = 0;
    int64_t totalMs = 0;
};

LapTotal TotalOfLaps(const RaceStandings& standings, uint32_t rider)
{
    LapTotal total;
    // Lap 0 is skipped because it holds the bests. A rider with no time on lap 1 and 95000 and
    // 94000 ms on laps 2 and 3 gets laps 2 and a total of 189000.
    for (size_t lap = 1; lap < RaceStandings::kLapSlots; ++lap)
    {
        const int32_t ms = Split(standings, rider, kLapRow, lap);
        if (ms > 0)
        {
            ++total.laps;
            total.totalMs += ms;
        }
    }
    return total;
}

int32_t ClampMs(int64_t ms)
{
    // Only the top is clamped: a total above INT32_MAX (about 596 hours) shows as INT32_MAX
    // instead of wrapping to a negative value.
    return static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX));
}

// The riders in position order: the position table up to its first empty entry.
std::vector<uint32_t> RidersInPositionOrder(const RaceStandings& standings)
{
    std::vector<uint32_t> riders;
    for (const int32_t rider : standings.positionTable)
    {
        // A negative or out-of-range entry ends the order, so a table of five riders followed by
        // -1 yields those five and ignores everything after them.
        if (rider < 0 || rider >= static_cast<int32_t>(RaceStandings::kRiders))
        {
            break;
        }
        riders.push_back(static_cast<uint32_t>(rider));
    }
    return riders;
}

void AddRow(ResultList& list, ListRow row, const ListSource& source)
{
    // Rows past the limit are dropped silently, and playerRow stays -1 if the player's row was
    // among them.
    if (list.rows.size() >= kListRowLimit)
    {
        return;
    }
    if (list.holdsRiders)
    {
        // The index is taken before the push, so it matches rows[playerRow]. The player's own row
        // never gets kRowOtherPlayer, even when its bit is set.
        if (row.rider >= 0 && static_cast<uint32_t>(row.rider) == source.player)
        {
            list.playerRow = static_cast<int32_t>(list.rows.size());
        }
        else if (row.rider >= 0 && row.rider < static_cast<int32_t>(RaceStandings::kRiders) &&
                 (source.otherPlayers >> row.rider & 1u) != 0)
        {
            row.flags |= kRowOtherPlayer;
        }
    }
    list.rows.push_back(std::move(row));
}

void TakeHeadings(ResultList& list, std::span<const std::string_view> headings, size_t first)
{
    // Copying starts at slot first, and any headings beyond the list's six slots are ignored.
    for (size_t i = 0; i < headings.size() && first + i < list.headings.size(); ++i)
    {
        list.headings[first + i] = std::string(headings[i]);
    }
}

// The times of one rider in a stored session of the weekend; none when absent.
SessionTimes StoredTimes(const MenuState& settings, uint32_t session, uint32_t rider)
{
    // The stored order maps a table index to a rider, so the rider's times are found by searching
    // it. A rider absent from it gets default-constructed times.
    for (size_t index = 0; index < MenuState::kRiders; ++index)
    {
        if (SessionOrderAt(settings, session, index) == rider)
        {
            return SessionTimesAt(settings, session, index);
        }
    }
    return {};
}

// The lap's time and its sectors in the order they are ridden; lap 0 holds the bests.
SessionTimes TimesOfLap(const RaceStandings& standings, uint32_t rider, size_t lap)
{
    SessionTimes times;
    times.lapMs = Split(standings, rider, kLapRow, lap);
    for (size_t sector = 0; sector < times.sectorMs.size(); ++sector)
    {
        // kSectorRows picks each sector's row, so sectorMs[0..2] come out in riding order whatever
        // the table's layout.
        times.sectorMs[sector] = Split(standings, rider, RaceStandings::kSectorRows[sector], lap);
    }
    return times;
}

ListRow TimesRow(int32_t rider, std::string name, const SessionTimes& times)
{
    ListRow row;
    row.rider = rider;
    row.name = std::move(name);
    // Every column, lap time included, shows "-/-" when the time is absent.
    row.columns = {TimeOrDash(times.lapMs), TimeOrDash(times.sectorMs[0]),
                   TimeOrDash(times.sectorMs[1]), TimeOrDash(times.sectorMs[2])};
    return row;
}

bool FasterLap(int32_t a, int32_t b)
{
    // A time of zero or below becomes the largest key, so missing times sort after every real one.
    // Two missing times compare equal and keep their order under a stable sort.
    const uint32_t keyA = a > 0 ? static_cast<uint32_t>(a) : UINT32_MAX;
    const uint32_t keyB = b > 0 ? static_cast<uint32_t>(b) : UINT32_MAX;
    return keyA < keyB;
}

// The player's laps 1..last with a lap time, fastest first (the earlier lap on ties).
std::vector<uint32_t> TimedLaps(const RaceStandings& standings, uint32_t player, uint32_t last)
{
    std::vector<uint32_t> laps;
    // The loop stops at last or at the end of the split table, whichever comes first.
    for (uint32_t lap = 1; lap <= last && lap < RaceStandings::kLapSlots; ++lap)
    {
        if (Split(standings, player, kLapRow, lap) > 0)
        {
            laps.push_back(lap);
        }
    }
    // Only positive times are kept, so a plain comparison is enough. stable_sort keeps the earlier
    // lap first when two laps have equal times.
    std::stable_sort(
        laps.begin(), laps.end(),
        [&](uint32_t a, uint32_t b)
        { return Split(standings, player, kLapRow, a) < Split(standings, player, kLapRow, b); });
    return laps;
}
}  // namespace

std::string ShortRiderName(const RiderProfile& profile)
{
    const std::string first = FieldText(profile.firstName);
    const std::string last = FieldText(profile.lastName);
    if (first.empty())
    {
        return last;
    }
    return std::string(1, first[0]) + ". " + last;
}

std::string StatusWord(Language language, int32_t code)
{
    // Codes -1..-9 map to statusWords[0..8] through -code-1, so -3 reads index 2. Zero, positive
    // codes and codes below -9 give an empty text.
    if (code >= 0 || code < -9)
    {
        return "";
    }
    return std::string(PitBoxTextsOf(language).statusWords[static_cast<size_t>(-code - 1)]);
}

std::string LapsBehindText(Language language, uint32_t laps)
{
    const PitBoxTexts& texts = PitBoxTextsOf(language);
    if (laps == 0)
    {
        return "";
    }
    if (laps == 1)
    {
        return std::string(texts.oneLapBehind);
    }
    // Two or more laps show the count followed by lapsWord; 3, for example, becomes "3 " plus that
    // word.
    return Format("%u %s", laps, std::string(texts.lapsWord).c_str());
}

ResultList BuildPersonalLaps(const ListSource& source)
{
    ResultList list;
    // The rows are laps, so AddRow neither records a player row nor flags other players.
    list.holdsRiders = false;
    TakeHeadings(list, PitBoxTextsOf(source.language).personalHeadings, 1);
    const RaceStandings& standings = *source.standings;
    // A player index out of range is clamped to the last rider, so reads stay inside the split
    // table.
    const uint32_t player = std::min<uint32_t>(source.player, RaceStandings::kRiders - 1);
    for (const uint32_t lap : TimedLaps(standings, player, kPersonalLaps))
    {
        ListRow row;
        // As on every lap list, the row carries its lap number in rider.
        row.rider = static_cast<int32_t>(lap);
        // Without a lapFileState callback, every lap is marked Unusable. Otherwise the callback's
        // LapFileCheck value becomes the row's flags directly.
        row.flags = source.lapFileState ? static_cast<uint8_t>(source.lapFileState(lap))
                                        : static_cast<uint8_t>(LapFileCheck::Unusable);
        row.name = std::to_string(lap);
        const SessionTimes times = TimesOfLap(standings, player, lap);
        // The lap column uses TimeText rather than TimeOrDash, because TimedLaps only yields laps
        // with a positive time.
        row.columns = {TimeText(times.lapMs), TimeOrDash(times.sectorMs[0]),
                       TimeOrDash(times.sectorMs[1]), TimeOrDash(times.sectorMs[2])};
        AddRow(list, std::move(row), source);
    }
    return list;
}

bool BuildSessionClassification(const ListSource& source, bool onlyClassified, ResultList& list)
{
    const RaceStandings& standings = *source.standings;
    const uint32_t player = std::min<uint32_t>(source.player, RaceStandings::kRiders - 1);
    // This check runs before the list is cleared, so a refused build leaves the caller's list as
    // it was.
    if (onlyClassified && standings.sessionRanks[player] == session_rank::kRacing)
    {
        return false;
    }
    list = ResultList{};
    TakeHeadings(list, PitBoxTextsOf(source.language).classificationHeadings, 0);
    // winnerMs becomes the total of the first rider in position order with a rank of zero or more.
    // That rider's own gap then reads zero, and the later riders measure against it.
    int64_t winnerMs = -1;
    for (const uint32_t rider : RidersInPositionOrder(standings))
    {
        const int16_t rank = standings.sessionRanks[rider];
        if (rank == session_rank::kNotEntered)
        {
            continue;
        }
        ListRow row;
        row.rider = static_cast<int32_t>(rider);
        row.name = NameOf(source, rider);
        // A negative rank is a status: the row keeps only the name and the status word, with no
        // times.
        if (rank < 0)
        {
            row.flags = kRowShowsStatus;
            row.columns[0] = StatusWord(source.language, rank);
            AddRow(list, std::move(row), source);
            continue;
        }
        const LapTotal total = TotalOfLaps(standings, rider);
        if (winnerMs < 0)
        {
            winnerMs = total.totalMs;
        }
        // A rank of zero or more counts laps behind. Zero shows the time gap to the winner; a
        // higher rank shows the laps-behind text.
        const uint32_t lapsBehind = static_cast<uint32_t>(rank);
        row.columns[0] = TimeText(ClampMs(total.totalMs));
        row.columns[1] = lapsBehind == 0 ? TimeText(ClampMs(total.totalMs - winnerMs))
                                         : LapsBehindText(source.language, lapsBehind);
        // Speed is metres per millisecond times 3600, which gives km/h. Three laps of a 4000 m
        // track in 360000 ms give 12000 / 360000 * 3600 = 120.00. Laps ridden are the race laps
        // less the laps behind.
        const int64_t lapsRidden = static_cast<int64_t>(source.raceLaps) - lapsBehind;
        row.columns[2] =
            total.totalMs > 0
                ? Format("%.2f", static_cast<double>(lapsRidden) * source.trackLengthMetres /
                                     static_cast<double>(total.totalMs) * 3600.0)
                : kNoSpeed;
        // The last column is the best lap, read from lap slot 0.
        row.columns[3] = TimeOrDash(Split(standings, rider, kLapRow, 0));
        AddRow(list, std::move(row), source);
    }
    return true;
}

ResultList BuildRaceResults(const ListSource& source)
{
    ResultList list;
    const RaceStandings& standings = *source.standings;
    const PitBoxTexts& texts = PitBoxTextsOf(source.language);
    TakeHeadings(list, texts.raceResultHeadings, 0);
    const std::vector<uint32_t> order = RidersInPositionOrder(standings);
    // The title counts the laps the leader has timed: with four timed laps of a 20-lap race it
    // reads the lap word followed by 4/20.
    const uint32_t leaderLaps = order.empty() ? 0 : TotalOfLaps(standings, order.front()).laps;
    list.title =
        Format("%s %u/%u", std::string(texts.lapWord).c_str(), leaderLaps, source.raceLaps);
    // gapMs takes ahead by reference, so the callback can carry it from one row to the next. It
    // starts at the leader.
    uint32_t ahead = order.empty() ? 0 : order.front();
    for (const uint32_t rider : order)
    {
        const int16_t rank = standings.sessionRanks[rider];
        // Riders who never started are no part of the result, wherever they stand.
        if (rank == session_rank::kNotEntered)
        {
            continue;
        }
        ListRow row;
        row.rider = static_cast<int32_t>(rider);
        row.name = NameOf(source, rider);
        const LapTotal total = TotalOfLaps(standings, rider);
        // These are the defaults for a row with nothing ridden: TimeText(-1) in the total and gap
        // columns, the best lap from slot 0, and no speed.
        row.columns = {TimeText(-1), TimeText(Split(standings, rider, kLapRow, 0)), kNoSpeed,
                       TimeText(-1)};
        // Still riding while the race goes on; without a classification once it is over.
        const bool riding = rank == session_rank::kRacing && !source.raceOver;
        if (rank >= 0 || riding)
        {
            // The total and the speed need at least one timed lap. That also means totalMs is
            // positive, so the division never divides by zero.
            if (total.laps > 0)
            {
                row.columns[0] = TimeText(ClampMs(total.totalMs));
                row.columns[2] =
                    Format("%.1f", static_cast<double>(source.trackLengthMetres) * 3600.0 *
                                       total.laps / static_cast<double>(total.totalMs));
            }
            // Without a gapMs callback, the gap column falls back to TimeText(-1).
            row.columns[3] = TimeText(source.gapMs ? source.gapMs(rider, ahead) : -1);
        }
        else
        {
            // Out of the race, or not at the flag when it ended: its status, and no time or
            // gap it did not ride.
            row.columns[0] = StatusWord(source.language, rank);
            row.flags = kRowShowsStatus;
        }
        AddRow(list, std::move(row), source);
    }
    return list;
}

ResultList BuildGridTimes(const ListSource& source)
{
    ResultList list;
    TakeHeadings(list, PitBoxTextsOf(source.language).gridHeadings, 0);
    const MenuState& settings = *source.settings;
    // Only riders whose bit is set in the field mask appear; bit n stands for rider n.
    const uint32_t fieldMask = settings.U32At(MenuState::kFieldMaskOffset);
    // A session past the timed ones is capped to the last timed session, so the race still reads
    // every timed session before it.
    const uint32_t lastSession = std::min(source.session, kTimedSessions - 1);

    struct Entry
    {
        uint32_t rider = 0;
        uint32_t value = UINT32_MAX;  // the best time, practice an hour more
        int32_t bestMs = -1;
    };
    std::vector<Entry> entries;
    for (uint32_t rider = 0; rider < MenuState::kRiders; ++rider)
    {
        if ((fieldMask >> rider & 1u) == 0)
        {
            continue;
        }
        // A rider with no timed session keeps value UINT32_MAX and bestMs -1. Such a rider sorts
        // last and shows "-/-".
        Entry entry{.rider = rider, .value = UINT32_MAX, .bestMs = -1};
        for (uint32_t session = 0; session <= lastSession; ++session)
        {
            const int32_t lapMs = StoredTimes(settings, session, rider).lapMs;
            if (lapMs <= 0)
            {
                continue;
            }
            // Even-numbered sessions get kPracticePenaltyMs added, so a time set in an odd session
            // ranks ahead of the same time set in an even one. bestMs keeps the unpenalised lap
            // for display.
            const uint32_t value =
                static_cast<uint32_t>(lapMs) + (session % 2 == 0 ? kPracticePenaltyMs : 0);
            if (value < entry.value)
            {
                entry.value = value;
                entry.bestMs = lapMs;
            }
        }
        entries.push_back(entry);
    }
    // stable_sort keeps rider-number order among equal values, such as riders without any time.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.value < b.value; });
    for (const Entry& entry : entries)
    {
        ListRow row;
        row.rider = static_cast<int32_t>(entry.rider);
        row.name = NameOf(source, entry.rider);
        // The columns are the chosen best, then the stored times of sessions 1 and 3 and of the
        // last session considered.
        row.columns = {TimeOrDash(entry.bestMs),
                       TimeOrDash(StoredTimes(settings, 1, entry.rider).lapMs),
                       TimeOrDash(StoredTimes(settings, 3, entry.rider).lapMs),
                       TimeOrDash(StoredTimes(settings, lastSession, entry.rider).lapMs)};
        AddRow(list, std::move(row), source);
    }
    return list;
}

ResultList BuildPointsStandings(const ListSource& source, size_t lastCircuit)
{
    ResultList list;
    const MenuState& settings = *source.settings;
    const uint32_t fieldMask = settings.U32At(MenuState::kFieldMaskOffset);
    // A circuit index past the championship table is capped to the table's last circuit.
    const size_t last = std::min(lastCircuit, MenuState::kChampionshipCircuits - 1);

    struct Entry
    {
        uint32_t rider = 0;
        bool inField = false;
        ChampionshipScore score;
    };
    std::vector<Entry> entries;
    // Every rider of the class is scored, not only the field, so the riders outside the field can
    // follow it.
    const uint32_t riders = std::min<uint32_t>(source.classRiders, MenuState::kRiders);
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        Entry entry{.rider = rider, .inField = (fieldMask >> rider & 1u) != 0, .score = {}};
        for (size_t circuit = 0; circuit <= last; ++circuit)
        {
            const uint8_t place = ChampionshipPlace(settings, rider, circuit);
            entry.score.points += PointsOfPlace(place);
            // bestPlace keeps the lowest place number over the circuits and currentPlace the place
            // at the last one; both go to RanksBefore along with the points.
            entry.score.bestPlace = std::min(entry.score.bestPlace, place);
        }
        entry.score.currentPlace = ChampionshipPlace(settings, rider, last);
        entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) {
                         // Membership of the field decides first, with field riders ahead. Scores
                         // are compared only within the same group.
                         return a.inField != b.inField ? a.inField : RanksBefore(a.score, b.score);
                     });
    const std::string format(PitBoxTextsOf(source.language).pointsFormat);
    for (const Entry& entry : entries)
    {
        ListRow row;
        row.rider = static_cast<int32_t>(entry.rider);
        row.name = NameOf(source, entry.rider);
        // The points go to the language's pointsFormat as an int.
        row.columns[0] = Format(format.c_str(), static_cast<int>(entry.score.points));
        AddRow(list, std::move(row), source);
    }
    return list;
}

uint32_t SessionOfTab(uint32_t day, uint32_t tab)
{
    if (day >= 2)
    {
        // On day 2, tab 3 or above picks the race and any lower tab the last timed session. On
        // days 0 and 1, tab 1 picks the odd session and any other tab the even one: day 1 tab 1
        // gives 3, day 1 tab 0 gives 2.
        return tab >= 3 ? kRaceSession : kTimedSessions - 1;
    }
    return day * 2 + (tab == 1 ? 1 : 0);
}

ResultList BuildBestTimesList(const ListSource& source, uint32_t day, uint32_t tab)
{
    ResultList list;
    const PitBoxTexts& texts = PitBoxTextsOf(source.language);
    TakeHeadings(list, texts.timesHeadings, 1);
    const uint32_t session = SessionOfTab(day, tab);
    // The session is compared with the running one. The same session reads live bests from the
    // standings, an earlier timed one reads the stored tables, and any later session leaves only
    // the headings.
    if (session == source.session)
    {
        const RaceStandings& standings = *source.standings;
        const uint32_t riders = std::min<uint32_t>(standings.riderCount, RaceStandings::kRiders);
        std::vector<uint32_t> order;
        for (uint32_t rider = 0; rider < riders; ++rider)
        {
            // Only riders entered in the session are listed, sorted by best lap with missing times
            // last.
            if (standings.sessionRanks[rider] != session_rank::kNotEntered)
            {
                order.push_back(rider);
            }
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) {
                             return FasterLap(Split(standings, a, kLapRow, 0),
                                              Split(standings, b, kLapRow, 0));
                         });
        for (const uint32_t rider : order)
        {
            AddRow(list,
                   TimesRow(static_cast<int32_t>(rider), NameOf(source, rider),
                            TimesOfLap(standings, rider, 0)),
                   source);
        }
    }
    else if (session < source.session && session < kTimedSessions)
    {
        const MenuState& settings = *source.settings;
        for (size_t index = 0; index < MenuState::kRiders; ++index)
        {
            const uint8_t rider = SessionOrderAt(settings, session, index);
            // Order entries at or above kRiders mark empty slots and are skipped.
            if (rider >= MenuState::kRiders)
            {
                continue;
            }
            AddRow(list,
                   TimesRow(rider, NameOf(source, rider), SessionTimesAt(settings, session, index)),
                   source);
        }
    }
    return list;
}

ResultList BuildLapTimesList(const ListSource& source)
{
    ResultList list;
    list.holdsRiders = false;
    const PitBoxTexts& texts = PitBoxTextsOf(source.language);
    TakeHeadings(list, texts.timesHeadings, 1);
    // The second heading becomes the lap word, since the name column here holds lap names.
    list.headings[1] = std::string(texts.lapWord);
    const RaceStandings& standings = *source.standings;
    const uint32_t player = std::min<uint32_t>(source.player, RaceStandings::kRiders - 1);
    const std::vector<uint32_t> laps = TimedLaps(standings, player, RaceStandings::kLapSlots - 1);
    // With no timed lap the list keeps its headings and gets no ideal row.
    if (laps.empty())
    {
        return list;
    }
    SessionTimes ideal = TimesOfLap(standings, player, 0);
    const bool allSectors = std::all_of(ideal.sectorMs.begin(), ideal.sectorMs.end(),
                                        [](int32_t ms) { return ms > 0; });
    const int64_t sectorSum =
        std::accumulate(ideal.sectorMs.begin(), ideal.sectorMs.end(), int64_t{0});
    ListRow idealRow;
    idealRow.rider = 0;
    // Bests of 30000, 31000 and 32000 ms sum to 93000, which is below a best lap of 94000, so the
    // ideal row shows 93000. With a sector missing, or a sum that is not lower, the row shows the
    // fastest lap's own times.
    if (allSectors && sectorSum < ideal.lapMs)
    {
        ideal.lapMs = static_cast<int32_t>(sectorSum);
        idealRow = TimesRow(0, std::string(texts.theoretical), ideal);
    }
    else
    {
        idealRow = TimesRow(0, std::string(texts.theoretical),
                            TimesOfLap(standings, player, laps.front()));
    }
    // The ideal row takes index 0 and rider 0, a number no lap uses since laps start at 1. Laps
    // past the row limit are dropped by AddRow.
    AddRow(list, std::move(idealRow), source);
    for (const uint32_t lap : laps)
    {
        AddRow(list,
               TimesRow(static_cast<int32_t>(lap),
                        Format("%s %u", std::string(texts.lapWord).c_str(), lap),
                        TimesOfLap(standings, player, lap)),
               source);
    }
    return list;
}

std::string PlacePointsText(uint8_t place)
{
    const uint32_t points = PointsOfPlace(place);
    return points > 0 ? std::to_string(points) : "-";
}

size_t SeriesCircuitCount(const MenuState& settings)
{
    size_t count = 0;
    // Counting stops at the first negative entry or at the table's size, whichever comes first.
    while (count < MenuState::kNetworkCircuitEntries &&
           settings.I8At(MenuState::kNetworkCircuitsOffset + count) >= 0)
    {
        ++count;
    }
    return count;
}

int32_t SeriesColumnWidth(size_t circuits)
{
    constexpr size_t kWideBelow = 11;
    // Ten circuits stay 54 wide, 12 get 540 / 12 = 45 and 20 get 27. A count of 0 falls below 11,
    // so it never reaches the division.
    return circuits < kWideBelow ? 54 : static_cast<int32_t>(540 / circuits);
}
