#pragma once

// Generated circuits for the demo installation and for tests: a closed lap of straights and
// equal right-hand bends (a rounded polygon, its straights equal or alternating long and short;
// two bends make an oval), drawn as a racing line with a passing lane either side and a pit lane
// along the start straight, start slots for the grid and a pit box per rider, three timing
// lines, trackside cameras along the whole lap, curve signs at the bends, the steering aid's
// zone over the whole lap, and flat ground that covers the track, the pit lane and a grass
// run-off on both sides.
//
// The racing line: main-line nodes 0..M-1 from the start line on, the pit lane M..M+P-1, the
// side-0 lane (outside the bends) M+P..2M+P-1 and the side-1 lane (inside) 2M+P..3M+P-1, each
// lane node linked to the main-line node beside it and back. The pit lane leaves the line just
// after the last bend (its entry node, the first timing node, with the lanes' nodes beside it
// as the others), runs on the inside past the boxes and ends on the side-1 lane, which leads
// back to the line; its nodes have no side links, so that a rider in the lane stays in it and
// the pit lane maps onto no main-line node. Speed factors are the speed
// in m/s a machine of the class can hold there (on the straights more than it can reach); the
// pit lane's is its speed limit.
// Start slot 0 lies on the start line, slots 1..26 two abreast on the lanes behind it; slots
// 27..52 (the practice slots) are the pit boxes, one per rider, on consecutive pit-lane nodes,
// where the pit crews stand too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game/GameEnums.h"
#include "kit/world/TrackCollisionWriter.h"
#include "race/RacingLine.h"
#include "race/StandingsHeadRecord.h"

namespace kit
{
struct CircuitShape
{
    float lapLengthMetres = 977.0f;
    int32_t bends = 2;  // 2 or more
    float bendRadiusMetres = 60.0f;
    float longToShort = 1.0f;  // the even straights' length over the odd ones' (four bends up)
    float trackHalfWidthMetres = 6.0f;
    float laneOffsetMetres = 3.0f;   // of the passing lanes from the line
    float runOffMetres = 12.0f;      // grass beyond each edge of the track
    float nodeSpacingMetres = 5.0f;  // at least lap / 800
    uint16_t fullRaceLaps = 12;
    bool pitLane = true;
    // Each quad of the ground cut into so many along the lap and across it.
    uint16_t groundCutsAlong = 1;
    uint16_t groundCutsAcross = 1;
};

// Ground surface ids.
inline constexpr uint32_t kGrassSurface = 3;
inline constexpr uint32_t kTrackSurface = 4;
inline constexpr uint32_t kPitLaneSurface = 5;

// The pit lane's band in the inside run-off along the start straight: a gap from the track's
// edge, then the lane itself.
inline constexpr float kPitLaneGapMetres = 1.0f;
inline constexpr float kPitLaneWidthMetres = 6.0f;

inline constexpr uint16_t kGridSlots = 27;
inline constexpr uint16_t kPitBoxes = 26;  // one per rider of a full field

struct GeneratedCircuit
{
    std::unique_ptr<RacingLine> line;
    StandingsHeadRecord head;
    std::vector<TrackTriangle> ground;
};

// The circuit for the class, its top-speed reference measured by riding it (TopSpeedRide.h).
// Nothing, with the reason, for a shape that cannot be built: straights too short for the grid
// or the pit lane, lanes off the track, or a run-off reaching past a bend's centre.
std::optional<GeneratedCircuit> GenerateCircuit(const CircuitShape& shape, BikeClass bikeClass,
                                                std::string& error);
// The racing line and the timing lines alone, as GenerateCircuit makes them, without the ground
// and without riding the circuit for its top-speed reference.
std::optional<GeneratedCircuit> GenerateCircuitLine(const CircuitShape& shape, BikeClass bikeClass,
                                                    std::string& error);
}  // namespace kit
