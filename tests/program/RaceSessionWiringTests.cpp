// The race as the settings and the session make it, end to end on the demo installation through
// the game's own classes: the realism panel's choices on every machine and in the race's rules,
// the observation race shown as a broadcast and ending with its final standing, the race going on
// 20 s past the player's finish with the fastest lap's rider named and the finishers cheering,
// the computer riders' pace re-derived at level 1, the camera leaving a rider who is out of the
// race, a computer rider's stop in his pit box with his crew at work, and the field getting round
// a player who waits on the line or stays on the grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "content/RaceContent.h"
#include "core/world/WorldObject.h"
#include "race/RaceContext.h"
#include "tests/program/DrawnTexts.h"
#include "tests/program/GameRun.h"
#include "view/camera/RaceCamera.h"
#include "view/pit/PitCrewScene.h"
#include "view/rider/RiderMotionSet.h"

namespace
{
constexpr uint8_t kOn = 0;  // the realism panel's "Ein"
constexpr uint8_t kOff = 1;

uint32_t Player()
{
    return g_playerRider.load() % kRiderCount;
}

struct RealismRun
{
    int32_t topGear = 0;  // the player's highest
    bool everyBikeHasTheAids = true;
    bool hazardPenaltiesOff = false;
    bool humansCrashOut = false;
};

// A single race ridden at full throttle with the automatic gearbox, the time penalty and the
// accidents all on or all off; the other aids as the settings' defaults have them.
RealismRun RaceWithRealism(uint8_t choice)
{
    GameRun run;
    MenuState settings;
    settings.SetU8At(MenuState::kAutoGearOffset, choice);
    settings.SetU8At(MenuState::kTimePenaltyOffset, choice);
    settings.SetU8At(MenuState::kAccidentsInactiveOffset, choice == kOn ? kOff : kOn);
    run.WriteSettings(settings);
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    RealismRun outcome;
    for (uint32_t ms = 0; ms < 12000; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms, [&](GameWindow&)
                       { outcome.topGear = std::max(outcome.topGear, g_bikes[Player()].gear); });
    }
    run.CallAtRace(12000,
                   [&](GameWindow&)
                   {
                       const int32_t gearbox = choice == kOn ? 1 : 0;
                       for (uint32_t rider = 0; rider < g_riderCount; ++rider)
                       {
                           const BikeRecord& bike = g_bikes[rider];
                           outcome.everyBikeHasTheAids &=
                               bike.autoGearbox == gearbox && bike.furtherAid == 1 &&
                               bike.autoClutch == 1 && bike.steeringAid == 0;
                       }
                       outcome.hazardPenaltiesOff = g_standings.Session().hazardPenaltiesOff;
                       outcome.humansCrashOut = g_standings.Session().humansCrashOut;
                   });
    run.AtRace(12400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    return outcome;
}

TEST(RaceSessionWiringTest, TheRealismPanelsChoicesRideOnEveryMachineAndInTheRules)
{
    const RealismRun on = RaceWithRealism(kOn);
    EXPECT_GE(on.topGear, 2) << "the automatic gearbox shifted up";
    EXPECT_TRUE(on.everyBikeHasTheAids);
    EXPECT_FALSE(on.hazardPenaltiesOff);
    EXPECT_TRUE(on.humansCrashOut);

    const RealismRun off = RaceWithRealism(kOff);
    EXPECT_EQ(off.topGear, 1) << "nobody shifted up";
    EXPECT_TRUE(off.everyBikeHasTheAids);
    EXPECT_TRUE(off.hazardPenaltiesOff);
    EXPECT_FALSE(off.humansCrashOut);
}

// The observe button's race at Brno: the player's machine ridden by the computer, the race
// shown as a broadcast with the TV director's cameras and pages (and no observation panel over
// them), under the circuit's observation sun.
TEST(RaceSessionWiringTest, TheObservationRaceIsShownAsABroadcast)
{
    GameRun run;
    MenuState settings;
    settings.SetU32At(MenuState::kCircuitOffset, static_cast<uint32_t>(CircuitId::Bruenn));
    run.WriteSettings(settings);
    run.ChooseObservationRace();
    bool tvMode = false;
    uint32_t playerStatus = 0;
    Vector3 sun{};
    float playerSpeed = 0.0f;
    bool trackside = false;
    run.CallAtRace(-1000,
                   [&](GameWindow&)
                   {
                       tvMode = g_raceCamera.tvMode;
                       playerStatus = g_bikes[Player()].raceStatus;
                       const WorldObject* node = g_raceContent.Scene().sun;
                       sun = node != nullptr ? node->placement : Vector3{};
                   });
    DrawnTexts texts;
    run.CallAtRace(0, [&](GameWindow&) { texts.Start(); });
    for (uint32_t ms = 4000; ms <= 30000; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&](GameWindow&)
                       {
                           trackside |= g_raceCamera.mode == CameraMode::CameraTv;
                           playerSpeed = std::max(playerSpeed, g_bikes[Player()].speed);
                       });
    }
    run.CallAtRace(30000, [&](GameWindow&) { texts.Stop(); });
    run.ExpectFrameAtRace(30000, "observation_race_broadcast", 0xA9F5378A29340C33ull);
    run.AtRace(30400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);

    EXPECT_TRUE(tvMode);
    EXPECT_EQ(playerStatus, 9u) << "a computer rider's status";
    EXPECT_GT(playerSpeed, 20.0f);
    EXPECT_TRUE(trackside) << "the director cut to a trackside camera";
    EXPECT_FALSE(texts.Has("Beobachtungsmodus")) << "one broadcast, without the observation panel";
    EXPECT_EQ(sun.x, 40000.0f);
    EXPECT_EQ(sun.y, 12274.0f);
    EXPECT_EQ(sun.z, -4000.0f);
}

// A watched race of one lap and three riders, the race clock four times as fast: the winner's
// flag brings the broadcast's final standing in the frame it comes, and the race goes on while
// it shows, though the field is in right behind him.
TEST(RaceSessionWiringTest, TheWatchedRaceEndsWithItsFinalStanding)
{
    constexpr uint32_t kRaceMs = 120000;
    GameRun run(GameRun::kLightsOutMs + kRaceMs + 400);
    MenuState settings;
    settings.SetU32At(MenuState::kRaceLapsOffset, 1);
    settings.SetU32At(MenuState::kOpponentsOffset, 2);
    run.WriteSettings(settings);
    run.ChooseObservationRace();
    run.CallAtRace(400, [](GameWindow&) { g_clockRate.store(4); });
    DrawnTexts texts;
    run.CallAtRace(0, [&](GameWindow&) { texts.Start(); });
    float winnerFinishedAt = -1.0f;
    float standingFrom = -1.0f;
    float standingUntil = -1.0f;
    for (uint32_t ms = 400; ms < kRaceMs; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&](GameWindow& window)
                       {
                           if (!g_raceClockOn.load())
                           {
                               return;
                           }
                           const float now = window.Race().RaceTime();
                           const int32_t winner = g_standings.positionTable[0];
                           if (winnerFinishedAt < 0.0f && winner >= 0 &&
                               g_standings.sessionTimes[winner % kRiderCount] >= 0.0f)
                           {
                               winnerFinishedAt = now;
                           }
                           if (texts.Has("Final Standing"))
                           {
                               standingFrom = standingFrom < 0.0f ? now : standingFrom;
                               standingUntil = now;
                           }
                           texts.Clear();
                       });
    }
    run.AtRace(kRaceMs, {.kind = GameRun::Kind::Quit});
    run.Run();

    ASSERT_GT(winnerFinishedAt, 0.0f) << "the race was won";
    ASSERT_GT(standingFrom, 0.0f) << "the final standing showed";
    // A frame is 1.6 s of the race at the clock's fourfold pace.
    EXPECT_LE(standingFrom - winnerFinishedAt, 1.6f);
    EXPECT_GT(standingUntil - standingFrom, 15.0f) << "about the 20 s of the end timer";
}

struct FinishRun
{
    float playerFinishedAt = -1.0f;     // s of race time
    float raceEndedAt = -1.0f;          // s of race time at its end
    uint32_t stillRacingAtTheFlag = 0;  // riders out on the track as the player took it
    std::string fastestLapText;
    std::string fastestRiderName;
    bool aFinisherCheered = false;
    CameraMode cameraAfterTheFlag = CameraMode::CameraChase;
    float finishSeenAt = -1.0f;  // s of race time of the first frame after the flag
    int16_t playerRank = session_rank::kRacing;
    bool penaltyGiven = false;
};

// A race of one lap of the full field that the player rides at full throttle on all four aids,
// the steering aid finding his way round, the race clock four times as fast from the start on;
// with a cut, a penalty given past the last split.
FinishRun OneLapOnTheAids(bool cutAtTheLastSplit = false)
{
    constexpr uint32_t kRaceMs = 120000;
    GameRun run(GameRun::kLightsOutMs + kRaceMs + 400);
    MenuState settings;
    for (const size_t aid : {MenuState::kAutoGearOffset, MenuState::kAutoBrakingOffset,
                             MenuState::kAutoClutchOffset, MenuState::kSteeringAidOffset})
    {
        settings.SetU8At(aid, kOn);
    }
    settings.SetU32At(MenuState::kRaceLapsOffset, 1);
    run.WriteSettings(settings);
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    run.CallAtRace(400, [](GameWindow&) { g_clockRate.store(4); });
    FinishRun outcome;
    for (uint32_t ms = 400; ms < kRaceMs; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(
            ms,
            [&](GameWindow& window)
            {
                const float now = window.Race().RaceTime();
                for (uint32_t rider = 0; rider < g_riderCount; ++rider)
                {
                    const BikeRecord& bike = g_bikes[rider];
                    outcome.aFinisherCheered |= bike.raceStatus == 10 &&
                                                bike.clipId >= rider_clip::kFirstCheer &&
                                                bike.clipId < rider_clip::kFirstCheer + 4 &&
                                                (bike.flags & bike_flags::kFalling) != 0;
                }
                BikeRecord& player = g_bikes[Player()];
                if (cutAtTheLastSplit && !outcome.penaltyGiven && player.raceStatus != 10 &&
                    g_standings.splitMs[Player()][2][1] >= 0)
                {
                    player.aiFlags |= ai_flags::kPenaltyPending;
                    outcome.penaltyGiven = true;
                }
                const float finished = g_standings.sessionTimes[Player()];
                if (outcome.playerFinishedAt < 0.0f && finished >= 0.0f)
                {
                    outcome.finishSeenAt = now;
                    outcome.playerRank = g_standings.sessionRanks[Player()];
                    outcome.playerFinishedAt = finished + g_standings.sessionStartTime;
                    outcome.cameraAfterTheFlag = g_raceCamera.mode;
                    for (uint32_t rider = 0; rider < g_riderCount; ++rider)
                    {
                        outcome.stillRacingAtTheFlag +=
                            g_race.inRace[rider] != 0 &&
                            g_standings.sessionRanks[rider] == session_rank::kRacing;
                    }
                }
                // The race's time stands still once it is over.
                outcome.raceEndedAt = now;
                if (g_raceClockOn.load())
                {
                    outcome.fastestLapText = g_standings.fastestLapText.data();
                    outcome.fastestRiderName =
                        g_riderProfiles[g_standings.fastestLapRider % kRiderCount].ShownName();
                }
            });
    }
    run.AtRace(kRaceMs, {.kind = GameRun::Kind::Quit});
    run.Run();
    return outcome;
}

TEST(RaceSessionWiringTest, TheRaceGoesOnTwentySecondsPastThePlayersFinishAndTheFinishersCheer)
{
    const FinishRun race = OneLapOnTheAids();
    ASSERT_GT(race.playerFinishedAt, 0.0f) << "the aids rode the player round";
    EXPECT_GT(race.stillRacingAtTheFlag, 0u) << "the aids ride the player round in the field";
    // The standings end the race 20 s after his flag, the field still racing; a frame is 1.6 s
    // of the race at the race clock's fourfold pace.
    EXPECT_GE(race.raceEndedAt - race.playerFinishedAt, 20.0f - 1.6f);
    EXPECT_LT(race.raceEndedAt - race.playerFinishedAt, 20.0f + 0.04f * 41);
    EXPECT_EQ(race.fastestLapText, "Schnellste Runde " + race.fastestRiderName);
    EXPECT_FALSE(race.fastestRiderName.empty());
    EXPECT_TRUE(race.aFinisherCheered);
    // The finish view beside the player, or already the shots round him that follow it.
    EXPECT_TRUE(race.cameraAfterTheFlag == CameraMode::CameraFinish ||
                race.cameraAfterTheFlag == CameraMode::CameraPresetShot);
}

// The player cuts the course past the last split, and the flag comes before the penalty could
// be served: it costs him 10 s on his time, not the race.
TEST(RaceSessionWiringTest, APenaltyPendingAtTheFlagCostsTenSecondsNotTheRace)
{
    const FinishRun race = OneLapOnTheAids(true);
    ASSERT_TRUE(race.penaltyGiven);
    ASSERT_GT(race.playerFinishedAt, 0.0f);
    EXPECT_GE(race.playerRank, 0) << "classified";
    const float added = race.playerFinishedAt - race.finishSeenAt;
    EXPECT_LE(added, 10.0f + 0.01f);
    EXPECT_GT(added, 10.0f - 4 * 0.4f) << "the flag within the frame before";
}

// At level 1 a computer rider's pace and angle are derived anew from his gap at each timing line
// of the race: between 0.85 and 1.025 of his base angle, never left at it.
TEST(RaceSessionWiringTest, AtLevelOneTheComputerRidersPaceFollowsTheirGapsAtTheLines)
{
    GameRun run;
    MenuState settings;
    settings.SetU8At(MenuState::kLevelOffset, 1);
    run.WriteSettings(settings);
    run.ChooseSingleRace();
    uint32_t derived = 0;
    uint32_t crossed = 0;
    run.CallAtRace(75000,
                   [&](GameWindow&)
                   {
                       for (uint32_t rider = 0; rider < g_riderCount; ++rider)
                       {
                           const RiderProfile& profile = g_riderProfiles[rider];
                           if (rider == Player() || g_standings.splitMs[rider][1][1] < 0)
                           {
                               continue;
                           }
                           ++crossed;
                           const float angle = profile.activeAngle / profile.baseAngle;
                           derived += angle >= 0.85f && angle <= 1.025f && angle != 1.0f;
                       }
                   });
    run.AtRace(75400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_GE(crossed, 3u) << "the head of the field passed the first split";
    EXPECT_EQ(derived, crossed);
}

// A viewed rider whose machine breaks is shown from the trackside camera of his stretch. The
// camera stays on a rider out of the race for 7 s, whatever took him out, then takes over the
// next rider where he rides.
TEST(RaceSessionWiringTest, TheCameraLeavesARiderOutOfTheRaceAfterSevenSeconds)
{
    GameRun run;
    run.ChooseSingleRace();
    constexpr uint32_t kRetired = 3;
    CameraMode onTheBreakdown = CameraMode::CameraChase;
    uint32_t viewedAfterSix = 0;
    uint32_t next = kRetired;
    float leftAt = -1.0f;
    float trailToRider = -1.0f;
    bool headingTaken = false;
    run.CallAtRace(2000, [](GameWindow&) { g_raceCamera.SetViewedRider(kRetired); });
    run.CallAtRace(2400,
                   [&](GameWindow&)
                   {
                       g_standings.RetireRider(kRetired, true);
                       onTheBreakdown = g_raceCamera.mode;
                       g_race.RetireRider(kRetired);
                   });
    run.CallAtRace(8400, [&](GameWindow&) { viewedAfterSix = g_viewedRider; });
    for (uint32_t ms = 8800; ms <= 10400; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&, ms](GameWindow&)
                       {
                           if (next != kRetired || g_viewedRider == kRetired)
                           {
                               return;
                           }
                           next = g_viewedRider;
                           leftAt = static_cast<float>(ms) / 1000.0f;
                           const BikeRecord& bike = g_bikes[next];
                           const Vector3& ahead = g_raceCamera.trail.Points().back();
                           trailToRider =
                               std::hypot(ahead.x - bike.positionX, ahead.z - bike.positionZ);
                           headingTaken = g_raceCamera.heading == bike.course;
                       });
    }
    run.AtRace(10800, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_EQ(onTheBreakdown, CameraMode::CameraTv);
    EXPECT_EQ(viewedAfterSix, kRetired);
    EXPECT_NE(next, kRetired);
    EXPECT_GE(leftAt, 9.0f);
    EXPECT_LE(leftAt, 10.0f);
    EXPECT_LT(trailToRider, 0.01f) << "the trail is laid behind the new rider";
    EXPECT_TRUE(headingTaken);
}

// The main menu's championship, its calendar's Saturday qualifying and the pre-race screen's
// start: a timed session out of the pit lane, some computer riders riding it.
void ChooseChampionshipQualifying(GameRun& run)
{
    constexpr uint32_t kIntroPictures = 50;
    const auto click = [&run](uint32_t frame, int32_t x, int32_t y)
    {
        ScriptedPlatform& platform = run.Platform();
        const uint32_t at = kIntroPictures + frame;
        platform.AtFrame(at, {.kind = GameRun::Kind::MouseMove, .x = x, .y = y});
        platform.AtFrame(at, {.kind = GameRun::Kind::MouseButton, .button = 1, .pressed = true});
        platform.AtFrame(at + 1,
                         {.kind = GameRun::Kind::MouseButton, .button = 1, .pressed = false});
    };
    click(3, 100, 115);   // mode
    click(8, 350, 206);   // the championship
    click(14, 600, 460);  // go
    click(30, 320, 290);  // the calendar's Saturday qualifying
    click(230, 600, 460);
}

// A computer rider out on a timed session whose turn it is to come in (his laps done and his
// number agree) rides into the pit lane, stops in his box and his crew works round his machine.
TEST(RaceSessionWiringTest, InATimedSessionAComputerRiderComesInInHisTurnAndHisCrewWorks)
{
    constexpr uint32_t kEndMs = 118000;
    GameRun run(kEndMs + 2000);
    ChooseChampionshipQualifying(run);
    uint32_t rider = kRiderCount;
    bool toThePits = false;
    bool crewWorked = false;
    for (uint32_t ms = 16000; ms < kEndMs; ms += GameRun::kRaceFrameMs)
    {
        run.CallAt(ms,
                   [&](GameWindow&)
                   {
                       if (!g_raceClockOn.load() || g_standings.Session().isRace)
                       {
                           return;
                       }
                       g_clockRate.store(4);
                       for (uint32_t r = 0; rider == kRiderCount && r < g_riderCount; ++r)
                       {
                           BikeRecord& bike = g_bikes[r];
                           if (r == Player() || bike.raceStatus != 9 || bike.timedLap < 1)
                           {
                               continue;
                           }
                           // His turn at the next timing line: his lap started on the main
                           // line, and his laps done and his number agree.
                           const uint32_t lapsDone = r % 13 > 2 ? r % 13 : r % 13 + 13;
                           bike.timedLap = static_cast<uint16_t>(lapsDone + 1);
                           bike.lapsStarted = bike.timedLap;
                           g_standings.pitRuleFlag[r] = 1;
                           rider = r;
                       }
                       if (rider == kRiderCount)
                       {
                           return;
                       }
                       toThePits |= g_bikes[rider].raceStatus == 12;
                       for (const PitCrewScene& crew : g_pitCrewScenes)
                       {
                           crewWorked |= crew.Active() && crew.Rider() == rider &&
                                         g_bikes[rider].raceStatus == 3;
                       }
                   });
    }
    run.CallAt(kEndMs, [](GameWindow& window) { window.RequestQuit(); });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    ASSERT_LT(rider, kRiderCount) << "a computer rider rode out";
    EXPECT_TRUE(toThePits);
    EXPECT_TRUE(crewWorked);
}

// The settings' default start point puts every rider of a qualifying on the line behind the
// start, the player too, who waits there for his key. The computer riders set off from their
// places one by one and come round past him and past those still waiting: no rider out on the
// track (racing, on his out lap or on his way in) keeps to one place of the lap for 15 s.
TEST(RaceSessionWiringTest, InAFlyingStartQualifyingTheRidersGetRoundTheRidersStillWaiting)
{
    constexpr uint32_t kEndMs = 100000;
    constexpr float kLongestStay = 15.0f;  // s of race time on one node of the lap
    GameRun run(kEndMs + 2000);
    ChooseChampionshipQualifying(run);
    struct Place
    {
        uint32_t node = 0;
        float since = -1.0f;
    };
    std::array<Place, kRiderCount> places{};
    float longestStay = 0.0f;
    uint32_t stayer = kRiderCount;
    bool playerWaitedOnTheLine = false;
    for (uint32_t ms = 16000; ms < kEndMs; ms += GameRun::kRaceFrameMs)
    {
        run.CallAt(ms,
                   [&](GameWindow& window)
                   {
                       if (!g_raceClockOn.load() || g_standings.Session().isRace)
                       {
                           return;
                       }
                       g_clockRate.store(4);
                       const BikeRecord& player = g_bikes[Player()];
                       playerWaitedOnTheLine |=
                           player.raceStatus == 1 && player.aiLineNode < g_race.pitLaneFirstNode;
                       const float now = window.Race().RaceTime();
                       for (uint32_t r = 0; r < g_riderCount; ++r)
                       {
                           const BikeRecord& bike = g_bikes[r];
                           const bool out = bike.raceStatus == 9 || bike.raceStatus == 11 ||
                                            bike.raceStatus == 12;
                           Place& place = places[r];
                           if (r == Player() || !out || bike.IsDown() || place.since < 0.0f ||
                               bike.aiLineNode != place.node)
                           {
                               place = {bike.aiLineNode, now};
                               continue;
                           }
                           if (now - place.since > longestStay)
                           {
                               longestStay = now - place.since;
                               stayer = r;
                           }
                       }
                   });
    }
    run.CallAt(kEndMs, [](GameWindow& window) { window.RequestQuit(); });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_TRUE(playerWaitedOnTheLine);
    EXPECT_LT(longestStay, kLongestStay)
        << "rider " << stayer << " stayed at node " << places[stayer % kRiderCount].node;
}

// The first round's race, its 125 ccm field on the grid behind the player's pole, and the player
// never sets off: the field rides round him, and half a minute after the lights no computer
// rider still in the race stands.
TEST(RaceSessionWiringTest, TheFieldRidesRoundAPlayerWhoStaysOnThePole)
{
    GameRun run;
    MenuState settings;
    settings.SetU32At(MenuState::kBikeClassOffset, 0);
    settings.SetU32At(MenuState::kRaceLapsOffset, 1);
    run.WriteSettings(settings);
    run.ChooseChampionshipRace();
    bool onThePole = false;
    bool playerStands = false;
    uint32_t computerRiders = 0;
    std::vector<uint32_t> standing;
    run.CallAtRace(30000,
                   [&](GameWindow& window)
                   {
                       const BikeRecord& player = g_bikes[Player()];
                       const StartSlots& slots = g_race.startSlots;
                       onThePole = std::hypot(player.positionX - slots.x[0],
                                              player.positionZ - slots.z[0]) < 8.0f;
                       playerStands = player.speed < 1.0f;
                       for (uint32_t r = 0; r < g_riderCount; ++r)
                       {
                           const BikeRecord& bike = g_bikes[r];
                           if (r == Player() || g_race.inRace[r] == 0 || bike.IsDown())
                           {
                               continue;
                           }
                           ++computerRiders;
                           if (bike.speed < 1.0f)
                           {
                               standing.push_back(r);
                           }
                       }
                       window.RequestQuit();
                   });
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_TRUE(onThePole);
    EXPECT_TRUE(playerStands);
    EXPECT_GT(computerRiders, 20u);
    EXPECT_TRUE(standing.empty()) << standing.size() << " stand, the first rider " << standing[0];
}
}  // namespace
