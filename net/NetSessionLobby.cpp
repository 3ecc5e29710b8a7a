/*
 * Runs the lobby side of a network race session: probing ports for servers, joining a host,
 * changing slots, sending rider choices and starting the session, together with the handlers for
 * the matching incoming messages. Each outgoing request follows one pattern: under the link lock,
 * a reply flag is cleared, the message is written into the link's buffer for its type and a
 * retried request is started; then, outside the lock, Wait runs until a handler sets the flag.
 * Incoming datagrams reach the On handlers through Dispatch. Those handlers take no lock and call
 * the Locked helpers, so they rely on Dispatch's caller holding the link lock. The host builds and
 * sends player and rider rosters; clients copy what the host sends.
 */
#include "net/NetSessionLobby.h"

#include <algorithm>

namespace
{
using Lock = NetSessionLink::Lock;

// A player on this slot of the 250 ccm class races under this name.
constexpr uint32_t kGuestRiderSlot = 17;
// StartSession writes this over the name of kGuestRiderSlot, and only for the 250 ccm class with
// that slot active, so the entry list sent to clients carries it.
constexpr std::string_view kGuestRiderName = "Onkel Zakra";

// Rejects the two sentinel addresses. MoveRecord leaves vacated slots holding kIpv4Broadcast, so
// without this check TakeJoiner's search by address could match a vacated slot.
bool IsUsableAddress(uint32_t address)
{
    return address != kIpv4None && address != kIpv4Broadcast;
}
}  // namespace

// With portCount 1 only one port is probed: the port chosen in the settings, or link_.port when
// none is chosen. Any other count passes nullopt, and servers_.Start picks the list of probe
// ports. The lock is held for servers_ because OnServerInfo changes it.
std::vector<uint16_t> NetSessionLobby::PortsToProbe(uint32_t portCount)
{
    const std::optional<uint16_t> named = ChosenPort(link_.Machine().Settings());
    const Lock lock = link_.Locked();
    // One port, the settings' (or the current one), or every probe port.
    return servers_.Start(portCount == 1 ? std::optional(named.value_or(link_.port))
                                         : std::nullopt);
}

// Points the link at the port, opens its socket and broadcasts a server query. The query carries
// the own address, so only replies naming it count. A change in servers_.Found() is the answer
// signal. Done maps to Answered, Failed to NoAnswer, and any other wait end to Stopped.
NetSessionLobby::ProbeEnd NetSessionLobby::ProbePort(uint16_t port, uint32_t retries)
{
    // The count is read under the same lock that starts the request, before any reply can be
    // handled, so the first answer always changes it.
    uint32_t serversBefore = 0;
    {
        const Lock lock = link_.Locked();
        link_.port = port;
        if (!link_.OpenSocket())
        {
            return ProbeEnd::SocketFailed;
        }
        serversBefore = servers_.Found();
        const NetPacketHeader header = link_.HeaderFor(NetMsgType::MsgServerQuery);
        WriteAddressMessage(link_.BufferOf(NetMsgType::MsgServerQuery).bytes, header,
                            link_.ownAddress);
        link_.StartRequest(NetMsgType::MsgServerQuery, retries);
    }
    // Wait runs outside the lock so the receive side can take the lock and run OnServerInfo.
    switch (link_.Wait([&] { return servers_.Found() != serversBefore; }, false))
    {
        case WaitEnd::Done:
            return ProbeEnd::Answered;
        case WaitEnd::Failed:
            return ProbeEnd::NoAnswer;
        default:
            return ProbeEnd::Stopped;
    }
}

// Counts the ports that answered. A silent port is skipped, but a socket failure or a stopped wait
// ends the whole search. Example: ports A, B and C answer, stay silent and answer, giving 2.
uint32_t NetSessionLobby::SearchServers(uint32_t portCount)
{
    uint32_t found = 0;
    for (const uint16_t port : PortsToProbe(portCount))
    {
        const ProbeEnd end = ProbePort(port, kSearchRetries);
        if (end == ProbeEnd::SocketFailed || end == ProbeEnd::Stopped)
        {
            break;
        }
        found += end == ProbeEnd::Answered ? 1 : 0;
    }
    return found;
}

// Returns true at the first port with no answer. ProbePort already set link_.port and opened the
// socket there, so the link is left on that port. Example: A answers and B is silent, so the
// result is true with link_.port equal to B. If every port answers, the result is false.
bool NetSessionLobby::FindFreePort(uint32_t portCount)
{
    for (const uint16_t port : PortsToProbe(portCount))
    {
        switch (ProbePort(port, NetSessionLink::kRequestRetries))
        {
            case ProbeEnd::NoAnswer:
                return true;
            case ProbeEnd::Answered:
                break;
            default:
                return false;
        }
    }
    return false;
}

// OnJoinRequest accepts joiners only in the Lobby state, so this opens the host to joins and
// clears any earlier abort.
void NetSessionLobby::OpenLobby()
{
    const Lock lock = link_.Locked();
    link_.sessionState = NetSessionState::Lobby;
    link_.aborted = false;
}

// Client side. It asks to join, naming its own slot as the wanted one, and waits for OnJoinAccept.
// OnJoinReject fails the wait, and then this returns false. After acceptance, the host's settings
// are written into the menu and copied out under the lock. The machine is then updated with those
// copies after the lock is released.
bool NetSessionLobby::Join()
{
    {
        const Lock lock = link_.Locked();
        // A flag left set by an earlier join would end the wait before any answer.
        joinAccepted_ = false;
        const JoinRequest request{link_.ownAddress, link_.ownSlot, 0,
                                  NetName(link_.Machine().Settings().PlayerName())};
        WriteJoinRequest(link_.BufferOf(NetMsgType::MsgJoinRequest).bytes,
                         link_.HeaderFor(NetMsgType::MsgJoinRequest), request);
        link_.StartRequest(NetMsgType::MsgJoinRequest, NetSessionLink::kRequestRetries);
    }
    if (link_.Wait([this] { return joinAccepted_; }, false) != WaitEnd::Done)
    {
        return false;
    }
    // Copies made under the lock, so the machine calls below see one consistent state without
    // holding it.
    NetSessionSettings settings;
    uint32_t slot = 0;
    {
        const Lock lock = link_.Locked();
        WriteJoinedSettings(link_.Machine().Settings(), joined_);
        settings = link_.settings;
        slot = link_.ownSlot;
    }
    link_.Machine().SetPlayerRider(slot);
    link_.Machine().TakeSessionSettings(settings);
    return true;
}

// Does not wait. Dispatch sets nameAcknowledged_ when the host's acknowledgement matches the
// pending request. The host stores the name and sends a new roster.
void NetSessionLobby::SendPlayerName()
{
    const Lock lock = link_.Locked();
    nameAcknowledged_ = false;
    WritePlayerName(link_.BufferOf(NetMsgType::MsgPlayerName).bytes,
                    link_.HeaderFor(NetMsgType::MsgPlayerName),
                    NetName(link_.Machine().Settings().PlayerName()));
    link_.StartRequest(NetMsgType::MsgPlayerName, NetSessionLink::kRequestRetries);
}

// Returns the slot the host granted. It returns nullopt when the wait ends any other way or when
// the host answered -1. grantedSlot_ is reset to -1 so a stale grant is never returned.
std::optional<uint32_t> NetSessionLobby::RequestSlotChange(uint32_t slot)
{
    {
        const Lock lock = link_.Locked();
        slotChangeAnswered_ = false;
        grantedSlot_ = -1;
        WriteSlotChangeRequest(link_.BufferOf(NetMsgType::MsgSlotChangeRequest).bytes,
                               link_.HeaderFor(NetMsgType::MsgSlotChangeRequest), slot);
        link_.StartRequest(NetMsgType::MsgSlotChangeRequest, NetSessionLink::kRequestRetries);
    }
    if (link_.Wait([this] { return slotChangeAnswered_; }, false) != WaitEnd::Done)
    {
        return std::nullopt;
    }
    const Lock lock = link_.Locked();
    // OnSlotChangeReply stores -1 for a refusal, so a negative value means refused.
    return grantedSlot_ >= 0 ? std::optional<uint32_t>(grantedSlot_) : std::nullopt;
}

// The target must lie below the class's rider count and differ from the own slot. A host moves
// itself at once if the target is inactive, then sends the roster. A client moves its own record
// only after the host granted exactly that slot. Both paths end by seating the player's rider on
// the new slot, after the lock is released.
bool NetSessionLobby::MoveToSlot(uint32_t slot)
{
    bool host = false;
    {
        const Lock lock = link_.Locked();
        if (slot >= RidersOfClass(link_.settings.bikeClass) || slot == link_.ownSlot)
        {
            return false;
        }
        host = link_.isHost;
        if (host)
        {
            if (link_.peers[slot].IsActive())
            {
                return false;
            }
            // Records the old slot and time so SendFromFormerHostSlots keeps sending roster copies
            // with that old slot as sender.
            handOver_.Moved(link_.ownSlot, slot, link_.Machine().TimerMs());
            MoveRecord(link_.ownSlot, slot);
            link_.ownSlot = slot;
            link_.hostSlot = slot;
            SendPlayerRosterLocked();
        }
    }
    if (!host)
    {
        if (RequestSlotChange(slot) != slot)
        {
            return false;
        }
        const Lock lock = link_.Locked();
        MoveRecord(link_.ownSlot, slot);
        link_.ownSlot = slot;
        // The local move counts as a received roster, so lobby views that watch this counter
        // refresh.
        ++rostersReceived_;
    }
    link_.Machine().SetPlayerRider(slot);
    return true;
}

// The rider choice is read from the menu and clamped to the last slot index, so a stored value
// above it becomes that index. The host's OnRiderChoice marks this player ready before
// acknowledging, so a true result means the host holds the choice.
bool NetSessionLobby::SendRiderChoice()
{
    {
        const Lock lock = link_.Locked();
        choiceAcknowledged_ = false;
        const MenuState& settings = link_.Machine().Settings();
        const RiderChoice choice{
            std::min<uint32_t>(settings.U32At(MenuState::kNetworkRiderChoiceOffset),
                               kNetSlotCount - 1),
            RideAidsOn(settings)};
        WriteRiderChoice(link_.BufferOf(NetMsgType::MsgRiderChoice).bytes,
                         link_.HeaderFor(NetMsgType::MsgRiderChoice), choice);
        link_.StartRequest(NetMsgType::MsgRiderChoice, NetSessionLink::kRequestRetries);
    }
    return link_.Wait([this] { return choiceAcknowledged_; }, false) == WaitEnd::Done;
}

// Sends a header-only query to all slots. The host's reply says whether the session is still
// outside a race. Answering open also clears this player's ready flag on the host, so the rider
// choice has to be sent again before the host can start.
std::optional<bool> NetSessionLobby::QuerySessionOpen()
{
    {
        const Lock lock = link_.Locked();
        sessionReplied_ = false;
        link_.BuildHeaderOnly(NetMsgType::MsgSessionQuery, kNetAllSlots);
        link_.StartRequest(NetMsgType::MsgSessionQuery, NetSessionLink::kRequestRetries);
    }
    if (link_.Wait([this] { return sessionReplied_; }, false) != WaitEnd::Done)
    {
        return std::nullopt;
    }
    const Lock lock = link_.Locked();
    return sessionOpen_;
}

// Host use: StartSession requires every active peer, the host's own slot included, to be ready.
void NetSessionLobby::SetOwnReady(bool ready)
{
    const Lock lock = link_.Locked();
    link_.peers[link_.ownSlot].ready = ready;
}

// If any active peer is not ready, it returns false and reverts to Lobby. With only one active
// peer it returns true without sending anything and stays Running. Otherwise it sends the race
// entry list and succeeds only if every active peer acknowledges it.
bool NetSessionLobby::StartSession()
{
    {
        const Lock lock = link_.Locked();
        link_.sessionState = NetSessionState::Running;
        if (!link_.AllActive(&NetPeer::ready))
        {
            link_.sessionState = NetSessionState::Lobby;
            return false;
        }
        if (link_.CountActivePeers() <= 1)
        {
            return true;
        }
        // The wait checks departureAcked on all active slots, the host's own included. The host
        // never acknowledges itself, so its flag is set here.
        link_.ClearFlag(&NetPeer::departureAcked);
        link_.peers[link_.ownSlot].departureAcked = true;
        if (link_.settings.bikeClass == BikeClass::Class250 &&
            link_.peers[kGuestRiderSlot].IsActive())
        {
            link_.riderNames[kGuestRiderSlot] = NetName(kGuestRiderName);
        }
        BuildRiderRoster(NetMsgType::MsgRaceEntryList);
        link_.StartRequest(NetMsgType::MsgRaceEntryList, NetSessionLink::kRequestRetries);
    }
    const WaitEnd end =
        link_.Wait([this] { return link_.AllActive(&NetPeer::departureAcked); }, false);
    const Lock lock = link_.Locked();
    // Cleared whether or not the wait succeeded, so the entry list stops being retried when a peer
    // never answers.
    link_.ClearPending(NetMsgType::MsgRaceEntryList);
    return end == WaitEnd::Done;
}

void NetSessionLobby::SendPlayerRoster()
{
    const Lock lock = link_.Locked();
    SendPlayerRosterLocked();
}

void NetSessionLobby::SendRiderRoster()
{
    const Lock lock = link_.Locked();
    SendRiderRosterLocked();
}

// Takes no lock; both callers hold it. Each slot's peer state is narrowed to int8_t for the
// message.
PlayerRoster NetSessionLobby::CurrentPlayerRoster() const
{
    PlayerRoster roster;
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        roster.states[slot] = static_cast<int8_t>(link_.peers[slot].state);
        roster.names[slot] = link_.riderNames[slot];
    }
    return roster;
}

// Sends the rider roster first, then the player roster, then copies of the player roster from the
// former host slots.
void NetSessionLobby::SendPlayerRosterLocked()
{
    SendRiderRosterLocked();
    const PlayerRoster roster = CurrentPlayerRoster();
    WritePlayerRoster(link_.BufferOf(NetMsgType::MsgPlayerRoster).bytes,
                      link_.HeaderFor(NetMsgType::MsgPlayerRoster), roster);
    link_.Send(NetMsgType::MsgPlayerRoster);
    SendFromFormerHostSlots(roster);
    // The host's own lobby follows what it sends, as the clients' follow what they receive.
    ++rostersReceived_;
}

// Only a host still in the lobby repeats the copies from its former slots.
void NetSessionLobby::RepeatHostHandOverLocked()
{
    if (link_.isHost && link_.sessionState == NetSessionState::Lobby)
    {
        SendFromFormerHostSlots(CurrentPlayerRoster());
    }
}

// Bit n of the mask stands for slot n. For example, 0x84 selects slots 2 and 7. Each copy is built
// in a local array rather than the link's buffer, with the former slot as sender. Only the length
// WritePlayerRoster returns is broadcast.
void NetSessionLobby::SendFromFormerHostSlots(const PlayerRoster& roster)
{
    const uint32_t former = handOver_.FormerSlots(link_.peers, link_.Machine().TimerMs());
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (((former >> slot) & 1) != 0)
        {
            const NetPacketHeader header{static_cast<uint8_t>(NetMsgType::MsgPlayerRoster),
                                         kNetAllSlots, static_cast<uint8_t>(slot)};
            std::array<uint8_t, NetMsg(NetMsgType::MsgPlayerRoster).length> datagram{};
            link_.Broadcast(std::span(datagram).first(WritePlayerRoster(datagram, header, roster)));
        }
    }
}

void NetSessionLobby::SendRiderRosterLocked()
{
    BuildRiderRoster(NetMsgType::MsgRiderRoster);
    link_.Send(NetMsgType::MsgRiderRoster);
}

// The rider roster lists active peers out of all slots, packed in slot order. With slots 0 and 5
// active, its entries are slot 0 then slot 5, and the entry index no longer equals the slot. The
// entry list covers every slot of the class, so its index equals the slot, and OnLobbyRoster
// relies on that. The host also keeps the roster and counts it, as a client counts one it
// receives.
void NetSessionLobby::BuildRiderRoster(NetMsgType type)
{
    // The rider roster lists the players; the entry list every rider of the class.
    LobbyRoster roster;
    const bool entryList = type == NetMsgType::MsgRaceEntryList;
    const uint32_t slots = entryList ? RidersOfClass(link_.settings.bikeClass) : kNetSlotCount;
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        if (entryList || link_.peers[slot].IsActive())
        {
            roster.entries[roster.count++] = {link_.riderNames[slot],
                                              link_.peers[slot].ready ? 1u : 0u};
        }
    }
    lobbyRoster_ = roster;
    ++riderListsReceived_;
    WriteLobbyRoster(link_.BufferOf(type).bytes, link_.HeaderFor(type), roster);
}

// Slots outside the slot count are ignored.
void NetSessionLobby::SetRiderName(uint32_t slot, std::string_view name)
{
    const Lock lock = link_.Locked();
    if (slot < kNetSlotCount)
    {
        link_.riderNames[slot] = NetName(name);
    }
}

std::array<ServerListEntry, kNetProbePorts> NetSessionLobby::ServerList() const
{
    const Lock lock = link_.Locked();
    return servers_.List();
}

LobbyRoster NetSessionLobby::CurrentLobbyRoster() const
{
    const Lock lock = link_.Locked();
    return lobbyRoster_;
}

uint32_t NetSessionLobby::RostersReceived() const
{
    const Lock lock = link_.Locked();
    return rostersReceived_;
}

uint32_t NetSessionLobby::RiderListsReceived() const
{
    const Lock lock = link_.Locked();
    return riderListsReceived_;
}

uint32_t NetSessionLobby::ServersFound() const
{
    const Lock lock = link_.Locked();
    return servers_.Found();
}

// Copies the reply flags, counters, host address, granted slot, lobby roster and server list into
// the snapshot without taking the lock.
void NetSessionLobby::Snap(NetSessionSnapshot& snapshot) const
{
    snapshot.replyFlags[0] = joinAccepted_;
    snapshot.replyFlags[1] = rejoinAccepted_;
    snapshot.replyFlags[2] = slotChangeAnswered_;
    snapshot.replyFlags[3] = nameAcknowledged_;
    snapshot.replyFlags[4] = choiceAcknowledged_;
    snapshot.replyFlags[5] = sessionReplied_;
    snapshot.counters[0] = rostersReceived_;
    snapshot.counters[1] = riderListsReceived_;
    snapshot.counters[3] = servers_.Found();
    snapshot.hostAddress = hostAddress_;
    snapshot.grantedSlot = grantedSlot_;
    snapshot.lobbyRoster = lobbyRoster_;
    snapshot.serverList = servers_.List();
}

// Returns true for every lobby message type, even when the handler ignores the datagram, and false
// for any other type. The name and rider-choice acknowledgements are handled inline: TakeAnswer
// decides whether they answer the pending request.
bool NetSessionLobby::Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    using T = NetMsgType;
    switch (static_cast<NetMsgType>(header.type))
    {
        case T::MsgJoinRequest:
            OnJoinRequest(datagram);
            return true;
        case T::MsgJoinAccept:
            OnJoinAccept(datagram);
            return true;
        case T::MsgJoinReject:
            OnJoinReject(datagram);
            return true;
        case T::MsgRejoinRequest:
            OnRejoinRequest(datagram);
            return true;
        case T::MsgRejoinAccept:
        case T::MsgRejoinReject:
            OnRejoinAnswer(header, datagram);
            return true;
        case T::MsgPlayerRoster:
            OnPlayerRoster(header, datagram);
            return true;
        case T::MsgPlayerName:
            OnPlayerName(header, datagram);
            return true;
        case T::MsgPlayerNameAck:
            if (link_.TakeAnswer(header, datagram, T::MsgPlayerName))
            {
                nameAcknowledged_ = true;
            }
            return true;
        case T::MsgSlotChangeRequest:
            OnSlotChangeRequest(header, datagram);
            return true;
        case T::MsgSlotChangeReply:
            OnSlotChangeReply(header, datagram);
            return true;
        case T::MsgRiderRoster:
        case T::MsgRaceEntryList:
            OnLobbyRoster(header, datagram);
            return true;
        case T::MsgRaceEntryListAck:
            link_.TakeAcknowledgement(header, datagram,
                                      NetSessionLink::Acknowledgement{&NetPeer::departureAcked});
            return true;
        case T::MsgRiderChoice:
            OnRiderChoice(header, datagram);
            return true;
        case T::MsgRiderChoiceAck:
            if (link_.TakeAnswer(header, datagram, T::MsgRiderChoice))
            {
                choiceAcknowledged_ = true;
            }
            return true;
        case T::MsgSessionQuery:
            OnSessionQuery(header, datagram);
            return true;
        case T::MsgSessionReply:
            OnSessionReply(header, datagram);
            return true;
        case T::MsgServerQuery:
            OnServerQuery(datagram);
            return true;
        case T::MsgServerInfo:
            OnServerInfo(datagram);
            return true;
        default:
            return false;
    }
}

// Host side. A joiner is refused with NotPossibleNow if its address is a sentinel or the host's
// own, or if the host is not in the lobby. It is refused with SessionFull if no slot could be
// given. The refusal carries the requester's address so other clients can skip it.
void NetSessionLobby::OnJoinRequest(std::span<const uint8_t> datagram)
{
    const std::optional<JoinRequest> request = ParseJoinRequest(datagram);
    if (!request)
    {
        return;
    }
    JoinReject refusal{request->address, JoinRefusal::NotPossibleNow};
    uint32_t slot = 0;
    const bool possible = IsUsableAddress(request->address) &&
                          request->address != link_.ownAddress &&
                          link_.sessionState == NetSessionState::Lobby;
    if (possible && TakeJoiner(*request, slot))
    {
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
    WriteJoinReject(link_.BufferOf(NetMsgType::MsgJoinReject).bytes,
                    link_.HeaderFor(NetMsgType::MsgJoinReject), refusal);
    link_.Send(NetMsgType::MsgJoinReject);
}

// A request from an address already seated returns that slot and only refreshes its time, so a
// retried join keeps its slot. Otherwise the session must be below riderCount. The wanted slot is
// used if it is below the class's rider count and not yet a Player; else the first such slot is
// taken. Example: with 4 riders, wanted slot 1 taken, slot 0 taken and slot 2 free, the slot is 2.
// The record is then reset for the newcomer.
bool NetSessionLobby::TakeJoiner(const JoinRequest& request, uint32_t& slot)
{
    const uint32_t nowMs = link_.Machine().TimerMs();
    const auto known =
        std::find_if(link_.peers.begin(), link_.peers.end(),
                     [&](const NetPeer& peer) { return peer.address == request.address; });
    if (known != link_.peers.end())
    {
        slot = static_cast<uint32_t>(known - link_.peers.begin());
        known->lastHeardMs = nowMs;
        return true;
    }
    if (link_.CountActivePeers() >= link_.settings.riderCount)
    {
        return false;
    }
    const uint32_t riders = RidersOfClass(link_.settings.bikeClass);
    const auto isFree = [&](uint32_t candidate)
    { return candidate < riders && link_.peers[candidate].state < NetPeerState::Player; };
    slot = request.wantedSlot;
    if (!isFree(slot))
    {
        slot = 0;
        while (slot < riders && !isFree(slot))
        {
            ++slot;
        }
        if (slot == riders)
        {
            return false;
        }
    }
    NetPeer& peer = link_.peers[slot];
    peer.address = request.address;
    peer.state = NetPeerState::Player;
    peer.exchangeAcked = false;
    peer.ready = false;
    peer.departureAcked = false;
    peer.reserved = request.reserved;
    peer.lastHeardMs = nowMs;
    link_.riderNames[slot] = request.name;
    return true;
}

// The accept carries the host's slot and address, the input delay and the race settings, so the
// joiner can set itself up from this one message.
void NetSessionLobby::SendJoinAccept(uint32_t requester, uint32_t slot)
{
    JoinAccept accept;
    accept.hostSlot = link_.ownSlot;
    accept.requester = requester;
    accept.hostAddress = link_.ownAddress;
    accept.assignedSlot = slot;
    accept.inputDelay = link_.inputDelay;
    accept.bikeClass = static_cast<uint32_t>(link_.settings.bikeClass);
    accept.strength = link_.settings.Strength();
    accept.laps = link_.settings.laps;
    accept.countdownIndex = link_.settings.countdownIndex;
    accept.calendar = link_.settings.calendar;
    WriteJoinAccept(link_.BufferOf(NetMsgType::MsgJoinAccept).bytes,
                    link_.HeaderFor(NetMsgType::MsgJoinAccept), accept);
    link_.Send(NetMsgType::MsgJoinAccept);
}

// Accepted only if it names this machine and a join request is still pending. Late duplicates are
// dropped once the pending request is cleared. The flag Join waits on is set last, after all state
// is copied.
void NetSessionLobby::OnJoinAccept(std::span<const uint8_t> datagram)
{
    const std::optional<JoinAccept> accept = ParseJoinAccept(datagram);
    if (!accept || accept->requester != link_.ownAddress ||
        !link_.IsPending(NetMsgType::MsgJoinRequest))
    {
        return;
    }
    joined_ = *accept;
    link_.ownSlot = accept->assignedSlot;
    link_.hostSlot = accept->hostSlot;
    hostAddress_ = accept->hostAddress;
    link_.inputDelay = accept->inputDelay;
    // The rings were primed for the delay before: the first frames of the race would be missing.
    link_.PrimeInputRings();
    link_.settings.bikeClass = static_cast<BikeClass>(accept->bikeClass);
    // The difficulty is rebuilt from the sent strength as 2 minus it; for example, strength 0
    // gives difficulty 2.
    link_.settings.difficulty = 2 - accept->strength;
    link_.settings.laps = accept->laps;
    link_.settings.countdownIndex = accept->countdownIndex;
    link_.settings.calendar = accept->calendar;
    link_.sessionState = NetSessionState::Lobby;
    // The host's slot starts with a fresh time right after joining.
    link_.peers[link_.hostSlot].lastHeardMs = link_.Machine().TimerMs();
    link_.ClearPending(NetMsgType::MsgJoinRequest);
    joinAccepted_ = true;
}

// Fail ends Join's wait with a result other than Done, and the refusal reason is kept in
// errorCode.
void NetSessionLobby::OnJoinReject(std::span<const uint8_t> datagram)
{
    const std::optional<JoinReject> reject = ParseJoinReject(datagram);
    if (!reject || reject->requester != link_.ownAddress ||
        !link_.IsPending(NetMsgType::MsgJoinRequest))
    {
        return;
    }
    link_.ClearPending(NetMsgType::MsgJoinRequest);
    link_.Fail(NetMsgType::MsgJoinReject);
    link_.errorCode = static_cast<uint32_t>(reject->reason);
}

// Host side. The former slot is given back if it is in range, is not the host's own, and is either
// not a Player or still held by the same address. Either answer echoes the requester's address so
// only that machine takes it.
void NetSessionLobby::OnRejoinRequest(std::span<const uint8_t> datagram)
{
    const std::optional<RejoinRequest> request = ParseRejoinRequest(datagram);
    if (!request || !IsUsableAddress(request->requester) || request->requester == link_.ownAddress)
    {
        return;
    }
    const uint32_t slot = request->formerSlot;
    const bool accepted = slot < kNetSlotCount && slot != link_.ownSlot &&
                          (link_.peers[slot].state < NetPeerState::Player ||
                           link_.peers[slot].address == request->requester);
    if (accepted)
    {
        link_.peers[slot].address = request->requester;
        link_.peers[slot].state = NetPeerState::Player;
        link_.peers[slot].lastHeardMs = link_.Machine().TimerMs();
    }
    const NetMsgType answer = accepted ? NetMsgType::MsgRejoinAccept : NetMsgType::MsgRejoinReject;
    link_.BufferOf(answer).length = WriteAddressMessage(
        link_.BufferOf(answer).bytes, link_.HeaderFor(answer), request->requester);
    link_.Send(answer);
}

// Both answer types arrive here, so the type from the header selects how the address message is
// parsed. Only an answer naming this machine, while a rejoin is pending, is taken. An accept sets
// rejoinAccepted_, and a reject fails the request.
void NetSessionLobby::OnRejoinAnswer(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    const auto type = static_cast<NetMsgType>(header.type);
    const std::optional<uint32_t> requester = ParseAddressMessage(datagram, type);
    if (!requester || *requester != link_.ownAddress ||
        !link_.IsPending(NetMsgType::MsgRejoinRequest))
    {
        return;
    }
    link_.ClearPending(NetMsgType::MsgRejoinRequest);
    if (type == NetMsgType::MsgRejoinAccept)
    {
        rejoinAccepted_ = true;
    }
    else
    {
        link_.Fail(NetMsgType::MsgRejoinReject);
    }
}

// Client side. Only rosters that FromHost accepts are taken. In the lobby, HostSlotAfterRoster
// compares the new roster with the current peers and the host's name to find where the host moved.
// It must run before the loop below overwrites them.
void NetSessionLobby::OnPlayerRoster(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    const std::optional<PlayerRoster> roster = ParsePlayerRoster(datagram);
    if (!roster)
    {
        return;
    }
    if (!link_.FromHost(header))
    {
        return;
    }
    // A host moves itself only in the lobby.
    const std::optional<uint32_t> movedTo =
        link_.sessionState == NetSessionState::Lobby
            ? HostSlotAfterRoster(*roster, link_.hostSlot, link_.ownSlot, link_.peers,
                                  link_.riderNames[link_.hostSlot])
            : std::nullopt;
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        link_.peers[slot].state = static_cast<NetPeerState>(roster->states[slot]);
        link_.riderNames[slot] = roster->names[slot];
    }
    ++rostersReceived_;
    if (movedTo)
    {
        link_.hostSlot = *movedTo;
        // Heard from just now, at its old slot.
        link_.peers[*movedTo].lastHeardMs = link_.Machine().TimerMs();
    }
}

// Host side. The name of an active sender is stored at its slot and the roster is sent to everyone
// before the sender is acknowledged.
void NetSessionLobby::OnPlayerName(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<NetName> name = ParsePlayerName(datagram);
    if (!name || link_.ActiveSender(header) == nullptr)
    {
        return;
    }
    link_.riderNames[header.sender] = *name;
    SendPlayerRosterLocked();
    link_.Answer(NetMsgType::MsgPlayerNameAck, header.sender);
}

// Host side. After a granted move, MoveRecord has emptied the sender's old slot. A repeated
// request is therefore recognised from lastSlotMove_ before the sender is looked up, and answered
// with the same slot.
void NetSessionLobby::OnSlotChangeRequest(const NetPacketHeader& header,
                                          std::span<const uint8_t> datagram)
{
    const std::optional<uint32_t> wanted = ParseSlotChangeRequest(datagram);
    if (!wanted)
    {
        return;
    }
    const bool movedAlready = header.sender == lastSlotMove_.from && *wanted == lastSlotMove_.to &&
                              link_.peers[*wanted].IsActive();
    if (movedAlready)
    {
        // The request came again because the answer was lost: the move is answered again.
        WriteSlotChangeReply(link_.BufferOf(NetMsgType::MsgSlotChangeReply).bytes,
                             link_.HeaderFor(NetMsgType::MsgSlotChangeReply, header.sender),
                             static_cast<int32_t>(*wanted));
        link_.Send(NetMsgType::MsgSlotChangeReply);
        return;
    }
    NetPeer* sender = link_.ActiveSender(header);
    if (sender == nullptr)
    {
        return;
    }
    // Slots change hands only in the lobby: during a race a slot is a rider on the track.
    const uint32_t slot = *wanted;
    // The target must be below the class's rider count and not yet a Player. The updated roster
    // goes out before the reply, and a refusal is answered with -1.
    const bool granted = link_.sessionState == NetSessionState::Lobby &&
                         slot < RidersOfClass(link_.settings.bikeClass) &&
                         link_.peers[slot].state < NetPeerState::Player;
    if (granted)
    {
        lastSlotMove_ = {header.sender, slot};
        MoveRecord(header.sender, slot);
        SendPlayerRosterLocked();
    }
    WriteSlotChangeReply(link_.BufferOf(NetMsgType::MsgSlotChangeReply).bytes,
                         link_.HeaderFor(NetMsgType::MsgSlotChangeReply, header.sender),
                         granted ? static_cast<int32_t>(slot) : -1);
    link_.Send(NetMsgType::MsgSlotChangeReply);
}

// Host side. The choice and ride aids are stored at the sender's slot and the sender counts as
// ready. The rider roster carrying the ready flags is sent before the acknowledgement.
void NetSessionLobby::OnRiderChoice(const NetPacketHeader& header,
                                    std::span<const uint8_t> datagram)
{
    const std::optional<RiderChoice> choice = ParseRiderChoice(datagram);
    NetPeer* sender = link_.ActiveSender(header);
    if (!choice || sender == nullptr)
    {
        return;
    }
    link_.riderChoices[header.sender] = choice->choice;
    link_.rideAids[header.sender] = choice->aids;
    sender->ready = true;
    SendRiderRosterLocked();
    link_.Answer(NetMsgType::MsgRiderChoiceAck, header.sender);
}

// Host side. Only active senders with a message of the fixed length are answered. Outside a race
// the sender is marked not ready, and the rider roster is resent so everyone sees the cleared
// flag.
void NetSessionLobby::OnSessionQuery(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    NetPeer* sender = link_.ActiveSender(header);
    if (sender == nullptr || !HasFixedLength(datagram, NetMsgType::MsgSessionQuery))
    {
        return;
    }
    const bool open = link_.sessionState != NetSessionState::Running;
    if (open)
    {
        sender->ready = false;
    }
    WriteSessionReply(link_.BufferOf(NetMsgType::MsgSessionReply).bytes,
                      link_.HeaderFor(NetMsgType::MsgSessionReply, header.sender), open);
    link_.Send(NetMsgType::MsgSessionReply);
    if (open)
    {
        SendRiderRosterLocked();
    }
}

// Taken only from the host while the request is pending. A refusal arrives as -1 and is stored as
// it is.
void NetSessionLobby::OnSlotChangeReply(const NetPacketHeader& header,
                                        std::span<const uint8_t> datagram)
{
    const std::optional<int32_t> slot = ParseSlotChangeReply(datagram);
    if (slot && link_.IsPending(NetMsgType::MsgSlotChangeRequest) && link_.FromHost(header))
    {
        grantedSlot_ = *slot;
        slotChangeAnswered_ = true;
        link_.ClearPending(NetMsgType::MsgSlotChangeRequest);
    }
}

void NetSessionLobby::OnSessionReply(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    const std::optional<bool> open = ParseSessionReply(datagram);
    if (open && link_.IsPending(NetMsgType::MsgSessionQuery) && link_.FromHost(header))
    {
        sessionOpen_ = *open;
        sessionReplied_ = true;
        link_.ClearPending(NetMsgType::MsgSessionQuery);
    }
}

// Both roster kinds must come from the host. The entry list also moves the client into Running and
// copies names by entry index, which equals the slot in an entry list. The client then
// acknowledges to all slots, and the host counts the acknowledgement as departureAcked.
void NetSessionLobby::OnLobbyRoster(const NetPacketHeader& header,
                                    std::span<const uint8_t> datagram)
{
    const auto type = static_cast<NetMsgType>(header.type);
    const std::optional<LobbyRoster> roster = ParseLobbyRoster(datagram, type);
    if (!roster || !link_.FromHost(header))
    {
        return;
    }
    lobbyRoster_ = *roster;
    ++riderListsReceived_;
    if (type == NetMsgType::MsgRaceEntryList)
    {
        // The host started the session's races: the client's menu follows it into them.
        link_.sessionState = NetSessionState::Running;
        for (uint32_t entry = 0; entry < roster->count; ++entry)
        {
            link_.riderNames[entry] = roster->entries[entry].name;
        }
        link_.Answer(NetMsgType::MsgRaceEntryListAck, kNetAllSlots);
    }
}

// Any machine answers a query that is not its own, whatever its state. The state is sent along, so
// a searcher can see a session already racing.
void NetSessionLobby::OnServerQuery(std::span<const uint8_t> datagram)
{
    const std::optional<uint32_t> requester =
        ParseAddressMessage(datagram, NetMsgType::MsgServerQuery);
    if (!requester || *requester == link_.ownAddress)
    {
        return;
    }
    ServerInfo info;
    info.sessionState = static_cast<int32_t>(link_.sessionState);
    info.requester = *requester;
    info.hostAddress = link_.ownAddress;
    info.serverName = link_.settings.serverName;
    info.settings = link_.settings.Announced();
    info.circuits = link_.settings.calendar.circuits;
    WriteServerInfo(link_.BufferOf(NetMsgType::MsgServerInfo).bytes,
                    link_.HeaderFor(NetMsgType::MsgServerInfo), info);
    link_.Send(NetMsgType::MsgServerInfo);
}

// Only answers to this machine's query, while it is pending, are offered to servers_. The query
// stops being retried once Take accepts the entry.
void NetSessionLobby::OnServerInfo(std::span<const uint8_t> datagram)
{
    const std::optional<ServerInfo> info = ParseServerInfo(datagram);
    if (!info || info->requester != link_.ownAddress ||
        !link_.IsPending(NetMsgType::MsgServerQuery))
    {
        return;
    }
    if (servers_.Take(link_.port, *info))
    {
        link_.ClearPending(NetMsgType::MsgServerQuery);
    }
}

// Moves a player's record, name, rider choice and ride aids from one slot to another. The target
// becomes a Player with a fresh time, and the source is reset to Empty with the default name. Both
// callers ensure that from and to differ; with equal slots, the reset would erase the record just
// copied.
void NetSessionLobby::MoveRecord(uint32_t from, uint32_t to)
{
    NetPeer& source = link_.peers[from];
    NetPeer& target = link_.peers[to];
    target.state = NetPeerState::Player;
    target.address = source.address;
    target.exchangeAcked = source.exchangeAcked;
    target.ready = source.ready;
    target.departureAcked = source.departureAcked;
    target.reserved = source.reserved;
    target.lastHeardMs = link_.Machine().TimerMs();
    link_.riderNames[to] = link_.riderNames[from];
    link_.riderChoices[to] = link_.riderChoices[from];
    link_.rideAids[to] = link_.rideAids[from];
    // The vacated slot holds the broadcast sentinel, which IsUsableAddress keeps joiners from
    // matching.
    source.address = kIpv4Broadcast;
    source.state = NetPeerState::Empty;
    source.exchangeAcked = false;
    source.ready = false;
    source.departureAcked = false;
    source.reserved = 0;
    link_.riderNames[from] = link_.DefaultNameOf(from);
}
