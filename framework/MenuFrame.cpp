/*
 * Animates and draws the menus' frames: each frame opens by growing a scale from 0 to 1 and closes
 * by shrinking it back, and its size in tiles follows that scale. Open, Close and Reset keep a
 * count of visible frames, which AnimateMenuFrames also lowers when a closing frame vanishes.
 * AnimateMenuFrames runs each frame over the chain linked through next and adds changed areas to
 * both repaint lists; Draw then builds the border from tiles of g_frameKit's picture.
 */
#include "framework/MenuFrame.h"

#include <algorithm>

#include "app/device/DirtyRectList.h"
#include "framework/FrameKit.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr int32_t kTile = 16;
constexpr float kOpeningSpeed = 3.0f;
// A full open takes 1 / (4 x 3) s.
constexpr float kScaleRate = 4.0f;
// Slightly under 1, so a float step that lands a hair short of 1 still counts as fully open and
// snaps to 1.
constexpr float kFullyOpen = 0.99999f;
constexpr int32_t kFillAlpha = 170;
// The kit's bar keeps this far in from the tiles' outer edges; only the title tab reaches the
// top row.
constexpr int32_t kBarMargin = 4;

int32_t g_visibleFrames = 0;

void DrawTile(Texture* kit, int32_t sourceX, int32_t width, int32_t x, int32_t y)
{
    DrawBitmapClipped(kit, sourceX, 0, x, y, width, kTile, 1);
}

void DrawTileRun(Texture* kit, int32_t sourceX, int32_t count, int32_t x, int32_t y, int32_t dx,
                 int32_t dy)
{
    for (int32_t k = 0; k < count; ++k)
    {
        DrawTile(kit, sourceX, kTile, x + k * dx, y + k * dy);
    }
}
}  // namespace

void MenuFrame::Open(MenuFrame& frame, MenuFrame* linked, float speed)
{
    if (!frame.visible)
    {
        ++g_visibleFrames;
    }
    frame.speed = speed;
    frame.scale = 0.0f;
    frame.open = true;
    frame.visible = true;
    frame.fullyOpen = false;
    frame.currentWidth = 0;
    frame.currentHeight = 0;
    frame.linked = linked;
    if (linked != nullptr)
    {
        // The frame opened over is marked not open; Close sets it open again.
        linked->open = false;
    }
}

void MenuFrame::Close(MenuFrame& frame)
{
    frame.speed = -kOpeningSpeed;
    frame.open = false;
    frame.fullyOpen = false;
    if (frame.linked != nullptr)
    {
        frame.linked->open = true;
    }
}

void MenuFrame::Reset(MenuFrame& frame)
{
    if (frame.visible)
    {
        --g_visibleFrames;
    }
    frame.currentWidth = 0;
    frame.currentHeight = 0;
    frame.open = false;
    frame.visible = false;
    frame.fullyOpen = false;
    frame.scale = 0.0f;
}

int32_t MenuFrame::VisibleCount()
{
    return g_visibleFrames;
}

ScreenRect MenuFrameArea(const MenuFrame& frame, int32_t width, int32_t height)
{
    // A frame 10 tiles wide centred at x 320 has a half width of 80 + 48 and spans 192 to 448; the
    // margins are 48 above and 32 below.
    const int32_t halfWidth = width * kTile / 2 + 48;
    const int32_t halfHeight = height * kTile / 2;
    return {frame.centreX - halfWidth, frame.centreY - halfHeight - 48, frame.centreX + halfWidth,
            frame.centreY + halfHeight + 32};
}

ScreenRect MenuFrameCover(const MenuFrame& frame)
{
    const ScreenRect area = MenuFrameArea(frame, frame.currentWidth, frame.currentHeight);
    // Inset on the left, right and bottom but not the top, where the title tab reaches the edge.
    return {area.left + kBarMargin, area.top, area.right - kBarMargin, area.bottom - kBarMargin};
}

bool IsFrameOver(const MenuFrame& frame, const ScreenRect& area)
{
    if (!frame.visible)
    {
        return false;
    }
    // Uses the full size rather than the current one, so a frame still opening already counts as
    // over its final area.
    const ScreenRect panel = MenuFrameArea(frame, frame.width, frame.height);
    return panel.left < area.right && area.left < panel.right && panel.top < area.bottom &&
           area.top < panel.bottom;
}

void AnimateMenuFrames(DirtyRectList& first, DirtyRectList& second, MenuFrame* chain, float seconds)
{
    for (MenuFrame* frame = chain; frame != nullptr; frame = frame->next)
    {
        if (!frame->visible)
        {
            continue;
        }
        const float oldScale = frame->scale;
        // At speed 3 the scale gains 12 per second; Close's negative speed shrinks it at the same
        // rate.
        frame->scale += seconds * kScaleRate * frame->speed;
        if (frame->scale >= kFullyOpen)
        {
            frame->scale = 1.0f;
            frame->fullyOpen = true;
        }
        // A closing frame that passes 0 is hidden here and leaves the visible count.
        if (frame->scale < 0.0f)
        {
            frame->scale = 0.0f;
            frame->visible = false;
            --g_visibleFrames;
        }
        const int32_t oldWidth = frame->currentWidth;
        const int32_t oldHeight = frame->currentHeight;
        // Sizes truncate: a 10-tile frame at scale 0.45 is 4 tiles wide.
        frame->currentWidth = static_cast<int32_t>(static_cast<float>(frame->width) * frame->scale);
        frame->currentHeight =
            static_cast<int32_t>(static_cast<float>(frame->height) * frame->scale);
        // A fully open frame stays at scale 1 with the same sizes, so once settled it adds no
        // repaint area.
        if (frame->scale != oldScale || frame->currentWidth != oldWidth ||
            frame->currentHeight != oldHeight)
        {
            // The larger of the two sizes: a shrinking frame leaves its old area to repaint.
            const ScreenRect area = MenuFrameArea(*frame, std::max(oldWidth, frame->currentWidth),
                                                  std::max(oldHeight, frame->currentHeight));
            first.AddRect(area);
            second.AddRect(area);
            // The frame it opens over shows its contents only while it is not covered.
            if (frame->linked != nullptr && frame->linked->visible)
            {
                const ScreenRect under = MenuFrameArea(*frame->linked, frame->linked->currentWidth,
                                                       frame->linked->currentHeight);
                first.AddRect(under);
                second.AddRect(under);
            }
        }
    }
}

void MenuFrame::Draw(const MenuFrame& frame)
{
    const int32_t w = frame.currentWidth;
    const int32_t h = frame.currentHeight;
    const int32_t hw = w * kTile / 2;
    const int32_t hh = h * kTile / 2;
    const int32_t left = frame.centreX - hw - 48;
    const int32_t top = frame.centreY - hh - 48;
    const int32_t right = frame.centreX + hw + 16;
    const int32_t bottom = frame.centreY + hh;
    // The title tab shrinks with the frame: a title length of 6 in a width of 10, at a current
    // width of 5, gives 3 tiles. The width check avoids dividing by zero.
    const int32_t title = frame.width > 0 ? frame.titleLength * w / frame.width : 0;
    // With no title tiles the tab still takes 32 pixels; 3 tiles give (3 + 2) x 16 = 80.
    const int32_t titleWidth = title > 0 ? (title + 2) * kTile : 32;

    const ScreenRect fill{frame.centreX - hw - 40, frame.centreY - hh - 40, frame.centreX + hw + 40,
                          frame.centreY + hh + 24};
    // A translucent backdrop at alpha 170 under the tiles, reaching 40 pixels past the inner area
    // on three sides and 24 below it.
    DrawTextureRectClipped(-1, fill, TextureArea{}, kFillAlpha, 0.0f);

    Texture* kit = g_frameKit.Picture();
    DrawTile(kit, 0, 32, left, top);
    DrawTile(kit, 128, 32, left, top + 16);
    DrawTileRun(kit, 32, title, frame.centreX - hw - 16, top, kTile, 0);
    DrawTileRun(kit, 160, title, frame.centreX - hw - 16, top + 16, kTile, 0);
    DrawTile(kit, 48, 32, left + titleWidth, top);
    DrawTile(kit, 176, 32, left + titleWidth, top + 16);
    DrawTile(kit, 240, 32, left, top + 32);
    DrawTile(kit, 96, 32, right, top);
    DrawTile(kit, 208, 32, right, top + 16);
    DrawTile(kit, 272, 16, right + 16, top + 32);
    DrawTile(kit, 336, 32, left, bottom);
    DrawTile(kit, 400, 32, left, bottom + 16);
    DrawTile(kit, 368, 32, right, bottom);
    DrawTile(kit, 480, 32, right, bottom + 16);
    // The top bar fills the w - title tiles left after the tab, starting title + 4 tiles right of
    // left.
    DrawTileRun(kit, 80, w - title, left + (title + 4) * kTile, top, kTile, 0);
    DrawTileRun(kit, 432, w, left + 32, bottom + 16, kTile, 0);
    DrawTile(kit, 448, 32, left + 32 + w * kTile, bottom + 16);
    DrawTileRun(kit, 288, h, left, top + 48, 0, kTile);
    DrawTileRun(kit, 272, h, right + 16, top + 48, 0, kTile);

    // Also while another frame is open over it: what that one covers is left out by its owner.
    if (frame.fullyOpen && frame.titleLength > 0 && frame.title != nullptr)
    {
        SetTextFont(GetMenuFont(MenuFont::Menu16));
        DrawTextClipped(left + 32, top + 4, frame.title, kAlignLeft);
    }
}
