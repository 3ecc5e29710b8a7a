#pragma once

// The circuits of the demo installation: every circuit the menus and the calendar name, each a
// generated shape of its own as long as its information page says, with a straight on which a
// 500 passes 250 km/h and bends of 70 m radius and more, which the computer riders take in
// second gear and up, so that a whole championship can be raced. The first circuit
// ("ShahAlam") is the demo circuit itself.

#include <span>
#include <string_view>

#include "kit/race/CircuitGenerator.h"

namespace kit
{
struct DemoCircuit
{
    std::string_view key;  // the circuit's file stem, as the circuit table names it
    CircuitShape shape;
};

std::span<const DemoCircuit> DemoCircuits();
}  // namespace kit
