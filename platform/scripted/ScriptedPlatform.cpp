/*
 * Runs the game against a script in virtual time. Events queued by time or by presented-frame
 * number come out of PollEvent once due and update the key and mouse state the queries read.
 * AdvanceTime moves the clock and fires the periodic timers in due order along the way. Presented
 * frames, window changes, audio opens, joystick forces and message boxes are recorded for a test
 * to inspect. The joystick state is guarded by its own mutex.
 */
#include "platform/scripted/ScriptedPlatform.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "core/files/Windows1252.h"
#include "platform/DynamicLibrary.h"

void ScriptedPlatform::AtTime(uint32_t timeMs, const PlatformEvent& event)
{
    // A time entry is due once elapsedMs_ reaches timeMs.
    script_.push_back({false, timeMs, event});
}

void ScriptedPlatform::AtFrame(uint32_t frame, const PlatformEvent& event)
{
    // A frame entry is due once presentCount_ reaches frame, that is, after that many Present
    // calls.
    script_.push_back({true, frame, event});
}

void ScriptedPlatform::Push(const PlatformEvent& event)
{
    // Time 0 is always reached, so the event comes out at the next PollEvent that finds no
    // earlier-added due entry.
    AtTime(0, event);
}

void ScriptedPlatform::SetJoystick(int index, const JoystickState& state)
{
    assert(index >= 0);
    if (index < 0)
    {
        return;
    }
    const std::lock_guard lock(joystickMutex_);
    if (static_cast<size_t>(index) >= joysticks_.size())
    {
        // The gap fills with absent joysticks. For example, setting index 2 on an empty list gives
        // a count of 3 with 0 and 1 absent.
        joysticks_.resize(static_cast<size_t>(index) + 1);
    }
    joysticks_[static_cast<size_t>(index)] = state;
}

// The count stays one past the highest joystick present, so that a lone second joystick
// is still found by a search over the indices below the count.
void ScriptedPlatform::RemoveJoystick(int index)
{
    const std::lock_guard lock(joystickMutex_);
    if (index >= 0 && static_cast<size_t>(index) < joysticks_.size())
    {
        joysticks_[static_cast<size_t>(index)].reset();
    }
    // Trailing absent entries go too. With joysticks at 0 and 2, removing 2 leaves a count of 1.
    while (!joysticks_.empty() && !joysticks_.back())
    {
        joysticks_.pop_back();
    }
}

void ScriptedPlatform::LimitCapturedFrames(size_t newest)
{
    capturedFrameLimit_ = newest;
    DropOldFrames();
}

bool ScriptedPlatform::CreateGameWindow(std::string_view title, int pictureWidth, int pictureHeight)
{
    windowChanges_.push_back(
        {WindowChange::Kind::Created, std::string(title), pictureWidth, pictureHeight});
    return true;
}

void ScriptedPlatform::SetFullScreen(bool on)
{
    windowChanges_.emplace_back().kind =
        on ? WindowChange::Kind::FullScreen : WindowChange::Kind::Windowed;
}

void ScriptedPlatform::DestroyGameWindow()
{
    windowChanges_.emplace_back().kind = WindowChange::Kind::Destroyed;
}

void ScriptedPlatform::Present(const FrameView& frame)
{
    CapturedFrame captured;
    // The oldest frame is about to be dropped: its pixels take the new one, so that a long run
    // does not touch fresh memory every frame.
    if (!frames_.empty() && frames_.size() >= capturedFrameLimit_)
    {
        captured.pixels = std::move(frames_.front().pixels);
    }
    // Every Present counts, invalid ones too, because frame-timed script entries compare against
    // this count.
    captured.frameNumber = presentCount_++;
    const bool valid = frame.pixels != nullptr && frame.width > 0 && frame.height > 0 &&
                       frame.pitchBytes >= frame.width * static_cast<int>(sizeof(uint16_t));
    assert(valid && "a presented frame needs pixels and a pitch that covers its width");
    if (valid)
    {
        captured.width = frame.width;
        captured.height = frame.height;
        captured.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
        const auto* source = reinterpret_cast<const uint8_t*>(frame.pixels);
        const size_t rowBytes = static_cast<size_t>(frame.width) * sizeof(uint16_t);
        // Rows are copied one by one so that the padding past the width in each source row is
        // dropped and the capture is packed tightly.
        for (int row = 0; row < frame.height; ++row)
        {
            std::memcpy(captured.pixels.data() + static_cast<size_t>(row) * frame.width,
                        source + static_cast<size_t>(row) * frame.pitchBytes, rowBytes);
        }
    }
    else
    {
        // An invalid frame is still kept, with no pixels, so the frame numbers stay consecutive.
        captured.pixels.clear();
    }
    frames_.push_back(std::move(captured));
    DropOldFrames();
}

void ScriptedPlatform::DropOldFrames()
{
    if (frames_.size() > capturedFrameLimit_)
    {
        // Keeps only the newest capturedFrameLimit_ frames; a limit of 0 keeps none.
        frames_.erase(frames_.begin(), frames_.begin() + static_cast<ptrdiff_t>(
                                                             frames_.size() - capturedFrameLimit_));
    }
}

bool ScriptedPlatform::PollEvent(PlatformEvent& event)
{
    // The first due entry in the order entries were added wins, not the one with the earliest
    // time. Each call hands out one event.
    const auto due = std::ranges::find_if(
        script_, [this](const ScriptEntry& entry)
        { return entry.byFrame ? presentCount_ >= entry.due : elapsedMs_ >= entry.due; });
    if (due == script_.end())
    {
        return false;
    }
    event = due->event;
    script_.erase(due);
    Apply(event);
    return true;
}

// The state queries answer as of the last event handed out, as on the real machine.
void ScriptedPlatform::Apply(const PlatformEvent& event)
{
    switch (event.kind)
    {
        case PlatformEvent::Kind::KeyDown:
        case PlatformEvent::Kind::KeyUp:
            keyDown_[event.virtualKey] = event.kind == PlatformEvent::Kind::KeyDown;
            break;
        case PlatformEvent::Kind::MouseMove:
            mousePosition_ = {event.x, event.y};
            break;
        case PlatformEvent::Kind::MouseButton:
            // Only the left and right buttons are tracked, under key codes 1 and 2, which
            // IsKeyDown reads.
            if (event.button == 1 || event.button == 2)
            {
                keyDown_[event.button] = event.pressed;
            }
            break;
        case PlatformEvent::Kind::Close:
        case PlatformEvent::Kind::Quit:
            break;
    }
}

void ScriptedPlatform::AdvanceTime(uint32_t ms)
{
    if (timeGate_)
    {
        timeGate_(elapsedMs_);
    }
    const uint64_t targetMs = elapsedMs_ + ms;
    // The earliest due timer is looked up again after each tick, so timers started or killed
    // inside a tick take effect. For example, from time 0 with periods 10 and 15, advancing 30
    // fires at 10, 15, 20 and 30, then fires the second timer at 30.
    while (const std::shared_ptr<Timer> timer = EarliestTimerDueBy(targetMs))
    {
        elapsedMs_ = timer->nextDueMs;
        timer->nextDueMs += timer->periodMs;
        timer->tick();  // the local reference outlives a kill from inside the tick
    }
    // A tick that slept may have carried time past the target already.
    elapsedMs_ = std::max(elapsedMs_.load(), targetMs);
}

bool ScriptedPlatform::IsKeyDown(uint8_t virtualKey)
{
    const uint32_t nowMs = NowMs();
    return keyDown_[virtualKey] || std::ranges::any_of(heldKeys_,
                                                       [&](const HeldKey& held) {
                                                           // A held key counts as down from fromMs up to, but
                                                           // not including, untilMs, whatever the events say.
                                                           return held.virtualKey == virtualKey &&
                                                                  nowMs >= held.fromMs &&
                                                                  nowMs < held.untilMs;
                                                       });
}

void ScriptedPlatform::HoldKey(uint8_t virtualKey, uint32_t fromMs, uint32_t untilMs)
{
    heldKeys_.push_back({virtualKey, fromMs, untilMs});
}

std::shared_ptr<ScriptedPlatform::Timer> ScriptedPlatform::EarliestTimerDueBy(
    uint64_t limitMs) const
{
    std::shared_ptr<Timer> earliest;
    for (const auto& [id, timer] : timers_)
    {
        // Strictly earlier only, so of two timers due at once the first one found fires first.
        if (timer->nextDueMs <= limitMs && (!earliest || timer->nextDueMs < earliest->nextDueMs))
        {
            earliest = timer;
        }
    }
    return earliest;
}

Platform::TimerId ScriptedPlatform::StartPeriodicTimer(uint32_t periodMs,
                                                       std::function<void()> tick)
{
    if (periodMs == 0 || !tick)
    {
        return 0;  // a zero period would fire forever without time passing
    }
    // The first tick falls one period after now.
    const TimerId id = nextTimerId_++;
    timers_.emplace(
        id, std::make_shared<Timer>(Timer{periodMs, elapsedMs_ + periodMs, std::move(tick)}));
    return id;
}

void ScriptedPlatform::KillTimer(TimerId id)
{
    timers_.erase(id);
}

// As on a machine whose device opens once (SDL's dummy driver among them): a second open
// while one is open fails.
std::unique_ptr<AudioOut> ScriptedPlatform::OpenAudioOut(const AudioOutFormat& format)
{
    // A device that was closed leaves its record behind for inspection, and a later open adds a
    // new one.
    if (!audioDeviceAvailable_ ||
        std::ranges::any_of(audioCaptures_, [](const CapturedAudio& audio) { return audio.open; }))
    {
        return nullptr;
    }
    CapturedAudio& record = audioCaptures_.emplace_back();
    record.format = format;
    return std::make_unique<CaptureAudioOut>(record, *this);
}

int ScriptedPlatform::JoystickCount()
{
    const std::lock_guard lock(joystickMutex_);
    return static_cast<int>(joysticks_.size());
}

uint32_t ScriptedPlatform::JoystickReads() const
{
    const std::lock_guard lock(joystickMutex_);
    return joystickReads_;
}

bool ScriptedPlatform::ReadJoystick(int index, JoystickState& state)
{
    const std::lock_guard lock(joystickMutex_);
    // Reads are counted even when the joystick is absent.
    ++joystickReads_;
    if (!JoystickPresent(index))
    {
        return false;
    }
    state = *joysticks_[static_cast<size_t>(index)];
    return true;
}

bool ScriptedPlatform::SetJoystickForce(int index, const JoystickForce& force)
{
    const std::lock_guard lock(joystickMutex_);
    if (!JoystickPresent(index))
    {
        return false;
    }
    // Forces are logged in order, only for present joysticks.
    joystickForces_.push_back({index, force});
    return true;
}

bool ScriptedPlatform::JoystickPresent(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < joysticks_.size() &&
           joysticks_[static_cast<size_t>(index)];
}

std::vector<ScriptedPlatform::GivenForce> ScriptedPlatform::JoystickForces() const
{
    const std::lock_guard lock(joystickMutex_);
    return joystickForces_;
}

void ScriptedPlatform::ShowMessageBox(std::string_view text)
{
    messageBoxes_.emplace_back(text);
    // The text is also echoed to stderr after conversion to UTF-8.
    std::fprintf(stderr, "Zarvo: %s\n", Windows1252ToUtf8(text).c_str());
}

Platform::LibraryHandle ScriptedPlatform::OpenLibrary(std::string_view name)
{
    // A library listed as removed acts as if it were not found, without touching the system.
    if (std::ranges::find(removedLibraries_, name) != removedLibraries_.end())
    {
        return nullptr;
    }
    return dynlib::Open(name);
}

void* ScriptedPlatform::LibrarySymbol(LibraryHandle library, const char* name)
{
    void* symbol = dynlib::Symbol(library, name);
    // The filter gets the name and the real symbol and may return another symbol, or null, in its
    // place.
    return symbolFilter_ ? symbolFilter_(name, symbol) : symbol;
}

void ScriptedPlatform::CloseLibrary(LibraryHandle library)
{
    dynlib::Close(library);
}
