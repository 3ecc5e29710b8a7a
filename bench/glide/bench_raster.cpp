// Frames per second of the reference scene through our board and, when it is built in, through
// Mesa's off-screen renderer, measured in the same run with the same work on both sides (the
// same blend state, the same number of drawing threads, inside the process's CPU mask): once on
// one thread of one processor, once on every processor of the mask. The two renderers take
// turns, some 50 ms of frames each, for the given time (default 2 s each), and the ratios are
// the medians of the rounds' ratios, by wall and by processor time (on one thread also over the
// rounds the machine did not disturb), with their spread; the two runs' side by side at the end.
//
//   bench_raster [--seconds S] [--images DIR] [--spans one-pixel|four-wide|eight-wide]
//                [--filter bilinear|point]
//
// --spans has our board draw with those span routines (default: the fastest this processor runs).
// --images writes each renderer's last all-core frame as a BMP into DIR, to compare the
// pictures. Each measurement runs in a child process of its own, as llvmpipe reads its thread
// count (LP_NUM_THREADS) once per process.

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/AlternatingRounds.h"
#include "glide/GlideOptions.h"
#include "glide/WorkerPool.h"
#include "tests/glide/support/GlideSceneRenderer.h"
#include "tests/glide/support/ReferenceScene.h"
#ifdef ZARVO_HAVE_OSMESA
#include "bench/glide/MesaSceneRenderer.h"
#endif

namespace
{

constexpr int kMinRounds = 10;

struct Options
{
    double seconds = 2.0;
    std::string imageFolder;
    GlideSpanRoutines spans = GlideSpanRoutines::Fastest;
    bool bilinear = true;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--seconds") == 0)
        {
            options.seconds = std::atof(argv[i + 1]);
        }
        else if (std::strcmp(argv[i], "--images") == 0)
        {
            options.imageFolder = argv[i + 1];
        }
        else if (std::strcmp(argv[i], "--spans") == 0)
        {
            const std::string name = argv[i + 1];
            options.spans = name == "one-pixel"    ? GlideSpanRoutines::OnePixel
                            : name == "four-wide"  ? GlideSpanRoutines::FourWide
                            : name == "eight-wide" ? GlideSpanRoutines::EightWide
                                                   : GlideSpanRoutines::Fastest;
        }
        else if (std::strcmp(argv[i], "--filter") == 0)
        {
            options.bilinear = std::strcmp(argv[i + 1], "point") != 0;
        }
    }
    return options;
}

// Frames of one renderer's turn: some 50 ms of them, at least one.
int FramesPerTurn(SceneRenderer& renderer)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kTrialFrames = 5;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kTrialFrames; ++i)
    {
        renderer.DrawFrame();
    }
    const double frameSeconds =
        std::chrono::duration<double>(Clock::now() - start).count() / kTrialFrames;
    return std::max(1, static_cast<int>(0.05 / frameSeconds));
}

void WriteBmp(const std::string& path, const uint16_t* pixels, int pitchPixels)
{
    const int width = ReferenceScene::kWidth;
    const int height = ReferenceScene::kHeight;
    const int rowBytes = width * 3;
    std::vector<uint8_t> file(54 + static_cast<size_t>(rowBytes) * height, 0);
    const auto put = [&file](size_t at, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
        {
            file[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* out = &file[54 + static_cast<size_t>(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x)
        {
            const uint16_t p = pixels[static_cast<size_t>(y) * pitchPixels + x];
            *out++ = static_cast<uint8_t>((p & 0x1F) << 3);
            *out++ = static_cast<uint8_t>(((p >> 5) & 0x3F) << 2);
            *out++ = static_cast<uint8_t>((p >> 11) << 3);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// What a child reports: the rounds' ratios of glide over mesa.
struct Comparison
{
    RatioSpread wall;
    RatioSpread undisturbedWall;
    RatioSpread processor;
};

// Draws with both renderers in turn (with ours alone when Mesa is not built in) and prints
// their rates; the images of the run go to imageFolder when it is not empty.
std::optional<Comparison> MeasureRenderers(const Options& options, int threads,
                                           const std::string& imageFolder)
{
    GlideOptions board;
    board.threads = threads;
    board.spanRoutines = options.spans;
    SetGlideOptions(board);
    ReferenceScene scene = MakeReferenceScene();
    scene.bilinear = options.bilinear;
    std::vector<std::unique_ptr<SceneRenderer>> renderers;
    renderers.push_back(MakeGlideRenderer(scene));
#ifdef ZARVO_HAVE_OSMESA
    renderers.push_back(MakeMesaRenderer(scene));
#endif
    std::vector<int> frames;
    std::vector<std::function<void()>> turns;
    for (const auto& renderer : renderers)
    {
        frames.push_back(FramesPerTurn(*renderer));
        turns.emplace_back(
            [&renderer, count = frames.back()]
            {
                for (int i = 0; i < count; ++i)
                {
                    renderer->DrawFrame();
                }
            });
    }
    // Alone, ours takes turns with nothing.
    const AlternatingRounds rounds = TimeAlternately(
        turns[0], turns.size() > 1 ? turns[1] : [] {}, options.seconds, kMinRounds);
    const double walls[] = {rounds.MedianWallA(), rounds.MedianWallB()};
    const double processors[] = {rounds.MedianProcessorA(), rounds.MedianProcessorB()};
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        const double wall = frames[i] / walls[i];
        std::printf("  %-40s %7.1f frames/s %7.3f ms a frame, %7.1f per processor second\n",
                    renderers[i]->Name(), wall, 1000.0 / wall, frames[i] / processors[i]);
        if (!imageFolder.empty())
        {
            int pitch = 0;
            const uint16_t* pixels = renderers[i]->Pixels(pitch);
            WriteBmp(imageFolder + "/" + std::to_string(i + 1) + ".bmp", pixels, pitch);
        }
    }
    std::fflush(stdout);
    if (renderers.size() < 2)
    {
        return std::nullopt;
    }
    return Comparison{rounds.WallRatio(frames[0], frames[1]),
                      rounds.UndisturbedWallRatio(frames[0], frames[1]),
                      rounds.ProcessorRatio(frames[0], frames[1])};
}

// The first processor of the process's mask.
cpu_set_t FirstProcessor()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    sched_getaffinity(0, sizeof mask, &mask);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &mask))
        {
            CPU_SET(cpu, &one);
            break;
        }
    }
    return one;
}

// Runs the measurement in a child process: pinned to one processor with one thread on each
// side, or with `threads` on each side inside the mask. Returns the comparison (nothing when Mesa
// is not built in); false when the child failed.
bool MeasureInChild(const Options& options, bool singleProcessor, int threads,
                    const std::string& imageFolder, std::optional<Comparison>& comparison)
{
    int channel[2];
    if (pipe(channel) != 0)
    {
        return false;
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        if (singleProcessor)
        {
            const cpu_set_t one = FirstProcessor();
            sched_setaffinity(0, sizeof one, &one);
        }
        // llvmpipe's 0 draws on the calling thread alone, as our 1 does.
        setenv("LP_NUM_THREADS", std::to_string(threads > 1 ? threads : 0).c_str(), 1);
        const std::optional<Comparison> result = MeasureRenderers(options, threads, imageFolder);
        const Comparison none{};
        const Comparison& sent = result ? *result : none;
        const bool written = write(channel[1], &sent, sizeof sent) == sizeof sent;
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    Comparison received{};
    const ssize_t got = child > 0 ? read(channel[0], &received, sizeof received) : -1;
    close(channel[0]);
    int status = 1;
    if (child > 0)
    {
        waitpid(child, &status, 0);
    }
    if (got != sizeof received || status != 0)
    {
        return false;
    }
    comparison = received.wall.rounds > 0 ? std::optional<Comparison>(received) : std::nullopt;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    const int processors = glide::UsableProcessors();
    std::printf(
        "reference scene: %d x %d, %zu quads in 3 layers, %s, fogged, "
        "source-over blended, depth-tested\n",
        ReferenceScene::kWidth, ReferenceScene::kHeight, MakeReferenceScene().quads.size(),
        options.bilinear ? "bilinear" : "point-sampled");
    std::printf("medians of turns of some 50 ms each, %.1f s a renderer:\n", options.seconds);
    std::printf("one thread on one processor:\n");
    std::fflush(stdout);
    std::optional<Comparison> single;
    std::optional<Comparison> all;
    const bool singleMeasured = MeasureInChild(options, true, 1, "", single);
    std::printf("%d threads on the %d processors of the CPU mask:\n", processors, processors);
    std::fflush(stdout);
    const bool allMeasured = MeasureInChild(options, false, processors, options.imageFolder, all);
    if (!singleMeasured || !allMeasured)
    {
        std::printf("a measurement failed\n");
        return 1;
    }
    if (!single || !all)
    {
        std::printf("(Mesa's off-screen renderer was not found at build time)\n");
        return 0;
    }
    // Both ratios of the run side by side.
    std::printf("glide / mesa        %-50s %d threads\n", "one thread", processors);
    std::printf("  by wall time      %-50s %s\n", single->wall.Text().c_str(),
                all->wall.Text().c_str());
    std::printf("  by processor time %-50s %s\n", single->processor.Text().c_str(),
                all->processor.Text().c_str());
    std::printf("  undisturbed       %s\n", single->undisturbedWall.Text().c_str());
    return 0;
}
