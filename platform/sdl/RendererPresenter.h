#pragma once

// The picture as a texture that SDL's renderer scales onto the window, in step with the
// display's retrace.

#include "platform/sdl/WindowPresenter.h"

struct SDL_Renderer;
struct SDL_Texture;

class RendererPresenter final : public WindowPresenter
{
public:
    // Takes the renderer over.
    explicit RendererPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RendererPresenter() override;
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    bool Show(const FrameView& picture, std::span<const PixelRect> changed) override;
    void ShowAgain(const FrameView& picture) override;

private:
    bool PrepareTexture(int width, int height);
    void Draw();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;  // the last picture
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};
