#pragma once

// The telemetry screen: its graph view and its 3D view over the laps of the session. The
// set-up screen and the pit box call Load once, Update every frame until it reports the end,
// then ReleaseResources. Main thread only; draws through the game's render device.

#include <cstdint>

#include "setup/telemetry/Telemetry3dView.h"
#include "setup/telemetry/TelemetryFrame.h"
#include "setup/telemetry/TelemetryGraphView.h"
#include "setup/telemetry/TelemetryRecording.h"

class DataRecorder
{
public:
    static constexpr int kSlots = TelemetryGraphView::kSlots;

    explicit DataRecorder(const DataRecorderContext& context);
    virtual ~DataRecorder() = default;
    DataRecorder(const DataRecorder&) = delete;
    DataRecorder& operator=(const DataRecorder&) = delete;

    int32_t Load();
    // Non-zero once the player leaves (the exit button or Escape).
    uint32_t Update(float dt);
    void ReleaseResources();

    TelemetryGraphView& Graphs() { return m_graphs; }
    const TelemetryGraphView& Graphs() const { return m_graphs; }
    Telemetry3dView& Scene() { return m_scene; }
    const Telemetry3dView& Scene() const { return m_scene; }

    // The 3D view: the height follows the horizontal zoom, the position the centre sample of
    // the active slot's lap; back in the graph view that sample sits at the centre again.
    void Enter3DView();
    void EnterGraphView();
    bool In3dView() const { return m_view3d; }

    const TelemetryRecording& Recording() const { return m_recording; }

private:
    void Enter3DViewAt(float position);
    void HandleInput(float dt);

    TelemetryRecording m_recording;
    TelemetryFrame m_frame;
    TelemetryGraphView m_graphs;
    Telemetry3dView m_scene;
    int32_t m_cursorX = -1;
    int32_t m_cursorY = -1;
    bool m_view3d = false;
    int m_redraw = 0;
    bool m_glideWasActive = false;
    uint32_t m_result = 0;
};
