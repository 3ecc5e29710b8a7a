#pragma once

// The picture scaled by the processor into the window's own surface, of which only the parts
// that changed are drawn and handed to the display.

#include <cstdint>
#include <vector>

#include "platform/sdl/PictureScaler.h"
#include "platform/sdl/WindowPresenter.h"

struct SDL_Surface;

class SurfacePresenter final : public WindowPresenter
{
public:
    // Null when the window has no surface of 32-bit pixels.
    static std::unique_ptr<SurfacePresenter> Create(SDL_Window* window);

    bool Show(const FrameView& picture, std::span<const PixelRect> changed) override;
    void ShowAgain(const FrameView& picture) override;

private:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
    // The window's surface as it is now; null when it has none.
    SDL_Surface* Surface();
    // Takes a part of the picture into its copy with 8-bit channels, widened as SDL widens them
    // for a graphics card, so that both ways show the same colours.
    RgbPicture Widen(const FrameView& picture, const PixelRect& part);

    SDL_Window* window_;
    std::vector<uint32_t> rgb_;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
};
