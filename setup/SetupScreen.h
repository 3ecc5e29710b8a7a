#pragma once

// The set-up screen: the full-screen 640 x 480 page on which the player tunes the local
// player's machine between sessions, page by page, with an icon bar to choose the page and a
// summary of the set-up on every page. Its owner (the main menu, the pre-race screen or the
// pit box) calls Load once, Update every frame until it returns non-zero, then
// ReleaseResources. Main thread only; draws through the game's render device.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "framework/RepaintMarks.h"
#include "setup/OwnMenuScene.h"
#include "setup/SetupIconBar.h"
#include "setup/SetupPageView.h"
#include "setup/SetupPages.h"
#include "setup/SetupPanels.h"
#include "setup/SetupScreenContext.h"
#include "setup/SetupScreenLayout.h"
#include "setup/SetupSubPages.h"
#include "setup/telemetry/DataRecorder.h"

struct Slider;

class SetupScreen
{
public:
    explicit SetupScreen(const SetupScreenContext& context);
    virtual ~SetupScreen();
    SetupScreen(const SetupScreen&) = delete;
    SetupScreen& operator=(const SetupScreen&) = delete;

    int32_t Load();
    // One frame of dt seconds; non-zero once the player has left.
    uint32_t Update(float dt);
    void ReleaseResources();

    SetupPages& Pages() { return *m_pages; }
    // Opens a page as its icon does.
    void PressIcon(int icon);
    // The embedded telemetry screen, open from the frame after its icon until it ends.
    bool TelemetryOpen() const { return m_telemetryOpen; }
    DataRecorder& Telemetry() { return m_recorder; }

private:
    void HandleInput();
    void RunControl(SetupControl control);
    void FollowSlider(int32_t mouseX);
    Slider* PageSlider(int index);
    void SyncTyreButtons();
    bool CountdownShown() const;
    // False while the telemetry screen has the frame.
    bool StepTelemetry(float dt);

    SetupScreenContext m_context;
    std::unique_ptr<SetupPages> m_pages;
    DataRecorder m_recorder;
    bool m_telemetryRequested = false;
    bool m_telemetryOpen = false;
    RepaintMarks m_marks;
    SetupIconBar m_icons{m_marks};
    SetupPanels m_panels;
    SetupSubPages m_subPages{m_context, *m_pages, m_icons, m_panels, m_marks};
    SetupPageView m_view{m_context, *m_pages, m_icons, m_panels};
    OwnMenuScene m_ownScene;
    bool m_buttonHeld = false;
    uint32_t m_pressTimeMs = 0;
    uint32_t m_nowMs = 0;
    int m_activeSlider = -1;
    int32_t m_cursorX = -1;
    int32_t m_cursorY = -1;
    uint32_t m_leave = 0;
    int m_redraw = 0;
    bool m_loaded = false;
    bool m_glideWasActive = false;
};
