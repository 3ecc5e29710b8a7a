// What a race leaves behind reaches the player, end to end on the demo installation through the
// game's own services: the marks the wheels lay on the ground, the sounds of contacts and
// crashes, and the starting grid under the circuit's title.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "content/RaceContent.h"
#include "race/RaceContext.h"
#include "race/SkidMarks.h"
#include "sound/SoundManager.h"
#include "tests/program/GameRun.h"

namespace
{
constexpr float kHiddenBelow = -50.0f;

struct LaidMarks
{
    uint32_t ringCount = 0;
    uint32_t laid = 0;     // quads raised out of their place below the ground
    uint32_t matched = 0;  // of those, the ones that lie where the ring's mark lies
};

LaidMarks MarksOf(const SkidMarkRing& ring)
{
    const TrackMarkMesh& mesh = g_raceContent.Scene().trackMarks;
    LaidMarks marks{.ringCount = ring.Count()};
    for (uint32_t quad = 0; quad < TrackMarkMesh::kQuads; ++quad)
    {
        const MeshVertex* corners = &mesh.vertices[4 * quad];
        if (corners[0].position.y < kHiddenBelow)
        {
            continue;
        }
        ++marks.laid;
        if (quad >= ring.Count())
        {
            continue;
        }
        const SkidMark& mark = ring[quad];
        // Corners 0 and 1 across the mark's start, 3 and 2 across its end.
        const bool placed =
            corners[0].position.x == mark.corners[0] && corners[1].position.z == mark.corners[5] &&
            corners[3].position.x == mark.corners[6] && corners[2].position.y == mark.corners[10];
        const bool facesUp = mesh.triangles[2 * quad].polygon.plane.normal.y > 0.0f &&
                             mesh.triangles[2 * quad + 1].polygon.plane.normal.y > 0.0f;
        marks.matched += placed && facesUp ? 1 : 0;
    }
    return marks;
}

BikeRecord& PlayerBike()
{
    return g_bikes[g_playerRider.load() % kRiderCount];
}

TEST(RaceTracesTest, TheWheelspinOfTheStartLaysMarksOnTheGround)
{
    GameRun run;
    run.ChooseSingleRace();
    run.AtRace(0, {.kind = GameRun::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    LaidMarks onTheGrid;
    LaidMarks underWay;
    run.CallAtRace(-8000,
                   [&](GameWindow& window) { onTheGrid = MarksOf(window.Race().SkidMarks()); });
    run.CallAtRace(2000,
                   [&](GameWindow& window) { underWay = MarksOf(window.Race().SkidMarks()); });
    run.AtRace(2400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);

    EXPECT_EQ(onTheGrid.ringCount, 0u);
    EXPECT_EQ(onTheGrid.laid, 0u) << "no mark before the field revs up";
    EXPECT_GT(underWay.ringCount, 0u);
    EXPECT_EQ(underWay.laid, underWay.ringCount);
    EXPECT_EQ(underWay.matched, underWay.ringCount);
}

// Into the track's edge, with or without falls: with them the machine goes down.
struct CrashSounds
{
    bool heardOnTheGrid = false;
    bool heardOffTheTrack = false;
    // The loudest the effect sampler played the player's impact loop while the machine lay.
    float impactVoiceVolume = 0.0f;
};

CrashSounds RideIntoTheEdge(uint8_t accidentsInactive)
{
    GameRun run;
    run.RideIntoTheEdge(accidentsInactive);
    CrashSounds sounds;
    const auto heard = [] {
        return g_soundManager.Effects().IsRiderEffectRecent(static_cast<int>(g_playerRider.load()));
    };
    run.CallAtRace(-2000, [&](GameWindow&) { sounds.heardOnTheGrid = heard(); });
    for (uint32_t ms = 2000; ms <= 16000; ms += GameRun::kRaceFrameMs)
    {
        run.CallAtRace(ms,
                       [&](GameWindow&)
                       {
                           sounds.heardOffTheTrack |= heard();
                           const int voice = g_soundManager.Effects().ImpactVoice(
                               static_cast<int>(g_playerRider.load()));
                           const Sampler& sampler = g_soundManager.EffectSampler();
                           if ((PlayerBike().flags & bike_flags::kDown) != 0 && voice >= 0 &&
                               sampler.IsVoiceActive(voice))
                           {
                               sounds.impactVoiceVolume =
                                   std::max(sounds.impactVoiceVolume, sampler.VoiceVolume(voice));
                           }
                       });
    }
    run.AtRace(16400, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    return sounds;
}

TEST(RaceTracesTest, HittingTheEdgeAndCrashingAreHeard)
{
    const CrashSounds contact = RideIntoTheEdge(0);
    EXPECT_FALSE(contact.heardOnTheGrid);
    EXPECT_TRUE(contact.heardOffTheTrack) << "the contact with the edge";

    const CrashSounds crash = RideIntoTheEdge(1);
    EXPECT_TRUE(crash.heardOffTheTrack);
    EXPECT_GT(crash.impactVoiceVolume, 0.0f) << "the impact's loop follows the sliding machine";
}

TEST(RaceTracesTest, TheStartingGridStandsUnderTheCircuitsTitle)
{
    GameRun run;
    run.ChooseSingleRace();
    run.ExpectFrameAtRace(-20000, "race_starting_grid", 0x58964A01AEDD2DE1ull);
    run.AtRace(-19600, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
}
}  // namespace
