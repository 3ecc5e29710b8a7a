/*
 * Runs each menu drawing call once for every rectangle of the active repaint list, through
 * ForEachDirtyRect. Text and filled rectangles pass ExtraClip::Honoured, so they also keep to the
 * extra clip. Lines, bitmaps and texture rectangles pass Ignored. The text calls measure the text
 * after the loop and return its width even when no rectangle was drawn.
 */
#include "toolkit/ClippedDrawing.h"

#include "app/device/RenderDevice.h"
#include "toolkit/MenuClip.h"

namespace
{
// What the menus draw their lines with.
constexpr float kLineDepth = 90.0f;
// Passed as DrawLine's antialias argument.
constexpr int32_t kLineAntialiased = 1;
}  // namespace

void SetTextFont(GameFont* font)
{
    // Only the font changes; the first argument stays null.
    g_renderDevice.SetDrawTextVars(nullptr, font);
}

void FillRectClipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    // Corners become width and height; for example, (10, 20) to (30, 25) fills 20 x 5 pixels.
    ForEachDirtyRect(ExtraClip::Honoured,
                     [&] { g_renderDevice.FillSolidRect(x1, y1, x2 - x1, y2 - y1, colour); });
}

int32_t DrawTextClipped(int32_t x, int32_t y, const char* text, int32_t alignment)
{
    ForEachDirtyRect(ExtraClip::Honoured,
                     [&] { g_renderDevice.DrawTextScreen(x, y, text, alignment); });
    // The width comes from StrLen in the font last set by SetTextFont.
    return g_renderDevice.StrLen(text);
}

int32_t DrawColorTextClipped(int32_t x, int32_t y, uint32_t colour, const char* text,
                             int32_t alignment)
{
    ForEachDirtyRect(ExtraClip::Honoured,
                     [&] { g_renderDevice.DrawColorTextScreen(x, y, colour, text, alignment); });
    return g_renderDevice.StrLen(text);
}

void DrawLineClipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    ForEachDirtyRect(
        ExtraClip::Ignored,
        [&] { g_renderDevice.DrawLine(x1, y1, x2, y2, colour, kLineDepth, kLineAntialiased); });
}

void DrawBitmapClipped(Texture* bitmap, int32_t sourceX, int32_t sourceY, int32_t x, int32_t y,
                       int32_t width, int32_t height, int32_t flag)
{
    ForEachDirtyRect(ExtraClip::Ignored,
                     [&] {
                         g_renderDevice.DrawBitmapRect(bitmap, sourceX, sourceY, x, y, width,
                                                       height, flag, nullptr);
                     });
}

void DrawTextureRectClipped(int32_t texture, const ScreenRect& rect, const TextureArea& area,
                            int32_t alpha, float depth)
{
    ForEachDirtyRect(ExtraClip::Ignored,
                     [&]
                     {
                         // The rectangle's corners become width and height, as in FillRectClipped.
                         g_renderDevice.DrawRect(texture, rect.left, rect.top,
                                                 rect.right - rect.left, rect.bottom - rect.top,
                                                 area.u, area.v, area.du, area.dv, alpha, depth);
                     });
}
