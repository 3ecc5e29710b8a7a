/*
 * Runs the head-up display for each frame: it owns the resources, the cached number texts, the
 * title pages and the TV director, and chooses which of them a frame draws. LoadTextures loads the
 * class's pictures, then resets everything for a race. ResetForRace clears the six number texts,
 * gives the director the race's lap count and builds the opening title. DrawRaceScreens returns 1
 * while the race screens go on and 0 only when the final standing says to stop.
 */
#include "view/hud/RaceHud.h"

#include "race/BikeRecord.h"
#include "view/hud/HudFrame.h"
#include "view/hud/HudHooks.h"
#include "view/tv/OverlayDrawing.h"

namespace
{
constexpr float kTvStartClock = 6.0f;  // s of the start clock before the director takes over
}

RaceHud::RaceHud(DirectorRandom random) : director_(random) {}

void RaceHud::LoadTextures(const HudFrame& frame, HudHooks& hooks)
{
    resources_.Load(frame.bikeClass);
    ResetForRace(frame, hooks);
    // Set after ResetForRace, the last change made to the director before the race.
    director_.SetCloseViewCounter(1.0f);
}

void RaceHud::FreeTextures()
{
    resources_.Free();
}

void RaceHud::ResetForRace(const HudFrame& frame, HudHooks& hooks)
{
    for (NumberText* text : {&speed_, &instrumentSpeed_, &gear_, &ridersLeft_, &lap_, &position_})
    {
        text->Forget();
    }
    director_.Reset(frame.lapsOfRace);
    titles_.BuildTitle(frame, hooks);
}

void RaceHud::DrawPanels(const HudFrame& frame, HudCanvas& canvas, HudHooks& hooks)
{
    // A race shown as a broadcast is one broadcast: the TV pages name the rider, not the
    // observation panel beside them.
    if (frame.observationMode && !frame.tvMode)
    {
        DrawObservationPanel(frame, canvas);
        return;
    }
    // The start lights are drawn in TV mode too; the panels after them are not.
    DrawStartLights(frame, canvas);
    if (frame.tvMode)
    {
        return;
    }
    DrawTimingPanel(frame, canvas);
    // The instrument appears only in chase and trail views.
    if (frame.cameraMode == CameraMode::CameraChase || frame.cameraMode == CameraMode::CameraTrail)
    {
        DrawInstrument(frame, canvas);
    }
    if (frame.gameMode != GameMode::NetworkRace)
    {
        DrawKeyLamps(frame, canvas);
    }
    if (frame.curveSignsShown)
    {
        DrawCurveSign(frame, canvas);
    }
    DrawMessages(frame, canvas, hooks);
}

void RaceHud::DrawPaused(const HudFrame& frame, HudCanvas& canvas)
{
    // The clip is reset to the whole screen first, so the dimming covers all of it whatever clip
    // an earlier panel left.
    canvas.Clip(0, 0, frame.width, frame.height);
    canvas.Band(0, 0, frame.width, frame.height);
    canvas.SetFont(HudFont::Tv3);
    canvas.Text(frame.width - 50, 10, "PAUSED", TextAlign::Right);
}

int32_t RaceHud::DrawRaceScreens(const HudFrame& frame, HudCanvas& canvas, HudHooks& hooks)
{
    // During the first 6 s of the start clock, TV mode draws nothing here but still returns 1.
    if (frame.tvMode && frame.startClock < kTvStartClock)
    {
        return 1;
    }
    switch (titles_.State())
    {
        case TitleState::StartingGrid:
            titles_.DrawStartingGrid(frame, canvas);
            // The title pages leave a clip of their own; it is widened again before the logo.
            canvas.Clip(0, 0, frame.width, frame.height);
            if (frame.tvMode)
            {
                DrawTvLogo(canvas, frame.width);
            }
            return 1;
        case TitleState::FinalStanding:
        {
            const bool goOn = titles_.DrawFinalStanding(frame, canvas, hooks);
            canvas.Clip(0, 0, frame.width, frame.height);
            if (frame.tvMode)
            {
                DrawTvLogo(canvas, frame.width);
            }
            return goOn ? 1 : 0;
        }
        case TitleState::None:
            break;
    }
    if (!frame.tvMode)
    {
        // While the player's timed lap is past the race's laps (lap 4 of a 3-lap race), the event
        // title is rebuilt each frame.
        if (frame.playerRider < frame.bikes.size() &&
            frame.bikes[frame.playerRider].timedLap > frame.lapsOfRace)
        {
            titles_.BuildEventTitle(frame);
        }
        return 1;
    }
    // The director picks the camera through hooks; when it reports a change, the event title is
    // rebuilt before the page is drawn.
    if (director_.Direct(frame, hooks))
    {
        titles_.BuildEventTitle(frame);
    }
    director_.DrawPage(frame, canvas);
    return 1;
}
