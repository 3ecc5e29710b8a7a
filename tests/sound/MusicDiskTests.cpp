#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "kit/sound/DemoMusic.h"
#include "platform/sdl/SdlPlatform.h"
#include "sound/MusicVoice.h"
#include "sound/PcmOutputNode.h"
#include "sound/TrackFileCd.h"
#include "sound/WaveOutput.h"
#include "tests/support/TestDirectory.h"

namespace
{
// A track played in the game's sound output on SDL's disk driver, which writes what the one
// device plays to a file.
TEST(MusicOnTheDiskDriver, ATrackIsHeardInTheGamesOutput)
{
    TestDirectory directory;
    const std::vector<uint8_t> track = kit::DemoTrack(2, 2);
    directory.WriteFile("cdaudio/track02.wav", std::string(track.begin(), track.end()));
    const std::string heardFile = directory.path() + "/heard.raw";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heardFile.c_str(), 1);
    {
        SdlPlatform platform;
        const ScopedPlatform scope(platform);
        MusicVoice music;
        WaveOutput output;
        PcmOutputNode root;
        ASSERT_TRUE(output.Init(TrackFileCd::kSampleRate, WaveDriveMode::Pumped, 4096));
        ASSERT_TRUE(root.AttachOutput(output));
        output.AttachMusic(&music);
        ASSERT_TRUE(output.Start());
        TrackFileCd drive("cdaudio", music);
        ASSERT_TRUE(drive.Open());
        ASSERT_TRUE(drive.SetTrackTimeFormat());
        ASSERT_TRUE(drive.Play({2, 0, 0, 0}, {2, 0, 1, 0}));
        drive.Close();
        for (int pump = 0; pump < 350; ++pump)
        {
            output.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        drive.Stop();
        output.Shutdown();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::string heard = directory.ReadFile("heard.raw");
    // The track's first buffer, frame for frame, in what the device played (a slow machine's
    // device may play silence where the queue ran dry).
    const std::string expected(track.begin() + 44, track.begin() + 44 + 4096);
    EXPECT_NE(heard.find(expected), std::string::npos);
}
}  // namespace
