/*
 * Adds a stereo echo to the output of its child nodes by mixing the input block they fill with a
 * copy read delayFrames_ frames back from a circular float delay line. Settings change through
 * PostCommand, which queues an opcode behind a time stamp of the output's play position in ring_.
 * Calculate runs the commands due by the end of each block, then ProcessEcho writes the block.
 * Open has to come first, and Close returns the node to its unopened state. echoMutex_ guards the
 * state both sides share.
 */
#include "sound/EchoNode.h"

#include <algorithm>
#include <bit>

#include "sound/WaveOutput.h"

namespace
{
constexpr uint32_t kDefaultDelaySeconds = 2;

// Twice the highest power of two in bytes, within the line's limits.
uint32_t DelayLineBytes(uint64_t bytes)
{
    const uint64_t size = bytes == 0 ? 0 : std::bit_floor(bytes) * 2;
    return static_cast<uint32_t>(
        std::clamp<uint64_t>(size, EchoNode::kMinDelayBytes, EchoNode::kMaxDelayBytes));
}

// Signed difference that stays correct across the 32-bit wrap; it is positive when to is later
// than from.
int32_t MsFrom(uint32_t from, uint32_t to)
{
    return static_cast<int32_t>(to - from);
}
}  // namespace

bool EchoNode::Open(WaveOutput& output, uint32_t delayMs)
{
    {
        const std::lock_guard lock(echoMutex_);
        // Fails if the output is not initialised or the node is already open.
        if (!output.IsInitialised() || output_ != nullptr)
        {
            return false;
        }
        output_ = &output;
        SetDelayBufferLocked(delayMs);
        // Two floats, left and right, for each frame of one output buffer.
        inputBlock_.assign(size_t{output.GetFramesPerBuffer()} * 2, 0.0f);
        feedback_ = 0.5f;
        wet_ = 1.0f;
        // Starts with an identity mix matrix and both pans at 0.
        leftToLeft_ = 1.0f;
        rightToLeft_ = 0.0f;
        leftToRight_ = 0.0f;
        rightToRight_ = 1.0f;
        leftPan_ = 0.0f;
        rightPan_ = 0.0f;
        mode_ = 1;
        // The delay starts at two seconds of frames, 88200 at 44100 Hz, independently of the line
        // size set above.
        delayFrames_ = kDefaultDelaySeconds * output.GetSampleRate();
        ring_ = std::make_unique_for_overwrite<uint32_t[]>(kRingWords);
        readIndex_ = 0;
        pending_ = 0;
    }
    // The input block is handed to the base node after the lock is released.
    SetInputBlock(inputBlock_.data());
    return true;
}

void EchoNode::SetDelayBuffer(uint32_t delayMs)
{
    const std::lock_guard lock(echoMutex_);
    if (output_ != nullptr)
    {
        SetDelayBufferLocked(delayMs);
    }
}

void EchoNode::SetDelayBufferLocked(uint32_t delayMs)
{
    // At 44100 Hz a 500 ms request gives 22050 frames. The line then holds the rounded byte size
    // as floats, and frameMask_ is its frame count minus 1, used to wrap positions with AND.
    const uint64_t frames = uint64_t{output_->GetSampleRate()} * delayMs / 1000;
    const uint32_t bytes = DelayLineBytes(frames * kBytesPerFrame);
    delayLine_.assign(bytes / sizeof(float), 0.0f);
    writePosition_ = 0;
    frameMask_ = bytes / kBytesPerFrame - 1;
}

bool EchoNode::PostCommand(uint32_t opcode, uint32_t operand)
{
    const std::lock_guard lock(echoMutex_);
    constexpr uint32_t kCommandWords = 4;
    // Refuses the time-stamp opcode itself, opcodes above kEchoMode and a ring without room for
    // four words.
    if (output_ == nullptr || opcode == kEchoTimeStamp || opcode > kEchoMode ||
        kRingWords - pending_ < kCommandWords)
    {
        return false;
    }
    // Each command is two pairs, a time stamp with the current play position followed by the
    // opcode with its operand, and RunCommands reads them two words at a time.
    const uint32_t words[kCommandWords] = {kEchoTimeStamp, output_->GetPlayPosition(), opcode,
                                           operand};
    for (const uint32_t word : words)
    {
        ring_[(readIndex_ + pending_++) % kRingWords] = word;
    }
    if (opcode == kEchoDelay)
    {
        // A delay command clears the line at once, but the delay value itself changes only when
        // the command runs.
        std::fill(delayLine_.begin(), delayLine_.end(), 0.0f);
    }
    return true;
}

bool EchoNode::Calculate(const AudioBlock& block)
{
    // The base call fills inputBlock_ from the children before the lock is taken.
    const bool hasInput = AudioNode::Calculate(block);
    const std::lock_guard lock(echoMutex_);
    if (output_ == nullptr)
    {
        if (block.clear)
        {
            std::fill_n(block.samples, size_t{block.frames} * 2, 0.0f);
        }
        return false;
    }
    if (!hasInput)
    {
        // Without children the input is silence, not the last block they produced.
        std::fill(inputBlock_.begin(), inputBlock_.end(), 0.0f);
    }
    // Commands stamped before the end of this block, one output period after its start time, run
    // now. A negative period counts as 0.
    RunCommands(block.timeMs + static_cast<uint32_t>(std::max(output_->GetPeriodMs(), 0)));
    ProcessEcho(block);
    return hasInput;
}

void EchoNode::Close()
{
    // The base close and the detaching of the input block happen before the lock is taken.
    AudioNode::Close();
    SetInputBlock(nullptr);
    const std::lock_guard lock(echoMutex_);
    inputBlock_ = {};
    ring_.reset();
    pending_ = 0;
    readIndex_ = 0;
    output_ = nullptr;
}

uint32_t EchoNode::GetDelayBufferFrames() const
{
    const std::lock_guard lock(echoMutex_);
    // Two floats per frame.
    return static_cast<uint32_t>(delayLine_.size() / 2);
}

// Commands due before the block's end run now; past time stamps are passed over.
void EchoNode::RunCommands(uint32_t endMs)
{
    while (pending_ >= 2)
    {
        const uint32_t opcode = ring_[readIndex_];
        const uint32_t operand = ring_[(readIndex_ + 1) % kRingWords];
        // A stamp at or after endMs stops the scan and is left for a later block: with endMs 1000,
        // a stamp of 1010 waits, while 990 is passed over and its command runs.
        if (opcode == kEchoTimeStamp && MsFrom(endMs, operand) >= 0)
        {
            return;
        }
        if (opcode != kEchoTimeStamp)
        {
            RunCommand(opcode, operand);
        }
        readIndex_ = (readIndex_ + 2) % kRingWords;
        pending_ -= 2;
    }
}

void EchoNode::RunCommand(uint32_t opcode, uint32_t operand)
{
    // Feedback, wet and pans arrive as float bit patterns; the delay operand is a whole number of
    // frames.
    const float value = std::bit_cast<float>(operand);
    switch (opcode)
    {
        case kEchoDelay:
            delayFrames_ = operand;
            break;
        case kEchoFeedback:
            feedback_ = value;
            break;
        case kEchoWet:
            wet_ = value;
            // Each matrix entry is a pan share times wet: leftPan_ 0.25 with wet_ 0.8 gives
            // leftToLeft_ 0.6 and rightToLeft_ 0.2.
            leftToLeft_ = (1.0f - leftPan_) * wet_;
            rightToLeft_ = leftPan_ * wet_;
            leftToRight_ = (1.0f - rightPan_) * wet_;
            rightToRight_ = rightPan_ * wet_;
            break;
        case kEchoLeftPan:
            leftPan_ = value;
            leftToLeft_ = (1.0f - leftPan_) * wet_;
            rightToLeft_ = leftPan_ * wet_;
            break;
        case kEchoRightPan:
            rightPan_ = value;
            leftToRight_ = (1.0f - rightPan_) * wet_;
            rightToRight_ = rightPan_ * wet_;
            break;
        case kEchoMode:
            // Modes other than 0 and 1 are ignored.
            if (operand <= 1)
            {
                mode_ = operand;
            }
            break;
        default:
            break;
    }
}

void EchoNode::ProcessEcho(const AudioBlock& block)
{
    float* out = block.samples;
    const float* in = inputBlock_.data();
    float* line = delayLine_.data();
    // Output frames beyond the input block's size are left untouched.
    const uint32_t frames = std::min<uint32_t>(block.frames, inputBlock_.size() / 2);
    uint32_t w = writePosition_;
    for (uint32_t i = 0; i < frames; ++i, w = (w + 1) & frameMask_)
    {
        // Reads delayFrames_ frames behind the write position, wrapped by the mask.
        const uint32_t r = (w - delayFrames_) & frameMask_;
        const float inLeft = in[2 * i];
        const float inRight = in[2 * i + 1];
        float echoLeft = line[2 * r];
        float echoRight = line[2 * r + 1];
        // In mode 1, a clearing block cross-mixes the echo through the pan matrix, while a mixing
        // block only scales it by wet_.
        if (mode_ == 1 && block.clear)
        {
            const float readLeft = echoLeft;
            echoLeft = readLeft * leftToLeft_ + echoRight * rightToLeft_;
            echoRight = readLeft * leftToRight_ + echoRight * rightToRight_;
        }
        else if (mode_ == 1)
        {
            echoLeft *= wet_;
            echoRight *= wet_;
        }
        // The plain echo keeps only the input in the line, the other also its own echo.
        const float keptLeft = mode_ == 1 ? echoLeft : 0.0f;
        const float keptRight = mode_ == 1 ? echoRight : 0.0f;
        line[2 * w] = keptLeft + inLeft * feedback_;
        line[2 * w + 1] = keptRight + inRight * feedback_;
        // A clearing block overwrites the output; otherwise input and echo are added to what is
        // already there.
        if (block.clear)
        {
            out[2 * i] = inLeft + echoLeft;
            out[2 * i + 1] = inRight + echoRight;
        }
        else
        {
            out[2 * i] += inLeft + echoLeft;
            out[2 * i + 1] += inRight + echoRight;
        }
    }
    // Stored so the next block continues where this one stopped.
    writePosition_ = w;
}
