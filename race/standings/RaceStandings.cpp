/*
 * Keeps the standings of a race or practice session: progress keys, section and lap times,
 * positions, finish ranks, the podium and the gap display. Attach binds the bikes, line and lap
 * recording, and it must run before ResetForRace, which reads the line's start slots and reseeds
 * every table. During the session, CheckLineCrossing turns each rider's node into a sort key and
 * asks for a resort. UpdateSectors detects timing-line crossings and passes them through
 * UpdateSplits and RecordSectionTime, and on the start line through CompleteLap, which goes on to
 * ShowLapTime and then to FinishInRace or CompletePracticeLap. Resort rebuilds gridOrder and
 * positionTable from sortKey, while pace, parameters, attrition and views go out through hooks_.
 */
#include "race/standings/RaceStandings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/util/FormatRaceTime.h"
#include "race/BikeRecord.h"
#include "race/RacingLine.h"
#include "race/laps/LapRecord.h"
#include "race/standings/StandingsOrder.h"

namespace
{
constexpr uint32_t kStatusOvertaken = 2;
constexpr uint32_t kStatusRetired = 7;
constexpr uint32_t kStatusPitStop = 9;
constexpr uint32_t kStatusFinished = 10;
constexpr int32_t kWrongWayLimit = 501;  // line units ridden backwards before a rider is out
constexpr uint32_t kFirstPaceCounter = 14;
constexpr float kShowSeconds = 5.0f;  // a new section or lap time stays up this long
constexpr float kFinishDisplaySeconds = 600.0f;
constexpr uint8_t kLeaderFinishedByte = 4;
// Masks the clock's ms before they reach DeriveParameters for a rider that has already finished.
constexpr int32_t kProfileMsMask = 0x3DF;
constexpr float kCutPenaltySeconds = 10.0f;
// The cut penalty in ms, added to the lap table alongside kCutPenaltySeconds on the session time.
constexpr int32_t kCutPenaltyMs = 10000;
// At level 1, passed to DeriveThirdParameters as the interval to the rider ahead when nobody has
// crossed that line on that lap yet.
constexpr int32_t kFirstCrossingBehindMs = 10000;
constexpr size_t kPodiumPlaces = 3;
// A finisher placed at or above this rebuilds the podium even when the top three did not change.
constexpr size_t kPodiumRebuildPlaces = 5;

// Captions of the fastest lap, German and English.
constexpr const char* kFastestLapCaption[] = {"Schnellste Runde", "Best Lap"};

// The main-line node lies in the finish zone, which may wrap over the end of the lap.
bool InFinishZone(const RacingLine& line, uint16_t node)
{
    // Wrapping example: with first 300 and last 10, node 5 and node 305 are in the zone and node
    // 200 is not.
    const uint16_t first = line.finishZoneFirst;
    const uint16_t last = line.finishZoneLast;
    return first <= last ? node >= first && node <= last : node >= first || node <= last;
}

// Empty without a reference; 62500 ms against 61000 gives +1500.
std::optional<int32_t> DeltaTo(int32_t ms, std::optional<int32_t> referenceMs)
{
    return referenceMs ? std::optional(ms - *referenceMs) : std::nullopt;
}

// A time text with its leading zero shown as a blank.
template <size_t N>
void CopyTimeText(std::array<char, N>& out, int32_t ms)
{
    static_assert(N >= sizeof(RaceTimeText));
    const RaceTimeText text = FormatRaceTime(ms);
    // Zeroes the whole buffer first, so every byte past the copied text is zero.
    out = {};
    std::copy(text.begin(), text.end(), out.begin());
    if (out[0] == '0')
    {
        out[0] = ' ';
    }
}
}  // namespace

RaceStandings::RaceStandings()
{
    // Clears the timing-line header before any session measures it.
    head.Clear();
}

void RaceStandings::Attach(std::span<BikeRecord> bikes, const RacingLine& line,
                           LapRecord& recording)
{
    // Attach must come before ResetForRace, which reads line_ and bikes_.
    bikes_ = bikes;
    line_ = &line;
    recording_ = &recording;
}

bool RaceStandings::IsInRace(uint32_t rider) const
{
    // A rider index out of range counts as not in the race, so callers may pass any index.
    return rider < kRiders && session_.inRace[rider] != 0;
}

int32_t RaceClockMs(float raceTime)
{
    // Adds half a ms before truncating, so positive times round to the nearest ms: 1.2346 s gives
    // 1235. FinishInRace uses the same conversion for the start time, so both ends of a race time
    // agree.
    return static_cast<int32_t>((raceTime + 0.0005f) * 1000.0f);
}

int32_t RaceStandings::NowMs() const
{
    return RaceClockMs(session_.raceTime);
}

int32_t RaceStandings::SessionTimeMs(uint32_t rider) const
{
    const float seconds = rider < kRiders ? sessionTimes[rider] : -1.0f;
    // -1 for an unfinished or out-of-range rider; 83.4567 s gives 83457.
    return seconds < 0.0f ? -1 : static_cast<int32_t>(std::lround(seconds * 1000.0));
}

size_t RaceStandings::LapIndex(uint32_t rider) const
{
    // The tables end at lap 34; a longer race keeps its last laps there.
    return std::min<size_t>(bikes_[rider].timedLap, kLapSlots - 1);
}

void RaceStandings::ResetForRace(const StandingsSession& session, StandingsHooks& hooks)
{
    hooks_ = &hooks;
    session_ = session;
    allFinished = 0;
    sessionOver = 0;
    display = StandingsDisplay{};
    paceCounter = kFirstPaceCounter;
    fastestLapMs = kNoFastestLap;
    fastestLapRider = kNoFastestRider;
    resortRequest = 0;
    newBestLap = 0;
    newBestSection = 0;
    failureCount = 0;
    crashCount = 0;
    requestCount = 0;
    leaderCrossings = 0;
    sessionSections = 0;
    fastestLapText = {};
    fastestLapTimeText = {};
    podiumTimeText = {};

    // The lines are measured from head before any crossing can be tested against them.
    timingLines_.Measure(head);
    // Slot 0 of each lap-indexed table holds a best or a running value, not a lap: UpdateSplits
    // returns before writing splits while timedLap is 0.
    bestSectionMs.fill(kNoSection);
    for (size_t k = 0; k < kLines; ++k)
    {
        firstCrossingMs[k].fill(-1);
        lastCrossingMs[k].fill(-1);
    }

    // Clamped so that loops bounded by riderCount stay inside the per-rider tables.
    riderCount = std::min<uint16_t>(session.riderCount, kRiders);
    const StartSlots& slots = line_->startSlots;
    // startNode sits one node past the front grid slot, so the front slot's node gives −1, which
    // wraps to kLapNodes − 1, and slots further back give smaller keys.
    startNode = static_cast<uint16_t>(line_->CanonicalNode(slots.node[0]) + 1);
    finishCount = 0;
    ridersInRace = 0;
    finalCounter = 0;
    for (uint32_t rider = 0; rider < kRiders; ++rider)
    {
        if (IsInRace(rider))
        {
            ++ridersInRace;
            // Grid order minus 5, floored at 0.
            riderByte[rider] = static_cast<uint8_t>(std::max(gridOrder[rider] - 5, 0));
            if (session.isRace)
            {
                // A grid order beyond the slot table takes the last slot rather than reading past
                // it.
                const size_t slot = std::clamp<size_t>(static_cast<size_t>(gridOrder[rider]), 0,
                                                       StartSlots::kMaxSlots - 1);
                int32_t key = line_->CanonicalNode(slots.node[slot]) - startNode;
                // Example with a lap of kLapNodes nodes and startNode 101: a slot at node 95 gives
                // −6 and becomes kLapNodes − 6.
                sortKey[rider] = key < 0 ? key + kLapNodes : key;
            }
            else
            {
                // Practice has no grid: progress starts at 0 and places follow entry order from 1.
                sortKey[rider] = 0;
                gridOrder[rider] = ridersInRace;
            }
        }
        else
        {
            if (!session.isRace)
            {
                // In practice, riders not entered fill the places from the back (kRiders, kRiders
                // − 1, …), counted by finalCounter.
                gridOrder[rider] = static_cast<int32_t>(kRiders - finalCounter);
            }
            // finalCounter keeps counting here, so SetFinalStatus later gives retired riders keys
            // after those of the riders not entered.
            ++finalCounter;
            riderByte[rider] = 0;
            // Each rider not entered gets a distinct key below kNotEnteredKey.
            sortKey[rider] = kNotEnteredKey - static_cast<int32_t>(rider);
        }
        // Seeds the position that Resort compares against before an overtake is reported.
        positionAtCrossing[rider] = static_cast<uint8_t>(std::max(gridOrder[rider], 0));

        riderValue[rider] = 102.0f + 0.387f * static_cast<float>(rider);
        sessionTimes[rider] = -1.0f;
        pitRuleFlag[rider] = session.practiceFlag[rider];
        sessionRanks[rider] = IsInRace(rider) ? session_rank::kRacing : session_rank::kNotEntered;
        // Every trap speed starts at −1, so the running maximum in slot 0 takes the first real
        // speed.
        trapSpeed[rider].fill(-1.0f);
        for (auto& row : splitMs[rider])
        {
            row.fill(-1);
        }
    }

    // ridersEntered stays fixed for the session; Resort sorts that many places even after riders
    // leave.
    ridersEntered = ridersInRace;
    const bool humanRides =
        std::any_of(bikes_.begin(), bikes_.begin() + std::min<size_t>(riderCount, bikes_.size()),
                    [](const BikeRecord& bike) { return bike.raceStatus <= 1; });
    // The session's level; a field of computer riders alone rides as at level 0.
    difficulty = humanRides ? static_cast<uint16_t>(std::min(session.difficulty, 2u)) : 0;
    // Called only once the difficulty and rider counts are set.
    hooks_->SetUpAttrition();

    // positionTable is built from the grid before RankStrengths is called.
    standings_order::TablePlaces(gridOrder, positionTable);
    hooks_->RankStrengths();
    // The podium stays empty until someone finishes.
    podiumRider.fill(kNoPodiumRider);
}

// The key is the node distance from startNode plus timedLap × kLapKey. Example: with startNode 101
// on lap 2, node 150 gives 49 + 2 × kLapKey, while node 50 gives −51, which wraps to kLapNodes −
// 51.
int32_t RaceStandings::ProgressAt(uint32_t rider, uint32_t node) const
{
    const BikeRecord& bike = bikes_[rider];
    const size_t lap = LapIndex(rider);
    const auto beside = [&]
    { return line_->CanonicalNode(static_cast<uint16_t>(std::min<uint32_t>(node, 0xFFFF))); };
    if (node >= line_->pitLaneFirstNode && node < line_->pitLaneEndNode)
    {
        // In the pit lane: a rider that has not yet passed the first split of its lap counts
        // as at the rejoin point, else as beside its node.
        node = splitMs[rider][1][lap] == -1 ? session_.rejoinNode : beside();
    }
    else if (node >= line_->pitLaneEndNode)
    {
        // A branch or passing lane runs beside the main line: the rider is where it rides,
        // not back at the rejoin point.
        node = beside();
    }
    int32_t distance = static_cast<int32_t>(node) - startNode;
    if (distance < -1)
    {
        distance += kLapNodes;
    }
    else if (distance < 2 && !(bike.timedLap >= 1 && splitMs[rider][2][lap] == -1))
    {
        // Just short of the line at the end of a lap rather than just past it.
        distance += kLapNodes;
    }
    return distance + static_cast<int32_t>(bike.timedLap) * kLapKey;
}

void RaceStandings::CheckLineCrossing(uint32_t rider)
{
    // Only riders still ranked as racing have their progress key updated.
    if (sessionRanks[rider] != session_rank::kRacing)
    {
        return;
    }
    const int32_t key = ProgressAt(rider, bikes_[rider].aiTargetNode);
    // An unchanged key neither asks for a resort nor touches the pace.
    if (key == sortKey[rider])
    {
        return;
    }
    // Counted rather than sorted here; Resort does the sorting later and clears the count.
    ++resortRequest;
    sortKey[rider] = key;
    if (difficulty == 2)
    {
        hooks_->AdjustPace(rider, PaceAdjustment::Hard);
    }
    else if (difficulty == 0)
    {
        hooks_->AdjustPace(rider, PaceAdjustment::Normal);
    }
}

RaceStandings::SectorCrossing RaceStandings::UpdateSectors(uint32_t rider)
{
    BikeRecord& bike = bikes_[rider];
    SectorCrossing result;
    const std::optional<TimingLines::Crossing> passage = timingLines_.Cross(bike, head);
    // Crossings outside the line's ends, or no crossing at all, leave the result empty.
    if (!passage || !passage->betweenEnds)
    {
        return result;
    }
    result.crossed = true;
    const uint32_t k = passage->line;
    if (passage->forwards)
    {
        const Crossing crossing = UpdateSplits(rider, k);
        if (!session_.isRace && bike.raceStatus == kStatusPitStop)
        {
            // In practice, a rider in the pits is checked against the pit rule at each line.
            hooks_->CheckPitRule(rider, k);
        }
        if (k == 0)
        {
            // A finished rider is not timed again: no lap begins for it.
            result.lapBegun = bike.raceStatus != kStatusFinished;
            CompleteLap(rider, crossing);
            return result;
        }
        if (k == 2 && session_.isRace && (finishCount > 0 || bike.lapsStarted >= session_.laps))
        {
            bike.lastLapFlag = 1;
        }
    }
    else if (k == 0 && bike.timedLap == bike.lapsStarted && bike.timedLap != 0)
    {
        // Backing over the start line takes the lap back.
        --bike.timedLap;
        if (ghost_ != nullptr && rider == session_.playerRider)
        {
            ghost_->RestartGhost(true);
        }
    }
    return result;
}

RaceStandings::Crossing RaceStandings::UpdateSplits(uint32_t rider, uint32_t line)
{
    BikeRecord& bike = bikes_[rider];
    const int32_t now = NowMs();
    if (bike.raceStatus == kStatusFinished)
    {
        // A finished rider only feeds the masked clock to the parameters; no split is taken.
        hooks_->DeriveParameters(rider, now & kProfileMsMask);
        return {now, 0.0f};
    }
    if (bike.timedLap == 0)
    {
        // On lap 0, slot 0 of lastCrossingMs counts the crossings of this line: the first crossing
        // gives 0, the next gives 1.
        int32_t& count = lastCrossingMs[line][0];
        count = count < 0 ? 0 : count + 1;
        hooks_->DeriveSecondParameters(rider, count);
        if (!session_.isRace)
        {
            // The flying lap starts here: its first section too, not only its lap time.
            bike.aiRunStartMs = now;
        }
        return {now, 0.0f};
    }

    const float lag = CrossingLag(bike, head, line);
    // The crossing is backdated by the measured lag: at 65000 ms with a lag of 0.02 s it counts at
    // 64980.
    const int32_t crossingMs = now - static_cast<int32_t>(lag * 1000.0f);
    // The section runs from the previous crossing; aiRunStartMs then moves on to this one.
    const int32_t sectionMs = crossingMs - bike.aiRunStartMs;
    bike.aiRunStartMs = crossingMs;
    const size_t lap = LapIndex(rider);
    int32_t& entry = splitMs[rider][line][lap];
    // Only the first crossing of a line on a lap is kept; a later crossing after backing up does
    // not overwrite it.
    const bool newEntry = entry == -1;
    if (newEntry)
    {
        entry = sectionMs;
    }
    if (line == head.speedTrapLine)
    {
        trapSpeed[rider][lap] = bike.speed;
        // Slot 0 keeps the highest trap speed of the session.
        trapSpeed[rider][0] = std::max(trapSpeed[rider][0], bike.speed);
    }

    // The first rider across this line on this lap sets the reference. Each later rider's gap is
    // measured to it, so a leader at 64980 and a rider at 66200 give a gap of 1220.
    const bool first = firstCrossingMs[line][lap] == -1;
    int32_t gapMs = 0;
    if (first)
    {
        firstCrossingMs[line][lap] = crossingMs;
        hooks_->UpdateAttrition();
    }
    else
    {
        gapMs = crossingMs - firstCrossingMs[line][lap];
    }
    // Resort reports an overtake only for a rider now ahead of the place recorded here.
    positionAtCrossing[rider] = static_cast<uint8_t>(std::clamp(gridOrder[rider], 0, 255));

    if (!session_.isRace)
    {
        hooks_->AdjustPace(rider, PaceAdjustment::Practice);
    }
    else
    {
        if (first && (ridersInRace == 1 || rider == session_.playerRider))
        {
            hooks_->SetWorkingParameters(rider, 10000.0f, 1.0f);
        }
        else if (rider == session_.viewedRider && !session_.isNetwork)
        {
            // Off the network only: the viewed rider differs between machines.
            hooks_->SetWorkingParameters(rider, 10.0f, 1.0f);
        }
        if (difficulty == 1)
        {
            hooks_->DeriveThirdParameters(
                rider, gapMs,
                first ? kFirstCrossingBehindMs : crossingMs - lastCrossingMs[line][lap]);
        }
    }
    // Must come after the level-1 call above, which needs the previous crosser's time.
    lastCrossingMs[line][lap] = crossingMs;
    if (newEntry)
    {
        // Display and bests are updated only for a section's first recorded time.
        RecordSectionTime(rider, line, crossingMs, sectionMs, gapMs);
    }
    return {crossingMs, lag};
}

void RaceStandings::RecordSectionTime(uint32_t rider, uint32_t line, int32_t crossingMs,
                                      int32_t sectionMs, int32_t gapMs)
{
    int32_t& ownBest = splitMs[rider][line][0];
    const uint32_t viewed = session_.viewedRider;
    if (rider == viewed)
    {
        // For the viewed rider, the panel shows the section time and its delta in practice, and
        // the time into the lap and the gap to the first crosser in a race.
        display.gapTimer = kShowSeconds;
        if (!session_.isRace)
        {
            const std::optional<int32_t> sessionBest = bestSectionMs[line] != kNoSection
                                                           ? std::optional(bestSectionMs[line])
                                                           : std::nullopt;
            display.sectionMs = sectionMs;
            // The delta is taken before ownBest is updated below, so a new best shows against the
            // old best.
            display.deltaMs = DeltaTo(sectionMs, ReferenceMs(line, ownBest, sessionBest));
        }
        else
        {
            display.deltaMs = gapMs;
            display.sectionMs = crossingMs - bikes_[rider].aiLapStartMs;
        }
    }
    else if (session_.isRace && bikes_[rider].raceStatus == kStatusOvertaken &&
             bikes_[viewed].raceStatus < kStatusOvertaken && display.gapTimer > 0.01f &&
             sessionRanks[viewed] == session_rank::kRacing)
    {
        // While the viewed rider's display is still up, an overtaken rider crossing the line shows
        // its gap to the first crosser, negated.
        display.deltaMs = -gapMs;
        display.gapTimer = kShowSeconds;
    }
    if (ownBest == -1 || sectionMs < ownBest)
    {
        ownBest = sectionMs;
        if (rider == viewed)
        {
            newBestSection = 1;
        }
    }
    // Keeps the fastest section any rider has set on this line.
    bestSectionMs[line] = std::min(bestSectionMs[line], sectionMs);
}

std::optional<int32_t> RaceStandings::ReferenceMs(size_t row, int32_t ownBest,
                                                  std::optional<int32_t> sessionBest) const
{
    // Qualifying compares against the session's best; a ghost session compares against the ghost's
    // positive time for the row; anything else compares against the rider's own best, or nothing
    // when there is none.
    if (session_.isQualifying)
    {
        return sessionBest;
    }
    if (session_.isGhostSession && ghost_ != nullptr && ghost_->times[row] > 0)
    {
        return ghost_->times[row];
    }
    return ownBest >= 0 ? std::optional(ownBest) : std::nullopt;
}

void RaceStandings::CompleteLap(uint32_t rider, const Crossing& crossing)
{
    BikeRecord& bike = bikes_[rider];
    if (bike.raceStatus == kStatusFinished)
    {
        return;  // a finished rider is not timed again
    }
    const int32_t lapMs = crossing.ms - bike.aiLapStartMs;
    // On the crossing that ends lap 0 of a race, the lap start stays where it was.
    if (!(session_.isRace && bike.timedLap == 0))
    {
        bike.aiLapStartMs = crossing.ms;
    }
    const uint32_t previousLap = bike.timedLap;
    // In practice, pitRuleFlag records whether the lap began on the main line (set at the end of
    // CompletePracticeLap).
    const bool startedOnMainLine = session_.isRace || pitRuleFlag[rider] != 0;
    // A lap is timed only if it lies within 1..laps, is not a lap begun again after backing over
    // the line, and started on the main line.
    const bool timed = previousLap >= 1 && previousLap <= session_.laps &&
                       bike.lapsStarted <= previousLap && startedOnMainLine;
    const size_t lap = std::min<size_t>(previousLap, kLapSlots - 1);
    if (timed)
    {
        ShowLapTime(rider, lap, lapMs);
    }
    if (session_.isRace)
    {
        FinishInRace(rider, crossing, previousLap);
        return;
    }
    // Lap 0 is the way to the line: nothing of it to take back.
    CompletePracticeLap(rider, startedOnMainLine || previousLap == 0);
}

void RaceStandings::ShowLapTime(uint32_t rider, size_t lap, int32_t lapMs)
{
    int32_t& best = splitMs[rider][kLapRow][0];
    if (rider == session_.viewedRider)
    {
        const std::optional<int32_t> sessionBest =
            fastestLapMs != kNoFastestLap ? std::optional(static_cast<int32_t>(fastestLapMs))
                                          : std::nullopt;
        display.sectionMs = lapMs;
        display.deltaMs = DeltaTo(lapMs, ReferenceMs(kLapRow, best, sessionBest));
        display.gapTimer = kShowSeconds;
    }
    // lapMs is compared as unsigned, so a negative time is never taken as fastest.
    if (static_cast<uint32_t>(lapMs) < fastestLapMs)
    {
        fastestLapMs = static_cast<uint32_t>(lapMs);
        fastestLapRider = rider;
        const std::string name(hooks_->ShownName(rider));
        // A language value of 0 selects the first caption; any other value selects the second.
        std::snprintf(fastestLapText.data(), fastestLapText.size(), "%s %s",
                      kFastestLapCaption[session_.language != 0 ? 1 : 0], name.c_str());
        CopyTimeText(fastestLapTimeText, lapMs);
    }
    // Only the first time recorded for this lap slot is kept.
    if (splitMs[rider][kLapRow][lap] == -1)
    {
        splitMs[rider][kLapRow][lap] = lapMs;
    }
    if (best == -1 || best > lapMs)
    {
        best = lapMs;
        // Set for a new personal best of any rider, whereas newBestSection is set only for the
        // viewed rider.
        newBestLap = 1;
    }
}

void RaceStandings::FinishInRace(uint32_t rider, const Crossing& crossing, uint32_t previousLap)
{
    BikeRecord& bike = bikes_[rider];
    const uint32_t laps = session_.laps;
    const size_t finalLap = std::min<size_t>(laps, kLapSlots - 1);
    if (firstCrossingMs[0][finalLap] != -1)
    {
        // The leader has taken the flag: whoever crosses now finishes.
        bike.timedLap = static_cast<uint16_t>(laps + 1);
        bike.lapsStarted = static_cast<uint16_t>(laps);
    }
    else
    {
        // Counts a new lap only if the rider is not already ahead of its timed laps, so a crossing
        // after backing over the line does not add another lap. With 3 laps, riding from 2/2 to
        // 3/3 returns here, and the next crossing finishes.
        if (bike.lapsStarted <= bike.timedLap)
        {
            ++bike.lapsStarted;
        }
        bike.timedLap = bike.lapsStarted;
    }
    if (bike.timedLap <= laps)
    {
        return;
    }

    if (bike.raceStatus == 0 && positionTable[0] >= 0)
    {
        // When the crossing rider's status is 0, the current leader's riderByte is set to
        // kLeaderFinishedByte.
        riderByte[static_cast<size_t>(positionTable[0])] = kLeaderFinishedByte;
    }
    if ((bike.aiFlags & ai_flags::kDisqualified) == 0)
    {
        // A disqualified rider keeps its status.
        bike.raceStatus = kStatusFinished;
    }
    const std::array<uint32_t, kPodiumPlaces> podiumBefore = podiumRider;
    // Only a rider still ranked as racing gets a time, a rank and a finish key.
    if (sessionRanks[rider] == session_rank::kRacing)
    {
        // In the clock's ms, as its laps add up from the start.
        sessionTimes[rider] =
            static_cast<float>((crossing.ms - RaceClockMs(sessionStartTime)) * 0.001);
        bool disqualified = false;
        if (!session_.isNetwork && (bike.aiFlags & ai_flags::kPenaltyPending) != 0)
        {
            // A penalty still pending at the flag costs time when the rider takes it in the
            // finish zone; anywhere else the race.
            const uint16_t node = line_->CanonicalNode(static_cast<uint16_t>(bike.aiLineNode));
            disqualified = !InFinishZone(*line_, node);
            if (!disqualified)
            {
                sessionTimes[rider] += kCutPenaltySeconds;
                int32_t& lapTime =
                    splitMs[rider][kLapRow][std::min<size_t>(previousLap, kLapSlots - 1)];
                // The penalty is added to the lap table only if that lap has a recorded time.
                lapTime += lapTime >= 0 ? kCutPenaltyMs : 0;
            }
        }
        if (disqualified)
        {
            SetFinalStatus(rider, session_rank::kDisqualified);
            bike.aiFlags |= ai_flags::kDisqualified;
        }
        else
        {
            // The rank groups riders by laps short of the distance: 0 for those who finished on
            // the full distance, 1 for those one lap down.
            sessionRanks[rider] = static_cast<int16_t>(laps - previousLap);
            // Each later finisher on the same lap gets a key one lower, through finishCount.
            sortKey[rider] = static_cast<int32_t>(previousLap + 1) * kLapKey - finishCount;
        }
        ++finishCount;
        if (!disqualified)
        {
            // Within a rank group, finishers are keyed again by session time.
            ResolveFinishTies(rider);
        }
        // Forced, since finishing changes keys without raising resortRequest.
        Resort(true);
    }
    if (session_.isObservation)
    {
        // The player's machine is one of the field; the end timer runs from the winner's flag,
        // so that the broadcast's final standing is seen even when the field is in at once.
        if (sessionEndTime == kNoSessionEnd)
        {
            sessionEndTime = session_.raceTime + kAfterPlayerFinished;
        }
    }
    else if (rider == session_.playerRider)
    {
        // The end timer: the race goes on a while for the finish to be seen.
        sessionEndTime = session_.raceTime + kAfterPlayerFinished;
        display.displayTimer = kFinishDisplaySeconds;
        if (!session_.isReplay)
        {
            hooks_->SetFinishView();
        }
    }
    const bool topThreeChanged =
        !std::equal(podiumBefore.begin(), podiumBefore.end(), positionTable.begin(),
                    [](uint32_t a, int32_t b) { return static_cast<int32_t>(a) == b; });
    if (gridOrder[rider] <= static_cast<int32_t>(kPodiumRebuildPlaces) || topThreeChanged)
    {
        RebuildPodium();
    }

    // A rider still counts as racing if it is in the race, ranked as racing, not past the distance
    // and not inactive.
    const bool anyoneRacing = std::any_of(
        bikes_.begin(), bikes_.begin() + riderCount,
        [this, laps](const BikeRecord& other)
        {
            const size_t r = static_cast<size_t>(&other - bikes_.data());
            return IsInRace(static_cast<uint32_t>(r)) && sessionRanks[r] == session_rank::kRacing &&
                   other.timedLap <= laps && !other.IsInactive();
        });
    // Once the end timer ran out; until then the race object ends the race at its time.
    if (!anyoneRacing && (sessionEndTime == kNoSessionEnd || session_.raceTime > sessionEndTime))
    {
        // sessionOver is only ever set here and in CompletePracticeLap; ResetForRace clears it.
        sessionOver = 1;
    }
}

void RaceStandings::RebuildPodium()
{
    for (size_t place = 0; place < kPodiumPlaces; ++place)
    {
        const int32_t rider = positionTable[place];
        podiumTimeText[place] = {};
        // A place nobody has finished in yet shows nothing.
        if (rider < 0 || sessionTimes[static_cast<size_t>(rider)] < 0.0f ||
            sessionRanks[static_cast<size_t>(rider)] < 0)
        {
            podiumRider[place] = kNoPodiumRider;
            continue;
        }
        podiumRider[place] = static_cast<uint32_t>(rider);
        // The podium time uses SessionTimeMs, so the shown text rounds to the nearest ms.
        CopyTimeText(podiumTimeText[place], SessionTimeMs(static_cast<uint32_t>(rider)));
    }
}

void RaceStandings::CompletePracticeLap(uint32_t rider, bool lapCounts)
{
    BikeRecord& bike = bikes_[rider];
    // Practice places come from best laps, which ShowLapTime has already updated for the lap just
    // ended.
    RankRiders();
    // Taken before timedLap moves on, so an uncounted lap clears the slot it was timed in.
    const size_t lapBefore = LapIndex(rider);
    uint32_t next = std::min<uint32_t>(bike.timedLap + 1u, kLapSlots - 1);
    if (session_.lapLimit)
    {
        // With a lap limit of 5, a rider on lap 5 moves to lap 6 and finishes below.
        next = std::min(next, session_.laps + 1);
    }
    bike.timedLap = static_cast<uint16_t>(next);
    bike.lapsStarted = static_cast<uint16_t>(next);
    if (!lapCounts)
    {
        // The lap began in the pits or off the main line: nothing of it counts.
        for (auto& row : splitMs[rider])
        {
            row[lapBefore] = -1;
        }
        if (rider == session_.playerRider)
        {
            recording_->Reset();
        }
    }
    if (rider == session_.playerRider && ghost_ != nullptr)
    {
        // The ghost rides every lap of the player's beside him from its start.
        ghost_->RestartGhost(false);
    }
    // Records for the next lap whether it begins short of the pit lane, that is, on the main line.
    pitRuleFlag[rider] = bike.aiTargetNode < line_->pitLaneFirstNode ? 1 : 0;

    const bool timeUp = session_.raceTime > sessionEndTime;
    const bool lapsDone = session_.lapLimit && bike.timedLap > session_.laps;
    // A rider finishes on time or on laps; the session ends once no rider is still riding or in
    // the pits.
    if (timeUp || lapsDone)
    {
        bike.raceStatus = kStatusFinished;
        const bool anyoneRiding =
            std::any_of(bikes_.begin(), bikes_.begin() + riderCount,
                        [this](const BikeRecord& other)
                        {
                            const size_t r = static_cast<size_t>(&other - bikes_.data());
                            return IsInRace(static_cast<uint32_t>(r)) &&
                                   (other.raceStatus == 0 || other.raceStatus == kStatusPitStop) &&
                                   !other.IsInactive();
                        });
        if (!anyoneRiding)
        {
            sessionOver = 1;
        }
    }
}

void RaceStandings::SetFinalStatus(uint32_t rider, int16_t code)
{
    if (rider >= kRiders || sessionRanks[rider] != session_rank::kRacing)
    {
        return;
    }
    // The player's rank can be changed here only to disqualified, not entered or retired by the
    // network; other codes are ignored for the player.
    const bool playerMayTake = code == session_rank::kDisqualified ||
                               code == session_rank::kNotEntered ||
                               code == session_rank::kRetiredByNetwork;
    if (rider == session_.playerRider && !playerMayTake)
    {
        return;
    }
    sessionRanks[rider] = code;
    // Final keys continue from finalCounter. With 2 riders not entered, the first rider to get a
    // final status here gets key 2.
    sortKey[rider] = static_cast<int32_t>(finalCounter);
    ++finalCounter;
}

void RaceStandings::RetireRider(uint32_t rider, bool withRetirementFlag)
{
    if (rider >= riderCount || !IsInRace(rider))
    {
        return;
    }
    BikeRecord& bike = bikes_[rider];
    if (withRetirementFlag)
    {
        bike.retirementFlag = 1;
        sessionRanks[rider] = session_rank::kRetired;
    }
    else
    {
        sessionRanks[rider] = session_rank::kDroppedOut;
    }
    // Both kinds of exit are counted as failures and set the rider's status to retired.
    ++failureCount;
    bike.raceStatus = kStatusRetired;
    if (rider == session_.viewedRider)
    {
        const uint16_t node = line_->CanonicalNode(static_cast<uint16_t>(bike.aiLineNode));
        // The TV view moves only if the node has a camera within the camera count.
        if (node < line_->tvCameraByNode.size() &&
            line_->tvCameraByNode[node] < line_->tvCameraCount)
        {
            hooks_->SetTvView(line_->tvCameraByNode[node]);
        }
    }
}

int16_t RaceStandings::IsStartLineAhead(uint32_t rider)
{
    BikeRecord& bike = bikes_[rider];
    const bool side = bike.positionZ < head.lineSlope[0] * bike.positionX + head.lineOffset[0];
    if (side)
    {
        bike.aiFlags |= TimingLines::SideBit(0);
    }
    // Returns 1 when that side matches the order of the line's two x ends, and 0 otherwise.
    return side == (head.lineX[0][1] >= head.lineX[0][0]) ? 1 : 0;
}

uint32_t RaceStandings::IsPlayerRacing() const
{
    const uint32_t player = session_.playerRider;
    const int16_t rank = sessionRanks[player];
    // Replays, observation and any final exit rank count as not racing; otherwise a rider that has
    // ridden backwards kWrongWayLimit units or more is out.
    if (session_.isReplay || session_.isObservation || rank == session_rank::kRetired ||
        rank == session_rank::kDisqualified || rank == session_rank::kDroppedOut)
    {
        return 0;
    }
    return bikes_[player].wrongWayDistance < kWrongWayLimit ? 1 : 0;
}

void RaceStandings::AllFinishedCheck()
{
    // Any in-race rider ranked from kDroppedOut to kRacing keeps the flag at 0; the flag is only
    // cleared again by ResetForRace.
    for (uint32_t rider = kRiders; rider-- > 0;)
    {
        const int16_t rank = sessionRanks[rider];
        if (IsInRace(rider) && rank >= session_rank::kDroppedOut && rank <= session_rank::kRacing)
        {
            return;
        }
    }
    allFinished = 1;
}

void RaceStandings::RankRiders()
{
    std::array<int32_t, kRiders> bestLaps{};
    std::array<bool, kRiders> entered{};
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        bestLaps[rider] = splitMs[rider][kLapRow][0];
        // Riders not entered are left out of the practice places.
        entered[rider] = sessionRanks[rider] != session_rank::kNotEntered;
    }
    standings_order::PlaceByBestLap(bestLaps, entered, gridOrder);
    standings_order::TablePlaces(gridOrder, positionTable);
}

void RaceStandings::Resort(bool force)
{
    // Runs only if a key changed since the last sort, unless forced.
    if (!force && resortRequest == 0)
    {
        return;
    }
    resortRequest = 0;
    const std::array<int32_t, kRiders> oldPositions = gridOrder;
    // A rider that left the race keeps a place in the order, behind those still in it.
    const size_t racing = std::min<size_t>(ridersEntered, kRiders);
    standings_order::SortByKey(sortKey, racing, gridOrder, positionTable);

    if (session_.noOvertakingEvents)
    {
        return;
    }
    for (size_t rider = 0; rider < kRiders; ++rider)
    {
        const int32_t now = gridOrder[rider];
        // Only a rider that has moved up to a place above 0, and is ahead of where it was at its
        // last line crossing, can raise an overtake event.
        if (!IsInRace(static_cast<uint32_t>(rider)) || now < 1 || now >= oldPositions[rider] ||
            positionAtCrossing[rider] <= now)
        {
            continue;
        }
        const int32_t passed =
            standings_order::PassedRider(rider, racing, gridOrder, positionTable, oldPositions);
        if (passed >= 0)
        {
            hooks_->OnPositionGained(static_cast<uint32_t>(rider), static_cast<uint32_t>(passed));
        }
    }
}

uint32_t RaceStandings::ResolveFinishTies(uint32_t rider)
{
    const int16_t group = sessionRanks[rider];
    if (group < 0 || bikes_[rider].raceStatus != kStatusFinished)
    {
        return 0;
    }
    std::array<size_t, kRiders> members{};
    size_t count = 0;
    for (size_t r = 0; r < std::min<size_t>(riderCount, kRiders); ++r)
    {
        if (bikes_[r].raceStatus == kStatusFinished && sessionRanks[r] == group)
        {
            members[count++] = r;
        }
    }
    const int32_t groupKey =
        static_cast<int32_t>(session_.laps + 1 - static_cast<uint32_t>(group)) * kLapKey;
    standings_order::KeyFinishers(std::span(members).first(count), groupKey, sessionTimes, sortKey);
    // Returns 1 when the group was keyed again, and 0 for a rider with a negative rank or one that
    // has not finished.
    return 1;
}

void RaceStandings::BuildPositionTable()
{
    // Rebuilds positionTable from the current gridOrder, counting only riders in the race.
    standings_order::TableRacingPlaces(gridOrder, session_.inRace, positionTable);
}
