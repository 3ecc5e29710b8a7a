/*
 * Runs one stress test with three threads. The output's mixer thread calls Calculate, a watcher
 * thread polls WaveStream::GetStatusText, and the main thread sends volume, pitch and pan events.
 * Close comes only after both helper threads have joined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/sound/WaveWriter.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "sound/WaveOutput.h"
#include "sound/WaveStream.h"
#include "tests/support/TestDirectory.h"

namespace
{
// The output's thread mixes block after block and the fill thread refills a short looping
// file, while the main thread sends commands and finally closes the stream. A watcher reads the
// status text meanwhile: it names each operation while it runs, and nothing else.
TEST(WaveStreamStress, MixingFillingAndCommandsMeet)
{
    TestDirectory directory;
    // The file is short, 300 stereo frames all at 1000, so the fill thread keeps looping it while
    // the mixer runs.
    std::vector<int16_t> samples(2 * 300, 1000);
    const std::vector<uint8_t> image = kit::BuildWaveImage(samples, 22050, 2);
    directory.WriteFile("short.wav", std::string(image.begin(), image.end()));
    ScriptedPlatform platform;
    const ScopedPlatform scope(platform);
    WaveOutput output;
    ASSERT_TRUE(output.Init(22050, WaveDriveMode::Pumped, 1024));
    WaveStream stream;
    ASSERT_TRUE(stream.Init(output));
    ASSERT_TRUE(stream.OpenFile("short.wav"));

    const std::set<std::string> names = {"Calculate", "FillBuffer", "FillBuffer2", "SetFirstEvent",
                                         "SetSingleEvent"};
    std::atomic<bool> stop{false};
    std::atomic<bool> allSeen{false};
    std::set<std::string> seen;
    std::thread watcher(
        [&]
        {
            // The watcher also stops once it has seen one text more than the expected names, so an
            // unexpected text fails the final comparison.
            while (!stop.load() && seen.size() < names.size() + 1)
            {
                if (const std::string text = WaveStream::GetStatusText(); !text.empty())
                {
                    seen.insert(text);
                    // The main loop runs until allSeen turns true, meaning every expected name has
                    // shown at least once.
                    allSeen.store(std::ranges::includes(seen, names));
                }
            }
        });
    std::thread mixer(
        [&]
        {
            std::vector<float> block(512);
            for (uint32_t i = 0; !stop.load(); ++i)
            {
                // The block holds 256 stereo frames, and the time argument advances 11 per block.
                stream.Calculate({block.data(), nullptr, 256, true, i * 11});
            }
        });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop always runs at least 5000 rounds, then goes on until all names are seen or 20
    // seconds pass.
    for (int i = 0; i < 5000 || (!allSeen.load() && std::chrono::steady_clock::now() < giveUp); ++i)
    {
        stream.SetFirstEvent(kStreamVolume,
                             std::bit_cast<uint32_t>(static_cast<float>(i % 10) / 10));
        stream.PostCommand(kStreamPitch,
                           std::bit_cast<uint32_t>(11025.0f + static_cast<float>(i % 500)));
        stream.SetSingleEvent(kStreamPan, std::bit_cast<uint32_t>(0.0f));
        if (i % 500 == 0)
        {
            // Every 500 rounds the main thread yields so the mixer and watcher get time.
            std::this_thread::yield();
        }
    }
    // The mixer is stopped and joined before Close, so no Calculate call overlaps the close.
    stop.store(true);
    mixer.join();
    watcher.join();
    stream.Close();
    // After Close nothing stays buffered, and the status text is empty because no operation is
    // running.
    EXPECT_EQ(stream.BufferedFrames(), 0u);
    EXPECT_EQ(seen, names);
    EXPECT_STREQ(WaveStream::GetStatusText(), "");
}
}  // namespace
