/*
 * Finds the first of joysticks 0 and 1 that answers one of five reads, then on demand reads it
 * with axes clamped to calibration and passes it force feedback, all under mutex_. A companion
 * thread waits on stopSignal_ under stopMutex_; StopThread sets stop_, notifies and joins, and the
 * destructor calls it.
 */
#include "app/input/JoystickReader.h"

#include <algorithm>
#include <chrono>
#include <system_error>

JoystickReader g_joystick;

namespace
{
constexpr int kJoysticksSearched = 2;

// Sequential, so that a calibration whose minimum lies above its maximum still gives a
// defined value (the maximum).
uint32_t ClampToCalibration(uint32_t value, const AxisCalibration& range)
{
    // Example with minimum 0 and maximum 1000: 1500 gives 1000 and 300 stays 300; the outer max
    // keeps the result from going below 0 before the cast.
    const int64_t atLeastMinimum = std::max<int64_t>(value, range.minimum);
    return static_cast<uint32_t>(
        std::max<int64_t>(std::min<int64_t>(atLeastMinimum, range.maximum), 0));
}

bool Answers(Platform& platform, int index)
{
    JoystickState ignored;
    for (int attempt = 0; attempt < JoystickReader::kReadAttempts; ++attempt)
    {
        if (platform.ReadJoystick(index, ignored))
        {
            return true;
        }
    }
    return false;
}
}  // namespace

JoystickReader::~JoystickReader()
{
    StopThread();
}

bool JoystickReader::StartThread()
{
    // Assigning a new thread to a joinable std::thread would terminate the program, so a second
    // start is refused.
    if (thread_.joinable())
    {
        return false;
    }
    {
        const std::lock_guard lock(stopMutex_);
        // Cleared first, so a stop left from an earlier StopThread does not end the new thread at
        // once.
        stop_ = false;
    }
    try
    {
        thread_ = std::thread(&JoystickReader::ThreadProc, this);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

bool JoystickReader::StopThread()
{
    if (!thread_.joinable())
    {
        return false;
    }
    {
        const std::lock_guard lock(stopMutex_);
        stop_ = true;
    }
    // stop_ is set under the lock before the notify, so the waiting thread cannot miss it.
    stopSignal_.notify_all();
    thread_.join();
    return true;
}

// Keeps the joystick's driver awake; the reading itself is not used. The platform may be a
// test's that goes before this reader does, hence the guarded use.
void JoystickReader::ThreadProc()
{
    std::unique_lock lock(stopMutex_);
    // wait_for returns true only once stop_ is set, ending the loop; a timeout returns false and a
    // read follows while stopMutex_ is still held, so StopThread waits for that read.
    while (!stopSignal_.wait_for(lock, std::chrono::milliseconds(kThreadPeriodMs),
                                 [this] { return stop_; }))
    {
        const int32_t id = Id();
        if (id != kNoJoystick)
        {
            WithCurrentPlatform(
                [id](Platform& platform)
                {
                    JoystickState discarded;
                    platform.ReadJoystick(id, discarded);
                });
        }
    }
}

bool JoystickReader::Init()
{
    // Its result is ignored: false only means the thread already runs.
    StartThread();
    Platform& platform = CurrentPlatform();
    const std::lock_guard lock(mutex_);
    // Cleared before the search, so a failed search leaves no joystick.
    id_ = kNoJoystick;
    if (platform.JoystickCount() <= 0)
    {
        return false;
    }
    state_.buttons = 0;
    for (int index = 0; index < kJoysticksSearched; ++index)
    {
        if (Answers(platform, index))
        {
            id_ = index;
            return true;
        }
    }
    return false;
}

bool JoystickReader::Poll()
{
    Platform& platform = CurrentPlatform();
    const std::lock_guard lock(mutex_);
    JoystickState reading;
    if (id_ == kNoJoystick || !platform.ReadJoystick(id_, reading))
    {
        return false;
    }
    state_.x = ClampToCalibration(reading.x, calibration_[0]);
    state_.y = ClampToCalibration(reading.y, calibration_[1]);
    state_.z = ClampToCalibration(reading.z, calibration_[2]);
    state_.r = ClampToCalibration(reading.r, calibration_[3]);
    state_.buttons = reading.buttons;
    ++readCount_;
    return true;
}

bool JoystickReader::ApplyForce(const ForceFeedback& feedback)
{
    Platform& platform = CurrentPlatform();
    const std::lock_guard lock(mutex_);
    return id_ != kNoJoystick &&
           platform.SetJoystickForce(id_,
                                     {feedback.active, feedback.longitudinal, feedback.lateral});
}

JoystickState JoystickReader::GetState() const
{
    const std::lock_guard lock(mutex_);
    return state_;
}

int32_t JoystickReader::Id() const
{
    const std::lock_guard lock(mutex_);
    return id_;
}

uint32_t JoystickReader::ReadCount() const
{
    const std::lock_guard lock(mutex_);
    return readCount_;
}
