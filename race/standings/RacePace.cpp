/*
 * Sets a rider's working pace, active range and active angle in his profile by one of three
 * adjustments the caller picks: a practice warm-up, a normal rhythm tied to the racing line's
 * rising speed, or a hard mode that holds computer riders near a human reference. It reads the
 * standings' positions and session, the racing-line nodes and the bike records. It writes only the
 * profiles and the standings' paceCounter. The hard mode picks its reference with ChooseReference
 * and hands riders at or ahead of it to PaceAheadOfReference, which works from node gaps scaled by
 * nodeScale_.
 */
#include "race/standings/RacePace.h"

#include <algorithm>
#include <cmath>

#include "core/util/MathUtils.h"
#include "race/BikeRecord.h"
#include "race/RaceAi.h"
#include "race/RiderProfile.h"
#include "race/standings/RaceStandings.h"

namespace
{
constexpr uint32_t kHuman = 0;  // race status of a player racing
constexpr float kWarmUpSeconds = 960.0f;
constexpr float kFreeRange = 100.0f;
constexpr float kHumanRange = 50.0f;
}  // namespace

RacePace::RacePace(RaceStandings& standings, const RaceAi& race, std::span<const BikeRecord> bikes,
                   std::span<RiderProfile> profiles)
    : standings_(standings), race_(race), bikes_(bikes), profiles_(profiles)
{
}

void RacePace::AdjustPace(uint32_t rider, PaceAdjustment kind)
{
    // Both spans are indexed by rider, so a rider past either one is ignored.
    if (rider >= bikes_.size() || rider >= profiles_.size())
    {
        return;
    }
    switch (kind)
    {
        case PaceAdjustment::Practice:
            PacePractice(rider);
            break;
        case PaceAdjustment::Normal:
            PaceNormal(rider);
            break;
        case PaceAdjustment::Hard:
            PaceHard(rider);
            break;
    }
}

void RacePace::PacePractice(uint32_t rider)
{
    RiderProfile& profile = profiles_[rider];
    const StandingsSession& session = standings_.Session();
    // s warms from 0 to 1 over 960 seconds and f from 0.8 to 1.0. Example: at 480 s, s is 0.5 and
    // f is 0.9.
    const float s = std::min(session.raceTime / kWarmUpSeconds, 1.0f);
    const float f = (s + 4.0f) * 0.2f;
    const int32_t position = standings_.GetPosition(rider);
    const int32_t riders = standings_.ridersInRace;
    float r = 0.0f;
    // r runs from 0 at fifth place to 1 at last and needs at least six riders. Example: tenth of
    // 15 gives 5 / 10 = 0.5.
    if (position >= 5 && riders >= 6)
    {
        r = static_cast<float>(position - 5) / static_cast<float>(riders - 5);
    }
    float pace = profile.paceBase;
    // Difficulty 1 slows the back riders by up to 10% of their base, and difficulty 2 ignores the
    // base; any other difficulty keeps paceBase.
    if (standings_.difficulty == 1)
    {
        pace = (1.0f - 0.1f * r) * profile.paceBase;
    }
    else if (standings_.difficulty == 2)
    {
        pace = 1.0f - 0.25f * r;
    }
    // Capped at 1.01 in qualifying and at 0.98 in other sessions.
    profile.pace = std::min(pace * f, session.isQualifying ? 1.01f : 0.98f);
    profile.activeAngle = profile.baseAngle * f;
    profile.activeRange = std::max(0.5f, (s + 1.0f) * profile.rangeBase * 0.5f);
}

void RacePace::PaceNormal(uint32_t rider)
{
    RiderProfile& profile = profiles_[rider];
    const BikeRecord& bike = bikes_[rider];
    const float base = profile.paceBase;
    // The main line's nodes come before the pit lane's and the branches'.
    if (bike.aiTargetNode >= race_.pitLaneFirstNode)
    {
        profile.pace = std::max(base, 1.0f);
        profile.activeRange = profile.rangeBase;
        return;
    }
    const RacingLineNode& node = race_.nodes[bike.aiTargetNode];
    // Only at a node where the next one is faster does the pace change; elsewhere the profile
    // keeps its values.
    const bool rising =
        node.next < race_.nodeCount && race_.nodes[node.next].speedFactor > node.speedFactor;
    if (!rising)
    {
        return;
    }
    uint32_t& counter = standings_.paceCounter;
    // One shared counter, advanced by every rider who reaches such a node. The rider it lands on
    // slows by 0.1 unless human. Third place and below get base − 0.02 to base + 0.05, second gets
    // 1, and the leader keeps his base.
    counter = (counter + 1) % RaceStandings::kRiders;
    float pace = base;
    if (counter == rider)
    {
        pace = bike.raceStatus != kHuman ? base - 0.1f : base;
    }
    else if (const int32_t position = standings_.GetPosition(rider); position >= 3)
    {
        pace = base + 0.05f - 0.01f * static_cast<float>(counter % 8);
    }
    else if (position == 2)
    {
        pace = 1.0f;
    }
    profile.pace = std::clamp(pace, 0.89f, 1.01f);
    // Humans get fixed values, overriding the clamped pace.
    if (bike.raceStatus == kHuman)
    {
        profile.pace = 1.0f;
        profile.activeRange = kHumanRange;
        profile.activeAngle = profile.baseAngle;
        return;
    }
    const uint32_t laps = std::max<uint32_t>(standings_.Session().laps, 1);
    // Range grows by up to 4 over the laps with a floor of 4, and the angle goes from 0.8 to 1.2
    // times its base.
    const float done = static_cast<float>(bike.lapsStarted) / static_cast<float>(laps);
    profile.activeRange = std::max(4.0f, 4.0f * done + profile.rangeBase);
    profile.activeAngle = profile.baseAngle * (0.8f + 0.4f * done);
}

void RacePace::PaceHard(uint32_t rider)
{
    RiderProfile& profile = profiles_[rider];
    if (bikes_[rider].raceStatus == kHuman)
    {
        // Humans are untouched, and during the start phase every computer rider goes flat out.
        return;
    }
    if (race_.startPhase != 0)
    {
        profile.pace = 1.0f;
        return;
    }
    const Reference reference = ChooseReference(rider);
    if (reference.rider < 0)
    {
        profile.pace = profile.paceBase;
        profile.activeRange = kFreeRange;
        return;
    }
    const int32_t riders = standings_.ridersInRace;
    float f = 0.0f;
    if (riders > 3)
    {
        // Positions 0 and 1 count as 0. The target runs from 0.925 with the leader as reference to
        // 0.675 with the last. The spread runs from 10.5 down to 3.
        f = static_cast<float>(reference.position < 2 ? 0 : reference.position) /
            static_cast<float>(riders);
    }
    float target = 0.925f - 0.25f * f;
    const float spread = 7.5f - 7.5f * f * f + 3.0f;
    const int32_t position = standings_.GetPosition(rider);
    const BikeRecord& human = bikes_[static_cast<uint32_t>(reference.rider)];
    if (reference.position > position)
    {
        // A human behind with riding aids is given more room.
        if (human.steeringAid != 0)
        {
            target *= 0.925f;
        }
        else if (human.furtherAid != 0)
        {
            target *= 0.95f;
        }
    }
    // Riders at or ahead of the reference's place are paced by their lead over him.
    if (position <= reference.position)
    {
        PaceAheadOfReference(rider, reference, target, spread);
        return;
    }
    const int32_t places = position - reference.position;
    int32_t gap =
        static_cast<int32_t>(human.aiLineNode) - static_cast<int32_t>(bikes_[rider].aiLineNode);
    if (gap < 0)
    {
        gap += static_cast<int32_t>(race_.pitLaneFirstNode);
    }
    // Nodes from the rider up to the human, wrapped by the main line's length. More than one place
    // back and within 12 nodes per place, e.g. 36 nodes at three places, only the range is held;
    // otherwise he rides free at full pace.
    if (places > 1 && 12 * places >= gap)
    {
        profile.activeRange = spread;
        return;
    }
    profile.pace = 1.0f;
    profile.activeRange = kFreeRange;
}

// The human the rider is held to: the one ahead, or the one behind when he is the nearer.
RacePace::Reference RacePace::ChooseReference(uint32_t rider) const
{
    const int32_t position = standings_.GetPosition(rider);
    const StandingsSession& session = standings_.Session();
    Reference ahead;
    Reference behind;
    if (session.isNetwork)
    {
        // A Reference whose rider is below 0 names nobody. Ahead: the nearest human in the race at
        // any place in front. Behind: the first human faster than 16 among the following places,
        // stopping at the first place that is empty or out of the race.
        for (int32_t place = position - 1; place >= 1 && ahead.rider < 0; --place)
        {
            const int32_t other = standings_.positionTable[static_cast<size_t>(place - 1)];
            if (other >= 0 && session.inRace[static_cast<size_t>(other)] != 0 &&
                bikes_[static_cast<size_t>(other)].raceStatus == kHuman)
            {
                ahead = {other, place};
            }
        }
        for (int32_t place = position + 1; place <= standings_.ridersInRace; ++place)
        {
            const int32_t other = standings_.positionTable[static_cast<size_t>(place - 1)];
            if (other < 0 || session.inRace[static_cast<size_t>(other)] == 0)
            {
                break;
            }
            const BikeRecord& bike = bikes_[static_cast<size_t>(other)];
            if (bike.raceStatus == kHuman && bike.speed > 16.0f)
            {
                behind = {other, place};
                break;
            }
        }
    }
    else
    {
        // Offline the only reference is the player: ahead of the rider, or behind him once moving
        // at 2 or more.
        const uint32_t player = session.playerRider;
        const int32_t playerPosition = standings_.GetPosition(player);
        if (playerPosition >= position)
        {
            if (bikes_[player].speed >= 2.0f)
            {
                behind = {static_cast<int32_t>(player), playerPosition};
            }
        }
        else
        {
            ahead = {static_cast<int32_t>(player), playerPosition};
        }
    }
    // A human directly ahead wins. Otherwise the human behind wins unless the one ahead is
    // strictly nearer. Example: at fifth with humans at third and seventh, both gaps are 2 and the
    // one behind is chosen.
    if (behind.rider < 0 || (ahead.rider >= 0 && position == ahead.position + 1))
    {
        return ahead;
    }
    if (ahead.rider >= 0 && behind.position != position + 1 &&
        behind.position - position > position - ahead.position)
    {
        return ahead;
    }
    return behind;
}

void RacePace::PaceAheadOfReference(uint32_t rider, const Reference& reference, float target,
                                    float spread)
{
    RiderProfile& profile = profiles_[rider];
    const BikeRecord& bike = bikes_[rider];
    // A rider nearly stopped rides at full pace so that he gets going.
    if (bike.speed < 1.0f)
    {
        profile.pace = 1.0f;
        profile.activeRange = kFreeRange;
        return;
    }
    const BikeRecord& human = bikes_[static_cast<uint32_t>(reference.rider)];
    // A gap below -20 nodes means the rider has crossed the line first, so a lap is added; a small
    // negative gap counts as nearly level, at 3.
    int32_t gap = static_cast<int32_t>(bike.aiLineNode) - static_cast<int32_t>(human.aiLineNode);
    if (gap < -20)
    {
        gap += static_cast<int32_t>(race_.pitLaneFirstNode);
    }
    else if (gap < 0)
    {
        gap = 3;
    }
    const int32_t between = std::abs(reference.position - standings_.GetPosition(rider));
    // Band edges widen with the places between them. Example: scale 1 and two places give near
    // 110, far 260 and step 201.
    const int32_t near = TruncateToInt32(static_cast<float>(30 * between + 50) * nodeScale_);
    const int32_t far = near + TruncateToInt32(150.0f * nodeScale_);
    const int32_t step = TruncateToInt32(200.0f * nodeScale_) + 1;
    float& pace = profile.pace;
    float& range = profile.activeRange;
    if (gap >= far + step)
    {
        // Far ahead: slowed hard, but never below a floor that rises as he keeps away.
        pace *= 0.95f;
        range *= 0.96f;
        const int32_t x = gap - far - step;
        const float share =
            x <= step ? 0.9f - 0.8f * static_cast<float>(x) / static_cast<float>(step) : 0.1f;
        const float floor = share * target;
        pace = std::max(pace, floor);
        range = spread;
    }
    else if (gap >= far)
    {
        // The floor here runs from the full target at far down to about 0.9 of it at the band's
        // end.
        pace *= 0.99f;
        range *= 0.99f;
        const float floor =
            (10.0f - static_cast<float>(gap - far) / static_cast<float>(step)) * 0.1f * target;
        pace = std::max(pace, floor);
        range = spread;
    }
    else if (gap >= near)
    {
        pace = std::min(pace * 1.0025f, target);
        range = spread;
    }
    else if (gap >= near / 2)
    {
        pace = std::min(pace * 1.01f, 1.0f);
        range = spread;
    }
    else
    {
        // between | 1 keeps the divisor odd and at least 1: level places give the target, and two
        // places give 1 − (1 − target) / 3.
        pace = 1.0f - (1.0f - target) / static_cast<float>(between | 1);
        range = kFreeRange;
    }
}
