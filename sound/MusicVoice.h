#pragma once

// The music's own voice in the game's sound output: a source of 16-bit stereo frames at its own
// rate (the music from the track files), turned to the output's rate and added at the music's
// own volume into every buffer the output plays, after the game's sounds. The output mixes it
// also while the game's sounds are held, so the music goes on whatever they do, and there is
// one sound device for both.
//
// Threads: the source is set and cleared and the volume set from any thread; MixInto runs on
// the output's mixing thread. Setting or clearing the source waits for a mix that pulls from
// the old one, so a source cleared is never called again.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

class MusicVoice
{
public:
    static constexpr uint32_t kChannels = 2;

    // Fills the next samples of the source (two per frame); what it does not have is silence.
    using Source = std::function<void(std::span<int16_t> samples)>;

    // The source pulled from now on, at its rate; it replaces any other.
    void SetSource(Source source, uint32_t sourceRate);
    void ClearSource();
    bool HasSource() const;
    // 0 silent .. 1 as the source gives it.
    void SetVolume(float volume);
    float Volume() const { return volume_.load(std::memory_order_relaxed); }

    // Adds the source's next frames, turned to the rate, into pcm (two samples per frame),
    // saturating at the 16-bit range. False, and pcm as it was, while there is no source.
    bool MixInto(std::span<int16_t> pcm, uint32_t rate);

private:
    using Frame = std::array<int32_t, kChannels>;

    mutable std::mutex mutex_;
    Source source_;
    uint32_t sourceRate_ = 0;
    // The source frames pulled and not yet passed: the first is the frame the next output
    // frame lies after, by phase_ (16.16 fixed point of a source frame).
    std::vector<Frame> held_;
    uint32_t phase_ = 0;
    std::vector<int16_t> pulled_;  // the last pull, kept for its memory
    std::atomic<float> volume_{1.0f};
};
