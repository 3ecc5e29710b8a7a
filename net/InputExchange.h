#pragma once

// The lock-step input exchange of a running race over the session's peer table: every input
// step each machine broadcasts its own rider's newest three frames, and asks every player
// whose ring lacks the frame the race waits on for it; the race clock is held until it
// arrives. The session sends what this builds and holds its lock around every call but
// AwaitedFrame.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "net/NetMsgType.h"
#include "net/NetPacket.h"
#include "net/NetPeer.h"
#include "net/NetRaceMessages.h"

class InputExchange
{
public:
    using Peers = std::array<NetPeer, kNetSlotCount>;

    explicit InputExchange(Peers& peers) : peers_(peers) {}

    // The input frame the race clock waits for. Any thread.
    uint32_t AwaitedFrame() const { return awaitedFrame_.load(std::memory_order_relaxed); }
    void Await(uint32_t frame) { awaitedFrame_.store(frame, std::memory_order_relaxed); }

    // The own inputs of frames newest-2 .. newest under `header`; empty (nothing to send) when
    // the own ring lacks one of them, since a gap would reach the others as inputs of zero.
    std::span<const uint8_t> OwnInputs(const NetPacketHeader& header, uint32_t ownSlot,
                                       uint32_t newest);
    // The players whose rings lack the frame.
    RiderSet MissingFrame(uint32_t frame) const;
    // Stores a player's frames in its ring; true when the awaited frame was among them.
    bool Take(NetPeer& sender, const InputFrames& frames) const;
    // A player's frame of the awaited step is missing: the race clock holds.
    bool AwaitedMissing() const { return MissingFrame(AwaitedFrame()) != 0; }

private:
    Peers& peers_;
    std::atomic<uint32_t> awaitedFrame_{0};
    std::array<uint8_t, NetMsg(NetMsgType::MsgInputFrames).length> message_{};
};
