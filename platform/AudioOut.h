#pragma once

// The machine's audio output, 16-bit signed stereo PCM (left, right per frame): it plays
// buffers pushed in order one after the other (the sound engine drives it, and mixes the music
// into them). It is opened through the Platform and is a device of its own: destroying it stops
// its sound at once and closes it. Some machines open their device once only, so the game
// keeps one open at a time.
// Queue and QueuedBytes may be called from a thread other than the one that opened it, but
// never from two threads at a time.

#include <cstdint>
#include <span>

struct AudioOutFormat
{
    uint32_t sampleRate = 22050;
    uint32_t bufferFrames = 256;  // frames the game mixes at a time
};

class AudioOut
{
public:
    static constexpr uint32_t kChannels = 2;
    static constexpr uint32_t kBytesPerFrame = kChannels * sizeof(int16_t);

    virtual ~AudioOut() = default;

    // Appends samples (two per frame) to the play queue. False when the device refuses them.
    virtual bool Queue(std::span<const int16_t> samples) = 0;
    // Bytes queued that the device has not taken for playing yet.
    virtual uint64_t QueuedBytes() = 0;
};
