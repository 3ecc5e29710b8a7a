#pragma once

// The set-up and telemetry screens' tests: the game's render library, loaded and bound as the
// game does it, on a 640 x 480 screen of the game's window under the scripted platform, with
// the kit's archives (menu pictures of both languages, fonts, the set-up and telemetry
// pictures, the demo circuit's racing line). Presented frames are the platform's captured
// frames.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/device/DirtyRectList.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "app/window/OutputWindow.h"
#include "core/archive/CprArchive.h"
#include "core/util/SineTable.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "race/BikeRecord.h"
#include "setup/DialogHost.h"
#include "setup/SetupScreen.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/TestDirectory.h"

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

class SetupScreenTest : public testing::Test
{
protected:
    // The kit's archives, written once for all the tests; each language has its menu archive.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The language's texts and its menu archive's pictures, as the game chooses them.
    void UseLanguage(Language language);
    // The player's machine of the class at its standard set-up on slicks, in the screen.
    void OpenScreen(BikeClass bikeClass, Language language);
    // The settings' four telemetry channels, which the telemetry reads.
    void SetChannels(const std::array<uint8_t, 4>& channels);

    // One frame of the screen; the frame presented last.
    FrameView565 DrawFrame();
    FrameView565 LastFrame() const;
    void MoveMouse(int x, int y);
    void Button(bool pressed);
    // A left click at the point: pressed for one frame of the screen, released for the next.
    void Click(int x, int y);

    // The game window as the render library sees it, with a focus the test takes away: in
    // the middle of the next frame (when the screen asks where the mouse is), so that the
    // frame begins to draw and the screen is lost before it is drawn; and gives back.
    void UseWindowThatLosesFocus();
    void LoseFocusInNextFrame() { focus_.loseAtCursor = true; }
    void GiveFocusBack() { focus_.focused = true; }

    // One frame of a dialog panel drawn over the whole screen; its result.
    template <class Panel>
    DialogResult PanelFrame(Panel& panel, DirtyRectList& list)
    {
        window_.PumpMessages();
        g_renderDevice.BeginDraw();
        list.Add(0, 0, kWidth, kHeight);
        const DialogResult result = panel.Step(list);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        g_renderDevice.EndDraw();
        list.Clear();
        return result;
    }
    // A left click at the point: pressed for one frame, released for the next.
    template <class Panel>
    DialogResult PanelClick(Panel& panel, DirtyRectList& list, int x, int y)
    {
        MoveMouse(x, y);
        Button(true);
        PanelFrame(panel, list);
        Button(false);
        return PanelFrame(panel, list);
    }

    static inline std::string s_menuArchive;
    static inline std::string s_englishMenuArchive;
    static inline std::string s_dataArchive;
    TestDirectory directory_;
    const SineTable sineTable_;  // the flag waves by it
    ScriptedPlatform platform_;
    ScopedPlatform installed_{platform_};
    OutputWindow window_;
    std::unique_ptr<CprArchive> menuArchive_;
    std::unique_ptr<CprArchive> englishMenuArchive_;
    std::unique_ptr<CprArchive> dataArchive_;
    std::unique_ptr<BikeRecord> bike_ = std::make_unique<BikeRecord>();
    CurrentRace race_;
    MenuState settings_;
    std::unique_ptr<SetupScreen> screen_;

private:
    struct FocusWindow
    {
        RenderWindow target;
        const RenderWindow* game = nullptr;
        bool focused = true;
        bool loseAtCursor = false;
    };
    FocusWindow focus_;
};

// Two laps round the demo circuit's main lap as the race records them, at two paces.
void WriteDemoLaps();
