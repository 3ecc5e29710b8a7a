/*
 * Counts the wipe in 256ths: each Draw adds 82, and the count's whole part is how far the wipe has
 * reached.
 */
#include "framework/ScreenTransition.h"

#include <algorithm>

#include "app/device/RenderDevice.h"

namespace
{
constexpr int32_t kRows = 480 / ScreenTransition::kTileHeight;
}

void ScreenTransition::Start()
{
    running_ = true;
    counter_ = kStartCounter;
}

bool ScreenTransition::Draw()
{
    if (!running_)
    {
        return false;
    }
    counter_ += kStepCounter;
    if (counter_ > kEndCounter)
    {
        running_ = false;
        return false;
    }
    const int32_t reached = counter_ / 256;
    g_renderDevice.SetClipRect(0, 0, 640, 480);
    for (int32_t row = 0; row < kRows; ++row)
    {
        // Row r gets reached - r tiles, up to 8, and rows below the front get none; the first step
        // (338) draws one tile.
        const int32_t tiles = std::min(reached - row, kTilesPerRow);
        for (int32_t tile = 0; tile < tiles; ++tile)
        {
            g_renderDevice.DrawRect(-1, tile * kTileWidth, row * kTileHeight, kTileWidth,
                                    kTileHeight, 0.0f, 0.0f, 1.0f, 1.0f, kAlpha, 0.0f);
        }
    }
    return true;
}
