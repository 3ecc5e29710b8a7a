/*
 * Writes wave files as tracks in a test directory, then checks that TrackFileCd counts the tracks,
 * measures them and feeds a MusicVoice for the span asked. Track 2 is a full two-second demo, and
 * track 3 is cut after 1000 frames although its header claims two seconds. Track 4 has a broken
 * header, track 5 is absent and track 6 lies beyond the gap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/LittleEndian.h"
#include "kit/sound/DemoMusic.h"
#include "sound/TrackFileCd.h"
#include "tests/support/TestDirectory.h"

namespace
{
std::string AsString(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& wave, size_t count)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Skips the 44-byte wave header and reads little-endian 16-bit values.
        samples[i] = static_cast<int16_t>(LoadLe16(wave.data() + 44 + 2 * i));
    }
    return samples;
}

class TrackFileCdTest : public testing::Test
{
protected:
    TrackFileCdTest()
    {
        directory_.WriteFile("cdaudio/track02.wav", AsString(track2_));
        std::vector<uint8_t> cut = kit::DemoTrack(3, 2);
        cut.resize(44 + 4 * 1000);  // the data chunk claims two seconds
        directory_.WriteFile("cdaudio/Track03.WAV", AsString(cut));
        directory_.WriteFile("cdaudio/track04.wav", "RIFF????WAVEjunk");
        directory_.WriteFile("cdaudio/track06.wav", AsString(kit::DemoTrack(6, 1)));
    }

    bool PlaySeconds(uint32_t track, uint32_t seconds)
    {
        return drive_.Open() && drive_.SetTrackTimeFormat() &&
               drive_.Play({track, 0, 0, 0}, {track, 0, seconds, 0});
    }

    // What the voice adds to a silent output at the disc's rate for that long.
    std::vector<int16_t> Heard(uint32_t ms)
    {
        // Two values per frame, for the given milliseconds at the drive's rate.
        std::vector<int16_t> heard(size_t{TrackFileCd::kSampleRate} * ms / 1000 * 2);
        EXPECT_TRUE(voice_.MixInto(heard, TrackFileCd::kSampleRate));
        return heard;
    }

    TestDirectory directory_;
    MusicVoice voice_;
    TrackFileCd drive_{"CDAudio", voice_};
    const std::vector<uint8_t> track2_ = kit::DemoTrack(2, 2);
};

TEST_F(TrackFileCdTest, TheDiscEndsAtTheFirstMissingTrack)
{
    ASSERT_TRUE(drive_.Open());
    EXPECT_EQ(drive_.TrackCount(), 4u);  // the data track, then 2 to 4
    const std::optional<DiscLength> length = drive_.TrackLength(2);
    ASSERT_TRUE(length);
    EXPECT_EQ(length->seconds, 2u);
    EXPECT_FALSE(drive_.TrackLength(4));  // damaged

    TrackFileCd noDisc("nothing", voice_);
    EXPECT_FALSE(noDisc.Open());
    EXPECT_FALSE(noDisc.TrackCount());
}

TEST_F(TrackFileCdTest, ATrackPlaysToItsEndPositionThenSilence)
{
    ASSERT_TRUE(PlaySeconds(2, 1));
    drive_.Close();  // the disc plays on
    const std::vector<int16_t> heard = Heard(1500);
    // One second of track 2 was asked for, so its first 88200 values are heard and everything
    // after them is silent.
    const std::vector<int16_t> expected = Samples(track2_, 44100 * 2);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), heard.begin()));
    EXPECT_TRUE(std::all_of(heard.begin() + 44100 * 2, heard.end(), [](int16_t s) { return !s; }));
    EXPECT_FALSE(drive_.IsPlaying());
}

TEST_F(TrackFileCdTest, MissingAndDamagedTracksAreSkipped)
{
    EXPECT_FALSE(PlaySeconds(1, 1));  // the data track
    EXPECT_FALSE(PlaySeconds(4, 1));  // damaged header
    EXPECT_FALSE(PlaySeconds(5, 1));  // missing
    EXPECT_FALSE(voice_.HasSource());

    ASSERT_TRUE(PlaySeconds(3, 2));  // cut short: plays what there is
    // Mixing 100 ms must outlast the 1000 frames that exist, so playback ends even though two
    // seconds were asked for.
    Heard(100);
    EXPECT_FALSE(drive_.IsPlaying());
    // Stop still succeeds after the end, and it leaves the voice without a source.
    EXPECT_TRUE(drive_.Stop());
    EXPECT_FALSE(voice_.HasSource());
}
}  // namespace
