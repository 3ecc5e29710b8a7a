#pragma once

// The picture the window shows, kept so that the next frame can tell which of its parts
// differ: a screen that stands still presents the same picture again and again, and a menu
// changes a flag or a cursor in it, so the window redraws only those parts. Parts are bands
// of rows, each narrowed to the columns that changed in it and joined with the band above when
// that adds little; rows of padding never count.

#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/PictureArea.h"

class ShownPicture
{
public:
    static constexpr int kBandRows = 16;

    // Keeps the frame as the shown picture and returns its parts that changed: none for the
    // same picture, the whole of it when none of its size was shown.
    std::vector<PixelRect> Take(const FrameView& frame);
    // Empty (no pixels) while none is shown.
    FrameView View() const;
    // What the window shows is lost: the next frame counts as changed everywhere.
    void Forget();

private:
    std::vector<uint16_t> pixels_;  // rows without padding
    int width_ = 0;
    int height_ = 0;
};
