#pragma once

// What the telemetry screen shows, loaded once per visit: the circuit's maps and racing line,
// and the laps the session offers. Both views read it and draw its map the same way.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/device/DirtyRectList.h"
#include "core/game/GameEnums.h"
#include "setup/SetupDiagrams.h"
#include "setup/telemetry/CourseMaps.h"
#include "setup/telemetry/TelemetryGraphs.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "setup/telemetry/TelemetryTrack.h"

class MenuState;

struct DataRecorderContext
{
    uint32_t circuit = 0;  // CircuitId: the map of "course.dat"
    // The circuit's file stem and the class: the racing line, the 3D view's track object and
    // the backgrounds.
    std::string_view circuitName;
    BikeClass bikeClass = BikeClass::Class125;
    Language language = Language::German;
    // Holds the four slots' channels: read on loading, written whenever a slot's changes.
    MenuState* settings = nullptr;
};

class TelemetryRecording
{
public:
    explicit TelemetryRecording(const DataRecorderContext& context) : m_context(context) {}

    // A damaged "course.dat" leaves the built-in maps.
    void LoadMaps();
    void LoadTrack();
    void LoadLaps();
    void Release();

    const DataRecorderContext& Context() const { return m_context; }
    const CourseMaps& Maps() const { return m_maps; }
    const TelemetryTrack& Track() const { return m_track; }
    const OfferedLaps& Offered() const { return m_offered; }
    // An entry of the offered laps; null outside them or for a lap that did not load.
    const LapRecord* Lap(int32_t entry) const;

    // The part of the racing line that the lap covers in the columns, three pixels thick.
    void DrawSection(FrameBuffer16 frame, const ScreenRect& clip, const LapRecord& lap,
                     const GraphColumns& columns) const;
    // A black cross on the racing line at the sample's node, pulsing with the phase.
    void DrawMarker(FrameBuffer16 frame, const ScreenRect& clip, const LapRecord& lap,
                    int32_t sample, float phase) const;

private:
    DataRecorderContext m_context;
    CourseMaps m_maps;
    TelemetryTrack m_track;
    OfferedLaps m_offered;
    std::array<std::unique_ptr<LapRecord>, OfferedLaps::kMaxShown> m_laps;
};
