/*
 * Keeps the found-server list. Start clears it and names the ports to probe, and Take fills a
 * port's entry from the first answer that reaches it.
 */
#include "net/ServerSearch.h"

ServerSearch::ServerSearch()
{
    Clear();
}

void ServerSearch::Clear()
{
    for (size_t entry = 0; entry < entries_.size(); ++entry)
    {
        entries_[entry] = ServerListEntry{};
        // Entry i probes port kNetFirstProbePort + i, so a full search lists the ports in order.
        entries_[entry].probePort = static_cast<uint16_t>(kNetFirstProbePort + entry);
    }
}

std::vector<uint16_t> ServerSearch::Start(std::optional<uint16_t> onePort)
{
    Clear();
    if (onePort)
    {
        // Only the first entry takes the chosen port; the others keep their probe ports.
        entries_[0].probePort = *onePort;
        return {*onePort};
    }
    std::vector<uint16_t> ports;
    for (const ServerListEntry& entry : entries_)
    {
        ports.push_back(entry.probePort);
    }
    return ports;
}

bool ServerSearch::Take(uint16_t port, const ServerInfo& info)
{
    for (ServerListEntry& entry : entries_)
    {
        // An entry whose sessionState is no longer -1 already has its host, so a second answer on
        // that port is refused.
        if (entry.probePort != port || entry.sessionState != -1)
        {
            continue;
        }
        entry.hostAddress = info.hostAddress;
        entry.sessionState = info.sessionState;
        entry.serverName = info.serverName;
        entry.settings = info.settings;
        entry.circuits = info.circuits;
        // Clear does not reset this count, so it keeps rising across searches.
        ++found_;
        return true;
    }
    return false;
}
