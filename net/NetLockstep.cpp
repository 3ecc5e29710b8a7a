/*
 * Carries the running race's traffic. The timer thread sends this machine's inputs ahead of the
 * clock by the input delay and asks for frames other players have not delivered. The host's main
 * thread fills and broadcasts the state check of each step. Dispatch routes the three incoming
 * race messages to their handlers. The public entry points take the link lock, while
 * ReevaluateClockHold and the handlers run under a lock already held. A received frame can release
 * the clock hold that a missing one set.
 */
#include "net/NetLockstep.h"

#include "net/NetRaceMessages.h"

void NetLockstep::SendInputFrames()
{
    const NetSessionLink::Lock lock = link_.Locked();
    if (!RaceStarted())
    {
        return;
    }
    // The newest frame sent is the current tick plus the delay less one. For example, at tick 100
    // with a delay of 3, frames 100..102 go out.
    SendOwnInputs(link_.Machine().InputTick() + link_.inputDelay - 1);
}

void NetLockstep::RequestMissingInputs()
{
    const NetSessionLink::Lock lock = link_.Locked();
    if (!RaceStarted())
    {
        return;
    }
    // The awaited frame moves on first, so the clock hold and the requests both concern the next
    // tick.
    const uint32_t next = link_.Machine().InputTick() + 1;
    inputs_.Await(next);
    link_.Machine().SetClockHold(RequestFrameFromMissing(next));
}

void NetLockstep::RepeatInputRequests(uint32_t frame)
{
    const NetSessionLink::Lock lock = link_.Locked();
    if (!RaceStarted())
    {
        return;
    }
    // Unlike RequestMissingInputs, this leaves the awaited frame where it is and only asks again.
    link_.Machine().SetClockHold(RequestFrameFromMissing(frame));
}

void NetLockstep::AddStateCheckRider(uint32_t tick, uint32_t rider, uint32_t index,
                                     std::span<const uint8_t, kStateBlockBytes> block)
{
    const NetSessionLink::Lock lock = link_.Locked();
    stateCheck_.Add(tick, rider, index, block);
}

void NetLockstep::SendStateCheck()
{
    const NetSessionLink::Lock lock = link_.Locked();
    // An empty span means no rider was added since the last check went out, so nothing is
    // broadcast.
    const std::span<const uint8_t> check =
        stateCheck_.Take(link_.HeaderFor(NetMsgType::MsgStateCheck));
    if (!check.empty())
    {
        link_.Broadcast(check);
    }
}

void NetLockstep::ReevaluateClockHold()
{
    // No lock is taken here: the callers already hold it.
    if (!RaceStarted())
    {
        return;
    }
    link_.Machine().SetClockHold(inputs_.AwaitedMissing());
}

bool NetLockstep::Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    switch (static_cast<NetMsgType>(header.type))
    {
        case NetMsgType::MsgInputFrames:
            OnInputFrames(header, datagram);
            return true;
        case NetMsgType::MsgInputResendRequest:
            OnInputResendRequest(datagram);
            return true;
        case NetMsgType::MsgStateCheck:
            OnStateCheck(header, datagram);
            return true;
        default:
            return false;
    }
}

void NetLockstep::SendOwnInputs(uint32_t newest)
{
    const std::span<const uint8_t> inputs =
        inputs_.OwnInputs(link_.HeaderFor(NetMsgType::MsgInputFrames), link_.ownSlot, newest);
    if (!inputs.empty())
    {
        link_.Broadcast(inputs);
    }
}

bool NetLockstep::RequestFrameFromMissing(uint32_t frame)
{
    // Each missing player gets a request of its own, with its slot passed into the header. The
    // result tells the callers whether to hold the clock.
    const RiderSet missing = inputs_.MissingFrame(frame);
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if ((missing & RiderBit(slot)) == 0)
        {
            continue;
        }
        WriteInputResendRequest(
            link_.BufferOf(NetMsgType::MsgInputResendRequest).bytes,
            link_.HeaderFor(NetMsgType::MsgInputResendRequest, static_cast<uint8_t>(slot)), frame);
        link_.Send(NetMsgType::MsgInputResendRequest);
    }
    return missing != 0;
}

void NetLockstep::OnInputFrames(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<InputFrames> frames = ParseInputFrames(datagram);
    NetPeer* sender = link_.ActiveSender(header);
    // Frames that fail to parse, or that come from a sender who is not active, are dropped without
    // an answer.
    if (!frames || sender == nullptr)
    {
        return;
    }
    // The hold is recomputed only when Take reports that the frames changed something.
    if (inputs_.Take(*sender, *frames))
    {
        ReevaluateClockHold();
    }
}

void NetLockstep::OnInputResendRequest(std::span<const uint8_t> datagram)
{
    // Silent when this machine does not hold the frame: it has nothing to give.
    if (const std::optional<uint32_t> frame = ParseInputResendRequest(datagram))
    {
        // The answer is a broadcast of the frames ending at the asked one, so every player gets
        // them, not only the asker.
        SendOwnInputs(*frame);
    }
}

void NetLockstep::OnStateCheck(const NetPacketHeader& header, std::span<const uint8_t> datagram)
{
    const std::optional<StateCheckView> check = StateCheckView::Parse(datagram);
    // Only the host's check is passed to the race; a check from anyone else is ignored.
    if (check && link_.FromHost(header))
    {
        link_.Race().TakeStateCheck(*check);
    }
}
