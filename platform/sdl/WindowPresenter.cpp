/*
 * Chooses how the window is drawn: a renderer that draws on a graphics card first, then the
 * window's own surface, and a renderer of any kind as a last resort.
 */
#include "platform/sdl/WindowPresenter.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/sdl/RendererPresenter.h"
#include "platform/sdl/SurfacePresenter.h"

namespace
{
// SDL's own software renderer, or OpenGL that the processor emulates where there is no
// graphics card (Mesa's rasterizers).
bool DrawsInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0)
    {
        return true;
    }
    // Only OpenGL renderers with a current context can be asked which rasterizer runs them; any
    // other renderer not flagged as software counts as hardware.
    if (!std::string_view(info.name).starts_with("opengl") || SDL_GL_GetCurrentContext() == nullptr)
    {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString is looked up through SDL at run time rather than linked; without it the renderer
    // counts as hardware.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr)
    {
        return false;
    }
    const std::string_view glRenderer(reinterpret_cast<const char*>(name));
    constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                           "Software Rasterizer"};
    for (const std::string_view software : kSoftware)
    {
        if (glRenderer.find(software) != std::string_view::npos)
        {
            return true;
        }
    }
    return false;
}

SDL_Renderer* CreateRenderer(SDL_Window* window)
{
    // In step with the display's retrace; SDL keeps to it by waiting where the driver cannot.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without vsync when the driver refuses it.
    return renderer != nullptr ? renderer : SDL_CreateRenderer(window, -1, 0);
}
}  // namespace

std::unique_ptr<WindowPresenter> CreateWindowPresenter(SDL_Window* window)
{
    SDL_Renderer* renderer = CreateRenderer(window);
    if (renderer != nullptr && !DrawsInSoftware(renderer))
    {
        return std::make_unique<RendererPresenter>(renderer);
    }
    if (renderer != nullptr)
    {
        // Destroyed before the window's surface is asked for, so the surface way starts on a
        // window without a renderer.
        SDL_DestroyRenderer(renderer);
    }
    if (std::unique_ptr<SurfacePresenter> surface = SurfacePresenter::Create(window))
    {
        return surface;
    }
    // The surface could not be used either, so a renderer is taken even if it draws in software.
    renderer = CreateRenderer(window);
    if (renderer == nullptr)
    {
        std::fprintf(stderr, "Zarvo: cannot draw into the window: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<RendererPresenter>(renderer);
}
