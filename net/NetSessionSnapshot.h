#pragma once

// What a test compares to see that a datagram changed nothing: every value of a machine's
// network session but the last-heard times and the input rings. Each part of the session fills
// in its own.

#include <array>
#include <cstdint>

#include "net/NetLobbyMessages.h"
#include "net/NetPeer.h"
#include "net/NetRaceMessages.h"
#include "net/NetSessionLink.h"
#include "net/ServerSearch.h"

struct NetSessionSnapshot
{
    struct Peer
    {
        uint32_t address;
        NetPeerState state;
        std::array<bool, 5> flags;
        uint32_t reserved;
        bool operator==(const Peer&) const = default;
    };
    std::array<Peer, kNetSlotCount> peers;
    std::array<NetName, kNetSlotCount> riderNames;
    std::array<uint32_t, kNetSlotCount> riderChoices;
    std::array<std::array<bool, 3>, kNetSlotCount> rideAids;
    std::array<bool, 5> waitFlags;
    std::array<bool, 9> replyFlags;
    std::array<uint32_t, 4> counters;
    NetSessionState sessionState;
    bool aborted;
    uint32_t ownSlot, hostSlot, hostAddress, inputDelay, pendingType, failedType, errorCode;
    int32_t retriesLeft, grantedSlot;
    LobbyRoster lobbyRoster;
    std::array<ServerListEntry, kNetProbePorts> serverList;
    HostStatus hostStatus;
    bool operator==(const NetSessionSnapshot&) const = default;
};
