#pragma once

// Circuit maps for the menus' pictures, drawn from each demo circuit's own racing line: the lap
// as a ribbon of track, the pit lane beside its start straight and the start line across it.

#include <string>
#include <vector>

#include "kit/menu/MenuCanvas.h"

class RacingLine;

namespace kit
{
// The line's ground plan, x to the right and z up the picture, in metres.
struct CircuitOutline
{
    std::vector<Point> lap;      // the main line's nodes from the start line on
    std::vector<Point> pitLane;  // its nodes from the entry to the exit
};

CircuitOutline OutlineOf(const RacingLine& line);

// Whether the plan is taller than wide, so that a map shows it turned a quarter, its z to the
// right and its x down the picture.
bool TurnedOnMaps(const CircuitOutline& outline);

// Every demo circuit's outline in CircuitId order; empty, with the reason, when one cannot be
// generated.
std::vector<CircuitOutline> DemoCircuitOutlines(std::string& error);

struct MapStyle
{
    double trackWidth = 6.0;  // pixels
    uint32_t track = 0x707070;
    uint32_t kerb = 0xE8E8E8;  // the edge drawn round the track; 0 for none
    uint32_t pitLane = 0x909090;
    uint32_t startLine = 0xF0F0F0;
};

// The outline fitted into the box with its longer side across, keeping its proportions.
void DrawCircuitMap(MenuCanvas& canvas, const CircuitOutline& outline, const Box& box,
                    const MapStyle& style);
}  // namespace kit
