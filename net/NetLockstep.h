#pragma once

// The running race's traffic between the machines, on the timer thread: the lock-step input
// exchange, whose missing frames hold the race clock, and the host's state check of each step.
// Both start with the race: until then they send and ask for nothing.

#include <atomic>
#include <cstdint>
#include <span>

#include "net/HostStateCheck.h"
#include "net/InputExchange.h"
#include "net/NetSessionLink.h"

class NetLockstep
{
public:
    explicit NetLockstep(NetSessionLink& link) : link_(link), inputs_(link.peers) {}

    // The race may start: the input steps run. Lock-free.
    bool RaceStarted() const { return raceStarted_.load(std::memory_order_relaxed); }
    void SetRaceStarted(bool started) { raceStarted_.store(started, std::memory_order_relaxed); }
    // The input frame the race clock waits for. Lock-free.
    uint32_t AwaitedFrame() const { return inputs_.AwaitedFrame(); }

    // Timer thread; each takes the lock.
    void SendInputFrames();
    void RequestMissingInputs();
    void RepeatInputRequests(uint32_t frame);

    // Host, main thread, after each simulation step; each takes the lock. Adds a rider's state
    // block, as entry `index` from 0, to the state check of the step (a new step starts a new
    // check); the check goes out when a rider was added since the last one.
    void AddStateCheckRider(uint32_t tick, uint32_t rider, uint32_t index,
                            std::span<const uint8_t, kStateBlockBytes> block);
    void SendStateCheck();

    // Under the lock: the race clock holds while a player's frame of the awaited step is
    // missing; before the start nothing is awaited.
    void ReevaluateClockHold();
    // Under the lock: handles the input frames, their re-send requests and the state check;
    // false for any other message.
    bool Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram);

private:
    // Broadcasts the own inputs of frames newest-2 .. newest when the own ring holds them.
    void SendOwnInputs(uint32_t newest);
    // Asks every player whose ring lacks the frame for it; true when one lacks it.
    bool RequestFrameFromMissing(uint32_t frame);
    void OnInputFrames(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnInputResendRequest(std::span<const uint8_t> datagram);
    void OnStateCheck(const NetPacketHeader& header, std::span<const uint8_t> datagram);

    NetSessionLink& link_;
    std::atomic<bool> raceStarted_{false};
    InputExchange inputs_;
    HostStateCheck stateCheck_;
};
