/*
 * Turns a pulled stereo source to the output rate by 16.16 fixed-point linear interpolation and
 * adds it into output blocks, scaled by the volume. held_ keeps source frames between calls and
 * phase_ keeps the fractional position; both restart whenever the source changes. The mutex orders
 * source changes against MixInto.
 */
#include "sound/MusicVoice.h"

#include <algorithm>

namespace
{
// The phase carries 16 fractional bits, so kPhaseOne is exactly one source frame.
constexpr uint32_t kPhaseBits = 16;
constexpr uint64_t kPhaseOne = uint64_t{1} << kPhaseBits;
}  // namespace

void MusicVoice::SetSource(Source source, uint32_t sourceRate)
{
    const std::lock_guard lock(mutex_);
    source_ = std::move(source);
    sourceRate_ = sourceRate;
    held_.clear();
    phase_ = 0;
}

void MusicVoice::ClearSource()
{
    SetSource(nullptr, 0);
}

bool MusicVoice::HasSource() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<bool>(source_);
}

void MusicVoice::SetVolume(float volume)
{
    volume_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

// Linear between the two source frames around each output frame. The source is pulled as far
// as the block needs, which may be a frame ahead of where the next block starts.
bool MusicVoice::MixInto(std::span<int16_t> pcm, uint32_t rate)
{
    const std::lock_guard lock(mutex_);
    if (!source_ || sourceRate_ == 0 || rate == 0)
    {
        return false;
    }
    const size_t frames = pcm.size() / kChannels;
    if (frames == 0)
    {
        return true;
    }
    // Source frames per output frame in 16.16. Example: 22050 Hz into 44100 Hz gives 32768, which
    // is half a frame.
    const uint64_t step = (uint64_t{sourceRate_} << kPhaseBits) / rate;
    const uint64_t end = phase_ + step * frames;
    const size_t lastIndex = static_cast<size_t>((phase_ + step * (frames - 1)) >> kPhaseBits);
    // With step 32768, phase_ 0 and 4 output frames: end is 131072, lastIndex is 1, and wanted is
    // max(2, 2) + 1 = 3. The extra frame supplies the "to" frame that the last output frame
    // interpolates towards.
    const size_t wanted = std::max<size_t>(lastIndex + 1, end >> kPhaseBits) + 1;
    if (held_.size() < wanted)
    {
        pulled_.assign((wanted - held_.size()) * kChannels, 0);
        source_(pulled_);
        for (size_t i = 0; i < pulled_.size(); i += kChannels)
        {
            held_.push_back({pulled_[i], pulled_[i + 1]});
        }
    }
    // Volume as a 16.16 factor: 0.5 gives 32768.
    const auto gain = static_cast<int64_t>(Volume() * static_cast<float>(kPhaseOne));
    for (size_t i = 0; i < frames; ++i)
    {
        const uint64_t position = phase_ + step * i;
        const Frame& from = held_[position >> kPhaseBits];
        const Frame& to = held_[(position >> kPhaseBits) + 1];
        const auto fraction = static_cast<int64_t>(position & (kPhaseOne - 1));
        for (uint32_t channel = 0; channel < kChannels; ++channel)
        {
            const int64_t value =
                from[channel] + ((to[channel] - from[channel]) * fraction >> kPhaseBits);
            int16_t& out = pcm[i * kChannels + channel];
            out = static_cast<int16_t>(
                std::clamp<int64_t>(out + (value * gain >> kPhaseBits), INT16_MIN, INT16_MAX));
        }
    }
    // Only the whole frames passed are dropped; the fraction carries into phase_ for the next
    // block.
    held_.erase(held_.begin(), held_.begin() + static_cast<ptrdiff_t>(end >> kPhaseBits));
    phase_ = static_cast<uint32_t>(end & (kPhaseOne - 1));
    return true;
}
