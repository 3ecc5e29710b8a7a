/*
 * Runs one network race for this machine, from the line-up to the scoring. The session's timer
 * thread hands over line-ups and results under mutex_, and retirements as atomic masks with one
 * bit per rider. The main thread then calls LineUp to reset the race's state and enter the field,
 * and ExchangeBikeSetups, which must succeed before Start. Attach points the simulation at the
 * session's input rings and the shared lockstep state, and ApplyRetirements runs between frames.
 * ScoreRace ends the race and clears the input rings.
 */
#include "program/NetworkRace.h"

#include <bit>

#include "app/archive/ArchiveSet.h"
#include "frontend/season/FinishedSession.h"
#include "net/NetSession.h"
#include "net/NetStateCheck.h"
#include "program/GameRaceHooks.h"
#include "program/NetworkField.h"
#include "race/RaceContext.h"
#include "race/RaceSim.h"

namespace
{
uint32_t Bit(uint32_t rider)
{
    // Shifting by the type's width or more is undefined, so each caller here bounds rider by
    // kRiderCount first.
    return 1u << rider;
}
}  // namespace

NetworkRace::NetworkRace(NetSession& session, NetMachine& machine)
    : session_(session), machine_(machine), lockstep_(std::make_unique<LockstepState>())
{
}

void NetworkRace::TakeLineup(const RaceLineup& lineup)
{
    const std::lock_guard lock(mutex_);
    lineup_ = lineup;
}

void NetworkRace::RetireRider(uint32_t rider)
{
    if (rider < kRiderCount)
    {
        // The bit is queued for ApplyRetirements and dropped from the racing mask at once, so
        // IsRiderRacing reports the rider out before the main thread applies it.
        retirements_.fetch_or(Bit(rider), std::memory_order_acq_rel);
        racingRiders_.fetch_and(~Bit(rider), std::memory_order_acq_rel);
    }
}

bool NetworkRace::IsRiderRacing(uint32_t rider) const
{
    // The bound is checked before the shift, and && skips the shift when it fails.
    return rider < kRiderCount && (racingRiders_.load(std::memory_order_acquire) & Bit(rider)) != 0;
}

void NetworkRace::TakeStateCheck(const StateCheckView& check)
{
    TakeHostStateCheck(*lockstep_, check);
}

void NetworkRace::TakeRaceResult(const RaceResult& result)
{
    {
        const std::lock_guard lock(mutex_);
        result_ = result;
    }
    // Set only after the lock is released and with release order, so a reader that sees true with
    // acquire also sees result_ written.
    resultArrived_.store(true, std::memory_order_release);
}

bool NetworkRace::LineUp(RaceContext& race, uint32_t ownRider, StandingsHooks& hooks)
{
    // A result or retirement left over from the last race would otherwise end or thin this one at
    // once.
    resultArrived_.store(false, std::memory_order_relaxed);
    retirements_.store(0, std::memory_order_relaxed);
    racingRiders_.store(0, std::memory_order_relaxed);
    ownRetired_ = false;
    const bool host = session_.IsHost();
    if (!(host ? session_.SendRaceLineup(GameRaceHooks::kGridStartStep)
               : session_.WaitForRaceLineup()))
    {
        return false;
    }
    // Inputs of the last race that came after its end would stand in this one's frames.
    session_.ResetInputRings();
    RaceLineup lineup;
    {
        const std::lock_guard lock(mutex_);
        // Copied under the lock, so a line-up arriving on the timer thread cannot change it
        // halfway through the read.
        lineup = lineup_;
    }
    std::array<NetName, kNetSlotCount> names;
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        names[slot] = session_.RiderName(slot);
    }
    // The class's riders as their file has them, before the players' names go over theirs.
    race.LoadRiderProfiles();
    const NetworkField field = EnterNetworkField(race, lineup, ownRider, laps_, names, hooks);
    // On failure the racing mask stays zero and setupsExchanged_ keeps its old value.
    if (!race.LoadSessionBikeSetups(g_archiveMenu))
    {
        return false;
    }
    otherPlayers_ = field.otherPlayers;
    racingRiders_.store(field.racingRiders, std::memory_order_release);
    lockstep_->isHost = session_.IsHost();
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        // For example, a racingRiders of 0b101 marks riders 0 and 2 present and all others absent.
        lockstep_->riderPresent[rider].store((field.racingRiders & Bit(rider)) != 0,
                                             std::memory_order_relaxed);
    }
    // Start refuses the race until ExchangeBikeSetups sets this.
    setupsExchanged_ = false;
    return true;
}

void NetworkRace::ExchangeBikeSetups()
{
    setupsExchanged_ = session_.IsHost() ? session_.CollectBikeSetups() : session_.SendBikeSetup();
}

void NetworkRace::ResetStateCheck()
{
    lockstep_->divergenceStep.store(kNoDivergence, std::memory_order_relaxed);
    lockstep_->hostStates.Clear();
    lockstep_->checksums.Clear();
    lockstep_->snapshotSteps.fill(kNoStep);
}

void NetworkRace::Attach(RaceSim& sim) const
{
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        sim.SetInputRing(rider, &session_.InputRingOf(rider));
    }
    sim.SetLockstep(lockstep_.get());
}

bool NetworkRace::Start()
{
    // Without every player's set-up the machines would not ride the same race.
    if (!setupsExchanged_)
    {
        return false;
    }
    if (session_.IsHost())
    {
        return session_.StartRaceAsHost();
    }
    if (!session_.WaitForRaceStart())
    {
        return false;
    }
    // Only a client sets its clock here, from the host's start, so both machines count race time
    // alike.
    machine_.ResetRaceClock(session_.RaceStartClockMs());
    return true;
}

void NetworkRace::ApplyRetirements(RaceContext& race)
{
    // Taking and clearing in one step keeps a retirement that arrives meanwhile for the next call
    // instead of losing it.
    uint32_t leaving = retirements_.exchange(0, std::memory_order_acq_rel);
    while (leaving != 0)
    {
        // For example, leaving = 0b1010 gives rider 1, clearing the lowest bit leaves 0b1000, and
        // the next pass gives rider 3.
        const auto rider = static_cast<uint32_t>(std::countr_zero(leaving));
        leaving &= leaving - 1;
        // A rider already inactive is skipped, so a duplicate retirement does nothing.
        if (!race.bikes[rider].IsInactive())
        {
            race.race.RetireRider(rider);
        }
    }
}

void NetworkRace::RetireOwnRider()
{
    // The session is told only once; later calls only leave the flag set.
    if (!ownRetired_)
    {
        ownRetired_ = true;
        session_.RetireRider();
    }
}

bool NetworkRace::ScoreRace(bool raced)
{
    // An unraced race is not scored, but its input rings are still cleared below.
    const bool scored = raced && ScoreRanRace();
    // What is left of this race (its start, line-up and inputs) must not be taken for the
    // next one's, which may arrive before this machine asks for it.
    session_.ResetInputRings();
    return scored;
}

bool NetworkRace::ScoreRanRace()
{
    RaceStandings& standings = g_standings;
    if (session_.IsHost())
    {
        ScoreFinishedRace();
        RaceResult result;
        for (uint32_t rider = 0; rider < kRiderCount; ++rider)
        {
            const int32_t atPlace = standings.positionTable[rider];
            result.riderAtPlace[rider] =
                atPlace >= 0 ? static_cast<uint32_t>(atPlace) : kNoRiderAtPlace;
            result.sessionTimes[rider] = standings.sessionTimes[rider];
            result.sessionRanks[rider] = standings.sessionRanks[rider];
            result.fourthValue[rider] = static_cast<uint32_t>(standings.gridOrder[rider]);
        }
        session_.SendRaceResult(result);
        return true;
    }
    RaceResult result;
    // A result the timer thread already delivered is used first; otherwise the session is asked,
    // and with none nothing is scored.
    if (ResultArrived())
    {
        const std::lock_guard lock(mutex_);
        result = result_;
    }
    else if (const std::optional<RaceResult> received = session_.ReceiveRaceResult())
    {
        result = *received;
    }
    else
    {
        return false;
    }
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        const uint32_t atPlace = result.riderAtPlace[rider];
        standings.positionTable[rider] = atPlace < kRiderCount ? static_cast<int32_t>(atPlace) : -1;
        standings.sessionTimes[rider] = result.sessionTimes[rider];
        standings.sessionRanks[rider] = result.sessionRanks[rider];
        standings.gridOrder[rider] = static_cast<int32_t>(result.fourthValue[rider]);
    }
    // Scored only after the host's figures have replaced the local standings.
    ScoreFinishedRace();
    return true;
}

void NetworkRace::EndSession()
{
    session_.EndSession();
    session_.ResetInputRings();
    session_.Shutdown();
    // The session ended as planned: the menu opens again instead of the game ending.
    session_.ClearAborted();
}
