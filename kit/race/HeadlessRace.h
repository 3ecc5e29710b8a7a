#pragma once

// A whole race without a window, for the kit's own measures, the tests and the benchmark: a
// generated circuit (the demo circuit's without another), a field of computer riders with the
// demo installation's profiles and class machines, prepared, geared and placed as the game's
// session start and race set-up do it, on the circuit's ground and surface values for fine
// weather, a few seconds of start lights, then lap after lap until every rider has finished or
// is out. With falls and attrition on, the dynamics' crash detectors run and the race's
// drop-out schedule takes riders out; with engine failure on, engines break as the player's or
// the computer's riding makes them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/race/CircuitGenerator.h"
#include "race/HeadlessRaceServices.h"
#include "race/InputRing.h"
#include "race/RaceContext.h"
#include "race/RaceSim.h"
#include "race/standings/HeadlessStandingsHooks.h"

namespace kit
{
class BoundGround;

// A player's rider in the field: at the controls of the same inputs every step, steered and
// braked along the line by the riding aids, with or without the automatic gearbox and clutch.
struct HeadlessPlayer
{
    uint32_t rider = 0;
    bool automaticGearbox = true;
    bool automaticClutch = false;
    InputFrame inputs{.throttleBrake = 127, .clutch = 127};
};

// What a rider did while racing on the track (not retiring, in the pit lane or finished) after
// the start phase: the steps in each gear and the highest speed.
struct RiderFigures
{
    std::array<uint32_t, BikeSetup::kGears> gearSteps{};
    float topSpeed = 0.0f;  // m/s
};

// The field's racing time: its share in each gear, the largest share of first gear one rider
// had, and the highest speed one reached.
struct FieldFigures
{
    std::array<double, BikeSetup::kGears> gearShare{};
    double worstFirstGear = 0.0;
    float topSpeedKmh = 0.0f;
};

struct HeadlessRaceOptions
{
    uint32_t riders = 26;
    uint32_t laps = 5;
    bool fallsAndAttrition = false;
    bool engineFailure = false;
    float airTemperature = 20.0f;          // deg C
    std::optional<HeadlessPlayer> player;  // a field of computer riders without
    BikeClass bikeClass = BikeClass::Class500;
    uint32_t difficulty = 1;
    uint32_t randomSeed = 1;
    std::optional<CircuitShape> shape;  // the demo circuit's without
    uint32_t firstProfile = 0;          // rider r rides the class's demo profile firstProfile + r
};

class HeadlessRace
{
public:
    static constexpr uint32_t kStartLightSteps = 75;  // 3 s on the grid

    // On the options' shape, or on a circuit already generated for the class.
    explicit HeadlessRace(const HeadlessRaceOptions& options);
    HeadlessRace(const HeadlessRaceOptions& options, const GeneratedCircuit& circuit);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // Back to the grid for a new race in the same objects.
    void Restart();
    // The circuit's top-speed reference (km/h), which gears the computer riders from the next
    // Restart on.
    void SetTopSpeedReference(float kmh) { circuit_.line->telemetryLimit = kmh; }
    void SetPlayerInputs(const InputFrame& inputs) { options_.player->inputs = inputs; }
    // One step; its checksum joins the race's.
    void Step();
    // Steps until every rider has finished or is out, or the step limit; true when finished.
    bool RunToEnd(uint32_t maxSteps);
    bool AllDone() const;
    // Riders with a final status other than a finish.
    uint32_t RidersOut() const;

    // The wrapping sum of every rider's state checksum, mixed step by step.
    uint64_t Checksum() const { return checksum_; }
    const std::vector<uint32_t>& StepChecksums() const { return stepChecksums_; }
    void KeepStepChecksums(bool keep) { keepStepChecksums_ = keep; }

    RaceContext& Race() { return *race_; }
    RaceSim& Sim() { return *sim_; }
    // What the race's standings ask of the parts around them, for a session reset on it.
    StandingsHooks& StandingsHooksInUse();
    const RacingLine& Line() const { return race_->race; }
    const GroundMesh& Ground() const;
    uint32_t Riders() const { return options_.riders; }
    float RaceSeconds() const;
    const std::array<RiderFigures, kRiderCount>& Figures() const { return figures_; }
    FieldFigures Field() const;

private:
    void TakeFigures();

    HeadlessRaceOptions options_;
    GeneratedCircuit circuit_;
    std::unique_ptr<BoundGround> ground_;
    std::unique_ptr<RaceContext> race_;
    // Nobody watches: the race's own answers to the standings, and no view.
    HeadlessStandingsHooks standingsHooks_{race_->attrition, race_->race, race_->riderProfiles};
    HeadlessRaceServices services_;
    std::unique_ptr<RaceSim> sim_;
    InputRing playerInputs_;
    RaceClockWords clock_;
    uint64_t checksum_ = 0;
    bool keepStepChecksums_ = false;
    std::vector<uint32_t> stepChecksums_;
    std::array<RiderFigures, kRiderCount> figures_{};
};
}  // namespace kit
