/*
 * Holds the one full-screen menu background picture and the name it was loaded under. Set loads
 * the picture the first time. Later it reloads into the same texture, unless the new name matches
 * the held one by comparing names from the end. Free releases the picture and clears the name, and
 * it also runs at destruction. The free functions forward to the global instance.
 */
#include "toolkit/MenuBackground.h"

#include "app/device/RenderDevice.h"
#include "core/util/Collation.h"
#include "toolkit/ClippedDrawing.h"

namespace
{
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
}  // namespace

MenuBackground g_menuBackground;

MenuBackground::~MenuBackground()
{
    Free();
}

void MenuBackground::Set(const char* name)
{
    if (picture_ != nullptr)
    {
        // A matching name skips the reload.
        if (CompareNamesFromEnd(name, name_.c_str()) == 0)
        {
            return;
        }
        g_renderDevice.ReLoadMemoryTexture(name, &picture_);
    }
    else
    {
        g_renderDevice.LoadMemoryTexture(name, &picture_);
    }
    name_ = name;
}

void MenuBackground::Free()
{
    if (picture_ != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&picture_);
    }
    // Clearing the name makes the next Set load a fresh picture.
    name_.clear();
}

void MenuBackground::Draw() const
{
    // The picture is drawn at the origin over the fixed 640 by 480 screen size.
    DrawBitmapClipped(picture_, 0, 0, 0, 0, kScreenWidth, kScreenHeight, 0);
}

void SetMenuBackground(const char* name)
{
    g_menuBackground.Set(name);
}

const char* GetMenuBackgroundName()
{
    return g_menuBackground.Name().c_str();
}

void FreeMenuBackground()
{
    g_menuBackground.Free();
}
