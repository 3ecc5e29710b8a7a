/*
 * Gives the program one global session whose public calls lock the shared link, read or change its
 * state, and pass work on to lobby_, races_ and lockstep_. Received datagrams go from
 * link_.Receive to Dispatch, which offers each one to those three parts in turn and itself handles
 * host status, leaving, closing and departure acknowledgements. As host, CheckTimeouts measures
 * each peer's silence, drops and retires those silent too long, and broadcasts a host status from
 * which clients drop the same slots. Startup fails until a network is attached.
 */
#include "net/NetSession.h"

#include <algorithm>
#include <utility>

NetSession g_net;

// Sets the peers, the lobby and race parts and the host status to their reset form before anything
// is attached.
NetSession::NetSession()
{
    ResetPeersLocked();
}

NetSession::~NetSession() = default;

void NetSession::Attach(NetMachine& machine, NetRace& race, DatagramNetwork& network)
{
    link_.Attach(machine, race, network);
}

void NetSession::Detach()
{
    link_.Detach();
    // The relaxed store clears the flag without ordering any other memory access.
    active_.store(false, std::memory_order_relaxed);
}

void NetSession::SetHost(bool host)
{
    const Lock lock = link_.Locked();
    link_.isHost = host;
}

bool NetSession::IsHost() const
{
    const Lock lock = link_.Locked();
    return link_.isHost;
}

void NetSession::SetInputDelay(uint32_t frames)
{
    const Lock lock = link_.Locked();
    // The delay is clamped to 1..kMaxNetInputDelay, so 0 becomes 1. The rings are primed again
    // because their priming depends on the delay.
    link_.inputDelay = std::clamp<uint32_t>(frames, 1, kMaxNetInputDelay);
    link_.PrimeInputRings();
}

uint32_t NetSession::InputDelay() const
{
    const Lock lock = link_.Locked();
    return link_.inputDelay;
}

void NetSession::SetPort(uint16_t portValue)
{
    const Lock lock = link_.Locked();
    link_.port = portValue;
}

uint16_t NetSession::Port() const
{
    const Lock lock = link_.Locked();
    return link_.port;
}

bool NetSession::Startup()
{
    const Lock lock = link_.Locked();
    if (link_.Network() == nullptr)
    {
        return false;
    }
    const std::optional<uint32_t> own = link_.Network()->OwnAddress();
    // Starting is refused without an address, or with an address of none or broadcast.
    if (!own || *own == kIpv4None || *own == kIpv4Broadcast)
    {
        return false;
    }
    NetMachine& machine = link_.Machine();
    link_.ownAddress = *own;
    link_.settings = ReadNetSessionSettings(machine.Settings());
    // The machine's player rider selects this machine's slot, capped at the last slot: if
    // kNetSlotCount were 8, rider 12 would give slot 7.
    link_.ownSlot = std::min<uint32_t>(machine.PlayerRider(), kNetSlotCount - 1);
    ResetPeersLocked();
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        link_.riderNames[slot] = link_.DefaultNameOf(slot);
    }
    if (link_.isHost)
    {
        link_.peers[link_.ownSlot].address = link_.ownAddress;
        link_.peers[link_.ownSlot].state = NetPeerState::Player;
    }
    // Every start leaves no session in progress and the host slot at 0 until a session is hosted
    // or joined.
    link_.sessionState = NetSessionState::None;
    link_.sessionsClosed = 0;
    link_.hostSlot = 0;
    return true;
}

bool NetSession::OpenSocket()
{
    const Lock lock = link_.Locked();
    return link_.OpenSocket();
}

void NetSession::Shutdown()
{
    const Lock lock = link_.Locked();
    active_.store(false, std::memory_order_relaxed);
    link_.sessionsClosed = 0;
    link_.sessionState = NetSessionState::None;
    link_.CloseSocket();
}

void NetSession::ResetPeers()
{
    const Lock lock = link_.Locked();
    ResetPeersLocked();
}

void NetSession::ResetPeersLocked()
{
    races_.Reset();
    lobby_.Reset();
    link_.ResetPeers();
    // -1 in both host status arrays marks a slot as neither silent nor dropped; OnHostStatus skips
    // that value.
    hostStatus_.silent.fill(-1);
    hostStatus_.droppedAtFrame.fill(-1);
}

void NetSession::ResetInputRings()
{
    races_.ResetInputRings();
}

void NetSession::Receive()
{
    const Lock lock = link_.Locked();
    // link_.Receive calls back into Dispatch while this lock is still held.
    link_.Receive([this](const NetPacketHeader& header, std::span<const uint8_t> datagram)
                  { Dispatch(header, datagram); });
}

// A datagram is checked completely before anything is done with it: a malformed one, one from
// this machine, one not meant for it or one it may not handle now is dropped and changes
// nothing but its sender's last-heard time.
void NetSession::Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    // Each part returns whether it recognised the type, and the first that does ends the search;
    // only types none of them claim reach DispatchControl.
    if (!lobby_.Dispatch(header, datagram) && !races_.Dispatch(header, datagram) &&
        !lockstep_.Dispatch(header, datagram))
    {
        DispatchControl(header, datagram);
    }
}

void NetSession::DispatchControl(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    switch (static_cast<NetMsgType>(header.type))
    {
        case NetMsgType::MsgHostStatus:
            return OnHostStatus(header, datagram);
        case NetMsgType::MsgClientLeave:
            return OnClientLeave(header, datagram);
        case NetMsgType::MsgSessionClose:
            return OnSessionClose(header, datagram);
        case NetMsgType::MsgClientLeaveAck:
        case NetMsgType::MsgSessionCloseAck:
            // These mark the sender's departureAcked, the flag Leave and CloseSession wait on for
            // every active peer.
            link_.TakeAcknowledgement(header, datagram,
                                      NetSessionLink::Acknowledgement{&NetPeer::departureAcked});
            return;
        default:
            return;  // no handler: the arrival alone told that the sender is alive
    }
}

void NetSession::CountDownTimers(int32_t ms)
{
    const Lock lock = link_.Locked();
    link_.CountDownTimers(ms);
}

void NetSession::ResendPending()
{
    const Lock lock = link_.Locked();
    link_.ResendPending();
}

void NetSession::CheckTimeouts()
{
    const Lock lock = link_.Locked();
    if (link_.sessionState == NetSessionState::None || !link_.IsAttached())
    {
        return;
    }
    const uint32_t nowMs = link_.Machine().TimerMs();
    // The host watches every peer. A client instead aborts with kNetErrorHostLost once its host
    // has been silent longer than kDropMs.
    if (link_.isHost)
    {
        WatchPeersAsHost(nowMs);
    }
    else if (nowMs - link_.peers[link_.hostSlot].lastHeardMs > kDropMs)
    {
        link_.aborted = true;
        link_.errorCode = kNetErrorHostLost;
    }
}

void NetSession::WatchPeersAsHost(uint32_t nowMs)
{
    bool dropped = false;
    // Silence is worked out afresh on each call, so a peer heard again drops off the silent list.
    hostStatus_.silent.fill(-1);
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        NetPeer& peer = link_.peers[slot];
        if (slot == link_.ownSlot || !peer.IsActive())
        {
            continue;
        }
        // The drop frame is cleared only for peers still active, so a slot dropped earlier keeps
        // its frame and is listed again in every later status.
        hostStatus_.droppedAtFrame[slot] = -1;
        // The uint32_t difference stays right across a timer wrap: a last-heard time of 4294967000
        // and a current time of 200 give 496.
        const uint32_t silentMs = nowMs - peer.lastHeardMs;
        if (silentMs > kSilentMs)
        {
            hostStatus_.silent[slot] = static_cast<int32_t>(slot);
        }
        if (silentMs > kDropMs)
        {
            DropPeer(slot);
            // Clients learn the tick at which the slot was dropped.
            hostStatus_.droppedAtFrame[slot] = static_cast<int32_t>(link_.Machine().TicksDone());
            // In the lobby the slot's name returns to its default and the roster goes out, so
            // clients see the change.
            if (link_.sessionState == NetSessionState::Lobby)
            {
                link_.riderNames[slot] = link_.DefaultNameOf(slot);
                lobby_.SendPlayerRosterLocked();
            }
            dropped = true;
        }
    }
    // A status goes out when its countdown has fallen below zero, or at once after any drop, and
    // the countdown restarts.
    if (link_.statusCountdownMs < 0 || dropped)
    {
        link_.statusCountdownMs = kStatusIntervalMs;
        WriteHostStatus(link_.BufferOf(NetMsgType::MsgHostStatus).bytes,
                        link_.HeaderFor(NetMsgType::MsgHostStatus), hostStatus_);
        link_.Send(NetMsgType::MsgHostStatus);
        lobby_.RepeatHostHandOverLocked();
    }
}

// Dropping also retires the slot's rider from the race and has the lockstep reconsider its clock
// hold.
void NetSession::DropPeer(uint32_t slot)
{
    link_.peers[slot].Drop();
    link_.Race().RetireRider(slot);
    lockstep_.ReevaluateClockHold();
}

void NetSession::GiveSlotToComputer(uint32_t slot)
{
    link_.peers[slot].state = NetPeerState::Empty;
    link_.rideAids[slot][0] = false;
    link_.riderNames[slot] = link_.DefaultNameOf(slot);
}

// Only the host's status counts. Each listed slot other than the host's is dropped once; when it
// is this machine's own slot, the session is marked closed and aborted with kNetErrorDropped.
void NetSession::OnHostStatus(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<HostStatus> status = ParseHostStatus(datagram);
    if (!status || !link_.FromHost(header))
    {
        return;
    }
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (status->droppedAtFrame[slot] == -1 || slot == link_.hostSlot)
        {
            continue;
        }
        if (slot == link_.ownSlot)
        {
            link_.sessionsClosed = 1;
            link_.aborted = true;
            link_.errorCode = kNetErrorDropped;
        }
        // Every later status lists the slot again; it is dropped once.
        if (link_.peers[slot].IsActive())
        {
            DropPeer(slot);
        }
    }
    // The host lists this machine as silent, so an alive reply goes out to all slots.
    if (status->silent[link_.ownSlot] == static_cast<int32_t>(link_.ownSlot))
    {
        link_.Answer(NetMsgType::MsgAliveReply, kNetAllSlots);
    }
}

// The acknowledgement is sent even when the sender was already inactive, so a leaver whose first
// acknowledgement was lost still gets one.
void NetSession::OnClientLeave(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    NetPeer* sender = link_.AnySender(header);
    if (sender == nullptr || !HasFixedLength(datagram, NetMsgType::MsgClientLeave))
    {
        return;
    }
    if (sender->IsActive())
    {
        DropPeer(header.sender);
        // Only a host in the lobby empties the slot and sends the roster; during a race the
        // dropped rider simply stays retired.
        if (link_.isHost && link_.sessionState == NetSessionState::Lobby)
        {
            GiveSlotToComputer(header.sender);
            lobby_.SendPlayerRosterLocked();
        }
    }
    link_.Answer(NetMsgType::MsgClientLeaveAck, header.sender);
}

void NetSession::OnSessionClose(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    // Only a close from the host, with the exact length, marks the session closed and aborted and
    // is acknowledged.
    if (HasFixedLength(datagram, NetMsgType::MsgSessionClose) && link_.FromHost(header))
    {
        link_.sessionsClosed = 1;
        link_.aborted = true;
        link_.Answer(NetMsgType::MsgSessionCloseAck, header.sender);
    }
}

void NetSession::SendInputFrames()
{
    lockstep_.SendInputFrames();
}

void NetSession::RequestMissingInputs()
{
    lockstep_.RequestMissingInputs();
}

void NetSession::RepeatInputRequests(uint32_t frame)
{
    lockstep_.RepeatInputRequests(frame);
}

void NetSession::AddStateCheckRider(uint32_t tick, uint32_t rider, uint32_t index,
                                    std::span<const uint8_t, kStateBlockBytes> block)
{
    lockstep_.AddStateCheckRider(tick, rider, index, block);
}

void NetSession::SendStateCheck()
{
    lockstep_.SendStateCheck();
}

bool NetSession::SendRaceLineup(uint32_t raceStartTick)
{
    return races_.SendRaceLineup(raceStartTick);
}

bool NetSession::WaitForRaceLineup()
{
    return EndOfClientWait(races_.WaitForRaceLineup());
}

void NetSession::RetireRider()
{
    races_.RetireRider();
}

bool NetSession::CollectBikeSetups()
{
    return races_.CollectBikeSetups();
}

bool NetSession::SendBikeSetup()
{
    return EndOfClientWait(races_.SendBikeSetup());
}

void NetSession::SendRaceResult(const RaceResult& result)
{
    races_.SendRaceResult(result);
}

std::optional<RaceResult> NetSession::ReceiveRaceResult()
{
    if (!EndOfClientWait(races_.WaitForRaceResult()))
    {
        return std::nullopt;
    }
    return races_.TakeRaceResult();
}

bool NetSession::StartRaceAsHost()
{
    const WaitEnd end = races_.StartRaceAsHost();
    // Escaping a host's wait closes the whole session instead of leaving it, then marks the
    // session aborted.
    if (end == WaitEnd::Escaped)
    {
        CloseSession();
        const Lock lock = link_.Locked();
        link_.aborted = true;
    }
    return end == WaitEnd::Done;
}

bool NetSession::WaitForRaceStart()
{
    return EndOfClientWait(races_.WaitForRaceStart());
}

// Done gives true. Escaped also leaves the session and marks it aborted, taking the lock only
// after Leave, which takes it itself. Any other end just gives false.
bool NetSession::EndOfClientWait(WaitEnd end)
{
    if (end == WaitEnd::Escaped)
    {
        Leave();
        const Lock lock = link_.Locked();
        link_.aborted = true;
    }
    return end == WaitEnd::Done;
}

bool NetSession::Leave()
{
    {
        const Lock lock = link_.Locked();
        // departureAcked is cleared for all and set for this machine, so the wait ends once every
        // other active peer has acknowledged.
        link_.ClearFlag(&NetPeer::departureAcked);
        link_.peers[link_.ownSlot].departureAcked = true;
        link_.BuildHeaderOnly(NetMsgType::MsgClientLeave, kNetAllSlots);
        link_.StartRequest(NetMsgType::MsgClientLeave, kRequestRetries);
    }
    // The wait runs after the lock is released, which lets Receive take the acknowledgements
    // meanwhile; only a Failed end gives false.
    return link_.Wait([this] { return link_.AllActive(&NetPeer::departureAcked); }, false) !=
           WaitEnd::Failed;
}

bool NetSession::CloseSession()
{
    races_.FinishSendingResult();
    {
        const Lock lock = link_.Locked();
        link_.ClearFlag(&NetPeer::departureAcked);
        link_.peers[link_.ownSlot].departureAcked = true;
        // The session is alone when no active peer but this machine remains: for example, 1
        // active, this machine included, gives 0. Then no close is sent and the call succeeds at
        // once.
        const bool alone =
            link_.CountActivePeers() - (link_.peers[link_.ownSlot].IsActive() ? 1 : 0) == 0;
        if (!alone)
        {
            // Built while the session still runs, so that the clients know the sender.
            link_.BuildHeaderOnly(NetMsgType::MsgSessionClose, kNetAllSlots);
            link_.StartRequest(NetMsgType::MsgSessionClose, kRequestRetries);
        }
        // The state drops to None before the wait, even when clients still have to acknowledge.
        link_.sessionState = NetSessionState::None;
        if (alone)
        {
            return true;
        }
    }
    const WaitEnd end =
        link_.Wait([this] { return link_.AllActive(&NetPeer::departureAcked); }, false);
    const Lock lock = link_.Locked();
    // The close request is cleared however the wait ended, so it stays pending no longer.
    link_.ClearPending(NetMsgType::MsgSessionClose);
    return end != WaitEnd::Failed;
}

void NetSession::EndSession()
{
    if (IsHost())
    {
        CloseSession();
    }
    else
    {
        Leave();
    }
}

NetSessionState NetSession::SessionState() const
{
    const Lock lock = link_.Locked();
    return link_.sessionState;
}

bool NetSession::IsAborted() const
{
    const Lock lock = link_.Locked();
    return link_.aborted;
}

void NetSession::ClearAborted()
{
    const Lock lock = link_.Locked();
    link_.aborted = false;
}

uint32_t NetSession::ErrorCode() const
{
    const Lock lock = link_.Locked();
    return link_.errorCode;
}

uint32_t NetSession::TakeErrorCode()
{
    const Lock lock = link_.Locked();
    // Returns the code and resets it to 0 under one lock.
    return std::exchange(link_.errorCode, 0u);
}

uint32_t NetSession::FailedType() const
{
    const Lock lock = link_.Locked();
    return link_.FailedType();
}

uint32_t NetSession::PendingType() const
{
    const Lock lock = link_.Locked();
    return link_.PendingType();
}

uint32_t NetSession::OwnSlot() const
{
    const Lock lock = link_.Locked();
    return link_.ownSlot;
}

uint32_t NetSession::OwnAddress() const
{
    const Lock lock = link_.Locked();
    return link_.ownAddress;
}

uint32_t NetSession::HostSlot() const
{
    const Lock lock = link_.Locked();
    return link_.hostSlot;
}

uint32_t NetSession::ActivePeerCount() const
{
    const Lock lock = link_.Locked();
    return link_.CountActivePeers();
}

NetPeerState NetSession::PeerState(uint32_t slot) const
{
    const Lock lock = link_.Locked();
    // An out-of-range slot reads as Empty.
    return slot < kNetSlotCount ? link_.peers[slot].state : NetPeerState::Empty;
}

bool NetSession::IsPeerReady(uint32_t slot) const
{
    const Lock lock = link_.Locked();
    return slot < kNetSlotCount && link_.peers[slot].ready;
}

NetName NetSession::RiderName(uint32_t slot) const
{
    const Lock lock = link_.Locked();
    return slot < kNetSlotCount ? link_.riderNames[slot] : NetName();
}

std::array<ServerListEntry, kNetProbePorts> NetSession::ServerList() const
{
    return lobby_.ServerList();
}

LobbyRoster NetSession::CurrentLobbyRoster() const
{
    return lobby_.CurrentLobbyRoster();
}

uint32_t NetSession::RostersReceived() const
{
    return lobby_.RostersReceived();
}

uint32_t NetSession::RiderListsReceived() const
{
    return lobby_.RiderListsReceived();
}

uint32_t NetSession::SessionsClosed() const
{
    const Lock lock = link_.Locked();
    return link_.sessionsClosed;
}

void NetSession::ClearSessionsClosed()
{
    const Lock lock = link_.Locked();
    link_.sessionsClosed = 0;
}

uint32_t NetSession::ServersFound() const
{
    return lobby_.ServersFound();
}

uint32_t NetSession::RaceStartClockMs() const
{
    return races_.RaceStartClockMs();
}

NetSessionSnapshot NetSession::Snapshot() const
{
    const Lock lock = link_.Locked();
    // The link's state is copied under one lock; the lobby and race parts then fill in their own
    // fields of the same snapshot.
    NetSessionSnapshot snapshot{};
    for (size_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        const NetPeer& peer = link_.peers[slot];
        snapshot.peers[slot] = {peer.address,
                                peer.state,
                                {peer.exchangeAcked, peer.setupReceived, peer.ready,
                                 peer.departureAcked, peer.resultAcked},
                                peer.reserved};
    }
    snapshot.riderNames = link_.riderNames;
    snapshot.riderChoices = link_.riderChoices;
    snapshot.rideAids = link_.rideAids;
    snapshot.counters[2] = link_.sessionsClosed;
    snapshot.sessionState = link_.sessionState;
    snapshot.aborted = link_.aborted;
    snapshot.ownSlot = link_.ownSlot;
    snapshot.hostSlot = link_.hostSlot;
    snapshot.inputDelay = link_.inputDelay;
    snapshot.pendingType = link_.PendingType();
    snapshot.failedType = link_.FailedType();
    snapshot.errorCode = link_.errorCode;
    snapshot.retriesLeft = link_.RetriesLeft();
    snapshot.hostStatus = hostStatus_;
    lobby_.Snap(snapshot);
    races_.Snap(snapshot);
    return snapshot;
}
