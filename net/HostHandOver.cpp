/*
 * On the host, tracks the slots it still sends rosters from after moving. On a client, finds the
 * slot a roster shows the host on. Moved records each move, and FormerSlots runs before each
 * roster goes out: it empties the set once the telling time has passed and drops any slot an
 * active peer now holds.
 */
#include "net/HostHandOver.h"

namespace
{
constexpr uint32_t Bit(uint32_t slot)
{
    return uint32_t{1} << slot;
}

bool IsPlayer(int8_t state)
{
    return state >= static_cast<int8_t>(NetPeerState::Player);
}
}  // namespace

void HostHandOver::Moved(uint32_t from, uint32_t to, uint32_t nowMs)
{
    // Every move restarts the telling time for all slots left so far.
    formerSlots_ = (formerSlots_ | Bit(from)) & ~Bit(to);
    tellingEndMs_ = nowMs + kTellingMs;
}

uint32_t HostHandOver::FormerSlots(const std::array<NetPeer, kNetSlotCount>& peers, uint32_t nowMs)
{
    // The signed difference keeps this test right across a wrap of the millisecond clock: an end
    // of 16 and a now of 0xFFFFFFF0 give -32, which is still within the time.
    if (static_cast<int32_t>(nowMs - tellingEndMs_) >= 0)
    {
        formerSlots_ = 0;
    }
    // A player's slot is that player's voice: the host no longer speaks from it.
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (peers[slot].IsActive())
        {
            formerSlots_ &= ~Bit(slot);
        }
    }
    return formerSlots_;
}

std::optional<uint32_t> HostSlotAfterRoster(const PlayerRoster& roster, uint32_t hostSlot,
                                            uint32_t ownSlot,
                                            const std::array<NetPeer, kNetSlotCount>& peers,
                                            const NetName& hostName)
{
    if (hostSlot >= kNetSlotCount || IsPlayer(roster.states[hostSlot]))
    {
        return std::nullopt;
    }
    uint32_t newcomers = 0;
    uint32_t namesakes = 0;
    std::optional<uint32_t> newcomer;
    std::optional<uint32_t> namesake;
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (slot == ownSlot || !IsPlayer(roster.states[slot]) || peers[slot].IsActive())
        {
            continue;
        }
        ++newcomers;
        newcomer = slot;
        if (roster.names[slot] == hostName)
        {
            ++namesakes;
            namesake = slot;
        }
    }
    // A single newcomer is taken as the host. Among several newcomers, the name decides only when
    // exactly one of them matches.
    if (newcomers == 1)
    {
        return newcomer;
    }
    return namesakes == 1 ? namesake : std::nullopt;
}
