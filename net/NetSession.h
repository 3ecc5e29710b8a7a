#pragma once

// One machine's network session: everything network play keeps, in one object, so that a test
// can run several machines in one process; the game's is g_net.
//
// There is no server program. One player's machine hosts the session and the others join it;
// every datagram is broadcast on the session's port, names its sender's slot (the rider it
// plays) and, where it matters, its target, and each machine ignores what is not meant for it.
// A request that awaits an answer is re-sent by the timer tick until it is answered or its
// re-sends run out; at most one is pending at a time, and starting one abandons the other.
//
// Threads: the receive loop, the re-sends, the host's watch and the input exchange run on the
// 2 ms timer thread (Receive, CountDownTimers, ResendPending, CheckTimeouts, and the input
// calls); everything else on the main thread. One lock keeps the session's state whole between
// them. It is never held across a pass of the message pump (the scripted machine runs the
// timer tick inside it), nor while the machine resets the race clock; the timer tick may hold
// the race clock's lock when it calls in.
//
// The session owns its parts and keeps the entry points: the link they share (the lock, the
// socket, the pending request and its waits, the seat and the slots), the lobby, the race
// exchange around each race and the running race's lock-step. It hands each datagram to its
// part, watches the players (host) or the host (client), and leaves or closes the session,
// also when a player backs out of a wait with Esc.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "net/NetLinks.h"
#include "net/NetLockstep.h"
#include "net/NetRaceExchange.h"
#include "net/NetSessionLink.h"
#include "net/NetSessionLobby.h"
#include "net/NetSessionSnapshot.h"
#include "platform/DatagramNetwork.h"

// Why a session ended for this machine (besides a refused join's reason).
inline constexpr uint32_t kNetErrorDropped = 400;   // the host dropped this machine
inline constexpr uint32_t kNetErrorHostLost = 500;  // nothing heard from the host

class OutputWindow;

class NetSession
{
public:
    static constexpr uint32_t kRequestRetries = NetSessionLink::kRequestRetries;
    static constexpr uint32_t kSearchRetries = NetSessionLobby::kSearchRetries;
    static constexpr uint32_t kSilentMs = 2000;
    static constexpr uint32_t kDropMs = 10000;
    static constexpr int32_t kStatusIntervalMs = 500;
    static constexpr uint32_t kReceivesPerTick = NetSessionLink::kReceivesPerTick;

    NetSession();
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // The machine, race and network the session works with; all three must outlive it or
    // the next Attach. The game window attaches the game's (the window's message pump is the
    // one every wait runs). Main thread, with no network play on.
    void Attach(NetMachine& machine, NetRace& race, DatagramNetwork& network);
    void Detach();

    // The game window, whose messages every wait of the session pumps and whose quit flag
    // ends the wait; set once by the window.
    void SetWindow(OutputWindow* window) { window_ = window; }
    OutputWindow* Window() const { return window_; }

    // --- Role and switches (main thread) ---------------------------------------------------
    void SetHost(bool host);
    bool IsHost() const;
    // Network play is on: the timer tick runs the session's steps.
    void SetActive(bool active) { active_.store(active, std::memory_order_relaxed); }
    bool IsActive() const { return active_.load(std::memory_order_relaxed); }
    // Input steps between sampling an input and the simulation step that uses it.
    void SetInputDelay(uint32_t frames);
    uint32_t InputDelay() const;
    void SetPort(uint16_t portValue);
    uint16_t Port() const;

    // --- Start and end (main thread) --------------------------------------------------------
    // Finds the own address, takes the settings, empties the peer table (the host takes its
    // own slot) and leaves no session. False when the machine has no address.
    bool Startup();
    // (Re)opens the socket on the current port. False when it cannot be opened.
    bool OpenSocket();
    // Network play off, no session, socket closed.
    void Shutdown();
    // Empties the peer table, the wait flags and the lobby roster; primes every input ring.
    void ResetPeers();
    // Primes every input ring for a race (frames below the input delay present, with no
    // input) and clears the previous race's start. The line-up and set-up request of the next
    // race may have come already: they stay (a client forgets the old ones with the result).
    void ResetInputRings();

    // --- Timer thread -----------------------------------------------------------------------
    // Takes and handles up to kReceivesPerTick waiting datagrams.
    void Receive();
    // The re-send and host-status countdowns lose ms.
    void CountDownTimers(int32_t ms);
    // Re-sends the pending request once its countdown has run out; when its re-sends are used
    // up the request has failed.
    void ResendPending();
    // The host's watch over silent players and its status; a client's watch over the host.
    void CheckTimeouts();
    // The lock-step input exchange of a running race: it comes with the race exchange, and
    // until then sends and asks for nothing.
    void SendInputFrames();
    void RequestMissingInputs();
    void RepeatInputRequests(uint32_t frame);
    // The input ring of a slot: the input step fills the own rider's, the receive loop the
    // others', the race reads them. Lock-free.
    InputRing& InputRingOf(uint32_t slot) { return link_.peers[slot].inputRing; }

    // --- State check (host, main thread, after each simulation step) --------------------------
    // Adds a rider's state block, as entry `index` from 0, to the state check of the step; a
    // new step starts a new check.
    void AddStateCheckRider(uint32_t tick, uint32_t rider, uint32_t index,
                            std::span<const uint8_t, kStateBlockBytes> block);
    // Broadcasts the check when a rider was added since the last one.
    void SendStateCheck();

    // --- Lobby (main thread; each waiting one runs the message pump until done) -----------
    // Joining, the server search, the slots, the riders chosen and the session's start.
    NetSessionLobby& Lobby() { return lobby_; }

    // --- Race exchange (main thread) --------------------------------------------------------
    // Host: builds the race's line-up (grid by points or at random, the players' rider
    // choices and ride aids, the start tick and the random table), hands it to its own race
    // and waits until every player has it. A host alone returns at once. False when a player
    // did not acknowledge it, or the session ended.
    bool SendRaceLineup(uint32_t raceStartTick);
    // Client: waits for the host's line-up. False when the session ended or the player backed
    // out with Esc (the session is then left).
    bool WaitForRaceLineup();
    // The player leaves the running race: the computer takes the own rider over, here and on
    // every other machine. Does not wait.
    void RetireRider();
    // Host: asks every player for its bike set-up, waits for them (Esc ends only that wait)
    // and sends every racing rider's set-up to all, without waiting for the answers. A host
    // alone returns at once. False when a player did not answer the request, or the session
    // ended.
    bool CollectBikeSetups();
    // Client: waits for the host's request, sends the own rider's set-up and waits for
    // everyone's. False when the session ended or the player backed out with Esc (the
    // session is then left).
    bool SendBikeSetup();
    // Host: the race's result to every client. Does not wait.
    void SendRaceResult(const RaceResult& result);
    // Client: waits for the host's result of the race. Nothing when the session ended or the
    // player backed out with Esc (the session is then left).
    std::optional<RaceResult> ReceiveRaceResult();

    // --- Race start (main thread) -----------------------------------------------------------
    // Host: waits for every player to be ready, restarts the race clock and starts the race.
    // False when the host backed out with Esc (the session is then closed) or left.
    bool StartRaceAsHost();
    // Client: reports ready and waits for the host's start. False when it failed or the
    // player backed out with Esc (the session is then left).
    bool WaitForRaceStart();

    // --- Leaving (main thread) --------------------------------------------------------------
    // Leaves the session, waiting for every player's acknowledgement. False when unanswered.
    bool Leave();
    // Host: ends the session for everyone. False when a client did not acknowledge.
    bool CloseSession();
    // The host closes the session, a client leaves it.
    void EndSession();

    // --- What the lobby, the race and tests read (any thread) ------------------------------
    NetSessionState SessionState() const;
    bool IsAborted() const;
    void ClearAborted();
    uint32_t ErrorCode() const;
    // The error code, cleared: each error is told once.
    uint32_t TakeErrorCode();
    uint32_t FailedType() const;
    uint32_t PendingType() const;
    uint32_t OwnSlot() const;
    uint32_t OwnAddress() const;
    uint32_t HostSlot() const;
    uint32_t ActivePeerCount() const;
    NetPeerState PeerState(uint32_t slot) const;
    bool IsPeerReady(uint32_t slot) const;
    NetName RiderName(uint32_t slot) const;
    std::array<ServerListEntry, kNetProbePorts> ServerList() const;
    LobbyRoster CurrentLobbyRoster() const;
    // Counters that change with new data: rosters, rider lists, a closed session (or this
    // machine dropped), servers found.
    uint32_t RostersReceived() const;
    uint32_t RiderListsReceived() const;
    uint32_t SessionsClosed() const;
    void ClearSessionsClosed();
    uint32_t ServersFound() const;
    // The race may start: the input steps run.
    bool RaceStarted() const { return lockstep_.RaceStarted(); }
    uint32_t RaceStartClockMs() const;
    // The input frame the race clock waits for.
    uint32_t AwaitedFrame() const { return lockstep_.AwaitedFrame(); }
    NetSessionSnapshot Snapshot() const;

private:
    using WaitEnd = NetSessionLink::WaitEnd;
    using Lock = NetSessionLink::Lock;

    // Empties the peer table, the wait flags and the lobby roster; primes every input ring.
    void ResetPeersLocked();
    // The receive loop hands each datagram to the part of the session it belongs to.
    void Dispatch(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    // The session's control messages: the host's status, leaving and closing.
    void DispatchControl(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnHostStatus(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnClientLeave(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void OnSessionClose(const NetPacketHeader& header, std::span<const uint8_t> datagram);
    void WatchPeersAsHost(uint32_t nowMs);
    void DropPeer(uint32_t slot);
    void GiveSlotToComputer(uint32_t slot);
    // A client's wait ended: Esc backs the player out of the session. True when it was done.
    bool EndOfClientWait(WaitEnd end);

    OutputWindow* window_ = nullptr;
    std::atomic<bool> active_{false};

    NetSessionLink link_;
    NetLockstep lockstep_{link_};
    NetRaceExchange races_{link_, lockstep_};
    NetSessionLobby lobby_{link_};
    HostStatus hostStatus_;  // under the link's lock
};

extern NetSession g_net;
