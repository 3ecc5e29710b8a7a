/*
 * Carries datagrams between the socket and the session's parts, and keeps the one pending request.
 * Receive reads up to a tick's worth of datagrams into one shared buffer, drops those that are
 * malformed, this machine's own, of unknown type, out of session, for the other role or aimed at
 * another slot, and hands the rest to the session's handler. Sends go out of per-type buffers
 * sized once at construction. A request from StartRequest is re-sent by ResendPending on the timer
 * tick until TakeAnswer or TakeAcknowledgement clears it, or its retries run out and Wait returns
 * Failed.
 */
#include "net/NetSessionLink.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "net/NetRaceMessages.h"

namespace
{
size_t IndexOf(NetMsgType type)
{
    const NetMsgInfo* info = FindNetMsg(static_cast<uint8_t>(type));
    assert(info != nullptr);
    // The entry's position in kNetMessages, found as its distance from the table's start, which is
    // also its send buffer's index.
    return static_cast<size_t>(info - kNetMessages.data());
}

// A countdown stops counting far below zero instead of wrapping.
int32_t CountedDown(int32_t value, int32_t ms)
{
    // Comparing against kFloor + ms keeps the subtraction from overflowing: 100 with ms 2 gives
    // 98, and a long-expired countdown settles at kFloor. ResendPending looks only at the sign, so
    // any negative value means due.
    constexpr int32_t kFloor = std::numeric_limits<int32_t>::min() / 2;
    return value > kFloor + ms ? value - ms : kFloor;
}

// The state check and the input frames are built in messages of their own.
bool HasOwnBuilder(NetMsgType type)
{
    return type == NetMsgType::MsgStateCheck || type == NetMsgType::MsgInputFrames;
}
}  // namespace

NetSessionLink::NetSessionLink() : receiveBuffer_(kNetReceiveBufferSize)
{
    for (size_t type = 0; type < kNetMsgTypeCount; ++type)
    {
        // Every other type's buffer is sized to its longest message here, once, so building a
        // message into it never needs to grow it.
        if (!HasOwnBuilder(kNetMessages[type].type))
        {
            sendBuffers_[type].bytes.resize(MaxNetMsgLength(kNetMessages[type]));
        }
    }
}

void NetSessionLink::Attach(NetMachine& machine, NetRace& race, DatagramNetwork& network)
{
    const Lock lock(mutex_);
    machine_ = &machine;
    race_ = &race;
    network_ = &network;
}

void NetSessionLink::Detach()
{
    const Lock lock(mutex_);
    socket_.reset();
    machine_ = nullptr;
    race_ = nullptr;
    network_ = nullptr;
}

bool NetSessionLink::OpenSocket()
{
    // The old socket goes first, so a failed open leaves none and Receive and Broadcast then do
    // nothing.
    socket_.reset();
    if (network_ != nullptr)
    {
        socket_ = network_->OpenBroadcastSocket(UdpPortOf(port));
    }
    return socket_ != nullptr;
}

void NetSessionLink::Receive(const Handler& handler)
{
    if (socket_ == nullptr || machine_ == nullptr)
    {
        return;
    }
    // Capped per tick so that a steady stream of datagrams cannot keep the timer tick in this
    // loop.
    for (uint32_t taken = 0; taken < kReceivesPerTick; ++taken)
    {
        const std::optional<size_t> length = socket_->Receive(receiveBuffer_);
        if (!length)
        {
            return;
        }
        // Longer than any message of the protocol: cut short, so not ours.
        if (*length <= receiveBuffer_.size())
        {
            Handle(std::span(receiveBuffer_).first(*length), handler);
        }
    }
}

void NetSessionLink::Handle(std::span<const uint8_t> datagram, const Handler& handler)
{
    const std::optional<NetPacketHeader> header = ReadNetHeader(datagram);
    if (!header)
    {
        return;
    }
    // A sender byte outside the slot table is still handled, but it marks no player as heard.
    const bool fromSlot = header->sender < kNetSlotCount;
    if (fromSlot && header->sender == SenderSlot())
    {
        return;  // this machine's own broadcast
    }
    if (fromSlot)
    {
        // Refreshed before the type is checked, so even an unknown or unhandled message from a
        // slot keeps that player from counting as silent.
        peers[header->sender].lastHeardMs = machine_->TimerMs();
    }
    const NetMsgInfo* info = FindNetMsg(header->type);
    if (info == nullptr)
    {
        return;
    }
    // A host that has closed its session still takes the closing acknowledgements.
    const bool closing =
        IsPending(NetMsgType::MsgSessionClose) && info->type == NetMsgType::MsgSessionCloseAck;
    if (sessionState == NetSessionState::None && !IsHandledOutsideSession(info->type) && !closing)
    {
        return;
    }
    const bool roleHandles = info->handler == NetHandler::Everyone ||
                             (info->handler == NetHandler::Host && isHost) ||
                             (info->handler == NetHandler::Client && !isHost);
    // Untargeted messages pass whatever their target byte says; targeted ones only when they name
    // this machine's slot.
    if (!roleHandles || (info->targeted && header->target != ownSlot))
    {
        return;
    }
    handler(*header, datagram);
}

NetSessionLink::SendBuffer& NetSessionLink::BufferOf(NetMsgType type)
{
    return sendBuffers_[IndexOf(type)];
}

uint8_t NetSessionLink::SenderSlot() const
{
    // Outside a session this machine has no slot yet; a slot byte would make its datagrams
    // look like another machine's own.
    return sessionState == NetSessionState::None ? kNetNoSlot : static_cast<uint8_t>(ownSlot);
}

NetPacketHeader NetSessionLink::HeaderFor(NetMsgType type, uint8_t target) const
{
    return {static_cast<uint8_t>(type), target, SenderSlot()};
}

void NetSessionLink::Send(NetMsgType type)
{
    SendBuffer& buffer = BufferOf(type);
    // An unbuilt buffer goes out at the type's fixed length and keeps it; a built one keeps its
    // builder's length, so every re-send repeats the last build.
    if (buffer.length == 0)
    {
        buffer.length = NetMsg(type).length;
    }
    Broadcast(std::span(buffer.bytes).first(buffer.length));
}

void NetSessionLink::Broadcast(std::span<const uint8_t> datagram)
{
    if (socket_ != nullptr)
    {
        // A failed send is not reported: a pending request goes out again anyway.
        socket_->Broadcast(datagram);
    }
}

void NetSessionLink::BuildHeaderOnly(NetMsgType type, uint8_t target)
{
    BufferOf(type).length = WriteHeaderOnly(BufferOf(type).bytes, HeaderFor(type, target));
}

void NetSessionLink::Answer(NetMsgType type, uint8_t target)
{
    BuildHeaderOnly(type, target);
    Send(type);
}

void NetSessionLink::StartRequest(NetMsgType type, uint32_t retries)
{
    // The previous failure and error are cleared so they cannot end the new request's wait at
    // once.
    retriesLeft_ = static_cast<int32_t>(retries);
    failedType_ = 0;
    errorCode = 0;
    pendingType_ = static_cast<uint32_t>(type);
    // CountDownTimers lowers this, and ResendPending acts once it is below zero.
    resendCountdownMs_ = NetMsg(type).resendMs;
    Send(type);
}

void NetSessionLink::ClearPending(NetMsgType answered)
{
    if (IsPending(answered))
    {
        pendingType_ = 0;
    }
}

void NetSessionLink::CountDownTimers(int32_t ms)
{
    resendCountdownMs_ = CountedDown(resendCountdownMs_, ms);
    statusCountdownMs = CountedDown(statusCountdownMs, ms);
}

void NetSessionLink::ResendPending()
{
    if (resendCountdownMs_ >= 0 || pendingType_ == 0)
    {
        return;
    }
    // With 10 retries the request goes out once here and is re-sent 10 times; the next expiry
    // takes retriesLeft_ to -1 and records the type in failedType_, which ends Wait with Failed.
    if (--retriesLeft_ < 0)
    {
        failedType_ = pendingType_;
        pendingType_ = 0;
        return;
    }
    const NetMsgInfo* info = FindNetMsg(static_cast<uint8_t>(pendingType_));
    if (info == nullptr || info->resendMs == 0)
    {
        // A type with no re-send interval is not sent again and its countdown is not re-armed, so
        // each later call spends a retry until the request fails.
        return;
    }
    if (info->type == NetMsgType::MsgRaceStart)
    {
        // Rebuilt before each re-send so the start carries the race clock as it is now.
        WriteRaceStart(BufferOf(info->type).bytes, HeaderFor(info->type), machine_->RaceClockMs());
    }
    Send(info->type);
    resendCountdownMs_ = info->resendMs;
}

NetSessionLink::WaitEnd NetSessionLink::Wait(const std::function<bool()>& done, bool escapable)
{
    if (escapable)
    {
        // An Esc pressed before the wait began does not end it.
        machine_->ClearEscape();
    }
    for (;;)
    {
        // Pumped without the lock: the scripted machine runs the timer tick inside the pump, and
        // that tick takes the lock.
        machine_->PumpMessages();
        {
            const Lock lock(mutex_);
            // Checked first, so a condition met in the same pass as a quit, an abort or a failure
            // counts as done.
            if (done())
            {
                return WaitEnd::Done;
            }
            if (machine_->IsQuitting() || aborted)
            {
                return WaitEnd::Stopped;
            }
            if (failedType_ != 0)
            {
                return WaitEnd::Failed;
            }
        }
        // Esc is looked at only after the lock is released.
        if (escapable && machine_->TakeEscape())
        {
            return WaitEnd::Escaped;
        }
    }
}

bool NetSessionLink::TakeAnswer(const NetPacketHeader& header, std::span<const uint8_t> datagram,
                                NetMsgType answers)
{
    if (!HasFixedLength(datagram, static_cast<NetMsgType>(header.type)) || !FromHost(header))
    {
        return false;
    }
    // Ends the request only if `answers` is the one pending; a whole answer from the host returns
    // true even when nothing was pending.
    ClearPending(answers);
    return true;
}

bool NetSessionLink::TakeAcknowledgement(const NetPacketHeader& header,
                                         std::span<const uint8_t> datagram,
                                         const Acknowledgement& acknowledgement)
{
    NetPeer* sender = ActiveSender(header);
    const bool counts = !acknowledgement.onlyWhilePending || IsPending(*acknowledgement.completes);
    if (sender == nullptr || !counts ||
        !HasFixedLength(datagram, static_cast<NetMsgType>(header.type)))
    {
        return false;
    }
    // The flag stays set even when the acknowledgement does not end the request, so the
    // acknowledgements still to come find it.
    sender->*acknowledgement.flag = true;
    // AllActive skips inactive slots, so a player dropped during the wait does not hold it up.
    if (!acknowledgement.completes || !AllActive(acknowledgement.flag))
    {
        return false;
    }
    ClearPending(*acknowledgement.completes);
    return true;
}

NetPeer* NetSessionLink::AnySender(const NetPacketHeader& header)
{
    return header.sender < kNetSlotCount ? &peers[header.sender] : nullptr;
}

NetPeer* NetSessionLink::ActiveSender(const NetPacketHeader& header)
{
    NetPeer* sender = AnySender(header);
    return sender != nullptr && sender->IsActive() ? sender : nullptr;
}

uint32_t NetSessionLink::CountActivePeers() const
{
    return static_cast<uint32_t>(
        std::count_if(peers.begin(), peers.end(), [](const NetPeer& p) { return p.IsActive(); }));
}

bool NetSessionLink::AllActive(bool NetPeer::*flag) const
{
    // True when no slot is active.
    return std::all_of(peers.begin(), peers.end(),
                       [flag](const NetPeer& peer) { return !peer.IsActive() || peer.*flag; });
}

void NetSessionLink::ClearFlag(bool NetPeer::*flag)
{
    for (NetPeer& peer : peers)
    {
        peer.*flag = false;
    }
}

void NetSessionLink::ResetPeers()
{
    for (NetPeer& peer : peers)
    {
        peer.address = 0;
        peer.state = NetPeerState::Empty;
        peer.exchangeAcked = false;
        peer.ready = false;
        peer.departureAcked = false;
        peer.reserved = 0;
        peer.lastHeardMs = 0;
    }
    // The rings are the one part of the record not reset field by field.
    PrimeInputRings();
}

void NetSessionLink::PrimeInputRings()
{
    for (NetPeer& peer : peers)
    {
        peer.inputRing.Clear();
        // With an input delay of 2, frames 0 and 1 are present with empty input, so the race's
        // first two steps can run before any player's sampled input arrives.
        for (uint32_t frame = 0; frame < inputDelay; ++frame)
        {
            peer.inputRing.Publish(frame, InputFrame{});
        }
    }
}

NetName NetSessionLink::DefaultNameOf(uint32_t slot) const
{
    // An empty name when nothing is attached.
    return race_ != nullptr ? race_->DefaultRiderName(slot, settings.bikeClass) : NetName();
}
