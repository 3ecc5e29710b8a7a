/*
 * Loads one of three kit pictures into a single memory texture through the render device,
 * reloading into that same texture once one exists.
 */
#include "framework/FrameKit.h"

#include <array>

#include "app/device/RenderDevice.h"

namespace
{
constexpr std::array<const char*, FrameKit::kLooks> kKitPictures = {
    "MainMenu/rahmenbausatz.bmp", "MainMenu/rahmenbausatz2.bmp", "MainMenu/rahmenbausatz3.bmp"};
}

FrameKit g_frameKit;

FrameKit::~FrameKit()
{
    Free();
}

void FrameKit::Select(int32_t look)
{
    if (look < 0 || look >= kLooks || (look == look_ && picture_ != nullptr))
    {
        return;
    }
    if (picture_ != nullptr)
    {
        g_renderDevice.ReLoadMemoryTexture(kKitPictures[look], &picture_);
    }
    else
    {
        g_renderDevice.LoadMemoryTexture(kKitPictures[look], &picture_);
    }
    // A failed load sets look_ to -1, so asking for the same look again retries.
    look_ = picture_ != nullptr ? look : -1;
}

void FrameKit::Free()
{
    if (picture_ != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&picture_);
    }
    look_ = -1;
}
