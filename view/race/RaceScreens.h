#pragma once

// What the race loop asks of the race's overlays: the head-up display with its pages, the TV
// director and the titles. The head-up display implements every call; HeadlessRaceScreens is
// a race run (and a test raced) without overlays. Main thread only, from the race loop in its
// frame order.

#include <cstdint>

// What the game tells the overlays before each frame, of the session and of the view.
struct RaceScreenFeed
{
    bool topBar = false;     // the translucent band behind the panels' top line
    bool warmUp = false;     // the weekend's warm-up session
    bool observing = false;  // the player watches the other riders
};

class RaceScreens
{
public:
    virtual ~RaceScreens() = default;

    virtual void SetFeed(const RaceScreenFeed& feed) = 0;

    // The display's race pictures and fonts, as the race loads.
    virtual void LoadTextures() = 0;
    // Before the first frame of a race with that many riders.
    virtual void ResetForRace(uint32_t riders) = 0;
    // The race's pages, titles and TV direction of the frame; false ends the race loop.
    virtual bool DrawRaceScreens() = 0;
    // After the 3D scene: the panels while the race runs, the paused overlay while it stands.
    virtual void DrawPanels() = 0;
    virtual void DrawPaused() = 0;
    // In a network race with the name display on.
    virtual void DrawNetPlayerNames() = 0;
    // The display's race pictures, when the race is unloaded.
    virtual void FreeTextures() = 0;
};

class HeadlessRaceScreens : public RaceScreens
{
public:
    void SetFeed(const RaceScreenFeed& /*feed*/) override {}
    void LoadTextures() override {}
    void ResetForRace(uint32_t /*riders*/) override {}
    bool DrawRaceScreens() override { return true; }
    void DrawPanels() override {}
    void DrawPaused() override {}
    void DrawNetPlayerNames() override {}
    void FreeTextures() override {}
};
