#pragma once

// How the host of a lobby moves itself to another slot while its clients take the host's
// messages only from the slot they know it by. The host tells of its move from there: for a
// while after each move its player roster goes out from every slot it has left as well, and a
// client that hears from its known host slot a roster that gives that slot up follows the host
// to the slot the roster shows it on. A roster from any other slot moves nothing.

#include <array>
#include <cstdint>
#include <optional>

#include "net/NetLobbyMessages.h"
#include "net/NetPeer.h"

// The host's side. Under the session's lock.
class HostHandOver
{
public:
    // As long as a client waits for a host it does not hear before it gives the host up.
    static constexpr uint32_t kTellingMs = 10000;

    void Moved(uint32_t from, uint32_t to, uint32_t nowMs);
    // A bit per slot the host's rosters go out from besides its own: the slots it left within
    // the telling time that no player has taken since.
    uint32_t FormerSlots(const std::array<NetPeer, kNetSlotCount>& peers, uint32_t nowMs);
    void Reset() { formerSlots_ = 0; }

private:
    uint32_t formerSlots_ = 0;  // a bit per slot
    uint32_t tellingEndMs_ = 0;
};

// The client's side: where a roster from the known host slot shows the host moved to. Nothing
// unless the roster gives the host slot up; then the one slot that became a player's, or, when
// others came at the same time, the one among them under the host's name.
std::optional<uint32_t> HostSlotAfterRoster(const PlayerRoster& roster, uint32_t hostSlot,
                                            uint32_t ownSlot,
                                            const std::array<NetPeer, kNetSlotCount>& peers,
                                            const NetName& hostName);
