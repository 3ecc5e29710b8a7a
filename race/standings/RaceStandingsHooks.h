#pragma once

// The race's answers to what the standings ask: the race object's hazard excuses, the rider
// profiles' derived parameters and names, and the attrition schedule with the practice pit rule
// and the computer riders' pace. The camera is left to the one who has it: the game's race
// points it, HeadlessStandingsHooks (its own header: a race nobody watches) has none.
// Main thread only, inside a step.

#include <cstdint>
#include <span>
#include <string_view>

#include "race/standings/StandingsHooks.h"

class RaceAi;
class RaceAttrition;
struct RiderProfile;

class RaceStandingsHooks : public StandingsHooks
{
public:
    // All three outlive the hooks.
    RaceStandingsHooks(RaceAttrition& attrition, RaceAi& race, std::span<RiderProfile> profiles)
        : attrition_(attrition), race_(race), profiles_(profiles)
    {
    }

    void OnPositionGained(uint32_t rider, uint32_t passedRider) final;
    void DeriveParameters(uint32_t rider, int32_t maskedRaceMs) final;
    void DeriveSecondParameters(uint32_t rider, int32_t crossingCount) final;
    void DeriveThirdParameters(uint32_t rider, int32_t gapMs, int32_t behindMs) final;
    void SetWorkingParameters(uint32_t rider, float second, float third) final;
    void SetUpAttrition() final;
    void RankStrengths() final;
    void UpdateAttrition() final;
    void CheckPitRule(uint32_t rider, uint32_t line) final;
    void AdjustPace(uint32_t rider, PaceAdjustment kind) final;
    std::string_view ShownName(uint32_t rider) const final;

private:
    RiderProfile* Profile(uint32_t rider) const;

    RaceAttrition& attrition_;
    RaceAi& race_;
    std::span<RiderProfile> profiles_;
};
