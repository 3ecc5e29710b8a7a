#pragma once

// A straight with the three timing lines across it, riders on it and the standings timing
// them. Line 0 lies at z = 0, line 1 at z = 100, line 2 at z = 200, each 20 m long; the riders
// ride towards +z. Crossings are made one line at a time: a rider is put just short of the
// line, as if it had been there all along, then just past it at the given race time.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "race/BikeRecord.h"
#include "race/RacingLine.h"
#include "race/laps/LapRecord.h"
#include "race/standings/RaceStandings.h"

// Records what the standings asked of the parts around them.
class RecordingHooks final : public StandingsHooks
{
public:
    struct Derivation
    {
        uint32_t rider;
        char kind;  // 'A' race time, 'B' gap pair, 'C' crossing count, 'W' working values
        float first;
        float second;
        bool operator==(const Derivation&) const = default;
    };

    void OnPositionGained(uint32_t rider, uint32_t passed) override
    {
        gains.push_back({rider, passed});
    }
    void DeriveParameters(uint32_t rider, int32_t maskedRaceMs) override
    {
        derivations.push_back({rider, 'A', static_cast<float>(maskedRaceMs), 0.0f});
    }
    void DeriveSecondParameters(uint32_t rider, int32_t crossingCount) override
    {
        derivations.push_back({rider, 'C', static_cast<float>(crossingCount), 0.0f});
    }
    void DeriveThirdParameters(uint32_t rider, int32_t gapMs, int32_t behindMs) override
    {
        derivations.push_back(
            {rider, 'B', static_cast<float>(gapMs), static_cast<float>(behindMs)});
    }
    void SetWorkingParameters(uint32_t rider, float second, float third) override
    {
        derivations.push_back({rider, 'W', second, third});
    }
    void SetUpAttrition() override {}
    void RankStrengths() override {}
    void UpdateAttrition() override {}
    void CheckPitRule(uint32_t rider, uint32_t line) override { pitRules.push_back({rider, line}); }
    void AdjustPace(uint32_t /*rider*/, PaceAdjustment /*kind*/) override {}
    std::string_view ShownName(uint32_t rider) const override { return names[rider]; }
    void SetFinishView() override { ++finishViews; }
    void SetTvView(uint32_t camera) override { tvViews.push_back(camera); }

    std::vector<std::array<uint32_t, 2>> gains;
    std::vector<Derivation> derivations;
    std::vector<std::array<uint32_t, 2>> pitRules;
    uint32_t finishViews = 0;
    std::vector<uint32_t> tvViews;
    std::array<std::string, 26> names;
};

class StandingsRig
{
public:
    static constexpr float kLineZ[3] = {0.0f, 100.0f, 200.0f};
    static constexpr float kSpeed = 10.0f;  // m/s; 0.1 m past a line is 10 ms after it

    explicit StandingsRig(uint32_t riders);

    // Riders 0..n-1 on the grid in number order, all in the race.
    StandingsSession RaceSession(uint32_t laps) const;
    void Reset(const StandingsSession& session);

    // Just short of the line, its side remembered.
    void Place(uint32_t rider, uint32_t line, float x = 0.0f);
    // From just short of the line to `past` metres beyond it at the race time (ms) given, then
    // the crossing test; what it returned.
    RaceStandings::SectorCrossing Cross(uint32_t rider, uint32_t line, int32_t raceMs,
                                        float past = 0.0f, float x = 0.0f);
    // Across line 1, line 2 and line 0 in turn, 20 s apart from the time given.
    void RideLap(uint32_t rider, int32_t startMs);

    BikeRecord& Bike(uint32_t rider) { return bikes[rider]; }

    std::unique_ptr<std::array<BikeRecord, 26>> bikeStore;
    std::array<BikeRecord, 26>& bikes;
    std::unique_ptr<RacingLine> line;
    std::unique_ptr<LapRecord> recording;
    RecordingHooks hooks;
    std::unique_ptr<RaceStandings> standings;
    uint32_t riderCount;
};
