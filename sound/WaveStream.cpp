/*
 * Plays a looping 16-bit stereo WAVE file as an audio node. OpenFile loads the ring, and each
 * Calculate mixes from it at a fixed-point step and wakes the fill thread, which tops up what was
 * played. Commands are word pairs in a power-of-two ring; stamped ones are preceded by a timestamp
 * pair holding the output's play position. Calculate runs each group once the block reaches its
 * time, mixing the stream up to that point first. Init must come before OpenFile and the command
 * calls, which refuse without an output.
 */
#include "sound/WaveStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/util/LittleEndian.h"
#include "sound/StatusText.h"
#include "sound/WaveOutput.h"

namespace
{
// position_ >> 8 is the ring frame, so a step of 256 advances one ring frame per output frame.
constexpr uint32_t kOneFrame = 256;  // 8.8

StatusText g_streamStatus;

uint32_t RoundToNearest(float value)
{
    // Adding 2^23 to a non-negative float below 2^23 leaves it rounded to an integer in the low
    // mantissa bits, which the mask keeps. For example, 264.6 gives 265.
    return std::bit_cast<uint32_t>(value + 8388608.0f) & 0xFFFFFF;
}

int32_t MsFrom(uint32_t from, uint32_t to)
{
    // This is a signed difference of wrapping counters: from 0xFFFFFFF0 to 0x10 gives 32, so
    // ordering survives a clock wrap.
    return static_cast<int32_t>(to - from);
}
}  // namespace

WaveStream::~WaveStream()
{
    StopFillThread();
}

const char* WaveStream::GetStatusText()
{
    return g_streamStatus.Get();
}

bool WaveStream::Init(WaveOutput& output)
{
    const StatusText::Scope status(g_streamStatus, "Init");
    {
        const std::lock_guard lock(streamMutex_);
        if (!output.IsInitialised() || output_ != nullptr)
        {
            return false;
        }
        output_ = &output;
        // The words are left unset; each is written by QueueCommand before pending_ lets
        // RunCommands read it.
        commands_ = std::make_unique_for_overwrite<uint32_t[]>(kCommandWords);
        readIndex_ = 0;
        pending_ = 0;
        rate_ = static_cast<float>(output.GetSampleRate());
        stopFilling_ = false;
        fillSignalled_ = false;
    }
    fillThread_ = std::thread(&WaveStream::RunFillThread, this);
    return true;
}

bool WaveStream::OpenFile(std::string_view gamePath)
{
    float fileRate = 0.0f;
    {
        const std::lock_guard lock(streamMutex_);
        if (output_ == nullptr || file_.IsOpen())
        {
            return false;
        }
        if (!file_.Open(gamePath) || file_.Format().channels != 2 ||
            file_.Format().bitsPerSample != 16 || file_.DataBytes() < 4)
        {
            file_.Close();
            return false;
        }
        ring_.assign(kRingFrames * 2, 0);
        fillFrame_ = 0;
        buffered_ = 0;
        position_ = 0;
        fileRate = static_cast<float>(file_.Format().sampleRate);
    }
    // Volume is stamped and pan and pitch are posted after it, so all three apply together. Pitch
    // at the file's rate makes the step the file rate over the output rate.
    SetFirstEvent(kStreamVolume, std::bit_cast<uint32_t>(1.0f));
    PostCommand(kStreamPan, std::bit_cast<uint32_t>(0.0f));
    PostCommand(kStreamPitch, std::bit_cast<uint32_t>(fileRate));
    // The fill runs on this thread, so the ring is full before the first block.
    FillBuffer();
    return true;
}

void WaveStream::CloseFile()
{
    const std::lock_guard lock(streamMutex_);
    file_.Close();
    ring_.clear();
    buffered_ = 0;
}

bool WaveStream::SetSingleEvent(uint32_t opcode, uint32_t operand)
{
    const StatusText::Scope status(g_streamStatus, "SetSingleEvent");
    return QueueCommand(opcode, operand, true);
}

bool WaveStream::SetFirstEvent(uint32_t opcode, uint32_t operand)
{
    const StatusText::Scope status(g_streamStatus, "SetFirstEvent");
    return QueueCommand(opcode, operand, true);
}

bool WaveStream::PostCommand(uint32_t opcode, uint32_t operand)
{
    return QueueCommand(opcode, operand, false);
}

bool WaveStream::QueueCommand(uint32_t opcode, uint32_t operand, bool stamped)
{
    const std::lock_guard lock(streamMutex_);
    const uint32_t words = stamped ? 4 : 2;
    // Timestamps cannot be queued directly and opcodes above kStreamPan are refused. A stamped
    // command needs four free words, an unstamped one two.
    if (output_ == nullptr || opcode == kStreamTimeStamp || opcode > kStreamPan ||
        kCommandWords - pending_ < words)
    {
        return false;
    }
    if (stamped)
    {
        commands_[(readIndex_ + pending_++) & (kCommandWords - 1)] = kStreamTimeStamp;
        // GetPlayPosition runs under streamMutex_, so the stream lock is taken before the output's
        // clock lock.
        commands_[(readIndex_ + pending_++) & (kCommandWords - 1)] = output_->GetPlayPosition();
    }
    commands_[(readIndex_ + pending_++) & (kCommandWords - 1)] = opcode;
    commands_[(readIndex_ + pending_++) & (kCommandWords - 1)] = operand;
    return true;
}

uint32_t WaveStream::BufferedFrames() const
{
    const std::lock_guard lock(streamMutex_);
    return buffered_;
}

// Reads as much as the ring has room for, from the start of the data again at its end.
void WaveStream::FillBuffer()
{
    const StatusText::Scope status(g_streamStatus, "FillBuffer");
    const std::lock_guard lock(streamMutex_);
    if (!file_.IsOpen() || ring_.empty())
    {
        return;
    }
    bool rewound = false;
    for (bool first = true; buffered_ < kRingFrames; first = false)
    {
        if (!first)
        {
            g_streamStatus.Set("FillBuffer2");
        }
        // Each piece is contiguous. With fillFrame_ 16000 and 100 frames buffered, the room is
        // 16284 but only 384 frames reach the ring end, so 384 are read before the next piece
        // starts at frame 0.
        const uint32_t frames = std::min(kRingFrames - buffered_, kRingFrames - fillFrame_);
        std::vector<uint8_t> bytes(size_t{frames} * 4);
        const size_t read = file_.Read(bytes) / 4;
        for (size_t i = 0; i < read * 2; ++i)
        {
            ring_[size_t{fillFrame_} * 2 + i] =
                static_cast<int16_t>(LoadLe16(bytes.data() + 2 * i));
        }
        fillFrame_ = (fillFrame_ + static_cast<uint32_t>(read)) % kRingFrames;
        buffered_ += static_cast<uint32_t>(read);
        if (read < frames)
        {
            // A file whose data gives nothing after a rewind would loop for ever.
            if (rewound && read == 0)
            {
                return;
            }
            // A short read with data only rewinds; two zero-length reads in a row end the fill.
            rewound = read == 0;
            file_.Rewind();
        }
        else
        {
            rewound = false;
        }
    }
}

void WaveStream::RunFillThread()
{
    std::unique_lock lock(streamMutex_);
    while (true)
    {
        fillWanted_.wait(lock, [this] { return fillSignalled_ || stopFilling_; });
        if (stopFilling_)
        {
            return;
        }
        fillSignalled_ = false;
        // The lock is dropped around FillBuffer because FillBuffer takes streamMutex_ itself and
        // the mutex is not recursive.
        lock.unlock();
        FillBuffer();
        lock.lock();
    }
}

bool WaveStream::Calculate(const AudioBlock& block)
{
    const StatusText::Scope status(g_streamStatus, "Calculate");
    AudioNode::Calculate(block);
    {
        const std::lock_guard lock(streamMutex_);
        // Mixing adds into the block, so a clear block is zeroed first, even with no file open.
        if (block.clear)
        {
            std::fill_n(block.samples, size_t{block.frames} * 2, 0.0f);
        }
        if (output_ == nullptr || ring_.empty())
        {
            return true;
        }
        float* out = block.samples;
        uint32_t framesLeft = block.frames;
        RunCommands(block, out, framesLeft);
        // Frames left after the last due stamp are mixed with the current settings.
        MixFrames(out + size_t{block.frames - framesLeft} * 2, framesLeft);
        fillSignalled_ = true;
    }
    fillWanted_.notify_one();
    return true;
}

// Commands due in the block run at their times: the stream is mixed up to each first.
void WaveStream::RunCommands(const AudioBlock& block, float* out, uint32_t& framesLeft)
{
    const uint32_t endMs =
        block.timeMs + static_cast<uint32_t>(std::max(output_->GetPeriodMs(), 0));
    uint32_t cursorMs = block.timeMs;
    while (pending_ >= 2)
    {
        const uint32_t opcode = commands_[readIndex_];
        const uint32_t operand = commands_[(readIndex_ + 1) & (kCommandWords - 1)];
        if (opcode == kStreamTimeStamp)
        {
            // A stamp at or after the block end stops the loop with the pair still pending, so its
            // group waits for a later block.
            if (MsFrom(endMs, operand) >= 0)
            {
                return;
            }
            // A stamp at or before the cursor mixes nothing, so its commands run at the current
            // point.
            if (MsFrom(cursorMs, operand) > 0)
            {
                // For example, a block at 1000 ms, a stamp at 1012 and 22050 Hz give 264.6, so 265
                // frames are mixed before the commands, capped at the frames left.
                const uint32_t frames = std::min(
                    RoundToNearest(static_cast<float>(operand - cursorMs) * 0.001f * rate_),
                    framesLeft);
                MixFrames(out + size_t{block.frames - framesLeft} * 2, frames);
                framesLeft -= frames;
                cursorMs = operand;
            }
        }
        else
        {
            RunCommand(opcode, operand);
        }
        readIndex_ = (readIndex_ + 2) & (kCommandWords - 1);
        pending_ -= 2;
    }
}

void WaveStream::RunCommand(uint32_t opcode, uint32_t operand)
{
    const float value = std::bit_cast<float>(operand);
    switch (opcode)
    {
        case kStreamVolume:
            volume_ = value;
            break;
        case kStreamPan:
            pan_ = value;
            break;
        case kStreamPitch:
        {
            // The step is in 8.8 frames: a 11025 Hz file on a 22050 Hz output gives 128, half a
            // ring frame per output frame. Below 1 it becomes 1; it is clamped at 65536.
            const float step = value / rate_ * 256.0f;
            step_ = step >= 1.0f ? RoundToNearest(std::min(step, 65536.0f)) : 1;
            return;
        }
        default:
            return;
    }
    // Pan 0 gives each side half the volume, and pan -1 gives left the full volume and right 0;
    // negative gains clamp to 0.
    leftGain_ = std::max(0.0f, (0.5f - 0.5f * pan_) * volume_);
    rightGain_ = std::max(0.0f, (0.5f + 0.5f * pan_) * volume_);
}

// What has not been filled yet plays as it lies in the ring; the fill thread catches up.
void WaveStream::MixFrames(float* out, uint32_t frames)
{
    const uint32_t ringEnd = kRingFrames * kOneFrame;
    const uint32_t startFrame = position_ >> 8;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const size_t frame = position_ >> 8;
        out[2 * i] += static_cast<float>(ring_[2 * frame]) * leftGain_;
        out[2 * i + 1] += static_cast<float>(ring_[2 * frame + 1]) * rightGain_;
        position_ = (position_ + step_) % ringEnd;
    }
    // Played frames are the wrapped distance travelled, plus a whole ring when the block covered
    // at least one. For example, from frame 16380, 10 frames at step 256 end at frame 6, giving (6
    // + 16384 - 16380) % 16384 = 10.
    const uint32_t played = ((position_ >> 8) + kRingFrames - startFrame) % kRingFrames +
                            (uint64_t{frames} * step_ >= ringEnd ? kRingFrames : 0);
    buffered_ -= std::min(buffered_, played);
}

void WaveStream::StopFillThread()
{
    {
        const std::lock_guard lock(streamMutex_);
        // The flag is set under the lock, so the fill thread cannot miss it between its check and
        // its wait.
        stopFilling_ = true;
    }
    fillWanted_.notify_one();
    if (fillThread_.joinable())
    {
        fillThread_.join();
    }
}

void WaveStream::Close()
{
    AudioNode::Close();
    // The thread is stopped before the lock is taken, since StopFillThread takes streamMutex_ and
    // the fill thread needs it to finish.
    StopFillThread();
    const std::lock_guard lock(streamMutex_);
    file_.Close();
    ring_.clear();
    buffered_ = 0;
    commands_.reset();
    pending_ = 0;
    // With output_ cleared, a later Init can attach the stream again; that Init also clears the
    // stop flag.
    output_ = nullptr;
}
