// The handlers of the race exchange, the input exchange and the session's control messages.

#include "net/NetSession.h"

// The line-up is taken only once per race. The first copy from the host overwrites every slot's
// peer address and state and goes to the race. A repeat is only acknowledged again. OnRaceResult
// clears lineupReceived_, so the next race's line-up is taken anew. A datagram that fails parsing
// or does not come from the host gets no answer at all.
void NetSession::OnRaceLineup(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<RaceLineup> lineup = ParseRaceLineup(datagram);
    if (!lineup || !FromHost(header))
    {
        return;
    }
    if (!lineupReceived_)
    {
        for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
        {
            peers_[slot].address = lineup->peers[slot].address;
            // ParseRaceLineup has already rejected any peer state outside -2..1, so the cast only
            // ever sees those four values.
            peers_[slot].state = static_cast<NetPeerState>(lineup->peers[slot].state);
        }
        race_->TakeLineup(*lineup);
        lineupReceived_ = true;
    }
    // Answered again when it comes twice: the first answer may have been lost.
    BufferOf(NetMsgType::MsgRaceLineupAck).length =
        WriteAddressMessage(BufferOf(NetMsgType::MsgRaceLineupAck).bytes,
                            HeaderFor(NetMsgType::MsgRaceLineupAck), ownAddress_);
    Send(NetMsgType::MsgRaceLineupAck);
}

// Frames are taken only from an active sender. The clock hold is evaluated again only when the
// input store reports through Take's result that it took something.
void NetSession::OnInputFrames(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<InputFrames> frames = ParseInputFrames(datagram);
    NetPeer* sender = ActiveSender(header);
    if (!frames || sender == nullptr)
    {
        return;
    }
    if (inputs_.Take(*sender, *frames))
    {
        ReevaluateClockHold();
    }
}

void NetSession::OnInputResendRequest(std::span<const uint8_t> datagram)
{
    // Silent when this machine does not hold the frame: it has nothing to give.
    if (const std::optional<uint32_t> frame = ParseInputResendRequest(datagram))
    {
        // ParseInputResendRequest has already turned away frames of 2^31 and above, so
        // SendOwnInputs only gets frames in that range.
        SendOwnInputs(*frame);
    }
}

// Every slot with a drop tick other than -1 is handled, except the host's own. When the listed
// slot is this machine's own, the session is closed and aborted with kNetErrorDropped. Afterwards
// its own peer entry is also dropped if it is still active.
void NetSession::OnHostStatus(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<HostStatus> status = ParseHostStatus(datagram);
    if (!status || !FromHost(header))
    {
        return;
    }
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (status->droppedAtFrame[slot] == -1 || slot == hostSlot_)
        {
            continue;
        }
        if (slot == ownSlot_)
        {
            sessionsClosed_ = 1;
            aborted_ = true;
            errorCode_ = kNetErrorDropped;
        }
        // Every later status lists the slot again; it is dropped once.
        if (peers_[slot].IsActive())
        {
            DropPeer(slot);
        }
    }
    // A slot counts as silent when its entry holds its own number. With ownSlot_ 3, silent[3] == 3
    // sends the alive reply to all slots, while -1 sends nothing.
    if (status->silent[ownSlot_] == static_cast<int32_t>(ownSlot_))
    {
        Answer(NetMsgType::MsgAliveReply, kNetAllSlots);
    }
}

// Any known sender, active or not, gets the acknowledgement, so a lost one is replaced. Only an
// active sender is dropped. Only a host in the lobby hands the slot to the computer and sends the
// roster again.
void NetSession::OnClientLeave(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    NetPeer* sender = AnySender(header);
    if (sender == nullptr || !HasFixedLength(datagram, NetMsgType::MsgClientLeave))
    {
        return;
    }
    if (sender->IsActive())
    {
        DropPeer(header.sender);
        if (isHost_ && sessionState_ == NetSessionState::Lobby)
        {
            GiveSlotToComputer(header.sender);
            SendPlayerRosterLocked();
        }
    }
    Answer(NetMsgType::MsgClientLeaveAck, header.sender);
}

void NetSession::OnStateCheck(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<StateCheckView> check = StateCheckView::Parse(datagram);
    if (check && FromHost(header))
    {
        race_->TakeStateCheck(*check);
    }
}

// A repeated set-up from the same sender is stored again over the first and answered again.
// setupReceived only ever turns true here.
void NetSession::OnBikeSetup(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const auto setup = ParseBikeSetup(datagram);
    NetPeer* sender = ActiveSender(header);
    if (!setup || sender == nullptr)
    {
        return;
    }
    race_->TakeBikeSetup(header.sender, *setup);
    sender->setupReceived = true;
    Answer(NetMsgType::MsgBikeSetupAck, header.sender);
}

void NetSession::OnAllBikeSetups(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    // Parse has already checked that every block names a valid slot, so TakeBikeSetup is only
    // given slot indices in range.
    const std::optional<AllBikeSetupsView> setups = AllBikeSetupsView::Parse(datagram);
    if (!setups || !FromHost(header))
    {
        return;
    }
    for (size_t block = 0; block < setups->Count(); ++block)
    {
        race_->TakeBikeSetup(setups->Slot(block), setups->Setup(block));
    }
    allSetupsReceived_ = true;
    Answer(NetMsgType::MsgAllBikeSetupsAck, kNetAllSlots);
}

void NetSession::OnSetupRequest(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    if (HasFixedLength(datagram, NetMsgType::MsgSetupRequest) && FromHost(header))
    {
        // Stays set until OnRaceResult clears it, so a request that comes before the old race's
        // result is kept.
        setupRequested_ = true;
        Answer(NetMsgType::MsgSetupRequestAck, kNetAllSlots);
    }
}

void NetSession::OnReadyToStart(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    NetPeer* sender = ActiveSender(header);
    if (sender != nullptr && HasFixedLength(datagram, NetMsgType::MsgReadyToStart))
    {
        // Only an active sender can be marked ready, and a repeat is answered again.
        sender->ready = true;
        Answer(NetMsgType::MsgReadyToStartAck, header.sender);
    }
}

void NetSession::OnRaceStart(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    // Only the first start of a race counts: a repeated one carries a later clock.
    const std::optional<uint32_t> clockMs = ParseRaceStart(datagram);
    if (clockMs && FromHost(header) && !raceStartTaken_)
    {
        raceStartTaken_ = true;
        raceStarted_.store(true, std::memory_order_relaxed);
        // Cleared at the start so that the previous race's result no longer counts as received
        // while this race's result is awaited.
        raceResultReceived_ = false;
        raceStartClockMs_ = *clockMs;
    }
}

void NetSession::OnRaceResult(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<RaceResult> result = ParseRaceResult(datagram);
    if (!result || !FromHost(header))
    {
        return;
    }
    // Kept for TakeRaceResult. A repeated result overwrites it and is handed to the race again.
    raceResult_ = *result;
    race_->TakeRaceResult(*result);
    raceResultReceived_ = true;
    // The race is over: what comes next belongs to the next race. The host sends its line-up
    // only once every player has this result, and none of the old race's is re-sent by then.
    lineupReceived_ = false;
    setupRequested_ = false;
    Answer(NetMsgType::MsgRaceResultAck, kNetAllSlots);
}

void NetSession::OnRiderRetire(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    NetPeer* sender = AnySender(header);
    if (sender == nullptr || !HasFixedLength(datagram, NetMsgType::MsgRiderRetire))
    {
        return;
    }
    // Retiring in the race and marking the peer retired are checked apart. A sender whose rider is
    // no longer racing is still marked retired once, which evaluates the clock hold again.
    if (sender->IsActive() && race_->IsRiderRacing(header.sender))
    {
        race_->RetireRider(header.sender);
    }
    if (sender->IsActive() && !sender->retired)
    {
        sender->retired = true;
        ReevaluateClockHold();
    }
    // Answered also when the rider is out already: the first answer may have been lost.
    Answer(NetMsgType::MsgRiderRetireAck, header.sender);
}

void NetSession::OnSessionClose(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    if (HasFixedLength(datagram, NetMsgType::MsgSessionClose) && FromHost(header))
    {
        // Unlike a drop reported in the host status, a close by the host sets no error code.
        sessionsClosed_ = 1;
        aborted_ = true;
        Answer(NetMsgType::MsgSessionCloseAck, header.sender);
    }
}
