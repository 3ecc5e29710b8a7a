#pragma once

// What the parts of one machine's network session share: the lock, the machine, race and
// network the session works with, the socket and its send buffers, the one pending request and
// the waits for its answer, this machine's seat in the session and the table of its slots. The
// lobby, the race exchange and the running race's lock-step hold it by reference; the session
// owns it with them.
//
// Only Wait takes the lock itself: every other call, and every value below, needs it held
// (Locked()). Attach and Detach take it too.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "net/NetLinks.h"
#include "net/NetLobbyMessages.h"
#include "net/NetMsgType.h"
#include "net/NetPacket.h"
#include "net/NetPeer.h"
#include "net/NetSettings.h"
#include "platform/DatagramNetwork.h"

enum class NetSessionState : int32_t
{
    None = -1,    // no session: only the join and the server search are heard
    Lobby = 0,    // the host found a free port, or the client was accepted
    Running = 1,  // the host started the session's races
};

class NetSessionLink
{
public:
    static constexpr uint32_t kRequestRetries = 10;
    static constexpr uint32_t kReceivesPerTick = 10;

    enum class WaitEnd
    {
        Done,     // the awaited condition holds
        Stopped,  // the window quits or the session was aborted
        Failed,   // the request's re-sends ran out, or the join was refused
        Escaped,  // the player pressed Esc
    };
    struct SendBuffer
    {
        std::vector<uint8_t> bytes;
        size_t length = 0;
    };
    // How a player's acknowledgement of a request sent to every player counts.
    struct Acknowledgement
    {
        bool NetPeer::*flag;  // the sender's flag it sets
        // The request that ends once every active player has the flag, if it waits for all.
        std::optional<NetMsgType> completes = std::nullopt;
        bool onlyWhilePending = false;  // it counts only while that request is pending
    };
    using Lock = std::unique_lock<std::mutex>;
    using Handler =
        std::function<void(const NetPacketHeader& header, std::span<const uint8_t> datagram)>;

    NetSessionLink();
    NetSessionLink(const NetSessionLink&) = delete;
    NetSessionLink& operator=(const NetSessionLink&) = delete;

    Lock Locked() const { return Lock(mutex_); }

    // The machine, race and network; all three must outlive the session or the next Attach.
    void Attach(NetMachine& machine, NetRace& race, DatagramNetwork& network);
    // Closes the socket, too.
    void Detach();
    bool IsAttached() const { return machine_ != nullptr; }
    NetMachine& Machine() const { return *machine_; }
    NetRace& Race() const { return *race_; }
    DatagramNetwork* Network() const { return network_; }

    // (Re)opens the socket on the current port. False when it cannot be opened.
    bool OpenSocket();
    void CloseSocket() { socket_.reset(); }

    // Takes up to kReceivesPerTick waiting datagrams and hands on each that is whole, from
    // another machine, meant for this one and handled by it now, with its header.
    void Receive(const Handler& handler);

    // --- Sending ---------------------------------------------------------------------------
    SendBuffer& BufferOf(NetMsgType type);
    NetPacketHeader HeaderFor(NetMsgType type, uint8_t target = kNetAllSlots) const;
    // Broadcasts the type's buffer: as long as built, or the type's fixed length.
    void Send(NetMsgType type);
    void Broadcast(std::span<const uint8_t> datagram);
    void BuildHeaderOnly(NetMsgType type, uint8_t target);
    // A message of the header alone, built and sent.
    void Answer(NetMsgType type, uint8_t target);

    // --- The one pending request ----------------------------------------------------------------
    // Sends the built request and re-sends it until answered or `retries` re-sends are used up;
    // abandons the one pending before.
    void StartRequest(NetMsgType type, uint32_t retries);
    // An answer ends only the request it answers; any other pending one goes on.
    void ClearPending(NetMsgType answered);
    bool IsPending(NetMsgType type) const { return pendingType_ == static_cast<uint32_t>(type); }
    uint32_t PendingType() const { return pendingType_; }
    int32_t RetriesLeft() const { return retriesLeft_; }
    // The request failed, as `type` tells; it ends the current wait.
    void Fail(NetMsgType type) { failedType_ = static_cast<uint32_t>(type); }
    // A failure that the waiting operation takes as no failure.
    void ForgetFailure() { failedType_ = 0; }
    uint32_t FailedType() const { return failedType_; }
    // The re-send and host-status countdowns lose ms.
    void CountDownTimers(int32_t ms);
    // Re-sends the pending request once its countdown has run out; when its re-sends are used
    // up the request has failed.
    void ResendPending();
    // Runs the message pump until `done` (called under the lock) holds or the wait ends
    // otherwise; Esc ends it only when escapable. Called without the lock.
    WaitEnd Wait(const std::function<bool()>& done, bool escapable);

    // --- The answers the receive loop takes -------------------------------------------------
    // The host's answer to this machine's own request `answers`: true when whole and from the
    // host, and the request ends.
    bool TakeAnswer(const NetPacketHeader& header, std::span<const uint8_t> datagram,
                    NetMsgType answers);
    // A player's acknowledgement: sets the sender's flag when it counts; true when it ended its
    // request.
    bool TakeAcknowledgement(const NetPacketHeader& header, std::span<const uint8_t> datagram,
                             const Acknowledgement& acknowledgement);

    // --- The slots ----------------------------------------------------------------------------
    NetPeer* AnySender(const NetPacketHeader& header);
    NetPeer* ActiveSender(const NetPacketHeader& header);
    // Only the host sends these, and only from the slot this machine knows as the host's: a
    // datagram from any other slot, even one no player holds, is not the host's.
    bool FromHost(const NetPacketHeader& header) const { return header.sender == hostSlot; }
    uint32_t CountActivePeers() const;
    bool AllActive(bool NetPeer::*flag) const;
    void ClearFlag(bool NetPeer::*flag);
    // Every player's record to none; the set-up and result flags are cleared by whatever
    // uses them. The input rings are primed.
    void ResetPeers();
    // Frames below the input delay present, with no input.
    void PrimeInputRings();
    NetName DefaultNameOf(uint32_t slot) const;

    // --- This machine's seat and the slots, shared by the session's parts --------------------
    bool isHost = false;
    uint32_t ownAddress = 0;
    uint32_t ownSlot = 0;
    uint32_t hostSlot = 0;
    uint32_t inputDelay = 2;
    uint16_t port = kNetDefaultPort;
    NetSessionSettings settings;
    NetSessionState sessionState = NetSessionState::None;
    bool aborted = false;
    uint32_t errorCode = 0;
    uint32_t sessionsClosed = 0;
    int32_t statusCountdownMs = 0;

    std::array<NetPeer, kNetSlotCount> peers;
    std::array<NetName, kNetSlotCount> riderNames;
    std::array<uint32_t, kNetSlotCount> riderChoices{};
    std::array<std::array<bool, 3>, kNetSlotCount> rideAids{};

private:
    uint8_t SenderSlot() const;
    void Handle(std::span<const uint8_t> datagram, const Handler& handler);

    NetMachine* machine_ = nullptr;
    NetRace* race_ = nullptr;
    DatagramNetwork* network_ = nullptr;
    mutable std::mutex mutex_;

    std::unique_ptr<DatagramSocket> socket_;
    uint32_t pendingType_ = 0;
    int32_t retriesLeft_ = 0;
    uint32_t failedType_ = 0;
    int32_t resendCountdownMs_ = -1;

    std::array<SendBuffer, kNetMsgTypeCount> sendBuffers_;
    std::vector<uint8_t> receiveBuffer_;
};
