// The session loop from one visit of the menus to the next, end to end on the demo
// installation: a key pressed on a results page stays there, and the mode the player chose
// comes back with the menu.

#include <gtest/gtest.h>

#include <cstdint>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "frontend/MainMenu.h"
#include "tests/program/GameRun.h"

namespace
{
// Grand Prix chosen, then a one-lap race watched at eight times the speed; once it has
// ended, Esc on its results page and then the page's leave button: the main menu opens on
// its start page with Grand Prix in its headline.
TEST(SessionLoopTest, EscOnTheResultsStaysThereAndTheMenuKeepsTheModeChosenBeforeWatching)
{
    using Kind = GameRun::Kind;
    constexpr uint32_t kBackstopMs = 400000;
    GameRun run(kBackstopMs);
    MenuState settings;
    settings.SetU32At(MenuState::kRaceLapsOffset, 1);
    settings.SetU32At(MenuState::kOpponentsOffset, 4);
    run.WriteSettings(settings);
    run.MenuClick(0, 80, 116);    // the mode panel
    run.MenuClick(20, 400, 182);  // "Grand Prix"
    run.ChooseObservationRace();
    run.CallAtRace(400, [](GameWindow&) { g_clockRate.store(8); });

    ScriptedPlatform& platform = run.Platform();
    bool raceEnded = false;
    uint32_t menuSeenAtMs = 0;
    bool looked = false;
    bool quitPanelOpen = false;
    GameMode shownMode = GameMode::NetworkRace;
    const auto follow = [&](uint32_t now)
    {
        if (!raceEnded && !g_raceClockOn.load())
        {
            raceEnded = true;
            platform.AtTime(now + 4000, {.kind = Kind::KeyDown, .virtualKey = vk::Escape});
            platform.AtTime(now + 4400, {.kind = Kind::KeyUp, .virtualKey = vk::Escape});
            platform.AtTime(now + 6000, {.kind = Kind::MouseMove, .x = 40, .y = 460});
            platform.AtTime(now + 6400, {.kind = Kind::MouseButton, .button = 1, .pressed = true});
            platform.AtTime(now + 6800, {.kind = Kind::MouseButton, .button = 1, .pressed = false});
        }
        else if (raceEnded && menuSeenAtMs == 0 && g_mainMenu != nullptr)
        {
            menuSeenAtMs = now;
        }
        else if (!looked && menuSeenAtMs != 0 && now >= menuSeenAtMs + 3000)
        {
            looked = true;
            quitPanelOpen = g_mainMenu->IsQuitPanelOpen();
            shownMode = g_gameMode;
            platform.Push({.kind = Kind::Quit});
        }
    };
    for (uint32_t ms = 1000; GameRun::kLightsOutMs + ms < kBackstopMs; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms, [&, ms](GameWindow&) { follow(GameRun::kLightsOutMs + ms); });
    }

    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);

    ASSERT_TRUE(looked) << "the menu came back after the results";
    EXPECT_FALSE(quitPanelOpen) << "the results page's Esc reached the menu";
    EXPECT_EQ(shownMode, GameMode::GrandPrix);
}
}  // namespace
