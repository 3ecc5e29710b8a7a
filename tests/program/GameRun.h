#pragma once

// The game end to end under the scripted platform on a copy of the demo installation: the
// main menu's clicks into a single race of the full field, input and checks at times counted
// from the lights going out, and the game window with a chosen pause menu.
//
// The menus and the loading run at 40 ms a frame; the race, from the time its clock starts,
// at 400 ms a frame, so that the grid's 25 s and a few seconds of racing take few frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/clock/RaceClock.h"
#include "app/settings/MenuState.h"
#include "app/window/OutputWindow.h"
#include "core/util/RuntimeRandom.h"
#include "kit/settings/MenuStateWriter.h"
#include "platform/VirtualKeys.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "program/GameWindow.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/TestDirectory.h"

class GameRun
{
public:
    using Kind = PlatformEvent::Kind;
    // The demo's intro movie shows this many pictures before the game's own first frame.
    static constexpr uint32_t kMenuFrame = 50 + 3;
    static constexpr uint32_t kRaceClockStartMs = 19960;
    static constexpr uint32_t kRaceFrameMs = 400;
    // The lights go out 25 s after the race clock starts.
    static constexpr uint32_t kLightsOutMs = kRaceClockStartMs + 25000;
    static constexpr uint32_t kBackstopMs = 120000;

    // backstopMs: when the game is closed at the latest.
    explicit GameRun(uint32_t backstopMs = kBackstopMs)
        : installed_(platform_), backstopMs_(backstopMs)
    {
        std::string error;
        EXPECT_TRUE(CopyDemoInstallation(directory_.path(), error)) << error;
        // A fresh process's runtime random sequence, and its race clock off.
        RuntimeSeed(1);
        g_raceClockOn = false;
        platform_.SetFrameQuantumMs(40);
        platform_.SetFrameQuantumMsFrom(kRaceClockStartMs, kRaceFrameMs);
        platform_.LimitCapturedFrames(6);
        platform_.AtTime(backstopMs, {.kind = Kind::Quit});
        // Checks at their times, on the frame the game is yielding after.
        platform_.StartPeriodicTimer(
            kRaceFrameMs / 4,
            [this]
            {
                while (!calls_.empty() && platform_.NowMs() >= calls_.begin()->first)
                {
                    const auto call = calls_.begin()->second;
                    calls_.erase(calls_.begin());
                    if (window_ != nullptr)
                    {
                        call(*window_);
                    }
                }
                while (!frameCalls_.empty() &&
                       platform_.PresentCount() >= frameCalls_.begin()->first)
                {
                    const auto call = frameCalls_.begin()->second;
                    frameCalls_.erase(frameCalls_.begin());
                    if (window_ != nullptr)
                    {
                        call(*window_);
                    }
                }
            });
    }

    ScriptedPlatform& Platform() { return platform_; }

    // The settings the game finds in its installation.
    void WriteSettings(const MenuState& settings)
    {
        std::string error;
        EXPECT_TRUE(kit::WriteMenuState("menustate.dat", settings, error)) << error;
    }

    // The settings with every riding aid of the realism panel off ("Aus"): the player's own
    // gears, brakes, clutch and line.
    static MenuState WithoutAids(MenuState settings)
    {
        constexpr uint8_t kOff = 1;
        for (const size_t aid : {MenuState::kAutoGearOffset, MenuState::kAutoBrakingOffset,
                                 MenuState::kAutoClutchOffset, MenuState::kSteeringAidOffset})
        {
            settings.SetU8At(aid, kOff);
        }
        return settings;
    }

    // Through the options' controls panel before any other choice: the brake's row takes the
    // throttle's key 'A', the two swap, and both panels close with their OK. The menu choices
    // that follow come after it.
    void SwapThrottleAndBrakeKeys()
    {
        MenuClick(0, 60, 237);    // "Optionen"
        MenuClick(15, 400, 224);  // "Steuerung"
        MenuClick(30, 300, 72);   // "Bremse" waits for a key
        platform_.AtFrame(kMenuFrame + 40, {.kind = Kind::KeyDown, .virtualKey = 'A'});
        platform_.AtFrame(kMenuFrame + 42, {.kind = Kind::KeyUp, .virtualKey = 'A'});
        MenuClick(50, 540, 354);  // the controls' OK
        MenuClick(65, 546, 290);  // the options' OK
        menuDelay_ = 80;
    }

    // The mode panel's race row, the rider page's Go, the pre-race screen's start.
    void ChooseSingleRace() { ChooseModeRow(158); }
    // Its test-ride row, the row above, the same way.
    void ChooseTestRide() { ChooseModeRow(134); }
    // The main panel's observe button where Go is clicked otherwise, then the pre-race screen's
    // start: a race of the settings' field that the player only watches.
    void ChooseObservationRace()
    {
        MenuClick(50, 60, 286);
        MenuClick(220, 600, 460);
    }
    // Its championship row, Go, the race of the first round's calendar and the pre-race
    // screen's start.
    void ChooseChampionshipRace()
    {
        MenuClick(0, 80, 116);
        MenuClick(10, 350, 206);
        MenuClick(20, 600, 460);
        MenuClick(40, 500, 290);
        MenuClick(240, 600, 460);
    }
    // Its ghost race row on 125 ccm, the demo ghost's class, from the circuit page's Go to
    // the pit box's ghost page; there the first ghost and continue, then the pre-race
    // screen's start.
    void ChooseGhostRace()
    {
        MenuClick(0, 80, 116);
        MenuClick(20, 400, 254);
        MenuClick(40, 80, 164);   // the rider page
        MenuClick(50, 480, 470);  // the class: 500 ccm
        MenuClick(60, 480, 470);  // 125 ccm
        MenuClick(70, 80, 188);   // the circuit page
        MenuClick(80, 600, 460);  // Go
        MenuClick(kGhostPageFrame + 10, 300, 170);
        MenuClick(kGhostPageFrame + 20, 580, 460);
        MenuClick(kGhostPageFrame + 120, 600, 460);
    }
    // Menu frames from the first one to the ghost page shown whole.
    static constexpr uint32_t kGhostPageFrame = 110;

    // A single race without riding aids (accidents inactive as given): full throttle as the
    // lights go out and hard right from the second second on, into the track's edge.
    void RideIntoTheEdge(uint8_t accidentsInactive)
    {
        MenuState settings;
        settings.SetU8At(MenuState::kAccidentsInactiveOffset, accidentsInactive);
        WriteSettings(WithoutAids(settings));
        ChooseSingleRace();
        AtRace(0, {.kind = Kind::KeyDown, .virtualKey = vk::Letter('A')});
        AtRace(2000, {.kind = Kind::KeyDown, .virtualKey = vk::Right});
    }

    // A click of the menus once they have presented their frame'th frame.
    void MenuClick(uint32_t frame, int32_t x, int32_t y)
    {
        const uint32_t at = kMenuFrame + menuDelay_ + frame;
        platform_.AtFrame(at, {.kind = Kind::MouseMove, .x = x, .y = y});
        platform_.AtFrame(
            at + 2, {.kind = Kind::MouseButton, .button = 1, .pressed = true, .x = x, .y = y});
        platform_.AtFrame(
            at + 4, {.kind = Kind::MouseButton, .button = 1, .pressed = false, .x = x, .y = y});
    }

    // Events and calls at ms after the lights go out.
    void AtRace(uint32_t ms, PlatformEvent event) { platform_.AtTime(kLightsOutMs + ms, event); }
    void KeyAtRace(uint32_t ms, uint8_t key)
    {
        AtRace(ms, {.kind = Kind::KeyDown, .virtualKey = key});
        AtRace(ms + kRaceFrameMs / 2, {.kind = Kind::KeyUp, .virtualKey = key});
    }
    // Moves there, presses on the next frame and releases on the one after.
    void ClickAtRace(uint32_t ms, int32_t x, int32_t y)
    {
        AtRace(ms, {.kind = Kind::MouseMove, .x = x, .y = y});
        AtRace(ms + kRaceFrameMs,
               {.kind = Kind::MouseButton, .button = 1, .pressed = true, .x = x, .y = y});
        AtRace(ms + 2 * kRaceFrameMs,
               {.kind = Kind::MouseButton, .button = 1, .pressed = false, .x = x, .y = y});
    }
    void CallAtRace(uint32_t ms, std::function<void(GameWindow&)> call)
    {
        CallAt(kLightsOutMs + ms, std::move(call));
    }
    // At ms of the game's run, as in the menus and screens before the race.
    void CallAt(uint32_t ms, std::function<void(GameWindow&)> call)
    {
        calls_.emplace(ms, std::move(call));
    }
    // Once the menus have presented their frame'th frame.
    void CallAtMenuFrame(uint32_t frame, std::function<void(GameWindow&)> call)
    {
        frameCalls_.emplace(kMenuFrame + frame, std::move(call));
    }
    // The newest frame presented by then, checked against its golden hash.
    void ExpectFrameAtRace(uint32_t ms, const std::string& name, uint64_t hash)
    {
        CallAtRace(
            ms,
            [this, name, hash](GameWindow&)
            {
                ASSERT_FALSE(platform_.Frames().empty());
                const CapturedFrame& frame = platform_.Frames().back();
                EXPECT_TRUE(MatchesGolden(
                    name, {frame.pixels.data(), frame.width, frame.height, frame.width * 2}, hash));
            });
    }

    // The game's run with the menu over the race (null: the game's own pit box).
    uint32_t Run(InRaceMenu* menu = nullptr)
    {
        GameWindow window;
        window.SetInRaceMenu(menu);
        window_ = &window;
        SetMainWindow(&window);
        const uint32_t result = window.Run();
        SetMainWindow(nullptr);
        window_ = nullptr;
        endedByScript_ = platform_.NowMs() < backstopMs_;
        return result;
    }
    bool EndedByScript() const { return endedByScript_; }

private:
    void ChooseModeRow(int32_t rowY)
    {
        MenuClick(0, 80, 116);
        MenuClick(20, 400, rowY);
        MenuClick(40, 80, 164);
        MenuClick(50, 600, 460);
        // Where Go was, once the menu has faded out and the screen is up.
        MenuClick(220, 600, 460);
    }

    TestDirectory directory_;
    ScriptedPlatform platform_;
    ScopedPlatform installed_;
    uint32_t backstopMs_;
    uint32_t menuDelay_ = 0;  // menu frames taken by clicks before the choices
    std::multimap<uint32_t, std::function<void(GameWindow&)>> calls_;
    std::multimap<uint32_t, std::function<void(GameWindow&)>> frameCalls_;
    GameWindow* window_ = nullptr;
    bool endedByScript_ = false;
};
