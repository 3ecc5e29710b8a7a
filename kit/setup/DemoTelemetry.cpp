/*
 * Puts the telemetry screen's data into the demo menus. Each demo circuit is generated for the 125
 * class, its flat track object, pictures and backgrounds are added, and its course map is kept at
 * the circuit's index. All maps go into one course file, followed by the screen's pictures in
 * German in the menu and in English in the English menu. The first failure ends everything, with
 * the error naming the circuit where there is one.
 */
#include "kit/setup/DemoTelemetry.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kit/menu/CircuitMapPicture.h"
#include "kit/race/DemoCircuits.h"
#include "kit/setup/CourseMapWriter.h"
#include "kit/setup/FlatTrackWriter.h"
#include "kit/setup/TelemetryPictures.h"
#include "setup/telemetry/TelemetryFiles.h"

namespace kit
{
CourseMapRecord FittedCourseMap(const GeneratedCircuit& circuit)
{
    // A quarter turn in radians, applied when the circuit's outline is shown turned on the maps.
    constexpr float kQuarterTurn = 1.5707964f;
    std::vector<GroundPoint> points;
    for (size_t node = 0; node < circuit.line->nodeCount; ++node)
    {
        points.push_back({circuit.line->nodes[node].x, circuit.line->nodes[node].z});
    }
    return FitCourseMap(points, TurnedOnMaps(OutlineOf(*circuit.line)) ? kQuarterTurn : 0.0f);
}

bool AddCircuitTelemetry(CprWriter& menu, std::string_view circuitName,
                         const GeneratedCircuit& circuit, std::string& error)
{
    // The three parts are added in order, and the first failed one stops the rest with its error.
    return menu.Add(telemetry_files::FlatTrackObject(circuitName),
                    WriteObjectFile(FlatTrackMesh(circuit.ground)), MemberStorage::Smaller,
                    error) &&
           menu.Add(telemetry_files::TrackPictures(circuitName), FlatTrackPictures(),
                    MemberStorage::Smaller, error) &&
           AddTelemetryBackgrounds(menu, circuitName, error);
}

// Every circuit's own part and map, so that the telemetry shows wherever a lap was ridden.
bool AddDemoTelemetry(DemoArchives& archives, std::string& error)
{
    CprWriter& menu = archives.menu;
    std::array<CourseMapRecord, CourseMaps::kRecords> maps{};
    const std::span<const DemoCircuit> circuits = DemoCircuits();
    for (size_t index = 0; index < circuits.size(); ++index)
    {
        const std::optional<GeneratedCircuit> circuit =
            GenerateCircuit(circuits[index].shape, BikeClass::Class125, error);
        if (!circuit || !AddCircuitTelemetry(menu, circuits[index].key, *circuit, error))
        {
            // Prefixes the circuit's key to the generator's or the archive's error.
            error = std::string(circuits[index].key) + ": " + error;
            return false;
        }
        // Maps are stored by the circuit's index in the demo list.
        maps[index] = FittedCourseMap(*circuit);
    }
    return menu.Add(kCourseMapsName, StoreCourseMaps(maps), MemberStorage::Smaller, error) &&
           AddSlotLabels(menu, error) && AddPulldowns(menu, error) && AddSliderKnob(menu, error) &&
           AddChannelIcons(menu, Language::German, error) &&
           AddChannelIcons(archives.englishMenu, Language::English, error) &&
           AddButtonFaces(menu, Language::German, error) &&
           AddButtonFaces(archives.englishMenu, Language::English, error);
}
}  // namespace kit
