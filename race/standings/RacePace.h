#pragma once

// The computer riders' working riding parameters: the pace, activeRange and activeAngle of a
// rider's profile, set from its stored pace base, range base and base angle at every change of
// its progress, and at every section time outside races. Outside races they ride up to speed
// over the session; at level 0 they ride by position; at level 2 they are held on a rubber band
// to the human riders.
//
// Reads the standings' order and session and moves their pace counter on; writes only the
// profiles. Everything it reads is the same on every machine of a race. Main thread, inside
// the step.

#include <cstdint>
#include <span>

#include "race/standings/StandingsHooks.h"

struct BikeRecord;
struct RiderProfile;
class RaceAi;
class RaceStandings;

class RacePace
{
public:
    // All the references outlive the pace.
    RacePace(RaceStandings& standings, const RaceAi& race, std::span<const BikeRecord> bikes,
             std::span<RiderProfile> profiles);

    // Main-line nodes per line unit of the circuit: scales the rubber band's node gaps.
    void SetNodeScale(float scale) { nodeScale_ = scale; }
    float NodeScale() const { return nodeScale_; }

    void AdjustPace(uint32_t rider, PaceAdjustment kind);

private:
    struct Reference
    {
        int32_t rider = -1;
        int32_t position = 0;
    };

    void PacePractice(uint32_t rider);
    void PaceNormal(uint32_t rider);
    void PaceHard(uint32_t rider);
    Reference ChooseReference(uint32_t rider) const;
    void PaceAheadOfReference(uint32_t rider, const Reference& reference, float target,
                              float spread);

    RaceStandings& standings_;
    const RaceAi& race_;
    std::span<const BikeRecord> bikes_;
    std::span<RiderProfile> profiles_;
    float nodeScale_ = 1.0f;
};
