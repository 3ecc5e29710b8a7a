/*
 * Keeps the latest picture in a streaming RGB565 texture with linear filtering. Each draw clears
 * the output to black and stretches the texture into the area AreaIn gives. Show uploads the whole
 * picture and ignores the changed rectangles. ShowAgain redraws only from the texture it already
 * holds.
 */
#include "platform/sdl/RendererPresenter.h"

#include <SDL.h>

#include <cstdio>

RendererPresenter::~RendererPresenter()
{
    // The texture goes first, while the renderer that made it still exists.
    if (texture_ != nullptr)
    {
        SDL_DestroyTexture(texture_);
    }
    SDL_DestroyRenderer(renderer_);
}

bool RendererPresenter::Show(const FrameView& picture, std::span<const PixelRect> /*changed*/)
{
    if (!PrepareTexture(picture.width, picture.height))
    {
        return false;
    }
    // A null rectangle uploads the whole texture, using the frame's pitch in bytes.
    if (SDL_UpdateTexture(texture_, nullptr, picture.pixels, picture.pitchBytes) != 0)
    {
        std::fprintf(stderr, "Zarvo: cannot take the picture: %s\n", SDL_GetError());
        return false;
    }
    Draw();
    return true;
}

void RendererPresenter::ShowAgain(const FrameView& /*picture: the texture holds it*/)
{
    Draw();
}

bool RendererPresenter::PrepareTexture(int width, int height)
{
    // A texture of the same size is reused; a new size recreates it.
    if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_)
    {
        return true;
    }
    if (texture_ != nullptr)
    {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (texture_ == nullptr)
    {
        std::fprintf(stderr, "Zarvo: cannot hold the picture: %s\n", SDL_GetError());
        // With texture_ null, the next call tries to create it again.
        textureWidth_ = 0;
        textureHeight_ = 0;
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    textureWidth_ = width;
    textureHeight_ = height;
    return true;
}

void RendererPresenter::Draw()
{
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    // Until a picture has been taken, the output shows only black.
    if (texture_ != nullptr)
    {
        int outputWidth = 0;
        int outputHeight = 0;
        // The area is fitted to the renderer's output size, not taken from the window.
        SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
        const PictureArea area = AreaIn(outputWidth, outputHeight);
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}
