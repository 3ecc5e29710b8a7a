#pragma once

// How many riders leave a race, and how close the computer riders keep to the humans.
//
// The drop-out schedule is set from the current race's weather and the field at each reset of
// the standings; as the leader crosses timing lines it asks the computer riders (through the
// incident requests) to bring riders down by crashes, technical failures and falls, and it
// decides whether a collision takes a rider out of the race. Outside races a computer rider
// whose tyres are worn or whose turn it is comes into the pits. Its RacePace sets the computer
// riders' working riding parameters.
//
// Works on the standings' schedule counters and tables, the bike records and the rider
// profiles it is given; everything it reads is the same on every machine of a race. Main
// thread, inside the step.

#include <array>
#include <cstdint>
#include <span>

#include "race/collision/RiderCrashes.h"
#include "race/standings/RacePace.h"

struct CurrentRace;

struct BikeRecord;
struct RiderProfile;
class RaceAi;
class RaceStandings;

// The requests the schedule raises for the computer riders, who carry one out (counting it in
// the standings' failureCount or crashCount) and clear it.
struct IncidentRequests
{
    bool crash = false;
    bool technicalFailure = false;
    bool fall = false;
    bool backMarker = false;
    bool any = false;  // the incident switch
};

// What the crash-out asks of the racing line ahead: whether a hazard zone can be opened behind
// the rider, who then leaves the race.
class HazardZoneOpener
{
public:
    virtual ~HazardZoneOpener() = default;
    virtual bool OpenHazardZone(uint32_t rider) = 0;
};

class RaceAttrition : public CrashOutCheck
{
public:
    static constexpr float kNoGap = 70.0f;  // main-line nodes a human behind counts within

    // All the references outlive the attrition.
    RaceAttrition(RaceStandings& standings, RaceAi& race, const CurrentRace& current,
                  std::span<BikeRecord> bikes, std::span<RiderProfile> profiles,
                  IncidentRequests& requests);

    // The race's random table, read by the step number.
    void SetRandomTable(std::span<const uint32_t> table) { randomTable_ = table; }
    void SetStep(uint32_t step) { step_ = step; }
    // Null: every hazard zone asked for opens.
    void SetHazardZones(HazardZoneOpener* zones) { hazardZones_ = zones; }
    // The computer riders' pace, which the standings' hooks adjust.
    RacePace& Pace() { return pace_; }
    const RacePace& Pace() const { return pace_; }

    // The schedule at the reset, from the current race's wetness and air temperature; the
    // strength ranks; the leader's crossings.
    void SetUpAttrition();
    void RankStrengths();
    void UpdateAttrition();
    // Outside races, a computer rider riding (status 9) crossing the line: whether he comes
    // into the pits (status 12).
    void CheckPitRule(uint32_t rider, uint32_t line);

    // Whether the collision takes rider out of the race (status -2); other is the rider it
    // touched.
    bool CheckCrashOut(uint32_t rider, uint32_t other) override;

    // Riders not in the race (never entered, or out with a final status).
    uint32_t RidersOut() const;
    float Progress() const;

private:
    uint32_t RandomWord() const;
    bool TakeOut(uint32_t rider);
    int32_t NearestHumanBehind(uint32_t rider) const;
    uint32_t MainLineCount() const;
    bool OnMainLine(const BikeRecord& bike) const;

    RaceStandings& standings_;
    RaceAi& race_;
    const CurrentRace& current_;
    std::span<BikeRecord> bikes_;
    std::span<RiderProfile> profiles_;
    IncidentRequests& requests_;
    std::span<const uint32_t> randomTable_;
    uint32_t step_ = 0;
    HazardZoneOpener* hazardZones_ = nullptr;
    RacePace pace_;
};
