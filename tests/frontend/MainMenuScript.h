#pragma once

// The main menu driven through the real main routine on the demo installation, in virtual
// time: clicks and keys at menu frames, captured frames compared with frozen ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/settings/MenuState.h"
#include "core/util/RuntimeRandom.h"
#include "frontend/settings/MenuStateFile.h"
#include "platform/VirtualKeys.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "program/GameApp.h"
#include "program/GameWindow.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/FileRequester.h"

// The demo's intro movie shows this many pictures before the menu's first frame.
inline constexpr uint32_t kIntroPictures = 50;
inline constexpr uint32_t kBackstopMs = 120000;

class MainMenuTest : public testing::Test
{
protected:
    // The game is quit at the backstop's virtual time, whatever the script does.
    explicit MainMenuTest(uint32_t backstopMs = kBackstopMs) : installed_(platform_)
    {
        std::string error;
        EXPECT_TRUE(CopyDemoInstallation(directory_.path(), error)) << error;
        // A fresh process's runtime random sequence: the weather the menu rolls.
        RuntimeSeed(1);
        platform_.AtTime(backstopMs, {.kind = PlatformEvent::Kind::Quit});
        platform_.StartPeriodicTimer(
            ScriptedPlatform::kDefaultFrameQuantumMs / 4,
            [this]
            {
                while (!calls_.empty() && platform_.PresentCount() >= calls_.begin()->first)
                {
                    const auto call = calls_.begin()->second;
                    calls_.erase(calls_.begin());
                    call();
                }
            });
    }

    // Once the menu has presented its frame'th frame.
    void CallAt(uint32_t frame, std::function<void()> call)
    {
        calls_.emplace(kIntroPictures + frame, std::move(call));
    }

    // frame counts the menu's frames.
    void ClickAt(uint32_t frame, int x, int y)
    {
        const uint32_t at = kIntroPictures + frame;
        platform_.AtFrame(at, {.kind = PlatformEvent::Kind::MouseMove, .x = x, .y = y});
        platform_.AtFrame(at,
                          {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        platform_.AtFrame(
            at + 1, {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
    }

    void PressKeyAt(uint32_t frame, uint8_t key)
    {
        platform_.AtFrame(kIntroPictures + frame,
                          {.kind = PlatformEvent::Kind::KeyDown, .virtualKey = key});
        platform_.AtFrame(kIntroPictures + frame + 1,
                          {.kind = PlatformEvent::Kind::KeyUp, .virtualKey = key});
    }

    // Ends the game as closing its window does.
    void CloseWindowAt(uint32_t frame)
    {
        platform_.AtFrame(kIntroPictures + frame, {.kind = PlatformEvent::Kind::Close});
    }

    static uint32_t RunGame()
    {
        GameApp app;
        return app.InitInstance();
    }

    std::optional<FrameView565> MenuFrame(uint32_t frame) const
    {
        for (const CapturedFrame& captured : platform_.Frames())
        {
            if (captured.frameNumber == kIntroPictures + frame)
            {
                return FrameView565{captured.pixels.data(), captured.width, captured.height,
                                    captured.width * 2};
            }
        }
        return std::nullopt;
    }

    // The hash of an area of the menu's frame; 0 when that frame was not captured.
    uint64_t AreaHash(uint32_t frame, int x, int y, int width, int height) const
    {
        const std::optional<FrameView565> view = MenuFrame(frame);
        return view ? HashFrame(view->Region(x, y, width, height)) : 0;
    }

    void ExpectGolden(const std::string& name, uint32_t frame, uint64_t hash) const
    {
        const std::optional<FrameView565> view = MenuFrame(frame);
        ASSERT_TRUE(view.has_value()) << name;
        const std::string reference = std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp";
        EXPECT_TRUE(MatchesGolden(name, *view, hash, reference));
    }

    bool EndedByScript() { return platform_.NowMs() < kBackstopMs; }

    TestDirectory directory_;
    ScriptedPlatform platform_;
    ScopedPlatform installed_;
    std::multimap<uint32_t, std::function<void()>> calls_;
};
