// The race view's frames on the demo circuit's loaded race: the chase view behind the viewed
// rider, a TV shot from a trackside camera, the marks on the ground, the marshal's waving flag
// over the world and the lens flare of the sun ahead.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/settings/MenuState.h"
#include "core/world/WorldObject.h"
#include "race/HeadlessRaceServices.h"
#include "race/RaceSim.h"
#include "race/SkidMarks.h"
#include "tests/content/ContentFixture.h"
#include "view/camera/RaceCamera.h"
#include "view/race/LensFlare.h"
#include "view/race/MarshalFlags.h"
#include "view/race/TrackMarks.h"

namespace
{
class RaceViewFrameTest : public ContentTest
{
protected:
    void SetUp() override
    {
        Mount();
        PrepareRace(BikeClass::Class125, Weather::Fine, 4);
        ASSERT_TRUE(Load());
        camera_ = std::make_unique<RaceCamera>(*race_, settings_);
        camera_->SetViewNode(content_->Scene().root);
    }

    FrameView565 Frame()
    {
        g_renderDevice.SetFieldOfView(camera_->zoom, 1.0f);
        return DrawFrame();
    }

    static std::string Reference(const char* name)
    {
        return std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp";
    }

    MenuState settings_;
    std::unique_ptr<RaceCamera> camera_;
};

TEST_F(RaceViewFrameTest, ChaseViewBehindTheViewedRider)
{
    race_->current.viewedRider = 3;
    camera_->SetChaseView();
    camera_->Update(0.04f);
    EXPECT_TRUE(MatchesGolden("race-chase", Frame(), 0x6A7D27D7DC1A2CD4, Reference("race-chase")));
}

// One step of the race on: the machine stands on its shadow, seen from its right.
TEST_F(RaceViewFrameTest, TheMachineStandsOnItsShadow)
{
    const RaceScene& scene = content_->Scene();
    RaceSim sim;
    HeadlessRaceServices services;
    sim.ResetForRace(services);
    sim.SetParameters(scene.parameters);
    sim.SetGround(&*scene.ground);
    sim.SetRacingLine(&race_->race);
    sim.SetRandomTable(race_->randomTable.words);
    RaceClockWords clock;
    sim.Tick(race_->bikes, race_->current.riderCount, 1, 0, clock);

    const BikeRecord& bike = race_->bikes[0];
    const float sine = std::sin(bike.heading);
    const float cosine = std::cos(bike.heading);
    const float ground = bike.groundHeight;
    AimCamera({bike.positionX + 4.0f * cosine, ground + 1.2f, bike.positionZ - 4.0f * sine},
              {bike.positionX, ground + 0.4f, bike.positionZ});
    g_renderDevice.SetFieldOfView(600.0f, 1.0f);
    EXPECT_TRUE(
        MatchesGolden("race-shadow", DrawFrame(), 0x2AD9333A306D9168, Reference("race-shadow")));
}

TEST_F(RaceViewFrameTest, TvShotFromTheRidersTracksideCamera)
{
    camera_->SetTvView(-1);
    camera_->tvZoomTracks = true;  // the zoom follows the rider's distance
    camera_->Update(0.04f);
    EXPECT_TRUE(MatchesGolden("race-tv", Frame(), 0x115F710198BF1543, Reference("race-tv")));
}

// Two trails laid towards the machine, seen from behind them: one through loose ground on its
// left, and on its right the four rubber tracks, from the lightest to the heaviest.
TEST_F(RaceViewFrameTest, TheMarksLieOnTheGroundBehindTheMachine)
{
    const BikeRecord& bike = race_->bikes[0];
    const float sine = std::sin(bike.heading);
    const float cosine = std::cos(bike.heading);
    const float ground = bike.groundHeight;
    // The ground point that far behind the machine and that far to its right.
    const auto point = [&](float behind, float right)
    {
        return std::array<float, 2>{bike.positionX - behind * sine + right * cosine,
                                    bike.positionZ - behind * cosine - right * sine};
    };
    constexpr SkidMarkKind kRubber[] = {SkidMarkKind::Rubber0, SkidMarkKind::Rubber1,
                                        SkidMarkKind::Rubber2, SkidMarkKind::Rubber3};
    SkidMarkRing marks;
    for (int mark = 0; mark < 24; ++mark)
    {
        const float from = 1.0f + 0.4f * static_cast<float>(mark + 1);
        const float to = from - 0.4f;
        const auto [x0, z0] = point(from, -1.2f);
        const auto [x1, z1] = point(to, -1.2f);
        marks.Add(SkidMarkKind::LooseLight, x0, ground + 0.1f, z0, x1, ground + 0.1f, z1, 0.3f);
        const auto [x2, z2] = point(from, 1.2f);
        const auto [x3, z3] = point(to, 1.2f);
        marks.Add(kRubber[mark / 6], x2, ground + 0.05f, z2, x3, ground + 0.05f, z3, 0.11f);
    }
    LayTrackMarks(marks, content_->Scene().trackMarks);

    AimCamera({bike.positionX - 14.0f * sine, ground + 2.5f, bike.positionZ - 14.0f * cosine},
              {bike.positionX, ground, bike.positionZ});
    g_renderDevice.SetFieldOfView(500.0f, 1.0f);
    EXPECT_TRUE(
        MatchesGolden("race-marks", DrawFrame(), 0x80F903F10F3348F2, Reference("race-marks")));
}

TEST_F(RaceViewFrameTest, TheMarshalsFlagWavesOverTheWorld)
{
    MarshalFlags flags(g_renderDevice);
    ASSERT_TRUE(flags.Load(640, 480));
    flags.Show(6);
    camera_->SetChaseView();
    camera_->Update(0.04f);
    g_renderDevice.SetFieldOfView(camera_->zoom, 1.0f);
    g_renderDevice.ClearBuffer(3, 0xFF000000);
    g_renderDevice.DrawScene(0);
    flags.Draw(0.35f);
    g_renderDevice.Flip();
    const CapturedFrame& captured = platform_.Frames().back();
    const FrameView565 frame{captured.pixels.data(), captured.width, captured.height,
                             captured.width * 2};
    EXPECT_TRUE(MatchesGolden("race-flag", frame, 0xB7F8D97A114AC7E6, Reference("race-flag")));
    flags.Free();
}

TEST_F(RaceViewFrameTest, TheLensFlareOfTheSunAhead)
{
    const WorldObject* sun = content_->Scene().sun;
    ASSERT_NE(sun, nullptr);
    const BikeRecord& bike = race_->bikes[0];
    const Vector3 eye{bike.positionX, 2.0f, bike.positionZ};
    // The sun up and to the right of the centre: the chain runs down to the left.
    AimCamera(eye, {sun->placement.x - 0.35f * (sun->placement.z - eye.z), sun->placement.y * 0.55f,
                    sun->placement.z + 0.35f * (sun->placement.x - eye.x)});
    g_renderDevice.SetFieldOfView(400.0f, 1.0f);
    g_renderDevice.ClearBuffer(3, 0xFF000000);
    g_renderDevice.DrawScene(0);
    DrawLensFlare(g_renderDevice, sun);
    g_renderDevice.Flip();
    const CapturedFrame& captured = platform_.Frames().back();
    const FrameView565 frame{captured.pixels.data(), captured.width, captured.height,
                             captured.width * 2};
    EXPECT_TRUE(
        MatchesGolden("race-lens-flare", frame, 0xC3CEE5FEA854E3E6, Reference("race-lens-flare")));
}
}  // namespace
