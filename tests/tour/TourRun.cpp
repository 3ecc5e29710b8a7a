/*
 * Drives the game through a TourScript on a simulated platform. The constructor copies the demo
 * installation, writes the settings and seeds randomness; a failure there is kept in error_ for
 * Walk to report. Walk runs the game window while a periodic timer calls TakeSteps. TakeSteps
 * turns each step into platform events scheduled by present count, and dueFrame_ holds back the
 * next step until that count is reached. Page and Collect steps pass the recorded items and the
 * latest captured frame to the callback; any error pushes a Quit, and Walk reports it once the
 * window returns.
 */
#include "tests/tour/TourRun.h"

#include <algorithm>

#include "app/clock/RaceClock.h"
#include "app/window/OutputWindow.h"
#include "core/util/RuntimeRandom.h"
#include "kit/settings/MenuStateWriter.h"
#include "program/GameWindow.h"
#include "tests/support/DemoInstallationCopy.h"

namespace
{
using Kind = PlatformEvent::Kind;

// Milliseconds each presented frame advances while in the menus; Quantum steps change it during
// the walk.
constexpr uint32_t kMenuFrameMs = 40;
// Period of the timer that calls TakeSteps. Steps are gated by present count, not by this time,
// and one call may take several steps.
constexpr uint32_t kStepTimerMs = 10;
// A drag moves the pointer over this many frames, as a hand does.
constexpr uint32_t kDragFrames = 8;
// The game is closed then at the latest, whatever the script does.
constexpr uint32_t kBackstopMs = 6 * 60 * 60 * 1000;
}  // namespace

TourRun::TourRun(const MenuState& settings) : installed_(platform_)
{
    std::string error;
    if (!CopyDemoInstallation(directory_.path(), error) ||
        !kit::WriteMenuState("menustate.dat", settings, error))
    {
        error_ = error;
    }
    // A fresh process's runtime random sequence.
    RuntimeSeed(1);
    platform_.SetFrameQuantumMs(kMenuFrameMs);
    platform_.LimitCapturedFrames(2);
    // Queues a Quit at six hours of platform time, so the run ends even if the script stalls on a
    // step without a timeout.
    platform_.AtTime(kBackstopMs, {.kind = Kind::Quit});
    // The race's world covers the screen while the race runs; the menus' flag does not.
    platform_.SetLibrarySymbolFilter([this](const char* name, void* symbol)
                                     { return recording_.FilterSymbol(name, symbol); });
    // Tells the recording that the scene fills the screen whenever the race clock is on.
    recording_.SetSceneFillsScreen([] { return g_raceClockOn.load(std::memory_order_relaxed); });
}

bool TourRun::Walk(const TourScript& script, const OnPage& onPage, std::string& error)
{
    // A failure in the constructor is reported here, before the game starts.
    if (!error_.empty())
    {
        error = error_;
        return false;
    }
    // The lambda holds script and onPage by reference; that is sound only because the timer is
    // killed before Walk returns.
    const Platform::TimerId timer =
        platform_.StartPeriodicTimer(kStepTimerMs, [&] { TakeSteps(script, onPage); });
    {
        // The window is scoped so that it is destroyed before the timer is killed. The main-window
        // pointer is cleared before the window goes out of scope, so it never points at a
        // destroyed window.
        GameWindow window;
        window.SetInRaceMenu(nullptr);
        SetMainWindow(&window);
        window.Run();
        SetMainWindow(nullptr);
    }
    platform_.KillTimer(timer);
    // The game ended with steps left, e.g. "the game ended at step 40 of 120"; this is not
    // reported when a step had already recorded its own error.
    if (error_.empty() && next_ < script.Steps().size())
    {
        error_ = "the game ended at step " + std::to_string(next_) + " of " +
                 std::to_string(script.Steps().size());
    }
    if (recording_.UnknownFontTexts() > 0)
    {
        // Joined to any earlier error with "; ".
        error_ += (error_.empty() ? "" : "; ") + std::to_string(recording_.UnknownFontTexts()) +
                  " texts in fonts made before the recording began";
    }
    error = error_;
    return error_.empty();
}

std::string TourRun::MissingPages(const TourStep& step) const
{
    std::string missing;
    // Relies on collected_ having been sized for this step when its Collect wait began.
    for (size_t i = 0; i < step.watched.size(); ++i)
    {
        if (!collected_[i])
        {
            missing += (missing.empty() ? "" : ", ") + step.watched[i].page;
        }
    }
    return missing;
}

void TourRun::TakeSteps(const TourScript& script, const OnPage& onPage)
{
    const std::vector<TourStep>& steps = script.Steps();
    // Steps that set no new dueFrame_ (Hold, Release, Page, Quantum, a met Until or Collect) let
    // the following step run in the same call.
    while (next_ < steps.size() && error_.empty() && platform_.PresentCount() >= dueFrame_)
    {
        const TourStep& step = steps[next_];
        const uint32_t now = platform_.PresentCount();
        switch (step.kind)
        {
            case TourStep::Kind::Click:
            case TourStep::Kind::RightClick:
            {
                // Button 1 for Click, 2 for RightClick.
                const uint8_t button = step.kind == TourStep::Kind::Click ? 1 : 2;
                // Moves now, presses next frame and releases the frame after. Example: now 100
                // with frames 25 gives press at 101, release at 102 and the next step due at 127.
                platform_.Push({.kind = Kind::MouseMove, .x = step.x, .y = step.y});
                platform_.AtFrame(now + 1, {.kind = Kind::MouseButton,
                                            .button = button,
                                            .pressed = true,
                                            .x = step.x,
                                            .y = step.y});
                platform_.AtFrame(now + 2, {.kind = Kind::MouseButton,
                                            .button = button,
                                            .pressed = false,
                                            .x = step.x,
                                            .y = step.y});
                dueFrame_ = now + 2 + step.frames;
                break;
            }
            case TourStep::Kind::Drag:
            {
                platform_.Push({.kind = Kind::MouseMove, .x = step.x, .y = step.y});
                platform_.AtFrame(now + 1, {.kind = Kind::MouseButton,
                                            .button = 1,
                                            .pressed = true,
                                            .x = step.x,
                                            .y = step.y});
                for (uint32_t frame = 1; frame <= kDragFrames; ++frame)
                {
                    // Only y moves, and integer division truncates. Example: from y 200 to 440,
                    // frame 4 gives 200 + 240 × 4 / 8 = 320, and frame 8 lands exactly on toY.
                    const int32_t y = step.y + (step.toY - step.y) * static_cast<int32_t>(frame) /
                                                   static_cast<int32_t>(kDragFrames);
                    platform_.AtFrame(now + 1 + frame,
                                      {.kind = Kind::MouseMove, .x = step.x, .y = y});
                }
                platform_.AtFrame(now + 2 + kDragFrames, {.kind = Kind::MouseButton,
                                                          .button = 1,
                                                          .pressed = false,
                                                          .x = step.x,
                                                          .y = step.toY});
                dueFrame_ = now + 2 + kDragFrames + step.frames;
                break;
            }
            case TourStep::Kind::Key:
                platform_.Push({.kind = Kind::KeyDown, .virtualKey = step.key});
                platform_.AtFrame(now + 1, {.kind = Kind::KeyUp, .virtualKey = step.key});
                dueFrame_ = now + 1 + step.frames;
                break;
            case TourStep::Kind::Hold:
                // The key stays down, with no frames waited, until a Release step lifts it.
                platform_.Push({.kind = Kind::KeyDown, .virtualKey = step.key});
                break;
            case TourStep::Kind::Release:
                platform_.Push({.kind = Kind::KeyUp, .virtualKey = step.key});
                break;
            case TourStep::Kind::Wait:
                dueFrame_ = now + step.frames;
                break;
            case TourStep::Kind::Until:
                // waitedFrom_ of 0 means no wait is under way; otherwise it holds the present
                // count when the wait began.
                if (waitedFrom_ == 0)
                {
                    waitedFrom_ = now;
                }
                if (!step.condition(recording_.Items()))
                {
                    // step.frames is the timeout in presents; past it the walk fails and the game
                    // is told to quit.
                    if (now - waitedFrom_ > step.frames)
                    {
                        error_ = "waited in vain for " + step.page;
                        platform_.Push({.kind = Kind::Quit});
                    }
                    // Leaves next_ unchanged, so the same condition is checked again on the next
                    // timer call.
                    return;
                }
                waitedFrom_ = 0;
                break;
            case TourStep::Kind::Collect:
                if (waitedFrom_ == 0)
                {
                    waitedFrom_ = now;
                    collected_.assign(step.watched.size(), false);
                }
                // With no frame captured yet nothing is collected, but the timeout still runs.
                if (!platform_.Frames().empty())
                {
                    for (size_t i = 0; i < step.watched.size(); ++i)
                    {
                        // Each watched page is reported once, with the latest frame, in whatever
                        // order they show.
                        if (!collected_[i] && step.watched[i].shown(recording_.Items()))
                        {
                            collected_[i] = true;
                            onPage(step.watched[i].page, recording_.Items(),
                                   platform_.Frames().back());
                        }
                    }
                }
                if (std::ranges::find(collected_, false) != collected_.end())
                {
                    if (now - waitedFrom_ > step.frames)
                    {
                        error_ = "waited in vain for " + MissingPages(step);
                        platform_.Push({.kind = Kind::Quit});
                    }
                    return;
                }
                waitedFrom_ = 0;
                break;
            case TourStep::Kind::Page:
                // With no frame captured yet the page is not reported, yet the step still counts
                // as done.
                if (!platform_.Frames().empty())
                {
                    onPage(step.page, recording_.Items(), platform_.Frames().back());
                }
                break;
            case TourStep::Kind::Call:
                // Runs the script's function now, then waits step.frames presents before the next
                // step.
                step.call();
                dueFrame_ = now + step.frames;
                break;
            case TourStep::Kind::Quantum:
                // Here frames carries milliseconds per frame.
                platform_.SetFrameQuantumMs(step.frames);
                break;
        }
        ++next_;
        if (next_ == steps.size())
        {
            // The Quit after the last step ends the game with next_ equal to the step count, so
            // Walk adds no step error.
            platform_.Push({.kind = Kind::Quit});
        }
    }
}
