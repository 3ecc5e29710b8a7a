/*
 * Draws the picture into the window's own surface with the processor: each changed part is mapped
 * to a window rectangle, widened to 8-bit channels through SDL_ConvertPixels, scaled into the
 * locked surface, and only those rectangles are handed to SDL. ShowAgain remembers the surface's
 * size; when Show finds a different one, it redraws the whole window instead of the parts.
 */
#include "platform/sdl/SurfacePresenter.h"

#include <SDL.h>

#include <algorithm>

namespace
{
int ShiftOf(uint32_t mask)
{
    int shift = 0;
    // Counts the zero bits below the mask's lowest set bit: 0x00FF0000 gives 16, and an empty mask
    // gives 0.
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

PixelTarget TargetOf(const SDL_Surface& surface)
{
    return {static_cast<uint32_t*>(surface.pixels), surface.pitch, ShiftOf(surface.format->Rmask),
            ShiftOf(surface.format->Gmask), ShiftOf(surface.format->Bmask)};
}

// Whether the surface's pixels are 32-bit with 8-bit channels, as the scaler writes them.
bool TakesScaledPixels(const SDL_Surface& surface)
{
    const SDL_PixelFormat& format = *surface.format;
    // A channel takes 8 bits when its mask, moved down to bit 0, is exactly 0xFF: 0x0000FF00
    // passes, while a 5-bit 0xF800 moves down to 0x1F and fails.
    const auto eightBits = [](uint32_t mask) { return mask >> ShiftOf(mask) == 0xFF; };
    return format.BytesPerPixel == 4 && eightBits(format.Rmask) && eightBits(format.Gmask) &&
           eightBits(format.Bmask);
}
}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::Create(SDL_Window* window)
{
    std::unique_ptr<SurfacePresenter> presenter(new SurfacePresenter(window));
    SDL_Surface* surface = presenter->Surface();
    if (surface == nullptr || !TakesScaledPixels(*surface))
    {
        return nullptr;
    }
    return presenter;
}

RgbPicture SurfacePresenter::Widen(const FrameView& picture, const PixelRect& part)
{
    // The buffer spans the whole picture so that each part lands at its own position; resize keeps
    // what earlier calls converted.
    rgb_.resize(static_cast<size_t>(picture.width) * picture.height);
    // One pixel beyond the part on every side is converted too, clamped to the picture: part {0,
    // 0, 8, 8} of a 320x200 picture converts columns and rows 0 through 8.
    const int left = std::max(part.left - 1, 0);
    const int top = std::max(part.top - 1, 0);
    const int right = std::min(part.right + 1, picture.width);
    const int bottom = std::min(part.bottom + 1, picture.height);
    const auto* source = reinterpret_cast<const uint8_t*>(picture.pixels) +
                         static_cast<size_t>(top) * picture.pitchBytes + left * sizeof(uint16_t);
    uint32_t* target = rgb_.data() + static_cast<size_t>(top) * picture.width + left;
    SDL_ConvertPixels(right - left, bottom - top, SDL_PIXELFORMAT_RGB565, source,
                      picture.pitchBytes, SDL_PIXELFORMAT_RGB888, target,
                      picture.width * static_cast<int>(sizeof(uint32_t)));
    return {rgb_.data(), picture.width, picture.height, picture.width};
}

SDL_Surface* SurfacePresenter::Surface()
{
    // SDL makes a new surface after the window changed its size.
    return SDL_GetWindowSurface(window_);
}

bool SurfacePresenter::Show(const FrameView& picture, std::span<const PixelRect> changed)
{
    SDL_Surface* surface = Surface();
    if (surface == nullptr)
    {
        return false;
    }
    // The surface's size differs from the one ShowAgain last drew (or it never drew), so its
    // contents are unknown and the whole window is drawn instead of the parts.
    if (surface->w != surfaceWidth_ || surface->h != surfaceHeight_)
    {
        ShowAgain(picture);
        return true;
    }
    const PictureArea area = AreaIn(surface->w, surface->h);
    const PixelTarget target = TargetOf(*surface);
    std::vector<SDL_Rect> drawn;
    drawn.reserve(changed.size());
    SDL_LockSurface(surface);
    for (const PixelRect& part : changed)
    {
        const PixelRect rect = WindowRectOf(part, area, picture.width, picture.height);
        ScalePicture(Widen(picture, part), area, target, rect);
        drawn.push_back({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
    }
    SDL_UnlockSurface(surface);
    // Only the rectangles drawn reach the display; with no changed parts none does.
    SDL_UpdateWindowSurfaceRects(window_, drawn.data(), static_cast<int>(drawn.size()));
    return true;
}

void SurfacePresenter::ShowAgain(const FrameView& picture)
{
    SDL_Surface* surface = Surface();
    if (surface == nullptr)
    {
        return;
    }
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    // Black first, so that everything outside the picture's area is black.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (picture.pixels != nullptr)
    {
        const PictureArea area = AreaIn(surface->w, surface->h);
        SDL_LockSurface(surface);
        ScalePicture(Widen(picture, {0, 0, picture.width, picture.height}), area,
                     TargetOf(*surface),
                     {area.x, area.y, area.x + area.width, area.y + area.height});
        SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(window_);
}
