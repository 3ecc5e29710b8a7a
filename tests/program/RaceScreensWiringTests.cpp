// What the race draws over its picture and the keys that choose the picture, end to end on the
// demo installation through the game's own classes: the lens flare by the graphics panel's
// transparency effects, the other players' names before the panels, the pause screen, the
// disqualification of a rider who rides the wrong way too long, the end of a practice, the
// camera keys, the keys that choose the rider watched under the put-away pit box, and the TV
// director of the watched race with its camera.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "content/RaceContent.h"
#include "core/util/RuntimeRandom.h"
#include "core/world/WorldObject.h"
#include "net/NetSession.h"
#include "race/RaceContext.h"
#include "tests/program/DrawnTexts.h"
#include "tests/program/GameRun.h"
#include "view/camera/RaceCamera.h"
#include "view/hud/GameRaceScreens.h"
#include "view/race/MarshalFlags.h"
#include "view/race/StartSequence.h"

namespace
{
constexpr uint8_t kOn = 0;  // the panels' "Ein"
constexpr uint8_t kOff = 1;

uint32_t Player()
{
    return g_playerRider.load() % kRiderCount;
}

// The overlays' calls in their order, nothing drawn.
class OrderRecordingScreens : public HeadlessRaceScreens
{
public:
    void DrawPanels() override { calls.push_back("panels"); }
    void DrawPaused() override { calls.push_back("paused"); }
    void DrawNetPlayerNames() override { calls.push_back("names"); }
    std::vector<std::string> calls;
};

int g_flareQuads = 0;
void CountFlareQuad(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t, int32_t, int32_t, int32_t)
{
    ++g_flareQuads;
}

struct OverlayFrame
{
    int flareQuads = 0;
    std::vector<std::string> calls;
};

// One frame's overlays of a network race with the names on, the sun straight ahead.
OverlayFrame OverlaysWithTheSunAhead(GameWindow& window)
{
    WorldObject* sun = g_raceContent.Scene().sun;
    EXPECT_NE(sun, nullptr);
    if (sun != nullptr)
    {
        sun->viewTranslation = {0.0f, 100.0f, 1000.0f};
    }
    OrderRecordingScreens screens;
    window.SetRaceScreens(&screens);
    const auto drawFlare = g_renderSlots.rdll_DrawFlare;
    g_renderSlots.rdll_DrawFlare = &CountFlareQuad;
    g_flareQuads = 0;
    g_net.SetActive(true);
    window.IdleFrame();
    g_net.SetActive(false);
    g_renderSlots.rdll_DrawFlare = drawFlare;
    window.SetRaceScreens(nullptr);
    return {g_flareQuads, screens.calls};
}

OverlayFrame OverlaysOfARace(uint8_t transparencyEffects)
{
    GameRun run;
    MenuState settings;
    settings.SetU8At(MenuState::kTransparencyOffset, transparencyEffects);
    settings.SetU8At(MenuState::kNameDisplayOffset, 1);
    run.WriteSettings(settings);
    run.ChooseSingleRace();
    OverlayFrame frame;
    run.CallAtRace(1000, [&](GameWindow& window) { frame = OverlaysWithTheSunAhead(window); });
    run.AtRace(1400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    return frame;
}
}  // namespace

TEST(RaceScreensWiringTest, TheFlareIsATransparencyEffectAndTheNamesComeBeforeThePanels)
{
    const OverlayFrame on = OverlaysOfARace(kOn);
    EXPECT_EQ(on.flareQuads, 4 * 16) << "glow, core and 14 sprites of four quads each";
    EXPECT_EQ(on.calls, (std::vector<std::string>{"names", "panels"}));
    EXPECT_EQ(OverlaysOfARace(kOff).flareQuads, 0);
}

TEST(RaceScreensWiringTest, PauseShowsThePausedScreenInsteadOfThePanels)
{
    GameRun run;
    run.ChooseSingleRace();
    DrawnTexts texts;
    run.CallAtRace(1000, [&](GameWindow&) { texts.Start(); });
    bool panelsBefore = false;
    run.CallAtRace(1800, [&](GameWindow&) { panelsBefore = texts.Has("KMH"); });
    run.KeyAtRace(2000, vk::Letter('P'));
    run.CallAtRace(2800, [&](GameWindow&) { texts.Clear(); });
    bool paused = false;
    bool pausedSaid = false;
    bool panelsWhilePaused = true;
    run.CallAtRace(3600,
                   [&](GameWindow&)
                   {
                       paused = g_racePaused.load();
                       pausedSaid = texts.HasAt(590, 10, "PAUSED");
                       panelsWhilePaused = texts.Has("KMH");
                   });
    run.KeyAtRace(4000, vk::Letter('P'));
    run.CallAtRace(4800, [&](GameWindow&) { texts.Clear(); });
    bool panelsAgain = false;
    run.CallAtRace(5600,
                   [&](GameWindow&) { panelsAgain = texts.Has("KMH") && !g_racePaused.load(); });
    run.AtRace(6000, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_TRUE(panelsBefore);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(pausedSaid) << "\"PAUSED\" at the top right";
    EXPECT_FALSE(panelsWhilePaused);
    EXPECT_TRUE(panelsAgain);
}

TEST(RaceScreensWiringTest, RidingTheWrongWayTooLongDisqualifiesTheRider)
{
    GameRun run;
    run.ChooseSingleRace();
    DrawnTexts texts;
    // The player stands on the track after riding the wrong way long enough.
    for (uint32_t ms = 2000; ms < 6000; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&](GameWindow&)
                       {
                           BikeRecord& bike = g_bikes[Player()];
                           if (bike.raceStatus == 0)
                           {
                               bike.wrongWayDistance = 600;
                               bike.speed = 0.0f;
                           }
                       });
    }
    run.CallAtRace(6000, [&](GameWindow&) { texts.Start(); });
    uint32_t state = 0;
    bool flagged = false;
    int16_t rank = session_rank::kRacing;
    CameraMode camera = CameraMode::CameraChase;
    run.CallAtRace(6800,
                   [&](GameWindow&)
                   {
                       const BikeRecord& bike = g_bikes[Player()];
                       state = bike.raceStatus;
                       flagged = (bike.aiFlags & ai_flags::kDisqualified) != 0;
                       rank = g_standings.sessionRanks[Player()];
                       camera = g_raceCamera.mode;
                   });
    run.AtRace(7200, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_EQ(state, 7u);
    EXPECT_TRUE(flagged);
    EXPECT_EQ(rank, session_rank::kDisqualified);
    EXPECT_EQ(camera, CameraMode::CameraTv);
    EXPECT_TRUE(texts.HasAt(320, 300, "Disqualifikation"));
    // Out of the race he has no place among the 25 riders still running.
    EXPECT_TRUE(texts.HasAt(10, 4, "POS -/25"));
}

TEST(RaceScreensWiringTest, APracticeRiddenPastItsEndSaysThatTheSessionIsOver)
{
    GameRun run;
    run.ChooseTestRide();
    DrawnTexts texts;
    run.CallAtRace(1000,
                   [&](GameWindow& window)
                   {
                       g_standings.sessionEndTime = window.Race().RaceTime() - 1.0f;
                       texts.Start();
                   });
    run.AtRace(5000, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    // It blinks: shown in some frames.
    EXPECT_TRUE(texts.HasAt(320, 180, "Training beendet"));
}

// Each key tapped (or held) once the race runs, and what the camera and the settings show after.
TEST(RaceScreensWiringTest, TheCameraKeysChooseTheViewAndMoveTheCamera)
{
    GameRun run;
    run.ChooseSingleRace();
    struct Seen
    {
        CameraMode mode = CameraMode::CameraStartSweep;
        uint8_t chosen = 0xFF;
        float zoom = 0.0f;
        float backDistance = 0.0f;
        float pitch = 0.0f;
    };
    const auto seen = []
    {
        return Seen{g_raceCamera.mode, g_menuState.U8At(MenuState::kCameraViewOffset),
                    g_raceCamera.zoom, g_raceCamera.backDistance, g_raceCamera.pitch};
    };
    std::array<Seen, 11> after{};
    constexpr std::array<uint8_t, 4> kViews = {1, 2, 3, 4};
    uint32_t ms = 1000;
    for (size_t view = 0; view < kViews.size(); ++view, ms += 1200)
    {
        run.KeyAtRace(ms, vk::Digit(kViews[view]));
        run.CallAtRace(ms + 800, [&after, view, seen](GameWindow&) { after[view] = seen(); });
    }
    // Back to the chase view, then each of 5 to 0 held for a second.
    run.KeyAtRace(ms, vk::Digit(2));
    ms += 1200;
    run.CallAtRace(ms - 400, [&after, seen](GameWindow&) { after[4] = seen(); });
    constexpr std::array<uint8_t, 6> kHeld = {5, 6, 7, 8, 9, 0};
    for (size_t key = 0; key < kHeld.size(); ++key, ms += 1600)
    {
        run.AtRace(ms, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Digit(kHeld[key])});
        run.AtRace(ms + 1000, {.kind = GameRun::Kind::KeyUp, .virtualKey = vk::Digit(kHeld[key])});
        run.CallAtRace(ms + 1400, [&after, key, seen](GameWindow&) { after[5 + key] = seen(); });
    }
    run.AtRace(ms, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);

    EXPECT_EQ(after[0].mode, CameraMode::CameraOnBoard);
    EXPECT_EQ(after[0].chosen, RaceCamera::kChoiceOnBoard);
    EXPECT_EQ(after[1].mode, CameraMode::CameraChase);
    EXPECT_EQ(after[1].chosen, RaceCamera::kChoiceChase);
    EXPECT_EQ(after[2].mode, CameraMode::CameraTrail);
    EXPECT_EQ(after[2].chosen, RaceCamera::kChoiceTrail);
    EXPECT_EQ(after[3].mode, CameraMode::CameraTv);
    EXPECT_EQ(after[3].chosen, RaceCamera::kChoiceTrail) << "the TV camera is not a choice";
    EXPECT_EQ(after[4].mode, CameraMode::CameraChase);
    EXPECT_GT(after[5].zoom, after[4].zoom) << "5 zooms in";
    EXPECT_LT(after[6].zoom, after[5].zoom) << "6 zooms out";
    EXPECT_LT(after[7].backDistance, after[6].backDistance) << "7 comes closer";
    EXPECT_GT(after[8].backDistance, after[7].backDistance) << "8 goes farther";
    EXPECT_GT(after[9].pitch, after[8].pitch) << "9 looks steeper";
    EXPECT_LT(after[10].pitch, after[9].pitch) << "0 flatter";
}

// The put-away pit box over a practice: the race goes on under it and the keys choose whom the
// camera follows.
class HiddenMenu : public RaceLeavingMenu
{
public:
    bool Open() override { return true; }
    uint32_t Frame(float /*realSeconds*/) override { return kStillOpen; }
    bool IsHidden() const override { return true; }
    void ShowAgain() override {}
};

TEST(RaceScreensWiringTest, UnderThePutAwayPitBoxTheKeysChooseTheWatchedRider)
{
    GameRun run;
    HiddenMenu menu;
    run.ChooseSingleRace();
    run.CallAtRace(1000,
                   [&](GameWindow& window)
                   {
                       // Practice runs on under the pit box.
                       g_gameMode = GameMode::GrandPrix;
                       g_menuState.SetU32At(MenuState::kSessionOffset, 0);
                       window.Race().Services().RequestRaceMenu();
                   });
    constexpr std::array<uint8_t, 6> kKeys = {vk::Home,  vk::Next, vk::Next,
                                              vk::Prior, vk::End,  vk::Return};
    std::array<int32_t, kKeys.size() + 1> places{};
    std::array<uint32_t, kKeys.size() + 1> viewed{};
    const auto note = [&](size_t at)
    {
        viewed[at] = g_viewedRider;
        places[at] = g_standings.GetPosition(g_viewedRider);
    };
    run.CallAtRace(2400, [&](GameWindow&) { note(0); });
    uint32_t ms = 2800;
    for (size_t key = 0; key < kKeys.size(); ++key, ms += 1200)
    {
        run.KeyAtRace(ms, kKeys[key]);
        run.CallAtRace(ms + 800, [&, key](GameWindow&) { note(key + 1); });
    }
    run.CallAtRace(ms, [&](GameWindow&) { g_gameMode = GameMode::Race; });
    run.AtRace(ms + 400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(&menu), GameWindow::kRunEnded);

    EXPECT_EQ(places[1], 1) << "Home: the leader";
    EXPECT_GT(places[2], places[1]) << "Page Down: a rider behind";
    EXPECT_GT(places[3], places[2]);
    EXPECT_LT(places[4], places[3]) << "Page Up: a rider ahead";
    EXPECT_GT(places[5], places[3]) << "End: the last rider";
    EXPECT_EQ(viewed[6], Player()) << "Return: the player's rider";
}

namespace
{
// The runtime generator seeded so that its next number answers the question.
void SeedForNextRoll(bool (*wanted)(int))
{
    for (uint32_t seed = 1;; ++seed)
    {
        RuntimeSeed(seed);
        if (wanted(RuntimeRand()))
        {
            RuntimeSeed(seed);
            return;
        }
    }
}

// A fresh head-up display of the game's own, in place of the window's for a while: its TV
// director decides at its first frame.
struct FreshDirector
{
    FreshDirector() { screens.ResetForRace(g_riderCount); }

    StartSequence start;
    GameRaceScreens screens{start, g_raceCamera, g_marshalFlags};
};
}  // namespace

// The watched race: the director turns to a battle on board, lets the TV camera pick the
// riders, and the camera picks one in front of another trackside camera; the paging keys still
// choose the rider between the director's cuts.
TEST(RaceScreensWiringTest, TheWatchedRaceIsDirectedAndTheKeysStillChooseTheRider)
{
    GameRun run;
    run.ChooseObservationRace();
    std::unique_ptr<FreshDirector> director;
    HeadlessRaceScreens noDirector;
    // A fresh director takes over from the next frame on, with the TV camera running; the
    // roll of its first decision is chosen.
    const auto takeOver = [&](uint32_t ms, bool (*roll)(int))
    {
        run.CallAtRace(ms,
                       [&](GameWindow& window)
                       {
                           director = std::make_unique<FreshDirector>();
                           window.SetRaceScreens(&director->screens);
                           g_raceCamera.SetTvView(-1);
                       });
        run.CallAtRace(ms + GameRun::kRaceFrameMs,
                       [roll](GameWindow&)
                       {
                           g_raceCamera.shotClock = 5.0f;
                           SeedForNextRoll(roll);
                       });
    };
    // A cut to the busiest rider (0 or 1 of 4) while the TV camera runs (0 or 1 of 5).
    takeOver(7200, [](int roll) { return (roll & 3) < 2 && roll % 5 < 2; });
    bool autoSwitch = false;
    uint32_t viewedBefore = 0;
    uint32_t cameraBefore = 0;
    run.CallAtRace(8000,
                   [&](GameWindow& window)
                   {
                       autoSwitch = g_raceCamera.tvAutoSwitch;
                       // From here the camera alone picks.
                       window.SetRaceScreens(&noDirector);
                       viewedBefore = g_viewedRider;
                       cameraBefore = g_raceCamera.tvCamera;
                   });
    // The camera picks once a rider has come into another camera's stretch: the field is in
    // the first one's for a few seconds after the start.
    constexpr uint32_t kPagedAt = 20200;
    constexpr uint32_t kEndMs = kPagedAt + 27800;
    uint32_t picked = kRiderCount;
    uint32_t pickedCamera = 0;
    for (uint32_t ms = 8400; ms < kPagedAt; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&](GameWindow&)
                       {
                           if (picked == kRiderCount && g_viewedRider != viewedBefore)
                           {
                               picked = g_viewedRider;
                               pickedCamera = g_race.tvCameraByNode[g_bikes[picked].aiLineNode];
                           }
                       });
    }
    // Between cuts, Page Down turns to the rider behind.
    int32_t placeBefore = 0;
    run.CallAtRace(kPagedAt - 200,
                   [&](GameWindow&) { placeBefore = g_standings.GetPosition(g_viewedRider); });
    run.KeyAtRace(kPagedAt, vk::Next);
    int32_t placeAfter = 0;
    run.CallAtRace(kPagedAt + 800,
                   [&](GameWindow&) { placeAfter = g_standings.GetPosition(g_viewedRider); });
    // A battle, once the field has one: a page roll (2 or 3 of 4) that shows it on board
    // (below 25 of 50), decision after decision until the director finds one.
    const auto battleRoll = [](int roll) { return (roll & 3) >= 2 && roll % 50 < 25; };
    takeOver(kPagedAt + 1200, battleRoll);
    bool onBoard = false;
    for (uint32_t ms = kPagedAt + 2000; ms < kEndMs; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&](GameWindow&)
                       {
                           onBoard = onBoard || g_raceCamera.mode == CameraMode::CameraOnBoard;
                           if (!onBoard)
                           {
                               SeedForNextRoll(battleRoll);
                           }
                       });
    }
    run.CallAtRace(kEndMs,
                   [&](GameWindow& window)
                   {
                       window.SetRaceScreens(nullptr);
                       director.reset();
                       // The camera outlives the run: the next test's race starts as a fresh one.
                       g_raceCamera.tvAutoSwitch = false;
                   });
    run.AtRace(kEndMs + 400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);

    EXPECT_TRUE(autoSwitch);
    ASSERT_NE(picked, kRiderCount) << "the TV camera picked a rider";
    EXPECT_NE(pickedCamera, cameraBefore) << "in front of another camera";
    EXPECT_GT(placeAfter, placeBefore);
    EXPECT_TRUE(onBoard) << "a battle seen from the chaser";
}
