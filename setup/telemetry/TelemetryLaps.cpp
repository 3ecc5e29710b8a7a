/*
 * Counts the session's lap files that open in an unbroken run from 1, offers the last twelve of
 * them at most, and loads an offered entry into a LapRecord whose time and distance axes both
 * start at zero. FindOfferedLaps must run first: LoadOfferedLap maps its entry to a file number
 * through the lapOffset it sets. LapDuration and LapLength read the last sample of the axes that
 * PrepareLapAxes builds.
 */
#include "setup/telemetry/TelemetryLaps.h"

#include <string>

#include "core/files/FileSystem.h"
#include "race/SimMath.h"
#include "race/laps/LapFile.h"

bool SessionLapReadable(uint32_t lap)
{
    const std::string path = SessionLapPath(lap);
    return files::IsFile(path) && files::File(path, files::File::Mode::Read).IsOpen();
}

OfferedLaps FindOfferedLaps()
{
    OfferedLaps offered;
    // Stops at the first lap file that does not open, or at 99 laps, so a gap hides every later
    // lap.
    while (offered.count < OfferedLaps::kMaxCounted &&
           SessionLapReadable(static_cast<uint32_t>(offered.count + 1)))
    {
        ++offered.count;
    }
    // With 15 laps found the offset is 3 and 12 are shown, so entry 0 is lap file 4; with 5 found
    // the offset is 0 and all 5 are shown.
    offered.lapOffset = std::max(offered.count - OfferedLaps::kMaxShown, 0);
    offered.lapsShown = std::min(offered.count, OfferedLaps::kMaxShown);
    return offered;
}

std::unique_ptr<LapRecord> LoadOfferedLap(const OfferedLaps& offered, int32_t entry)
{
    // Entries outside the shown range get null without touching any file.
    if (entry < 0 || entry >= offered.lapsShown)
    {
        return nullptr;
    }
    auto lap = std::make_unique<LapRecord>();
    if (!ReadLapFile(SessionLapPath(static_cast<uint32_t>(offered.lapOffset + 1 + entry)), *lap))
    {
        return nullptr;
    }
    PrepareLapAxes(*lap);
    return lap;
}

void PrepareLapAxes(LapRecord& lap)
{
    const auto n = static_cast<size_t>(lap.sampleCount);
    if (n == 0)
    {
        return;
    }
    // Read before the loop because the first pass sets raceTime[0] to 0.
    const float start = lap.raceTime[0];
    float distance = 0.0f;
    lap.distance[0] = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        if (i > 0)
        {
            // Steps use only X and Z, so height changes add nothing to the distance.
            const float dx = lap.groundX[i] - lap.groundX[i - 1];
            const float dz = lap.groundZ[i] - lap.groundZ[i - 1];
            distance += sim::Sqrt(dx * dx + dz * dz);
            lap.distance[i] = distance;
        }
        lap.raceTime[i] -= start;
    }
}

float LapDuration(const LapRecord& lap)
{
    return lap.sampleCount > 0 ? lap.raceTime[static_cast<size_t>(lap.sampleCount - 1)] : 0.0f;
}

float LapLength(const LapRecord& lap)
{
    return lap.sampleCount > 0 ? lap.distance[static_cast<size_t>(lap.sampleCount - 1)] : 0.0f;
}
