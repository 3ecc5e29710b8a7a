// The rider's view from the saddle on the demo race's machines: over the cockpit to the track
// ahead, with the rev counter, the engine temperature's digits and the shift light in sight,
// whether the rider crouches or sits up.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/device/RenderDevice.h"
#include "app/settings/MenuState.h"
#include "content/FieldTables.h"
#include "core/world/SceneLinks.h"
#include "core/world/WorldObject.h"
#include "race/SimMath.h"
#include "tests/content/ContentFixture.h"
#include "view/camera/RaceCamera.h"

namespace
{
constexpr uint32_t kRiders = 5;
// Entries of the cockpit's texture list and the pictures they may show.
constexpr uint32_t kDialSlot = 6;
constexpr uint32_t kTensSlot = 15;
constexpr uint32_t kUnitsSlot = 16;
constexpr uint32_t kShiftLightSlot = 17;
constexpr uint32_t kDigitOne = 1161;
constexpr uint32_t kDigitEight = 1168;
constexpr uint32_t kRevCounter = 1171;
constexpr uint32_t kTank = 1175;
constexpr uint32_t kShiftLightOff = 1180;
constexpr uint32_t kShiftLightOn = 1181;

using Pixels = std::vector<uint16_t>;

struct Changes
{
    int pixels = 0;
    int topRow = -1;  // the highest changed row; -1 when none changed
};

Changes Compare(const Pixels& a, const Pixels& b, int width)
{
    Changes changes;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i])
        {
            ++changes.pixels;
            const int row = static_cast<int>(i) / width;
            if (changes.topRow < 0 || row < changes.topRow)
            {
                changes.topRow = row;
            }
        }
    }
    return changes;
}

// The class's machines: five riders, each on his make's cockpit.
class OnBoardViewTest : public ContentTest, public testing::WithParamInterface<BikeClass>
{
protected:
    void SetUp() override
    {
        Mount();
        PrepareRace(GetParam(), Weather::Fine, kRiders);
        ASSERT_TRUE(Load());
        camera_ = std::make_unique<RaceCamera>(*race_, settings_);
        camera_->SetViewNode(content_->Scene().root);
    }

    // On board the rider, crouching (0) or sitting up (255).
    void Board(uint32_t rider, float crouch)
    {
        race_->current.viewedRider = rider;
        race_->bikes[rider].poseFade = crouch;
        camera_->SetOnBoardView();
        camera_->Update(0.04f);
        g_renderDevice.SetFieldOfView(camera_->zoom, 1.0f);
    }

    Pixels Frame()
    {
        const FrameView565 frame = DrawFrame();
        Pixels pixels;
        for (int y = 0; y < frame.height; ++y)
        {
            pixels.insert(pixels.end(), frame.Address(0, y), frame.Address(0, y) + frame.width);
        }
        return pixels;
    }

    // The frame's changes when the entry of the cockpit's list shows the other picture.
    Changes Swapping(WorldObject& cockpit, uint32_t slot, uint32_t from, uint32_t to)
    {
        SetTextureEntry(cockpit, slot, from);
        const Pixels before = Frame();
        SetTextureEntry(cockpit, slot, to);
        return Compare(before, Frame(), kWidth);
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    MenuState settings_;
    std::unique_ptr<RaceCamera> camera_;
};

TEST_P(OnBoardViewTest, TheRiderLooksOverTheCockpitAndReadsItsInstruments)
{
    for (uint32_t rider = 0; rider < kRiders; ++rider)
    {
        for (const float crouch : {0.0f, 255.0f})
        {
            SCOPED_TRACE("rider " + std::to_string(rider) + ", crouch " + std::to_string(crouch));
            Board(rider, crouch);
            const BikeRecord& bike = race_->bikes[rider];
            WorldObject* cockpit = bike.links.furtherBikeNodes[0].get();
            WorldObject* needle = bike.links.furtherBikeNodes[2].get();
            ASSERT_NE(cockpit, nullptr);
            ASSERT_NE(needle, nullptr);

            EXPECT_GT(Swapping(*cockpit, kDialSlot, kTank, kRevCounter).pixels, 0) << "dial";
            EXPECT_GT(Swapping(*cockpit, kTensSlot, kDigitOne, kDigitEight).pixels, 0) << "tens";
            EXPECT_GT(Swapping(*cockpit, kUnitsSlot, kDigitOne, kDigitEight).pixels, 0) << "units";
            EXPECT_GT(Swapping(*cockpit, kShiftLightSlot, kShiftLightOff, kShiftLightOn).pixels, 0)
                << "shift light";
            // The needle from the start of its sweep to its end, tilted with the panel.
            needle->angles[0] = 0.8f;
            needle->angles[2] = -3.4f;
            const Pixels start = Frame();
            needle->angles[2] = -(1.0f + sim::kTwoPi);
            EXPECT_GT(Compare(start, Frame(), kWidth).pixels, 0) << "needle";

            // The upper half of the screen shows the world ahead, the cockpit none of it.
            const Pixels withCockpit = Frame();
            cockpit->flags |= object_flags::kNoOwnPolygons;
            needle->flags |= object_flags::kNoOwnPolygons;
            const Changes cockpitArea = Compare(withCockpit, Frame(), kWidth);
            EXPECT_GT(cockpitArea.pixels, 0);
            EXPECT_GE(cockpitArea.topRow, kHeight / 2);
            camera_->SetChaseView();  // off board, the rider's machine seen from outside again
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, OnBoardViewTest,
                         testing::Values(BikeClass::Class125, BikeClass::Class250,
                                         BikeClass::Class500),
                         [](const auto& info)
                         { return "Class" + std::to_string(static_cast<int>(info.param)); });
}  // namespace
