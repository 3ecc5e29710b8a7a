// Sessions over the real sockets, in virtual time: the machines of one process each have their
// own socket on the session's port and their own address, and every datagram goes through the
// kernel. Each test moves into a network namespace of its own; where the machine allows none
// the datagrams stay on the loopback's broadcast address and a port of the test's.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

#include "net/NetSettings.h"
#include "platform/posix/PosixDatagramNetwork.h"
#include "tests/net/NetDatagramCases.h"
#include "tests/net/NetTestWorld.h"
#include "tests/net/PrivateNetwork.h"

namespace
{
using Machine = NetTestWorld::Machine;

class RealSocketSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const bool privateNetwork = EnterPrivateNetwork();
        if (!privateNetwork)
        {
            std::cout << "No private network namespace here: the datagrams go to the "
                         "loopback broadcast address 127.255.255.255 instead.\n";
        }
        broadcast_ = TestBroadcastAddress(privateNetwork);
        // Outside a private network the probe ports may be in use: one of our own is named.
        const int32_t portChoice = privateNetwork ? -1 : 0x8000 + getpid() % 0x4000;
        world_ = std::make_unique<NetTestWorld>(
            [this](uint32_t address) { return Network(address); }, portChoice);
    }

    std::unique_ptr<DatagramNetwork> Network(uint32_t address) const
    {
        PosixNetworkOptions options;
        options.ownAddress = address;
        options.broadcastAddress = broadcast_;
        return std::make_unique<PosixDatagramNetwork>(options);
    }

    // A host with `clients` clients that chose their riders, in a started session whose first
    // line-up everyone has.
    void LineUp(size_t clients)
    {
        ASSERT_TRUE(world_->HostWithClients(clients));
        for (size_t index = clients + 1; index-- > 0;)
        {
            ASSERT_TRUE(world_->At(index).lobby.ConfirmRider());
        }
        ASSERT_TRUE(world_->At(0).lobby.StartSession());
        ASSERT_TRUE(world_->At(0).session.SendRaceLineup(0));
        for (size_t index = 1; index <= clients; ++index)
        {
            ASSERT_TRUE(world_->At(index).session.WaitForRaceLineup());
        }
    }

    // The machine's waits press Esc once this much virtual time has passed in them.
    void PressEscapeAfter(Machine& machine, uint32_t ms)
    {
        const uint32_t at = world_->NowMs() + ms;
        machine.link.pump = [this, &machine, at]
        {
            world_->Tick();
            if (world_->NowMs() == at)
            {
                machine.link.escape = true;
            }
        };
    }

    uint32_t broadcast_ = 0;
    std::unique_ptr<NetTestWorld> world_;
};

// Datagrams from a slot no player of the session holds, each one only the host may send.
TEST_F(RealSocketSessionTest, AClientTakesHostMessagesOnlyFromTheHostsSlot)
{
    ASSERT_TRUE(world_->HostWithClients(1));
    Machine& client = world_->At(1);
    const auto stray = Network(MakeIpv4(10, 0, 0, 99))
                           ->OpenBroadcastSocket(UdpPortOf(world_->At(0).session.Port()));
    ASSERT_NE(stray, nullptr);
    constexpr uint8_t kStraySlot = 9;
    for (const NetMsgType type : {NetMsgType::MsgSetupRequest, NetMsgType::MsgSessionClose,
                                  NetMsgType::MsgRaceResult, NetMsgType::MsgHostStatus})
    {
        SCOPED_TRACE(NetMsg(type).name);
        ASSERT_TRUE(stray->Broadcast(ValidDatagram(type, kStraySlot, kNetAllSlots, 0)));
        world_->RunMs(100);
        EXPECT_EQ(client.session.HostSlot(), 0u);
        EXPECT_FALSE(client.session.IsAborted());
        EXPECT_EQ(client.session.SessionsClosed(), 0u);
        EXPECT_FALSE(client.link.raceResult.has_value()) << "no race ended";
    }
    // The real host is still the one the client listens to: it is not lost.
    world_->RunMs(2 * NetSession::kDropMs);
    EXPECT_FALSE(client.session.IsAborted());
    EXPECT_EQ(client.session.ErrorCode(), 0u);
    EXPECT_FALSE(world_->TimedOut());
}

TEST_F(RealSocketSessionTest, APlayerWhoVanishesAfterTheLineupIsRacedWithout)
{
    LineUp(2);
    Machine& host = world_->At(0);
    Machine& staying = world_->At(1);
    Machine& vanishing = world_->At(2);
    host.link.bikeSetups[0].fill(0xC0);
    vanishing.session.Shutdown();

    std::mutex tickMutex;
    for (Machine* machine : {&host, &staying})
    {
        machine->link.pump = [&]
        {
            const std::lock_guard lock(tickMutex);
            world_->Tick();
        };
    }
    std::atomic<bool> hostDone{false};
    std::atomic<bool> hostReturned{false};
    bool stayingDone = false;
    {
        std::jthread hostThread(
            [&]
            {
                hostDone = host.session.CollectBikeSetups();
                hostReturned = true;
            });
        // The other player joins the exchange once the host asks: no time passes before, so
        // the vanished one is still fresh in the host's watch when the request starts.
        while (host.session.PendingType() != static_cast<uint32_t>(NetMsgType::MsgSetupRequest) &&
               !hostReturned)
        {
            std::this_thread::yield();
        }
        stayingDone = staying.session.SendBikeSetup();
    }
    EXPECT_TRUE(hostDone) << "the exchange goes on without him";
    EXPECT_TRUE(stayingDone);
    EXPECT_EQ(host.session.PeerState(2), NetPeerState::Dropped);
    EXPECT_EQ(staying.link.bikeSetups[0][0], 0xC0) << "the host's set-ups reached him";
    EXPECT_FALSE(host.session.IsAborted());
    EXPECT_FALSE(staying.session.IsAborted());
    EXPECT_EQ(staying.session.SessionsClosed(), 0u);
    EXPECT_FALSE(world_->TimedOut());
}

TEST_F(RealSocketSessionTest, EscInTheHostsSetupWaitSendsTheSetupsThatCame)
{
    LineUp(1);
    Machine& host = world_->At(0);
    Machine& client = world_->At(1);
    client.link.bikeSetups[0].fill(0x5A);  // never sent: the client is not in its exchange
    PressEscapeAfter(host, 1000);
    EXPECT_TRUE(host.session.CollectBikeSetups()) << "Esc ends only the wait";
    EXPECT_FALSE(host.session.IsAborted());
    ASSERT_TRUE(world_->RunUntil([&] { return client.link.bikeSetupsTaken > 0; }, 5000));
    EXPECT_EQ(client.link.bikeSetups[0], TestNetMachine::OwnSetups()[0])
        << "the host's set-ups reached the client";
}

// Esc in each of a client's waits around a race: the client leaves the session, and the host
// hands its rider to the computer.
TEST_F(RealSocketSessionTest, EscInAClientsWaitLeavesTheSession)
{
    struct Case
    {
        const char* wait;
        bool (*run)(NetSession&);
    };
    const Case cases[] = {
        {"for the set-up request", [](NetSession& s) { return s.SendBikeSetup(); }},
        {"for the race result", [](NetSession& s) { return s.ReceiveRaceResult().has_value(); }},
    };
    for (const Case& escape : cases)
    {
        SCOPED_TRACE(escape.wait);
        SetUp();
        LineUp(1);
        Machine& host = world_->At(0);
        Machine& client = world_->At(1);
        PressEscapeAfter(client, 1000);
        EXPECT_FALSE(escape.run(client.session));
        EXPECT_TRUE(client.session.IsAborted());
        EXPECT_EQ(host.session.PeerState(1), NetPeerState::Dropped);
        EXPECT_EQ(host.link.Retired(), std::vector<uint32_t>{1});
        EXPECT_FALSE(host.session.IsAborted());
    }
}
}  // namespace
