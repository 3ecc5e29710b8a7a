/*
 * Runs the lobby side of a network session for the menu: hosting, searching, joining, naming, slot
 * and rider choice, and leaving. Each path that starts the session shuts it down again when a
 * later step fails. Update is called repeatedly; it notices new player rosters and rider lists by
 * comparing the session's receive counters with the counts last seen, then refreshes the cached
 * players_ and riders_.
 */
#include "net/NetLobby.h"

uint32_t NetLobby::PortCount() const
{
    return ChosenPort(machine_.Settings()) ? 1 : static_cast<uint32_t>(kNetProbePorts);
}

bool NetLobby::StartHosting()
{
    session_.SetHost(true);
    // A session that is still active is closed before it is started again as host.
    if (session_.IsActive())
    {
        session_.Shutdown();
    }
    const NetSessionSettings settings = ReadNetSessionSettings(machine_.Settings());
    // The session's delay is two above the setting, so a setting of 1 runs at 3.
    session_.SetInputDelay(settings.inputDelaySetting + 2);
    if (!session_.Startup())
    {
        session_.Shutdown();
        return false;
    }
    // The machine keeps the settings only once Startup has succeeded.
    machine_.TakeSessionSettings(settings);
    session_.SetActive(true);
    session_.ClearSessionsClosed();
    if (!session_.Lobby().FindFreePort(PortCount()))
    {
        session_.Shutdown();
        return false;
    }
    session_.Lobby().OpenLobby();
    return true;
}

std::vector<LobbyServerRow> NetLobby::SearchServers()
{
    std::vector<LobbyServerRow> rows;
    session_.SetHost(false);
    if (!session_.Startup())
    {
        session_.Shutdown();
        return rows;
    }
    session_.SetActive(true);
    session_.Lobby().SearchServers(PortCount());
    for (const ServerListEntry& entry : session_.ServerList())
    {
        // Only states 0 and 1 are listed. State 1 becomes the row's running flag, which JoinServer
        // refuses, and the session is shut down after the search.
        if (entry.sessionState == 0 || entry.sessionState == 1)
        {
            rows.push_back({entry.probePort, entry.serverName, entry.sessionState == 1,
                            entry.settings, entry.circuits});
        }
    }
    session_.Shutdown();
    return rows;
}

bool NetLobby::JoinServer(const LobbyServerRow& server)
{
    if (server.running)
    {
        return false;
    }
    session_.SetHost(false);
    if (!session_.Startup())
    {
        session_.Shutdown();
        return false;
    }
    session_.SetActive(true);
    session_.ClearSessionsClosed();
    session_.SetPort(server.port);
    if (!session_.OpenSocket() || !session_.Lobby().Join())
    {
        session_.Shutdown();
        return false;
    }
    session_.ClearAborted();
    // What came before the page asks: the rosters sent when the host took this machine in.
    rostersSeen_ = session_.RostersReceived();
    riderListsSeen_ = session_.RiderListsReceived();
    RefreshPlayers();
    riders_ = session_.CurrentLobbyRoster();
    return true;
}

void NetLobby::SubmitPlayerName()
{
    if (!session_.IsHost())
    {
        session_.Lobby().SendPlayerName();
        return;
    }
    // Nobody would answer the host's own name: it names its rider and tells the clients.
    session_.Lobby().SetRiderName(session_.OwnSlot(), machine_.Settings().PlayerName());
    session_.Lobby().SendPlayerRoster();
}

bool NetLobby::ChangeSlot(uint32_t slot)
{
    return session_.Lobby().MoveToSlot(slot);
}

bool NetLobby::ConfirmRider()
{
    if (!session_.IsHost())
    {
        return session_.Lobby().SendRiderChoice();
    }
    session_.Lobby().SetOwnReady(true);
    session_.Lobby().SendRiderRoster();
    return true;
}

bool NetLobby::WithdrawRider()
{
    if (!session_.IsHost())
    {
        // A client returns whether the host answers that the session is open, and false when no
        // answer comes.
        return session_.Lobby().QuerySessionOpen().value_or(false);
    }
    session_.Lobby().SetOwnReady(false);
    session_.Lobby().SendRiderRoster();
    return true;
}

bool NetLobby::StartSession()
{
    return session_.Lobby().StartSession();
}

void NetLobby::Leave()
{
    // A host closes the session, while a client leaves only when its session is still active. Both
    // then shut down.
    if (session_.IsHost())
    {
        session_.CloseSession();
    }
    else if (session_.IsActive())
    {
        session_.Leave();
    }
    session_.Shutdown();
}

bool NetLobby::Update()
{
    // Returning false tells the caller the session is over. The flags are cleared so the next
    // session does not start with them set.
    if (session_.SessionsClosed() != 0 || session_.IsAborted())
    {
        Leave();
        session_.ClearSessionsClosed();
        // The lobby has taken the session's end: the game goes on without it, whatever the
        // player chooses next.
        session_.ClearAborted();
        return false;
    }
    if (session_.RostersReceived() != rostersSeen_)
    {
        rostersSeen_ = session_.RostersReceived();
        RefreshPlayers();
    }
    if (session_.RiderListsReceived() != riderListsSeen_)
    {
        riderListsSeen_ = session_.RiderListsReceived();
        riders_ = session_.CurrentLobbyRoster();
    }
    return true;
}

void NetLobby::RefreshPlayers()
{
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        // Only the exact Player state counts as a player here, and a name is kept for every slot.
        players_[slot] = {session_.RiderName(slot),
                          session_.PeerState(slot) == NetPeerState::Player};
    }
}
