// Every page of the head-up display read as a player reads it, on the game's render library
// with the demo installation's fonts and pictures and the field's longest names, in both
// languages: the layout check the screen tour makes on every page finds nothing on any of them.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "core/util/RuntimeRandom.h"
#include "tests/tour/DrawRecording.h"
#include "tests/tour/LayoutChecks.h"
#include "tests/view/hud/HudScreen.h"
#include "tests/view/tv/ScriptedRolls.h"
#include "view/tv/TvDirector.h"

namespace
{
template <size_t N>
void CopyText(std::array<char, N>& field, const std::string& text)
{
    // Zero-fills the field and copies at most N - 1 characters, so the last byte stays 0 and a
    // longer text is cut.
    field = {};
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field.begin());
}

// The demo field's longest names and texts, a German letter among them.
void DemoTexts(HudScene& scene)
{
    for (size_t rider = 0; rider < scene.profiles.size(); ++rider)
    {
        RiderProfile& profile = scene.profiles[rider];
        // Even riders get one surname and odd riders the other. The escaped byte is split from the
        // following literal so the hex escape cannot take in the 'b' as a further hex digit.
        const std::string last = rider % 2 == 0 ? "Lindqvist"
                                                : "Gr\xE4"
                                                  "ber";
        CopyText(profile.firstName, "Quirin");
        CopyText(profile.lastName, last);
        CopyText(profile.infoText, "Werksfahrer");
        CopyText(profile.profileText1, "Team Demo");
        CopyText(profile.profileText2, "Zarvo Racing");
        // The display name uses the same surname, so each long surname appears both in the name
        // fields and as a display name.
        profile.displayNames[0] = "Quirin " + last;
    }
}

void Finish(HudScene& scene, uint32_t rider, int32_t place, float seconds)
{
    scene.bikes[rider].raceStatus = 10;
    scene.bikes[rider].timedLap = 6;
    scene.standings.sessionTimes[rider] = seconds;
    scene.standings.podiumRider[place - 1] = rider;
    // The place is 1-based, and the time text varies with it: 01:41:250 for first, 01:42:250 for
    // second, and so on.
    std::snprintf(scene.standings.podiumTimeText[place - 1].data(), 16, "01:4%d:250", place);
}

// Follows the director as the race camera would.
class FollowingHooks : public RecordingHooks
{
public:
    explicit FollowingHooks(HudFrame& frame) : frame_(frame) {}
    // Each choice the director makes through the hooks is written into the frame it directs, so
    // the next Direct and DrawPage calls see it.
    void SetViewedRider(uint32_t rider) override { frame_.viewedRider = rider; }
    void SetTvView() override { frame_.cameraMode = CameraMode::CameraTv; }
    void SetOnBoardView() override { frame_.cameraMode = CameraMode::CameraOnBoard; }

private:
    HudFrame& frame_;
};

class HudLayout : public HudScreen
{
protected:
    // The library's calls go through the recording from the start, before any font is made.
    HudLayout()
    {
        // Each symbol the platform resolves for the library is offered, with its name, to the
        // recording's FilterSymbol.
        platform_.SetLibrarySymbolFilter([this](const char* name, void* symbol)
                                         { return recording_.FilterSymbol(name, symbol); });
    }

    // A fresh field of that many riders in the demo's texts, on lap 2, the viewed rider third.
    HudScene& Field(uint32_t riders = 26)
    {
        // The new scene replaces the last one, so any reference kept from an earlier call is
        // invalid after the next.
        field_ = std::make_unique<HudScene>(riders);
        DemoTexts(*field_);
        HudFrame& frame = field_->frame;
        frame.viewedRider = 2;
        frame.playerRider = 2;
        frame.realFrameMs = 100;
        frame.ticksDone = 2500;
        frame.raceTime = 100.0f;
        frame.startClock = 20.0f;
        BikeRecord& bike = field_->bikes[2];
        bike.speed = 70.0f;
        bike.gear = 6;
        bike.lapsStarted = 2;
        // Rider 2 started its lap at 61000 ms, 39 s before the race time of 100 s.
        bike.aiLapStartMs = 61000;
        bike.engineRpm = 11000.0f;
        return *field_;
    }

    // The page drawn on a cleared screen, and what the layout check finds on it.
    template <typename Draw>
    std::vector<std::string> Check(Draw draw)
    {
        constexpr int32_t kColourAndDepth = 3;
        // Clearing colour and depth means only this page's pixels are lit in the captured frame.
        // Resetting the clip to the whole screen means no earlier Clip narrows the page.
        g_renderDevice.ClearBuffer(kColourAndDepth, 0);
        canvas_->Clip(0, 0, 640, 480);
        draw(*canvas_);
        g_renderDevice.Flip();
        std::vector<std::string> findings;
        const std::vector<VisibleItem>& shown = recording_.Items().Shown();
        // A page the recording saw no text of would pass unchecked.
        EXPECT_TRUE(std::ranges::any_of(
            shown, [](const VisibleItem& item) { return item.kind == VisibleItem::Kind::Text; }));
        // The flip presents the frame, and the platform's last captured frame is the one read
        // back.
        const CapturedFrame& captured = platform_.Frames().back();
        // The captured RGB565 pixels become a colour plane, which CheckLayout reads together with
        // the items the recording saw shown.
        const ColourPlane frame =
            ColourPlane::FromRgb565(captured.pixels, captured.width, captured.height);
        for (const Finding& finding : CheckLayout(shown, &frame))
        {
            // Each finding becomes one "kind: what" line, so a failed expectation prints every
            // problem found.
            findings.push_back(finding.kind + ": " + finding.what);
        }
        return findings;
    }

    // The director's page after the rolls, drawn until its band is in or its rows are shown.
    std::vector<std::string> DirectedPage(HudScene& scene, std::deque<int> rolls, int frames)
    {
        // The rolls go where ScriptedRoll, the director's roll source, takes them from.
        g_scriptedRolls = std::move(rolls);
        FollowingHooks hooks(scene.frame);
        director_->Direct(scene.frame, hooks);
        RecordingCanvas offScreen;
        // One Direct call picks the page. The first frames - 1 draws go to an off-screen recorder
        // and the last one to the checked canvas, so the checked frame is the frames-th.
        for (int frame = 1; frame < frames; ++frame)
        {
            director_->DrawPage(scene.frame, offScreen);
        }
        return Check([&](HudCanvas& canvas) { director_->DrawPage(scene.frame, canvas); });
    }

    // The director's timers run down as the race goes on without a decision.
    void RunTimers(HudScene& scene, int ms)
    {
        scene.frame.cameraTimerExpired = false;
        FollowingHooks hooks(scene.frame);
        // The timer flag is held false so no decision is taken while each call advances one
        // frame's milliseconds. For example, 61000 ms at 100 ms a frame is 610 calls.
        for (int elapsed = 0; elapsed < ms; elapsed += scene.frame.realFrameMs)
        {
            director_->Direct(scene.frame, hooks);
        }
        scene.frame.cameraTimerExpired = true;
    }

    void NewDirector(HudScene& scene)
    {
        scene.frame.tvMode = true;
        scene.frame.cameraTimerExpired = true;
        scene.frame.cameraMode = CameraMode::CameraChase;
        for (uint32_t rider = 0; rider < scene.frame.riderCount; ++rider)
        {
            // Riders are spread 100 apart in x, all moving at 30 in z, on their first timed lap,
            // with lap starts 500 ms apart.
            scene.bikes[rider].positionX = 100.0f * static_cast<float>(rider);
            scene.bikes[rider].velocity = {0.0f, 0.0f, 30.0f};
            scene.bikes[rider].timedLap = 1;
            scene.bikes[rider].aiLapStartMs = 95000 + 500 * static_cast<int32_t>(rider);
        }
        // A fresh director each time means pages and timers start from Reset with the race's lap
        // count.
        director_ = std::make_unique<TvDirector>(ScriptedRoll);
        director_->Reset(scene.frame.lapsOfRace);
    }

    DrawRecording recording_;
    std::unique_ptr<HudScene> field_;
    std::unique_ptr<TvDirector> director_;
};

using Findings = std::vector<std::string>;

TEST_F(HudLayout, RiderViewPanels)
{
    for (const Language language : {Language::German, Language::English})
    {
        HudScene& scene = Field();
        scene.frame.language = language;
        scene.frame.curveNodeFlags = 0x03;
        scene.frame.startLightState = 6;
        scene.frame.topBar = true;
        EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawPanels(scene.frame, c, hooks_); }), Findings{})
            << "race";

        // The scene keeps every change, so each check in a language builds on the one before:
        // practice turns the race session off, and the wrong-way case turns it back on.
        scene.frame.isRaceSession = false;
        scene.frame.gameMode = GameMode::GrandPrix;
        scene.frame.lapLimited = true;
        scene.standings.sessionEndTime = 725.0f;
        // Rider 2's lap row holds 93210 ms as the viewed rider's practice time.
        scene.standings.splitMs[2][RaceStandings::kLapRow][0] = 93210;
        EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawPanels(scene.frame, c, hooks_); }), Findings{})
            << "practice";

        scene.frame.isRaceSession = true;
        scene.bikes[2].speed = 1.0f;
        scene.bikes[2].wrongWayDistance = 100;
        // The viewed rider is nearly stopped, going the wrong way and disqualified, all in the
        // same frame.
        scene.bikes[2].aiFlags |= ai_flags::kDisqualified;
        EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawPanels(scene.frame, c, hooks_); }), Findings{})
            << "wrong way, disqualified";

        EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawPaused(scene.frame, c); }), Findings{})
            << "paused";
    }
}

TEST_F(HudLayout, EndOfRaceAndOfSession)
{
    for (const Language language : {Language::German, Language::English})
    {
        for (const uint32_t viewed : {0u, 5u})
        {
            HudScene& scene = Field();
            scene.frame.language = language;
            // Viewing rider 0 checks the winner's panel; viewing rider 5 checks second place.
            scene.frame.viewedRider = viewed;
            Finish(scene, 0, 1, 100.0f);
            Finish(scene, 5, 2, 101.5f);
            Finish(scene, 9, 3, 103.25f);
            // SetOrder lists ten riders by place, with the three finishers first.
            scene.SetOrder({0, 5, 9, 1, 2, 3, 4, 6, 7, 8});
            std::snprintf(scene.standings.fastestLapText.data(), 128, "%s Quirin Lindqvist",
                          language == Language::German ? "Schnellste Runde" : "Best Lap");
            std::snprintf(scene.standings.fastestLapTimeText.data(), 12, "00:48:120");
            EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawMessages(scene.frame, c, hooks_); }),
                      Findings{})
                << "race over, place " << (viewed == 0 ? 1 : 2);

            scene.frame.isRaceSession = false;
            // The same scene then ends a qualifying session instead, with the viewed rider's lap
            // row filled in.
            scene.frame.isQualifying = true;
            scene.frame.gameMode = GameMode::GrandPrix;
            scene.standings.sessionEndTime = 50.0f;
            scene.standings.splitMs[viewed][RaceStandings::kLapRow][0] = 93210;
            EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawMessages(scene.frame, c, hooks_); }),
                      Findings{})
                << "end of qualifying";
        }
    }
}

TEST_F(HudLayout, ObservationPanel)
{
    for (const Language language : {Language::German, Language::English})
    {
        HudScene& scene = Field();
        scene.frame.language = language;
        scene.frame.observationMode = true;
        scene.frame.gameMode = GameMode::GrandPrix;
        scene.frame.topBar = true;
        scene.standings.sessionEndTime = 725.0f;
        scene.standings.fastestLapMs = 93210;
        scene.standings.fastestLapRider = 4;
        // Rider 2 is viewed, and its lap row holds 94500 ms against rider 4's fastest lap of
        // 93210.
        scene.standings.splitMs[2][RaceStandings::kLapRow][0] = 94500;
        scene.bikes[2].raceStatus = 9;
        EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawPanels(scene.frame, c, hooks_); }),
                  Findings{});
    }
}

TEST_F(HudLayout, StartingGridAndFinalStanding)
{
    for (const Language language : {Language::German, Language::English})
    {
        HudScene& scene = Field();
        scene.frame.language = language;
        scene.frame.circuit = CircuitId::Nuerburgring;
        scene.frame.circuitListText = "(Deutschland) Nuerburgring";
        scene.frame.bikeClass = BikeClass::Class500;
        scene.frame.realFrameMs = 40;
        std::array<std::array<char, 16>, 26> gridTexts{};
        for (uint32_t rider = 0; rider < 26; ++rider)
        {
            // The 26 grid times run from 01:30:000 to 01:55:175, each within its 16 bytes.
            std::snprintf(gridTexts[rider].data(), 16, "01:%02u:%03u", 30 + rider, 7 * rider);
        }
        scene.frame.gridTexts = gridTexts;
        hud_.Titles().SetGridPageActive(true);
        hud_.ResetForRace(scene.frame, hooks_);
        // The animation frames go to an off-screen recorder, so only the frame drawn inside Check
        // is recorded and measured.
        RecordingCanvas offScreen;
        for (int frame = 0; frame < 80; ++frame)  // into the second row, open
        {
            hud_.DrawRaceScreens(scene.frame, offScreen, hooks_);
        }
        EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawRaceScreens(scene.frame, c, hooks_); }),
                  Findings{})
            << "grid";

        for (uint32_t rider = 0; rider < 12; ++rider)
        {
            scene.bikes[rider].timedLap = 6;
            // Twelve riders finish 0.75 s apart before the event title is rebuilt from the frame.
            scene.standings.sessionTimes[rider] = 100.0f + 0.75f * static_cast<float>(rider);
        }
        hud_.Titles().BuildEventTitle(scene.frame);
        for (int frame = 0; frame < 40; ++frame)  // revealed
        {
            hud_.DrawRaceScreens(scene.frame, offScreen, hooks_);
        }
        EXPECT_EQ(Check([&](HudCanvas& c) { hud_.DrawRaceScreens(scene.frame, c, hooks_); }),
                  Findings{})
            << "final standing";

        // As the viewed rider who has finished sees it: over his race-over panel, from the
        // finish view the standing starts.
        Finish(scene, 2, 1, 100.0f);
        scene.frame.cameraMode = CameraMode::CameraFinish;
        std::snprintf(scene.standings.fastestLapText.data(), 128, "Best Lap Quirin Lindqvist");
        std::snprintf(scene.standings.fastestLapTimeText.data(), 12, "00:48:120");
        // Panels first, then the race screens on the same canvas, so overlaps between the two are
        // found too.
        EXPECT_EQ(Check(
                      [&](HudCanvas& c)
                      {
                          hud_.DrawPanels(scene.frame, c, hooks_);
                          hud_.DrawRaceScreens(scene.frame, c, hooks_);
                      }),
                  Findings{})
            << "final standing over the race-over panel";
    }
}

TEST_F(HudLayout, TvPages)
{
    HudScene& scene = Field();
    NewDirector(scene);
    // Rolls 0, 0 with every rider far apart give the name band after 15 frames. The assert
    // confirms the empty findings belong to that page.
    EXPECT_EQ(DirectedPage(scene, {0, 0}, 15), Findings{}) << "name band";
    ASSERT_EQ(director_->Page(), TvPage::NameBand);

    NewDirector(scene);
    // Rider 6 is put 12 behind rider 5 on the same x, and roll 2 gives the battle page.
    scene.bikes[6].positionX = scene.bikes[5].positionX;
    scene.bikes[6].positionZ = scene.bikes[5].positionZ - 12.0f;
    EXPECT_EQ(DirectedPage(scene, {2}, 15), Findings{}) << "battle";
    ASSERT_EQ(director_->Page(), TvPage::Battle);

    NewDirector(scene);
    // This time rider 6 only shares rider 5's x, its z left as it was, and roll 26 gives the rider
    // band.
    scene.bikes[6].positionX = scene.bikes[5].positionX;
    EXPECT_EQ(DirectedPage(scene, {26}, 15), Findings{}) << "rider band";
    ASSERT_EQ(director_->Page(), TvPage::RiderBand);

    NewDirector(scene);
    // A race time of 130 s and 61 s of timers without a decision bring the standings, drawn for 75
    // frames.
    scene.frame.raceTime = 130.0f;
    RunTimers(scene, 61000);
    EXPECT_EQ(DirectedPage(scene, {2}, 75), Findings{}) << "standings";
    ASSERT_EQ(director_->Page(), TvPage::Standings);

    // Five riders: one lap chart page, then the laps to go.
    HudScene& five = Field(5);
    NewDirector(five);
    RunTimers(five, 41000);
    for (BikeRecord& bike : five.bikes)
    {
        // Every rider of the five moves to timed lap 2 before the lap chart is drawn.
        bike.timedLap = 2;
    }
    EXPECT_EQ(DirectedPage(five, {}, 30), Findings{}) << "lap chart";
    ASSERT_EQ(director_->Page(), TvPage::LapChart);
    RecordingCanvas offScreen;
    // Draws the lap chart off screen until the director leaves it, or at most 100 frames.
    for (int frame = 0; frame < 100 && director_->Page() == TvPage::LapChart; ++frame)
    {
        director_->DrawPage(five.frame, offScreen);
    }
    // Ten more seconds of race time and roll 2 then bring the laps-to-go page.
    five.frame.raceTime += 10.0f;
    five.frame.cameraShotClock = 10.0f;  // the lap chart's TV shot has run
    EXPECT_EQ(DirectedPage(five, {2}, 15), Findings{}) << "laps to go";
    ASSERT_EQ(director_->Page(), TvPage::LapsToGo);
}
}  // namespace
