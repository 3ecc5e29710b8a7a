// A whole race frame on the demo circuit at 640 x 480 with 26 riders, through the render
// library as the game binds it: the simulation's steps due at 60 frames a second, the view
// (channels, poses, camera, shadows, dust and spray meshes, particles) and the drawing of the
// world, split by stage; in fine weather and in the rain, whose spray fills the particles. The
// rasterizer uses every processor; for one core run the program under `taskset -c 0`. Goal: at
// least 60 frames a second on one core and 240 on all.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/RiderLiveries.h"
#include "app/settings/MenuState.h"
#include "app/window/OutputWindow.h"
#include "content/RaceContent.h"
#include "content/RaceContentHooks.h"
#include "core/archive/CprArchive.h"
#include "core/files/FileSystem.h"
#include "core/util/RuntimeRandom.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "race/HeadlessRaceServices.h"
#include "race/RaceContext.h"
#include "race/RaceSim.h"
#include "sound/SoundManager.h"
#include "tests/content/DemoRaceStage.h"
#include "view/camera/RaceCamera.h"
#include "view/race/EffectMeshes.h"
#include "view/race/GroundQuads.h"
#include "view/race/ParticleTable.h"

namespace
{
// The field size used everywhere in this benchmark: the race setup, each simulation tick, the pose
// update and `Field()`, which trims the bike array to this many records.
constexpr uint32_t kRiders = 26;
// Each `Simulate` call advances the race clock by this many milliseconds. Poses, camera and
// particles get the same step as 0.017 s.
constexpr uint32_t kFrameMs = 17;  // 60 frames a second

// The demo race loaded on the render library's 640 x 480 screen.
// The simulation's particles into the view's table, as the game hands them over.
class ParticleServices : public HeadlessRaceServices
{
public:
    // The stage keeps only references to the particle table and the bike array. In `FrameStage`,
    // `services_` is declared after `particles_`, so it is destroyed first and never outlives the
    // table it writes to.
    ParticleServices(ParticleTable& particles, std::span<const BikeRecord> bikes)
        : particles_(particles), bikes_(bikes)
    {
    }
    void EmitParticle(RaceParticle kind, uint32_t rider, float x, float y, float z,
                      float size) override
    {
        // The rider number indexes the bike span directly, so it must be below the span's size.
        // The particle carries that bike's `course` value into the table.
        particles_.Emit(kind, x, y, z, size, bikes_[rider].course);
    }

private:
    ParticleTable& particles_;
    std::span<const BikeRecord> bikes_;
};

// The constructor loads and wires everything; `Ready` tells whether that worked. Once ready, each
// frame is `Simulate`, then `View`, then `Draw`. The view reads the simulation's channels and bike
// records, and the draw shows what the view placed.
class FrameStage
{
public:
    explicit FrameStage(Weather weather)
        : folder_(std::filesystem::temp_directory_path() / "zarvo-bench-race-frame"),
          weather_(weather)
    {
        // The folder must exist before `Mount` writes the archive files into it and before
        // `RaceContext` is given a path inside it.
        std::filesystem::create_directories(folder_);
        // Each presented frame is captured (600 KB): keeping them all measured the memory
        // system, not the frame.
        platform_.LimitCapturedFrames(1);
        g_soundEnabled.store(false);
        FillDefaultLiveries();
        window_.Create(640, 480);
        g_renderDevice.InitHardware(ZARVO_RENDER_LIBRARY);
        const ScreenMode mode{640, 480, 16, 60, 0};
        g_renderDevice.InitScreen(window_.RenderTarget(), 0, "", &mode);
        g_renderDevice.SetScreenSize(640, 480);
        std::string error;
        // The demo archives are built in a scratch folder. Each is then written as a file beside
        // the others and mounted into the global archive slot the game code reads.
        const DemoRaceArchives built = BuildDemoRaceArchives((folder_ / "scratch").string(), error);
        Mount("objects.cpr", built.objects, g_archiveObjects);
        Mount("textures.cpr", built.textures, g_archiveTextures);
        Mount("menu.cpr", built.menu, g_archiveMenu);
        Mount("data.cpr", built.data, g_archiveData);
        race_ = std::make_unique<RaceContext>((folder_ / "system.cpr").string());
        // `content_` is created even if `PrepareDemoRace` fails, so the destructor's
        // `content_->Unload()` always has an object. The `&&` skips `Load` when preparation
        // failed.
        ready_ = PrepareDemoRace(*race_, BikeClass::Class125, weather, kRiders);
        content_ = std::make_unique<RaceContent>(g_renderDevice, *race_);
        ready_ = ready_ && content_->Load(RaceContentOptions{}, hooks_);
        // On failure the simulation, services and camera stay unset. `RaceFrame` checks `Ready()`
        // and stops before any frame call, so they are never used.
        if (!ready_)
        {
            return;
        }
        // The random table is filled only after the content has loaded, from `RuntimeRand`. The
        // simulation receives it below through `SetRandomTable`.
        for (size_t i = 0; i < RandomTable::kStoredWords; ++i)
        {
            race_->randomTable.words[i] = static_cast<uint32_t>(RuntimeRand());
        }
        // Every rider in the field gets the same status value and is flagged as in the race, so
        // all 26 are simulated and viewed.
        for (uint32_t rider = 0; rider < kRiders; ++rider)
        {
            race_->bikes[rider].raceStatus = 8;
            race_->race.inRace[rider] = 1;
        }
        race_->race.riderCount = kRiders;
        const RaceScene& scene = content_->Scene();
        // The services are built only now because they need the loaded bike array. `ResetForRace`
        // must come before the setters that follow it.
        services_ = std::make_unique<ParticleServices>(particles_, race_->bikes);
        sim_.ResetForRace(*services_);
        sim_.SetParameters(scene.parameters);
        // A scene without ground passes null to the simulation rather than dereferencing an empty
        // optional.
        sim_.SetGround(scene.ground ? &*scene.ground : nullptr);
        sim_.SetRacingLine(&race_->race);
        sim_.SetRandomTable(race_->randomTable.words);
        sim_.SetRace(race_.get());
        // The particle table and the effect meshes attach to scene nodes. The destructor detaches
        // them before the content that owns those nodes is unloaded.
        particles_.Attach(scene.smokeClouds, scene.effects);
        meshes_.Attach(Field());
        camera_ = std::make_unique<RaceCamera>(*race_, settings_);
        camera_->SetViewNode(scene.root);
        camera_->SetChaseView();
        clock_.raceStartTick = 50;
    }
    // The teardown order is detach, unload, then release the device. The global archive pointers
    // are cleared here, in the body, before the `archives_` member that owns them is destroyed.
    ~FrameStage()
    {
        particles_.Detach();
        meshes_.Detach();
        content_->Unload();
        g_renderDevice.CleanUp();
        g_renderDevice.ShotDown();
        g_archiveObjects = g_archiveTextures = g_archiveMenu = g_archiveData = nullptr;
        std::filesystem::remove_all(folder_);
    }

    bool Ready() const { return ready_; }
    Weather Conditions() const { return weather_; }

    void Simulate()
    {
        clock_.frameClockMs += kFrameMs;
        sim_.Tick(race_->bikes, kRiders, 1, 0, clock_);
    }
    void View()
    {
        // The blend factor is the clock's position inside a 40 ms period. After three steps the
        // clock is 51 ms, so 51 % 40 = 11 and the factor is 11 / 40 = 0.275.
        InterpolateChannels(sim_.Channels(), static_cast<float>(clock_.frameClockMs % 40) / 40.0f);
        // `kNoRider` means no rider gets the player's treatment in the pose update or, below, in
        // the effect meshes.
        content_->RiderPoses().Update(race_->bikes, kRiders, kFrameMs / 1000.0f, RaceSim::kNoRider);
        camera_->Update(kFrameMs / 1000.0f);
        // The field of view is set from the camera's zoom only after the camera has updated for
        // this frame.
        g_renderDevice.SetFieldOfView(camera_->zoom, 1.0f);
        UpdateGroundQuads(Field());
        // The stage's weather decides which effect meshes are shown. In the rain this is where
        // spray appears.
        meshes_.Update(Field(), weather_, true, RaceSim::kNoRider);
        particles_.Update(kFrameMs / 1000.0f);
    }
    // `Draw` is static because it touches only the global render device. It clears, draws the
    // scene the view has placed, then presents.
    static void Draw()
    {
        g_renderDevice.ClearBuffer(3, 0xFF000000);
        g_renderDevice.DrawScene(0);
        g_renderDevice.Flip();
    }

private:
    std::span<const BikeRecord> Field() const { return std::span(race_->bikes).first(kRiders); }

    // `Mount` writes the bytes to a file in the stage folder and opens it as an archive.
    // `archives_` owns the archive; the global slot only points at it.
    void Mount(const std::string& name, const std::vector<uint8_t>& bytes, CprArchive*& slot)
    {
        const std::string path = (folder_ / name).string();
        files::ReplaceAtomically(path, bytes);
        archives_.push_back(std::make_unique<CprArchive>());
        archives_.back()->Open(path, true);
        slot = archives_.back().get();
    }

    // `folder_` is declared first because the constructor's body uses it. The constructor's
    // initializer list sets `folder_` before anything else runs.
    std::filesystem::path folder_;
    ScriptedPlatform platform_;
    // `installed_` is built from `platform_`, so it must be declared after it. It is then
    // destroyed before `platform_`.
    ScopedPlatform installed_{platform_};
    OutputWindow window_;
    std::vector<std::unique_ptr<CprArchive>> archives_;
    std::unique_ptr<RaceContext> race_;
    std::unique_ptr<RaceContent> content_;
    HeadlessRaceContentHooks hooks_;
    MenuState settings_;
    RaceSim sim_;
    std::unique_ptr<RaceCamera> camera_;
    RaceClockWords clock_;
    ParticleTable particles_;
    EffectMeshes meshes_;
    std::unique_ptr<ParticleServices> services_;
    Weather weather_;
    bool ready_ = false;
};

// One race loaded at a time: the weather's own. It goes before the render library's state.
std::unique_ptr<FrameStage>& LoadedStage()
{
    // The stage lives across benchmark runs, so loading is not repeated for every run of the same
    // weather. `main` resets it before `benchmark::Shutdown`, while the render library's state is
    // still live.
    static std::unique_ptr<FrameStage> stage;
    return stage;
}

void RaceFrame(benchmark::State& state)
{
    std::unique_ptr<FrameStage>& loaded = LoadedStage();
    const auto weather = static_cast<Weather>(state.range(0));
    // A stage is reused only when it was built for the requested weather. Otherwise it is
    // replaced.
    if (!loaded || loaded->Conditions() != weather)
    {
        // The old stage is destroyed before the new one is built, so two stages never hold the
        // global render device and archive slots at once.
        loaded.reset();
        loaded = std::make_unique<FrameStage>(weather);
    }
    FrameStage& stage = *loaded;
    if (!stage.Ready())
    {
        state.SkipWithError("the demo race does not load");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::micro> simulate{};
    std::chrono::duration<double, std::micro> view{};
    std::chrono::duration<double, std::micro> draw{};
    // Three timestamps split each frame into simulation, view and draw time. The sums are divided
    // by the frame count after the loop.
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        stage.Simulate();
        const auto t1 = Clock::now();
        stage.View();
        const auto t2 = Clock::now();
        FrameStage::Draw();
        const auto t3 = Clock::now();
        simulate += t1 - t0;
        view += t2 - t1;
        draw += t3 - t2;
    }
    // Each per-stage counter is the average in microseconds per frame. `kIsRate` turns the frame
    // count into frames per second of the measured time.
    const auto frames = static_cast<double>(state.iterations());
    state.counters["simulation_us"] = simulate.count() / frames;
    state.counters["view_us"] = view.count() / frames;
    state.counters["render_us"] = draw.count() / frames;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
}  // namespace

// The argument is the `Weather` value. Real time is measured because the rasterizer works on every
// processor, which the main thread's CPU time would not show.
BENCHMARK(RaceFrame)
    ->ArgName("weather")
    ->Arg(static_cast<int64_t>(Weather::Fine))
    ->Arg(static_cast<int64_t>(Weather::Rain))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    LoadedStage().reset();
    benchmark::Shutdown();
    return 0;
}
