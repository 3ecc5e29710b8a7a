#pragma once

// The telemetry screen's 3D view: the circuit's flat track seen from above a point of the
// active lap, from a height the player chooses, with two laps compared along it, their numbers
// and times, and on the map the ground the view shows.

#include <array>
#include <cstdint>
#include <string>

#include "app/device/DirtyRectList.h"
#include "setup/SetupDiagrams.h"
#include "setup/telemetry/TelemetryFrame.h"
#include "setup/telemetry/TelemetryGraphs.h"
#include "setup/telemetry/TelemetryTrack.h"
#include "setup/telemetry/TelemetryWorld.h"
#include "toolkit/Slider.h"

class TelemetryRecording;
struct LapRecord;

class Telemetry3dView
{
public:
    Telemetry3dView(const TelemetryRecording& recording, TelemetryFrame& frame)
        : m_recording(recording), m_frame(frame)
    {
    }

    void LoadWorld();
    void FreeWorld() { m_world.Free(); }
    // The first offered lap against the empty position.
    void Start();

    // The position along the lap and the height, both 0..1.
    void Enter(float position, float height);
    void Leave();

    // Slider 0 the position along the lap, 1 the view's height, both 0..1.
    void SetViewSlider(int slider, float value);
    const Slider& ViewSlider(int slider) const
    {
        return m_viewSliders[static_cast<size_t>(slider)];
    }
    // The compared lap moves through the offered laps and one empty position after them.
    void StepCompareLap(int which, int delta);
    // An entry of the offered laps, or lapsShown for the empty position.
    int32_t CompareLap(int which) const { return m_compareLap[static_cast<size_t>(which)]; }
    // "%.2d" and "%d:%.2d:%.3d", or "--" and "--:--:---" for the empty position.
    std::string CompareLapNumber(int which) const;
    std::string CompareLapTime(int which) const;
    const TelemetryWorld& World() const { return m_world; }

    // The active lap's sample at the position slider; false without a lap.
    bool PositionSample(const LapRecord* active, int32_t* sample) const;

    TelemetryRequest HandleInput(const TelemetryPointer& pointer, float dt);
    // The map shows the active lap's part in the graphs' window.
    void Draw(const DirtyRectList& list, const LapRecord* active, const GraphColumns& columns);

private:
    const LapRecord* CompareRecord(int which) const;
    // Its main-lap node, or TelemetryTrack::kNoNode.
    int32_t PositionNode(const LapRecord* active) const;
    float ViewDistance() const;
    TrackPoint ViewCentre(const LapRecord* active) const;
    void DrawScene(FrameBuffer16 frame, const ScreenRect& clip, const LapRecord* active) const;
    void Draw3DTraces(FrameBuffer16 frame, const ScreenRect& clip, const LapRecord* active,
                      const GraphColumns& columns) const;

    const TelemetryRecording& m_recording;
    TelemetryFrame& m_frame;
    TelemetryWorld m_world;
    std::array<Slider, 2> m_viewSliders{};
    std::array<int32_t, 2> m_compareLap{};
    int32_t m_draggedSlider = -1;
};
