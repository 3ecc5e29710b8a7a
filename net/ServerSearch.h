#pragma once

// The servers a search found: one entry per probe port, filled by the first host that answers
// the query on it.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/NetLobbyMessages.h"
#include "net/NetPacket.h"
#include "net/NetSettings.h"

// One of the eight servers a search can list, one per probe port.
struct ServerListEntry
{
    uint16_t probePort = 0;
    uint32_t hostAddress = 0;
    int32_t sessionState = -1;  // -1 = nobody answered on this port
    NetName serverName;
    ServerSettings settings;
    std::array<int8_t, kNetCalendarEntries> circuits{};

    bool operator==(const ServerListEntry&) const = default;
};

class ServerSearch
{
public:
    using Entries = std::array<ServerListEntry, kNetProbePorts>;

    ServerSearch();

    // Empties the list for a new search and returns the ports to probe: `onePort` alone, listed
    // in the first entry, or else every probe port.
    std::vector<uint16_t> Start(std::optional<uint16_t> onePort);
    // A host's answer to the query on `port` fills the port's entry; false when the entry has
    // its answer already.
    bool Take(uint16_t port, const ServerInfo& info);

    // Counts every answer taken since the machine started: a search waits for it to change.
    uint32_t Found() const { return found_; }
    const Entries& List() const { return entries_; }

private:
    void Clear();

    Entries entries_;
    uint32_t found_ = 0;
};
