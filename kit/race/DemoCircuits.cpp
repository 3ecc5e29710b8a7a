/*
 * Builds the table of demo circuits, one generated shape per calendar circuit, and hands it out in
 * calendar order. The first entry takes the demo circuit's own shape from DemoRace; every other
 * entry is built by Shape.
 */
#include "kit/race/DemoCircuits.h"

#include <array>

#include "kit/race/DemoRace.h"

namespace kit
{
namespace
{
// Shapes for every entry after the first: the bend count, bend radius, lap length and
// long-to-short ratio, with the demo node spacing. fullRaceLaps keeps CircuitShape's default, so
// only the demo circuit sets its race length.
CircuitShape Shape(int32_t bends, float bendRadius, float lapLength, float longToShort)
{
    CircuitShape shape;
    shape.bends = bends;
    shape.bendRadiusMetres = bendRadius;
    shape.lapLengthMetres = lapLength;
    shape.longToShort = longToShort;
    shape.nodeSpacingMetres = kDemoNodeSpacingMetres;
    return shape;
}

// Each circuit's lap as long as its information page says.
const std::array<DemoCircuit, 18> kCircuits = {{
    {kDemoRaceCircuitName, DemoCircuitShape()},
    {"Suzuka", Shape(6, 90.0f, 5864.0f, 1.6f)},
    {"Jerez", Shape(6, 75.0f, 4423.0f, 2.5f)},
    {"Mugello", Shape(4, 100.0f, 5245.0f, 1.4f)},
    {"A1Ring", Shape(4, 80.0f, 4319.0f, 1.2f)},
    {"Frankreich", Shape(4, 95.0f, 3813.0f, 2.0f)},
    {"Drenthe", Shape(8, 85.0f, 6049.0f, 2.5f)},
    {"Imola", Shape(6, 80.0f, 4930.0f, 2.0f)},
    {"Nuerburgring", Shape(6, 75.0f, 4556.0f, 2.4f)},
    {"Brasilien", Shape(4, 90.0f, 4448.0f, 1.5f)},
    {"Donington", Shape(6, 70.0f, 4023.0f, 3.2f)},
    {"Bruenn", Shape(6, 100.0f, 5403.0f, 1.5f)},
    {"Catalunya", Shape(4, 75.0f, 4727.0f, 1.8f)},
    {"Sentul", Shape(4, 85.0f, 3965.0f, 1.4f)},
    {"PI", Shape(6, 95.0f, 4448.0f, 2.5f)},
    {"Netz1", Shape(4, 80.0f, 3100.0f, 2.0f)},
    {"Netz2", Shape(4, 75.0f, 3600.0f, 1.5f)},
    {"Netz3", Shape(6, 80.0f, 4200.0f, 3.0f)},
}};
}  // namespace

// A view over the static table, valid for the whole run. Its order is the order AddDemoRace
// generates and adds the circuits in.
std::span<const DemoCircuit> DemoCircuits()
{
    return kCircuits;
}
}  // namespace kit
