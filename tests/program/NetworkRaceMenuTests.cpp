// The pit box over a network race, end to end on the demo installation: a host alone in its
// session races at once; from the start the first Esc retires the player's rider, and the view
// goes on to a rider still racing; the next opens the pit box, which stays up over the race
// that runs on under it, however long the session's countdown of the pages between the races
// has run out.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "frontend/netlobby/LobbyPageLayout.h"
#include "frontend/pitbox/PitBoxRaceMenu.h"
#include "net/NetSession.h"
#include "race/RaceContext.h"
#include "tests/program/GameRun.h"
#include "toolkit/MenuBackground.h"

namespace
{
constexpr const char* kRacePitBoxPage = "boxenmenu/ergebnisse.jpg";
constexpr uint32_t kMenuFrameMs = 40;

// The lobby's session on a loopback address of this process's own, which it also searches on.
class OwnNetworkAddress
{
public:
    OwnNetworkAddress()
    {
        const std::string address = "127.1." + std::to_string(getpid() % 250 + 1) + ".1";
        setenv("ZARVO_NET_ADDRESS", address.c_str(), 1);
        setenv("ZARVO_NET_BROADCAST", address.c_str(), 1);
    }
    ~OwnNetworkAddress()
    {
        unsetenv("ZARVO_NET_ADDRESS");
        unsetenv("ZARVO_NET_BROADCAST");
    }
    OwnNetworkAddress(const OwnNetworkAddress&) = delete;
    OwnNetworkAddress& operator=(const OwnNetworkAddress&) = delete;
};

void PressEscape(ScriptedPlatform& platform)
{
    platform.Push({.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Escape});
    platform.Push({.kind = GameRun::Kind::KeyUp, .virtualKey = vk::Escape});
}
}  // namespace

TEST(NetworkRaceMenuTest, TheRetiringEscShowsTheRaceGoingOnAndTheNextOpensThePitBoxToStay)
{
    const OwnNetworkAddress address;
    GameRun run(300000);
    MenuState settings;
    settings.SetU8At(MenuState::kTimeLimitOnOffset, 1);
    run.WriteSettings(settings);
    // The menus run at their own pace until the race: the race's frames are set as it starts.
    run.Platform().SetFrameQuantumMsFrom(UINT32_MAX, GameRun::kRaceFrameMs);
    // The mode panel's network row, go, the server page, host it, confirm the rider, start.
    run.MenuClick(0, 80, 116);
    run.MenuClick(20, 400, 230);
    run.MenuClick(60, 600, 460);
    run.MenuClick(160, 340, 174);
    const ScreenRect host = ServerCommandArea(14);
    run.MenuClick(260, (host.left + host.right) / 2, (host.top + host.bottom) / 2);
    run.MenuClick(360, (kConfirmArea.left + kConfirmArea.right) / 2,
                  (kConfirmArea.top + kConfirmArea.bottom) / 2);
    run.MenuClick(460, (kStartArea.left + kStartArea.right) / 2,
                  (kStartArea.top + kStartArea.bottom) / 2);

    PitBoxRaceMenu pitBox;
    bool retired = false;
    bool opened = false;
    bool watchingARider = false;
    uint32_t escapedAtMs = 0;
    bool upAfterwards = false;
    std::string pageAfterwards;
    run.Platform().StartPeriodicTimer(
        GameRun::kRaceFrameMs / 2,
        [&]
        {
            ScriptedPlatform& platform = run.Platform();
            const bool racing = g_raceClockOn.load() && g_net.RaceStarted();
            if (racing)
            {
                // The pit box at the pace of a screen: a wipe of the menus takes 146 frames.
                platform.SetFrameQuantumMs(opened ? kMenuFrameMs : GameRun::kRaceFrameMs);
            }
            const uint32_t player = g_playerRider.load() % kRiderCount;
            if (!retired && racing && g_ticksDone.load() > g_raceStartTick.load() + 50)
            {
                retired = true;
                PressEscape(platform);
            }
            else if (retired && !opened && g_bikes[player].IsInactive())
            {
                opened = true;
                watchingARider = !g_bikes[g_viewedRider % kRiderCount].IsInactive();
                escapedAtMs = platform.NowMs();
                PressEscape(platform);
            }
            else if (opened && platform.NowMs() > escapedAtMs + 200 * kMenuFrameMs)
            {
                upAfterwards = pitBox.Menu() != nullptr && !pitBox.IsHidden();
                pageAfterwards = g_menuBackground.Name();
                platform.Push({.kind = GameRun::Kind::Quit});
            }
        });
    EXPECT_EQ(run.Run(&pitBox), GameWindow::kRunEnded);

    ASSERT_TRUE(retired) << "the network race started";
    ASSERT_TRUE(opened) << "the first Esc retired the player's rider";
    EXPECT_TRUE(watchingARider) << "the view went on to a rider still racing";
    EXPECT_TRUE(upAfterwards) << "the pit box stays up over the race";
    EXPECT_EQ(pageAfterwards, kRacePitBoxPage);
}
