#include "kit/race/CircuitChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "kit/race/GroundMesh.h"
#include "race/RacingLineFile.h"
#include "race/SimMath.h"

namespace kit
{
namespace
{
constexpr size_t kLanes = 3;
constexpr float kShortStep = 0.4f;  // metres a sample
constexpr float kLongStep = 3.2f;   // about a fast rider's 40 ms

struct Point
{
    float x;
    float z;
};

// The ground lookup's test: every edge's value has its sign bit clear.
bool Contains(const TrackTriangle& triangle, Point q)
{
    const auto& c = triangle.corners;
    if (q.x < std::min({c[0], c[2], c[4]}) || q.x > std::max({c[0], c[2], c[4]}) ||
        q.z < std::min({c[1], c[3], c[5]}) || q.z > std::max({c[1], c[3], c[5]}))
    {
        return false;
    }
    for (size_t edge = 0; edge < 3; ++edge)
    {
        const float xP = triangle.corners[2 * edge];
        const float zP = triangle.corners[2 * edge + 1];
        const float xR = triangle.corners[2 * ((edge + 1) % 3)];
        const float zR = triangle.corners[2 * ((edge + 1) % 3) + 1];
        const float e = (zR - zP) * (q.x - xP) - (xR - xP) * (q.z - zP);
        if (std::signbit(e))
        {
            return false;
        }
    }
    return true;
}

void CheckGround(const std::vector<TrackTriangle>& ground, std::vector<std::string>& problems)
{
    for (size_t t = 0; t < ground.size(); ++t)
    {
        if (!(SignedArea(ground[t]) < 0.0))
        {
            problems.push_back("triangle " + std::to_string(t) + " is wound the other way");
        }
        for (size_t edge = 0; edge < 3; ++edge)
        {
            const int32_t neighbour = ground[t].neighbours[edge];
            if (neighbour < 0)
            {
                continue;
            }
            const auto& back = ground[static_cast<size_t>(neighbour)].neighbours;
            if (std::find(back.begin(), back.end(), static_cast<int32_t>(t)) == back.end())
            {
                problems.push_back("triangle " + std::to_string(t) + " is not linked back");
            }
        }
    }
}

// The triangles by square cells of the ground plane that their bounds touch, so that a place
// is looked up among a few of them.
class TriangleCells
{
public:
    explicit TriangleCells(const std::vector<TrackTriangle>& ground) : ground_(ground)
    {
        for (size_t t = 0; t < ground.size(); ++t)
        {
            const auto& c = ground[t].corners;
            const auto [x0, x1] = std::minmax({c[0], c[2], c[4]});
            const auto [z0, z1] = std::minmax({c[1], c[3], c[5]});
            for (int32_t cx = Cell(x0); cx <= Cell(x1); ++cx)
            {
                for (int32_t cz = Cell(z0); cz <= Cell(z1); ++cz)
                {
                    cells_[Key(cx, cz)].push_back(t);
                }
            }
        }
    }

    // How many triangles hold the place, and the surface of the last one.
    std::pair<size_t, uint32_t> Holders(Point place) const
    {
        size_t holders = 0;
        uint32_t surface = 0;
        const auto found = cells_.find(Key(Cell(place.x), Cell(place.z)));
        if (found == cells_.end())
        {
            return {0, 0};
        }
        for (const size_t t : found->second)
        {
            if (Contains(ground_[t], place))
            {
                ++holders;
                surface = ground_[t].surface;
            }
        }
        return {holders, surface};
    }

private:
    static constexpr float kCell = 16.0f;
    static int32_t Cell(float v) { return static_cast<int32_t>(std::floor(v / kCell)); }
    static uint64_t Key(int32_t cx, int32_t cz)
    {
        return uint64_t{static_cast<uint32_t>(cx)} << 32 | static_cast<uint32_t>(cz);
    }

    const std::vector<TrackTriangle>& ground_;
    std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};

// A place riders stand on: inside exactly one triangle, and that one on the track, or in the
// pit lane on the track or the pit lane's ground.
void CheckPlace(const TriangleCells& cells, Point place, bool inPitLane, const std::string& what,
                std::vector<std::string>& problems)
{
    const auto [holders, surface] = cells.Holders(place);
    const bool allowed = surface == kTrackSurface || (inPitLane && surface == kPitLaneSurface);
    if (holders != 1 || !allowed)
    {
        problems.push_back(what + " lies in " + std::to_string(holders) + " triangles, surface " +
                           std::to_string(surface));
    }
}

// The first node of lane 0 (the line), 1 and 2.
uint16_t LaneFirst(const RacingLine& line, size_t lane)
{
    const uint16_t lap = line.pitLaneFirstNode;
    return static_cast<uint16_t>(lane == 0 ? 0 : line.pitLaneEndNode + (lane - 1) * lap);
}

// The pit lane: entered from the timing node on each lane, left onto a lane that leads back to
// the line, its boxes on its own nodes and its nodes on no main-line node.
void CheckPitLane(const RacingLine& line, std::vector<std::string>& problems)
{
    const uint16_t first = line.pitLaneFirstNode;
    const uint16_t end = line.pitLaneEndNode;
    if (first == end)
    {
        return;
    }
    if (line.timingNodes[0] >= first || line.nodes[first].previous < line.nodeCount)
    {
        problems.push_back("the pit lane has no entry from the line");
    }
    const uint16_t exit = line.nodes[end - 1].next;
    if (exit < end || exit >= line.linkLimit || line.CanonicalNode(exit) >= first)
    {
        problems.push_back("the pit lane does not lead back to the line");
    }
    for (uint16_t node = first; node < end; ++node)
    {
        if (line.CanonicalNode(node) != node)
        {
            problems.push_back("pit-lane node " + std::to_string(node) + " maps onto the line");
        }
    }
    const StartSlots& slots = line.startSlots;
    for (uint16_t slot = slots.firstPracticeSlot; slot < slots.count; ++slot)
    {
        if (slots.node[slot] < first || slots.node[slot] >= end)
        {
            problems.push_back("pit box " + std::to_string(slot) + " is not in the pit lane");
        }
    }
}

// The hand of the line's turn at each main-line node, from its heading to the next node's:
// 1 right (the heading rising), -1 left, 0 straight.
std::vector<int> TurnHands(const RacingLine& line)
{
    constexpr float kTurningRadians = 0.01f;
    std::vector<int> hands(line.pitLaneFirstNode);
    for (uint16_t node = 0; node < hands.size(); ++node)
    {
        const RacingLineNode& here = line.nodes[node];
        const float turn = sim::WrapSigned(line.nodes[here.next].heading - here.heading);
        hands[node] = turn > kTurningRadians ? 1 : turn < -kTurningRadians ? -1 : 0;
    }
    return hands;
}

// Every main-line node lies in a zone in which the steering aid steers (a rider handed the
// controls anywhere on the lap needs it), a node of a bend in the zone of its hand (a
// right-hand zone lets the aid steer the rider onto side 1, the inside), and shows a curve sign
// of that hand.
void CheckBendMarks(const RacingLine& line, std::vector<std::string>& problems)
{
    constexpr uint8_t kZoneBits = 0x30;
    constexpr uint8_t kSignBits = 0x0F;
    const std::vector<int> hands = TurnHands(line);
    for (size_t node = 0; node < hands.size(); ++node)
    {
        const uint8_t marks = line.aidZoneByNode[node];
        const uint8_t zone = marks & kZoneBits;
        const int hand = hands[node];
        if (zone != 0x30 && zone != 0x20)
        {
            problems.push_back("main-line node " + std::to_string(node) +
                               " lies in no zone the steering aid steers in");
        }
        else if (hand != 0 && zone != (hand > 0 ? 0x30 : 0x20))
        {
            problems.push_back("bend node " + std::to_string(node) +
                               " lies in no steering-aid zone of its hand");
        }
        const uint8_t sign = marks & kSignBits;
        if (hand != 0 && (sign >= RacingLine::kNoCurveSign || (sign % 2 == 1) != (hand > 0)))
        {
            problems.push_back("bend node " + std::to_string(node) +
                               " shows no curve sign of its hand");
        }
    }
}

struct Crossing
{
    size_t line;
    bool forward;
    bool operator==(const Crossing&) const = default;
};

// The standings' crossing rule along the points: the first line whose side differs is the one
// crossed, and it counts only inside the square around the line's middle.
std::vector<Crossing> Crossings(const StandingsHeadRecord& head, const std::vector<Point>& path)
{
    std::array<bool, StandingsHeadRecord::kLines> sides{};
    const auto sideOf = [&](size_t k, Point p)
    { return p.z < head.lineSlope[k] * p.x + head.lineOffset[k]; };
    for (size_t k = 0; k < sides.size(); ++k)
    {
        sides[k] = sideOf(k, path.front());
    }
    std::vector<Crossing> crossings;
    for (const Point p : path)
    {
        for (size_t k = 0; k < sides.size(); ++k)
        {
            if (sideOf(k, p) == sides[k])
            {
                continue;
            }
            sides[k] = !sides[k];
            const float midX = (head.lineX[k][0] + head.lineX[k][1]) / 2;
            const float midZ = (head.lineZ[k][0] + head.lineZ[k][1]) / 2;
            const float half = std::hypot(head.lineX[k][1] - head.lineX[k][0],
                                          head.lineZ[k][1] - head.lineZ[k][0]) /
                               2;
            if (std::fabs(p.x - midX) < half && std::fabs(p.z - midZ) < half)
            {
                const bool forwardSide = head.lineX[k][1] >= head.lineX[k][0];
                crossings.push_back({k, sides[k] == forwardSide});
            }
            break;
        }
    }
    return crossings;
}

// Points every step metres along a lane from one of its nodes, for the given number of nodes.
std::vector<Point> RideLane(const RacingLine& line, uint16_t from, size_t nodes, float step)
{
    std::vector<Point> path;
    uint16_t node = from;
    float carried = 0.0f;
    for (size_t i = 0; i < nodes; ++i)
    {
        const RacingLineNode& a = line.nodes[node];
        const RacingLineNode& b = line.nodes[a.next];
        const float length = std::hypot(b.x - a.x, b.z - a.z);
        float at = carried;
        for (; at < length; at += step)
        {
            path.push_back({a.x + (b.x - a.x) * at / length, a.z + (b.z - a.z) * at / length});
        }
        carried = at - length;
        node = a.next;
    }
    return path;
}

void CheckTiming(const GeneratedCircuit& circuit, std::vector<std::string>& problems)
{
    const RacingLine& line = *circuit.line;
    const uint16_t lap = line.pitLaneFirstNode;
    const std::vector<Crossing> twoLaps = {{0, true}, {1, true}, {2, true},
                                           {0, true}, {1, true}, {2, true}};
    for (const float step : {kShortStep, kLongStep})
    {
        for (uint16_t lane = 0; lane < kLanes; ++lane)
        {
            // Two laps from a few nodes behind the start line.
            const auto from = static_cast<uint16_t>(LaneFirst(line, lane) + lap - 4);
            if (Crossings(circuit.head, RideLane(line, from, 2 * lap, step)) != twoLaps)
            {
                problems.push_back("lane " + std::to_string(lane) +
                                   " does not cross the timing lines in lap order at " +
                                   std::to_string(step) + " m steps");
            }
        }
        const StartSlots& slots = line.startSlots;
        const uint16_t gridSlots =
            slots.firstPracticeSlot > 0 ? slots.firstPracticeSlot : slots.count;
        for (uint16_t slot = 1; slot < gridSlots; ++slot)
        {
            const std::vector<Crossing> crossings =
                Crossings(circuit.head, RideLane(line, line.startSlots.node[slot], lap + 8, step));
            if (crossings.size() < 3 ||
                !std::equal(twoLaps.begin(), twoLaps.begin() + 3, crossings.begin()))
            {
                problems.push_back("from start slot " + std::to_string(slot) +
                                   " the timing lines are not crossed in lap order");
            }
        }
    }
}
}  // namespace

std::vector<std::string> CheckCircuit(const GeneratedCircuit& circuit)
{
    std::vector<std::string> problems;
    const RacingLine& line = *circuit.line;
    if (!IsUsableRacingLine(line, circuit.head))
    {
        problems.push_back("the racing line is not usable");
        return problems;
    }
    CheckGround(circuit.ground, problems);
    const TriangleCells cells(circuit.ground);
    const auto inPitLane = [&](uint16_t node)
    { return node >= line.pitLaneFirstNode && node < line.pitLaneEndNode; };
    for (uint16_t node = 0; node < line.nodeCount; ++node)
    {
        CheckPlace(cells, {line.nodes[node].x, line.nodes[node].z}, inPitLane(node),
                   "node " + std::to_string(node), problems);
    }
    for (uint16_t slot = 0; slot < line.startSlots.count; ++slot)
    {
        CheckPlace(cells, {line.startSlots.x[slot], line.startSlots.z[slot]},
                   inPitLane(line.startSlots.node[slot]), "start slot " + std::to_string(slot),
                   problems);
    }
    CheckPitLane(line, problems);
    CheckBendMarks(line, problems);
    CheckTiming(circuit, problems);
    return problems;
}
}  // namespace kit
