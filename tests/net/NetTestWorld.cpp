/*
 * Runs several network-play machines in one process, in virtual time. TestNetMachine serves each
 * session as both its machine and its race: it reports clocks and flags from atomics the test
 * sets, and records every line-up, set-up, state check, retirement and result it is handed.
 * NetTestWorld owns the machines, each with a link, network, session and lobby. Every machine's
 * pump calls Tick, so a blocking wait inside any session advances every machine 2 ms per pump
 * pass. The retired list sits behind a mutex because a test may read it from a thread other than
 * the session's.
 */
#include "tests/net/NetTestWorld.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "net/NetSettings.h"
#include "net/NetStateCheck.h"

// With no pump set, a wait inside the session advances no virtual time; Add installs one that
// ticks the whole world.
void TestNetMachine::PumpMessages()
{
    if (pump)
    {
        pump();
    }
}

void TestNetMachine::TakeSessionSettings(const NetSessionSettings& taken)
{
    sessionSettings = taken;
}

// Starts the race clock at `ms` with both tick counts at zero, and lifts any clock hold left from
// before.
void TestNetMachine::ResetRaceClock(uint32_t ms)
{
    raceClockMs.store(ms);
    ticksDone.store(0);
    inputTick.store(0);
    clockHold.store(false);
}

// Class number first, then rider: rider 3 of a class whose value is 2 is called "Rider 2.3".
NetName TestNetMachine::DefaultRiderName(uint32_t rider, BikeClass bikeClass) const
{
    return NetName("Rider " + std::to_string(static_cast<uint32_t>(bikeClass)) + "." +
                   std::to_string(rider));
}

// A rider retired twice keeps one entry, so tests can compare the list exactly.
void TestNetMachine::RetireRider(uint32_t rider)
{
    const std::lock_guard lock(raceMutex_);
    if (std::find(retired_.begin(), retired_.end(), rider) == retired_.end())
    {
        retired_.push_back(rider);
    }
}

bool TestNetMachine::IsRiderRacing(uint32_t rider) const
{
    const std::lock_guard lock(raceMutex_);
    return std::find(retired_.begin(), retired_.end(), rider) == retired_.end();
}

void TestNetMachine::TakeLineup(const RaceLineup& taken)
{
    lineup = taken;
}

// `rider` indexes the array unchecked, so it must be below kNetSlotCount; the counter lets a test
// wait for a set-up to arrive.
void TestNetMachine::TakeBikeSetup(uint32_t rider, std::span<const uint8_t, kBikeSetupBytes> setup)
{
    ++bikeSetupsTaken;
    std::copy(setup.begin(), setup.end(), bikeSetups[rider].begin());
}

void TestNetMachine::GiveBikeSetup(uint32_t rider, std::span<uint8_t, kBikeSetupBytes> setup) const
{
    std::copy(bikeSetups[rider].begin(), bikeSetups[rider].end(), setup.begin());
}

std::array<std::array<uint8_t, kBikeSetupBytes>, kNetSlotCount> TestNetMachine::OwnSetups()
{
    std::array<std::array<uint8_t, kBikeSetupBytes>, kNetSlotCount> setups{};
    for (uint32_t rider = 0; rider < kNetSlotCount; ++rider)
    {
        for (size_t byte = 0; byte < kBikeSetupBytes; ++byte)
        {
            // Truncated to a byte: rider 2, byte 3 gives 17, so each rider's pattern differs and a
            // test can tell whose set-up arrived.
            setups[rider][byte] = static_cast<uint8_t>(rider * 7 + byte);
        }
    }
    return setups;
}

void TestNetMachine::TakeStateCheck(const StateCheckView& check)
{
    // Every check is counted; it reaches a lock-step state only on a machine whose `lockstep` a
    // test has set.
    ++stateChecksTaken;
    if (lockstep != nullptr)
    {
        TakeHostStateCheck(*lockstep, check);
    }
}

void TestNetMachine::TakeRaceResult(const RaceResult& result)
{
    raceResult = result;
}

std::vector<uint32_t> TestNetMachine::Retired() const
{
    const std::lock_guard lock(raceMutex_);
    // Returns a copy taken under the lock, so the caller never reads the vector while a session
    // appends to it.
    return retired_;
}

// Every machine's network is a port on the seeded hub, looked up by the machine's address.
NetTestWorld::NetTestWorld(uint32_t seed)
    : hub_(seed), networkFor_([this](uint32_t address) { return hub_.AddMachine(address); })
{
}

// The hub is still built but carries none of these machines' datagrams; 100 µs of real time per
// tick lets the kernel deliver.
NetTestWorld::NetTestWorld(NetworkFactory networkFor, int32_t portChoice)
    : hub_(1),
      networkFor_(std::move(networkFor)),
      portChoice_(portChoice),
      realTimePerTick_(std::chrono::microseconds(100))
{
}

// Sessions are detached while the links and networks they were attached to still exist.
NetTestWorld::~NetTestWorld()
{
    for (const auto& machine : machines_)
    {
        machine->session.Detach();
    }
}

NetTestWorld::Machine& NetTestWorld::Add(uint32_t playerRider, std::string_view name)
{
    auto machine = std::make_unique<Machine>();
    // The index gives the address: the first machine added is 10.0.0.1.
    machine->address = WorldAddress(machines_.size());
    machine->network = networkFor_(machine->address);
    machine->link.playerRider = playerRider;
    // The port choice and name go into the settings before the session is attached.
    machine->link.settings.SetI32At(MenuState::kNetworkChoiceOffset, portChoice_);
    machine->link.settings.SetPlayerName(name);
    machine->link.timerMs = nowMs_;
    // Tick through `this` means a wait on one machine moves every machine, and the world must
    // outlive its machines.
    machine->link.pump = [this] { Tick(); };
    machine->session.Attach(machine->link, machine->link, *machine->network);
    machines_.push_back(std::move(machine));
    return *machines_.back();
}

void NetTestWorld::Tick()
{
    if (realTimePerTick_.count() > 0)
    {
        std::this_thread::sleep_for(realTimePerTick_);
    }
    nowMs_ += 2;
    // The hub is advanced first, so datagrams due by the new time are delivered before any session
    // receives.
    hub_.AdvanceTo(nowMs_);
    for (const auto& machine : machines_)
    {
        NetSession& session = machine->session;
        if (session.IsActive())
        {
            session.Receive();
            session.CountDownTimers(2);
            session.ResendPending();
            session.CheckTimeouts();
        }
        // Stamped even on inactive sessions, so a session that becomes active starts from the
        // current time.
        machine->link.timerMs = nowMs_;
    }
    // Happens once: past the limit every machine is told to quit, so the waits in the session
    // return.
    if (nowMs_ > kTimeLimitMs && !timedOut_)
    {
        timedOut_ = true;
        for (const auto& machine : machines_)
        {
            machine->link.quitting = true;
        }
    }
}

void NetTestWorld::RunMs(uint32_t ms)
{
    // Rounds up to whole ticks: RunMs(5) ticks at 0, 2 and 4, giving 6 ms.
    for (uint32_t passed = 0; passed < ms; passed += 2)
    {
        Tick();
    }
}

bool NetTestWorld::RunUntil(const std::function<bool()>& condition, uint32_t limitMs)
{
    // The condition is tested before each tick and not after the last: with limitMs 4 it is tested
    // at 0, 2 and 4, three ticks run, and a condition met only by the third tick still returns
    // false.
    for (uint32_t passed = 0; passed <= limitMs; passed += 2)
    {
        if (condition())
        {
            return true;
        }
        Tick();
    }
    return false;
}

bool NetTestWorld::HostWithClients(size_t clients)
{
    Machine& host = Add(0, "Host");
    if (!host.lobby.StartHosting())
    {
        return false;
    }
    for (size_t client = 1; client <= clients; ++client)
    {
        Machine& machine = Add(static_cast<uint32_t>(client), "Client " + std::to_string(client));
        // On a bad network a search may miss the server: the player searches again.
        std::vector<LobbyServerRow> servers;
        for (int search = 0; search < 10 && servers.empty(); ++search)
        {
            servers = machine.lobby.SearchServers();
        }
        // Joins the first server listed; with one host there is only one server to find.
        if (servers.empty() || !machine.lobby.JoinServer(servers.front()))
        {
            return false;
        }
    }
    return true;
}
