// The director's decisions over a scripted race: a camera that does what it is told, riders
// placed where a battle or a crowd should be found, and a seeded or scripted random source.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/util/RuntimeRandom.h"
#include "tests/view/hud/HudTestSupport.h"
#include "tests/view/tv/ScriptedRolls.h"
#include "view/tv/TvDirector.h"

namespace
{
// Follows the director's calls as the race camera would: the mode, the viewed rider and the
// shot clock of a TV camera.
class FollowingCamera : public RecordingHooks
{
public:
    // Records each call through RecordingHooks and also writes its effect into the frame, so the
    // director's next Direct sees the camera it asked for.
    explicit FollowingCamera(HudFrame& frame) : frame_(frame) {}
    void SetViewedRider(uint32_t rider) override
    {
        RecordingHooks::SetViewedRider(rider);
        frame_.viewedRider = rider;
    }
    void SetTvView() override
    {
        RecordingHooks::SetTvView();
        frame_.cameraMode = CameraMode::CameraTv;
        // A new TV shot restarts the shot clock, which must reach 2 s before the director cuts
        // away from a TV camera.
        frame_.cameraShotClock = 0.0f;
    }
    void SetTrailView() override
    {
        RecordingHooks::SetTrailView();
        frame_.cameraMode = CameraMode::CameraTrail;
    }
    void SetCloseView() override
    {
        RecordingHooks::SetCloseView();
        frame_.cameraMode = CameraMode::CameraClose;
    }
    void SetOnBoardView() override
    {
        RecordingHooks::SetOnBoardView();
        frame_.cameraMode = CameraMode::CameraOnBoard;
    }

private:
    HudFrame& frame_;
};

// A TV race of riders spread across the circuit, all on lap 1.
struct DirectedRace
{
    // Each race gets a fresh director. The default random source is RuntimeRand, which RuntimeSeed
    // makes repeatable, and a scripted source can be passed instead.
    explicit DirectedRace(uint32_t riders = 10, DirectorRandom random = RuntimeRand)
        : scene(riders), director(random)
    {
        scene.frame.tvMode = true;
        scene.frame.realFrameMs = 100;
        // An expired camera timer lets the director cut on the first frame when the camera is not
        // a TV camera.
        scene.frame.cameraTimerExpired = true;
        // Spread out along x, riding along z.
        for (uint32_t rider = 0; rider < riders; ++rider)
        {
            // Each rider starts 100 m from the next, too far apart for any battle or crowd, so
            // only riders placed on purpose form one.
            scene.bikes[rider].positionX = 100.0f * static_cast<float>(rider);
            scene.bikes[rider].velocity = {0.0f, 0.0f, 30.0f};
            scene.bikes[rider].timedLap = 1;
        }
        // Reset takes the race's lap count.
        director.Reset(scene.frame.lapsOfRace);
    }

    // The rider ahead 12 m in front of the chaser: each alone within 10 m, the one in reach of
    // the chaser's point 10 m ahead.
    void PlaceBattle(uint32_t chaser, uint32_t ahead)
    {
        scene.bikes[ahead].positionX = scene.bikes[chaser].positionX;
        scene.bikes[ahead].positionZ = scene.bikes[chaser].positionZ + 12.0f;
    }

    // Everyone crosses the line, half a second apart in place order.
    void StartLap(uint16_t lap, int32_t leaderMs)
    {
        // Walks the places through positionTable, so the leader crosses at leaderMs and each later
        // place 500 ms after the one before: from 70000 ms, fourth place crosses at 71500.
        for (uint32_t place = 0; place < scene.frame.riderCount; ++place)
        {
            BikeRecord& bike = scene.bikes[scene.standings.positionTable[place]];
            bike.timedLap = lap;
            bike.aiLapStartMs = leaderMs + 500 * static_cast<int32_t>(place);
        }
    }

    // The page after each decision, with the calls it made, over the given real time.
    std::vector<std::string> Run(int32_t ms, const std::function<void(int32_t)>& onFrame = {})
    {
        std::vector<std::string> decisions;
        // Elapsed time steps by realFrameMs, while race time and shot clock step a fixed 0.1 s, so
        // the two agree only with the 100 ms frames set in the constructor.
        for (int32_t elapsed = 0; elapsed < ms; elapsed += scene.frame.realFrameMs)
        {
            if (onFrame)
            {
                onFrame(elapsed);
            }
            scene.frame.raceTime += 0.1f;
            scene.frame.cameraShotClock += 0.1f;
            const size_t before = camera.calls.size();
            const int32_t cutBefore = director.CutTimer();
            director.Direct(scene.frame, camera);
            // A decision is logged only when Direct raised the cut timer. Its line carries whole
            // seconds, the page number and the camera calls made in that Direct.
            if (director.CutTimer() > cutBefore)
            {
                std::string line = std::to_string(elapsed / 1000) + "s page " +
                                   std::to_string(static_cast<int>(director.Page()));
                for (size_t call = before; call < camera.calls.size(); ++call)
                {
                    line += " " + camera.calls[call];
                }
                decisions.push_back(line);
            }
            // DrawPage also advances the page's cut timer, as the battle cases show, so each frame
            // must draw.
            director.DrawPage(scene.frame, canvas);
            canvas.log.clear();
        }
        return decisions;
    }

    HudScene scene;
    TvDirector director;
    // Declared after scene, so scene.frame already exists when the camera binds to it.
    FollowingCamera camera{scene.frame};
    RecordingCanvas canvas;
};

// Ten riders, a battle between riders 3 and 4, the field on lap 2 from 70 s.
TEST(TvDirectorTest, SequenceForFixedSeeds)
{
    // Each seed's sequence depends on how many random draws the director makes and in what order,
    // so a change in either changes these lists.
    const struct
    {
        uint32_t seed;
        std::vector<std::string> decisions;  // when, the page, and the calls made
    } cases[] = {
        {1,
         {
             "0s page 1 view 3 tv",
             "15s page 3 view 3 onboard",
             "21s page 1 view 3 tv",
             "36s page 1 view 3 close",
             "51s page 2 view 3 onboard",
             "66s page 2 view 3 onboard",
             "81s page 6 tv",
             "97s page 0 autoswitch",
             "98s page 0 autoswitch",
             "99s page 0 autoswitch",
             "100s page 5",
             "107s page 3 view 3 onboard",
             "113s page 3 view 3 onboard",
             "119s page 1 view 3 tv",
             "134s page 1 view 3 close",
             "149s page 0 view 3 tv",
         }},
        {42,
         {
             "0s page 3 view 3 onboard",
             "6s page 1 view 3 tv",
             "21s page 0 autoswitch",
             "22s page 3 view 3 onboard",
             "28s page 1 view 4 tv",
             "43s page 1 view 3 close",
             "58s page 0 view 3 tv",
             "64s page 2 view 3 onboard",
             "79s page 6 tv",
             "95s page 0 autoswitch",
             "96s page 1 view 3 close",
             "112s page 5",
             "118s page 1 view 3 tv",
             "133s page 3 view 3 onboard",
             "139s page 3 view 3 onboard",
             "145s page 2 view 3 onboard",
         }},
        {7,
         {
             "0s page 1 view 3 tv",
             "15s page 2 view 3 onboard",
             "30s page 1 view 3 tv",
             "45s page 0 autoswitch",
             "46s page 3 view 3 onboard",
             "52s page 3 view 3 onboard",
             "58s page 1 view 3 close",
             "73s page 6 tv",
             "89s page 5",
             "95s page 0 autoswitch",
             "96s page 2 view 3 onboard",
             "112s page 2 view 3 onboard",
             "127s page 1 view 3 close",
             "142s page 1 view 3 trail",
         }},
    };
    for (const auto& c : cases)
    {
        RuntimeSeed(c.seed);
        DirectedRace race;
        race.PlaceBattle(3, 4);
        const std::vector<std::string> decisions = race.Run(150000,
                                                            [&race](int32_t elapsed)
                                                            {
                                                                // Elapsed time steps by 100 ms, so 70000 is hit
                                                                // exactly once, and the whole field is on lap 2 from
                                                                // then on.
                                                                if (elapsed == 70000)
                                                                {
                                                                    race.StartLap(2, 70000);
                                                                }
                                                            });
        EXPECT_EQ(decisions, c.decisions) << "seed " << c.seed;
    }
}

TEST(TvDirectorTest, NoCloseShotsInTheRain)
{
    // Each seed runs twice, reseeded before each run, so the wet and dry races draw the same rolls
    // and differ only in the weather.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u})
    {
        RuntimeSeed(seed);
        DirectedRace race;
        race.scene.frame.weather = Weather::Rain;
        race.Run(300000);
        EXPECT_FALSE(race.camera.Called("close")) << seed;

        RuntimeSeed(seed);
        DirectedRace dry;
        dry.Run(300000);
        EXPECT_TRUE(dry.camera.Called("close")) << seed;  // the same rolls take one when dry
    }
}

TEST(TvDirectorTest, TvCameraCutsOnlyAfterTwoSecondsOfItsShot)
{
    g_scriptedRolls = {0, 0, 0, 0};  // busy-rider cuts: the TV camera switches itself
    DirectedRace race(10, ScriptedRoll);
    race.scene.frame.cameraMode = CameraMode::CameraTv;
    // Just under 2 s into a TV shot, the director holds even with its own cut timer free.
    race.scene.frame.cameraShotClock = 1.9f;
    race.director.Direct(race.scene.frame, race.camera);
    EXPECT_TRUE(race.camera.calls.empty());

    race.scene.frame.cameraShotClock = 2.0f;
    race.director.Direct(race.scene.frame, race.camera);
    EXPECT_EQ(race.camera.calls, std::vector<std::string>{"autoswitch"});
    // The busy-rider cut sets a 1000 ms timer.
    EXPECT_EQ(race.director.CutTimer(), 1000);

    race.scene.frame.cameraMode = CameraMode::CameraChase;  // other cameras wait for their timer
    race.scene.frame.cameraTimerExpired = false;
    // A 2000 ms frame runs the director's 1000 ms timer out, so only the chase camera's own
    // unexpired timer holds the cut back.
    race.scene.frame.realFrameMs = 2000;
    race.director.Direct(race.scene.frame, race.camera);
    EXPECT_EQ(race.camera.calls.size(), 1u);
}

TEST(TvDirectorTest, BattleEndsEarlyWhenTheRidersSplitOrTouchAfterFiveSeconds)
{
    const struct
    {
        float gap;
        bool cut;
    } cases[] = {{12.0f, false}, {31.0f, true}, {4.0f, true}};
    // A 12 m gap keeps the battle; at 31 m the riders have split and at 4 m they have come
    // together, and either ends the page once it has run 5 s.
    for (const auto& c : cases)
    {
        g_scriptedRolls = {2, 2};  // r & 3 = 2, r % 50 < 25: the battle page
        DirectedRace race(10, ScriptedRoll);
        race.PlaceBattle(3, 4);
        race.director.Direct(race.scene.frame, race.camera);
        ASSERT_EQ(race.director.Page(), TvPage::Battle);
        EXPECT_EQ(race.director.RiderA(), 3);
        EXPECT_EQ(race.director.RiderB(), 4);
        EXPECT_TRUE(race.camera.Called("onboard"));

        // The gap changes only after the page has opened with the placed 12 m gap.
        race.scene.bikes[4].positionZ = race.scene.bikes[3].positionZ + c.gap;
        for (int frame = 0; frame < 50; ++frame)  // 5 s on the page
        {
            race.director.DrawPage(race.scene.frame, race.canvas);
        }
        // After 50 frames of 100 ms the page has run exactly 5 s and still holds.
        EXPECT_GT(race.director.CutTimer(), 0) << c.gap;
        race.director.DrawPage(race.scene.frame, race.canvas);
        // A negative cut timer marks the early end on the 51st frame.
        EXPECT_EQ(race.director.CutTimer() < 0, c.cut) << c.gap;
    }
}

TEST(TvDirectorTest, LapChartWaitsForTheLastOfAFewRiders)
{
    g_scriptedRolls = {0, 0, 0, 0, 0, 0};
    DirectedRace race(4, ScriptedRoll);
    race.scene.frame.cameraMode = CameraMode::CameraChase;
    // All four riders start lap 2 from 1000 ms, then the last is set back to lap 1.
    race.StartLap(2, 1000);
    race.scene.bikes[3].timedLap = 1;  // the last rider is still on lap 1
    race.director.Direct(race.scene.frame, race.camera);
    EXPECT_NE(race.director.Page(), TvPage::LapChart);

    race.scene.bikes[3].timedLap = 2;
    // A 20 s frame with 2 s of shot runs every wait out, so only the lap count decides the page.
    race.scene.frame.realFrameMs = 20000;
    race.scene.frame.cameraShotClock = 2.0f;
    race.director.Direct(race.scene.frame, race.camera);
    EXPECT_EQ(race.director.Page(), TvPage::LapChart);
    EXPECT_STREQ(race.director.Caption(), "Lap 2 of 5");
    EXPECT_TRUE(race.camera.Called("tv"));
}

// The leader's flag is taken in the frame it comes, whatever holds the director's next cut:
// a field in within the wait would end the race without its final standing.
TEST(TvDirectorTest, FinishedLeaderHandsOverToTheFinalStandingAtOnce)
{
    const struct
    {
        const char* wait;
        std::function<void(DirectedRace&)> hold;
    } cases[] = {
        {"nothing", [](DirectedRace&) {}},
        {"a page's cut timer",
         [](DirectedRace& race)
         {
             g_scriptedRolls = {0, 0};  // a busy rider's cut: 6 s
             race.director.Direct(race.scene.frame, race.camera);
             ASSERT_GT(race.director.CutTimer(), 0);
         }},
        {"a TV camera's fresh shot",
         [](DirectedRace& race)
         {
             race.scene.frame.cameraMode = CameraMode::CameraTv;
             race.scene.frame.cameraShotClock = 0.5f;
         }},
        {"another camera's timer",
         [](DirectedRace& race) { race.scene.frame.cameraTimerExpired = false; }},
    };
    for (const auto& c : cases)
    {
        // An empty script makes ScriptedRoll return 0 for every draw the case makes.
        g_scriptedRolls.clear();
        DirectedRace race(6, ScriptedRoll);
        // Rider 5 leads, so its lap 6 is the leader's flag.
        race.scene.SetOrder({5, 0, 1, 2, 3, 4});
        c.hold(race);
        // The hold's own calls are dropped, so only the finish's calls are compared.
        race.camera.calls.clear();
        race.scene.bikes[5].timedLap = 6;
        EXPECT_TRUE(race.director.Direct(race.scene.frame, race.camera)) << c.wait;
        // The director views the leader and switches to the TV camera in the same Direct that
        // returns true.
        EXPECT_EQ(race.camera.calls, (std::vector<std::string>{"view 5", "tv"})) << c.wait;
    }
}

TEST(TvDirectorTest, EmptyFieldPicksNobody)
{
    // With no riders, both picks return -1, Direct returns false and the camera is left alone.
    DirectedRace race(0);
    EXPECT_EQ(race.director.PickBusyRider(race.scene.frame), -1);
    EXPECT_EQ(race.director.PickRandomRider(race.scene.frame), -1);
    EXPECT_FALSE(race.director.Direct(race.scene.frame, race.camera));
    EXPECT_TRUE(race.camera.calls.empty());
}

TEST(TvDirectorTest, BusyRiderIsTheOneWithTheMostRidersNear)
{
    RuntimeSeed(3);
    DirectedRace race(10);
    // Riders 6, 7 and 8 stand at x 700 with z -5, 0 and 5, a group 10 m long, far from the others.
    for (uint32_t rider : {6u, 7u, 8u})  // a group round rider 7
    {
        race.scene.bikes[rider].positionX = 700.0f;
        race.scene.bikes[rider].positionZ = 5.0f * (static_cast<float>(rider) - 7.0f);
    }
    race.scene.standings.sessionRanks[7] = session_rank::kCrashedOut;
    race.director.Direct(race.scene.frame, race.camera);  // builds the table
    const int32_t busy = race.director.PickBusyRider(race.scene.frame);
    // The group's centre rider is crashed out, so the pick falls on a rider beside it, while
    // CrowdCount matches the group's three.
    EXPECT_TRUE(busy == 6 || busy == 8) << busy;  // rider 7 is out
    EXPECT_EQ(race.director.CrowdCount(), 3);
}

TEST(TvDirectorTest, NameBandWipesInFromTheLeft)
{
    g_scriptedRolls = {0, 0};  // a TV view of the busy rider, with the name band
    DirectedRace race(10, ScriptedRoll);
    race.scene.frame.cameraMode = CameraMode::CameraChase;
    race.director.Direct(race.scene.frame, race.camera);
    ASSERT_EQ(race.director.Page(), TvPage::NameBand);
    // Only the viewed rider has a portrait on the canvas.
    race.canvas.portraits = {static_cast<int>(race.scene.frame.viewedRider)};
    // 250 ms frames widen the wipe by 160 px each, reaching the full 640 px on the fourth frame
    // and holding there.
    race.scene.frame.realFrameMs = 250;
    std::vector<std::string> clips;
    for (int frame = 0; frame < 5; ++frame)
    {
        race.canvas.log.clear();
        race.director.DrawPage(race.scene.frame, race.canvas);
        clips.push_back(race.canvas.Lines("clip")[0]);
    }
    EXPECT_EQ(clips,
              (std::vector<std::string>{"clip 0,0 160,480", "clip 0,0 320,480", "clip 0,0 480,480",
                                        "clip 0,0 640,480", "clip 0,0 640,480"}));
    // The band is a 640 x 100 rectangle across the foot of the screen from y 380, drawn at alpha
    // 120.
    EXPECT_TRUE(race.canvas.Has("rect -1 0,380 640x100 uv 0,0 0,0 a120"));
    EXPECT_TRUE(race.canvas.Lines("picture Portrait").size() == 1);
    EXPECT_TRUE(race.canvas.Has("picture Logo#0 0,0 -> 560,10 64x32"));
}

TEST(TvDirectorTest, StandingsShowARowEveryHalfSecondTwelveAPage)
{
    g_scriptedRolls = {2};
    DirectedRace race(26, ScriptedRoll);
    // One 61 s frame runs the standings timer out, so the page opens at once.
    race.scene.frame.realFrameMs = 61000;  // the standings timer has run out
    race.scene.frame.raceTime = 30.0f;
    race.director.Direct(race.scene.frame, race.camera);
    ASSERT_EQ(race.director.Page(), TvPage::Standings);
    EXPECT_STREQ(race.director.Caption(), "Lap 1 of 5");

    race.scene.frame.realFrameMs = 50;
    // Counts the name lines, those containing " Last", drawn in a single frame.
    const auto namesShown = [&race]
    {
        race.canvas.log.clear();
        race.director.DrawPage(race.scene.frame, race.canvas);
        size_t names = 0;
        for (const std::string& line : race.canvas.Lines("text Tv "))
        {
            names += line.find(" Last") != std::string::npos ? 1 : 0;
        }
        return names;
    };
    std::vector<size_t> shown;
    std::vector<std::string> fullPage;
    // 220 frames of 50 ms cover 11 s.
    for (int frame = 0; frame < 220; ++frame)  // 11 s
    {
        const size_t names = namesShown();
        // Only changes are kept, so the list shows each count the page passes through once.
        if (shown.empty() || shown.back() != names)
        {
            shown.push_back(names);
        }
        if (names == 12)
        {
            // Keeps the last full page's lines for the layout checks after the loop.
            fullPage = race.canvas.log;
        }
    }
    // Row by row to 12 from 0.5 s, held 3 s, then the next twelve.
    EXPECT_EQ(shown, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2}));
    race.canvas.log = fullPage;
    // Twelve names fill four rows, column by column, in three columns. With rows 26 px apart from
    // y 350 and columns 213 px apart from x 71, the sixth name lands at 284,376 and the twelfth at
    // 497,428.
    EXPECT_TRUE(race.canvas.Has("text Tv 284,376 L Last5"));  // second column, second row
    EXPECT_TRUE(race.canvas.Has("text Tv 497,428 L Last11"));
    // The page is still on screen after 11 s.
    EXPECT_GT(race.director.CutTimer(), 0);
}
}  // namespace
