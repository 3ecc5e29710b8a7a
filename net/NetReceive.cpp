// The receive loop, its dispatch, and the handlers of the lobby's messages. A datagram is checked
// completely before anything is done with it: a malformed one, one from this machine, one not meant
// for it or one it may not handle now is dropped and changes nothing but its sender's last-heard
// time.

#include <algorithm>

#include "net/NetSession.h"

namespace
{
bool IsUsableAddress(uint32_t address)
{
    return address != kIpv4None && address != kIpv4Broadcast;
}

}  // namespace

// Reads at most kReceivesPerTick datagrams per call, all under the session mutex, so every handler
// below runs with that mutex held. It returns early once the socket's Receive gives an empty
// optional, which means nothing more is waiting.
void NetSession::Receive()
{
    const Lock lock(mutex_);
    // Without a socket there is nothing to read, and without a machine there is no timer for
    // last-heard times, so nothing is read.
    if (socket_ == nullptr || machine_ == nullptr)
    {
        return;
    }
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
            // The span covers only the bytes just received, not whatever an earlier, longer
            // datagram left in the rest of the buffer.
            Handle(std::span(receiveBuffer_).first(*length));
        }
    }
}

// The filters run in a fixed order: header parse, own echo, last-heard update, known type, session
// state, role and target. Only a datagram that passes all of them reaches Dispatch.
void NetSession::Handle(std::span<const uint8_t> datagram)
{
    const std::optional<NetPacketHeader> header = ReadNetHeader(datagram);
    if (!header)
    {
        return;
    }
    // A sender value at or above kNetSlotCount names no peer record. Such a datagram skips the
    // echo check and the last-heard update, but handlers that ignore the sender, such as
    // OnJoinRequest and OnServerQuery, can still take it.
    const bool fromSlot = header->sender < kNetSlotCount;
    if (fromSlot && header->sender == SenderSlot())
    {
        return;  // this machine's own broadcast
    }
    if (fromSlot)
    {
        // This is stamped before the type is even known. Any well-formed datagram from a slot,
        // even one dropped further down, therefore counts as hearing from its sender.
        peers_[header->sender].lastHeardMs = machine_->TimerMs();
    }
    // The table entry for the type tells who handles it and whether it is addressed to a single
    // slot; an unknown type stops here.
    const NetMsgInfo* info = FindNetMsg(header->type);
    if (info == nullptr)
    {
        return;
    }
    // A host that has closed its session still takes the closing acknowledgements.
    const bool closing = pendingType_ == static_cast<uint32_t>(NetMsgType::MsgSessionClose) &&
                         info->type == NetMsgType::MsgSessionCloseAck;
    // Before a session is joined or hosted, only the types IsHandledOutsideSession admits get
    // through, plus the closing acknowledgements covered just above.
    if (sessionState_ == NetSessionState::None && !IsHandledOutsideSession(info->type) && !closing)
    {
        return;
    }
    // Each type is for everyone, only the host or only clients, so a host never acts on a
    // client-only message and a client never acts on a host-only one.
    const bool roleHandles = info->handler == NetHandler::Everyone ||
                             (info->handler == NetHandler::Host && isHost_) ||
                             (info->handler == NetHandler::Client && !isHost_);
    // A targeted type names the one slot it is for; a copy seen by any other machine is ignored.
    if (!roleHandles || (info->targeted && header->target != ownSlot_))
    {
        return;
    }
    Dispatch(*header, datagram);
}

// Both table lookups return true as soon as they recognise the type, even if they then ignore the
// datagram. A recognised acknowledgement or answer therefore never falls through to the lobby,
// race or control switches.
void NetSession::Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    if (!TakeAcknowledgement(header, datagram) && !TakeAnswer(header, datagram))
    {
        DispatchLobby(header, datagram);
    }
}

// Acknowledgements of a request sent to every player: each sets its sender's flag, and the
// request ends once every player has it (where the request waits for all of them). The
// exchange before a race shares one flag among three requests; their acknowledgements count
// only while their own request is under way, so that a late answer to the line-up cannot
// stand for an answer to the set-up request that follows it.
bool NetSession::TakeAcknowledgement(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    struct Acknowledgement
    {
        NetMsgType type;
        // A pointer to the NetPeer member set on the sender, which lets one loop serve several
        // different flags.
        bool NetPeer::*flag;
        NetMsgType completes;  // the request that ends when all have it, or the type itself
        // The session flag raised when the request completes, or null when clearing the pending
        // request is all that is needed.
        bool NetSession::*completedFlag;
        NetMsgType countsDuring = type;  // the request that must be pending, or the type itself
    };
    using T = NetMsgType;
    // For example, MsgRiderRetireAck sets departureAcked on its sender; once every active peer has
    // it, MsgRiderRetire is cleared and allRetiresAcknowledged_ is set. MsgRaceEntryListAck names
    // itself in completes, so it only marks its sender and never ends a request.
    static constexpr Acknowledgement kAcknowledgements[] = {
        {T::MsgRaceLineupAck, &NetPeer::exchangeAcked, T::MsgRaceLineup, nullptr, T::MsgRaceLineup},
        {T::MsgRaceEntryListAck, &NetPeer::departureAcked, T::MsgRaceEntryListAck, nullptr},
        {T::MsgSetupRequestAck, &NetPeer::exchangeAcked, T::MsgSetupRequest, nullptr,
         T::MsgSetupRequest},
        {T::MsgAllBikeSetupsAck, &NetPeer::exchangeAcked, T::MsgAllBikeSetups, nullptr,
         T::MsgAllBikeSetups},
        {T::MsgRaceResultAck, &NetPeer::resultAcked, T::MsgRaceResult, nullptr},
        {T::MsgPeerReady, &NetPeer::ready, T::MsgPeerReady, nullptr},
        {T::MsgRiderRetireAck, &NetPeer::departureAcked, T::MsgRiderRetire,
         &NetSession::allRetiresAcknowledged_},
        {T::MsgClientLeaveAck, &NetPeer::departureAcked, T::MsgClientLeaveAck, nullptr},
        {T::MsgSessionCloseAck, &NetPeer::departureAcked, T::MsgSessionCloseAck, nullptr},
    };
    for (const Acknowledgement& acknowledgement : kAcknowledgements)
    {
        if (header.type != static_cast<uint8_t>(acknowledgement.type))
        {
            continue;
        }
        // Only an active peer's acknowledgement counts; one from an empty or dropped slot is
        // swallowed.
        NetPeer* sender = ActiveSender(header);
        // An entry whose countsDuring is the type itself counts at any time. The three exchange
        // entries count only while their own request is pending, so a MsgRaceLineupAck that
        // arrives while MsgSetupRequest is pending sets nothing.
        const bool counts = acknowledgement.countsDuring == acknowledgement.type ||
                            pendingType_ == static_cast<uint32_t>(acknowledgement.countsDuring);
        if (sender != nullptr && counts && HasFixedLength(datagram, acknowledgement.type))
        {
            sender->*acknowledgement.flag = true;
            // AllActive is checked after the flag is set, so the last acknowledgement to arrive
            // completes the request. A duplicate only sets the same flag again.
            if (acknowledgement.completes != acknowledgement.type &&
                AllActive(acknowledgement.flag))
            {
                ClearPending(acknowledgement.completes);
                if (acknowledgement.completedFlag != nullptr)
                {
                    this->*acknowledgement.completedFlag = true;
                }
            }
        }
        // This returns true even when the datagram was not counted, which keeps a recognised
        // acknowledgement out of DispatchLobby.
        return true;
    }
    return false;
}

// The host's answers to a client's own requests: each ends the request and tells the waiting
// operation.
bool NetSession::TakeAnswer(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    struct Answer
    {
        NetMsgType type;
        // The client request that this answer ends.
        NetMsgType answers;
        // The session flag the waiting operation looks for, or null, as for MsgBikeSetupAck, when
        // clearing the pending request is enough.
        bool NetSession::*flag;
    };
    using T = NetMsgType;
    static constexpr Answer kAnswers[] = {
        {T::MsgPlayerNameAck, T::MsgPlayerName, &NetSession::nameAcknowledged_},
        {T::MsgRiderChoiceAck, T::MsgRiderChoice, &NetSession::choiceAcknowledged_},
        {T::MsgBikeSetupAck, T::MsgBikeSetup, nullptr},
        {T::MsgReadyToStartAck, T::MsgReadyToStart, &NetSession::readyAcknowledged_},
    };
    for (const Answer& answer : kAnswers)
    {
        if (header.type != static_cast<uint8_t>(answer.type))
        {
            continue;
        }
        // Both the exact length and the host's slot are required; an answer from any other slot
        // leaves the request pending.
        if (HasFixedLength(datagram, answer.type) && FromHost(header))
        {
            if (answer.flag != nullptr)
            {
                this->*answer.flag = true;
            }
            ClearPending(answer.answers);
        }
        return true;
    }
    return false;
}

// Dispatch is split across three switches: a type not listed here goes on to DispatchRace, and
// from there to DispatchControl.
void NetSession::DispatchLobby(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    switch (static_cast<NetMsgType>(header.type))
    {
        case NetMsgType::MsgJoinRequest:
            return OnJoinRequest(datagram);
        case NetMsgType::MsgJoinAccept:
            return OnJoinAccept(datagram);
        case NetMsgType::MsgJoinReject:
            return OnJoinReject(datagram);
        case NetMsgType::MsgRejoinRequest:
            return OnRejoinRequest(datagram);
        case NetMsgType::MsgRejoinAccept:
        case NetMsgType::MsgRejoinReject:
            // Both answers share one handler, which tells them apart by the header type.
            return OnRejoinAnswer(header, datagram);
        case NetMsgType::MsgPlayerRoster:
            return OnPlayerRoster(header, datagram);
        case NetMsgType::MsgPlayerName:
            return OnPlayerName(header, datagram);
        case NetMsgType::MsgSlotChangeRequest:
            return OnSlotChangeRequest(header, datagram);
        case NetMsgType::MsgSlotChangeReply:
            return OnSlotChangeReply(header, datagram);
        case NetMsgType::MsgRiderRoster:
        case NetMsgType::MsgRaceEntryList:
            // Both rosters are parsed by the same routine according to type; only the entry list
            // also moves this machine into the running state.
            return OnLobbyRoster(header, datagram);
        case NetMsgType::MsgRiderChoice:
            return OnRiderChoice(header, datagram);
        case NetMsgType::MsgSessionQuery:
            return OnSessionQuery(header, datagram);
        case NetMsgType::MsgSessionReply:
            return OnSessionReply(header, datagram);
        case NetMsgType::MsgServerQuery:
            return OnServerQuery(datagram);
        case NetMsgType::MsgServerInfo:
            return OnServerInfo(datagram);
        default:
            return DispatchRace(header, datagram);
    }
}

void NetSession::DispatchRace(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    switch (static_cast<NetMsgType>(header.type))
    {
        case NetMsgType::MsgRaceLineup:
            return OnRaceLineup(header, datagram);
        case NetMsgType::MsgStateCheck:
            return OnStateCheck(header, datagram);
        case NetMsgType::MsgBikeSetup:
            return OnBikeSetup(header, datagram);
        case NetMsgType::MsgAllBikeSetups:
            return OnAllBikeSetups(header, datagram);
        case NetMsgType::MsgSetupRequest:
            return OnSetupRequest(header, datagram);
        case NetMsgType::MsgInputFrames:
            return OnInputFrames(header, datagram);
        case NetMsgType::MsgInputResendRequest:
            return OnInputResendRequest(datagram);
        case NetMsgType::MsgReadyToStart:
            return OnReadyToStart(header, datagram);
        case NetMsgType::MsgRaceStart:
            return OnRaceStart(header, datagram);
        case NetMsgType::MsgRaceResult:
            return OnRaceResult(header, datagram);
        default:
            return DispatchControl(header, datagram);
    }
}

void NetSession::DispatchControl(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    switch (static_cast<NetMsgType>(header.type))
    {
        case NetMsgType::MsgHostStatus:
            return OnHostStatus(header, datagram);
        case NetMsgType::MsgRiderRetire:
            return OnRiderRetire(header, datagram);
        case NetMsgType::MsgClientLeave:
            return OnClientLeave(header, datagram);
        case NetMsgType::MsgSessionClose:
            return OnSessionClose(header, datagram);
        default:
            return;  // no handler: the arrival alone told that the sender is alive
    }
}

// Maps the header's sender to its peer record whatever its state, or to null when the sender is
// out of range, so indexing peers_ with the result stays in bounds.
NetPeer* NetSession::AnySender(const NetPacketHeader& header)
{
    return header.sender < kNetSlotCount ? &peers_[header.sender] : nullptr;
}

// The same as AnySender, but only for a peer that IsActive accepts; handlers use it to ignore
// slots no player currently holds.
NetPeer* NetSession::ActiveSender(const NetPacketHeader& header)
{
    NetPeer* sender = AnySender(header);
    return sender != nullptr && sender->IsActive() ? sender : nullptr;
}

// Only the host sends these, and only from the slot this machine knows as the host's: a
// datagram from any other slot, even one no player holds, is not the host's.
bool NetSession::FromHost(const NetPacketHeader& header) const
{
    // hostSlot_ is set when the join is accepted and follows the host afterwards through
    // HostMovedTo in OnPlayerRoster.
    return header.sender == hostSlot_;
}

// A host moves itself only in the lobby and only to a slot no player holds; its rosters from
// there show its old slot given up and the new one and this machine's taken. Anything less is
// no proof that the sender is the host.
bool NetSession::HostMovedTo(const NetPacketHeader& header, const PlayerRoster& roster) const
{
    // Player and every state ordered above it count as holding the slot; the roster carries its
    // states as int8_t.
    const auto isPlayer = [&](uint32_t slot)
    { return roster.states[slot] >= static_cast<int8_t>(NetPeerState::Player); };
    // For example, with the host at slot 0 moving to slot 3: a roster sent from slot 3, whose
    // record here is not active, that shows slot 3 and this machine's slot as players and slot 0
    // below Player makes slot 3 the host.
    return !isHost_ && sessionState_ == NetSessionState::Lobby && header.sender < kNetSlotCount &&
           header.sender != ownSlot_ && !peers_[header.sender].IsActive() &&
           isPlayer(header.sender) && !isPlayer(hostSlot_) && isPlayer(ownSlot_);
}

// Sends a message that is only a header, to one slot or, with kNetAllSlots, to all of them.
void NetSession::Answer(NetMsgType type, uint8_t target)
{
    BuildHeaderOnly(type, target);
    Send(type);
}

void NetSession::OnJoinRequest(std::span<const uint8_t> datagram)
{
    const std::optional<JoinRequest> request = ParseJoinRequest(datagram);
    if (!request)
    {
        return;
    }
    // The refusal starts as NotPossibleNow. It becomes SessionFull only when the request was
    // otherwise acceptable but TakeJoiner found no slot for it.
    JoinReject refusal{request->address, JoinRefusal::NotPossibleNow};
    uint32_t slot = 0;
    // A join is possible only in the lobby, and only from a usable address other than this
    // machine's own.
    const bool possible = IsUsableAddress(request->address) && request->address != ownAddress_ &&
                          sessionState_ == NetSessionState::Lobby;
    if (possible && TakeJoiner(*request, slot))
    {
        // ownSlot_ and ownAddress_ go out as the host's values, because this machine is the one
        // answering.
        SendJoinAccept(request->address, slot);
        // After the answer: a roster that reached the joiner first would find it outside the
        // session and be lost, and it would not learn who else plays.
        SendPlayerRosterLocked();
        return;
    }
    if (possible)
    {
        refusal.reason = JoinRefusal::SessionFull;
    }
    // The rejection carries the requester's address; that address is how a joiner that holds no
    // slot yet recognises the reply.
    WriteJoinReject(BufferOf(NetMsgType::MsgJoinReject).bytes, HeaderFor(NetMsgType::MsgJoinReject),
                    refusal);
    Send(NetMsgType::MsgJoinReject);
}

// An address already in the table gets its old slot back, with nothing changed but its last-heard
// time, so a repeated request after a lost acceptance gets the same slot.
bool NetSession::TakeJoiner(const JoinRequest& request, uint32_t& slot)
{
    const uint32_t nowMs = machine_->TimerMs();
    const auto known =
        std::find_if(peers_.begin(), peers_.end(),
                     [&](const NetPeer& peer) { return peer.address == request.address; });
    if (known != peers_.end())
    {
        slot = static_cast<uint32_t>(known - peers_.begin());
        known->lastHeardMs = nowMs;
        return true;
    }
    // Once the count of active peers has reached settings_.riderCount, every further newcomer is
    // refused.
    if (CountActivePeers() >= settings_.riderCount)
    {
        return false;
    }
    const uint32_t riders = RidersOfClass(settings_.bikeClass);
    const auto isFree = [&](uint32_t candidate)
    { return candidate < riders && peers_[candidate].state < NetPeerState::Player; };
    // The wanted slot is used if it is below the class's rider count and no player holds it;
    // otherwise the lowest free slot is taken. For example, with 4 riders, a wanted slot of 6 and
    // slots 0 and 1 held, slot 2 is given.
    slot = request.wantedSlot;
    if (!isFree(slot))
    {
        slot = 0;
        while (slot < riders && !isFree(slot))
        {
            ++slot;
        }
        // Every rider slot of the class is held, so the joiner is refused even though the count
        // check passed.
        if (slot == riders)
        {
            return false;
        }
    }
    // The per-peer flags are cleared so that nothing acknowledged by a former holder of the slot
    // carries over to the new one.
    NetPeer& peer = peers_[slot];
    peer.address = request.address;
    peer.state = NetPeerState::Player;
    peer.exchangeAcked = false;
    peer.ready = false;
    peer.departureAcked = false;
    peer.reserved = request.reserved;
    peer.lastHeardMs = nowMs;
    riderNames_[slot] = request.name;
    return true;
}

void NetSession::SendJoinAccept(uint32_t requester, uint32_t slot)
{
    JoinAccept accept;
    accept.hostSlot = ownSlot_;
    accept.requester = requester;
    accept.hostAddress = ownAddress_;
    accept.assignedSlot = slot;
    accept.inputDelay = inputDelay_;
    accept.bikeClass = static_cast<uint32_t>(settings_.bikeClass);
    accept.strength = settings_.Strength();
    accept.laps = settings_.laps;
    accept.countdownIndex = settings_.countdownIndex;
    accept.calendar = settings_.calendar;
    WriteJoinAccept(BufferOf(NetMsgType::MsgJoinAccept).bytes, HeaderFor(NetMsgType::MsgJoinAccept),
                    accept);
    Send(NetMsgType::MsgJoinAccept);
}

void NetSession::OnJoinAccept(std::span<const uint8_t> datagram)
{
    const std::optional<JoinAccept> accept = ParseJoinAccept(datagram);
    // The acceptance is taken only while this machine's join request is pending and only when it
    // names this machine's address. A late or repeated acceptance, or one meant for another
    // joiner, changes nothing.
    if (!accept || accept->requester != ownAddress_ ||
        pendingType_ != static_cast<uint32_t>(NetMsgType::MsgJoinRequest))
    {
        return;
    }
    joined_ = *accept;
    ownSlot_ = accept->assignedSlot;
    hostSlot_ = accept->hostSlot;
    hostAddress_ = accept->hostAddress;
    inputDelay_ = accept->inputDelay;
    // The rings were primed for the delay before: the first frames of the race would be missing.
    PrimeInputRings();
    settings_.bikeClass = static_cast<BikeClass>(accept->bikeClass);
    // Strength arrives inverted: strength 0 gives difficulty 2, and strength 2 gives difficulty 0.
    settings_.difficulty = 2 - accept->strength;
    settings_.laps = accept->laps;
    settings_.countdownIndex = accept->countdownIndex;
    settings_.calendar = accept->calendar;
    // Entering the lobby is what lets later session messages get past the state filter in Handle.
    sessionState_ = NetSessionState::Lobby;
    // Now that the host's slot is known, its silence is measured from this acceptance.
    peers_[hostSlot_].lastHeardMs = machine_->TimerMs();
    ClearPending(NetMsgType::MsgJoinRequest);
    // Waiting code sees joinAccepted_ set in the same call that cleared the pending join.
    joinAccepted_ = true;
}

// Ends the pending join and records the failure type, with the host's JoinRefusal value as the
// error code.
void NetSession::OnJoinReject(std::span<const uint8_t> datagram)
{
    const std::optional<JoinReject> reject = ParseJoinReject(datagram);
    if (!reject || reject->requester != ownAddress_ ||
        pendingType_ != static_cast<uint32_t>(NetMsgType::MsgJoinRequest))
    {
        return;
    }
    ClearPending(NetMsgType::MsgJoinRequest);
    failedType_ = static_cast<uint32_t>(NetMsgType::MsgJoinReject);
    errorCode_ = static_cast<uint32_t>(reject->reason);
}

// A former player gets its slot back when the slot is in range, is not this machine's own, and is
// either held by no player or already held by that same address.
void NetSession::OnRejoinRequest(std::span<const uint8_t> datagram)
{
    const std::optional<RejoinRequest> request = ParseRejoinRequest(datagram);
    if (!request || !IsUsableAddress(request->requester) || request->requester == ownAddress_)
    {
        return;
    }
    const uint32_t slot = request->formerSlot;
    const bool accepted =
        slot < kNetSlotCount && slot != ownSlot_ &&
        (peers_[slot].state < NetPeerState::Player || peers_[slot].address == request->requester);
    if (accepted)
    {
        // Taking the slot back makes it a player again and restarts the count of its silence.
        peers_[slot].address = request->requester;
        peers_[slot].state = NetPeerState::Player;
        peers_[slot].lastHeardMs = machine_->TimerMs();
    }
    const NetMsgType answer = accepted ? NetMsgType::MsgRejoinAccept : NetMsgType::MsgRejoinReject;
    // Accept and reject share the address layout; the requester's address is how the asker
    // recognises its answer.
    BufferOf(answer).length =
        WriteAddressMessage(BufferOf(answer).bytes, HeaderFor(answer), request->requester);
    Send(answer);
}

void NetSession::OnRejoinAnswer(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const auto type = static_cast<NetMsgType>(header.type);
    const std::optional<uint32_t> requester = ParseAddressMessage(datagram, type);
    if (!requester || *requester != ownAddress_ ||
        pendingType_ != static_cast<uint32_t>(NetMsgType::MsgRejoinRequest))
    {
        return;
    }
    // The request ends whichever answer came; only a rejection sets failedType_.
    ClearPending(NetMsgType::MsgRejoinRequest);
    if (type == NetMsgType::MsgRejoinAccept)
    {
        rejoinAccepted_ = true;
    }
    else
    {
        failedType_ = static_cast<uint32_t>(NetMsgType::MsgRejoinReject);
    }
}

void NetSession::OnPlayerRoster(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<PlayerRoster> roster = ParsePlayerRoster(datagram);
    if (!roster)
    {
        return;
    }
    // HostMovedTo is tested before FromHost, so a roster from the host's new slot moves hostSlot_
    // and is then accepted in the same call.
    if (HostMovedTo(header, *roster))
    {
        hostSlot_ = header.sender;
    }
    if (!FromHost(header))
    {
        return;
    }
    // The host's roster replaces every slot's state and name, this machine's own included.
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        peers_[slot].state = static_cast<NetPeerState>(roster->states[slot]);
        riderNames_[slot] = roster->names[slot];
    }
    // Waiting code can tell from this counter that a new roster has arrived.
    ++rostersReceived_;
}

// The host stores the name, sends the updated roster to everyone, then acknowledges to the sender
// alone.
void NetSession::OnPlayerName(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<NetName> name = ParsePlayerName(datagram);
    if (!name || ActiveSender(header) == nullptr)
    {
        return;
    }
    riderNames_[header.sender] = *name;
    SendPlayerRosterLocked();
    Answer(NetMsgType::MsgPlayerNameAck, header.sender);
}

void NetSession::OnSlotChangeRequest(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    const std::optional<uint32_t> wanted = ParseSlotChangeRequest(datagram);
    if (!wanted)
    {
        return;
    }
    // lastSlotMove_ holds only the most recent move, and a repeat of it is recognised while the
    // target slot is active. The test comes before ActiveSender, because after MoveRecord the
    // requester's old slot need not be active any more.
    const bool movedAlready = header.sender == lastSlotMove_.from && *wanted == lastSlotMove_.to &&
                              peers_[*wanted].IsActive();
    if (movedAlready)
    {
        // The request came again because the answer was lost: the move is answered again.
        WriteSlotChangeReply(BufferOf(NetMsgType::MsgSlotChangeReply).bytes,
                             HeaderFor(NetMsgType::MsgSlotChangeReply, header.sender),
                             static_cast<int32_t>(*wanted));
        Send(NetMsgType::MsgSlotChangeReply);
        return;
    }
    NetPeer* sender = ActiveSender(header);
    if (sender == nullptr)
    {
        return;
    }
    // Slots change hands only in the lobby: during a race a slot is a rider on the track.
    const uint32_t slot = *wanted;
    // For example, with 4 riders in the class, a request for slot 5 is refused even if slot 5 is
    // empty; a refusal is sent as -1.
    const bool granted = sessionState_ == NetSessionState::Lobby &&
                         slot < RidersOfClass(settings_.bikeClass) &&
                         peers_[slot].state < NetPeerState::Player;
    if (granted)
    {
        // The move is recorded before the reply goes out, so a repeat of this same request is
        // answered as granted.
        lastSlotMove_ = {header.sender, slot};
        MoveRecord(header.sender, slot);
        SendPlayerRosterLocked();
    }
    WriteSlotChangeReply(BufferOf(NetMsgType::MsgSlotChangeReply).bytes,
                         HeaderFor(NetMsgType::MsgSlotChangeReply, header.sender),
                         granted ? static_cast<int32_t>(slot) : -1);
    Send(NetMsgType::MsgSlotChangeReply);
}

void NetSession::OnRiderChoice(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<RiderChoice> choice = ParseRiderChoice(datagram);
    NetPeer* sender = ActiveSender(header);
    if (!choice || sender == nullptr)
    {
        return;
    }
    // A rider choice also marks the sender ready; the rider roster goes to all slots before the
    // acknowledgement goes to the sender.
    riderChoices_[header.sender] = choice->choice;
    rideAids_[header.sender] = choice->aids;
    sender->ready = true;
    SendRiderRosterLocked();
    Answer(NetMsgType::MsgRiderChoiceAck, header.sender);
}

void NetSession::OnSessionQuery(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    NetPeer* sender = ActiveSender(header);
    if (sender == nullptr || !HasFixedLength(datagram, NetMsgType::MsgSessionQuery))
    {
        return;
    }
    // The session is open to a querying player unless its races are running. Answering open clears
    // the player's ready flag until its next rider choice, and the rider roster follows the reply.
    const bool open = sessionState_ != NetSessionState::Running;
    if (open)
    {
        sender->ready = false;
    }
    WriteSessionReply(BufferOf(NetMsgType::MsgSessionReply).bytes,
                      HeaderFor(NetMsgType::MsgSessionReply, header.sender), open);
    Send(NetMsgType::MsgSessionReply);
    if (open)
    {
        SendRiderRosterLocked();
    }
}

void NetSession::OnSlotChangeReply(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<int32_t> slot = ParseSlotChangeReply(datagram);
    if (slot && pendingType_ == static_cast<uint32_t>(NetMsgType::MsgSlotChangeRequest) &&
        FromHost(header))
    {
        // The granted slot, or -1 for a refusal, is kept for the waiting request; a reply that
        // arrives when no slot change is pending is ignored.
        grantedSlot_ = *slot;
        slotChangeAnswered_ = true;
        ClearPending(NetMsgType::MsgSlotChangeRequest);
    }
}

void NetSession::OnSessionReply(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<bool> open = ParseSessionReply(datagram);
    if (open && pendingType_ == static_cast<uint32_t>(NetMsgType::MsgSessionQuery) &&
        FromHost(header))
    {
        // Only a reply from the host, while a query is pending, sets the answer and ends the
        // query.
        sessionOpen_ = *open;
        sessionReplied_ = true;
        ClearPending(NetMsgType::MsgSessionQuery);
    }
}

void NetSession::OnLobbyRoster(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const auto type = static_cast<NetMsgType>(header.type);
    const std::optional<LobbyRoster> roster = ParseLobbyRoster(datagram, type);
    if (!roster || !FromHost(header))
    {
        return;
    }
    lobbyRoster_ = *roster;
    ++riderListsReceived_;
    if (type == NetMsgType::MsgRaceEntryList)
    {
        // The host started the session's races: the client's menu follows it into them.
        sessionState_ = NetSessionState::Running;
        // The name of entry i replaces the name of slot i, for the first roster->count entries.
        for (uint32_t entry = 0; entry < roster->count; ++entry)
        {
            riderNames_[entry] = roster->entries[entry].name;
        }
        // Sent to all slots: each receiver marks this sender's departureAcked through the
        // acknowledgement table.
        Answer(NetMsgType::MsgRaceEntryListAck, kNetAllSlots);
    }
}

// Any other machine probing for servers gets this session's state, name, announced settings and
// circuits, addressed to the requester by its address; this machine's own probe is ignored.
void NetSession::OnServerQuery(std::span<const uint8_t> datagram)
{
    const std::optional<uint32_t> requester =
        ParseAddressMessage(datagram, NetMsgType::MsgServerQuery);
    if (!requester || *requester == ownAddress_)
    {
        return;
    }
    ServerInfo info;
    info.sessionState = static_cast<int32_t>(sessionState_);
    info.requester = *requester;
    info.hostAddress = ownAddress_;
    info.serverName = settings_.serverName;
    info.settings = settings_.Announced();
    info.circuits = settings_.calendar.circuits;
    WriteServerInfo(BufferOf(NetMsgType::MsgServerInfo).bytes, HeaderFor(NetMsgType::MsgServerInfo),
                    info);
    Send(NetMsgType::MsgServerInfo);
}

void NetSession::OnServerInfo(std::span<const uint8_t> datagram)
{
    const std::optional<ServerInfo> info = ParseServerInfo(datagram);
    if (!info || info->requester != ownAddress_ ||
        pendingType_ != static_cast<uint32_t>(NetMsgType::MsgServerQuery))
    {
        return;
    }
    // The query ends only when servers_.Take returns true for this port; otherwise it stays
    // pending for further replies.
    if (servers_.Take(port_, *info))
    {
        ClearPending(NetMsgType::MsgServerQuery);
    }
}
