/*
 * Answers the standings' requests by passing each one on: place gains go to the race object;
 * parameter derivation, working parameters and names go to the rider's profile; and the attrition,
 * pit-rule and pace calls go to the attrition schedule. Profile looks a rider up by number in the
 * profile span, so every per-rider profile call is skipped for a rider the span does not cover.
 */
#include "race/standings/RaceStandingsHooks.h"

#include "race/RaceAi.h"
#include "race/RiderProfile.h"
#include "race/standings/RaceAttrition.h"

RiderProfile* RaceStandingsHooks::Profile(uint32_t rider) const
{
    // A rider number at or past the span's end has no profile, and each profile call below then
    // does nothing.
    return rider < profiles_.size() ? &profiles_[rider] : nullptr;
}

void RaceStandingsHooks::OnPositionGained(uint32_t rider, uint32_t passedRider)
{
    race_.OnPositionGained(rider, passedRider);
}

void RaceStandingsHooks::DeriveParameters(uint32_t rider, int32_t maskedRaceMs)
{
    if (RiderProfile* profile = Profile(rider))
    {
        // The cast turns a negative value into a large unsigned one.
        profile->DeriveParameters(static_cast<uint32_t>(maskedRaceMs));
    }
}

void RaceStandingsHooks::DeriveSecondParameters(uint32_t rider, int32_t crossingCount)
{
    if (RiderProfile* profile = Profile(rider))
    {
        profile->DeriveParametersFromBits(static_cast<uint32_t>(crossingCount));
    }
}

void RaceStandingsHooks::DeriveThirdParameters(uint32_t rider, int32_t gapMs, int32_t behindMs)
{
    if (RiderProfile* profile = Profile(rider))
    {
        profile->DeriveParametersFromPair(static_cast<uint32_t>(gapMs),
                                          static_cast<uint32_t>(behindMs));
    }
}

void RaceStandingsHooks::SetWorkingParameters(uint32_t rider, float second, float third)
{
    if (RiderProfile* profile = Profile(rider))
    {
        profile->activeRange = second;
        profile->pace = third;
    }
}

void RaceStandingsHooks::SetUpAttrition()
{
    attrition_.SetUpAttrition();
}

void RaceStandingsHooks::RankStrengths()
{
    attrition_.RankStrengths();
}

void RaceStandingsHooks::UpdateAttrition()
{
    attrition_.UpdateAttrition();
}

void RaceStandingsHooks::CheckPitRule(uint32_t rider, uint32_t line)
{
    attrition_.CheckPitRule(rider, line);
}

void RaceStandingsHooks::AdjustPace(uint32_t rider, PaceAdjustment kind)
{
    attrition_.Pace().AdjustPace(rider, kind);
}

std::string_view RaceStandingsHooks::ShownName(uint32_t rider) const
{
    const RiderProfile* profile = Profile(rider);
    // A rider without a profile gets an empty name.
    return profile != nullptr ? std::string_view(profile->ShownName()) : std::string_view();
}
