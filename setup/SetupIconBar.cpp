/*
 * Keeps a few flags per icon and turns them into pictures. Hover marks the icon under the mouse.
 * Animate turns that mark into the lit flag and the selected icon's clock into a frame, and it
 * marks each changed icon for repainting in m_marks. Draw picks each icon's cell from one strip,
 * which holds icon i in row i, its frames in columns, then a lit column at 16 and a greyed column
 * at 17. A hover therefore shows only after Animate has run.
 */
#include "setup/SetupIconBar.h"

#include <string>

#include "app/device/RenderDevice.h"
#include "framework/MenuSounds.h"
#include "toolkit/ClippedDrawing.h"

void SetupIconBar::Reset(bool telemetryDisabled, bool circuitDisabled)
{
    // Clears every frame and flag before the two disabled states are applied.
    m_icons = {};
    m_icons[static_cast<size_t>(kTelemetryIcon)].disabled = telemetryDisabled;
    m_icons[static_cast<size_t>(kCircuitIcon)].disabled = circuitDisabled;
}

void SetupIconBar::LoadPicture()
{
    g_renderDevice.LoadMemoryTexture(std::string(kIconStrip).c_str(), &m_strip);
}

void SetupIconBar::FreePicture()
{
    if (m_strip != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&m_strip);
    }
}

void SetupIconBar::Select(int icon)
{
    for (int i = 0; i < kSetupIcons; ++i)
    {
        // Every other icon is deselected, and no icon stays lit or under the mouse.
        m_icons[static_cast<size_t>(i)].selected = i == icon;
        m_icons[static_cast<size_t>(i)].underMouse = false;
        m_icons[static_cast<size_t>(i)].lit = false;
    }
}

int SetupIconBar::Hover(int32_t x, int32_t y)
{
    int under = -1;
    for (int i = 0; i < kSetupIcons; ++i)
    {
        Icon& icon = m_icons[static_cast<size_t>(i)];
        const int left = IconLeft(i);
        // Strict comparisons, so an icon's border pixels do not count as inside.
        const bool inside =
            x > left && x < left + kIconSize && y > kIconTop && y < kIconTop + kIconSize;
        // under < 0 lets only the first qualifying icon be taken.
        icon.underMouse = under < 0 && inside && !icon.disabled && !icon.selected;
        if (icon.underMouse)
        {
            under = i;
            // lit still holds the state from the last Animate, so the sound plays once as the icon
            // lights up, not on every frame under the mouse.
            if (!icon.lit)
            {
                PlayMenuSound(kSound, 1);
            }
        }
    }
    return under;
}

void SetupIconBar::Animate(uint32_t steps)
{
    m_animationClock += steps;
    // The frame counter advances once per 128 clock steps; for example, a clock of 640 gives (1280
    // >> 8) = 5.
    const uint32_t p = (m_animationClock * 2) >> 8;
    for (int i = 0; i < kSetupIcons; ++i)
    {
        Icon& icon = m_icons[static_cast<size_t>(i)];
        const SetupIconPlace& place = IconPlace(i);
        uint32_t frame = 0;
        if (icon.selected && place.frames > 1)
        {
            if (place.pingPong)
            {
                // Forward then back without repeating the ends; for example, 4 frames give a cycle
                // of 6, and q from 0 to 5 shows frames 0, 1, 2, 3, 2, 1.
                const uint32_t cycle = 2u * place.frames - 2u;
                const uint32_t q = p % cycle;
                frame = q >= place.frames ? cycle - q : q;
            }
            else
            {
                frame = p % place.frames;
            }
        }
        const bool lit = icon.underMouse;
        // An icon is marked for repainting only when its frame or its lit state changes.
        if (frame != icon.frame || lit != icon.lit)
        {
            icon.frame = static_cast<uint8_t>(frame);
            icon.lit = lit;
            m_marks.Mark(IconLeft(i), kIconTop, IconLeft(i) + kIconSize, kIconTop + kIconSize);
        }
    }
}

void SetupIconBar::Draw() const
{
    if (m_strip == nullptr)
    {
        return;
    }
    for (int i = 0; i < kSetupIcons; ++i)
    {
        const Icon& icon = m_icons[static_cast<size_t>(i)];
        const int row = kIconSize * i;
        int sourceX = kIconSize * icon.frame;
        // Lit takes precedence over greyed, and both replace the animation frame.
        if (icon.lit)
        {
            sourceX = kIconSize * 16;
        }
        else if (icon.disabled)
        {
            sourceX = kIconSize * 17;
        }
        DrawBitmapClipped(m_strip, sourceX, row, IconLeft(i), kIconTop, kIconSize, kIconSize, 0);
    }
}
