/*
 * Runs a whole race without a window. The constructor generates the circuit, builds the ground
 * from it and calls Restart. Restart rewrites the race context, every bike record, the standings
 * session and the simulation's attachments for a new grid start, so one object can run race after
 * race. Step advances the simulation by one step and folds the riders' state checksums into a
 * running 64-bit value. RunToEnd repeats Step until AllDone reports every rider finished or out,
 * or until the step limit is reached.
 */
#include "tests/race/support/HeadlessRace.h"

#include <stdexcept>
#include <string>

#include "content/GroundPass.h"
#include "core/util/RuntimeRandom.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "kit/race/DemoRiders.h"
#include "tests/race/ground/GridGround.h"
#include "tests/race/support/TestRace.h"

namespace
{
// The running checksum is multiplied by this after each step's sum is XORed in. The product wraps
// modulo 2^64, so the result depends on the order of the steps as well as on their sums.
constexpr uint64_t kMix = 0x100000001B3ull;

// A calm race: no attrition, no pace adjustment, no derived parameters and no camera; the
// computer riders ride their stored parameters.
class CalmStandingsHooks final : public StandingsHooks
{
public:
    // Every hook here is empty, so the standings' calls leave pace, parameters, attrition and
    // views as they are.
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
    // An empty name for every rider.
    std::string_view ShownName(uint32_t /*rider*/) const override { return {}; }
    void SetFinishView() override {}
    void SetTvView(uint32_t /*camera*/) override {}
};

// One stateless instance, created on the first call and shared by every HeadlessRace. Restart
// picks it when fallsAndAttrition is off.
StandingsHooks& CalmHooks()
{
    static CalmStandingsHooks hooks;
    return hooks;
}
}  // namespace

// Throws runtime_error with the generator's message when no circuit can be generated. The demo
// shape is used when options.shape is empty.
HeadlessRace::HeadlessRace(const HeadlessRaceOptions& options)
    : options_(options),
      race_(std::make_unique<RaceContext>("headless-records.cpr")),
      sim_(std::make_unique<RaceSim>())
{
    std::string error;
    std::optional<kit::GeneratedCircuit> circuit = kit::GenerateCircuit(
        options.shape.value_or(kit::DemoCircuitShape()), options.bikeClass, error);
    if (!circuit)
    {
        throw std::runtime_error("no circuit: " + error);
    }
    circuit_ = std::move(*circuit);
    // Built from circuit_.ground after the move, so from the member that lives as long as this
    // object rather than from the local optional.
    ground_ = std::make_unique<BoundGround>(circuit_.ground);
    Restart();
}

HeadlessRace::~HeadlessRace() = default;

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
    // At most kRiderCount riders are set up, whatever options_.riders asks for.
    const uint32_t riders = std::min<uint32_t>(options_.riders, kRiderCount);
    // Assigns only the RacingLine part of race.race. Members that the race's type adds beyond it
    // keep their values until they are set below.
    static_cast<RacingLine&>(race.race) = *circuit_.line;
    race.standings.head = circuit_.head;
    race.current.bikeClass = options_.bikeClass;
    race.current.difficulty = options_.difficulty;
    race.current.weather = Weather::Fine;
    race.current.gameMode = GameMode::Race;
    race.current.riderCount = riders;
    race.current.viewedRider = riders - 1;  // from the back of the grid, with the field ahead
    // kRiderCount means no player. No rider index equals it, so the player branches below never
    // run and no input ring is attached.
    const uint32_t player = options_.player ? options_.player->rider : kRiderCount;
    race.playerRider.store(player, std::memory_order_relaxed);
    race.race.riderCount = static_cast<uint16_t>(riders);
    race.race.totalLaps = static_cast<uint16_t>(options_.laps);
    race.race.inRace.fill(0);

    // Profiles are reused in turn when the field is larger than the list: with 20 profiles, rider
    // 23 takes profile 3.
    const std::vector<RiderProfile> profiles = kit::DemoRiderProfiles(options_.bikeClass);
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        // Every record, in the field or not, starts from a default BikeRecord, so nothing carries
        // over from a previous race. Riders beyond the field are only flagged inactive.
        bike = BikeRecord{};
        bike.setup = kit::ClassStandardSetup(options_.bikeClass);
        bike.soundSlot = -1;
        if (rider < riders)
        {
            race.riderProfiles[rider].CopyFrom(profiles[rider % profiles.size()],
                                               options_.bikeClass);
            race.race.inRace[rider] = 1;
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
        // Grid order is 1-based: rider 0 starts from grid position 1.
        race.standings.gridOrder[rider] = static_cast<int32_t>(rider + 1);
    }
    // The runtime generator is seeded from the options before the random table is filled and
    // attrition is set back to step 0.
    RuntimeSeed(options_.randomSeed);
    race.randomTable.Fill();
    race.attrition.SetStep(0);
    // With falls and attrition off, the calm hooks replace the race's own, so the standings change
    // nothing through them.
    race.standings.SetHooks(options_.fallsAndAttrition ? race.standingsHooks : CalmHooks());
    race.standings.ResetForRace(session);

    race.race.PrepareGridStart();
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        bike.InitPhysics(static_cast<uint16_t>(rider), race.current);
        content::PlaceOnGround(bike, ground_->Mesh(), race.race);
    }

    RaceParameters params = TestParameters();
    // Abrasion and minimum grip come from the racing line, replacing the 0.001 and 0.8 of
    // TestParameters. Both fall switches follow fallsAndAttrition.
    params.trackAbrasion = race.race.trackAbrasion;
    params.minimumTyreGrip = race.race.minimumTyreGrip;
    params.fallsEnabled = params.slideFallsEnabled = options_.fallsAndAttrition;
    params.engineDamage = options_.engineFailure;
    params.airTemperature = options_.airTemperature;

    sim_->ResetForRace();
    sim_->SetParameters(params);
    sim_->SetGround(&ground_->Mesh());
    sim_->SetRacingLine(&race.race);
    sim_->SetRandomTable(race.randomTable.words);
    sim_->SetRace(&race);
    sim_->SetPlayerRider(player);
    playerInputs_.Clear();
    // An input ring is attached only when there is a player. Step publishes the same inputs into
    // it at every step.
    if (player < kRiderCount)
    {
        sim_->SetInputRing(player, &playerInputs_);
    }
    // The collision manager is attached to this race's bikes and the simulation's channels and
    // events, then reset for the field size before its sweep lists are built.
    CollisionManager& collisions = sim_->Collisions();
    collisions.Attach(race.bikes, sim_->Channels(), sim_->Events());
    collisions.ResetForRace(riders);
    collisions.BuildSweepLists();
    clock_ = {};
    // The race starts at tick kStartLightSteps, so the first 75 steps (3 s at 40 ms a step) run
    // under the start lights.
    clock_.raceStartTick = kStartLightSteps;
    clock_.startLightsBegun = true;
    // The checksum and the list of per-step sums start again with each race.
    checksum_ = 0;
    stepChecksums_.clear();
}

void HeadlessRace::Step()
{
    const uint32_t done = sim_->TicksDone();
    if (options_.player)
    {
        // The player's fixed inputs are published under the number of the step about to run.
        playerInputs_.Publish(done, options_.player->inputs);
    }
    // One step due: the first call of a race runs its one step by itself.
    clock_.frameClockMs = done * 40 + (done == 0 ? 0 : 40);
    // The clock above asks for exactly one step. With done = 5 it reads 240 ms, one step past the
    // 5 already done, so this call runs step 6.
    sim_->Tick(race_->bikes, options_.riders, options_.difficulty,
               static_cast<uint32_t>(ToIndex(options_.bikeClass)), clock_);
    uint32_t sum = 0;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        // Riders are folded in index order with a factor of 31, so swapping two riders' states
        // changes the sum.
        sum = sum * 31u + race_->bikes[rider].StateChecksum();
    }
    checksum_ = (checksum_ ^ sum) * kMix;
    if (keepStepChecksums_)
    {
        // When asked for, only the per-step sums are kept, before they are mixed in.
        stepChecksums_.push_back(sum);
    }
}

bool HeadlessRace::AllDone() const
{
    const RaceStandings& standings = race_->standings;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        const BikeRecord& bike = race_->bikes[rider];
        // A rider counts as done once its session rank has left kRacing or its timed lap has gone
        // past the last lap. With 5 laps, timedLap 6 means the flag has been taken.
        const bool out = standings.sessionRanks[rider] != session_rank::kRacing;
        if (!out && bike.timedLap <= options_.laps)
        {
            return false;
        }
    }
    // This is also reached for a field of zero riders.
    return true;
}

uint32_t HeadlessRace::RidersOut() const
{
    const RaceStandings& standings = race_->standings;
    uint32_t out = 0;
    for (uint32_t rider = 0; rider < options_.riders; ++rider)
    {
        // Only ranks below kRacing are counted, so a rider with a rank above kRacing is not
        // counted here, although AllDone treats it as done.
        out += standings.sessionRanks[rider] < session_rank::kRacing ? 1 : 0;
    }
    return out;
}

bool HeadlessRace::RunToEnd(uint32_t maxSteps)
{
    // The limit applies to the race's total steps, not to this call's. A call made once TicksDone
    // has reached maxSteps returns false without stepping.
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
