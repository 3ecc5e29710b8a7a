#pragma once

// Where the game's fixed-size picture lies in a window of another size: scaled as large as
// it fits with its aspect kept, centred, the rest left black. Drawing and the mouse both go
// through this, so a click lands on the pixel it points at.

#include <algorithm>
#include <cstdint>

#include "platform/Platform.h"

struct PictureArea
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Right and bottom are exclusive.
struct PixelRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PixelRect&) const = default;
};

constexpr PictureArea FitPicture(int outerWidth, int outerHeight, int pictureWidth,
                                 int pictureHeight)
{
    if (outerWidth <= 0 || outerHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
    {
        return {};
    }
    PictureArea area;
    if (int64_t{outerWidth} * pictureHeight <= int64_t{outerHeight} * pictureWidth)
    {
        area.width = outerWidth;
        area.height = static_cast<int>(int64_t{outerWidth} * pictureHeight / pictureWidth);
    }
    else
    {
        area.height = outerHeight;
        area.width = static_cast<int>(int64_t{outerHeight} * pictureWidth / pictureHeight);
    }
    area.x = (outerWidth - area.width) / 2;
    area.y = (outerHeight - area.height) / 2;
    return area;
}

// A point of the window as a picture pixel; points on the black borders clamp to the edge.
constexpr PicturePoint WindowToPicture(int windowX, int windowY, const PictureArea& area,
                                       int pictureWidth, int pictureHeight)
{
    if (area.width <= 0 || area.height <= 0)
    {
        return {};
    }
    const auto scale = [](int offset, int areaSize, int pictureSize)
    {
        // Border points clamp to the area's edge first, so they land on the edge pixels.
        const int64_t inside = std::clamp<int64_t>(offset, 0, areaSize - 1);
        return static_cast<int>(inside * pictureSize / areaSize);
    };
    return {scale(windowX - area.x, area.width, pictureWidth),
            scale(windowY - area.y, area.height, pictureHeight)};
}

// The window pixels whose filtered colour a rectangle of the picture reaches: the rectangle
// scaled into the area, widened by a picture pixel on each side for the neighbours that
// filtering blends in (and a window pixel for rounding), and clipped to the area.
constexpr PixelRect WindowRectOf(const PixelRect& rect, const PictureArea& area, int pictureWidth,
                                 int pictureHeight)
{
    if (area.width <= 0 || area.height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
    {
        return {};
    }
    const auto low = [](int position, int areaSize, int pictureSize)
    {
        const int64_t start = (int64_t{position} - 1) * areaSize / pictureSize - 1;
        return static_cast<int>(std::max<int64_t>(start, 0));
    };
    const auto high = [](int position, int areaSize, int pictureSize)
    {
        const int64_t end = std::min<int64_t>(position + 1, pictureSize);
        return static_cast<int>((end * areaSize + pictureSize - 1) / pictureSize);
    };
    return {area.x + low(rect.left, area.width, pictureWidth),
            area.y + low(rect.top, area.height, pictureHeight),
            area.x + high(rect.right, area.width, pictureWidth),
            area.y + high(rect.bottom, area.height, pictureHeight)};
}
