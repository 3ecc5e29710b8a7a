/*
 * Collects the riders' state blocks of one step into a buffer sized for the longest state check.
 * On Take it writes the head and hands out only the bytes up to the highest entry added.
 */
#include "net/HostStateCheck.h"

#include <algorithm>
#include <utility>

#include "net/NetMsgType.h"
#include "net/NetRaceMessages.h"

HostStateCheck::HostStateCheck() : message_(MaxNetMsgLength(NetMsg(NetMsgType::MsgStateCheck))) {}

void HostStateCheck::Add(uint32_t tick, uint32_t rider, uint32_t index,
                         std::span<const uint8_t, kStateBlockBytes> block)
{
    if (rider >= kNetSlotCount || index >= kNetSlotCount)
    {
        return;
    }
    // A different tick resets the highest entry, so the length Take returns counts only entries
    // added for the new step.
    if (tick != tick_)
    {
        tick_ = tick;
        highest_ = -1;
    }
    WriteStateCheckEntry(message_, index, rider, block);
    highest_ = std::max(highest_, static_cast<int32_t>(index));
}

std::span<const uint8_t> HostStateCheck::Take(const NetPacketHeader& header)
{
    if (highest_ < 0)
    {
        return {};
    }
    // Resetting to -1 makes a second Take without an Add in between return empty.
    const auto highest = static_cast<uint32_t>(std::exchange(highest_, -1));
    WriteStateCheckHead(message_, header, tick_, highest);
    return std::span(message_).first(StateCheckLength(highest));
}
