// The machines' spray and dust on the demo circuit's loaded race, seen from the chase view: the
// rain's spray fanning out behind the bikes on the road, and the dust and stones a fixture of
// loose ground under the wheels raises (the demo circuit has none of its own).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/device/RenderDevice.h"
#include "app/settings/MenuState.h"
#include "core/world/WorldObject.h"
#include "race/RaceSim.h"
#include "race/SimMath.h"
#include "tests/content/ContentFixture.h"
#include "view/camera/RaceCamera.h"
#include "view/race/EffectMeshes.h"
#include "view/race/ParticleTable.h"

namespace
{
constexpr uint32_t kRiders = 4;
constexpr float kFrameSeconds = 0.04f;
// Of the sum of the three channels, each 0..255.
constexpr int kClearlyLighter = 120;

int Brightness(uint16_t pixel)
{
    return ((pixel >> 11) << 3) + (((pixel >> 5) & 0x3F) << 2) + ((pixel & 0x1F) << 3);
}

std::vector<uint16_t> Pixels(const FrameView565& frame)
{
    std::vector<uint16_t> pixels;
    for (int y = 0; y < frame.height; ++y)
    {
        pixels.insert(pixels.end(), frame.Address(0, y), frame.Address(0, y) + frame.width);
    }
    return pixels;
}

struct GroundUnderWheels
{
    int32_t front;
    int32_t rear;
};

class RaceEffectFrameTest : public ContentTest
{
protected:
    void Ride(Weather weather, float speed, std::span<const GroundUnderWheels> ground)
    {
        Mount();
        PrepareRace(BikeClass::Class125, weather, kRiders);
        ASSERT_TRUE(Load());
        const RaceScene& scene = content_->Scene();
        camera_ = std::make_unique<RaceCamera>(*race_, settings_);
        camera_->SetViewNode(scene.root);
        particles_.Attach(scene.smokeClouds, scene.effects);
        const std::span<BikeRecord> field = std::span(race_->bikes).first(kRiders);
        meshes_.Attach(field);
        for (uint32_t rider = 0; rider < kRiders; ++rider)
        {
            BikeRecord& bike = field[rider];
            bike.speed = speed;
            bike.frontSurface.surfaceClass = ground[rider % ground.size()].front;
            bike.rearSurface.surfaceClass = ground[rider % ground.size()].rear;
        }
        // A second of frames, each rider emitting as the simulation's frame effects do, about
        // as often as their chances let them: spray every other frame, dirt every fifth.
        const uint32_t everyFrames = weather == Weather::Rain ? 2 : 5;
        for (uint32_t frame = 0; frame < 25; ++frame)
        {
            for (uint32_t rider = 0; rider < kRiders; ++rider)
            {
                BikeRecord& bike = field[rider];
                bike.wheelFrameCounter = static_cast<int32_t>(frame % 3);
                if ((frame + rider) % everyFrames == 0)
                {
                    Emit(weather, bike);
                }
            }
            particles_.Update(kFrameSeconds);
            meshes_.Update(field, weather, true, RaceSim::kNoRider);
        }
        race_->current.viewedRider = 3;
        camera_->SetChaseView();
        camera_->Update(kFrameSeconds);
        g_renderDevice.SetFieldOfView(camera_->zoom, 1.0f);
    }

    void Emit(Weather weather, const BikeRecord& bike)
    {
        const float y = bike.groundHeight;
        if (weather == Weather::Rain)
        {
            particles_.Emit(RaceParticle::Spray, bike.positionX - 0.5f * sim::Sin(bike.course),
                            y + 0.1f, bike.positionZ - 0.5f * sim::Cos(bike.course),
                            std::min(6.4f * bike.speed, 255.0f), bike.course);
            return;
        }
        const int32_t ground = bike.frontSurface.surfaceClass;
        if (ground >= 0 && ground < 3)
        {
            particles_.Emit(ground == 1 ? RaceParticle::DirtLight : RaceParticle::DirtDark,
                            bike.positionX, y, bike.positionZ, std::min(25.0f * bike.speed, 254.0f),
                            bike.course);
        }
    }

    static std::string Reference(const char* name)
    {
        return std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp";
    }

    MenuState settings_;
    std::unique_ptr<RaceCamera> camera_;
    ParticleTable particles_;
    EffectMeshes meshes_;
};

TEST_F(RaceEffectFrameTest, RainSprayFansOutBehindTheBikesOnTheRoad)
{
    const GroundUnderWheels road[] = {{4, 4}};
    Ride(Weather::Rain, 30.0f, road);
    EXPECT_TRUE(MatchesGolden("race-rain-spray", DrawFrame(), 0x7BE50F314FA791E3,
                              Reference("race-rain-spray")));
}

// The spray's drops stand out from the wet road: where they hang, the frame is clearly lighter
// than the same frame without them.
TEST_F(RaceEffectFrameTest, RainSprayShowsWhiteOverTheRoad)
{
    const GroundUnderWheels road[] = {{4, 4}};
    Ride(Weather::Rain, 30.0f, road);
    const std::span<BikeRecord> field = std::span(race_->bikes).first(kRiders);
    const auto clearlyLighter =
        [](const std::vector<uint16_t>& wet, const std::vector<uint16_t>& dry)
    {
        int lighter = 0;
        for (size_t i = 0; i < dry.size(); ++i)
        {
            lighter += Brightness(wet[i]) >= Brightness(dry[i]) + kClearlyLighter ? 1 : 0;
        }
        return lighter;
    };
    constexpr int kScreenShare = 640 * 480 / 40;

    // The drops behind the machines, from the chase view.
    meshes_.Update(field, Weather::Rain, false, RaceSim::kNoRider);
    const std::vector<uint16_t> drops = Pixels(DrawFrame());
    particles_.Update(10.0f);  // every drop gone
    EXPECT_GE(clearlyLighter(drops, Pixels(DrawFrame())), kScreenShare) << "drops";

    // The wheels' plumes, from beside the viewed machine, a little behind it.
    const BikeRecord& bike = field[3];
    const float sine = std::sin(bike.heading);
    const float cosine = std::cos(bike.heading);
    content_->Scene().root->pivot = {0.0f, 0.0f, 0.0f};  // no longer the chase view's
    AimCamera(
        {bike.positionX + 5.0f * cosine - 1.0f * sine, bike.groundHeight + 1.0f,
         bike.positionZ - 5.0f * sine - 1.0f * cosine},
        {bike.positionX - 1.0f * sine, bike.groundHeight + 0.3f, bike.positionZ - 1.0f * cosine});
    meshes_.Update(field, Weather::Rain, true, RaceSim::kNoRider);
    const std::vector<uint16_t> plumes = Pixels(DrawFrame());
    meshes_.Update(field, Weather::Rain, false, RaceSim::kNoRider);
    EXPECT_GE(clearlyLighter(plumes, Pixels(DrawFrame())), kScreenShare / 5) << "plumes";
}

TEST_F(RaceEffectFrameTest, LooseGroundRaisesDustAndStones)
{
    // Light sand under some bikes, dark gravel under the others.
    const GroundUnderWheels loose[] = {{1, 1}, {2, 2}};
    Ride(Weather::Fine, 20.0f, loose);
    EXPECT_TRUE(
        MatchesGolden("race-dust", DrawFrame(), 0x5476D82C3AB4ECD6, Reference("race-dust")));
}
}  // namespace
