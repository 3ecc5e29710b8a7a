/*
 * Times one start of the game. It opens a pipe, spawns the game in its folder with an environment
 * that gives the preloaded shim the pipe's write end, and reads the shim's line until the pipe
 * closes or the deadline passes. A spawned child that runs late is killed, and every spawned child
 * is waited for. The line's three numbers become the result, and wall time is counted from just
 * before the spawn.
 */
#include "bench/startup/FirstFrameRun.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <sstream>
#include <vector>

extern char** environ;

namespace
{
int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are scaled to nanoseconds in 64 bits, so the sum cannot overflow.
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The environment of the caller with SDL on its dummy drivers, the shim preloaded and the
// descriptor the shim reports to.
std::vector<std::string> GameEnvironment(const std::string& shim, int reportDescriptor)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string entry = *variable;
        // Inherited SDL settings, preloads and display names are dropped, so the four values
        // appended below are the only ones of their kind.
        if (!entry.starts_with("SDL_") && !entry.starts_with("LD_PRELOAD=") &&
            !entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY="))
        {
            environment.push_back(entry);
        }
    }
    environment.push_back("SDL_VIDEODRIVER=dummy");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("LD_PRELOAD=" + shim);
    environment.push_back("ZARVO_BENCH_FRAME_FD=" + std::to_string(reportDescriptor));
    return environment;
}

// Everything the game writes to the descriptor until it ends and so closes it; false when
// the deadline passes first.
bool ReadUntilClosed(int descriptor, int64_t deadlineNs, std::string& text)
{
    pollfd watched{descriptor, POLLIN, 0};
    for (;;)
    {
        // This rounds down, so less than 1 ms left counts as past the deadline.
        const int64_t leftMs = (deadlineNs - MonotonicNs()) / 1000000;
        if (leftMs <= 0)
        {
            return false;
        }
        const int ready = poll(&watched, 1, static_cast<int>(leftMs));
        // An interrupted poll is retried with a fresh timeout.
        if (ready < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero here is a timeout; any other error gives up.
        if (ready <= 0)
        {
            return false;
        }
        char buffer[64];
        const ssize_t read = ::read(descriptor, buffer, sizeof buffer);
        // End of file: every write end is closed, which happens once the game has ended.
        if (read == 0)
        {
            return true;
        }
        if (read < 0 && errno != EINTR)
        {
            return false;
        }
        if (read > 0)
        {
            text.append(buffer, static_cast<size_t>(read));
        }
    }
}

bool Spawn(const FirstFrameRun& run, int reportDescriptor, pid_t& child)
{
    std::vector<std::string> variables = GameEnvironment(run.shim, reportDescriptor);
    std::vector<char*> environment;
    for (std::string& variable : variables)
    {
        // These point into variables, which must stay unchanged until posix_spawn returns.
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string program = run.game;
    char* arguments[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The chdir action moves only the child into the installation folder; if it cannot be added,
    // nothing is spawned.
    const bool spawned =
        posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str()) == 0 &&
        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}
}  // namespace

std::optional<FirstFrame> TimeToFirstFrame(const FirstFrameRun& run)
{
    int report[2];
    if (pipe(report) != 0)
    {
        return std::nullopt;
    }
    const int64_t start = MonotonicNs();
    pid_t child = 0;
    const bool spawned = Spawn(run, report[1], child);
    // The parent's write end is closed here, or the read below would never see end of file.
    close(report[1]);
    std::string line;
    const bool ended =
        spawned && ReadUntilClosed(report[0], start + run.deadline.count() * 1000000, line);
    close(report[0]);
    if (!spawned)
    {
        return std::nullopt;
    }
    if (!ended)
    {
        // Killing the child lets the waitpid below reap it instead of leaving a zombie.
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return std::nullopt;
    }
    std::istringstream fields(line);
    int64_t frameNs = 0;
    int64_t processorNs = 0;
    FirstFrame frame;
    if (!(fields >> frameNs >> processorNs >> frame.sharedObjects))
    {
        return std::nullopt;
    }
    // For example, a frame at start plus 850000000 ns gives 850.0 ms.
    frame.wallMs = static_cast<double>(frameNs - start) / 1e6;
    frame.processorMs = static_cast<double>(processorNs) / 1e6;
    return frame;
}
