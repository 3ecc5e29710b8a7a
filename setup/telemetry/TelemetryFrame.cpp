/*
 * Draws what both telemetry views share. It paints the background fill and picture, and the
 * buttons, in plain or lit faces chosen by which button the pointer is over. It also draws the
 * circuit title. TrackHover is fed each frame's hit, and DrawButton reads the hover state it
 * leaves.
 */
#include "setup/telemetry/TelemetryFrame.h"

#include "app/device/RenderDevice.h"
#include "setup/CircuitTitleLines.h"
#include "setup/telemetry/TelemetryFiles.h"
#include "setup/telemetry/TelemetryRecording.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr uint32_t kBackground = 0x281810;
constexpr uint32_t kTitleColour = 0xE0E0E0;
constexpr int32_t kTitleX = 620;
constexpr int32_t kTitleY = 344;
}  // namespace

void TelemetryFrame::DrawBackground()
{
    // The plain fill goes down first, so the screen is still covered if the picture draws nothing.
    FillRectClipped(0, 0, 640, 480, kBackground);
    m_background.Draw();
}

void TelemetryFrame::LoadButtons()
{
    // Slot 0 holds the plain faces and slot 1 the lit ones; DrawButton indexes them this way.
    g_renderDevice.LoadMemoryTexture(telemetry_files::kButtons, &m_buttonFaces[0]);
    g_renderDevice.LoadMemoryTexture(telemetry_files::kLitButtons, &m_buttonFaces[1]);
}

void TelemetryFrame::FreeButtons()
{
    for (Texture*& picture : m_buttonFaces)
    {
        if (picture != nullptr)
        {
            // Only loaded pictures are freed.
            g_renderDevice.FreeMemoryTexture(&picture);
        }
    }
}

void TelemetryFrame::DrawButton(telemetry_controls::ButtonFace face, const ScreenRect& rect,
                                TelemetryControl control) const
{
    // The face's row in the picture is face × 20: Exit (3) starts at row 60. Without the picture,
    // no button is drawn.
    if (Texture* picture = m_buttonFaces[m_hovered == control ? 1 : 0])
    {
        DrawBitmapClipped(picture, 0,
                          static_cast<int32_t>(face) * telemetry_controls::kButtonFaceHeight,
                          rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0);
    }
}

bool TelemetryFrame::TrackHover(TelemetryControl under)
{
    // Only the four button controls count as hovered; anything else reads as None, so passing
    // between non-button controls never reports a change.
    const TelemetryControl hovered =
        under == TelemetryControl::AxisSwitch || under == TelemetryControl::View3d ||
                under == TelemetryControl::GraphView || under == TelemetryControl::Exit
            ? under
            : TelemetryControl::None;
    const bool changed = hovered != m_hovered;
    m_hovered = hovered;
    return changed;
}

void TelemetryFrame::DrawTitle(const DataRecorderContext& context) const
{
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    // Right-aligned at x 620, over the map in both views.
    DrawCircuitTitleLines(context.language, context.circuit, kTitleX, kTitleY, kTitleColour,
                          kAlignRight);
}
