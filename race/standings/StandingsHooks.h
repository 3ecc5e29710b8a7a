#pragma once

// What the standings ask of the parts around them while they time a step: the race object, the
// rider profiles, the attrition schedule and pace of the computer riders, and the camera. Every
// call is for the implementer to answer: RaceStandingsHooks answers the race's part and leaves
// the camera to the game's; HeadlessStandingsHooks is a race without a camera. Called on the
// main thread from inside a step; an implementation must decide nothing from what differs
// between machines.

#include <cstdint>
#include <string_view>

enum class PaceAdjustment : uint8_t
{
    Normal,    // level 0
    Hard,      // level 2
    Practice,  // outside races
};

class StandingsHooks
{
public:
    virtual ~StandingsHooks() = default;

    // The race object: whether a place gained inside a hazard zone is excused.
    virtual void OnPositionGained(uint32_t rider, uint32_t passedRider) = 0;

    // Rider profiles: the parameters derived from a crossing's race time, from the count of
    // crossings on the way to the line, and from the gap to the leader and to the rider ahead;
    // and the working parameters set at a crossing.
    virtual void DeriveParameters(uint32_t rider, int32_t maskedRaceMs) = 0;
    virtual void DeriveSecondParameters(uint32_t rider, int32_t crossingCount) = 0;
    virtual void DeriveThirdParameters(uint32_t rider, int32_t gapMs, int32_t behindMs) = 0;
    virtual void SetWorkingParameters(uint32_t rider, float second, float third) = 0;

    // Attrition schedule, the practice pit rule and the pace of the computer riders.
    virtual void SetUpAttrition() = 0;
    virtual void RankStrengths() = 0;
    virtual void UpdateAttrition() = 0;
    virtual void CheckPitRule(uint32_t rider, uint32_t line) = 0;
    virtual void AdjustPace(uint32_t rider, PaceAdjustment kind) = 0;

    // The rider's name as the race shows it.
    virtual std::string_view ShownName(uint32_t rider) const = 0;

    // Camera: the finish view of the viewed rider, the trackside camera 0..tvCameraCount-1.
    virtual void SetFinishView() = 0;
    virtual void SetTvView(uint32_t camera) = 0;
};
