// Preloaded into the game by bench_startup: notes when the first frame that shows something
// (not all black) reaches the screen, writes to the descriptor named by ZARVO_BENCH_FRAME_FD
// one line of text: that moment (CLOCK_MONOTONIC, nanoseconds), the processor time the game
// had used by then (nanoseconds, all its threads) and the number of shared objects it had
// mapped (this one not counted); then it asks the game to end as Ctrl+C does, with SDL's quit
// event, which reaches the game whether or not SIGINT is ignored. It wraps the SDL calls that
// show a frame, through a renderer or through the window's surface, and changes nothing they do.

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
bool g_frameHasPicture = false;
bool g_reported = false;

bool ShowsSomething(SDL_Texture* texture, const void* pixels, int pitchBytes)
{
    int width = 0;
    int height = 0;
    if (pixels == nullptr || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0)
    {
        return false;
    }
    const auto* rows = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
    {
        const auto* row =
            reinterpret_cast<const uint16_t*>(rows + static_cast<size_t>(y) * pitchBytes);
        for (int x = 0; x < width; ++x)
        {
            if (row[x] != 0)
            {
                return true;
            }
        }
    }
    return false;
}

bool SurfaceShowsSomething(SDL_Window* window)
{
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4)
    {
        return false;
    }
    for (int y = 0; y < surface->h; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
        {
            if ((row[x] & 0xFFFFFF) != 0)
            {
                return true;
            }
        }
    }
    return false;
}

long long Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Every object the loader lists that has a file name: the libraries and the loader itself.
int SharedObjects()
{
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* counted)
        {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
            {
                ++*static_cast<int*>(counted);
            }
            return 0;
        },
        &count);
    return count - 1;
}

void Report()
{
    const long long now = Nanoseconds(CLOCK_MONOTONIC);
    const long long processor = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const char* descriptor = std::getenv("ZARVO_BENCH_FRAME_FD");
    if (descriptor != nullptr)
    {
        char line[64];
        const int length =
            std::snprintf(line, sizeof line, "%lld %lld %d\n", now, processor, SharedObjects());
        if (write(std::atoi(descriptor), line, static_cast<size_t>(length)) != length)
        {
            std::perror("first frame");
        }
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) != 1)
    {
        std::fprintf(stderr, "first frame: %s\n", SDL_GetError());
    }
}

void ReportWhenShowing(SDL_Window* window)
{
    if (!g_reported && SurfaceShowsSomething(window))
    {
        g_reported = true;
        Report();
    }
}
}  // namespace

extern "C" int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels,
                                 int pitch)
{
    using Update = int (*)(SDL_Texture*, const SDL_Rect*, const void*, int);
    static const auto next = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateTexture"));
    g_frameHasPicture = g_frameHasPicture || ShowsSomething(texture, pixels, pitch);
    return next(texture, rect, pixels, pitch);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer)
{
    using Present = void (*)(SDL_Renderer*);
    static const auto next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    next(renderer);
    if (g_frameHasPicture && !g_reported)
    {
        g_reported = true;
        Report();
    }
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const auto next =
        reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    const int result = next(window, rects, count);
    ReportWhenShowing(window);
    return result;
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window)
{
    using Update = int (*)(SDL_Window*);
    static const auto next = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = next(window);
    ReportWhenShowing(window);
    return result;
}
