// How long a player waits from starting the game to its first real frame: the game program
// started afresh in a new process each run, on the demo installation in a scratch folder,
// under SDL's dummy video and audio drivers. Each run covers loading the program and its
// libraries, the settings and set-up files, loading and binding the render library, mounting
// the five archives, opening the window and the 3D screen, and the first frame that shows a
// picture; a library preloaded into the game notes that moment and ends the game.
//
// Two starts are timed: with the intro movie switched off in the settings, where the first
// frame is the main menu's, and as the demo installs it, where it is the intro's first picture
// (the movie decoder's libraries are opened for it). Each prints the median and the fastest
// run, the median processor time the game had used by then (all its threads; on a busy machine
// the wall time grows, this much less) and the shared objects mapped at that frame.

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/MenuState.h"
#include "kit/DemoInstallation.h"
#include "kit/settings/MenuStateWriter.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

constexpr int kRuns = 15;

int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The environment of the bench with SDL on its dummy drivers, the shim preloaded and the
// descriptor the shim reports to.
std::vector<std::string> GameEnvironment(int reportDescriptor)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string entry = *variable;
        if (!entry.starts_with("SDL_") && !entry.starts_with("LD_PRELOAD=") &&
            !entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY="))
        {
            environment.push_back(entry);
        }
    }
    environment.push_back("SDL_VIDEODRIVER=dummy");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back(std::string("LD_PRELOAD=") + ZARVO_FIRST_FRAME_SHIM);
    environment.push_back("ZARVO_BENCH_FRAME_FD=" + std::to_string(reportDescriptor));
    return environment;
}

struct FirstFrame
{
    double wallMs = 0.0;
    double processorMs = 0.0;
    int sharedObjects = 0;
};

// One start of the game in the folder: its first real frame as the shim saw it, or nothing
// when it showed none or did not end cleanly.
std::optional<FirstFrame> TimeToFirstFrame(const std::string& folder)
{
    int report[2];
    if (pipe(report) != 0)
    {
        return std::nullopt;
    }
    std::vector<std::string> variables = GameEnvironment(report[1]);
    std::vector<char*> environment;
    for (std::string& variable : variables)
    {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string program = ZARVO_GAME;
    char* arguments[] = {program.data(), nullptr};

    fs::current_path(folder);
    const int64_t start = MonotonicNs();
    pid_t child = 0;
    const bool spawned =
        posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()) == 0;
    close(report[1]);
    std::string line;
    char buffer[64];
    for (ssize_t read = 0; spawned && (read = ::read(report[0], buffer, sizeof buffer)) > 0;)
    {
        line.append(buffer, static_cast<size_t>(read));
    }
    close(report[0]);
    int status = 0;
    if (!spawned || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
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
    frame.wallMs = static_cast<double>(frameNs - start) / 1e6;
    frame.processorMs = static_cast<double>(processorNs) / 1e6;
    return frame;
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

bool Measure(const char* what, const std::string& folder)
{
    std::vector<double> wall;
    std::vector<double> processor;
    int sharedObjects = 0;
    for (int run = 0; run < kRuns; ++run)
    {
        const std::optional<FirstFrame> frame = TimeToFirstFrame(folder);
        if (!frame)
        {
            std::fprintf(stderr, "bench_startup: the game showed no frame or did not end\n");
            return false;
        }
        wall.push_back(frame->wallMs);
        processor.push_back(frame->processorMs);
        sharedObjects = frame->sharedObjects;
    }
    std::printf("%s\n", what);
    std::printf(
        "  median %7.1f ms   fastest %7.1f ms   processor %6.1f ms   %d shared objects"
        "   (%d runs)\n",
        Median(wall), *std::ranges::min_element(wall), Median(processor), sharedObjects, kRuns);
    return true;
}

bool WriteInstallation(const std::string& folder, bool introOff, std::string& error)
{
    if (!kit::WriteDemoInstallation(folder, error))
    {
        return false;
    }
    if (!introOff)
    {
        return true;
    }
    MenuState settings;
    settings.SetU8At(MenuState::kIntroOffset, 1);
    return kit::WriteMenuState(folder + "/menustate.dat", settings, error);
}
}  // namespace

int main()
{
    std::string root = (fs::temp_directory_path() / "zarvo-bench-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr)
    {
        std::perror("bench_startup");
        return 1;
    }
    const std::string withoutIntro = root + "/intro-off";
    const std::string withIntro = root + "/intro-on";
    std::string error;
    const bool written =
        WriteInstallation(withoutIntro, true, error) && WriteInstallation(withIntro, false, error);
    if (!written)
    {
        std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
    }
    std::printf("start to first real frame, a new process each run, SDL dummy drivers:\n");
    const bool measured =
        written &&
        Measure("the main menu's first frame, intro switched off in the settings:", withoutIntro) &&
        Measure("the intro movie's first picture, as installed:", withIntro);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return measured ? 0 : 1;
}
