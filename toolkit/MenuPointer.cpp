/*
 * Tracks the menu pointer. Update polls the render device for the cursor position and marks the
 * pointer picture's old and new rectangles in two repaint lists. TakeClick turns the left button's
 * key bits into one click per press, and DrawMenuPointer draws the pointer picture clipped to the
 * active list.
 */
#include "toolkit/MenuPointer.h"

#include "app/device/DirtyRectList.h"
#include "app/device/RenderDevice.h"
#include "app/input/KeyState.h"
#include "platform/VirtualKeys.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"

void MenuPointer::Update(int32_t pointerWidth, int32_t pointerHeight, bool shown,
                         DirtyRectList& first, DirtyRectList& second)
{
    // Starts as the current position, so a position the device leaves unchanged counts as no
    // movement.
    int32_t cursor[3] = {x_, y_, 0};
    g_renderDevice.GetCursorData(cursor);
    if (cursor[0] == x_ && cursor[1] == y_)
    {
        return;
    }
    if (shown)
    {
        // Repainting the old place erases the pointer, and repainting the new one draws it. A 16 x
        // 16 pointer moving from (10,10) to (30,10) marks {10,10,26,26} and {30,10,46,26} in both
        // lists.
        for (const ScreenRect area : {ScreenRect{x_, y_, x_ + pointerWidth, y_ + pointerHeight},
                                      ScreenRect{cursor[0], cursor[1], cursor[0] + pointerWidth,
                                                 cursor[1] + pointerHeight}})
        {
            first.AddRect(area);
            second.AddRect(area);
        }
    }
    // Taken over even while hidden, so the pointer shows at the real place once it is drawn again.
    x_ = cursor[0];
    y_ = cursor[1];
}

bool MenuPointer::TakeClick()
{
    const uint8_t state = ReadKey(vk::LeftButton);
    // Requiring the button not to have been held at the previous call turns a long press into a
    // single click.
    const bool click = (state & kKeyPressed) != 0 && !held_;
    held_ = (state & kKeyHeld) != 0;
    return click;
}

void DrawMenuPointer(int32_t x, int32_t y)
{
    if (Texture* pointer = GetMenuPicture(MenuPicture::Pointer))
    {
        DrawBitmapClipped(pointer, 0, 0, x, y, pointer->width, pointer->height, 1);
    }
}
