/*
 * Mixes 16-bit stereo PCM from an attached audio-node graph into a fixed ring of slots, queues
 * each slot on the platform's audio device, and keeps a millisecond stream clock that other
 * threads read to stamp events. Init sizes the ring and starts a driver: a platform timer, a
 * thread of its own, or none when Pump is called from outside. Start opens the device and sets
 * playing. After that, each Pump runs MixBuffer, which advances the clock, lets the root fill the
 * slot, adds the music and queues the slot. deviceMutex_ covers the device and ring for a whole
 * mix; the shorter clockMutex_ covers only the clock fields GetPlayPosition reads.
 */
#include "sound/WaveOutput.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "core/util/Message.h"
#include "sound/AudioNode.h"
#include "sound/MusicVoice.h"

std::atomic<WaveOutput*> g_waveOutput{nullptr};
std::atomic<uint32_t> g_lastPumpMs{0};

WaveOutput::WaveOutput()
{
    g_waveOutput.store(this, std::memory_order_release);
}

WaveOutput::~WaveOutput()
{
    Shutdown();
    WaveOutput* self = this;
    // The global is cleared only while it still names this output, so destroying an older output
    // leaves a newer one registered.
    g_waveOutput.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

bool WaveOutput::Init(uint32_t sampleRate, WaveDriveMode mode, uint32_t bufferBytes)
{
    {
        const std::lock_guard lock(deviceMutex_);
        const uint32_t frames = bufferBytes / kBytesPerFrame;
        // The period is truncated to whole ms. With 4-byte frames, 8820 bytes at 22050 Hz give
        // 2205 frames and 100 ms, while 1000 frames at 44100 Hz give 22 ms, not 22.7. A zero rate
        // yields 0 and a refusal, and the division is never reached.
        const uint64_t periodMs = sampleRate == 0 ? 0 : uint64_t{frames} * 1000 / sampleRate;
        if (IsInitialised() || frames == 0 || periodMs == 0)
        {
            return false;
        }
        sampleRate_ = sampleRate;
        framesPerBuffer_ = frames;
        for (Slot& slot : slots_)
        {
            slot = {std::vector<int16_t>(size_t{frames} * 2), false, 0};
        }
        checkSlot_ = 0;
        // The first mix writes slot 16 and checks slot 0. Mixing slot 0 later needs slot 4 to have
        // finished, which keeps four slots between the one rewritten and the ones in flight.
        mixSlot_ = kSlotCount - kCheckLead;
        {
            const std::lock_guard clock(clockMutex_);
            streamClockMs_ = 0;
            buffersMixed_ = 0;
            lastMixMs_ = 0;
            lastPlayPositionMs_ = 0;
            streamStarted_ = false;
        }
        periodMs_.store(static_cast<int32_t>(periodMs), std::memory_order_relaxed);
        initialised_.store(true, std::memory_order_release);
    }
    // The device lock is released first because a failed start calls Shutdown, which takes
    // deviceMutex_ itself.
    if (!StartDriver(mode))
    {
        Shutdown();
        return false;
    }
    return true;
}

bool WaveOutput::AttachRoot(AudioNode* root)
{
    AudioNode* expected = nullptr;
    // The root is swapped in only when none is set. A repeat with the same root returns true; a
    // different root returns false and leaves the first in place.
    return root != nullptr && (root_.compare_exchange_strong(expected, root) || expected == root);
}

void WaveOutput::AttachMusic(MusicVoice* music)
{
    const std::lock_guard lock(deviceMutex_);
    music_ = music;
}

bool WaveOutput::Start()
{
    const std::lock_guard lock(deviceMutex_);
    // A root is required because MixBuffer calls root_ without checking it once playing is set.
    if (!IsInitialised() || root_.load() == nullptr)
    {
        return false;
    }
    if (!OpenDeviceLocked())
    {
        return false;
    }
    const uint32_t nowMs = CurrentPlatform().NowMs();
    {
        const std::lock_guard clock(clockMutex_);
        // lastMixMs_ restarts at now, so GetPlayPosition does not add the time spent stopped.
        lastMixMs_ = nowMs;
        buffersMixed_ = 0;
        // After a suspension the stream goes on from where it stopped: events queued before
        // it are still due, and would otherwise wait until a restarted clock caught up.
        if (!streamStarted_)
        {
            streamClockMs_ = 0;
            lastPlayPositionMs_ = 0;
            streamStarted_ = true;
        }
    }
    playing_.store(true, std::memory_order_release);
    return true;
}

bool WaveOutput::OpenDevice()
{
    const std::lock_guard lock(deviceMutex_);
    return IsInitialised() && OpenDeviceLocked();
}

// A device opened afresh starts with nothing queued.
bool WaveOutput::OpenDeviceLocked()
{
    if (device_)
    {
        return true;
    }
    device_ = CurrentPlatform().OpenAudioOut({sampleRate_, framesPerBuffer_});
    if (!device_)
    {
        return false;
    }
    // The byte total and queued flags restart with the device, since IsStillQueued compares slot
    // ends against this device's QueuedBytes.
    bytesQueued_ = 0;
    for (Slot& slot : slots_)
    {
        slot.queued = false;
    }
    return true;
}

void WaveOutput::Stop()
{
    const std::lock_guard lock(deviceMutex_);
    CloseDevice();
}

void WaveOutput::CloseDevice()
{
    // playing_ is cleared with the device under the caller's device lock, so MixBuffer returns
    // early on either check.
    playing_.store(false, std::memory_order_release);
    device_.reset();
}

// Mode 1 announces its timer and mode 2 has no priority above the others here: the machine
// gives none to a process that is not privileged.
bool WaveOutput::StartDriver(WaveDriveMode mode)
{
    switch (mode)
    {
        case WaveDriveMode::OwnTimer:
        {
            Platform& platform = CurrentPlatform();
            timerId_ = platform.StartPeriodicTimer(static_cast<uint32_t>(GetPeriodMs()),
                                                   [this] { TimerProc(); });
            if (timerId_ == 0)
            {
                ShowMessage("Unable to create timer");
                return false;
            }
            timerPlatform_ = &platform;
            ShowMessage("VolloTimer started :" + std::to_string(timerId_));
            return true;
        }
        case WaveDriveMode::OwnThread:
            driverThreadEnd_.store(false, std::memory_order_relaxed);
            try
            {
                driverThread_ = std::thread(&WaveOutput::ThreadProc, this);
            }
            catch (const std::system_error&)
            {
                ShowMessage("CreateSoundThread failed");
                return false;
            }
            return true;
        case WaveDriveMode::Pumped:
            return true;
    }
    return false;
}

void WaveOutput::TimerProc()
{
    Pump();
}

void WaveOutput::ThreadProc()
{
    // The period is read once. Each cycle is a mix plus a full sleep, so a cycle lasts longer than
    // the period.
    const auto period = std::chrono::milliseconds(GetPeriodMs());
    while (!driverThreadEnd_.load(std::memory_order_relaxed))
    {
        Pump();
        std::this_thread::sleep_for(period);
    }
}

// Outside the device lock: a driver's mix takes it.
void WaveOutput::StopDriver()
{
    if (timerId_ != 0)
    {
        timerPlatform_->KillTimer(timerId_);
        timerId_ = 0;
        timerPlatform_ = nullptr;
        ShowMessage("VolloTimer killed");
    }
    if (driverThread_.joinable())
    {
        // The thread sees the flag only after its current sleep, so joining can take up to a
        // period.
        driverThreadEnd_.store(true, std::memory_order_relaxed);
        driverThread_.join();
    }
}

void WaveOutput::Shutdown()
{
    StopDriver();
    const std::lock_guard lock(deviceMutex_);
    if (!IsInitialised())
    {
        return;
    }
    CloseDevice();
    for (Slot& slot : slots_)
    {
        slot = {};
    }
    periodMs_.store(-1, std::memory_order_relaxed);
    initialised_.store(false, std::memory_order_release);
}

bool WaveOutput::MixBuffer()
{
    const std::lock_guard lock(deviceMutex_);
    if (!device_ || !IsPlaying())
    {
        return true;
    }
    // The clock and indices are left untouched, so the next pump retries the same slot.
    if (IsStillQueued(slots_[checkSlot_]))
    {
        return false;
    }
    Slot& slot = slots_[mixSlot_];
    AudioBlock block;
    block.pcm = slot.pcm.data();
    block.frames = framesPerBuffer_;
    {
        // The clock advances before the root runs: block.timeMs is this block's start and
        // streamClockMs_ is already the next block's. For example, clock 400 with a 20 ms period
        // gives block 400 and clock 420.
        const std::lock_guard clock(clockMutex_);
        lastMixMs_ = CurrentPlatform().NowMs();
        block.timeMs = streamClockMs_;
        streamClockMs_ += static_cast<uint32_t>(GetPeriodMs());
        ++buffersMixed_;
    }
    checkSlot_ = (checkSlot_ + 1) % kSlotCount;
    mixSlot_ = (mixSlot_ + 1) % kSlotCount;
    // The flag is cleared before the refill, so a failed Queue leaves the slot unqueued and never
    // waited for.
    slot.queued = false;

    mixing_.store(true, std::memory_order_relaxed);
    root_.load()->Calculate(block);
    mixing_.store(false, std::memory_order_relaxed);

    // Hold is read after the graph ran, so events are consumed; the graph's output is then zeroed.
    const bool held = holdCount_.load(std::memory_order_acquire) != 0;
    if (held)
    {
        std::ranges::fill(slot.pcm, int16_t{0});
    }
    const bool music = music_ != nullptr && music_->MixInto(slot.pcm, sampleRate_);
    // When held with no music added, nothing is queued for this slot, yet the mix still counts and
    // returns true.
    if ((!held || music) && device_->Queue(slot.pcm))
    {
        bytesQueued_ += slot.pcm.size() * sizeof(int16_t);
        slot.queued = true;
        slot.queuedEndByte = bytesQueued_;
    }
    return true;
}

bool WaveOutput::IsStillQueued(const Slot& slot)
{
    if (!slot.queued)
    {
        return false;
    }
    // min keeps played from underflowing. For example, 40000 bytes queued in all with 12000 still
    // on the device gives 28000 played, so a slot ending at byte 30000 still plays.
    const uint64_t played = bytesQueued_ - std::min(device_->QueuedBytes(), bytesQueued_);
    return played < slot.queuedEndByte;
}

void WaveOutput::Pump()
{
    if (IsInitialised())
    {
        MixBuffer();
        // The stamp is written even when MixBuffer refused, so it tracks pumps, not completed
        // mixes.
        g_lastPumpMs.store(CurrentPlatform().NowMs(), std::memory_order_relaxed);
    }
}

int32_t WaveOutput::GetPeriodMs() const
{
    return periodMs_.load(std::memory_order_relaxed);
}

uint32_t WaveOutput::GetPlayPosition()
{
    if (!IsPlaying())
    {
        return 0;
    }
    const std::lock_guard clock(clockMutex_);
    const uint32_t sinceMixMs = CurrentPlatform().NowMs() - lastMixMs_;
    // For example, clock 420, period 20 and 5 ms since the mix give 445.
    const uint32_t positionMs =
        streamClockMs_ + static_cast<uint32_t>(std::max(GetPeriodMs(), 0)) + sinceMixMs;
    // The maximum keeps the result from going backwards when a mix comes late. At 25 ms after a
    // mix, 420 + 20 + 25 gives 465; a mix at that moment would give 440 + 20 + 0 = 460.
    lastPlayPositionMs_ = std::max(positionMs, lastPlayPositionMs_);
    return lastPlayPositionMs_;
}

uint32_t WaveOutput::GetBuffersMixed()
{
    const std::lock_guard clock(clockMutex_);
    return buffersMixed_;
}

void WaveOutput::ResetGraph()
{
    if (AudioNode* root = root_.load())
    {
        root->Reset();
    }
}

void WaveOutput::Hold(bool on)
{
    if (on)
    {
        if (holdCount_.fetch_add(1, std::memory_order_acq_rel) == 0 && IsPlaying())
        {
            // Locking and releasing at once blocks until a mix in progress ends; later mixes see
            // the count.
            const std::lock_guard waitForMix(deviceMutex_);
        }
        return;
    }
    uint32_t count = holdCount_.load(std::memory_order_acquire);
    // The count is decremented only while above zero, so an unmatched release leaves 0 instead of
    // wrapping.
    while (count > 0 && !holdCount_.compare_exchange_weak(count, count - 1))
    {
    }
}
