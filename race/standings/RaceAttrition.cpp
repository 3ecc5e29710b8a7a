// The drop-out schedule, its requests as the leader crosses the timing lines, the crash-out
// decision of a collision, the strength ranks of the field and the practice pit rule.

#include "race/standings/RaceAttrition.h"

#include <algorithm>
#include <cmath>

#include "core/util/MathUtils.h"
#include "race/BikeRecord.h"
#include "race/CurrentRace.h"
#include "race/RaceAi.h"
#include "race/RiderProfile.h"
#include "race/standings/PracticePitRule.h"
#include "race/standings/RaceStandings.h"

namespace
{
constexpr uint32_t kToThePits = 12;  // rides on to the pit lane's entry

// Statuses whose riders no collision takes out: in the pit box before the first exit, the
// player entering the pit lane.
bool ShelteredStatus(uint32_t status)
{
    return status == 2 || status == 14 || status == 16;
}

// Fractions of the riders in the race, turned into rider counts by Share.
struct ScheduleShares
{
    float minimum;  // of the field: riders out at least
    float maximum;
    float failures;
    float crashes;
};

// Dry races lose few riders, wet ones many; crashes follow the temperature.
ScheduleShares SharesFor(float wetness, float temperature)
{
    // Wetness below 0.3 is dry and 0.3 to 0.7 inclusive is the middle band. In the dry, crashes
    // rise with temperature, e.g. 20 degrees gives a crash share of 0.15.
    if (wetness < 0.3f)
    {
        return {0.0f, 0.3f, 0.1f, 0.0075f * temperature};
    }
    if (wetness <= 0.7f)
    {
        return {0.3f, 0.6f, 0.4f, 0.0075f * (55.0f - temperature)};
    }
    return {0.1f, 0.4f, 0.2f, 0.005f * (50.0f - temperature)};
}

uint16_t Share(uint32_t riders, float share, float rounding)
{
    return static_cast<uint16_t>(
        std::max(TruncateToInt32(static_cast<float>(riders) * share + rounding), 0));
}

// failures / failureTarget >= crashes / crashTarget, with x / 0 infinite for x > 0 and 0 / 0 = 0.
bool FailuresAhead(uint32_t failures, uint32_t failureTarget, uint32_t crashes,
                   uint32_t crashTarget)
{
    if (failureTarget == 0 && failures > 0)
    {
        return true;
    }
    if (crashTarget == 0 && crashes > 0)
    {
        return false;
    }
    if (failureTarget == 0 || crashTarget == 0)
    {
        return failureTarget != 0 || crashes == 0 || crashTarget == 0;
    }
    // Cross-multiplied in 64 bits, so no division and no overflow. Example: 1 of 2 failures
    // against 1 of 4 crashes gives 4 >= 2, so failures are ahead.
    return uint64_t{failures} * crashTarget >= uint64_t{crashes} * failureTarget;
}
}  // namespace

RaceAttrition::RaceAttrition(RaceStandings& standings, RaceAi& race, const CurrentRace& current,
                             std::span<BikeRecord> bikes, std::span<RiderProfile> profiles,
                             IncidentRequests& requests)
    : standings_(standings),
      race_(race),
      current_(current),
      bikes_(bikes),
      profiles_(profiles),
      requests_(requests),
      pace_(standings, race, bikes, profiles)
{
}

// The same step always reads the same word, and a table shorter than the index gives 0.
uint32_t RaceAttrition::RandomWord() const
{
    const uint32_t index = step_ & 255;
    return index < randomTable_.size() ? randomTable_[index] : 0;
}

void RaceAttrition::SetUpAttrition()
{
    RaceStandings& s = standings_;
    const StandingsSession& session = s.Session();
    const ScheduleShares shares =
        SharesFor(current_.trackWetness, current_.conditions.airTemperature);
    // Sessions that are not races run 90 sections; a race runs three per lap with at least 15, so
    // 10 laps give 30 and 4 laps give 15.
    if (!session.isRace)
    {
        s.sessionSections = 90;
    }
    else
    {
        s.sessionSections = static_cast<uint16_t>(session.laps > 5 ? 3 * session.laps : 15);
    }
    const uint32_t inRace = s.ridersInRace;
    // Riders who never entered are added to both bounds because RidersOut counts them too.
    const uint32_t notInRace = s.riderCount > inRace ? s.riderCount - inRace : 0;
    uint32_t minimum = Share(inRace, shares.minimum, 0.5f);
    uint32_t maximum = Share(inRace, shares.maximum, 1.5f);
    const uint32_t r = RandomWord();
    // Words from 21845 upward add two drop-outs, 10923 to 21844 add one and the rest add none.
    const uint32_t extra = r >= 21845 ? 2 : (r > 10922 ? 1 : 0);
    minimum += extra;
    maximum = std::min(maximum + extra, inRace);
    // Keeps the minimum below the maximum, or at 0 when the maximum is 0 or 1. Example: 20 riders
    // in a dry race give 0 and 7, and one extra gives 1 and 8.
    if (minimum >= maximum)
    {
        minimum = maximum <= 1 ? 0 : maximum - 1;
    }
    s.minDropOuts = static_cast<uint16_t>(minimum + notInRace);
    s.maxDropOuts = static_cast<uint16_t>(maximum + notInRace);
    s.failureTarget = Share(inRace, shares.failures, 0.5f);
    s.crashTarget = Share(inRace, shares.crashes, 0.5f);
    s.leaderCrossings = 0;
    s.failureCount = 0;
    s.crashCount = 0;
    s.requestCount = 0;
    // A request the last session left undone, closed before anyone could carry it out, is not
    // this session's.
    requests_ = IncidentRequests{};
}

// A rank counts the riders still in the race with a higher paceBase, or an equal one and a higher
// rangeBase, so 0 is the strongest and full ties share a rank. Profiles past riderCount are ranked
// against the counted riders too.
void RaceAttrition::RankStrengths()
{
    const uint32_t riders = std::min<uint32_t>(standings_.riderCount, profiles_.size());
    for (RiderProfile& profile : profiles_)
    {
        int32_t stronger = 0;
        for (uint32_t other = 0; other < riders; ++other)
        {
            if (standings_.Session().inRace[other] == 0)
            {
                continue;
            }
            const RiderProfile& rival = profiles_[other];
            if (rival.paceBase > profile.paceBase ||
                (rival.paceBase == profile.paceBase && rival.rangeBase > profile.rangeBase))
            {
                ++stronger;
            }
        }
        profile.paceRank = stronger;
    }
}

uint32_t RaceAttrition::RidersOut() const
{
    uint32_t out = 0;
    for (uint32_t rider = 0; rider < standings_.riderCount && rider < RaceStandings::kRiders;
         ++rider)
    {
        out += standings_.sessionRanks[rider] <= session_rank::kCrashedOut ? 1 : 0;
    }
    return out;
}

// Leader crossings per scheduled section; 0 with no sections, and it may pass 1 in a long session.
float RaceAttrition::Progress() const
{
    return standings_.sessionSections == 0 ? 0.0f
                                           : static_cast<float>(standings_.leaderCrossings) /
                                                 static_cast<float>(standings_.sessionSections);
}

void RaceAttrition::UpdateAttrition()
{
    RaceStandings& s = standings_;
    const StandingsSession& session = s.Session();
    // Network sessions keep no schedule: the switch is cleared and no counter advances.
    if (session.isNetwork)
    {
        requests_.any = false;
        return;
    }
    ++s.leaderCrossings;
    const float progress = Progress();
    const uint32_t out = RidersOut();
    // A target weighted two to one toward the minimum. Example: with minimum 1 and maximum 8,
    // halfway gives 10 × 0.333 × 0.5 + 0.5 ≈ 2.17, so 2 riders are due.
    const auto due = static_cast<uint32_t>(std::max(
        TruncateToInt32(static_cast<float>(2 * s.minDropOuts + s.maxDropOuts) * 0.333f * progress +
                        0.5f),
        0));
    // Behind schedule in a race, a crash or a failure is asked for, whichever lags its target
    // less, and it is counted as two requests. Otherwise a fall is asked for whenever fewer
    // requests than crossings have been made.
    if (out < due && session.isRace)
    {
        if (FailuresAhead(s.failureCount, s.failureTarget, s.crashCount, s.crashTarget))
        {
            requests_.crash = true;
        }
        else
        {
            requests_.technicalFailure = true;
        }
        requests_.any = true;
        s.requestCount = static_cast<uint16_t>(s.requestCount + 2);
    }
    else if (s.requestCount < s.leaderCrossings)
    {
        requests_.fall = true;
        requests_.any = true;
        s.requestCount = static_cast<uint16_t>(s.requestCount + 1);
    }
    if (s.difficulty != 2)
    {
        return;
    }
    // Humans at the back meet a faster rider now and then.
    uint32_t remaining = 0;
    for (uint32_t rider = 0; rider < s.riderCount && rider < RaceStandings::kRiders; ++rider)
    {
        remaining += session.inRace[rider] != 0 && s.sessionRanks[rider] == session_rank::kRacing;
    }
    // The back places start at the remaining riders less a quarter of them (at most 4), but never
    // lower than 8. Example: 20 remaining give 16 and 10 remaining give 8.
    const int32_t backPlaces =
        std::max(static_cast<int32_t>(remaining - std::min(remaining / 4, 4u)), 8);
    for (uint32_t rider = 0; rider < s.riderCount && rider < bikes_.size(); ++rider)
    {
        if (bikes_[rider].raceStatus == 0 && s.gridOrder[rider] >= backPlaces)
        {
            // Every human at the back sets the switch. The word is the same for all of them in one
            // call, so they share one outcome: a marker only when both masked bits are clear.
            requests_.backMarker = (RandomWord() & 48) == 0;
            requests_.any = true;
        }
    }
}

void RaceAttrition::CheckPitRule(uint32_t rider, uint32_t line)
{
    if (rider >= bikes_.size() || line >= RaceStandings::kLines)
    {
        return;
    }
    const BikeRecord& bike = bikes_[rider];
    const auto circuit = static_cast<uint32_t>(current_.circuitIndex);
    const std::span<const BikeRecord> field = std::span<const BikeRecord>(bikes_).first(
        std::min<size_t>(standings_.riderCount, bikes_.size()));
    // A rider's turn alone sends him in, while worn tyres do so only when the pits are not busy.
    if (pit_rule::PitsTurnOf(rider, bike, standings_, circuit) ||
        (pit_rule::TyresDoneFor(bike, standings_.splitMs[rider], line) &&
         !pit_rule::PitsBusyFor(rider, field, standings_.Session().inRace, race_.pitCrewBusy)))
    {
        bikes_[rider].raceStatus = kToThePits;
    }
}

bool RaceAttrition::CheckCrashOut(uint32_t rider, uint32_t other)
{
    RaceStandings& s = standings_;
    const StandingsSession& session = s.Session();
    // Nobody is taken out before the first crossing entry is recorded (still -1), nor in replays
    // or network sessions.
    if (session.isReplay || session.isNetwork || s.firstCrossingMs[0][1] == -1 ||
        rider >= bikes_.size() || other >= bikes_.size())
    {
        return false;
    }
    const BikeRecord& bike = bikes_[rider];
    if (ShelteredStatus(bike.raceStatus) || ShelteredStatus(bikes_[other].raceStatus) ||
        (bike.raceStatus == 0 && !session.humansCrashOut))
    {
        return false;
    }
    const uint32_t out = RidersOut();
    // Compared signed, so a maximum of 0 gives -1 and stops every take-out; otherwise the field
    // stops one short of the maximum.
    if (static_cast<int32_t>(out) >= static_cast<int32_t>(s.maxDropOuts) - 1)
    {
        return false;
    }
    const float progress = Progress();
    // Behind the minimum schedule, the rider is taken out wherever he rides. Example: minimum 4
    // halfway through gives 2 > 1 out.
    if (static_cast<float>(s.minDropOuts) * progress > static_cast<float>(out))
    {
        return TakeOut(rider);
    }
    if (!OnMainLine(bike) || !OnMainLine(bikes_[other]))
    {
        return false;
    }
    // The closer a human rides behind, the likelier the rider falls in his way.
    const int32_t gap = NearestHumanBehind(rider);
    const float scale = static_cast<float>(s.maxDropOuts) * progress;
    if (gap < 0 || !(scale > 0.0f))
    {
        return false;
    }
    // Closeness is 1 with a human right behind and falls to 0 at kNoGap nodes. Example: maximum 8
    // halfway gives scale 4; with 1 out the bar is 0.5, so a gap of 14 (0.64) takes the rider out
    // and a gap of 35 (0.25) does not.
    const float closeness = 1.0f - static_cast<float>(gap) / kNoGap;
    if (2.0f * static_cast<float>(out) / scale >= closeness * closeness)
    {
        return false;
    }
    return TakeOut(rider);
}

bool RaceAttrition::TakeOut(uint32_t rider)
{
    // A refused hazard zone leaves the rider in the race.
    if (hazardZones_ != nullptr && !hazardZones_->OpenHazardZone(rider))
    {
        return false;
    }
    standings_.SetFinalStatus(rider, session_rank::kCrashedOut);
    return true;
}

uint32_t RaceAttrition::MainLineCount() const
{
    // The main line's nodes come first, so the index of the pit lane's first node is their count.
    return race_.pitLaneFirstNode;
}

bool RaceAttrition::OnMainLine(const BikeRecord& bike) const
{
    return bike.aiTargetNode < MainLineCount();
}

// The node gap to the nearest human within kNoGap nodes behind the rider; -1 for none.
int32_t RaceAttrition::NearestHumanBehind(uint32_t rider) const
{
    const auto count = static_cast<int32_t>(MainLineCount());
    const auto node = static_cast<int32_t>(bikes_[rider].aiLineNode);
    int32_t nearest = -1;
    for (uint32_t human = 0; human < standings_.riderCount && human < bikes_.size(); ++human)
    {
        if (human == rider || bikes_[human].raceStatus != 0 ||
            standings_.Session().inRace[human] == 0)
        {
            continue;
        }
        // Wraps across the line by the main line's length. Example: rider at node 5 and human at
        // node 60 of 100 give -55 + 100 = 45.
        int32_t gap = node - static_cast<int32_t>(bikes_[human].aiLineNode);
        if (gap < 0)
        {
            gap += count;
        }
        if (gap >= 0 && gap < static_cast<int32_t>(kNoGap) && (nearest < 0 || gap < nearest))
        {
            nearest = gap;
        }
    }
    return nearest;
}
