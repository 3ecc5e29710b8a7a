/*
 * Runs the telemetry screen's 3D view. HandleInput turns the pointer into slider, compare-lap and
 * view-switch changes. Draw paints the background, the world seen from ViewDistance over
 * ViewCentre, the controls and the lap table. It then locks the frame buffer and, for each dirty
 * rectangle, plots the racing line, the compared traces, the position cross and the map outline.
 * The position slider picks a sample of the active lap, and through it a main-lap node that places
 * the cross and pulls the camera's centre. The height slider sets the camera distance and how far
 * the centre moves toward that node. Enter shows the world and Leave hides it.
 */
#include "setup/telemetry/Telemetry3dView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/device/RenderDevice.h"
#include "app/input/KeyState.h"
#include "race/SimMath.h"
#include "setup/PanelDrawing.h"
#include "setup/telemetry/MapDrawing.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "setup/telemetry/TelemetryRecording.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
namespace tc = telemetry_controls;

constexpr uint32_t kText = 0xE0E0E0;
constexpr uint32_t kButtonColour = 0x604830;
// The compared laps: 0/255/255 and 255/255/0 (red, green, blue), as 0x00BBGGRR.
constexpr std::array<uint32_t, 2> kCompareColours = {0xFFFF00, 0x00FFFF};
constexpr uint32_t kWhite = 0xFFFFFF;
// The knob's texture slot, the same one the graph view's zoom sliders are drawn with.
constexpr int32_t kKnobTexture = 50;
constexpr float kArrowSpeed = 0.1f;  // slider value per second while an arrow is held
// The lap table's two columns; the head row and both compare rows share these x positions.
constexpr int32_t kLapColumnX = 50;
constexpr int32_t kTimeColumnX = 100;

// The ground under the view as the 3D world shows it: the camera looks straight down on the
// centre from its distance.
struct GroundView
{
    // The ground point that appears at screen point (screenX, screenY); ground offsets from it are
    // turned by cosA/sinA and scaled by pixelsPerUnit.
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float pixelsPerUnit = 1.0f;
    float cosA = 1.0f;
    float sinA = 0.0f;
    // Placeholders only: DrawScene sets the screen centre, scale, angle and ground centre from the
    // world and the active lap before any point is mapped.
    float screenX = 320.0f;
    float screenY = tc::kSceneHeight / 2.0f;

    // Turned as the circuit's map is; points far off the screen (or no number at all, from a
    // damaged lap) land far outside it.
    void ToScreen(float x, float z, int32_t* sx, int32_t* sy) const
    {
        // With angle 0 (cosA 1, sinA 0) and 2 pixels per unit, a point 10 units past the centre in
        // x lands 20 pixels right of screenX, and one 10 units past it in z lands 20 pixels above
        // screenY.
        const float dx = x - centreX;
        const float dz = z - centreZ;
        *sx = Pixel(screenX + (dx * cosA + dz * sinA) * pixelsPerUnit);
        *sy = Pixel(screenY - (dz * cosA - dx * sinA) * pixelsPerUnit);
    }
    static int32_t Pixel(float value)
    {
        // Floors to a whole pixel and clamps to plus or minus 100000; a NaN or infinite value
        // becomes +100000, so any line to it runs out of the clip.
        constexpr double kFar = 100000.0;
        const double v = std::floor(static_cast<double>(value));
        return static_cast<int32_t>(std::isfinite(v) ? std::clamp(v, -kFar, kFar) : kFar);
    }
    // The exact inverse of ToScreen's turn and scale, without the flooring: it gives the ground
    // point under a screen point, for outlining the visible ground on the map.
    void ToGround(float sx, float sy, float* x, float* z) const
    {
        const float u = (sx - screenX) / pixelsPerUnit;
        const float v = (screenY - sy) / pixelsPerUnit;
        *x = centreX + u * cosA - v * sinA;
        *z = centreZ + u * sinA + v * cosA;
    }
};

// Fills a 32-character buffer; integers the format does not use are ignored, and longer output is
// cut at the buffer's end.
std::string Formatted(const char* format, int a, int b = 0, int c = 0)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, a, b, c);
    return text.data();
}
}  // namespace

void Telemetry3dView::LoadWorld()
{
    // The world is loaded at the circuit map's angle, so the 3D ground is turned as DrawScene's
    // screen mapping and the map are.
    const DataRecorderContext& context = m_recording.Context();
    m_world.Load(context.circuitName, m_recording.Maps().Record(context.circuit).angle);
}

void Telemetry3dView::Start()
{
    // Compared lap 0 starts on the first offered entry, and lap 1 on lapsShown, the empty position
    // after the offered laps.
    m_draggedSlider = -1;
    m_compareLap = {0, m_recording.Offered().lapsShown};
}

void Telemetry3dView::Enter(float position, float height)
{
    // Both sliders are rebuilt on each entry over the graph view's zoom tracks, so they take the
    // zoom sliders' places under the scene.
    m_draggedSlider = -1;
    m_viewSliders = {tc::TrackSlider(tc::kZoomTracks[0], 0.0f, 1.0f, position),
                     tc::TrackSlider(tc::kZoomTracks[1], 0.0f, 1.0f, height)};
    m_world.Show(true);
}

void Telemetry3dView::Leave()
{
    // Any drag is dropped so that a held button does not move a slider after the view comes back.
    m_draggedSlider = -1;
    m_world.Show(false);
}

void Telemetry3dView::SetViewSlider(int slider, float value)
{
    // Stores the value and moves the knob to match; HandleInput passes arrow-stepped values here.
    Slider& view = m_viewSliders[static_cast<size_t>(slider)];
    view.value = value;
    view.UpdateKnob();
}

bool Telemetry3dView::PositionSample(const LapRecord* active, int32_t* sample) const
{
    if (active == nullptr || active->sampleCount <= 0)
    {
        return false;
    }
    // For example, a value of 0.25 on a 1000-sample lap gives sample 250; a value of 1.0 gives
    // 1000, which is clamped to 999.
    const auto at = static_cast<int32_t>(m_viewSliders[0].value * active->sampleCount);
    *sample = std::clamp(at, 0, active->sampleCount - 1);
    return true;
}

int32_t Telemetry3dView::PositionNode(const LapRecord* active) const
{
    int32_t sample = 0;
    // The lap's node at that sample is mapped to its node on the main lap, so the cross and the
    // camera follow the shared racing line, not the lap's own trace.
    return PositionSample(active, &sample)
               ? m_recording.Track().MainNode(active->node[static_cast<size_t>(sample)])
               : TelemetryTrack::kNoNode;
}

void Telemetry3dView::StepCompareLap(int which, int delta)
{
    // With three offered laps there are four positions: stepping back from 0 gives ((−1 % 4) + 4)
    // % 4 = 3, the empty position, and stepping forward from 3 wraps to 0.
    const int32_t positions = m_recording.Offered().lapsShown + 1;
    int32_t& lap = m_compareLap[static_cast<size_t>(which)];
    lap = ((lap + delta) % positions + positions) % positions;
    // The table's number and time change, so the whole screen is marked for redraw.
    m_frame.Marks().MarkAll();
}

const LapRecord* Telemetry3dView::CompareRecord(int which) const
{
    return m_recording.Lap(m_compareLap[static_cast<size_t>(which)]);
}

std::string Telemetry3dView::CompareLapNumber(int which) const
{
    if (CompareRecord(which) == nullptr)
    {
        return "--";
    }
    // The shown number counts from the offered laps' offset: with lapOffset 2, entry 0 reads "03".
    return Formatted(
        "%.2d", m_recording.Offered().lapOffset + 1 + m_compareLap[static_cast<size_t>(which)]);
}

// The lap's own time when it was timed, else the span of its samples.
std::string Telemetry3dView::CompareLapTime(int which) const
{
    const LapRecord* lap = CompareRecord(which);
    if (lap == nullptr)
    {
        return "--:--:---";
    }
    // An untimed lap has a negative lap time and falls back to its sample span in seconds, rounded
    // to milliseconds.
    int32_t ms = lap->times[static_cast<size_t>(LapTime::Lap)];
    if (ms < 0)
    {
        ms = static_cast<int32_t>(std::lround(LapDuration(*lap) * 1000.0f));
    }
    // For example, 83456 ms splits into 1 minute, 23 seconds and 456 ms and reads "1:23:456".
    return Formatted("%d:%.2d:%.3d", ms / 60000, ms / 1000 % 60, ms % 1000);
}

TelemetryRequest Telemetry3dView::HandleInput(const TelemetryPointer& pointer, float dt)
{
    const TelemetryHit hit = tc::HitAt3d(pointer.x, pointer.y);
    m_frame.TrackHover(hit.control);  // the 3D view is drawn whole every frame
    // Releasing the left button ends a slider drag.
    if ((pointer.left & kKeyHeld) == 0)
    {
        m_draggedSlider = -1;
    }
    if ((pointer.left & kKeyPressed) != 0)
    {
        switch (hit.control)
        {
            case TelemetryControl::ViewSlider:
                m_draggedSlider = hit.index;
                break;
            case TelemetryControl::CompareArrow:
                // Arrow indices pair up per compared lap: index 3 is lap 1's next arrow, so it
                // steps lap 1 by +1.
                StepCompareLap(hit.index / 2, hit.index % 2 == 1 ? +1 : -1);
                break;
            case TelemetryControl::GraphView:
                return TelemetryRequest::OtherView;
            case TelemetryControl::Exit:
                return TelemetryRequest::Exit;
            default:
                break;
        }
    }
    // The arrows act for as long as they are held, scaled by the frame time: at dt 0.5 the slider
    // moves 0.05.
    if ((pointer.left & kKeyHeld) != 0)
    {
        const float step = kArrowSpeed * dt;
        if (hit.control == TelemetryControl::PositionArrow)
        {
            // Position index 1 (forward) raises the value, index 0 (back) lowers it.
            SetViewSlider(0, m_viewSliders[0].value + (hit.index == 1 ? step : -step));
        }
        else if (hit.control == TelemetryControl::HeightArrow)
        {
            // For height the order is reversed: index 0 (up) raises the value and so brings the
            // camera nearer.
            SetViewSlider(1, m_viewSliders[1].value + (hit.index == 0 ? step : -step));
        }
    }
    // A dragged slider follows the pointer's x on every frame the button stays held, including the
    // frame of the press.
    if (m_draggedSlider >= 0)
    {
        m_viewSliders[static_cast<size_t>(m_draggedSlider)].SetFromMouse(pointer.x);
    }
    return TelemetryRequest::None;
}

void Telemetry3dView::Draw(const DirtyRectList& list, const LapRecord* active,
                           const GraphColumns& columns)
{
    SetActiveRectList(&list);
    m_frame.DrawBackground();
    // The same centre is computed again in DrawScene, so the world and the plotted lines share one
    // centre.
    const TrackPoint centre = ViewCentre(active);
    m_world.Draw(ViewDistance(), centre.x, centre.z);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    const bool english = m_recording.Context().language == Language::English;
    m_frame.DrawButton(tc::ButtonFace::GraphView, tc::kGraphViewButton,
                       TelemetryControl::GraphView);
    m_frame.DrawButton(tc::ButtonFace::Exit, tc::kExitButton, TelemetryControl::Exit);
    // Position back and forward, height up and down.
    DrawArrowButton(tc::kPositionArrows[0], ArrowDirection::Left, kButtonColour, kText);
    DrawArrowButton(tc::kPositionArrows[1], ArrowDirection::Right, kButtonColour, kText);
    DrawArrowButton(tc::kHeightArrows[0], ArrowDirection::Up, kButtonColour, kText);
    DrawArrowButton(tc::kHeightArrows[1], ArrowDirection::Down, kButtonColour, kText);
    DrawColorTextClipped(kLapColumnX, tc::kLapTableHeadY, kText, english ? "LAP" : "RUNDE",
                         kAlignLeft);
    DrawColorTextClipped(kTimeColumnX, tc::kLapTableHeadY, kText, english ? "TIME" : "ZEIT",
                         kAlignLeft);
    for (int which = 0; which < 2; ++which)
    {
        for (int32_t next = 0; next < 2; ++next)
        {
            DrawArrowButton(tc::CompareArrow(which, next),
                            next == 1 ? ArrowDirection::Right : ArrowDirection::Left, kButtonColour,
                            kText);
        }
        const int32_t y = tc::kCompareRowY[static_cast<size_t>(which)];
        const uint32_t colour = kCompareColours[static_cast<size_t>(which)];
        DrawColorTextClipped(kLapColumnX, y, colour, CompareLapNumber(which).c_str(), kAlignLeft);
        DrawColorTextClipped(kTimeColumnX, y, colour, CompareLapTime(which).c_str(), kAlignLeft);
    }
    // A two-pixel track line through each slider's middle, with the knob sprite over it.
    for (const Slider& view : m_viewSliders)
    {
        FillRectClipped(view.x, view.y + view.height / 2 - 1, view.x + view.width,
                        view.y + view.height / 2 + 1, 0x8098A0);
        DrawSpriteClipped(kKnobTexture, view);
    }

    LfbInfo lock;
    // When the frame buffer cannot be locked, the scene lines and the title are skipped for this
    // frame.
    if (g_renderDevice.LockLFB(&lock) == 0 || lock.address == nullptr)
    {
        return;
    }
    // The stride is halved so that rows are counted in 16-bit pixels.
    const FrameBuffer16 frame{static_cast<uint16_t*>(lock.address), lock.stride / 2};
    ScreenRect rect;
    int32_t index = 0;
    // Everything pixel-drawn is clipped to each dirty rectangle in turn.
    while (list.GetNext(&rect, &index))
    {
        DrawScene(frame, rect, active);
        Draw3DTraces(frame, rect, active, columns);
    }
    g_renderDevice.UnlockLFB(&lock);
    // The title is drawn after unlocking, through the text drawing, over the plotted pixels.
    m_frame.DrawTitle(m_recording.Context());
}

float Telemetry3dView::ViewDistance() const
{
    // Height 0 gives 60 + 2940 = 3000, height 1 gives 60, and height 0.5 gives 1530.
    return 60.0f + 2940.0f * (1.0f - m_viewSliders[1].value);
}

// The racing line's node at the position slider, drawn nearer to the view's centre the higher
// the height slider; the circuit's origin without a line.
TrackPoint Telemetry3dView::ViewCentre(const LapRecord* active) const
{
    const int32_t node = PositionNode(active);
    if (node == TelemetryTrack::kNoNode)
    {
        return {};
    }
    const TrackPoint at = m_recording.Track().Point(node);
    const float height = m_viewSliders[1].value;
    // The centre moves from the origin toward the node as the height rises: a node at (200, −100)
    // with height 0.5 centres on (100, −50).
    const TrackPoint centre{at.x * height, at.z * height};
    // A damaged line's node that is no number would carry the whole world with it.
    return std::isfinite(centre.x) && std::isfinite(centre.z) ? centre : TrackPoint{};
}

// Over the ground: the racing line in white, the compared laps' traces and the marker.
void Telemetry3dView::DrawScene(FrameBuffer16 frame, const ScreenRect& clip,
                                const LapRecord* active) const
{
    GroundView view;
    view.pixelsPerUnit = m_world.PixelsPerUnit(ViewDistance());
    // The negated test also rejects a NaN scale, which a plain "<= 0" would let through.
    if (!(view.pixelsPerUnit > 0.0f))
    {
        return;  // no world to look through
    }
    const TelemetryTrack& track = m_recording.Track();
    const CourseMaps& maps = m_recording.Maps();
    const uint32_t circuit = m_recording.Context().circuit;
    view.screenX = m_world.CentreX();
    view.screenY = m_world.CentreY();
    const float angle = maps.Record(circuit).angle;
    view.cosA = sim::Cos(angle);
    view.sinA = sim::Sin(angle);
    const TrackPoint centre = ViewCentre(active);
    view.centreX = centre.x;
    view.centreZ = centre.z;
    // The traces are clipped to the scene at the top of the screen, so they never spill onto the
    // map or the lap table below it.
    const ScreenRect scene{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, 640),
                           std::min(clip.bottom, tc::kSceneHeight)};
    // Joins each point to the one before; a trace with zero or one point draws nothing.
    const auto trace = [&](uint16_t colour, size_t count, auto pointAt)
    {
        int32_t lastX = 0;
        int32_t lastY = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const TrackPoint p = pointAt(i);
            int32_t x = 0;
            int32_t y = 0;
            view.ToScreen(p.x, p.z, &x, &y);
            if (i > 0)
            {
                PlotLine(frame, scene, lastX, lastY, x, y, colour);
            }
            lastX = x;
            lastY = y;
        }
    };
    const uint16_t white = g_renderDevice.GetScreenColor(kWhite);
    // The racing line in white under the compared laps, which are plotted after it and so lie on
    // top.
    const std::vector<TrackPoint> line = track.MainLap();
    trace(white, line.size(), [&](size_t i) { return line[i]; });
    for (int which = 0; which < 2; ++which)
    {
        // The empty compare position has no record and draws no trace.
        if (const LapRecord* compared = CompareRecord(which))
        {
            trace(g_renderDevice.GetScreenColor(kCompareColours[static_cast<size_t>(which)]),
                  static_cast<size_t>(compared->sampleCount),
                  [&](size_t i) {
                      return TrackPoint{compared->groundX[i], compared->groundZ[i]};
                  });
        }
    }
    // A 4-pixel cross at the same main-lap node the camera centres on.
    if (const int32_t node = PositionNode(active); node != TelemetryTrack::kNoNode)
    {
        const TrackPoint at = track.Point(node);
        int32_t x = 0;
        int32_t y = 0;
        view.ToScreen(at.x, at.z, &x, &y);
        PlotCross(frame, scene, x, y, 4, white);
    }

    // The ground the view shows, outlined in white on the map.
    std::array<MapPoint, 4> corners{};
    // The scene's four screen corners, taken to the ground and then to the map in order, so
    // consecutive corners make the outline's edges.
    const std::array<std::pair<float, float>, 4> screenCorners = {
        {{0.0f, 0.0f}, {640.0f, 0.0f}, {640.0f, tc::kSceneHeight}, {0.0f, tc::kSceneHeight}}};
    for (size_t i = 0; i < corners.size(); ++i)
    {
        float x = 0.0f;
        float z = 0.0f;
        view.ToGround(screenCorners[i].first, screenCorners[i].second, &x, &z);
        const MapPoint p = maps.Project(circuit, x, z);
        // Corners off the map are pinned to its edge, so the outline always stays inside the map
        // area.
        corners[i] = {std::clamp(p.x, tc::kMapArea.left, tc::kMapArea.right - 1),
                      std::clamp(p.y, tc::kMapArea.top, tc::kMapArea.bottom - 1)};
    }
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const MapPoint& a = corners[i];
        const MapPoint& b = corners[(i + 1) % corners.size()];
        // This uses the full dirty rectangle, not the scene clip, because the map lies below the
        // scene.
        PlotLine(frame, clip, a.x, a.y, b.x, b.y, white);
    }
}

// The map of the 3D view: the part of the lap in the graphs' window and the marker at the
// position slider.
void Telemetry3dView::Draw3DTraces(FrameBuffer16 frame, const ScreenRect& clip,
                                   const LapRecord* active, const GraphColumns& columns) const
{
    // Without an active lap there is no section and no marker on the map.
    if (active == nullptr)
    {
        return;
    }
    m_recording.DrawSection(frame, clip, *active, columns);
    int32_t sample = 0;
    if (PositionSample(active, &sample))
    {
        // The marker sits at the same sample that centres the camera, animated by the frame's
        // phase.
        m_recording.DrawMarker(frame, clip, *active, sample, m_frame.Phase());
    }
}
