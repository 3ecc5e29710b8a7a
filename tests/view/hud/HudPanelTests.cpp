// The panels of the rider's own view, read back from the canvas's call log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/view/hud/HudTestSupport.h"
#include "view/hud/HudClockTexts.h"
#include "view/hud/HudTexts.h"
#include "view/hud/MarshalFlags.h"
#include "view/hud/RaceHud.h"

namespace
{
int FixedRandom()
{
    return 0;
}

// Shared fixture. The scene, canvas, hooks and HUD are rebuilt for every test, so changes to
// fields never carry over from one test to the next.
class HudPanels : public testing::Test
{
protected:
    HudScene scene;
    RecordingCanvas canvas;
    RecordingHooks hooks;
    RaceHud hud{FixedRandom};
    // Gives the bike at frame.viewedRider, so a test that changes viewedRider must do so before it
    // edits Viewed().
    BikeRecord& Viewed() { return scene.bikes[scene.frame.viewedRider]; }
};

// The teens 11 to 13, and 111, expect the same suffix as 4 and 10, while 21 to 23 repeat the
// suffixes of 1 to 3.
TEST(HudTextTest, OrdinalSuffixesKeepThForTheTeens)
{
    const struct
    {
        int place;
        char suffix;
    } cases[] = {{1, '!'},  {2, '"'},  {3, '#'},  {4, '$'},  {10, '$'}, {11, '$'},
                 {12, '$'}, {13, '$'}, {21, '!'}, {22, '"'}, {23, '#'}, {111, '$'}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(OrdinalSuffix(c.place), c.suffix) << c.place;
    }
}

TEST(HudTextTest, BothLanguagesWithGermanLettersAsSingleBytes)
{
    EXPECT_STREQ(GetHudText(HudText::WrongWay, Language::German), "Falsche Fahrtrichtung");
    EXPECT_STREQ(GetHudText(HudText::WrongWay, Language::English), "wrong way");
    // The German text holds its special letter as one escaped byte rather than a multi-byte
    // sequence.
    EXPECT_STREQ(GetHudText(HudText::PersonalBest, Language::German), "Pers\xF6nliche Bestzeit");
    EXPECT_STREQ(GetHudText(HudText::Place, Language::English), "Position");
}

// Clock values are clamped to 00:00 through 99:59. For example, 6000 s would be 100:00, so it
// shows 99:59, and -5 s shows 00:00.
TEST(HudTextTest, ClockAndLapTextsStayInTheirBuffers)
{
    const struct
    {
        int32_t seconds;
        const char* text;
    } clocks[] = {{0, "00:00"},    {75, "01:15"},      {5999, "99:59"},
                  {6000, "99:59"}, {1000000, "99:59"}, {-5, "00:00"}};
    for (const auto& c : clocks)
    {
        EXPECT_STREQ(SessionClockText(c.seconds).data(), c.text) << c.seconds;
    }
    // The lap number is padded to two columns and capped at 99, so lap 250 shows "99/12".
    EXPECT_STREQ(PracticeLapText(3).data(), " 3/12");
    EXPECT_STREQ(PracticeLapText(12).data(), "12/12");
    EXPECT_STREQ(PracticeLapText(250).data(), "99/12");
}

TEST(HudTextTest, DeltaSignPicksTheFormatAndZeroIsPlus)
{
    // Zero takes '+', and every value carries a sign. For example, -61005 ms is 1 min, 1 s and 5
    // ms.
    EXPECT_STREQ(DeltaTimeText(0).data(), "+0:00:000");
    EXPECT_STREQ(DeltaTimeText(1234).data(), "+0:01:234");
    EXPECT_STREQ(DeltaTimeText(-61005).data(), "-1:01:005");
    EXPECT_STREQ(SectionTimeText(83456).data(), "1:23:456");
}

// Each pair of bits fixes which one wins. Chained together, the pairs give the order 21, 16, 17,
// 19, 18, 15, 20, which map to flags 5, 1, 2, 3, 0, 6 and 4.
TEST(MarshalFlagTest, FirstBitInTheOrderDecides)
{
    // Builds a flags word by setting each listed bit number.
    const auto bits = [](std::initializer_list<int> list)
    {
        uint32_t value = 0;
        for (int bit : list)
        {
            value |= 1u << bit;
        }
        return value;
    };
    const struct
    {
        uint32_t flags;
        bool signalAid;
        uint16_t laps;
        float raceTime;
        int32_t flag;
    } cases[] = {
        {0, true, 0, 0.0f, kNoMarshalFlag},
        {bits({21, 16}), true, 0, 0.0f, 5},
        {bits({16, 17}), true, 0, 0.0f, 1},
        {bits({17, 19}), true, 0, 0.0f, 2},
        {bits({19, 18}), true, 0, 0.0f, 3},
        {bits({18, 15}), true, 0, 0.0f, 0},
        {bits({15, 20}), true, 0, 0.0f, 6},
        {bits({20}), true, 0, 0.0f, 4},
        {bits({21, 16}), false, 0, 0.0f, kNoMarshalFlag},  // without the aid only bit 18
        {bits({21, 18}), false, 0, 0.0f, 0},
        {bits({15}), true, 5, 0.5f, 6},                 // (4 & 7) <= 4: shown
        {bits({15}), true, 5, 0.625f, kNoMarshalFlag},  // 5: hidden
        {bits({15}), true, 1, 0.625f, 6},               // steady in its first laps
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ChooseMarshalFlag(c.flags, c.signalAid, c.laps, c.raceTime), c.flag)
            << std::hex << c.flags << " aid " << c.signalAid << " laps " << c.laps;
    }
}

// Tick length follows from the numbers: 2000 ticks make 80 s, so one tick is 40 ms. The running
// time 78960 ms is the elapsed time less the lap start and one tick.
TEST_F(HudPanels, RaceTimingPanelShowsSpeedPositionLapAndRunningTime)
{
    scene.frame.viewedRider = 2;
    // A speed of 50 m/s times 3.6 gives the 180 km/h shown.
    Viewed().speed = 50.0f;  // 180 km/h
    Viewed().gear = 4;
    Viewed().lapsStarted = 2;
    Viewed().aiLapStartMs = 1000;
    scene.frame.ticksDone = 2000;  // 80 s
    // A crashed-out rank set elsewhere in the field leaves the viewed rider's position and the
    // field count of 25 as expected.
    scene.standings.sessionRanks[7] = session_rank::kCrashedOut;
    hud.DrawPanels(scene.frame, canvas, hooks);

    EXPECT_TRUE(canvas.Has("text Digital 550,4 R 180"));
    EXPECT_TRUE(canvas.Has("text Digital 620,4 R 4"));
    EXPECT_TRUE(canvas.Has("text Digital 496,4 R KMH"));
    EXPECT_TRUE(canvas.Has("text Digital 10,4 L POS 3/25"));
    EXPECT_TRUE(canvas.Has("text Digital 10,26 L LAP 2/5"));
    EXPECT_TRUE(canvas.Has("text Digital 385,4 R 01:18:960"));  // 80000 - 1000 - 40
    EXPECT_TRUE(canvas.Lines("text Digital 385,26").empty());   // no best line in a race
}

// The gap timer is 0.05 and each frame takes 0.04 off it. The first draw still shows the section
// and delta times, and the second draw takes it below zero.
TEST_F(HudPanels, SectionTimeStaysUpWhileTheGapTimerRuns)
{
    scene.standings.display.gapTimer = 0.05f;
    scene.standings.display.sectionMs = 41234;
    scene.standings.display.deltaMs = -321;
    scene.frame.frameDt = 0.04f;
    scene.frame.ticksDone = 1;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("text Digital 385,4 R 0:41:234"));
    EXPECT_TRUE(canvas.Has("text Digital 385,26 R -0:00:321"));

    canvas.log.clear();
    hud.DrawPanels(scene.frame, canvas, hooks);  // counted down below 0
    // One tick of 40 ms, less the one tick subtracted, gives a running time of 0.
    EXPECT_TRUE(canvas.Has("text Digital 385,4 R 00:00:000"));
    EXPECT_LT(scene.standings.display.gapTimer, 0.0f);
}

TEST_F(HudPanels, ALapWithNothingToCompareItWithShowsNoDelta)
{
    scene.standings.display.gapTimer = 1.0f;
    scene.standings.display.sectionMs = 135563;
    // With no delta, the best-line row stays empty instead of showing a zero.
    scene.standings.display.deltaMs = std::nullopt;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("text Digital 385,4 R 2:15:563"));
    EXPECT_TRUE(canvas.Lines("text Digital 385,26").empty());
}

TEST_F(HudPanels, PracticeShowsClockBestLapAndLapOfTwelve)
{
    // In a lap-limited practice session, the clock shows 700 - 100.4 = 599.6 s cut down to 09:59,
    // the lap counter is out of 12, and there is no position line.
    scene.frame.isRaceSession = false;
    scene.frame.gameMode = GameMode::GrandPrix;
    scene.frame.lapLimited = true;
    scene.frame.raceTime = 100.4f;
    scene.standings.sessionEndTime = 700.0f;
    scene.standings.splitMs[0][RaceStandings::kLapRow][0] = 95000;
    Viewed().lapsStarted = 3;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("text Digital 88,4 L 09:59"));
    EXPECT_TRUE(canvas.Has("text Digital 88,26 L  3/12"));
    // Outside qualifying, the best line comes from the lap row of splitMs. Qualifying switches it
    // to fastestLapMs, so 91000 ms shows 01:31:000.
    EXPECT_TRUE(canvas.Has("text Digital 385,26 R 01:35:000"));
    EXPECT_TRUE(canvas.Lines("text Digital 10,4").empty());

    canvas.log.clear();
    scene.frame.isQualifying = true;
    scene.standings.fastestLapMs = 91000;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("text Digital 385,26 R 01:31:000"));
}

TEST_F(HudPanels, TopBarIsTexture1015ScaledToTheBarBehindThePanelsTexts)
{
    scene.frame.topBar = true;
    hud.DrawPanels(scene.frame, canvas, hooks);
    ASSERT_FALSE(canvas.log.empty());
    // The bar must be the first call, so that the panel texts are drawn over it.
    EXPECT_EQ(canvas.log[0], "rect 1015 0,0 640x44 uv 0,0 1,0.96875 a120");
}

TEST_F(HudPanels, StartLightsDrawEveryPieceUpToTheState)
{
    scene.frame.tvMode = true;  // the lights alone
    // Start-light states outside 0 to 9 draw nothing, and in TV mode the lights are the only thing
    // drawn.
    for (int32_t state : {-1, 10, 99})
    {
        scene.frame.startLightState = state;
        hud.DrawPanels(scene.frame, canvas, hooks);
        EXPECT_TRUE(canvas.log.empty()) << state;
    }
    scene.frame.startLightState = 0;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_EQ(canvas.log, std::vector<std::string>{"picture StartLights#0 0,0 -> 492,42 103x160"});

    canvas.log.clear();
    scene.frame.startLightState = 9;
    hud.DrawPanels(scene.frame, canvas, hooks);
    // State 9 draws 10 pieces, one for each state from 0 up to 9. Each piece takes its own source
    // row and target box.
    ASSERT_EQ(canvas.log.size(), 10u);
    EXPECT_EQ(canvas.log[3], "picture StartLights#0 0,286 -> 496,70 96x69");
    EXPECT_EQ(canvas.log[9], "picture StartLights#0 0,853 -> 496,44 96x157");
}

// On the grid a right bend's sign shows under the start lights: at no light does it reach into
// their panel.
TEST_F(HudPanels, TheCurveSignStandsClearOfTheStartLightsAtEveryLight)
{
    struct Box
    {
        HudPicture picture;
        int32_t left, top, right, bottom;
    };
    // Records each picture's target box, with right and bottom exclusive, in place of a log line.
    class BoxCanvas : public RecordingCanvas
    {
    public:
        void Picture(PictureRef picture, int32_t /*sx*/, int32_t /*sy*/, int32_t dx, int32_t dy,
                     int32_t width, int32_t height) override
        {
            boxes.push_back({picture.picture, dx, dy, dx + width, dy + height});
        }
        std::vector<Box> boxes;
    };
    scene.frame.curveNodeFlags = 0x07;  // the sharpest right bend
    for (int32_t state = 0; state < 10; ++state)
    {
        BoxCanvas page;
        scene.frame.startLightState = state;
        hud.DrawPanels(scene.frame, page, hooks);
        const auto sign = std::ranges::find(page.boxes, HudPicture::CurveSign, &Box::picture);
        ASSERT_NE(sign, page.boxes.end()) << state;
        for (const Box& light : page.boxes)
        {
            if (light.picture == HudPicture::StartLights)
            {
                // The boxes are apart when one lies wholly above, below, left or right of the
                // other. Touching edges count as apart.
                const bool apart = light.bottom <= sign->top || sign->bottom <= light.top ||
                                   light.right <= sign->left || sign->right <= light.left;
                EXPECT_TRUE(apart) << "light " << state << " reaches down to row "
                                   << light.bottom - 1 << ", the sign starts at " << sign->top;
            }
        }
    }
}

TEST_F(HudPanels, CurveSignSideAndSeverityFromTheNodeFlags)
{
    const struct
    {
        int32_t flags;
        CameraMode camera;
        const char* expected;  // null: no sign
    } cases[] = {
        {0x10, CameraMode::CameraChase, "picture CurveSign#0 0,0 -> 10,202 64x64"},
        {0x05, CameraMode::CameraChase, "picture CurveSign#5 0,0 -> 566,202 64x64"},
        {0x07, CameraMode::CameraOnBoard, "picture CurveSign#7 0,0 -> 566,202 64x64"},
        {0x08, CameraMode::CameraChase, nullptr},
        {-1, CameraMode::CameraChase, nullptr},
        {0x02, CameraMode::CameraTv, nullptr},
    };
    for (const auto& c : cases)
    {
        canvas.log.clear();
        scene.frame.curveNodeFlags = c.flags;
        scene.frame.cameraMode = c.camera;
        hud.DrawCurveSign(scene.frame, canvas);
        EXPECT_EQ(canvas.Lines("picture CurveSign").size(), c.expected ? 1u : 0u) << c.flags;
        if (c.expected != nullptr)
        {
            EXPECT_TRUE(canvas.Has(c.expected)) << c.flags;
        }
    }
    canvas.log.clear();
    scene.frame.cameraMode = CameraMode::CameraChase;
    // furtherAid is the switch the sign depends on. With it off, DrawCurveSign draws nothing at
    // all.
    Viewed().furtherAid = 0;  // no signal aid, no sign
    hud.DrawCurveSign(scene.frame, canvas);
    EXPECT_TRUE(canvas.log.empty());
}

TEST_F(HudPanels, KeyLampsTakeTheLitRowForAidsThatAreOn)
{
    scene.bikes[0].autoGearbox = 1;
    scene.bikes[0].furtherAid = 0;
    scene.bikes[0].steeringAid = 0;
    scene.bikes[0].autoClutch = 1;
    hud.DrawPanels(scene.frame, canvas, hooks);
    // An aid that is on takes its source from row 12, and one that is off from row 0. The lamps
    // are in order: gearbox, further aid, steering, clutch.
    EXPECT_EQ(canvas.Lines("picture KeyLamps"),
              (std::vector<std::string>{"picture KeyLamps#0 0,12 -> 16,455 13x12",
                                        "picture KeyLamps#0 13,0 -> 29,455 14x12",
                                        "picture KeyLamps#0 27,0 -> 43,455 14x12",
                                        "picture KeyLamps#0 41,12 -> 57,455 13x12"}));

    canvas.log.clear();
    scene.frame.gameMode = GameMode::NetworkRace;
    hud.DrawPanels(scene.frame, canvas, hooks);
    // Network races draw no key lamps.
    EXPECT_TRUE(canvas.Lines("picture KeyLamps").empty());
}

TEST_F(HudPanels, InstrumentTurnsRedAtTheEngineLimitAndPointsItsNeedles)
{
    Viewed().speed = 0.0f;
    Viewed().engineRpm = 11999.0f;
    hud.DrawPanels(scene.frame, canvas, hooks);
    // 11999 rpm still picks the calm picture, and 12000 is the first value that picks the redline
    // one.
    EXPECT_TRUE(canvas.Has("picture InstrumentCalm#0 0,0 -> 424,338 216x142"));
    EXPECT_TRUE(canvas.Has("text InstrumentDigits 604,413 R 0"));
    // Speed 0: angle -4.078 rad from the centre (469, 430); radius 1 to 20.
    EXPECT_EQ(canvas.Lines("line")[0], "line 469,430 485,441 FFAAAAAA");

    canvas.log.clear();
    Viewed().engineRpm = 12000.0f;
    scene.frame.cameraMode = CameraMode::CameraTrail;
    hud.DrawPanels(scene.frame, canvas, hooks);
    // The trail camera keeps the instrument, while the on-board camera drops it.
    EXPECT_TRUE(canvas.Has("picture InstrumentRedline#0 0,0 -> 424,338 216x142"));

    canvas.log.clear();
    scene.frame.cameraMode = CameraMode::CameraOnBoard;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Lines("picture Instrument").empty());
}

TEST_F(HudPanels, MarshalFlagGoesToTheFlagsAndNoneHidesThem)
{
    Viewed().aiFlags = 1u << 17;
    hud.DrawPanels(scene.frame, canvas, hooks);
    Viewed().aiFlags = 0;
    hud.DrawPanels(scene.frame, canvas, hooks);
    // The hooks get the flag on every frame, including "none" once the flags clear.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"flag 2", "flag none"}));
}

// Each case uses a fresh RaceHud, canvas and hooks, so no blink or disqualify state carries over
// from the previous case.
TEST_F(HudPanels, WrongWayBlinksAndDisqualifiesOnlyWhileHidden)
{
    const struct
    {
        int32_t counter;
        float raceTime;
        GameMode mode;
        bool shown;
        bool disqualified;
    } cases[] = {
        {15, 10.0f, GameMode::Race, false, false},         // not yet
        {150, 10.5f, GameMode::Race, true, false},         // steady below 200
        {300, 10.0f, GameMode::Race, true, false},         // 3 x 10.0 = 30: even
        {300, 10.4f, GameMode::Race, false, false},        // 31: hidden
        {400, 10.3f, GameMode::Race, false, false},        // 41: hidden, below the limit
        {600, 10.1f, GameMode::Race, true, false},         // 60: shown above the limit
        {600, 10.2f, GameMode::Race, false, true},         // 61: hidden above the limit
        {600, 10.2f, GameMode::NetworkRace, true, false},  // always shown, never fires
    };
    for (const auto& c : cases)
    {
        RaceHud fresh{FixedRandom};
        RecordingCanvas drawn;
        RecordingHooks told;
        Viewed().wrongWayDistance = c.counter;
        Viewed().speed = 1.0f;
        scene.frame.raceTime = c.raceTime;
        scene.frame.gameMode = c.mode;
        fresh.DrawMessages(scene.frame, drawn, told);
        EXPECT_EQ(drawn.Has("text Balmoral 320,240 C Falsche Fahrtrichtung"), c.shown)
            << c.counter << " at " << c.raceTime;
        EXPECT_EQ(told.Called("disqualify 0"), c.disqualified) << c.counter << " at " << c.raceTime;
    }
}

TEST_F(HudPanels, DisqualifiedRiderSeesItInTheRightLanguage)
{
    Viewed().aiFlags = ai_flags::kDisqualified;
    scene.frame.language = Language::English;
    hud.DrawMessages(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("text Balmoral 320,300 C Disqualification"));

    canvas.log.clear();
    scene.frame.isRaceSession = false;
    scene.standings.sessionEndTime = 100.0f;
    scene.frame.raceTime = 50.0f;  // the session still runs
    hud.DrawMessages(scene.frame, canvas, hooks);
    // In a session that is not a race and whose end time is still ahead, the disqualification line
    // is held back.
    EXPECT_TRUE(canvas.Lines("text Balmoral 320,300").empty());
}

// Adds Finish, which marks a rider finished with raceStatus 10 and records his grid place and
// session time.
class RaceOverPanel : public HudPanels
{
protected:
    void Finish(uint32_t rider, int32_t place, float seconds)
    {
        scene.bikes[rider].raceStatus = 10;
        scene.standings.gridOrder[rider] = place;
        scene.standings.sessionTimes[rider] = seconds;
        // Only places 1 to 3 get a podium rider and a time text. Place 1 gets "01:40:000" and the
        // others get "01:41:500".
        if (place <= 3)
        {
            scene.standings.podiumRider[place - 1] = rider;
            // Writes at most 16 bytes, including the terminator, into the podium text.
            std::snprintf(scene.standings.podiumTimeText[place - 1].data(), 16, "%s",
                          place == 1 ? "01:40:000" : "01:41:500");
        }
    }
};

TEST_F(RaceOverPanel, WinnerSeesWinnerWithHisNameAndTheOthersBelow)
{
    scene.frame.language = Language::English;
    Finish(0, 1, 100.0f);
    // Place 3 has no podium rider, so its line at y 360 stays out.
    Finish(4, 2, 101.5f);  // third place still racing: its line stays out
    hud.DrawMessages(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("rect -1 0,270 640x210 uv 0,0 0,0 a120"));
    EXPECT_TRUE(canvas.Has("text Balmoral 320,275 C Race Over"));
    EXPECT_TRUE(canvas.Has("text Balmoral 30,310 L Winner First0 Last0"));
    EXPECT_TRUE(canvas.Has("text Balmoral 30,335 L Position 2 First4 Last4"));
    EXPECT_TRUE(canvas.Lines("text Balmoral 30,360").empty());
    // The time in columns of the width of "8" up to the right margin, its leading zero blank.
    EXPECT_TRUE(canvas.Has("text Balmoral 538,310 L  "));
    EXPECT_TRUE(canvas.Has("text Balmoral 546,310 L 1"));
    EXPECT_TRUE(canvas.Has("text Balmoral 602,310 L 0"));
}

// The rider's time in the clock's whole ms, as the pit box adds up his laps: 500.085 s is
// 8:20:085, though the float holds a hair less.
TEST_F(RaceOverPanel, TheOwnTimeIsRoundedToTheMillisecond)
{
    Finish(0, 1, 500.085f);
    hud.DrawMessages(scene.frame, canvas, hooks);
    // 500.085 s read as 8:20:085 puts a 5 in the last column. If the value were truncated to
    // 8:20:084, the last column would show a 4.
    EXPECT_TRUE(canvas.Has("text Balmoral 602,310 L 5"));
}

TEST_F(RaceOverPanel, SecondPlaceSeesPositionAndNumberInGerman)
{
    Finish(3, 1, 100.0f);
    Finish(0, 2, 101.5f);
    hud.DrawMessages(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("text Balmoral 320,275 C Rennen beendet"));
    // A rider below first place sees his own place without his name, and the winner's line below
    // it.
    EXPECT_TRUE(canvas.Has("text Balmoral 30,310 L Platz 2"));
    EXPECT_TRUE(canvas.Has("text Balmoral 30,335 L Platz 1 First3 Last3"));
}

TEST_F(HudPanels, PausedDimsTheScreenAndSaysSo)
{
    hud.DrawPaused(scene.frame, canvas);
    // The whole log is compared, so the clip, the dimming rect and the text must come in this
    // order and with nothing else.
    EXPECT_EQ(canvas.log,
              (std::vector<std::string>{"clip 0,0 640,480", "rect -1 0,0 640x480 uv 0,0 0,0 a120",
                                        "text Tv3 590,10 R PAUSED"}));
}

TEST_F(HudPanels, ObservationModeDrawsOnlyItsPanel)
{
    scene.frame.observationMode = true;
    scene.frame.viewedRider = 3;
    scene.frame.gameMode = GameMode::GrandPrix;
    scene.frame.language = Language::English;
    // The clock shows 125 - 0.5 = 124.5 s cut down to 02:04.
    scene.standings.sessionEndTime = 125.0f;
    scene.frame.raceTime = 0.5f;
    // Only rider 3 has a portrait on the canvas.
    canvas.portraits = {3};
    scene.profiles[3].racingNumber = 46;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_TRUE(canvas.Has("text Balmoral 10,10 L Observation Mode"));
    EXPECT_TRUE(canvas.Has("text Digital 560,10 L 02:04"));
    EXPECT_TRUE(canvas.Has("text Balmoral 90,402 L First3 Last3"));
    EXPECT_TRUE(canvas.Has("text Tv 236,428 L 46")) << "the racing number of his profile";
    EXPECT_TRUE(canvas.Has("picture Portrait#3 0,0 -> 496,380 104x83"));
    // The speed panel is left out, and no hook is called, not even the marshal flag.
    EXPECT_TRUE(canvas.Lines("text Digital 550,4").empty());
    EXPECT_TRUE(hooks.calls.empty());
}

// The watched race is a broadcast: its TV pages show the rider, the observation panel not;
// the start lights still show.
TEST_F(HudPanels, ABroadcastLeavesTheObservationPanelToItsPages)
{
    scene.frame.observationMode = true;
    scene.frame.tvMode = true;
    scene.frame.startLightState = 0;
    hud.DrawPanels(scene.frame, canvas, hooks);
    EXPECT_EQ(canvas.log, std::vector<std::string>{"picture StartLights#0 0,0 -> 492,42 103x160"});
}
}  // namespace
