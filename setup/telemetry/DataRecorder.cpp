/*
 * Runs the telemetry screen for one recording. It has two views, graphs and a 3D scene, and both
 * share the recording and the repaint frame. `Load` brings up the maps, track, world, fonts,
 * pictures, buttons and laps, then starts both views. `Update` is called each frame and returns
 * `m_result`, which becomes 1 on exit. `ReleaseResources` frees what `Load` took. Switching views
 * hands the track position and the zoom value from one view to the other, so the other view opens
 * where the first one stood.
 */
#include "setup/telemetry/DataRecorder.h"

#include <array>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/input/KeyState.h"
#include "app/window/FrameTime.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "setup/telemetry/TelemetryFiles.h"
#include "sound/CdMusic.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuPointer.h"

namespace
{
namespace tc = telemetry_controls;

constexpr int32_t kKnobTexture = 50;
constexpr int32_t kBothBuffers = 2;
constexpr int32_t kPointerSize = 32;
}  // namespace

DataRecorder::DataRecorder(const DataRecorderContext& context)
    : m_recording(context), m_graphs(m_recording, m_frame), m_scene(m_recording, m_frame)
{
}

int32_t DataRecorder::Load()
{
    const DataRecorderContext& context = m_recording.Context();
    g_renderDevice.SetArchive(g_archiveMenu);
    m_recording.LoadMaps();
    // The music track is picked with the last frame's time as the random index.
    SelectMusicTrack(MusicSituation::Telemetry, g_raceContext.randomTable.At(g_lastFrameMs));
    ClearAllKeys();
    m_recording.LoadTrack();
    m_scene.LoadWorld();
    m_frame.SetBackground(telemetry_files::GraphBackground(context.circuitName).c_str());
    LoadTelemetryFonts();
    m_graphs.LoadPictures();
    m_frame.LoadButtons();
    m_recording.LoadLaps();
    m_graphs.Start();
    m_scene.Start();
    m_view3d = false;
    // The knob texture is loaded into slot `kKnobTexture` only when that slot is empty, so a
    // second `Load` reuses it.
    if (g_renderDevice.GetTexture(kKnobTexture) == nullptr)
    {
        g_renderDevice.LoadTexture(telemetry_files::kSliderKnob, kKnobTexture, 0, 0);
    }
    m_result = 0;
    // The next two drawn frames repaint everything, one for each buffer.
    m_redraw = kBothBuffers;
    // Kept so that `Update` can notice the device being given up or taken back.
    m_glideWasActive = g_renderDevice.IsGlideActive() != 0;
    return 1;
}

void DataRecorder::ReleaseResources()
{
    m_scene.FreeWorld();
    m_recording.Release();
    FreeTelemetryFonts();
    m_frame.FreeBackground();
    m_graphs.FreePictures();
    m_frame.FreeButtons();
}

void DataRecorder::Enter3DView()
{
    // The centre position is read before `Leave`, and the 3D view opens at it.
    const float position = m_graphs.CentrePosition();
    m_graphs.Leave();
    Enter3DViewAt(position);
}

void DataRecorder::Enter3DViewAt(float position)
{
    m_view3d = true;
    // Graph zoom slider 1 becomes the scene's starting zoom. `EnterGraphView` carries the scene's
    // slider 1 back.
    m_scene.Enter(position, m_graphs.ZoomSlider(1).value);
    m_frame.SetBackground(
        telemetry_files::SceneBackground(m_recording.Context().circuitName).c_str());
    m_frame.Marks().MarkAll();
}

void DataRecorder::EnterGraphView()
{
    m_view3d = false;
    m_scene.Leave();
    m_frame.SetBackground(
        telemetry_files::GraphBackground(m_recording.Context().circuitName).c_str());
    m_graphs.SetZoomSlider(1, m_scene.ViewSlider(1).value);
    const LapRecord* lap = m_graphs.ActiveLap();
    int32_t sample = 0;
    // When the scene's position maps to no sample of the active lap, the graphs keep their old
    // centre.
    if (m_scene.PositionSample(lap, &sample))
    {
        m_graphs.CentreOn(*lap, sample);
    }
    m_frame.Marks().MarkAll();
}

void DataRecorder::HandleInput(float dt)
{
    std::array<int32_t, 3> cursor{};
    g_renderDevice.GetCursorData(cursor.data());
    TelemetryPointer pointer;
    // While the last position is negative, no motion is reported.
    pointer.dx = m_cursorX < 0 ? 0 : cursor[0] - m_cursorX;
    pointer.dy = m_cursorY < 0 ? 0 : cursor[1] - m_cursorY;
    if (pointer.dx != 0 || pointer.dy != 0)
    {
        // A moving pointer marks the 32 px square it covered, so that area is redrawn without it.
        m_frame.Marks().Mark(
            {m_cursorX, m_cursorY, m_cursorX + kPointerSize, m_cursorY + kPointerSize});
    }
    m_cursorX = pointer.x = cursor[0];
    m_cursorY = pointer.y = cursor[1];
    pointer.left = ReadKey(vk::LeftButton);
    pointer.right = ReadKey(vk::RightButton);
    if (m_view3d)
    {
        // In the 3D view the scene alone handles the input; a `None` request changes nothing.
        switch (m_scene.HandleInput(pointer, dt))
        {
            case TelemetryRequest::Exit:
                m_result = 1;
                break;
            case TelemetryRequest::OtherView:
                EnterGraphView();
                break;
            case TelemetryRequest::None:
                break;
        }
        return;
    }
    const TelemetryGraphView::Request request = m_graphs.HandleInput(pointer);
    if (request.request == TelemetryRequest::Exit)
    {
        m_result = 1;
    }
    else if (request.request == TelemetryRequest::OtherView)
    {
        Enter3DViewAt(request.position);
    }
}

uint32_t DataRecorder::Update(float dt)
{
    m_frame.Advance(dt);
    // Escape ends the screen from either view, but the frame still draws.
    if ((ReadKey(vk::Escape) & kKeyPressed) != 0)
    {
        m_result = 1;
    }
    // When drawing cannot begin, nothing is drawn. Setting `m_redraw` to 2 repaints both buffers
    // once drawing resumes, and the result is still returned.
    if (g_renderDevice.BeginDraw() == 0)
    {
        m_redraw = 2;
        return m_result;
    }
    if (m_redraw > 0)
    {
        m_frame.Marks().MarkAll();
        --m_redraw;
    }
    HandleInput(dt);
    // The marker moves every frame; the 3D view is drawn whole.
    if (m_view3d)
    {
        m_frame.Marks().MarkAll();
    }
    else
    {
        m_frame.Marks().Mark(tc::kMapArea);
    }
    // The buffer shown next gets the pointer, the other one what lies under it.
    m_frame.Marks().Mark(
        {m_cursorX, m_cursorY, m_cursorX + kPointerSize, m_cursorY + kPointerSize});

    // A screen given up and taken back has lost what it showed.
    const bool active = g_renderDevice.IsGlideActive() != 0;
    // A change in device activity in either direction marks the whole screen.
    if (active != m_glideWasActive)
    {
        m_glideWasActive = active;
        m_frame.Marks().MarkAll();
    }
    // While the device is inactive, nothing is drawn, but the marks are still cleared below.
    if (active)
    {
        // The 3D view is drawn whole every frame, into the buffer shown next only.
        if (m_view3d)
        {
            m_scene.Draw(m_frame.Marks().First(), m_graphs.ActiveLap(), m_graphs.ActiveColumns());
        }
        else
        {
            m_graphs.Draw(m_frame.Marks().First());
        }
        DrawMenuPointer(m_cursorX, m_cursorY);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        // After the flip, the graph view draws against the second list, so the buffer now behind
        // gets the same changes. The 3D view is redrawn whole each frame instead.
        if (!m_view3d)
        {
            m_graphs.Draw(m_frame.Marks().Second());
        }
    }
    // Cleared on every drawn frame, so marks never carry into the next frame.
    m_frame.Marks().Clear();
    SetActiveRectList(nullptr);
    g_renderDevice.EndDraw();
    return m_result;
}
