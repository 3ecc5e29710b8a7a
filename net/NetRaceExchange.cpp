/*
 * Runs the exchanges around each race: line-up, bike set-ups, start, retirements and result. Each
 * step sets flags or builds a request under the link lock, then waits outside it with link_.Wait,
 * whose predicate reads flags that the handlers set from Dispatch. Requests retry through
 * StartRequest until every active peer's flag is set, and each peer flag is cleared before its
 * request, except for the own slot, which is marked done so that AllActive waits only for the
 * others. raceGrid_, kept from the line-up, later decides which set-ups are sent and how many
 * places a result must hold.
 */
#include "net/NetRaceExchange.h"

#include <algorithm>

#include "core/util/RuntimeRandom.h"
#include "net/NetLineup.h"
#include "net/NetSettings.h"
#include "race/RandomTable.h"

using Lock = NetSessionLink::Lock;

bool NetRaceExchange::SendRaceLineup(uint32_t raceStartTick)
{
    // The previous race's result must be fully acknowledged first, so no player can get the new
    // line-up before the old result.
    FinishSendingResult();
    {
        const Lock lock = link_.Locked();
        const MenuState& record = link_.Machine().Settings();
        // The host's own rider choice and aids go into the shared arrays, so that the line-up
        // covers the host's slot like any other.
        link_.riderChoices[link_.ownSlot] = record.U32At(MenuState::kNetworkRiderChoiceOffset);
        link_.rideAids[link_.ownSlot] = RideAidsOn(record);
        LineupSlots slots;
        for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
        {
            slots.states[slot] = link_.peers[slot].state;
            slots.addresses[slot] = link_.peers[slot].address;
        }
        slots.riderChoices = link_.riderChoices;
        slots.rideAids = link_.rideAids;
        const NetSessionSettings& settings = link_.settings;
        const bool randomGrid = settings.gridOrder == 1;
        // Each slot's ranking key is a random number on a random grid, and otherwise that slot's
        // championship points.
        RaceLineup lineup = BuildRaceLineup(slots, settings.bikeClass, settings.riderCount,
                                            [&](uint32_t slot) {
                                                return randomGrid
                                                           ? static_cast<uint32_t>(RuntimeRand())
                                                           : ChampionshipPointsOf(record, slot);
                                            });
        // BuildRaceLineup may change slot states, so they are written back into the peers.
        for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
        {
            link_.peers[slot].state = slots.states[slot];
        }
        lineup.raceStartTick = raceStartTick;
        // 256 words and a copy of the first four, so that a step's second word never wraps.
        for (size_t word = 0; word < RandomTable::kWords; ++word)
        {
            lineup.randomTable[word] = static_cast<uint32_t>(RuntimeRand());
        }
        std::copy_n(lineup.randomTable.begin(), RandomTable::kStoredWords - RandomTable::kWords,
                    lineup.randomTable.begin() + RandomTable::kWords);
        // A nonzero gridPlusOne entry marks a slot that is on the grid.
        raceGrid_ = lineup.gridPlusOne;
        link_.ClearFlag(&NetPeer::exchangeAcked);
        link_.peers[link_.ownSlot].exchangeAcked = true;
        link_.Race().TakeLineup(lineup);
        // When alone, the line-up is only taken locally and nothing is sent; this counts as
        // success.
        if (link_.CountActivePeers() <= 1)
        {
            return true;
        }
        WriteRaceLineup(link_.BufferOf(NetMsgType::MsgRaceLineup).bytes,
                        link_.HeaderFor(NetMsgType::MsgRaceLineup), lineup);
        link_.StartRequest(NetMsgType::MsgRaceLineup, NetSessionLink::kRequestRetries);
    }
    const WaitEnd end =
        link_.Wait([this] { return link_.AllActive(&NetPeer::exchangeAcked); }, false);
    const Lock lock = link_.Locked();
    // The request stops retrying however the wait ended, and only a wait that ended Done counts as
    // success.
    link_.ClearPending(NetMsgType::MsgRaceLineup);
    return end == WaitEnd::Done;
}

void NetRaceExchange::FinishSendingResult()
{
    const auto resultPending = [this] { return link_.IsPending(NetMsgType::MsgRaceResult); };
    bool pending = false;
    {
        const Lock lock = link_.Locked();
        // Pending is read under the lock so that no wait starts when nothing is outstanding.
        pending = resultPending();
    }
    if (pending)
    {
        link_.Wait([&] { return !resultPending(); }, false);
    }
}

NetRaceExchange::WaitEnd NetRaceExchange::WaitForRaceLineup()
{
    return link_.Wait([this] { return lineupReceived_; }, true);
}

bool NetRaceExchange::CollectBikeSetups()
{
    {
        const Lock lock = link_.Locked();
        // Both flags restart for this race: one for the answers to the request, one for the
        // set-ups that arrive.
        link_.ClearFlag(&NetPeer::exchangeAcked);
        link_.ClearFlag(&NetPeer::setupReceived);
        link_.peers[link_.ownSlot].exchangeAcked = true;
        link_.peers[link_.ownSlot].setupReceived = true;
        // Cleared here so a flag left from an earlier race cannot be mistaken for this one.
        allSetupsReceived_ = false;
        if (link_.CountActivePeers() <= 1)
        {
            return true;
        }
        link_.BuildHeaderOnly(NetMsgType::MsgSetupRequest, kNetAllSlots);
        link_.StartRequest(NetMsgType::MsgSetupRequest, NetSessionLink::kRequestRetries);
    }
    const WaitEnd asked =
        link_.Wait([this] { return link_.AllActive(&NetPeer::exchangeAcked); }, false);
    {
        const Lock lock = link_.Locked();
        link_.ClearPending(NetMsgType::MsgSetupRequest);
        // A player who vanished after the line-up leaves the request unanswered long before
        // the watch drops him: the others race on, and he is waited for no longer once dropped.
        if (asked == WaitEnd::Failed)
        {
            link_.ForgetFailure();
        }
    }
    // A Failed wait carries on, since its failure was forgotten above; only Stopped gives up.
    if (asked == WaitEnd::Stopped)
    {
        return false;
    }
    // Esc ends only the wait: the set-ups that came go out.
    const WaitEnd collected =
        link_.Wait([this] { return link_.AllActive(&NetPeer::setupReceived); }, true);
    if (collected != WaitEnd::Done && collected != WaitEnd::Escaped)
    {
        return false;
    }
    const Lock lock = link_.Locked();
    // The acknowledgement flag is reused a third time, for the broadcast of all set-ups.
    link_.ClearFlag(&NetPeer::exchangeAcked);
    link_.peers[link_.ownSlot].exchangeAcked = true;
    NetSessionLink::SendBuffer& buffer = link_.BufferOf(NetMsgType::MsgAllBikeSetups);
    uint32_t count = 0;
    std::array<uint8_t, kBikeSetupBytes> setup{};
    // The blocks are numbered densely while each carries its own slot. For example, grid slots 0,
    // 4 and 9 give blocks 0, 1 and 2, and count ends at 3.
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (raceGrid_[slot] != 0)
        {
            link_.Race().GiveBikeSetup(slot, setup);
            WriteAllBikeSetupsBlock(buffer.bytes, count++, slot, setup);
        }
    }
    // The head is written last because only now is the count known, and the length follows from
    // it.
    WriteAllBikeSetupsHead(buffer.bytes, link_.HeaderFor(NetMsgType::MsgAllBikeSetups), count);
    buffer.length = AllBikeSetupsLength(count);
    // No wait follows: the broadcast keeps retrying after this returns.
    link_.StartRequest(NetMsgType::MsgAllBikeSetups, NetSessionLink::kRequestRetries);
    return true;
}

NetRaceExchange::WaitEnd NetRaceExchange::SendBikeSetup()
{
    const WaitEnd asked = link_.Wait([this] { return setupRequested_; }, true);
    if (asked != WaitEnd::Done)
    {
        return asked;
    }
    {
        const Lock lock = link_.Locked();
        // The request is consumed, so the flag is set again only by a later request.
        setupRequested_ = false;
        std::array<uint8_t, kBikeSetupBytes> setup{};
        link_.Race().GiveBikeSetup(link_.ownSlot, setup);
        NetSessionLink::SendBuffer& buffer = link_.BufferOf(NetMsgType::MsgBikeSetup);
        buffer.length =
            WriteBikeSetup(buffer.bytes, link_.HeaderFor(NetMsgType::MsgBikeSetup), setup);
        // Cleared before the send, so only an all-set-ups message that arrives after it ends the
        // wait.
        allSetupsReceived_ = false;
        link_.StartRequest(NetMsgType::MsgBikeSetup, NetSessionLink::kRequestRetries);
    }
    return link_.Wait([this] { return allSetupsReceived_; }, true);
}

NetRaceExchange::WaitEnd NetRaceExchange::StartRaceAsHost()
{
    {
        const Lock lock = link_.Locked();
        // Alone, the race starts at once, with nothing to send.
        if (link_.CountActivePeers() <= 1)
        {
            allReady_ = true;
            lockstep_.SetRaceStarted(true);
            return WaitEnd::Done;
        }
    }
    const WaitEnd end = link_.Wait([this] { return link_.AllActive(&NetPeer::ready); }, true);
    if (end != WaitEnd::Done)
    {
        return end;
    }
    // The local clock restarts at 0, the same value the start message carries.
    link_.Machine().ResetRaceClock(0);
    const Lock lock = link_.Locked();
    allReady_ = true;
    // The ready flags restart with only the own one set, as they were when this wait began.
    link_.ClearFlag(&NetPeer::ready);
    link_.peers[link_.ownSlot].ready = true;
    const NetPacketHeader header = link_.HeaderFor(NetMsgType::MsgRaceStart);
    WriteRaceStart(link_.BufferOf(NetMsgType::MsgRaceStart).bytes, header, 0);
    link_.StartRequest(NetMsgType::MsgRaceStart, NetSessionLink::kRequestRetries);
    // The race is marked started only after the start request is under way.
    lockstep_.SetRaceStarted(true);
    return WaitEnd::Done;
}

NetRaceExchange::WaitEnd NetRaceExchange::WaitForRaceStart()
{
    {
        const Lock lock = link_.Locked();
        // Cleared before the request, so that only an answer to this one sets it.
        readyAcknowledged_ = false;
        link_.BuildHeaderOnly(NetMsgType::MsgReadyToStart, kNetAllSlots);
        link_.StartRequest(NetMsgType::MsgReadyToStart, NetSessionLink::kRequestRetries);
    }
    // The first wait ends when the ready message is answered, and the second when the host's start
    // arrives in OnRaceStart.
    const WaitEnd ready = link_.Wait([this] { return readyAcknowledged_; }, false);
    if (ready != WaitEnd::Done)
    {
        return ready;
    }
    return link_.Wait([this] { return lockstep_.RaceStarted(); }, true);
}

void NetRaceExchange::RetireRider()
{
    const Lock lock = link_.Locked();
    allRetiresAcknowledged_ = false;
    link_.ClearFlag(&NetPeer::departureAcked);
    link_.peers[link_.ownSlot].departureAcked = true;
    // The rider is retired locally before anyone is told. The clock hold is recomputed because
    // this peer's retired flag has just changed.
    link_.Race().RetireRider(link_.ownSlot);
    link_.peers[link_.ownSlot].retired = true;
    lockstep_.ReevaluateClockHold();
    link_.BuildHeaderOnly(NetMsgType::MsgRiderRetire, kNetAllSlots);
    link_.StartRequest(NetMsgType::MsgRiderRetire, NetSessionLink::kRequestRetries);
}

void NetRaceExchange::SendRaceResult(const RaceResult& result)
{
    const Lock lock = link_.Locked();
    link_.ClearFlag(&NetPeer::resultAcked);
    link_.peers[link_.ownSlot].resultAcked = true;
    // When alone, the flags are set but no result is sent.
    if (link_.CountActivePeers() <= 1)
    {
        return;
    }
    WriteRaceResult(link_.BufferOf(NetMsgType::MsgRaceResult).bytes,
                    link_.HeaderFor(NetMsgType::MsgRaceResult), result);
    link_.StartRequest(NetMsgType::MsgRaceResult, NetSessionLink::kRequestRetries);
}

NetRaceExchange::WaitEnd NetRaceExchange::WaitForRaceResult()
{
    return link_.Wait([this] { return raceResultReceived_; }, true);
}

RaceResult NetRaceExchange::TakeRaceResult()
{
    const Lock lock = link_.Locked();
    // Taking the result consumes the flag, so WaitForRaceResult waits for the next race's result.
    raceResultReceived_ = false;
    return raceResult_;
}

void NetRaceExchange::ResetInputRings()
{
    const Lock lock = link_.Locked();
    // Between races the rings are primed again, retirements are cleared and the race stops.
    // raceStartTaken_ is cleared so the next start message counts.
    link_.PrimeInputRings();
    for (NetPeer& peer : link_.peers)
    {
        peer.retired = false;
    }
    lockstep_.SetRaceStarted(false);
    raceStartTaken_ = false;
}

uint32_t NetRaceExchange::RaceStartClockMs() const
{
    const Lock lock = link_.Locked();
    return raceStartClockMs_;
}

void NetRaceExchange::Reset()
{
    // This leaves readyAcknowledged_, raceResultReceived_, raceStartTaken_ and raceGrid_ as they
    // are.
    allReady_ = false;
    lockstep_.SetRaceStarted(false);
    lineupReceived_ = false;
    allSetupsReceived_ = false;
    setupRequested_ = false;
}

void NetRaceExchange::Snap(NetSessionSnapshot& snapshot) const
{
    snapshot.waitFlags = {allReady_, lockstep_.RaceStarted(), lineupReceived_, allSetupsReceived_,
                          setupRequested_};
    // Only positions 6, 7 and 8 of replyFlags are written here.
    snapshot.replyFlags[6] = readyAcknowledged_;
    snapshot.replyFlags[7] = raceResultReceived_;
    snapshot.replyFlags[8] = allRetiresAcknowledged_;
}

bool NetRaceExchange::Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    switch (static_cast<NetMsgType>(header.type))
    {
        case NetMsgType::MsgRaceLineup:
            OnRaceLineup(header, datagram);
            return true;
        case NetMsgType::MsgBikeSetup:
            OnBikeSetup(header, datagram);
            return true;
        case NetMsgType::MsgBikeSetupAck:
            link_.TakeAnswer(header, datagram, NetMsgType::MsgBikeSetup);
            return true;
        case NetMsgType::MsgAllBikeSetups:
            OnAllBikeSetups(header, datagram);
            return true;
        case NetMsgType::MsgSetupRequest:
            OnSetupRequest(header, datagram);
            return true;
        case NetMsgType::MsgReadyToStart:
            OnReadyToStart(header, datagram);
            return true;
        case NetMsgType::MsgReadyToStartAck:
            // The flag is set only when TakeAnswer accepts this as the answer to the pending ready
            // request.
            if (link_.TakeAnswer(header, datagram, NetMsgType::MsgReadyToStart))
            {
                readyAcknowledged_ = true;
            }
            return true;
        case NetMsgType::MsgRaceStart:
            OnRaceStart(header, datagram);
            return true;
        case NetMsgType::MsgRaceResult:
            OnRaceResult(header, datagram);
            return true;
        case NetMsgType::MsgRiderRetire:
            OnRiderRetire(header, datagram);
            return true;
        default:
            // Message types handled by neither switch return false.
            return TakeAcknowledgement(header, datagram);
    }
}

// The players' acknowledgements. The exchange before a race shares one flag among three
// requests; their acknowledgements count only while their own request is under way, so that a
// late answer to the line-up cannot stand for an answer to the set-up request that follows it.
bool NetRaceExchange::TakeAcknowledgement(const NetPacketHeader& header,
                                          std::span<const uint8_t> datagram)
{
    using T = NetMsgType;
    using Acknowledgement = NetSessionLink::Acknowledgement;
    switch (static_cast<NetMsgType>(header.type))
    {
        case T::MsgRaceLineupAck:
            link_.TakeAcknowledgement(
                header, datagram, Acknowledgement{&NetPeer::exchangeAcked, T::MsgRaceLineup, true});
            return true;
        case T::MsgSetupRequestAck:
            link_.TakeAcknowledgement(
                header, datagram,
                Acknowledgement{&NetPeer::exchangeAcked, T::MsgSetupRequest, true});
            return true;
        case T::MsgAllBikeSetupsAck:
            link_.TakeAcknowledgement(
                header, datagram,
                Acknowledgement{&NetPeer::exchangeAcked, T::MsgAllBikeSetups, true});
            return true;
        case T::MsgRaceResultAck:
            link_.TakeAcknowledgement(header, datagram,
                                      Acknowledgement{&NetPeer::resultAcked, T::MsgRaceResult});
            return true;
        case T::MsgPeerReady:
            // A ready message is tied to no request type, so it counts whenever it arrives.
            link_.TakeAcknowledgement(header, datagram, Acknowledgement{&NetPeer::ready});
            return true;
        case T::MsgRiderRetireAck:
            if (link_.TakeAcknowledgement(
                    header, datagram, Acknowledgement{&NetPeer::departureAcked, T::MsgRiderRetire}))
            {
                allRetiresAcknowledged_ = true;
            }
            return true;
        default:
            return false;
    }
}

void NetRaceExchange::OnRaceLineup(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<RaceLineup> lineup = ParseRaceLineup(datagram);
    if (!lineup || !link_.FromHost(header))
    {
        return;
    }
    // Only the first copy of a line-up is applied: it adopts the host's peer addresses and states
    // and the grid.
    if (!lineupReceived_)
    {
        for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
        {
            link_.peers[slot].address = lineup->peers[slot].address;
            link_.peers[slot].state = static_cast<NetPeerState>(lineup->peers[slot].state);
        }
        link_.Race().TakeLineup(*lineup);
        raceGrid_ = lineup->gridPlusOne;
        lineupReceived_ = true;
    }
    // Answered again when it comes twice: the first answer may have been lost.
    NetSessionLink::SendBuffer& buffer = link_.BufferOf(NetMsgType::MsgRaceLineupAck);
    buffer.length = WriteAddressMessage(buffer.bytes, link_.HeaderFor(NetMsgType::MsgRaceLineupAck),
                                        link_.ownAddress);
    link_.Send(NetMsgType::MsgRaceLineupAck);
}

void NetRaceExchange::OnBikeSetup(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const auto setup = ParseBikeSetup(datagram);
    // Set-ups are taken only from active senders, and each one, repeats included, is acknowledged
    // to its sender.
    NetPeer* sender = link_.ActiveSender(header);
    if (!setup || sender == nullptr)
    {
        return;
    }
    link_.Race().TakeBikeSetup(header.sender, *setup);
    sender->setupReceived = true;
    link_.Answer(NetMsgType::MsgBikeSetupAck, header.sender);
}

void NetRaceExchange::OnAllBikeSetups(const NetPacketHeader& header,
                                      std::span<const uint8_t> datagram)
{
    const std::optional<AllBikeSetupsView> setups = AllBikeSetupsView::Parse(datagram);
    if (!setups || !link_.FromHost(header))
    {
        return;
    }
    // Each block is applied to the slot it names, not to its position in the message.
    for (size_t block = 0; block < setups->Count(); ++block)
    {
        link_.Race().TakeBikeSetup(setups->Slot(block), setups->Setup(block));
    }
    allSetupsReceived_ = true;
    link_.Answer(NetMsgType::MsgAllBikeSetupsAck, kNetAllSlots);
}

void NetRaceExchange::OnSetupRequest(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    // A message of the header alone must have exactly its type's length.
    if (HasFixedLength(datagram, NetMsgType::MsgSetupRequest) && link_.FromHost(header))
    {
        setupRequested_ = true;
        link_.Answer(NetMsgType::MsgSetupRequestAck, kNetAllSlots);
    }
}

void NetRaceExchange::OnReadyToStart(const NetPacketHeader& header,
                                     std::span<const uint8_t> datagram)
{
    NetPeer* sender = link_.ActiveSender(header);
    if (sender != nullptr && HasFixedLength(datagram, NetMsgType::MsgReadyToStart))
    {
        // The sender's ready flag is what StartRaceAsHost waits on for every active peer.
        sender->ready = true;
        link_.Answer(NetMsgType::MsgReadyToStartAck, header.sender);
    }
}

void NetRaceExchange::OnRaceStart(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    // Only the first start of a race counts: a repeated one carries a later clock.
    const std::optional<uint32_t> clockMs = ParseRaceStart(datagram);
    if (clockMs && link_.FromHost(header) && !raceStartTaken_)
    {
        raceStartTaken_ = true;
        lockstep_.SetRaceStarted(true);
        raceResultReceived_ = false;
        raceStartClockMs_ = *clockMs;
    }
}

void NetRaceExchange::OnRaceResult(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<RaceResult> result = ParseRaceResult(datagram);
    // Every grid slot must be placed. For example, a grid of 5 nonzero entries accepts only a
    // result that places 5 riders.
    const auto racing = static_cast<uint32_t>(std::count_if(
        raceGrid_.begin(), raceGrid_.end(), [](uint8_t place) { return place != 0; }));
    if (!result || !link_.FromHost(header) || !PlacesEveryRider(*result, racing))
    {
        return;
    }
    raceResult_ = *result;
    link_.Race().TakeRaceResult(*result);
    raceResultReceived_ = true;
    // The race is over: what comes next belongs to the next race. The host sends its line-up
    // only once every player has this result, and none of the old race's is re-sent by then.
    lineupReceived_ = false;
    setupRequested_ = false;
    link_.Answer(NetMsgType::MsgRaceResultAck, kNetAllSlots);
}

void NetRaceExchange::OnRiderRetire(const NetPacketHeader& header,
                                    std::span<const uint8_t> datagram)
{
    // Any known sender gets the acknowledgement, but only an active one changes the race.
    NetPeer* sender = link_.AnySender(header);
    if (sender == nullptr || !HasFixedLength(datagram, NetMsgType::MsgRiderRetire))
    {
        return;
    }
    // The race is told only while the rider is still racing, so a repeated retirement does nothing
    // there.
    if (sender->IsActive() && link_.Race().IsRiderRacing(header.sender))
    {
        link_.Race().RetireRider(header.sender);
    }
    // The retired flag is set once, and the clock hold is recomputed only on that change.
    if (sender->IsActive() && !sender->retired)
    {
        sender->retired = true;
        lockstep_.ReevaluateClockHold();
    }
    // Answered also when the rider is out already: the first answer may have been lost.
    link_.Answer(NetMsgType::MsgRiderRetireAck, header.sender);
}
