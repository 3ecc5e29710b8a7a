/*
 * These tests check MusicVoice. It pulls interleaved stereo samples from a source callback, adds
 * them into a PCM block at its volume, and saturates at the int16 limits. When the output's rate
 * differs from the source's, it converts between them and keeps its position from one MixInto call
 * to the next. MixInto returns false and leaves the block alone when there is no source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "sound/MusicVoice.h"

namespace
{
// A source that counts its frames: frame n is (n, -n).
MusicVoice::Source CountingSource(int16_t& next)
{
    // next is captured by reference, so the count goes on across calls and across blocks.
    return [&next](std::span<int16_t> samples)
    {
        for (size_t i = 0; i < samples.size(); i += 2)
        {
            samples[i] = next;
            samples[i + 1] = static_cast<int16_t>(-next);
            ++next;
        }
    };
}

std::vector<int16_t> Left(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < stereo.size(); i += 2)
    {
        left.push_back(stereo[i]);
    }
    return left;
}

TEST(MusicVoice, AddsItsSourceAtItsVolumeAndSaturates)
{
    MusicVoice voice;
    std::vector<int16_t> pcm = {100, 100, 30000, -30000, 0, 0};
    EXPECT_FALSE(voice.MixInto(pcm, 44100));
    EXPECT_EQ(pcm[0], 100);

    const std::vector<int16_t> music = {1000, -1000, 10000, -10000, 7, -7};
    voice.SetSource(
        [&](std::span<int16_t> samples)
        { std::copy_n(music.begin(), std::min(samples.size(), music.size()), samples.begin()); },
        44100);
    voice.SetVolume(0.5f);
    ASSERT_TRUE(voice.MixInto(pcm, 44100));
    // At volume 0.5: 100 + 500 = 600, and 100 - 500 = -400. 30000 + 5000 saturates to 32767, and
    // its negative to -32768. 7 * 0.5 = 3.5 gives 3, while -3.5 gives -4, rounding toward negative
    // infinity.
    EXPECT_EQ(pcm, (std::vector<int16_t>{600, -400, 32767, -32768, 3, -4}));

    voice.SetVolume(2.0f);
    // The volume is clamped to 1.0.
    EXPECT_EQ(voice.Volume(), 1.0f);
    voice.ClearSource();
    EXPECT_FALSE(voice.MixInto(pcm, 44100));
}

// The output's rate differs from the source's: each block goes on where the one before ended,
// whatever the block sizes.
TEST(MusicVoice, TurnsTheSourceToTheOutputsRateAcrossBlocks)
{
    struct Case
    {
        uint32_t outputRate;
        std::vector<int16_t> firstLeft;
    };
    // At 44100 each source frame appears once, and at 22050 every second one. At 88200 each frame
    // appears twice because the halfway point rounds down. At 11000 the step is about 4.009
    // frames, so the first points land on multiples of 4.
    const Case cases[] = {
        {44100, {0, 1, 2, 3, 4, 5}},
        {22050, {0, 2, 4, 6, 8, 10}},
        {88200, {0, 0, 1, 1, 2, 2}},  // half way: (0 + 1) / 2 rounds down
        {11000, {0, 4, 8, 12, 16, 20}},
    };
    for (const Case& c : cases)
    {
        int16_t next = 0;
        MusicVoice voice;
        voice.SetSource(CountingSource(next), 44100);
        std::vector<int16_t> whole(2 * 1000);
        ASSERT_TRUE(voice.MixInto(whole, c.outputRate));

        // A fresh source is read in blocks of 1 + 7 + 256 + 3 + 733 = 1000 frames. The joined
        // blocks must equal the single 1000-frame block.
        int16_t again = 0;
        voice.SetSource(CountingSource(again), 44100);
        std::vector<int16_t> joined;
        for (const size_t frames : {1, 7, 256, 3, 733})
        {
            std::vector<int16_t> block(2 * frames);
            ASSERT_TRUE(voice.MixInto(block, c.outputRate));
            joined.insert(joined.end(), block.begin(), block.end());
        }
        EXPECT_EQ(joined, whole) << c.outputRate;
        const std::vector<int16_t> left = Left(whole);
        EXPECT_TRUE(std::equal(c.firstLeft.begin(), c.firstLeft.end(), left.begin()))
            << c.outputRate;
        // The right channel mirrors the left, so converting the rate keeps the channels paired.
        EXPECT_EQ(whole[1], -whole[0]);
    }
}
}  // namespace
