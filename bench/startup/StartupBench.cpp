// How long a player waits from starting the game to its first real frame: the game program
// started afresh in a new process each run, on the demo installation in a scratch folder,
// under SDL's dummy video and audio drivers. Each run covers loading the program and its
// libraries, the settings and set-up files, loading and binding the render library, mounting
// the five archives, opening the window and the 3D screen, and the first frame that shows a
// picture; a library preloaded into the game notes that moment and ends the game. A game not
// done within a minute fails the bench.
//
// Two starts are timed: with the intro movie switched off in the settings, where the first
// frame is the main menu's, and as the demo installs it, where it is the intro's first picture
// (the movie decoder's libraries are opened for it). Each prints the median and the fastest
// run, the median processor time the game had used by then (all its threads; on a busy machine
// the wall time grows, this much less) and the shared objects mapped at that frame.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/MenuState.h"
#include "bench/startup/FirstFrameRun.h"
#include "kit/DemoInstallation.h"
#include "kit/settings/MenuStateWriter.h"

namespace
{
namespace fs = std::filesystem;

constexpr int kRuns = 15;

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
        const FirstFrameRun start{ZARVO_GAME, ZARVO_FIRST_FRAME_SHIM, folder};
        const std::optional<FirstFrame> frame = TimeToFirstFrame(start);
        if (!frame)
        {
            std::fprintf(
                stderr,
                "bench_startup: the game showed no frame or did not end cleanly within "
                "%lld s\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(start.deadline).count()));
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
    fs::remove_all(root);
    return measured ? 0 : 1;
}
