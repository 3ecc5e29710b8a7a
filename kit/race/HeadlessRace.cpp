/*
 * Runs a whole race without a display, from the options or from a circuit already generated. The
 * constructor copies the circuit, binds its ground and builds the race context and the simulation,
 * then calls Restart. Restart rewrites every bike, the standings, the random table and the
 * simulation's wiring, so that the same objects can race again. Step publishes the player's
 * inputs, ticks the simulation, folds every rider's state checksum into the race's and, once the
 * start phase is over, counts each racing rider's gear and top speed. RunToEnd repeats Step until
 * AllDone or the step limit, and Field sums the counted figures over the field.
 */
#include "kit/race/HeadlessRace.h"

#include <stdexcept>
#include <string>

#include "content/CircuitTable.h"
#include "content/GroundPass.h"
#include "core/util/RuntimeRandom.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "kit/race/DemoRiders.h"
#include "kit/world/BoundGround.h"
#include "setup/AiGearing.h"

namespace kit
{
namespace
{
// Multiplies the running checksum after each step's sum is XORed in, so the same sums in another
// order give another checksum.
constexpr uint64_t kMix = 0x100000001B3ull;

// A calm race: no attrition, no pace adjustment, no derived parameters and no camera; the
// computer riders ride their stored parameters.
class CalmStandingsHooks final : public StandingsHooks
{
public:
    void OnPositionGained(uint32_t /*rider*/, uint32_t /*passedRider*/) override {}
    void DeriveParameters(uint32_t /*rider*/, int32_t /*maskedRaceMs*/) override {}
    void DeriveSecondParameters(uint32_t /*rider*/, int32_t /*crossingCount*/) override {}
    void DeriveThirdParameters(uint32_t /*rider*/, int32_t /*gapMs*/, int32_t /*behindMs*/) override
    {
    }
    void SetWorkingParameters(uint32_t /*rider*/, float /*second*/, float /*third*/) override {}
    void SetUpAttrition() override {}
    void RankStrengths() override {}
    void UpdateAttrition() override {}
    void CheckPitRule(uint32_t /*rider*/, uint32_t /*line*/) override {}
    void AdjustPace(uint32_t /*rider*/, PaceAdjustment /*kind*/) override {}
    // An empty view, so no rider has a shown name in a calm race.
    std::string_view ShownName(uint32_t /*rider*/) const override { return {}; }
    void SetFinishView() override {}
    void SetTvView(uint32_t /*camera*/) override {}
};

// The calm hooks hold no state, so one function-local instance, built on first use, serves every
// race.
StandingsHooks& CalmHooks()
{
    static CalmStandingsHooks hooks;
    return hooks;
}

// Uses the options' shape, or the demo shape when there is none. A failed generation throws with
// the generator's message, so a race never holds an empty circuit.
GeneratedCircuit Generated(const HeadlessRaceOptions& options)
{
    std::string error;
    std::optional<GeneratedCircuit> circuit =
        GenerateCircuit(options.shape.value_or(DemoCircuitShape()), options.bikeClass, error);
    if (!circuit)
    {
        throw std::runtime_error("no circuit: " + error);
    }
    return std::move(*circuit);
}

GeneratedCircuit CopyOf(const GeneratedCircuit& circuit)
{
    // Copy-constructs the racing line into a new object owned by the race. SetTopSpeedReference
    // and the race's own changes then leave the caller's circuit as it was.
    return {std::make_unique<RacingLine>(*circuit.line), circuit.head, circuit.ground};
}

// The circuit's surface values for fine weather, as the race loader sets them: the generated
// circuits' surfaces are the same everywhere.
RaceParameters FineWeatherParameters(float gripOffset)
{
    RaceParameters params;
    // Every generated circuit takes the demo race circuit's table entry, whatever its shape.
    params.surfaces = content::MakeSurfaceTuning(*content::FindCircuit(kDemoRaceCircuitName),
                                                 Weather::Fine, gripOffset);
    params.bumps = content::ResponseTable();
    return params;
}
}  // namespace

// The circuit generated here is a temporary: the delegated constructor copies it.
HeadlessRace::HeadlessRace(const HeadlessRaceOptions& options)
    : HeadlessRace(options, Generated(options))
{
}

// Members are built in their declaration order. circuit_ comes before ground_, which binds to the
// copy's ground, and race_ comes before standingsHooks_, whose initializer reads race_. sim_ is
// declared after ground_ and race_, so it is destroyed before the mesh and race it points into.
HeadlessRace::HeadlessRace(const HeadlessRaceOptions& options, const GeneratedCircuit& circuit)
    : options_(options),
      circuit_(CopyOf(circuit)),
      ground_(std::make_unique<BoundGround>(circuit_.ground)),
      race_(std::make_unique<RaceContext>("headless-records.cpr")),
      sim_(std::make_unique<RaceSim>())
{
    Restart();
}

HeadlessRace::~HeadlessRace() = default;

StandingsHooks& HeadlessRace::StandingsHooksInUse()
{
    // With falls and attrition off, the standings get the hooks that do nothing.
    return options_.fallsAndAttrition ? standingsHooks_ : CalmHooks();
}

const GroundMesh& HeadlessRace::Ground() const
{
    return ground_->Mesh();
}

float HeadlessRace::RaceSeconds() const
{
    return sim_->RaceTime();
}

void HeadlessRace::Restart()
{
    RaceContext& race = *race_;
    // The field is capped at kRiderCount. options_.riders itself stays as given and is what Step
    // and the figures loop over.
    const uint32_t riders = std::min<uint32_t>(options_.riders, kRiderCount);
    // Assigns only the RacingLine part of race.race. Each Restart therefore brings back the
    // circuit's line, including a telemetryLimit set since, while the race's other fields are set
    // below.
    static_cast<RacingLine&>(race.race) = *circuit_.line;
    race.standings.head = circuit_.head;
    race.current.bikeClass = options_.bikeClass;
    race.current.difficulty = options_.difficulty;
    race.current.weather = Weather::Fine;
    race.current.gameMode = GameMode::Race;
    race.current.riderCount = riders;
    race.current.viewedRider = riders - 1;  // from the back of the grid, with the field ahead
    // kRiderCount stands for no player. No rider index below it matches, so every rider then gets
    // the computer rider's set-up.
    const uint32_t player = options_.player ? options_.player->rider : kRiderCount;
    race.playerRider.store(player, std::memory_order_relaxed);
    race.race.riderCount = static_cast<uint16_t>(riders);
    race.race.totalLaps = static_cast<uint16_t>(options_.laps);
    race.race.inRace.fill(0);

    const std::vector<RiderProfile> profiles = DemoRiderProfiles(options_.bikeClass);
    // Runs over every slot, not just the field, so that no bike keeps state from an earlier race.
    // Slots beyond the field are marked inactive.
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        bike = BikeRecord{};
        bike.setup = ClassStandardSetup(options_.bikeClass);
        bike.soundSlot = -1;
        if (rider < riders)
        {
            // Profiles are taken cyclically from firstProfile. For example, with firstProfile 3
            // and 10 profiles, rider 8 rides profile (3 + 8) % 10 = 1.
            race.riderProfiles[rider].CopyFrom(
                profiles[(options_.firstProfile + rider) % profiles.size()], options_.bikeClass);
            race.race.inRace[rider] = 1;
            // The player gets status 0 and computer riders get 9. Both are among the statuses
            // TakeFigures counts as racing.
            bike.raceStatus = rider == player ? 0 : 9;
            if (rider == player)
            {
                bike.autoGearbox = options_.player->automaticGearbox ? 1 : 0;
                bike.autoClutch = options_.player->automaticClutch ? 1 : 0;
                bike.furtherAid = 1;
                bike.steeringAid = 1;
            }
        }
        else
        {
            bike.flags = bike_flags::kInactive;
        }
    }

    StandingsSession session;
    session.isRace = true;
    session.laps = options_.laps;
    session.difficulty = options_.difficulty;
    session.playerRider = player;
    session.viewedRider = riders - 1;
    session.riderCount = static_cast<uint16_t>(riders);
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        session.inRace[rider] = 1;
        // Grid positions are 1-based: rider 0 starts from slot 1, rider 1 from slot 2.
        race.standings.gridOrder[rider] = static_cast<int32_t>(rider + 1);
    }
    RuntimeSeed(options_.randomSeed);
    race.randomTable.Fill();
    race.attrition.SetStep(0);
    // The standings reset with the hooks the options choose, after the random table is filled.
    race.standings.ResetForRace(session, StandingsHooksInUse());

    // The grid start is prepared before gearing and placing, since placing uses race.race. Each
    // bike's physics is initialised before it is set on the ground.
    race.race.PrepareGridStart();
    SetupAiGearing(race);
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        bike.InitPhysics(static_cast<uint16_t>(rider), race.current);
        content::PlaceOnGround(bike, ground_->Mesh(), race.race);
    }

    // Reads the grip offset after PrepareGridStart.
    RaceParameters params = FineWeatherParameters(race.race.gripOffset);
    params.trackAbrasion = race.race.trackAbrasion;
    params.minimumTyreGrip = race.race.minimumTyreGrip;
    // A single option switches both kinds of fall.
    params.fallsEnabled = params.slideFallsEnabled = options_.fallsAndAttrition;
    params.engineDamage = options_.engineFailure;
    params.airTemperature = options_.airTemperature;

    // The simulation is reset first and then wired to objects this race owns: the ground mesh, the
    // line, the random table and the race context.
    sim_->ResetForRace(services_);
    sim_->SetParameters(params);
    sim_->SetGround(&ground_->Mesh());
    sim_->SetRacingLine(&race.race);
    sim_->SetRandomTable(race.randomTable.words);
    sim_->SetRace(&race);
    sim_->SetPlayerRider(player);
    playerInputs_.Clear();
    // The input ring is attached only when a player rides. With no player the ring is still
    // cleared, but never read.
    if (player < kRiderCount)
    {
        sim_->SetInputRing(player, &playerInputs_);
    }
    CollisionManager& collisions = sim_->Collisions();
    // Collisions are attached to the freshly reset bikes and sized for the field. The sweep lists
    // are built after every bike has been placed on the ground.
    collisions.Attach(race.bikes, sim_->Channels(), sim_->Events());
    collisions.ResetForRace(riders);
    collisions.BuildSweepLists();
    clock_ = {};
    // The race starts after kStartLightSteps steps of start lights, 3 s at 40 ms a step.
    clock_.raceStartTick = kStartLightSteps;
    clock_.startLightsBegun = true;
    // Checksums and figures start again with every race.
    checksum_ = 0;
    stepChecksums_.clear();
    figures_ = {};
}

void HeadlessRace::Step()
{
    // done counts the steps before this one; the inputs are published under that count. The frame
    // clock then reads 40 ms a step, one step ahead except on the first call. For example, done 0
    // gives 0, done 1 gives 80, and done 5 gives 240.
    const uint32_t done = sim_->TicksDone();
    if (options_.player)
    {
        playerInputs_.Publish(done, options_.player->inputs);
    }
    // One step due: the first call of a race runs its one step by itself.
    clock_.frameClockMs = done * 40 + (done == 0 ? 0 : 40);
    sim_->Tick(race_->bikes, options_.riders, options_.difficulty,
               static_cast<uint32_t>(ToIndex(options_.bikeClass)), clock_);
    uint32_t sum = 0;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        // Each rider's checksum is folded in with a factor of 31, wrapping at 32 bits, so swapping
        // two riders' states changes the sum.
        sum = sum * 31u + race_->bikes[rider].StateChecksum();
    }
    checksum_ = (checksum_ ^ sum) * kMix;
    if (keepStepChecksums_)
    {
        stepChecksums_.push_back(sum);
    }
    // Figures are counted only after the start phase, so time on the grid counts towards no gear.
    if (race_->race.startPhase == 0)
    {
        TakeFigures();
    }
}

FieldFigures HeadlessRace::Field() const
{
    // Figures keep speed in m/s. Multiplying by 3.6 gives km/h, so 80 m/s reads 288 km/h.
    constexpr float kKmhPerMs = 3.6f;
    FieldFigures field;
    std::array<double, BikeSetup::kGears> steps{};
    double all = 0.0;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        const RiderFigures& figures = figures_[rider];
        double own = 0.0;
        for (size_t gear = 0; gear < steps.size(); ++gear)
        {
            steps[gear] += figures.gearSteps[gear];
            own += figures.gearSteps[gear];
        }
        all += own;
        // A rider with no counted steps is left out of the first-gear share, which avoids dividing
        // by zero.
        if (own > 0.0)
        {
            // The largest single rider's share of first gear. For example, 50 of 1000 counted
            // steps gives 0.05.
            field.worstFirstGear = std::max(field.worstFirstGear, figures.gearSteps[0] / own);
        }
        field.topSpeedKmh = std::max(field.topSpeedKmh, figures.topSpeed * kKmhPerMs);
    }
    for (size_t gear = 0; gear < steps.size(); ++gear)
    {
        // Each gear's steps over the whole field's steps, so the shares add up to 1. With no
        // counted steps at all, every share is 0.
        field.gearShare[gear] = all > 0.0 ? steps[gear] / all : 0.0;
    }
    return field;
}

void HeadlessRace::TakeFigures()
{
    const RacingLine& line = race_->race;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        const BikeRecord& bike = race_->bikes[rider];
        // A rider counts only while in the race, upright, active and not past the last lap. He
        // must also be on the main line, since nodes from pitLaneFirstNode on belong to the pit
        // lane, and have one of the four listed statuses.
        const bool racing = race_->race.inRace[rider] != 0 && !bike.IsDown() &&
                            !bike.IsInactive() && bike.timedLap <= options_.laps &&
                            bike.aiLineNode < line.pitLaneFirstNode &&
                            (bike.raceStatus == 0 || bike.raceStatus == 8 || bike.raceStatus == 9 ||
                             bike.raceStatus == 12);
        // Only gears 1 to kGears are counted, so neutral (0) is never counted. Gear 1 goes to
        // index 0.
        if (racing && bike.gear >= 1 && bike.gear <= static_cast<int32_t>(BikeSetup::kGears))
        {
            RiderFigures& figures = figures_[rider];
            ++figures.gearSteps[static_cast<size_t>(bike.gear - 1)];
            figures.topSpeed = std::max(figures.topSpeed, bike.speed);
        }
    }
}

bool HeadlessRace::AllDone() const
{
    const RaceStandings& standings = race_->standings;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        const BikeRecord& bike = race_->bikes[rider];
        const bool out = standings.sessionRanks[rider] != session_rank::kRacing;
        // One rider still ranked as racing and not past the last lap keeps the race going. A field
        // of zero riders is done at once.
        if (!out && bike.timedLap <= options_.laps)
        {
            return false;
        }
    }
    return true;
}

uint32_t HeadlessRace::RidersOut() const
{
    const RaceStandings& standings = race_->standings;
    uint32_t out = 0;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        // Counts the riders whose rank orders below kRacing.
        out += standings.sessionRanks[rider] < session_rank::kRacing ? 1 : 0;
    }
    return out;
}

bool HeadlessRace::RunToEnd(uint32_t maxSteps)
{
    // maxSteps bounds the simulation's total step count since Restart, start lights included, not
    // the steps of this call. AllDone is checked only after each step.
    while (sim_->TicksDone() < maxSteps)
    {
        Step();
        if (AllDone())
        {
            return true;
        }
    }
    return false;
}
}  // namespace kit
