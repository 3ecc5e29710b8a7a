/*
 * These tests run PlayMovie on a scripted platform whose clock only moves as the player waits.
 * Scripted decoders deliver sound and pictures on a 40 ms beat and can fail at chosen points. The
 * checks cover presented frames, elapsed time, opened audio devices and message boxes. A decoder
 * failure is reported in a message box and returns after one pump, while a missing file is skipped
 * silently. A second fixture passes an empty factory, so the game's own decoder plays movies built
 * by the kit.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/config/ConfigFile.h"
#include "app/window/OutputWindow.h"
#include "kit/sound/MovieWriter.h"
#include "platform/VirtualKeys.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "sound/MovieDecoderLibrary.h"
#include "sound/MoviePlayer.h"
#include "sound/SoundManager.h"
#include "tests/support/TestDirectory.h"

namespace
{
// After the movie the window's messages are pumped once, which yields a frame quantum.
constexpr uint32_t kPumpMs = ScriptedPlatform::kDefaultFrameQuantumMs;
// A movie that ends early still plays for five seconds, followed by the final pump.
constexpr uint32_t kFiveSecondsAndAPump = 5000 + kPumpMs;

// Where a scripted decoder fails.
enum class Fails
{
    Never,
    Open,       // the file cannot be read
    SetTarget,  // its pictures cannot be shown
    Reading,    // it breaks off after its pictures
};

// A movie of pictures every 40 ms, each with 40 ms of sound, that ends or breaks after them.
class ScriptedMovieDecoder final : public MovieDecoder
{
public:
    ScriptedMovieDecoder(uint32_t pictures, Fails fails) : pictures_(pictures), fails_(fails) {}

    bool Open(const std::string& /*path*/) override { return fails_ != Fails::Open; }
    bool SetTarget(const MovieTarget& target) override
    {
        target_ = target;
        return fails_ != Fails::SetTarget;
    }

    // Calls alternate between a sound item and then the picture with the same index, ending with
    // End or Error after 2 * pictures calls. For example, with 2 pictures the items are sound 0,
    // picture 0 at 0 ms, sound 1, picture 1 at 40 ms, then End.
    Item Next(MoviePicture& picture, MovieSound& sound) override
    {
        if (next_ >= 2 * pictures_)
        {
            return fails_ == Fails::Reading ? Item::Error : Item::End;
        }
        const uint32_t index = next_ / 2;
        const uint32_t timeMs = index * 40;
        if (next_++ % 2 == 0)
        {
            // audioRate / 25 frames is 40 ms of sound, doubled for two channels. At 44100 this is
            // 1764 frames, or 3528 samples.
            sound = {timeMs, std::vector<int16_t>(target_.audioRate / 25 * 2, 1000)};
            return Item::Sound;
        }
        // Every pixel holds the picture's index, so a captured frame shows which picture it was.
        picture = {timeMs, std::vector<uint16_t>(size_t(target_.width) * target_.height,
                                                 static_cast<uint16_t>(index))};
        return Item::Picture;
    }

private:
    uint32_t pictures_;
    Fails fails_;
    uint32_t next_ = 0;
    MovieTarget target_;
};

// decodersMade: how many decoders can be made, the rest of the calls giving none.
MovieDecoderFactory Scripted(uint32_t pictures, Fails fails = Fails::Never,
                             uint32_t decodersMade = UINT32_MAX)
{
    // made lives in the mutable lambda, so it counts calls across the factory's uses. Once it
    // reaches decodersMade, the factory returns null; with 0, even the first call gets none.
    return [=, made = uint32_t{0}]() mutable -> std::unique_ptr<MovieDecoder>
    {
        if (made++ >= decodersMade)
        {
            return nullptr;
        }
        return std::make_unique<ScriptedMovieDecoder>(pictures, fails);
    };
}

class MovieTest : public testing::Test
{
protected:
    MovieTest()
    {
        platform_.LimitCapturedFrames(2);
        // The scripted decoder never reads this file, but it must exist. The ffmpeg tests find
        // that it is no movie.
        directory_.WriteFile("Movies/Intro.mpg", "a movie only the scripted decoder reads");
    }

    void Play(const MovieDecoderFactory& decoders, const char* name = "Movies/Intro.mpg")
    {
        PlayMovie(name, window_, true, decoders);
    }

    TestDirectory directory_;
    ScriptedPlatform platform_;
    // ScopedPlatform installs platform_. Members are destroyed in reverse order, so the scope ends
    // before the platform it refers to.
    ScopedPlatform scope_{platform_};
    OutputWindow window_;
};

TEST_F(MovieTest, AShortMovieShowsEveryPictureAndEndsAfterFiveSeconds)
{
    Play(Scripted(50));
    EXPECT_EQ(platform_.PresentCount(), 50u);
    EXPECT_EQ(platform_.NowMs(), kFiveSecondsAndAPump);
    // The last picture shown was index 49.
    EXPECT_EQ(platform_.Frames().back().pixels[0], 49);
    // Its sound went to a device of its own, 2 s of it, queued ahead.
    ASSERT_EQ(platform_.AudioCaptures().size(), 1u);
    EXPECT_EQ(platform_.AudioCaptures()[0].buffers.size(), 50u);
    EXPECT_FALSE(platform_.AudioCaptures()[0].open);
}

TEST_F(MovieTest, ALongMovieReturnsWithinAPollOfItsEnd)
{
    Play(Scripted(200));  // the last picture at 7960 ms
    EXPECT_EQ(platform_.PresentCount(), 200u);
    // The last picture comes at 199 * 40 = 7960 ms, and the player returns within 100 ms after it.
    EXPECT_GE(platform_.NowMs(), 7960u);
    EXPECT_LE(platform_.NowMs(), 8060u);
}

TEST_F(MovieTest, EscEndsItButOnlyAfterTheFirstFiveSeconds)
{
    // Esc is held from 1000 to 5500 ms. It is ignored before 5000 ms, so the movie ends at 5000
    // ms, after pictures 0 to 125 (5000 / 40 + 1 = 126).
    platform_.HoldKey(vk::Escape, 1000, 5500);
    Play(Scripted(1000));
    EXPECT_EQ(platform_.NowMs(), kFiveSecondsAndAPump);
    EXPECT_EQ(platform_.PresentCount(), 126u);  // pictures 0 .. 5000 ms

    const uint32_t shown = platform_.PresentCount();
    // The second movie starts near 5000 ms, so its own first five seconds are over before Esc goes
    // down at 12000.
    platform_.HoldKey(vk::Escape, 12000, 60000);  // well after the next movie's five seconds
    Play(Scripted(1000));
    EXPECT_GE(platform_.NowMs(), 12000u);
    EXPECT_LE(platform_.NowMs(), 12100u);
    EXPECT_GT(platform_.PresentCount(), shown + 125);
}

TEST_F(MovieTest, AMovieThatBreaksOffReturns)
{
    Play(Scripted(10, Fails::Reading));
    EXPECT_EQ(platform_.PresentCount(), 10u);
    // Breaking off after 10 pictures still waits out the five seconds.
    EXPECT_EQ(platform_.NowMs(), kFiveSecondsAndAPump);
}

TEST_F(MovieTest, AMissingMovieIsSkippedSilently)
{
    Play(Scripted(10), "Movies/missing.mpg");
    EXPECT_EQ(platform_.PresentCount(), 0u);
    // The clock has not moved, so not even a pump was made.
    EXPECT_EQ(platform_.NowMs(), 0u);
    EXPECT_TRUE(platform_.MessageBoxes().empty());
}

TEST_F(MovieTest, AMovieThatCannotBePlayedIsReportedAndReturnsAtOnce)
{
    struct Case
    {
        MovieDecoderFactory decoders;
        const char* message;
    };
    const Case cases[] = {
        {Scripted(10, Fails::Never, 0), "Sorry, the Quartz core components failed to initalise."},
        {Scripted(10, Fails::Open), "Sorry, I do not know how to play this file."},
        {Scripted(10, Fails::SetTarget), "Sorry, creating the Surface has failed."},
    };
    for (const Case& c : cases)
    {
        const uint32_t startMs = platform_.NowMs();
        const size_t messages = platform_.MessageBoxes().size();
        Play(c.decoders);
        // Each failure returns after a single pump, with no five-second wait.
        EXPECT_EQ(platform_.NowMs(), startMs + kPumpMs) << c.message;
        EXPECT_EQ(platform_.PresentCount(), 0u);
        ASSERT_EQ(platform_.MessageBoxes().size(), messages + 1);
        EXPECT_EQ(platform_.MessageBoxes().back(), c.message);
    }
    // None of the failing cases opened an audio device.
    EXPECT_TRUE(platform_.AudioCaptures().empty());
}

TEST_F(MovieTest, AMovieThatCannotBeRewoundAtItsStopIsReported)
{
    // One decoder is enough to play all 50 pictures. The message appears because the factory gives
    // none on a later call.
    Play(Scripted(50, Fails::Never, 1));
    EXPECT_EQ(platform_.PresentCount(), 50u);
    ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform_.MessageBoxes()[0], "Can`t stop");
}

TEST_F(MovieTest, TheGamesSoundOutputIsSuspendedForTheMovieAndThenGoesOn)
{
    g_config = ConfigBlock();
    g_soundEnabled = true;
    ASSERT_TRUE(g_soundManager.StartOutput());
    WaveOutput& output = g_soundManager.Output();
    output.Pump();
    bool gameSoundDuringMovie = false;
    // The factory runs as the movie starts. It records whether the game's output is playing at
    // that moment, then gives a 50-picture decoder.
    Play(
        [&]
        {
            gameSoundDuringMovie = gameSoundDuringMovie || output.IsPlaying();
            return Scripted(50)();
        });
    for (int i = 0; i < 3; ++i)
    {
        output.Pump();
    }
    const std::deque<CapturedAudio>& opened = platform_.AudioCaptures();
    ASSERT_EQ(opened.size(), 3u);  // the game's output, the movie's, the game's again
    EXPECT_FALSE(gameSoundDuringMovie);
    EXPECT_FALSE(opened[0].open);
    // The movie's sound went to its own 44100 Hz device, which is closed again after the movie.
    EXPECT_EQ(opened[1].format.sampleRate, 44100u);
    EXPECT_FALSE(opened[1].open);
    EXPECT_TRUE(opened[2].open);
    EXPECT_TRUE(output.IsPlaying());
    // The stream clock goes on from where it stopped: its events stay due.
    EXPECT_EQ(output.GetBuffersMixed(), 3u);
    EXPECT_GE(output.GetPlayPosition(), 4u * static_cast<uint32_t>(output.GetPeriodMs()));
    g_soundManager.StopOutput();
}

TEST_F(MovieTest, WithoutTheDecoderLibraryMoviesAreReported)
{
    // A library file that does not exist creates no decoder. Once the real library is removed, the
    // empty factory gets the same message as a factory that makes none.
    EXPECT_EQ(MovieDecoderLibrary("NoSuchMovies.so").Create(), nullptr);
    platform_.RemoveLibrary(MovieDecoderLibrary::kFileName);
    Play({});
    EXPECT_EQ(platform_.PresentCount(), 0u);
    ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform_.MessageBoxes()[0],
              "Sorry, the Quartz core components failed to initalise.");
}

// The game's decoder on movies the kit makes.
class FfmpegMovieTest : public MovieTest
{
protected:
    void WriteMovie(const kit::MovieSpec& spec, size_t keepBytes = SIZE_MAX)
    {
        std::string error;
        // kit::BuildMovie returns an empty vector on failure, with the reason in error.
        std::vector<uint8_t> movie = kit::BuildMovie(spec, error);
        ASSERT_FALSE(movie.empty()) << error;
        // keepBytes cuts the file short; SIZE_MAX keeps all of it.
        movie.resize(std::min(movie.size(), keepBytes));
        directory_.WriteFile("Movies/Intro.mpg", std::string(movie.begin(), movie.end()));
    }
};

TEST_F(FfmpegMovieTest, DecodesEveryPictureHeadless)
{
    WriteMovie({.frames = 50});
    Play({});
    EXPECT_EQ(platform_.PresentCount(), 50u);
    EXPECT_EQ(platform_.NowMs(), kFiveSecondsAndAPump);
    ASSERT_FALSE(platform_.Frames().empty());
    EXPECT_EQ(platform_.Frames().back().width, 640);
    // The first bar of the last picture: the bars have slid by 49 x 4 pixels to magenta.
    const uint16_t pixel = platform_.Frames().back().pixels[640 * 100 + 10];
    EXPECT_GT(pixel >> 11, 20);          // red
    EXPECT_LT((pixel >> 5) & 0x3F, 20);  // little green
    size_t soundFrames = 0;
    for (const std::vector<int16_t>& buffer : platform_.AudioCaptures().at(0).buffers)
    {
        // The sound is stereo, so each frame is two samples. Fifty pictures make about 2 s, which
        // at 44100 Hz must come within 10% of 88200 frames.
        soundFrames += buffer.size() / 2;
    }
    EXPECT_NEAR(static_cast<double>(soundFrames), 2.0 * 44100, 44100 * 0.1);
}

TEST_F(FfmpegMovieTest, ATruncatedMovieShowsWhatItHolds)
{
    WriteMovie({.frames = 50}, 30000);
    Play({});
    EXPECT_GT(platform_.PresentCount(), 0u);
    EXPECT_LT(platform_.PresentCount(), 50u);
    EXPECT_EQ(platform_.NowMs(), kFiveSecondsAndAPump);
}

TEST_F(FfmpegMovieTest, AFileThatIsNoMovieIsReportedAndReturnsAtOnce)
{
    // The fixture's Intro.mpg holds only text, so the real decoder cannot open it.
    Play({});
    EXPECT_EQ(platform_.PresentCount(), 0u);
    EXPECT_EQ(platform_.NowMs(), kPumpMs);
    ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform_.MessageBoxes()[0], "Sorry, I do not know how to play this file.");
}
}  // namespace
