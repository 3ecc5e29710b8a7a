#pragma once

// What both views of the telemetry screen share on the screen: what to redraw, the background
// picture, the buttons lit under the mouse, the circuit's title and the phase that animates the
// marker and the channel icons.

#include <array>
#include <cstdint>

#include "app/device/DirtyRectList.h"
#include "framework/RepaintMarks.h"
#include "setup/telemetry/TelemetryControls.h"
#include "toolkit/MenuBackground.h"

struct DataRecorderContext;
struct Texture;

// The mouse as a view reads it in one frame.
struct TelemetryPointer
{
    int32_t x = -1;
    int32_t y = -1;
    int32_t dx = 0;  // moved since the frame before
    int32_t dy = 0;
    uint8_t left = 0;  // key state bits
    uint8_t right = 0;
};

// What a view's input asks of the screen.
enum class TelemetryRequest : uint8_t
{
    None,
    Exit,
    OtherView,
};

class TelemetryFrame
{
public:
    RepaintMarks& Marks() { return m_marks; }

    void SetBackground(const char* picture) { m_background.Set(picture); }
    void FreeBackground() { m_background.Free(); }
    // The view's picture; without it a plain colour.
    void DrawBackground();

    void LoadButtons();
    void FreeButtons();
    // Lit while the mouse is over it.
    void DrawButton(telemetry_controls::ButtonFace face, const ScreenRect& rect,
                    TelemetryControl control) const;
    // Follows the mouse over the buttons; true when the lit one changed.
    bool TrackHover(TelemetryControl under);
    TelemetryControl Hovered() const { return m_hovered; }

    // The circuit's title in the corner over the map, in both views.
    void DrawTitle(const DataRecorderContext& context) const;

    void Advance(float dt) { m_phase += dt; }
    float Phase() const { return m_phase; }

private:
    RepaintMarks m_marks;
    MenuBackground m_background;
    std::array<Texture*, 2> m_buttonFaces{};  // plain and lit
    TelemetryControl m_hovered = TelemetryControl::None;
    float m_phase = 0.0f;
};
