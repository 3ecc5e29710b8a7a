#pragma once

// The lobby's side of a machine's network session: finding a server or a free port, joining,
// names, slots, rider choices, the rosters and the start of the session's races, with the
// handlers of their messages. Main thread, but for the handlers; each operation that talks to
// other machines waits with the message pump until it is answered.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "net/HostHandOver.h"
#include "net/NetLobbyMessages.h"
#include "net/NetSessionLink.h"
#include "net/NetSessionSnapshot.h"
#include "net/ServerSearch.h"

class NetSessionLobby
{
public:
    static constexpr uint32_t kSearchRetries = 3;

    explicit NetSessionLobby(NetSessionLink& link) : link_(link) {}

    // Client: asks the host to take this machine in. True when accepted: the player's rider,
    // the settings record and the race variables then follow the host.
    bool Join();
    // Client: probes the settings' port, or all eight probe ports, for servers; returns how
    // many answered (at most one per port).
    uint32_t SearchServers(uint32_t portCount);
    // Host: the first of the settings' port, or of the eight probe ports, on which no host
    // answers; the session's port stays there. False when all are taken or a socket failed.
    bool FindFreePort(uint32_t portCount);
    // Host: a session runs on its port from now on.
    void OpenLobby();
    // Sends the settings' player name to the host (re-sent until acknowledged).
    void SendPlayerName();
    // Client: asks for another slot; the granted slot, or nothing when refused or unanswered.
    std::optional<uint32_t> RequestSlotChange(uint32_t slot);
    // Moves this machine's player to another slot: a client asks the host, the host moves
    // itself unless a player holds the slot. False when nothing changed.
    bool MoveToSlot(uint32_t slot);
    // Client: tells the host the rider and ride aids chosen; true once acknowledged.
    bool SendRiderChoice();
    // Client: whether the host's session is still open (it then forgets this machine's
    // readiness); nothing when unanswered.
    std::optional<bool> QuerySessionOpen();
    // Host: its own readiness, as a client's rider choice sets it.
    void SetOwnReady(bool ready);
    // Host: starts the session's races once every player is ready; false (still in the
    // lobby) while one is not.
    bool StartSession();
    // Host: the rosters to every client.
    void SendPlayerRoster();
    void SendRiderRoster();
    void SetRiderName(uint32_t slot, std::string_view name);

    // What the lobby pages read; each takes the lock.
    std::array<ServerListEntry, kNetProbePorts> ServerList() const;
    LobbyRoster CurrentLobbyRoster() const;
    uint32_t RostersReceived() const;
    uint32_t RiderListsReceived() const;
    uint32_t ServersFound() const;

    // Under the lock: the host's rosters to every client.
    void SendPlayerRosterLocked();
    // Under the lock, host, now and then: a host that moved tells the clients again where it
    // went, from the slots they may still know it by.
    void RepeatHostHandOverLocked();
    // Under the lock: the rider roster is empty, and the host has not moved.
    void Reset()
    {
        lobbyRoster_.count = 0;
        handOver_.Reset();
    }
    // Under the lock: handles the lobby's messages and their answers; false for any other.
    bool Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    // Under the lock.
    void Snap(NetSessionSnapshot& snapshot) const;

private:
    using WaitEnd = NetSessionLink::WaitEnd;
    enum class ProbeEnd
    {
        Answered,      // a host answered on the port
        NoAnswer,      // the query's re-sends ran out
        SocketFailed,  // no socket on the port
        Stopped,       // the window quits or the session was aborted
    };
    ProbeEnd ProbePort(uint16_t port, uint32_t retries);
    std::vector<uint16_t> PortsToProbe(uint32_t portCount);
    void SendRiderRosterLocked();
    void BuildRiderRoster(NetMsgType type);
    // A player's record, name and choices go to another slot; the old slot is left empty
    // with the computer's name.
    void MoveRecord(uint32_t from, uint32_t to);
    PlayerRoster CurrentPlayerRoster() const;
    void SendFromFormerHostSlots(const PlayerRoster& roster);

    void OnJoinRequest(std::span<const uint8_t> datagram);
    bool TakeJoiner(const JoinRequest& request, uint32_t& slot);
    void SendJoinAccept(uint32_t requester, uint32_t slot);
    void OnJoinAccept(std::span<const uint8_t> datagram);
    void OnJoinReject(std::span<const uint8_t> datagram);
    void OnRejoinRequest(std::span<const uint8_t> datagram);
    void OnRejoinAnswer(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnPlayerRoster(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnPlayerName(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnSlotChangeRequest(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnSlotChangeReply(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnRiderChoice(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnSessionQuery(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnSessionReply(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnLobbyRoster(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnServerQuery(std::span<const uint8_t> datagram);
    void OnServerInfo(std::span<const uint8_t> datagram);

    NetSessionLink& link_;

    // The reply flags of the main thread's requests.
    bool joinAccepted_ = false;
    bool rejoinAccepted_ = false;
    bool slotChangeAnswered_ = false;
    int32_t grantedSlot_ = -1;
    bool nameAcknowledged_ = false;
    bool choiceAcknowledged_ = false;
    bool sessionReplied_ = false;
    bool sessionOpen_ = false;

    uint32_t rostersReceived_ = 0;
    uint32_t riderListsReceived_ = 0;
    ServerSearch servers_;
    LobbyRoster lobbyRoster_;
    uint32_t hostAddress_ = 0;
    JoinAccept joined_;  // what the host announced when it took this machine in
    struct SlotMove
    {
        uint32_t from = kNetSlotCount;
        uint32_t to = kNetSlotCount;
    };
    SlotMove lastSlotMove_;  // the host's last granted slot change
    HostHandOver handOver_;
};
