// Golden frames of the head-up display through the game's render library: the demo
// installation's sheets and pictures, over a fixed striped background.

#include <cstdio>
#include <string>

#include "app/device/RenderDevice.h"
#include "tests/view/hud/HudScreen.h"
#include "view/hud/NetPlayerNames.h"

namespace
{
// The viewed rider third, on lap 2 at 180 km/h in fourth, near the limit.
void RidingThird(HudScene& scene)
{
    // Rider 2 is both viewed and played. The 2500 ticks against 100 s of race time mean 25 ticks a
    // second.
    scene.frame.viewedRider = 2;
    scene.frame.playerRider = 2;
    BikeRecord& bike = scene.bikes[2];
    bike.speed = 50.0f;
    bike.gear = 4;
    bike.lapsStarted = 2;
    bike.engineRpm = 11000.0f;
    bike.aiLapStartMs = 61000;
    bike.autoGearbox = 1;
    scene.frame.ticksDone = 2500;  // 100 s
    scene.frame.raceTime = 100.0f;
}

class HudGolden : public HudScreen
{
protected:
    void Finish(uint32_t rider, int32_t place, float seconds, const char* timeText)
    {
        // Marks a rider finished in a 1-based place, so the podium rows are indexed with place -
        // 1. snprintf's size of 16 cuts the time text to 15 characters plus its terminator.
        scene_.bikes[rider].raceStatus = 10;
        scene_.bikes[rider].timedLap = 6;
        scene_.standings.gridOrder[rider] = place;
        scene_.standings.sessionTimes[rider] = seconds;
        scene_.standings.podiumRider[place - 1] = rider;
        std::snprintf(scene_.standings.podiumTimeText[place - 1].data(), 16, "%s", timeText);
    }
};

TEST_F(HudGolden, RacePanelsInBothLanguages)
{
    RidingThird(scene_);
    scene_.frame.curveNodeFlags = 0x03;  // a right bend, severity 1
    scene_.frame.language = Language::German;
    Present([&] { hud_.DrawPanels(scene_.frame, *canvas_, hooks_); });
    // Each golden compares the given x, y, width and height rectangle of the presented frame with
    // a stored hash; here that is the whole 640 by 480 screen.
    ExpectGolden("race-panels", 0, 0, 640, 480, 0xD341533AD0DC9B08);

    // Stopped the wrong way: the message in the language.
    scene_.bikes[2].speed = 1.0f;
    // Speed 1 with a wrong-way distance of 100 is the stopped-wrong-way case. Each language is
    // compared in the same 400 by 80 strip at (120, 200).
    scene_.bikes[2].wrongWayDistance = 100;
    for (Language language : {Language::German, Language::English})
    {
        scene_.frame.language = language;
        Present([&] { hud_.DrawPanels(scene_.frame, *canvas_, hooks_); });
        ExpectGolden(language == Language::German ? "wrong-way-de" : "wrong-way-en", 120, 200, 400,
                     80, language == Language::German ? 0xCF175EB5331307CD : 0x30376BAF7CC05081);
    }
}

TEST_F(HudGolden, EachStartLightState)
{
    scene_.frame.tvMode = true;  // the lights alone
    // States 0, 8 and 9 share one hash, so they are expected to draw the same lights. Only the 160
    // by 170 region at (480, 40) is compared.
    const uint64_t hashes[10] = {0x141151286284D1A2, 0x4C2811C694E349DC, 0x7E951146C13B8B71,
                                 0x2799E4DECFA61A9F, 0x46100D94D610F066, 0xB5A523A9665BB1B8,
                                 0x6FC8146653383431, 0x2B7B93B5797A3D00, 0x141151286284D1A2,
                                 0x141151286284D1A2};
    for (int32_t state = 0; state < 10; ++state)
    {
        scene_.frame.startLightState = state;
        Present([&] { hud_.DrawPanels(scene_.frame, *canvas_, hooks_); });
        ExpectGolden("start-lights-" + std::to_string(state), 480, 40, 160, 170, hashes[state]);
    }
}

TEST_F(HudGolden, RaceOverPanelForTheWinnerAndTheSecond)
{
    // Riders 0, 5 and 9 take places 1 to 3. Only the lower half of the screen is compared.
    Finish(0, 1, 100.0f, "01:40:000");
    Finish(5, 2, 101.5f, "01:41:500");
    Finish(9, 3, 103.25f, "01:43:250");
    std::snprintf(scene_.standings.fastestLapText.data(), 128, "Best Lap First5 Last5");
    std::snprintf(scene_.standings.fastestLapTimeText.data(), 12, "00:48:120");
    scene_.frame.language = Language::English;
    Present([&] { hud_.DrawMessages(scene_.frame, *canvas_, hooks_); });
    ExpectGolden("race-over-winner-en", 0, 240, 640, 240, 0xB69011338C083B4D);

    // The same results are shown again, now from rider 5 in second place and in German.
    scene_.frame.viewedRider = 5;
    scene_.frame.language = Language::German;
    std::snprintf(scene_.standings.fastestLapText.data(), 128, "Schnellste Runde First5 Last5");
    Present([&] { hud_.DrawMessages(scene_.frame, *canvas_, hooks_); });
    ExpectGolden("race-over-second-de", 0, 240, 640, 240, 0x5910F56A86ACA569);
}

// As the paused race draws it: the scene dimmed, no panels.
TEST_F(HudGolden, PausedScreen)
{
    RidingThird(scene_);
    Present([&] { hud_.DrawPaused(scene_.frame, *canvas_); });
    ExpectGolden("paused", 0, 0, 640, 480, 0x2E93A818949E3319);
}

TEST_F(HudGolden, ObservationPanelInBothLanguages)
{
    scene_.frame.observationMode = true;
    scene_.frame.viewedRider = 4;
    scene_.frame.gameMode = GameMode::GrandPrix;
    scene_.standings.sessionEndTime = 725.0f;
    scene_.frame.raceTime = 100.0f;
    // Lap times are in milliseconds: rider 1's fastest lap is 93210 and the viewed rider 4's lap
    // row holds 94500.
    scene_.standings.fastestLapMs = 93210;
    scene_.standings.fastestLapRider = 1;
    scene_.standings.splitMs[4][RaceStandings::kLapRow][0] = 94500;
    for (Language language : {Language::German, Language::English})
    {
        scene_.frame.language = language;
        Present([&] { hud_.DrawPanels(scene_.frame, *canvas_, hooks_); });
        ExpectGolden(language == Language::German ? "observation-de" : "observation-en", 0, 0, 640,
                     480, language == Language::German ? 0x9FFD503FCA229B64 : 0x572D28D6C0126884);
    }
}

TEST_F(HudGolden, StartingGridAndFinalStanding)
{
    scene_.frame.circuit = CircuitId::Drenthe;
    scene_.frame.circuitListText = "(Assen) TT";
    scene_.frame.realFrameMs = 40;
    std::array<std::array<char, 16>, 26> gridTexts{};
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        // The grid times run from 1:30.120 for rider 0 to 1:55.295 for rider 25, each well within
        // the 16-character field.
        std::snprintf(gridTexts[rider].data(), 16, "1:%02u.%03u", 30 + rider, 120 + 7 * rider);
    }
    scene_.frame.gridTexts = gridTexts;
    RaceTitles& titles = hud_.Titles();
    titles.SetGridPageActive(true);
    // The grid page is activated before the reset. Then 80 frames of 40 ms animate it before the
    // capture.
    hud_.ResetForRace(scene_.frame, hooks_);
    for (int frame = 0; frame < 80; ++frame)  // into the second row, open
    {
        Present([&] { hud_.DrawRaceScreens(scene_.frame, *canvas_, hooks_); });
    }
    ExpectGolden("starting-grid", 0, 0, 640, 480, 0x23B6569908C12C9C);

    for (uint32_t rider = 0; rider < 12; ++rider)
    {
        scene_.bikes[rider].timedLap = 6;
        // The first 12 riders finish 0.75 s apart, in milliseconds and in seconds alike, before
        // the event title is rebuilt and 40 more frames reveal the standing.
        scene_.bikes[rider].aiLapStartMs = 100000 + 750 * static_cast<int32_t>(rider);
        scene_.standings.sessionTimes[rider] = 100.0f + 0.75f * static_cast<float>(rider);
    }
    scene_.frame.circuitName = "Assen";
    titles.BuildEventTitle(scene_.frame);
    for (int frame = 0; frame < 40; ++frame)  // revealed
    {
        Present([&] { hud_.DrawRaceScreens(scene_.frame, *canvas_, hooks_); });
    }
    ExpectGolden("final-standing", 0, 0, 640, 480, 0x15A46EDE361FF8C1);
}

TEST_F(HudGolden, TvNameBandWithPortraitAndLogo)
{
    scene_.frame.tvMode = true;
    scene_.frame.startClock = 10.0f;
    scene_.frame.cameraTimerExpired = true;
    scene_.frame.realFrameMs = 100;
    for (uint32_t rider = 0; rider < 26; ++rider)  // nobody near anybody: the name band
    {
        scene_.bikes[rider].positionX = 100.0f * static_cast<float>(rider);
    }
    hud_.ResetForRace(scene_.frame, hooks_);
    hud_.Titles().SetGridPageActive(false);
    for (int frame = 0; frame < 15; ++frame)  // the band fully in
    {
        Present([&] { hud_.DrawRaceScreens(scene_.frame, *canvas_, hooks_); });
        // The hooks report the rider the HUD chose to view. Copying it back each frame lets the
        // next frame draw that rider, and std::max keeps a negative value from wrapping to a huge
        // unsigned index.
        scene_.frame.viewedRider = static_cast<uint32_t>(std::max(hooks_.viewedRider, 0));
    }
    ExpectGolden("tv-name-band", 0, 0, 640, 480, 0x26EA3987E7F0FD06);
}
TEST_F(HudGolden, NetPlayerNamesOverTheirBikes)
{
    scene_.frame.playerRider = 0;
    // Only riders 1 to 3 get view positions; rider 0 is the player, and 0b1111 sets the low four
    // bits of the mask.
    std::array<Vector3, 26> views{};
    views[1] = {-2.0f, 0.0f, 8.0f};
    views[2] = {3.0f, 0.5f, 30.0f};
    views[3] = {0.0f, 0.0f, 250.0f};  // beyond reading
    const ProjectionValues projection{640, 480, 320.0f, 240.0f, 400.0f, 400.0f};
    Present([&] { DrawNetPlayerNames(scene_.frame, 0b1111, views, projection, *canvas_); });
    ExpectGolden("net-player-names", 0, 0, 640, 480, 0xC5A092AD9EFF166D);
}
}  // namespace
