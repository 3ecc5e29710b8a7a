#pragma once

// The audio-CD stand-in: a folder of the installation that holds the disc's audio tracks as
// files, "track02.wav", "track03.wav" and so on (16-bit PCM, stereo, 44100 Hz, as on a disc).
// Track 1 is the disc's data track and has no file. The disc has as many tracks as are
// numbered without a gap; without the folder there is no disc. A track that is missing or
// damaged does not play.
//
// The music plays on the music's voice in the game's sound output, which pulls it while a
// track plays, like a drive's audio lead into the sound card's mixer.
//
// Threads: commands from one thread (the music worker); the voice pulls on the output's
// mixing thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sound/CdAudioDevice.h"
#include "sound/MusicVoice.h"
#include "sound/WaveFile.h"

class TrackFileCd final : public CdAudioDevice
{
public:
    static constexpr uint32_t kSampleRate = 44100;
    static constexpr uint32_t kFramesPerSecond = 75;
    static constexpr uint32_t kDataTrack = 1;

    // The voice must outlive the stand-in.
    TrackFileCd(std::string folder, MusicVoice& voice) : folder_(std::move(folder)), voice_(voice)
    {
    }
    ~TrackFileCd() override;
    TrackFileCd(const TrackFileCd&) = delete;
    TrackFileCd& operator=(const TrackFileCd&) = delete;

    bool Open() override;
    void Close() override;
    bool Stop() override;
    std::optional<uint32_t> TrackCount() override;
    std::optional<DiscLength> TrackLength(uint32_t track) override;
    bool SetTrackTimeFormat() override;
    bool Play(const TrackPosition& from, const TrackPosition& to) override;

    std::string TrackFileName(uint32_t track) const;
    bool IsPlaying() const;

private:
    void Fill(std::span<int16_t> samples);

    const std::string folder_;
    MusicVoice& voice_;
    bool open_ = false;
    bool trackFormat_ = false;
    bool onVoice_ = false;

    // What the voice plays; shared with the mixing thread.
    mutable std::mutex playMutex_;
    WaveFile track_;
    uint64_t bytesLeft_ = 0;  // up to the end position
    std::vector<uint8_t> readBuffer_;
};
