/*
 * Plays a disc's audio tracks from WAVE files in a folder, behind the CdAudioDevice interface.
 * Play opens and checks the track file and reads past the bytes before the start position. Under
 * playMutex_, it then hands over the file and the byte count up to the end position. Fill runs on
 * the mixing thread through the source Play registers on the music voice, and copies little-endian
 * frames until the count runs out. Open must be followed by SetTrackTimeFormat before Play is
 * accepted.
 */
#include "sound/TrackFileCd.h"

#include <algorithm>
#include <cstdio>

#include "core/files/FileSystem.h"
#include "core/util/LittleEndian.h"

namespace
{
constexpr uint32_t kBytesPerFrame = 4;  // 16-bit stereo
constexpr uint32_t kMaxTracks = 99;

bool IsDiscFormat(const WaveFormat& format)
{
    return format.channels == 2 && format.bitsPerSample == 16 &&
           format.sampleRate == TrackFileCd::kSampleRate;
}

uint64_t PositionBytes(const TrackPosition& position)
{
    // Minutes and seconds become sample frames, and each of the 75 disc frames per second is 588
    // sample frames. For example, 1:02 frame 15 gives 62*44100 + 15*588 = 2743020 frames, or
    // 10972080 bytes. 64-bit arithmetic keeps long positions from overflowing.
    const uint64_t frames =
        (uint64_t{position.minutes} * 60 + position.seconds) * TrackFileCd::kSampleRate +
        uint64_t{position.frames} * TrackFileCd::kSampleRate / TrackFileCd::kFramesPerSecond;
    return frames * kBytesPerFrame;
}
}  // namespace

TrackFileCd::~TrackFileCd()
{
    Stop();  // no more pulls before the track goes
}

std::string TrackFileCd::TrackFileName(uint32_t track) const
{
    char name[16];
    // %02u pads to two digits, so track 2 is "track02.wav"; kMaxTracks keeps numbers within two
    // digits.
    std::snprintf(name, sizeof name, "track%02u.wav", track);
    return folder_ + "/" + name;
}

bool TrackFileCd::Open()
{
    open_ = files::IsDirectory(folder_);
    // Each Open clears the time format, so SetTrackTimeFormat must follow before Play succeeds.
    trackFormat_ = false;
    return open_;
}

void TrackFileCd::Close()
{
    open_ = false;
}

// The voice lets go outside the play lock: it waits for a pull, which takes that lock.
bool TrackFileCd::Stop()
{
    if (onVoice_)
    {
        voice_.ClearSource();
        onVoice_ = false;
    }
    const std::lock_guard lock(playMutex_);
    track_.Close();
    bytesLeft_ = 0;
    return open_;
}

std::optional<uint32_t> TrackFileCd::TrackCount()
{
    if (!open_)
    {
        return std::nullopt;
    }
    // The count includes the data track: with track02 to track04 present and track05 missing it is
    // 4, whatever higher files exist.
    uint32_t count = kDataTrack;
    while (count < kMaxTracks && files::IsFile(TrackFileName(count + 1)))
    {
        ++count;
    }
    return count;
}

std::optional<DiscLength> TrackFileCd::TrackLength(uint32_t track)
{
    if (!open_)
    {
        return std::nullopt;
    }
    if (track == kDataTrack)
    {
        return DiscLength{};
    }
    WaveFile file;
    if (!file.Open(TrackFileName(track)) || !IsDiscFormat(file.Format()))
    {
        return std::nullopt;
    }
    // The inverse of PositionBytes: 2743020 frames give 1 min 2 s with 8820 frames left, and
    // 8820*75/44100 = 15 disc frames.
    const uint32_t frames = file.DataBytes() / kBytesPerFrame;
    const uint32_t seconds = frames / kSampleRate;
    return DiscLength{seconds / 60, seconds % 60,
                      frames % kSampleRate * kFramesPerSecond / kSampleRate};
}

bool TrackFileCd::SetTrackTimeFormat()
{
    trackFormat_ = open_;
    return trackFormat_;
}

bool TrackFileCd::Play(const TrackPosition& from, const TrackPosition& to)
{
    if (!open_ || !trackFormat_ || from.track == kDataTrack || from.track != to.track)
    {
        return false;
    }
    WaveFile track;
    if (!track.Open(TrackFileName(from.track)) || !IsDiscFormat(track.Format()))
    {
        return false;
    }
    const uint64_t start = PositionBytes(from);
    // The end is clamped to the file's data, so an end position past it plays to the file's end.
    const uint64_t end = std::min<uint64_t>(PositionBytes(to), track.DataBytes());
    // Reaching the start means reading and discarding the bytes before it, done before the lock is
    // taken. A start past the end skips only to the end and leaves nothing to play.
    std::vector<uint8_t> skipped(static_cast<size_t>(std::min<uint64_t>(start, end)));
    track.Read(skipped);
    {
        const std::lock_guard lock(playMutex_);
        track_ = std::move(track);
        bytesLeft_ = end > start ? end - start : 0;
    }
    // The track is in place before the voice first pulls.
    if (!onVoice_)
    {
        // Registered once; later Plays only swap the track and count under the lock.
        voice_.SetSource([this](std::span<int16_t> samples) { Fill(samples); }, kSampleRate);
        onVoice_ = true;
    }
    return true;
}

bool TrackFileCd::IsPlaying() const
{
    const std::lock_guard lock(playMutex_);
    return bytesLeft_ > 0;
}

// The track up to its end position, then silence; a file that ends early ends the track.
void TrackFileCd::Fill(std::span<int16_t> samples)
{
    const std::lock_guard lock(playMutex_);
    const size_t wanted =
        std::min<uint64_t>(samples.size_bytes(), bytesLeft_) / kBytesPerFrame * kBytesPerFrame;
    readBuffer_.resize(wanted);
    const size_t read = track_.Read(readBuffer_) / kBytesPerFrame * kBytesPerFrame;
    for (size_t i = 0; i < read / 2; ++i)
    {
        samples[i] = static_cast<int16_t>(LoadLe16(readBuffer_.data() + 2 * i));
    }
    std::fill(samples.begin() + static_cast<ptrdiff_t>(read / 2), samples.end(), int16_t{0});
    // A short read means the file ended before the end position, so the track ends. Once the count
    // reaches zero the file is closed, and later pulls give silence.
    bytesLeft_ = read < wanted ? 0 : bytesLeft_ - read;
    if (bytesLeft_ == 0)
    {
        track_.Close();
    }
}
