#pragma once

// Shows the game's picture in the window, scaled as large as it fits with its aspect kept and
// black around it (PictureArea). Two ways: through SDL's renderer where it draws on a graphics
// card, and into the window's own surface by the processor where the renderer would only
// emulate a card in software, which costs far more than one scaled drawing of what changed.

#include <memory>
#include <span>

#include "platform/Platform.h"
#include "platform/sdl/PictureArea.h"

struct SDL_Window;

class WindowPresenter
{
public:
    virtual ~WindowPresenter() = default;

    // The picture of pictureWidth x pictureHeight pixels fills the same area whatever the
    // size of the frames shown in it.
    void SetPictureSize(int pictureWidth, int pictureHeight)
    {
        pictureWidth_ = pictureWidth;
        pictureHeight_ = pictureHeight;
    }

    // Shows the picture, of which only the parts given (picture pixels) changed since the
    // last picture shown; false when it could not be taken.
    virtual bool Show(const FrameView& picture, std::span<const PixelRect> changed) = 0;
    // Draws the whole window again with the last picture (black without one): after it was
    // exposed or changed its size.
    virtual void ShowAgain(const FrameView& picture) = 0;

protected:
    PictureArea AreaIn(int outputWidth, int outputHeight) const
    {
        return FitPicture(outputWidth, outputHeight, pictureWidth_, pictureHeight_);
    }

private:
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

// The cheaper way the window offers; null (with SDL's error reported) when it offers none.
std::unique_ptr<WindowPresenter> CreateWindowPresenter(SDL_Window* window);
