/*
 * Queues sampler events as 32-bit words into per-voice rings, which MixSamplerVoices consumes
 * during Calculate. Each play or control call takes samplerMutex_ and interns the sample by
 * pointer and length. It then resolves or picks a voice, builds words that begin with a time stamp
 * of the output's play position, and appends them all or none. SetFirstEvent/AddEvent/EndEvents
 * and BeginStatus/EndStatus keep the mutex locked between calls on the calling thread. Connect
 * must succeed before any event can be queued, and Close undoes it.
 */
#include "sound/Sampler.h"

#include <algorithm>

#include "sound/SampleBuffer.h"
#include "sound/SamplerMixer.h"
#include "sound/WaveOutput.h"

namespace
{
// The events of one writer call, at most a time stamp and ten more.
class EventWords
{
public:
    void Add(uint32_t opcode) { words_[size_++] = opcode; }
    void Add(uint32_t opcode, uint32_t operand)
    {
        // Writes the opcode, then its operand, as two consecutive words.
        Add(opcode);
        Add(operand);
    }
    std::span<const uint32_t> Words() const { return std::span(words_).first(size_); }

private:
    std::array<uint32_t, 24> words_{};
    size_t size_ = 0;
};

bool IsOpcode(uint32_t opcode)
{
    // Only values up to kSamplerPosition are accepted as opcodes; anything larger fails the call.
    return opcode <= kSamplerPosition;
}

// Opcodes without an operand take none, so that no operand is ever read as an opcode.
void AddEventWords(EventWords& words, uint32_t opcode, uint32_t operand)
{
    if (opcode == kSamplerNoOperation || opcode == kSamplerStart)
    {
        words.Add(opcode);
    }
    else
    {
        words.Add(opcode, operand);
    }
}

SamplerSample SampleOf(const SampleBuffer& buffer)
{
    // A sample's identity is its data pointer together with its float count.
    return {buffer.GetData().data(), static_cast<uint32_t>(buffer.GetData().size())};
}
}  // namespace

bool Sampler::Connect(WaveOutput& output)
{
    const std::lock_guard lock(samplerMutex_);
    // The gain returns to 1 even when connecting fails. Connecting fails for an uninitialised
    // output or when already connected.
    gain_ = 1.0f;
    if (!output.IsInitialised() || output_ != nullptr)
    {
        return false;
    }
    output_ = &output;
    nextVoice_ = 0;
    for (SamplerVoice& voice : voices_)
    {
        // Each voice is cleared and given a fresh ring of kRingWords words. Emptying the table
        // restarts sample ids at 1.
        voice = {};
        voice.ring = std::make_unique_for_overwrite<uint32_t[]>(kRingWords);
    }
    samples_ = {};
    sampleCount_ = 0;
    return true;
}

void Sampler::Close()
{
    // With output_ null afterwards, every queueing call fails until Connect.
    AudioNode::Close();
    const std::lock_guard lock(samplerMutex_);
    for (SamplerVoice& voice : voices_)
    {
        voice = {};
    }
    samples_ = {};
    sampleCount_ = 0;
    output_ = nullptr;
}

void Sampler::Reset()
{
    AudioNode::Reset();
    const std::lock_guard lock(samplerMutex_);
    const StatusText::Scope status(status_, "Sampler Reset");
    for (SamplerVoice& voice : voices_)
    {
        // Registers and passes are cleared and voices made inactive, but pending ring words,
        // volumes and the sample table are kept.
        voice.dataRegister = 0;
        voice.lengthRegister = 0;
        voice.active = false;
        voice.passData = nullptr;
        voice.passLength = 0;
        voice.step = 0;
    }
}

bool Sampler::Calculate(const AudioBlock& block)
{
    AudioNode::Calculate(block);
    const std::lock_guard lock(samplerMutex_);
    const StatusText::Scope status(status_, "Calculate");
    if (output_ == nullptr)
    {
        // With no output, the block is zeroed only when asked, two floats per frame, and the call
        // still succeeds.
        if (block.clear)
        {
            std::fill_n(block.samples, size_t{block.frames} * 2, 0.0f);
        }
        return true;
    }
    SamplerMixParams params;
    params.block = block.samples;
    params.frames = block.frames;
    params.clear = block.clear;
    params.rate = static_cast<float>(output_->GetSampleRate());
    params.gain = gain_;
    params.startMs = block.timeMs;
    // A negative period counts as 0, so the window ends at the block's start.
    params.endMs = block.timeMs + static_cast<uint32_t>(std::max(output_->GetPeriodMs(), 0));
    // Only the interned entries are passed; id n is entry n - 1.
    params.samples = std::span(samples_).first(sampleCount_);
    MixSamplerVoices(voices_, params);
    return true;
}

void Sampler::SetGain(float gain)
{
    const std::lock_guard lock(samplerMutex_);
    gain_ = gain;
}

bool Sampler::PlaySampleBuffer(const SampleBuffer& buffer, float volume, float pan, float pitch,
                               int voice)
{
    return QueuePlay(buffer, volume, pan, pitch, voice, false);
}

bool Sampler::PlayLoopedSampleBuffer(const SampleBuffer& buffer, float volume, float pan,
                                     float pitch, int voice)
{
    return QueuePlay(buffer, volume, pan, pitch, voice, true);
}

// A one-shot pass over the whole sample, which then ends the voice; or a first pass up to
// the loop end, after which the loop repeats.
bool Sampler::QueuePlay(const SampleBuffer& buffer, float volume, float pan, float pitch, int voice,
                        bool looped)
{
    const std::lock_guard lock(samplerMutex_);
    const StatusText::Scope status(status_, looped ? "PlayLoopedSample" : "PlaySample");
    // id 0 means no output, an empty buffer or a full table; the call then fails before any voice
    // is touched.
    const uint32_t id = output_ != nullptr && buffer.HasData() ? InternSample(SampleOf(buffer)) : 0;
    const int target = id != 0 ? ResolveVoice(voice) : -1;
    if (target < 0)
    {
        return false;
    }
    EventWords words;
    words.Add(kSamplerTimeStamp, PlayPosition());
    words.Add(kSamplerData, id);
    // A looped first pass runs to the loop end, a one-shot over the whole sample.
    words.Add(kSamplerLength, looped ? buffer.GetLoopEnd() : buffer.GetSampleCount());
    words.Add(kSamplerVolume, FloatWord(volume));
    words.Add(kSamplerPan, FloatWord(pan));
    words.Add(kSamplerPitch, FloatWord(pitch));
    words.Add(kSamplerFlags, buffer.GetFlags());
    words.Add(kSamplerOffset, 0);
    words.Add(kSamplerStart);
    if (looped)
    {
        // Looped, 21 words in all: eight operand pairs, a start, then two more pairs. One-shot, 19
        // words.
        words.Add(kSamplerOffset, buffer.GetLoopStart());
        words.Add(kSamplerLength, buffer.GetLoopEnd() - buffer.GetLoopStart());
    }
    else
    {
        words.Add(kSamplerData, 0);
    }
    // A start marks the voice active.
    return QueueEvents(target, words.Words(), true);
}

bool Sampler::PlaySample(std::span<const float> samples, float volume, float pan, float pitch)
{
    return QueueRawPlay(samples, volume, pan, pitch, false);
}

bool Sampler::PlayLoopedSample(std::span<const float> samples, float volume, float pan, float pitch)
{
    return QueueRawPlay(samples, volume, pan, pitch, true);
}

// The pass takes the voice's flags as they are; a looped one leaves the data register set, so
// the next pass is the same sample again, and a single one clears it.
bool Sampler::QueueRawPlay(std::span<const float> samples, float volume, float pan, float pitch,
                           bool looped)
{
    const std::lock_guard lock(samplerMutex_);
    const StatusText::Scope status(status_, looped ? "PlayLoopedSample" : "PlaySample");
    const SamplerSample sample{samples.data(), static_cast<uint32_t>(samples.size())};
    const uint32_t id = output_ != nullptr && !samples.empty() ? InternSample(sample) : 0;
    // Raw plays take no voice argument and always pick one.
    const int target = id != 0 ? PickVoiceLocked() : -1;
    if (target < 0)
    {
        return false;
    }
    EventWords words;
    words.Add(kSamplerTimeStamp, PlayPosition());
    words.Add(kSamplerData, id);
    words.Add(kSamplerLength, sample.floatCount);
    words.Add(kSamplerVolume, FloatWord(volume));
    words.Add(kSamplerPan, FloatWord(pan));
    words.Add(kSamplerPitch, FloatWord(pitch));
    words.Add(kSamplerOffset, 0);
    words.Add(kSamplerStart);
    if (!looped)
    {
        // Not looped: 17 words.
        words.Add(kSamplerData, 0);
    }
    return QueueEvents(target, words.Words(), true);
}

bool Sampler::RestartSample(const SampleBuffer& buffer, uint32_t offset, int voice)
{
    const std::lock_guard lock(samplerMutex_);
    const StatusText::Scope status(status_, "PlayLoopedSample");
    const int target = output_ != nullptr && buffer.HasData() ? ResolveVoice(voice) : -1;
    if (target < 0)
    {
        return false;
    }
    // An offset at or past the loop end restarts from the loop start. Example: loop 100..400 and
    // offset 250 give a pass of 150 from 250, then the 300-frame loop from 100. Offset 500 gives
    // 300 from 100. The data register is left as it is.
    const uint32_t start = offset < buffer.GetLoopEnd() ? offset : buffer.GetLoopStart();
    EventWords words;
    words.Add(kSamplerTimeStamp, PlayPosition());
    words.Add(kSamplerLength, buffer.GetLoopEnd() - start);
    words.Add(kSamplerOffset, start);
    words.Add(kSamplerStart);
    words.Add(kSamplerOffset, buffer.GetLoopStart());
    words.Add(kSamplerLength, buffer.GetLoopEnd() - buffer.GetLoopStart());
    return QueueEvents(target, words.Words(), true);
}

bool Sampler::SetVolPitchPan(int voice, float volume, float pitch, float pan)
{
    const std::lock_guard lock(samplerMutex_);
    const StatusText::Scope status(status_, "SetVolPitchPan");
    const int target = output_ != nullptr ? ResolveVoice(voice) : -1;
    if (target < 0)
    {
        return false;
    }
    EventWords words;
    words.Add(kSamplerTimeStamp, PlayPosition());
    words.Add(kSamplerVolume, FloatWord(volume));
    words.Add(kSamplerPitch, FloatWord(pitch));
    words.Add(kSamplerPan, FloatWord(pan));
    // Passing false leaves the voice's active flag as it was.
    return QueueEvents(target, words.Words(), false);
}

bool Sampler::SetSingleEvent(int voice, uint32_t opcode, uint32_t operand)
{
    const std::lock_guard lock(samplerMutex_);
    const StatusText::Scope status(status_, "SetSingleEvent");
    const int target = output_ != nullptr && IsOpcode(opcode) ? ResolveVoice(voice) : -1;
    if (target < 0)
    {
        return false;
    }
    EventWords words;
    words.Add(kSamplerTimeStamp, PlayPosition());
    AddEventWords(words, opcode, operand);
    // Only a start marks the voice active.
    return QueueEvents(target, words.Words(), opcode == kSamplerStart);
}

bool Sampler::SetFirstEvent(int voice, uint32_t opcode, uint32_t operand)
{
    // The mutex is not recursive, so a second lock from the same thread would block.
    if (batchOpen_ || statusOpen_)
    {
        return false;  // this thread holds the lock already
    }
    // On success the lock stays held until EndEvents on this same thread. A failing first event
    // still returns true; the failure shows only as a dropped batch.
    samplerMutex_.lock();
    if (output_ == nullptr)
    {
        // No batch is open here, so a later AddEvent or EndEvents does nothing.
        samplerMutex_.unlock();
        return false;
    }
    status_.Set("SetFirstEvent");
    batchOpen_ = true;
    batchFailed_ = false;
    for (int i = 0; i < kVoiceCount; ++i)
    {
        // This snapshot lets a failed batch be rolled back.
        batchPending_[i] = voices_[i].pending;
        batchActive_[i] = voices_[i].active;
    }
    QueueBatchEvent(voice, opcode, operand, true);
    return true;
}

void Sampler::AddEvent(int voice, uint32_t opcode, uint32_t operand)
{
    // Outside a batch, or after it has failed, events are ignored.
    if (batchOpen_ && !batchFailed_)
    {
        QueueBatchEvent(voice, opcode, operand, false);
    }
}

// An event of the open batch, the first one with the time stamp. A bad voice or opcode fails
// the batch.
void Sampler::QueueBatchEvent(int voice, uint32_t opcode, uint32_t operand, bool stamped)
{
    const int target = IsOpcode(opcode) ? ResolveVoice(voice) : -1;
    if (target < 0)
    {
        batchFailed_ = true;
        return;
    }
    EventWords words;
    if (stamped)
    {
        words.Add(kSamplerTimeStamp, PlayPosition());
    }
    AddEventWords(words, opcode, operand);
    QueueEvents(target, words.Words(), opcode == kSamplerStart);
}

void Sampler::EndEvents()
{
    if (!batchOpen_)
    {
        return;
    }
    if (batchFailed_)
    {
        for (int i = 0; i < kVoiceCount; ++i)
        {
            // The lock has been held since SetFirstEvent, so the mixer cannot have consumed
            // anything. Restoring pending therefore removes exactly the batch's words.
            voices_[i].pending = batchPending_[i];
            voices_[i].active = batchActive_[i];
        }
        // A failed batch counts as one dropped event, however many of its events failed.
        ++droppedEvents_;
    }
    batchOpen_ = false;
    status_.Set("");
    samplerMutex_.unlock();
}

bool Sampler::IsConnected() const
{
    const std::lock_guard lock(samplerMutex_);
    return output_ != nullptr;
}

uint32_t Sampler::GetDroppedEvents() const
{
    const std::lock_guard lock(samplerMutex_);
    return droppedEvents_;
}

bool Sampler::IsVoiceActive(int voice) const
{
    const std::lock_guard lock(samplerMutex_);
    // A voice number out of range reads as inactive.
    return voice >= 0 && voice < kVoiceCount && voices_[voice].active;
}

float Sampler::VoiceVolume(int voice) const
{
    const std::lock_guard lock(samplerMutex_);
    return voice >= 0 && voice < kVoiceCount ? voices_[voice].volume : 0.0f;
}

// From the round-robin index on, the first voice that is not active; the index stays on it.
// With every voice busy, the voice at the index is taken.
int Sampler::PickVoice()
{
    const std::lock_guard lock(samplerMutex_);
    return PickVoiceLocked();
}

bool Sampler::BeginStatus(const char* text)
{
    if (batchOpen_ || statusOpen_)
    {
        return false;
    }
    samplerMutex_.lock();
    status_.Set(text);
    statusOpen_ = true;
    return true;
}

void Sampler::EndStatus()
{
    if (!statusOpen_)
    {
        return;
    }
    statusOpen_ = false;
    status_.Set("");
    samplerMutex_.unlock();
}

int Sampler::PickVoiceLocked()
{
    for (int tries = 0; tries < kVoiceCount; ++tries)
    {
        // The index is not advanced past a free voice, so repeated picks return it until a start
        // marks it active. Example: index 2 with voice 2 busy and voice 3 free returns 3 and
        // leaves the index on 3.
        if (!voices_[nextVoice_].active)
        {
            return nextVoice_;
        }
        nextVoice_ = (nextVoice_ + 1) % kVoiceCount;
    }
    // After a full circle the index is back where it began, and that busy voice is taken.
    return nextVoice_;
}

int Sampler::ResolveVoice(int voice)
{
    if (voice == kPickVoice)
    {
        return PickVoiceLocked();
    }
    // Any other negative or too-large voice yields -1.
    return voice >= 0 && voice < kVoiceCount ? voice : -1;
}

// The id of the buffer's data in the sample table, added when new; 0 when the table is full.
uint32_t Sampler::InternSample(const SamplerSample& sample)
{
    // Linear search. Ids are index + 1, leaving 0 to mean "none"; the table only grows until
    // Connect or Close empties it.
    const auto known = std::span(samples_).first(sampleCount_);
    const auto found = std::ranges::find_if(
        known, [&](const SamplerSample& entry)
        { return entry.data == sample.data && entry.floatCount == sample.floatCount; });
    if (found != known.end())
    {
        return static_cast<uint32_t>(found - known.begin()) + 1;
    }
    if (sampleCount_ == kMaxSamples)
    {
        ++droppedEvents_;
        return 0;
    }
    samples_[sampleCount_++] = sample;
    return static_cast<uint32_t>(sampleCount_);
}

uint32_t Sampler::PlayPosition() const
{
    // output_ must be set; every caller checks it first.
    return output_->GetPlayPosition();
}

// Appends the words when they all fit into the voice's ring; a start marks the voice busy at
// once, so that the next pick passes it over.
bool Sampler::QueueEvents(int voice, std::span<const uint32_t> words, bool starts)
{
    SamplerVoice& target = voices_[voice];
    // All or nothing: with 5 words free, a 21-word play writes none, so pending never exceeds
    // kRingWords.
    if (kRingWords - target.pending < words.size())
    {
        if (batchOpen_)
        {
            batchFailed_ = true;  // counted once, when the batch ends
        }
        else
        {
            ++droppedEvents_;
        }
        return false;
    }
    for (const uint32_t word : words)
    {
        // Writing past readIndex by pending and masking with kRingMask wraps the position around
        // the ring.
        target.ring[(target.readIndex + target.pending++) & kRingMask] = word;
    }
    // Active is only ever set here, never cleared.
    target.active = target.active || starts;
    return true;
}
