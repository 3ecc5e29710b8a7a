#pragma once

// The telemetry screen's part of the demo installation, in the menu archive: "course.dat" with
// every circuit's map fitted to its racing line, every circuit's flat track object, its
// pictures and backgrounds, and the screen's pictures.

#include <string>
#include <string_view>

#include "kit/DemoInstallation.h"
#include "kit/race/CircuitGenerator.h"
#include "setup/telemetry/CourseMaps.h"

namespace kit
{
inline constexpr const char* kCourseMapsName = "course.dat";

bool AddDemoTelemetry(DemoArchives& archives, std::string& error);

// The map that fits the circuit's racing line into the screen's map area, turned as the
// circuit's pictures in the menus show it.
CourseMapRecord FittedCourseMap(const GeneratedCircuit& circuit);

// One circuit's own part: its flat track object, that object's pictures and the two views'
// backgrounds, named by the circuit's file stem.
bool AddCircuitTelemetry(CprWriter& menu, std::string_view circuitName,
                         const GeneratedCircuit& circuit, std::string& error);
}  // namespace kit
