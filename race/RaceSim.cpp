/*
 * Runs a race's fixed 40 ms steps and feeds the collision manager the same ground, racing line,
 * random table, player rider and attrition that the simulation itself reads. Tick works out how
 * many steps the frame's clock calls for. Before each step it snaps and clears the channels, and
 * in a network race it snapshots every fourth step and rolls back on a reported divergence; after
 * all the steps it runs the frame's effects once. RunStep builds one DynamicsContext per step and
 * passes it, in a fixed order, through the bike dynamics, fallen riders, track-edge passes, falls,
 * force feedback, pair distances, animation and the race's own systems.
 */
#include "race/RaceSim.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/util/MathUtils.h"
#include "race/LockstepState.h"
#include "race/PlayerInputState.h"
#include "race/RaceContext.h"
#include "race/RaceRollback.h"
#include "race/RacingLine.h"
#include "race/SimMath.h"

namespace
{
// Integer milliseconds for the clock arithmetic in Tick; kDt is the same interval in seconds for
// the dynamics.
constexpr uint32_t kStepMs = 40;
constexpr float kDt = 0.04f;
// RandomWord reads this until SetRandomTable is called, so randomTable_ always refers to storage
// of the full size.
constexpr std::array<uint32_t, RaceSim::kRandomTableWords> kNoRandomTable{};

// Races without a racing line (tests, the menus' preview) read an empty one.
const RacingLine& EmptyLine()
{
    static const RacingLine line;
    return line;
}

// Class 0 gives 0.6, class 1 gives 0.5, and any other class 0.35.
float ClassFactor(uint32_t bikeClass)
{
    return bikeClass == 0 ? 0.6f : (bikeClass == 1 ? 0.5f : 0.35f);
}
}  // namespace

RaceSim::RaceSim() : rollback_(std::make_unique<RaceRollback>()), randomTable_(kNoRandomTable)
{
    // The collision manager gets the same default table, so it too reads valid storage before a
    // race's table arrives.
    collisions_.SetRandomTable(randomTable_);
}

RaceSim::~RaceSim() = default;

void RaceSim::SetGround(const GroundMesh* ground)
{
    groundQuery_.triangleList = ground;
    collisions_.SetGround(ground);
}

void RaceSim::SetRacingLine(const RacingLine* line)
{
    line_ = line;
    collisions_.SetRacingLine(line);
}

void RaceSim::SetRandomTable(std::span<const uint32_t, kRandomTableWords> table)
{
    randomTable_ = table;
    collisions_.SetRandomTable(table);
}

void RaceSim::SetPlayerRider(uint32_t rider)
{
    playerRider_ = rider;
    collisions_.SetPlayerRider(rider);
}

void RaceSim::SetRace(RaceContext* race)
{
    race_ = race;
    // Without a race the collision manager gets no crash-out check.
    collisions_.SetCrashOutCheck(race != nullptr ? &race->attrition : nullptr);
}

RaceServices& RaceSim::Services()
{
    assert(services_ != nullptr && "a race starts with ResetForRace");
    return *services_;
}

// Only the per-race counters and buffers are cleared; the parameters, ground, line, random table,
// rider numbers and input rings stay as last set.
void RaceSim::ResetForRace(RaceServices& services)
{
    services_ = &services;
    ticksDone_ = 0;
    raceTime_ = 0.0f;
    snapCountdown_ = 0;
    skippedRollbacks_ = 0;
    groundQuery_.fallbackCount = 0;
    pairDistances_ = {};
    channels_.Clear();
    skidMarks_.Clear();
    events_.Clear();
    events_.forceFeedback = {};
}

std::optional<InputFrame> RaceSim::StepInputs(uint32_t rider) const
{
    // A rider number out of range or without a ring yields no inputs rather than an out-of-bounds
    // read.
    const InputRing* ring = rider < kRiderCount ? inputRings_[rider] : nullptr;
    return ring != nullptr ? ring->Read(ticksDone_) : std::nullopt;
}

uint32_t RaceSim::RandomWord(uint32_t step, uint32_t offset) const
{
    // (step & 255) + offset reaches at most 256 for the offsets 0 and 1 used here, which stays
    // inside the 260-word table.
    return randomTable_[(step & 255) + offset];
}

void RaceSim::Tick(std::span<BikeRecord> records, uint32_t riderCount, uint32_t difficulty,
                   uint32_t bikeClass, RaceClockWords& clock)
{
    assert(services_ != nullptr && "a race starts with ResetForRace");
    // A count larger than the records or than kRiderCount would index past them, so the smallest
    // of the three is used.
    riderCount = std::min(
        {riderCount, static_cast<uint32_t>(records.size()), static_cast<uint32_t>(kRiderCount)});
    difficulty &= 0xFFFF;
    // The steps due are the steps the clock has reached minus those done: frameClockMs 1000 gives
    // 25, and with 23 done, due is 2. A clock behind the step count gives zero or less, and no
    // step runs.
    int64_t due = int64_t{clock.frameClockMs / kStepMs} - int64_t{ticksDone_};
    if (ticksDone_ == 0)
    {
        // The first call of a race always runs one step.
        clock.frameClockMs += kStepMs;
        // On the first call the clock moves on by one step and the race clock and input tick
        // follow it: from frameClockMs 0 it becomes 40, with inputTick 1.
        clock.raceClockMs = clock.frameClockMs;
        clock.inputTick = clock.frameClockMs / kStepMs;
        ++due;
    }
    // Attached on every call, since each Tick may be handed a different span of records.
    collisions_.Attach(records, channels_, events_);
    // Taken before the loop counts due down to zero.
    const bool runsSteps = due > 0;
    while (due > 0)
    {
        // Snapped before anything reads the records, so that the frame's interpolation of
        // the record's own channels never reaches a snapshot or a step.
        SnapChannels(channels_);
        channels_.Clear();
        if (lockstep_ != nullptr)
        {
            // Snapshots fall on steps 0, 4, 8, and so on, taken before the step runs, so each
            // holds the state at the start of its step.
            if ((ticksDone_ & 3) == 0)
            {
                SnapshotState(records, riderCount);
            }
            const int32_t divergence = lockstep_->divergenceStep.load(std::memory_order_relaxed);
            if (divergence != kNoDivergence)
            {
                // Resynchronise sets ticksDone_ back to the divergence step and returns how many
                // steps it undid; adding them to due runs them again in this call. At 50 steps
                // done with a divergence at 44, six more steps run.
                due += Resynchronise(records, riderCount, static_cast<uint32_t>(divergence));
            }
        }
        RunStep(records, riderCount, difficulty, bikeClass, clock);
        ++ticksDone_;
        --due;
    }
    // Riders placed anew show where they stand at once: the steps that move them there, this
    // call's and the next call's, are not interpolated.
    if (runsSteps && snapCountdown_ > 0)
    {
        SnapChannels(channels_);
        channels_.Clear();
        --snapCountdown_;
    }
    // The effects run on every call, even without steps, and then reuse the word of the last step.
    RunFrameEffects(records, riderCount);
}

void RaceSim::RunStep(std::span<BikeRecord> records, uint32_t riderCount, uint32_t difficulty,
                      uint32_t bikeClass, const RaceClockWords& clock)
{
    // Derived from the step count rather than the frame clock, so a step run again after a
    // rollback sees the same time.
    raceTime_ = static_cast<float>(ticksDone_) * kDt;
    collisions_.SetStep(ticksDone_);
    if (race_ != nullptr)
    {
        // Whoever drives the race's systems gives the tick the race's own bikes.
        assert(records.data() == race_->bikes.data());
        race_->attrition.SetStep(ticksDone_);
    }
    DynamicsContext context{params_,
                            line_ != nullptr ? *line_ : EmptyLine(),
                            groundQuery_,
                            records.first(riderCount),
                            pairDistances_,
                            inputRings_,
                            channels_,
                            skidMarks_,
                            events_,
                            race_ != nullptr ? &race_->standings : nullptr,
                            race_ != nullptr ? &race_->lapRecord : nullptr,
                            ticksDone_,
                            clock.raceStartTick,
                            raceTime_,
                            ClassFactor(bikeClass),
                            0.7f + 0.15f * static_cast<float>(std::min(difficulty, 2u)),
                            bikeClass,
                            RandomWord(ticksDone_, 0),
                            RandomWord(ticksDone_, 1),
                            playerRider_,
                            cameraMode_};
    StepRiders(context, riderCount);
    collisions_.SimulateFallenRiders(riderCount, kDt);
    // At most five passes; the loop stops as soon as a pass returns false.
    for (int pass = 0; pass < 5; ++pass)
    {
        if (!TrackEdgePass(context, riderCount))
        {
            break;
        }
    }
    DispatchFalls(records, riderCount);
    // A player who no longer rides (finished, out, in the pit box) feels nothing.
    events_.forceFeedback = playerRider_ < riderCount && records[playerRider_].raceStatus == 0
                                ? PlayerForceFeedback(records[playerRider_])
                                : ForceFeedback{};
    ComputePairDistances(records, riderCount);
    for (uint32_t rider = 0; rider < riderCount; ++rider)
    {
        if (!IsInactive(records[rider]))
        {
            Services().AnimateRider(rider, kDt);
        }
    }
    if (race_ != nullptr)
    {
        // Before the start tick the race's riders hold their start revs; from the start tick on,
        // the race's systems update them.
        if (ticksDone_ < clock.raceStartTick)
        {
            race_->race.HoldStartRevs(*this, clock.startLightsBegun);
        }
        else
        {
            race_->race.UpdateRiders(*this, riderCount);
        }
        if (race_->race.ridersPlacedAnew)
        {
            // The flag is consumed here, so one placement asks for exactly one snap.
            race_->race.ridersPlacedAnew = false;
            RequestChannelSnap();
        }
    }
    collisions_.AdvanceStep(kDt);
    collisions_.UpdateTrackObjects(kDt);
    // Published after the race's systems, so the input step sees the player's values as this step
    // left them.
    if (playerState_ != nullptr && playerRider_ < riderCount)
    {
        const BikeRecord& player = records[playerRider_];
        playerState_->Publish(player.speed, player.setup.steeringRate, player.steeringAid != 0);
    }
}

void RaceSim::StepRiders(DynamicsContext& context, uint32_t riderCount)
{
    for (uint32_t rider = 0; rider < riderCount; ++rider)
    {
        BikeRecord& bike = context.records[rider];
        // The ghost is tested first, so the dynamics never step it, whatever its state.
        if (rider == ghostRider_)
        {
            PlayGhost(bike);
        }
        else if (IsUprightAndActive(bike))
        {
            StepBike(context, rider);
        }
        else if (!IsInactive(bike))
        {
            IdleBike(bike);
        }
    }
}

void RaceSim::PlayGhost(BikeRecord& ghost)
{
    LapRecord* record = race_ != nullptr ? race_->race.ghostRecord : nullptr;
    if (record != nullptr && playerRider_ < kRiderCount)
    {
        // Playback needs both a ghost record and a valid player number; the wheels below turn
        // either way.
        record->PlayGhost(ghost, race_->bikes[playerRider_], channels_);
    }
    TurnWheels(ghostRider_, ghost);
}

void RaceSim::DispatchFalls(std::span<BikeRecord> records, uint32_t riderCount)
{
    for (uint32_t rider = 0; rider < riderCount; ++rider)
    {
        BikeRecord& bike = records[rider];
        // A crashRequest of -1 means none.
        if (!IsUprightAndActive(bike) || bike.crashRequest == -1)
        {
            continue;
        }
        if (params_.fallsEnabled)
        {
            collisions_.ReactToCrashRequest(rider, bike.crashRequest);
        }
        // Cleared even when falls are off, so a request never carries into a later step.
        bike.crashRequest = -1;
    }
}

void RaceSim::ComputePairDistances(std::span<BikeRecord> records, uint32_t riderCount)
{
    collisions_.SweepAndPrune();
    for (uint32_t i = 0; i < riderCount; ++i)
    {
        BikeRecord& bike = records[i];
        if (!IsUprightAndActive(bike))
        {
            continue;
        }
        // The contact words are reset only for upright, active riders.
        bike.contactWords = {0, 0};
        pairDistances_[i][i] = 0.0f;
        for (uint32_t j = i + 1; j < riderCount; ++j)
        {
            const BikeRecord& other = records[j];
            if (!IsUprightAndActive(other))
            {
                continue;
            }
            const float dx = bike.positionX - other.positionX;
            const float dz = bike.positionZ - other.positionZ;
            // Squared and never rooted: dx 3 and dz 4 store 25. Both halves of the symmetric
            // matrix are written.
            pairDistances_[i][j] = pairDistances_[j][i] = dx * dx + dz * dz;
        }
    }
}
