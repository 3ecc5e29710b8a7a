#pragma once

// The race exchange around each race: the host's line-up, the bike set-ups, the start
// together, a player's retirement and the result. Main thread, but for the handlers; each
// operation that waits runs the message pump until done and tells how its wait ended, so
// that the session can take a player's Esc as backing out of it.

#include <array>
#include <cstdint>
#include <span>

#include "net/NetLockstep.h"
#include "net/NetRaceMessages.h"
#include "net/NetSessionLink.h"
#include "net/NetSessionSnapshot.h"

class NetRaceExchange
{
public:
    using WaitEnd = NetSessionLink::WaitEnd;

    NetRaceExchange(NetSessionLink& link, NetLockstep& lockstep) : link_(link), lockstep_(lockstep)
    {
    }

    // Host: builds the race's line-up (grid by points or at random, the players' rider
    // choices and ride aids, the start tick and the random table), hands it to its own race
    // and waits until every player has it. A host alone returns at once. False when a player
    // did not acknowledge it, or the session ended.
    bool SendRaceLineup(uint32_t raceStartTick);
    // Client: waits for the host's line-up.
    WaitEnd WaitForRaceLineup();
    // Host: asks every player for its bike set-up, waits for them (Esc ends only that wait)
    // and sends every racing rider's set-up to all, without waiting for the answers. A host
    // alone returns at once. False when a player did not answer the request, or the session
    // ended.
    bool CollectBikeSetups();
    // Client: waits for the host's request, sends the own rider's set-up and waits for
    // everyone's.
    WaitEnd SendBikeSetup();
    // Host: waits for every player to be ready, restarts the race clock and starts the race.
    WaitEnd StartRaceAsHost();
    // Client: reports ready and waits for the host's start.
    WaitEnd WaitForRaceStart();
    // The player leaves the running race: the computer takes the own rider over, here and on
    // every other machine. Does not wait.
    void RetireRider();
    // Host: the race's result to every client. Does not wait.
    void SendRaceResult(const RaceResult& result);
    // Client: waits for the host's result of the race, then takes it.
    WaitEnd WaitForRaceResult();
    RaceResult TakeRaceResult();
    // Waits while the race result is still being sent: a new request would replace it while
    // a client waits for it.
    void FinishSendingResult();

    // Primes every input ring for a race (frames below the input delay present, with no
    // input) and clears the previous race's start. The line-up and set-up request of the next
    // race may have come already: they stay (a client forgets the old ones with the result).
    void ResetInputRings();
    uint32_t RaceStartClockMs() const;

    // Under the lock: nothing of a race is awaited or has come.
    void Reset();
    // Under the lock: handles the race exchange's messages and their acknowledgements; false
    // for any other message.
    bool Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    // Under the lock.
    void Snap(NetSessionSnapshot& snapshot) const;

private:
    bool TakeAcknowledgement(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnRaceLineup(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnBikeSetup(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnAllBikeSetups(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnSetupRequest(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnReadyToStart(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnRaceStart(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnRaceResult(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnRiderRetire(const NetPacketHeader& header, std::span<const uint8_t> datagram);

    NetSessionLink& link_;
    NetLockstep& lockstep_;

    // The wait flags.
    bool allReady_ = false;
    bool lineupReceived_ = false;
    bool allSetupsReceived_ = false;
    bool setupRequested_ = false;
    // The reply flags.
    bool readyAcknowledged_ = false;
    bool raceResultReceived_ = false;
    bool allRetiresAcknowledged_ = false;
    bool raceStartTaken_ = false;  // the first MsgRaceStart of this race has come
    uint32_t raceStartClockMs_ = 0;
    RaceResult raceResult_{};
    // Grid place + 1 of every slot in the race lined up last, the host's own or the one it sent
    // (0: not racing).
    std::array<uint8_t, kNetSlotCount> raceGrid_{};
};
