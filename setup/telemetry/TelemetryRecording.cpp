/*
 * Loads the circuit's course maps, its racing line and the offered laps, then draws a lap's
 * covered stretch of racing line and a position marker on the map. LoadLaps fills one slot per
 * shown entry, and Lap hands these out only inside the shown range. Release frees the laps and
 * clears the track but keeps the maps and the offered counts, so Lap then returns null.
 */
#include "setup/telemetry/TelemetryRecording.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "core/archive/DAFile.h"
#include "race/SimMath.h"
#include "setup/telemetry/MapDrawing.h"

namespace
{
constexpr const char* kCourseMapsFile = "course.dat";
constexpr uint32_t kTrackColour = 0xFFFF50;
}  // namespace

void TelemetryRecording::LoadMaps()
{
    DAFile file(g_archiveMenu);
    // A missing, unopenable or unreadable file leaves m_maps as it was.
    if (file.Exists(kCourseMapsFile) && file.Open(kCourseMapsFile))
    {
        if (const std::optional<std::vector<uint8_t>> bytes = file.ReadAll())
        {
            m_maps.Load(*bytes);
        }
    }
}

void TelemetryRecording::LoadTrack()
{
    m_track.Load(g_archiveData, m_context.circuitName, ToIndex(m_context.bikeClass));
}

void TelemetryRecording::LoadLaps()
{
    m_offered = FindOfferedLaps();
    // A lap that fails to load leaves its slot null, and the later entries still load.
    for (int32_t entry = 0; entry < m_offered.lapsShown; ++entry)
    {
        m_laps[static_cast<size_t>(entry)] = LoadOfferedLap(m_offered, entry);
    }
}

void TelemetryRecording::Release()
{
    for (auto& lap : m_laps)
    {
        lap.reset();
    }
    m_track.Clear();
}

const LapRecord* TelemetryRecording::Lap(int32_t entry) const
{
    return entry >= 0 && entry < m_offered.lapsShown ? m_laps[static_cast<size_t>(entry)].get()
                                                     : nullptr;
}

void TelemetryRecording::DrawSection(FrameBuffer16 frame, const ScreenRect& clip,
                                     const LapRecord& lap, const GraphColumns& columns) const
{
    // Finds the sample of the first and last columns that hold one; for columns holding -1, 10,
    // 12, -1, 15 that gives first 10 and last 15.
    int32_t first = -1;
    int32_t last = -1;
    for (const GraphColumn& column : columns)
    {
        if (column.sample >= 0)
        {
            first = first < 0 ? column.sample : first;
            last = column.sample;
        }
    }
    // With no column holding a sample, nothing is drawn.
    if (first < 0)
    {
        return;
    }
    const uint16_t track = g_renderDevice.GetScreenColor(kTrackColour);
    // Both samples' nodes are mapped to main nodes first, and the section between them is taken
    // from the racing line.
    const std::vector<TrackPoint> section =
        m_track.Section(m_track.MainNode(lap.node[static_cast<size_t>(first)]),
                        m_track.MainNode(lap.node[static_cast<size_t>(last)]));
    // Joins consecutive section points; a section of zero or one point draws nothing.
    for (size_t i = 1; i < section.size(); ++i)
    {
        const MapPoint a = m_maps.Project(m_context.circuit, section[i - 1].x, section[i - 1].z);
        const MapPoint b = m_maps.Project(m_context.circuit, section[i].x, section[i].z);
        // Each segment is drawn again one pixel to the right and one pixel up, which gives the
        // three-pixel thickness.
        PlotLine(frame, clip, a.x, a.y, b.x, b.y, track);
        PlotLine(frame, clip, a.x + 1, a.y, b.x + 1, b.y, track);
        PlotLine(frame, clip, a.x, a.y - 1, b.x, b.y - 1, track);
    }
}

void TelemetryRecording::DrawMarker(FrameBuffer16 frame, const ScreenRect& clip,
                                    const LapRecord& lap, int32_t sample, float phase) const
{
    if (sample < 0 || sample >= lap.sampleCount)
    {
        return;
    }
    const int32_t node = m_track.MainNode(lap.node[static_cast<size_t>(sample)]);
    // A sample whose node has no main node on the racing line gets no marker.
    if (node == TelemetryTrack::kNoNode)
    {
        return;
    }
    const TrackPoint at = m_track.Point(node);
    const MapPoint marker = m_maps.Project(m_context.circuit, at.x, at.z);
    // The half-size is 2 minus the sine of 16 times the phase, rounded; a sine of 0.6 gives
    // lround(1.4) = 1, and a sine of -0.6 gives lround(2.6) = 3.
    const auto half = static_cast<int32_t>(std::lround(2.0f - sim::Sin(16.0f * phase)));
    PlotCross(frame, clip, marker.x, marker.y, half, 0);
}
