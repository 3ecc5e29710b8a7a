// A whole race load of the demo circuit and its unload, on one core, through the render
// library as the game binds it: the time a player waits between the pre-race screen and the
// race. Goal: under 0.5 s a load. Arguments: the model detail, then the riders.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/RiderLiveries.h"
#include "app/window/OutputWindow.h"
#include "content/RaceContent.h"
#include "content/RaceContentHooks.h"
#include "core/archive/CprArchive.h"
#include "core/files/FileSystem.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "race/RaceContext.h"
#include "sound/SoundManager.h"
#include "tests/content/DemoRaceStage.h"

namespace
{
// The render library on a game window, the demo archives mounted from a scratch folder.
class LoadStage
{
public:
    LoadStage() : folder_(std::filesystem::temp_directory_path() / "zarvo-bench-content")
    {
        std::filesystem::create_directories(folder_);
        // Sound is switched off before anything loads, so the benchmark times no audio work.
        g_soundEnabled.store(false);
        FillDefaultLiveries();
        // The window has to exist first, because InitScreen draws on its render target: 640 x 480,
        // 16-bit, 60 Hz.
        window_.Create(640, 480);
        g_renderDevice.InitHardware(ZARVO_RENDER_LIBRARY);
        const ScreenMode mode{640, 480, 16, 60, 0};
        g_renderDevice.InitScreen(window_.RenderTarget(), 0, "", &mode);
        std::string error;
        // The archives are built in a subfolder, then written beside it under the names the game
        // opens.
        const DemoRaceArchives built = BuildDemoRaceArchives((folder_ / "scratch").string(), error);
        Mount("objects.cpr", built.objects, g_archiveObjects);
        Mount("textures.cpr", built.textures, g_archiveTextures);
        Mount("menu.cpr", built.menu, g_archiveMenu);
        Mount("data.cpr", built.data, g_archiveData);
    }
    ~LoadStage()
    {
        // The destructor body runs before the members are destroyed, so the global slots are
        // cleared while the archives they point at still exist.
        g_renderDevice.CleanUp();
        g_renderDevice.ShotDown();
        g_archiveObjects = g_archiveTextures = g_archiveMenu = g_archiveData = nullptr;
        std::filesystem::remove_all(folder_);
    }

    std::string Folder() const { return folder_.string(); }

private:
    // The file is written first and then opened. archives_ owns each archive, and the global slot
    // holds only a raw pointer to it.
    void Mount(const std::string& name, const std::vector<uint8_t>& bytes, CprArchive*& slot)
    {
        const std::string path = (folder_ / name).string();
        files::ReplaceAtomically(path, bytes);
        archives_.push_back(std::make_unique<CprArchive>());
        archives_.back()->Open(path, true);
        slot = archives_.back().get();
    }

    std::filesystem::path folder_;
    ScriptedPlatform platform_;
    // Built from platform_, so it must stay declared after it.
    ScopedPlatform installed_{platform_};
    OutputWindow window_;
    std::vector<std::unique_ptr<CprArchive>> archives_;
};

void LoadDemoCircuit(benchmark::State& state)
{
    // Static, so the window, device and archives are set up once and shared by all three argument
    // sets. They are torn down at program exit.
    static LoadStage stage;
    auto race = std::make_unique<RaceContext>(stage.Folder() + "/system.cpr");
    // The second argument is the number of riders, the first the model detail.
    const auto riders = static_cast<uint32_t>(state.range(1));
    if (!PrepareDemoRace(*race, BikeClass::Class125, Weather::Fine, riders))
    {
        state.SkipWithError("the demo race cannot be prepared");
        return;
    }
    RaceContent content(g_renderDevice, *race);
    HeadlessRaceContentHooks hooks;
    RaceContentOptions options;
    options.modelDetail = static_cast<uint32_t>(state.range(0));
    // Each iteration times one Load and its Unload. A failed load stops the run with an error.
    for (auto _ : state)
    {
        if (!content.Load(options, hooks))
        {
            state.SkipWithError("the demo circuit does not load");
            return;
        }
        content.Unload();
    }
}
}  // namespace

// The arguments are {model detail, riders}: a full field at detail 2 and at detail 0, and a single
// rider at detail 2, timed by the whole process's CPU time.
BENCHMARK(LoadDemoCircuit)
    ->Args({2, 25})
    ->Args({0, 25})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_MAIN();
