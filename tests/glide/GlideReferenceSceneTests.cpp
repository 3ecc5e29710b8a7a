// The rasterizer benchmark's scene: whatever the number of drawing threads, every frame comes
// out the same as on one thread, frame after frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "glide/GlideOptions.h"
#include "tests/glide/support/GlideSceneRenderer.h"
#include "tests/glide/support/ReferenceScene.h"

namespace
{

constexpr int kFrames = 3;

// The scene's frames, one after the other, on a board with the given drawing threads.
std::vector<std::vector<uint16_t>> DrawFrames(const ReferenceScene& scene, int threads)
{
    GlideOptions options;
    options.threads = threads;
    SetGlideOptions(options);
    std::vector<std::vector<uint16_t>> frames;
    {
        const std::unique_ptr<SceneRenderer> renderer = MakeGlideRenderer(scene);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            renderer->DrawFrame();
            int pitch = 0;
            const uint16_t* pixels = renderer->Pixels(pitch);
            std::vector<uint16_t>& copy = frames.emplace_back();
            for (int y = 0; y < ReferenceScene::kHeight; ++y)
            {
                const uint16_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
                copy.insert(copy.end(), row, row + ReferenceScene::kWidth);
            }
        }
    }
    SetGlideOptions(GlideOptions{});
    return frames;
}

// The first pixel at which two frames differ, as "x, y", or "" when they are the same.
std::string FirstDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i])
        {
            return std::to_string(i % ReferenceScene::kWidth) + ", " +
                   std::to_string(i / ReferenceScene::kWidth);
        }
    }
    return "";
}

TEST(GlideReferenceScene, EveryFrameIsTheSameOnAnyNumberOfThreads)
{
    for (const bool bilinear : {true, false})
    {
        ReferenceScene scene = MakeReferenceScene();
        scene.bilinear = bilinear;
        const std::vector<std::vector<uint16_t>> alone = DrawFrames(scene, 1);
        // The textured, shaded, fogged layers are drawn: not a few flat colours.
        ASSERT_GT(std::set<uint16_t>(alone[0].begin(), alone[0].end()).size(), 1000u);
        for (const int threads : {2, 3, 8})
        {
            const std::vector<std::vector<uint16_t>> shared = DrawFrames(scene, threads);
            for (int frame = 0; frame < kFrames; ++frame)
            {
                EXPECT_EQ(FirstDifference(shared[frame], alone[frame]), "")
                    << threads << " threads, frame " << frame << (bilinear ? ", bilinear" : "");
            }
        }
    }
}

}  // namespace
