/*
 * Tests WaveOutput: how Init derives frames per buffer and the period from rate and buffer bytes,
 * when Start and OpenDevice succeed, and the queue limit and play position. It also covers
 * holding, music mixing, stop and resume, and both drive modes. Most tests use SoundRig for a
 * scripted platform and a started-ready output with its root. MixBuffer makes one buffer through
 * the root and queues it on the platform's capture, which the tests read back. Time moves only
 * through the platform's SleepMs, so device progress is exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SoundRig.h"
#include "sound/MusicVoice.h"
#include "sound/Sampler.h"
#include "tests/support/CaseNames.h"

namespace
{
// One format case: rate and buffer bytes go in, and the expected frames per buffer and period come
// out.
struct Format
{
    uint32_t rate;
    uint32_t bufferBytes;
    uint32_t frames;
    int32_t periodMs;
};

class WaveOutputFormatTest : public ::testing::TestWithParam<Format>
{
};

TEST_P(WaveOutputFormatTest, DerivesFramesAndPeriod)
{
    WaveOutput output;
    EXPECT_EQ(output.GetPeriodMs(), -1);
    ASSERT_TRUE(output.Init(GetParam().rate, WaveDriveMode::Pumped, GetParam().bufferBytes));
    // Frames are bytes / 4 (16-bit stereo), and the period is frames × 1000 / rate, truncated. For
    // example, 1024 bytes at 22050 give 256 frames and 11.6 → 11 ms, and 4096 at 11000 give 1024
    // frames and 93 ms.
    EXPECT_EQ(output.GetFramesPerBuffer(), GetParam().frames);
    EXPECT_EQ(output.GetPeriodMs(), GetParam().periodMs);
    output.Shutdown();
    EXPECT_EQ(output.GetPeriodMs(), -1);
}

INSTANTIATE_TEST_SUITE_P(GameFormats, WaveOutputFormatTest,
                         ::testing::Values(Format{22050, 1024, 256, 11}, Format{44100, 256, 64, 1},
                                           Format{11000, 4096, 1024, 93},
                                           Format{44100, 2048, 512, 11}),
                         [](const ::testing::TestParamInfo<Format>& info)
                         {
                             // Builds readable test names from the rate and the buffer size.
                             return "Rate" + std::to_string(info.param.rate) + "Buffer" +
                                    std::to_string(info.param.bufferBytes);
                         });

TEST(WaveOutput, RefusesASecondInitAndFormatsWithoutAWholePeriod)
{
    WaveOutput output;
    EXPECT_FALSE(output.Init(0, WaveDriveMode::Pumped, 1024));
    // Two bytes make no whole frame.
    EXPECT_FALSE(output.Init(22050, WaveDriveMode::Pumped, 2));
    EXPECT_FALSE(output.Init(44100, WaveDriveMode::Pumped, 128));  // 32 frames: under 1 ms
    ASSERT_TRUE(output.Init(22050, WaveDriveMode::Pumped, 1024));
    // A second Init is refused while initialised, and the first format stays.
    EXPECT_FALSE(output.Init(44100, WaveDriveMode::Pumped, 256));
    EXPECT_EQ(output.GetPeriodMs(), 11);
    EXPECT_EQ(output.GetSampleRate(), 22050u);
}

TEST(WaveOutput, StartsOnlyWithRootAndDevice)
{
    ScriptedPlatform platform;
    const ScopedPlatform scope(platform);
    WaveOutput output;
    EXPECT_FALSE(output.Start());
    ASSERT_TRUE(output.Init(22050, WaveDriveMode::Pumped, 1024));
    EXPECT_FALSE(output.Start());  // no root yet
    PcmOutputNode root;
    ASSERT_TRUE(root.AttachOutput(output));
    platform.SetAudioDeviceAvailable(false);
    EXPECT_FALSE(output.Start());
    EXPECT_FALSE(output.IsPlaying());
    // Without playing, MixBuffer reports success but mixes nothing.
    EXPECT_TRUE(output.MixBuffer());  // nothing to do, nothing mixed
    EXPECT_EQ(output.GetBuffersMixed(), 0u);
    platform.SetAudioDeviceAvailable(true);
    EXPECT_TRUE(output.Start());
    ASSERT_EQ(platform.AudioCaptures().size(), 1u);
    EXPECT_EQ(platform.AudioCaptures()[0].format.sampleRate, 22050u);
    // 1024 bytes give the device 256 frames per buffer.
    EXPECT_EQ(platform.AudioCaptures()[0].format.bufferFrames, 256u);
}

TEST(WaveOutput, OpensTheDeviceAloneWithoutPlaying)
{
    ScriptedPlatform platform;
    const ScopedPlatform scope(platform);
    WaveOutput output;
    EXPECT_FALSE(output.OpenDevice());  // not initialised
    ASSERT_TRUE(output.Init(22050, WaveDriveMode::Pumped, 1024));
    platform.SetAudioDeviceAvailable(false);
    EXPECT_FALSE(output.OpenDevice());
    platform.SetAudioDeviceAvailable(true);
    ASSERT_TRUE(output.OpenDevice());
    ASSERT_TRUE(output.OpenDevice());  // open already: the same device
    ASSERT_EQ(platform.AudioCaptures().size(), 1u);
    EXPECT_TRUE(platform.AudioCaptures()[0].open);
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_TRUE(output.MixBuffer());
    EXPECT_EQ(output.GetBuffersMixed(), 0u);

    PcmOutputNode root;
    ASSERT_TRUE(root.AttachOutput(output));
    ASSERT_TRUE(output.Start());
    EXPECT_EQ(platform.AudioCaptures().size(), 1u) << "Start plays on the device already open";
    EXPECT_TRUE(output.MixBuffer());
    EXPECT_EQ(output.GetBuffersMixed(), 1u);
}

// A node that notes what the output says while the node produces its block.
class MixingProbe : public AudioNode
{
public:
    // The probe is a mixer node, so the output can take it directly as its root.
    explicit MixingProbe(const WaveOutput& output)
        : AudioNode(AudioNodeType::Mixer), output_(output)
    {
    }
    bool Calculate(const AudioBlock& block) override
    {
        // Records IsMixing during Calculate, then lets the base node produce the block.
        mixingSeen = output_.IsMixing();
        return AudioNode::Calculate(block);
    }
    bool mixingSeen = false;

private:
    const WaveOutput& output_;
};

TEST(WaveOutput, IsMixingOnlyWhileTheRootProducesABlock)
{
    ScriptedPlatform platform;
    const ScopedPlatform scope(platform);
    WaveOutput output;
    ASSERT_TRUE(output.Init(22050, WaveDriveMode::Pumped, 1024));
    MixingProbe probe(output);
    ASSERT_TRUE(output.AttachRoot(&probe));
    ASSERT_TRUE(output.Start());
    EXPECT_FALSE(output.IsMixing());
    ASSERT_TRUE(output.MixBuffer());
    EXPECT_TRUE(probe.mixingSeen);
    EXPECT_FALSE(output.IsMixing());
}

TEST(WaveOutput, KeepsAtMostSixteenBuffersQueued)
{
    SoundRig rig;
    ASSERT_TRUE(rig.output.Start());
    // Sixteen mixes fill the queue, and the seventeenth is refused.
    for (int i = 0; i < 16; ++i)
    {
        ASSERT_TRUE(rig.output.MixBuffer()) << i;
    }
    EXPECT_FALSE(rig.output.MixBuffer());
    EXPECT_EQ(rig.output.GetBuffersMixed(), 16u);
    EXPECT_EQ(rig.platform.AudioCaptures()[0].buffers.size(), 16u);

    // Once the device has played the oldest buffer, its slot is mixed again.
    rig.platform.SleepMs(11);
    EXPECT_FALSE(rig.output.MixBuffer());  // 242.55 frames played: not yet the whole buffer
    rig.platform.SleepMs(1);
    // After 12 ms, 264.6 frames have played, more than the whole 256-frame buffer.
    EXPECT_TRUE(rig.output.MixBuffer());
    EXPECT_EQ(rig.output.GetBuffersMixed(), 17u);
}

TEST(WaveOutput, PlayPositionLiesAPeriodAheadAndNeverGoesBack)
{
    SoundRig rig;
    // Before Start the position is 0; on Start it is one period, 11 ms, ahead.
    EXPECT_EQ(rig.output.GetPlayPosition(), 0u);
    ASSERT_TRUE(rig.output.Start());
    EXPECT_EQ(rig.output.GetPlayPosition(), 11u);
    rig.platform.SleepMs(5);
    EXPECT_EQ(rig.output.GetPlayPosition(), 16u);
    ASSERT_TRUE(rig.output.MixBuffer());  // the clock reaches 11 at 5 ms
    // Each mixed buffer moves the stream on by one period: 11 + 11 = 22.
    EXPECT_EQ(rig.output.GetPlayPosition(), 22u);
    EXPECT_EQ(rig.output.GetPlayPosition(), 22u);
    rig.platform.SleepMs(20);
    EXPECT_EQ(rig.output.GetPlayPosition(), 42u);
    ASSERT_TRUE(rig.output.MixBuffer());  // 22 + 11 would be earlier than 42
    EXPECT_EQ(rig.output.GetPlayPosition(), 42u);
    for (int i = 0; i < 3; ++i)
    {
        rig.output.MixBuffer();
    }
    // These three mixes take the stream through 44 and 55 to 66, past the 42 reported before.
    EXPECT_EQ(rig.output.GetPlayPosition(), 66u);
}

TEST(WaveOutput, MixesButQueuesNothingWhileHeld)
{
    SoundRig rig;
    Sampler sampler;
    ASSERT_TRUE(sampler.Connect(rig.output));
    ASSERT_TRUE(rig.root.Attach(&sampler));
    ASSERT_TRUE(rig.output.Start());
    const SampleBuffer sample = MakeSample(std::vector<int16_t>(10000, 500));
    ASSERT_TRUE(sampler.PlayLoopedSampleBuffer(sample, 1.0f, 0.0f, SoundRig::kRate, 0));

    // Holds are counted: two holds need two releases, as the queue still empty after the first
    // release shows.
    rig.output.Hold(true);
    rig.output.Hold(true);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_TRUE(rig.output.MixBuffer());
    }
    rig.output.Hold(false);
    EXPECT_TRUE(rig.output.MixBuffer());
    EXPECT_TRUE(rig.platform.AudioCaptures()[0].buffers.empty());
    rig.output.Hold(false);
    EXPECT_TRUE(rig.output.MixBuffer());
    // All 22 mixes count, held or not, though only the last one was queued.
    EXPECT_EQ(rig.output.GetBuffersMixed(), 22u);
    ASSERT_EQ(rig.platform.AudioCaptures()[0].buffers.size(), 1u);
    // The events were consumed while held: the voice plays on.
    EXPECT_EQ(rig.platform.AudioCaptures()[0].buffers[0][0], 250);
}

// The music goes into the same buffers as the game's sounds, and on alone while they are held.
TEST(WaveOutput, MixesTheMusicIntoEveryBufferAndQueuesItAloneWhileHeld)
{
    SoundRig rig;
    Sampler sampler;
    ASSERT_TRUE(sampler.Connect(rig.output));
    ASSERT_TRUE(rig.root.Attach(&sampler));
    MusicVoice music;
    rig.output.AttachMusic(&music);
    ASSERT_TRUE(rig.output.Start());
    const SampleBuffer sample = MakeSample(std::vector<int16_t>(10000, 500));
    ASSERT_TRUE(sampler.PlayLoopedSampleBuffer(sample, 1.0f, 0.0f, SoundRig::kRate, 0));
    // The music source fills every value with 1000, at the rig's rate.
    music.SetSource([](std::span<int16_t> samples) { std::ranges::fill(samples, int16_t{1000}); },
                    SoundRig::kRate);

    ASSERT_TRUE(rig.output.MixBuffer());  // the sample starts a period ahead
    ASSERT_TRUE(rig.output.MixBuffer());
    rig.output.Hold(true);
    ASSERT_TRUE(rig.output.MixBuffer());
    music.ClearSource();
    ASSERT_TRUE(rig.output.MixBuffer());  // held and no music: nothing to queue
    rig.output.Hold(false);
    ASSERT_TRUE(rig.output.MixBuffer());

    const std::vector<std::vector<int16_t>>& queued = rig.platform.AudioCaptures()[0].buffers;
    ASSERT_EQ(queued.size(), 4u);
    // The second buffer holds the music plus the centred sample: 1000 + 500 × 0.5 = 1250.
    EXPECT_TRUE(std::ranges::all_of(queued[1], [](int16_t s) { return s == 1250; }));
    // The held buffer carries the music alone.
    EXPECT_TRUE(std::ranges::all_of(queued[2], [](int16_t s) { return s == 1000; }));
    // Once released, with the music cleared, the buffer holds the sample alone: 250.
    EXPECT_TRUE(std::ranges::all_of(queued[3], [](int16_t s) { return s == 250; }));
}

TEST(WaveOutput, StopClosesTheDeviceAndStartOpensANewOne)
{
    SoundRig rig;
    ASSERT_TRUE(rig.output.Start());
    rig.output.MixBuffer();
    rig.output.MixBuffer();
    rig.output.Stop();
    EXPECT_FALSE(rig.platform.AudioCaptures()[0].open);
    // Stop zeroes the position, while MixBuffer still succeeds and the count stays at 2.
    EXPECT_EQ(rig.output.GetPlayPosition(), 0u);
    EXPECT_TRUE(rig.output.MixBuffer());
    EXPECT_EQ(rig.output.GetBuffersMixed(), 2u);

    ASSERT_TRUE(rig.output.Start());
    ASSERT_EQ(rig.platform.AudioCaptures().size(), 2u);
    // A new device starts with the count and the queue both reset.
    EXPECT_EQ(rig.output.GetBuffersMixed(), 0u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_TRUE(rig.output.MixBuffer()) << "the new device starts with an empty queue";
    }
}

// A suspension (as around a movie) must not leave events that were queued before it waiting
// for a restarted clock to catch up with their time stamps.
TEST(WaveOutput, ResumesTheStreamWhereItStopped)
{
    SoundRig rig;
    Sampler sampler;
    ASSERT_TRUE(sampler.Connect(rig.output));
    ASSERT_TRUE(rig.root.Attach(&sampler));
    ASSERT_TRUE(rig.output.Start());
    for (int i = 0; i < 100; ++i)
    {
        // Sleeps 1 ms at a time while the queue is full, so 100 buffers are queued and the stream
        // reaches 1100 ms.
        while (!rig.output.MixBuffer())
        {
            rig.platform.SleepMs(1);
        }
    }
    const SampleBuffer sample = MakeSample(std::vector<int16_t>(5000, 1000));
    // The sample is posted before Stop, so it carries the old stream's time.
    ASSERT_TRUE(sampler.PlayLoopedSampleBuffer(sample, 1.0f, -1.0f, SoundRig::kRate, 0));
    rig.output.Stop();
    ASSERT_TRUE(rig.output.Start());
    // The restart carries on from the stream's 1100 ms plus one period.
    EXPECT_EQ(rig.output.GetPlayPosition(), 100u * 11 + 11);
    rig.output.MixBuffer();
    rig.output.MixBuffer();
    // The second buffer of the new device holds the left-panned sample at its full 1000.
    const std::vector<int16_t>& heard = rig.platform.AudioCaptures()[1].buffers[1];
    EXPECT_EQ(heard[0], 1000);

    // A new Init starts a new stream.
    rig.output.Shutdown();
    ASSERT_TRUE(rig.output.Init(SoundRig::kRate, WaveDriveMode::Pumped, SoundRig::kBufferBytes));
    ASSERT_TRUE(rig.output.Start());
    // After Shutdown and Init, the position is back to one period ahead.
    EXPECT_EQ(rig.output.GetPlayPosition(), 11u);
}

TEST(WaveOutput, PumpMixesOnlyWhenInitialised)
{
    SoundRig rig;
    ASSERT_TRUE(rig.output.Start());
    // One pump mixes one buffer; after Shutdown, a pump neither plays nor reopens the device.
    rig.output.Pump();
    EXPECT_EQ(rig.output.GetBuffersMixed(), 1u);
    rig.output.Shutdown();
    rig.output.Pump();
    EXPECT_FALSE(rig.output.IsPlaying());
    EXPECT_FALSE(rig.platform.AudioCaptures()[0].open);
}
}  // namespace

namespace
{
TEST(WaveOutput, TheNewestOutputIsTheGamesUntilItGoes)
{
    auto first = std::make_unique<WaveOutput>();
    // Constructing an output registers it as the newest in g_waveOutput.
    EXPECT_EQ(g_waveOutput.load(), first.get());
    {
        WaveOutput second;
        EXPECT_EQ(g_waveOutput.load(), &second);
    }
    // Destroying the newest output clears the pointer instead of restoring the older one, and
    // destroying the older one leaves it null.
    EXPECT_EQ(g_waveOutput.load(), nullptr);
    first.reset();
    EXPECT_EQ(g_waveOutput.load(), nullptr);
}

// Mode 1: a timer of its own mixes one buffer per period, announced and killed with a box.
TEST(WaveOutput, ItsOwnTimerMixesEveryPeriod)
{
    // The rig supplies the scripted platform and its clock for this second output.
    SoundRig rig;
    WaveOutput output;
    ASSERT_TRUE(output.Init(22050, WaveDriveMode::OwnTimer, 1024));
    PcmOutputNode root;
    ASSERT_TRUE(root.AttachOutput(output));
    ASSERT_TRUE(output.Start());
    // Starting in own-timer mode shows exactly one message box, with this prefix.
    ASSERT_EQ(rig.platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(rig.platform.MessageBoxes()[0].rfind("VolloTimer started :", 0), 0u);
    rig.platform.SleepMs(110);
    // 110 ms at an 11 ms period gives 10 timer-driven mixes, and g_lastPumpMs records the clock at
    // the last one.
    EXPECT_EQ(output.GetBuffersMixed(), 10u);
    EXPECT_EQ(g_lastPumpMs.load(), 110u);
    output.Shutdown();
    EXPECT_EQ(rig.platform.MessageBoxes().back(), "VolloTimer killed");
    rig.platform.SleepMs(110);
    // After Shutdown the timer is gone, so the count stays at 10.
    EXPECT_EQ(output.GetBuffersMixed(), 10u);
}
}  // namespace
