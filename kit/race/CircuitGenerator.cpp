#include "kit/race/CircuitGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "kit/race/CentreLine.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/GroundMesh.h"
#include "kit/race/TopSpeedRide.h"
#include "race/SimMath.h"

namespace kit
{
namespace
{
constexpr size_t kLanes = 3;  // the line, the side-0 lane, the side-1 lane
constexpr double kGridRowMetres = 8.0;
constexpr double kStartAlongStraight = 0.6;  // of straight 0: room for the grid behind it
constexpr double kCurveSignMetres = 120.0;   // signs ahead of a bend
// The steering aid's zone of the right-hand bends, over the whole lap: a rider handed the
// controls off the line on a straight (out of the pit lane, from a grid slot on a lane) needs
// the aid there too. A push to the right steers him onto side 1, the inside.
constexpr uint8_t kAidZoneRightHand = 0x30;
constexpr uint16_t kRunAhead = 255;  // every lane is a closed loop
constexpr float kCameraHeight = 5.0f;
constexpr double kCameraSpacingMetres = 250.0;  // at most, along a straight
constexpr uint16_t kFinishZoneNodes = 30;
// The straights ask more than the machine can give, so that its engine, not the line, sets how
// fast a computer rider goes there (its speed is the line's times its share of the power).
constexpr double kStraightSpeedOverTop = 1.2;
// The pit lane: its entry this far into the start straight, ramps of this length out to the
// box row and back onto the side-1 lane, room before and after the boxes, the speed limit.
constexpr double kPitEntryMetres = 16.0;
constexpr double kPitRampMetres = 40.0;
constexpr uint16_t kPitNodesBeforeBoxes = 2;
constexpr uint16_t kPitNodesAfterBoxes = 4;
constexpr double kPitSpeed = 60.0 / 3.6;

// What a machine of the class manages in the bends, in m/s^2.
struct ClassPace
{
    double cornering;  // lateral acceleration
    double braking;
    float lineAcceleration;
    float tyreWearScale;  // of the tyre preparation's targets
};

constexpr std::array<ClassPace, kBikeClassCount> kPace = {{
    {11.0, 8.0, 5.0f, 1.0f},
    {11.5, 8.5, 6.0f, 0.52f},
    {12.0, 9.0, 7.0f, 0.37f},
}};

// The lateral offset of each lane towards the inside of the bends.
std::array<double, kLanes> LaneOffsets(const CircuitShape& shape)
{
    return {0.0, -shape.laneOffsetMetres, shape.laneOffsetMetres};
}

double StraightsLength(const CircuitShape& shape)
{
    return shape.lapLengthMetres - 2.0 * std::numbers::pi * shape.bendRadiusMetres;
}

// Main-line nodes, their spacing and the pit lane's place among them.
struct Layout
{
    uint16_t count = 0;  // main-line nodes
    double spacing = 0.0;
    double start = 0.0;      // the start line's distance from the start of straight 0
    uint16_t pitEntry = 0;   // the main-line node the pit lane leaves from
    uint16_t pitNodes = 0;   // P
    uint16_t rampNodes = 0;  // of each ramp
    uint16_t firstBox = 0;   // pit-lane node of box 0

    uint16_t LaneFirst(size_t lane) const
    {
        return static_cast<uint16_t>(lane == 0 ? 0 : lane * count + pitNodes);
    }
    uint16_t LaneNode(size_t lane, uint32_t along) const
    {
        return static_cast<uint16_t>(LaneFirst(lane) + along % count);
    }
    uint16_t PitNode(uint32_t k) const { return static_cast<uint16_t>(count + k); }
    // The main-line node beside pit-lane node k.
    uint32_t BesidePit(uint32_t k) const { return (pitEntry + 1u + k) % count; }
};

Layout MakeLayout(const CentreLine& centre, const CircuitShape& shape)
{
    Layout layout;
    layout.count = static_cast<uint16_t>(std::clamp<long>(
        std::lround(centre.LapLength() / shape.nodeSpacingMetres), 8, RacingLine::kAidZoneNodes));
    layout.spacing = centre.LapLength() / layout.count;
    layout.start = kStartAlongStraight * centre.StraightLength(0);
    // The first main-line node on straight 0, then the entry after it.
    const auto straightStart = static_cast<uint32_t>(
        std::ceil((centre.LapLength() - layout.start) / layout.spacing - 1e-9));
    layout.pitEntry = static_cast<uint16_t>(
        (straightStart + static_cast<uint32_t>(std::ceil(kPitEntryMetres / layout.spacing))) %
        layout.count);
    layout.rampNodes = static_cast<uint16_t>(std::ceil(kPitRampMetres / layout.spacing));
    layout.firstBox = static_cast<uint16_t>(layout.rampNodes + kPitNodesBeforeBoxes);
    layout.pitNodes = shape.pitLane
                          ? static_cast<uint16_t>(2 * layout.rampNodes + kPitNodesBeforeBoxes +
                                                  kPitBoxes + kPitNodesAfterBoxes)
                          : 0;
    return layout;
}

// Where along straight 0 the pit lane ends, from the straight's start.
double PitLaneEnd(const CentreLine& centre, const Layout& layout)
{
    const double entry =
        std::fmod(layout.start + layout.pitEntry * layout.spacing, centre.LapLength());
    return entry + (layout.pitNodes + 1) * layout.spacing;
}

// The pit lane's box row lies near the middle of the inside run-off's pit band, off the
// diagonals of the band's quads.
double PitOffset(const CircuitShape& shape)
{
    return shape.trackHalfWidthMetres + kPitLaneGapMetres + 0.45 * kPitLaneWidthMetres;
}

std::optional<std::string> ShapeProblem(const CircuitShape& shape)
{
    const double straights = StraightsLength(shape);
    const double edge = shape.trackHalfWidthMetres + shape.runOffMetres;
    if (shape.bends < 2)
    {
        return "a lap needs two bends at least";
    }
    const CentreLine centre(shape.bends, straights, shape.bendRadiusMetres, shape.longToShort);
    if (straights <= 0.0 ||
        centre.StraightLength(0) * kStartAlongStraight < kGridRowMetres * (kGridSlots / 2 + 1))
    {
        return "the straights are too short for the grid";
    }
    if (shape.laneOffsetMetres <= 0.0f ||
        1.5f * shape.laneOffsetMetres + 0.5f > shape.trackHalfWidthMetres)
    {
        return "the lanes do not fit on the track";
    }
    if (shape.runOffMetres <= 0.0f || edge + 1.0 >= shape.bendRadiusMetres)
    {
        return "the run-off reaches past the centre of the bends";
    }
    if (shape.pitLane)
    {
        if (shape.runOffMetres < kPitLaneGapMetres + kPitLaneWidthMetres + 1.0f)
        {
            return "the pit lane does not fit beside the track";
        }
        if (PitLaneEnd(centre, MakeLayout(centre, shape)) > centre.StraightLength(0) - 10.0)
        {
            return "the start straight is too short for the pit lane";
        }
    }
    return std::nullopt;
}

// The heading from one node to the next as the race loader figures it.
float HeadingTowards(const RacingLineNode& from, const RacingLineNode& to)
{
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float angle = sim::Acos(0.99999f * dz / d);
    return dx >= 0.0f ? angle : 6.28319f - angle;
}

// Heading, edge equation and step length of every node from its next one.
void DeriveFromNext(RacingLine& line)
{
    for (uint16_t i = 0; i < line.nodeCount; ++i)
    {
        RacingLineNode& node = line.nodes[i];
        const RacingLineNode& next = line.nodes[node.next];
        const float dx = next.x - node.x;
        const float dz = next.z - node.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        node.heading = HeadingTowards(node, next);
        node.edgeA = dz / d;
        node.edgeB = -dx / d;
        node.edgeC = -(node.edgeA * node.x + node.edgeB * node.z);
        node.stepLength = static_cast<uint16_t>(std::max(std::lround(d) - 1, 0L));
    }
}

// Lowers the speed of the nodes from `first` backwards along `previous` so that the class can
// brake to each next node's speed, `passes` nodes in all.
void BrakeBackwards(RacingLine& line, uint16_t first, size_t passes, const ClassPace& pace)
{
    uint16_t i = first;
    for (size_t pass = 0; pass < passes && i < line.nodeCount; ++pass)
    {
        RacingLineNode& node = line.nodes[i];
        const float after = line.nodes[node.next].speedFactor;
        const double reach = std::sqrt(after * after + 2.0 * pace.braking * (node.stepLength + 1));
        node.speedFactor = std::min(node.speedFactor, static_cast<float>(reach));
        i = node.previous;
    }
}

// Each lane's speed: what the bend allows, lowered ahead of it so that the class can brake;
// the pit lane's limit, reached by braking on its entry ramp.
void SetSpeedFactors(RacingLine& line, const std::vector<CentrePose>& poses,
                     const CircuitShape& shape, const Layout& layout, const ClassPace& pace,
                     double topSpeed)
{
    const std::array<double, kLanes> offsets = LaneOffsets(shape);
    for (size_t lane = 0; lane < kLanes; ++lane)
    {
        const double radius = shape.bendRadiusMetres - offsets[lane];
        const double corner = std::min(std::sqrt(pace.cornering * radius), topSpeed);
        for (uint16_t i = 0; i < layout.count; ++i)
        {
            line.nodes[layout.LaneNode(lane, i)].speedFactor =
                static_cast<float>(poses[i].inBend ? corner : topSpeed);
        }
        // Twice round, so that the braking reaches back over the lap's end.
        BrakeBackwards(line, layout.LaneNode(lane, layout.count - 1), 2u * layout.count, pace);
    }
    for (uint16_t k = 0; k < layout.pitNodes; ++k)
    {
        line.nodes[layout.PitNode(k)].speedFactor = static_cast<float>(kPitSpeed);
    }
    for (uint16_t k = 0; k < layout.rampNodes; ++k)
    {
        line.nodes[layout.PitNode(k)].speedFactor = line.nodes[layout.BesidePit(k)].speedFactor;
    }
    BrakeBackwards(line, layout.PitNode(layout.rampNodes), layout.rampNodes + 1u, pace);
}

// Smooth from 0 to 1 as f goes from 0 to 1.
double Ease(double f)
{
    return f * f * (3.0 - 2.0 * f);
}

// The pit lane's lateral offset at its node k: out from the line, along the boxes, back in to
// the side-1 lane.
double PitLateral(const Layout& layout, const CircuitShape& shape, uint16_t k)
{
    const double box = PitOffset(shape);
    const double ramp = layout.rampNodes + 1.0;
    if (k < layout.rampNodes)
    {
        return box * Ease((k + 1) / ramp);
    }
    const int fromEnd = layout.pitNodes - k;
    if (fromEnd <= layout.rampNodes)
    {
        return shape.laneOffsetMetres + (box - shape.laneOffsetMetres) * Ease(fromEnd / ramp);
    }
    return box;
}

void BuildNodes(RacingLine& line, const std::vector<CentrePose>& poses, const CircuitShape& shape,
                const Layout& layout)
{
    const uint16_t count = layout.count;
    const std::array<double, kLanes> offsets = LaneOffsets(shape);
    line.nodeCount = static_cast<uint16_t>(kLanes * count + layout.pitNodes);
    line.pitLaneFirstNode = count;
    line.pitLaneEndNode = static_cast<uint16_t>(count + layout.pitNodes);
    line.linkLimit = line.nodeCount;
    for (size_t lane = 0; lane < kLanes; ++lane)
    {
        const uint16_t first = layout.LaneFirst(lane);
        for (uint16_t i = 0; i < count; ++i)
        {
            RacingLineNode& node = line.nodes[first + i];
            node = {};
            node.x = static_cast<float>(poses[i].LateralX(offsets[lane]));
            node.z = static_cast<float>(poses[i].LateralZ(offsets[lane]));
            node.next = static_cast<uint16_t>(first + (i + 1) % count);
            node.previous = static_cast<uint16_t>(first + (i + count - 1) % count);
            node.section = i;
            node.runAhead = kRunAhead;
            node.sideLink0 = lane == 0   ? layout.LaneNode(1, i)
                             : lane == 2 ? i
                                         : RacingLine::kNoNode;
            node.sideLink1 = lane == 0   ? layout.LaneNode(2, i)
                             : lane == 1 ? i
                                         : RacingLine::kNoNode;
        }
    }
    for (uint16_t k = 0; k < layout.pitNodes; ++k)
    {
        RacingLineNode& node = line.nodes[layout.PitNode(k)];
        const uint32_t beside = layout.BesidePit(k);
        const double lateral = PitLateral(layout, shape, k);
        node = {};
        node.x = static_cast<float>(poses[beside].LateralX(lateral));
        node.z = static_cast<float>(poses[beside].LateralZ(lateral));
        node.next = k + 1 < layout.pitNodes ? layout.PitNode(k + 1u)
                                            : layout.LaneNode(2, layout.BesidePit(k + 1u));
        node.previous = k > 0 ? layout.PitNode(k - 1u) : RacingLine::kNoNode;
        node.section = static_cast<uint16_t>(beside);
        node.runAhead = kRunAhead;
        node.sideLink0 = RacingLine::kNoNode;
        node.sideLink1 = RacingLine::kNoNode;
    }
    DeriveFromNext(line);
}

// A trackside camera: where it stands and how far along the lap it looks from.
struct Camera
{
    TvCameraPosition position;
    double along;
};

// Outside every bend's middle, and inside the straights (clear of the stands outside the start
// straight) at most kCameraSpacingMetres apart.
std::vector<Camera> PlaceCameras(const CentreLine& centre, const CircuitShape& shape, int bends)
{
    const double aside = shape.trackHalfWidthMetres + shape.runOffMetres + 10.0;
    std::vector<Camera> cameras;
    const auto add = [&](double along, double lateral)
    {
        const CentrePose pose = centre.At(along);
        cameras.push_back({{static_cast<float>(pose.LateralX(lateral)), kCameraHeight,
                            static_cast<float>(pose.LateralZ(lateral))},
                           along});
    };
    for (int bend = 0; bend < bends; ++bend)
    {
        const double length = centre.StraightLength(bend);
        const int onStraight = static_cast<int>(std::ceil(length / kCameraSpacingMetres)) - 1;
        for (int k = 1; k <= onStraight; ++k)
        {
            add(centre.StraightStart(bend) + length * k / (onStraight + 1), aside);
        }
        add(centre.StraightStart(bend) + length + centre.BendArc() / 2.0, -aside);
    }
    return cameras;
}

// The curve sign ahead of and in each bend, the steering aid's zone, and the television class
// of the bends; the camera nearest along the lap for every main-line node and the pit lane.
void BuildNodeTables(RacingLine& line, const std::vector<CentrePose>& poses,
                     const CentreLine& centre, const CircuitShape& shape, const Layout& layout)
{
    const int severity = shape.bendRadiusMetres >= 100.0f  ? 0
                         : shape.bendRadiusMetres >= 60.0f ? 1
                         : shape.bendRadiusMetres >= 35.0f ? 2
                                                           : 3;
    const auto rightSign = static_cast<uint8_t>(2 * severity + 1);
    line.aidZoneByNode.fill(RacingLine::kNoCurveSign);
    line.tvCameraByNode.fill(RacingLine::kNoTvCamera);
    std::vector<Camera> cameras = PlaceCameras(centre, shape, shape.bends);
    cameras.resize(std::min(cameras.size(), RacingLine::kMaxTvCameras));
    line.tvCameraCount = static_cast<uint16_t>(cameras.size());
    for (size_t camera = 0; camera < cameras.size(); ++camera)
    {
        line.tvCameras[camera] = cameras[camera].position;
    }
    const double lap = centre.LapLength();
    for (uint16_t i = 0; i < layout.count; ++i)
    {
        const CentrePose& pose = poses[i];
        const bool withSign = pose.inBend || pose.toNextBend < kCurveSignMetres;
        line.aidZoneByNode[i] =
            static_cast<uint8_t>((withSign ? rightSign : RacingLine::kNoCurveSign) |
                                 kAidZoneRightHand | (pose.inBend ? 0x80 : 0x00));
        const double along = std::fmod(layout.start + i * layout.spacing, lap);
        double best = std::numeric_limits<double>::infinity();
        for (size_t camera = 0; camera < cameras.size(); ++camera)
        {
            const double apart = std::fabs(cameras[camera].along - along);
            const double distance = std::min(apart, lap - apart);
            if (distance < best)
            {
                best = distance;
                line.tvCameraByNode[i] = static_cast<uint8_t>(camera);
            }
        }
    }
    // A rider in the pit lane is filmed by the camera of the stretch beside it.
    for (uint16_t k = 0; k < layout.pitNodes && layout.PitNode(k) < line.tvCameraByNode.size(); ++k)
    {
        line.tvCameraByNode[layout.PitNode(k)] = line.tvCameraByNode[layout.BesidePit(k)];
    }
}

void PlaceSlot(StartSlots& slots, const RacingLine& line, uint16_t slot, uint16_t node)
{
    slots.node[slot] = node;
    slots.x[slot] = line.nodes[node].x;
    slots.z[slot] = line.nodes[node].z;
}

// Slot 0 on the start line, then rows of two on the lanes, 8 m apart; the pit boxes after them.
void BuildStartSlots(RacingLine& line, const Layout& layout)
{
    StartSlots& slots = line.startSlots;
    slots = {};
    slots.gridHeading = line.nodes[0].heading;
    for (uint16_t slot = 0; slot < kGridSlots; ++slot)
    {
        const int row = (slot + 1) / 2;
        const auto back = static_cast<int>(std::lround(row * kGridRowMetres / layout.spacing));
        const auto along = static_cast<uint32_t>((layout.count - back % layout.count));
        const size_t lane = slot == 0 ? 0 : slot % 2 == 1 ? 2 : 1;
        PlaceSlot(slots, line, slot, layout.LaneNode(lane, along));
    }
    slots.count = kGridSlots;
    slots.firstPracticeSlot = 0;
    if (layout.pitNodes == 0)
    {
        return;
    }
    slots.firstPracticeSlot = kGridSlots;
    for (uint16_t box = 0; box < kPitBoxes; ++box)
    {
        PlaceSlot(slots, line, slots.count++, layout.PitNode(layout.firstBox + box));
    }
}

// A main-line node near the wanted one whose line the timing line can cross at a moderate slope.
uint16_t TimingNode(const RacingLine& line, uint16_t wanted, uint16_t count)
{
    for (uint16_t step = 0; step < count; ++step)
    {
        for (const int direction : {1, -1})
        {
            const auto node = static_cast<uint16_t>((wanted + direction * step + count) % count);
            if (std::fabs(std::cos(line.nodes[node].heading)) >= 0.5f)
            {
                return node;
            }
        }
    }
    return wanted;
}

// Lines 0 (the start line, across node 0), 1 and 2 a third and two thirds of a lap on, each
// across the whole ground. The inside end comes first, so that a rider crossing forwards lands
// on the side the standings take for forwards.
StandingsHeadRecord BuildTimingLines(const RacingLine& line, const CircuitShape& shape,
                                     uint16_t count)
{
    const double reach = shape.trackHalfWidthMetres + shape.runOffMetres;
    const uint16_t nodes[StandingsHeadRecord::kLines] = {
        0, TimingNode(line, static_cast<uint16_t>(count / 3), count),
        TimingNode(line, static_cast<uint16_t>(2 * count / 3), count)};
    StandingsHeadRecord head;
    for (size_t k = 0; k < StandingsHeadRecord::kLines; ++k)
    {
        const RacingLineNode& node = line.nodes[nodes[k]];
        const double across[2] = {reach, -reach};
        for (size_t end = 0; end < 2; ++end)
        {
            head.lineX[k][end] = node.x + static_cast<float>(across[end] * std::cos(node.heading));
            head.lineZ[k][end] = node.z - static_cast<float>(across[end] * std::sin(node.heading));
        }
        head.lineSlope[k] =
            (head.lineZ[k][1] - head.lineZ[k][0]) / (head.lineX[k][1] - head.lineX[k][0]);
        head.lineOffset[k] = head.lineZ[k][0] - head.lineSlope[k] * head.lineX[k][0];
    }
    return head;
}

// The line's header: the race distance, what the computer riders and the tyre preparation take
// from it, the pit-lane entry from the line and both lanes, the finish zone behind the start
// line.
void SetHeader(RacingLine& line, const CircuitShape& shape, const ClassPace& pace,
               const Layout& layout)
{
    line.lapLengthUnits = shape.fullRaceLaps;
    line.lineAcceleration = pace.lineAcceleration;
    line.gripFactor = 1.0f;
    // Aims the automatic tyre choice at the middle dry compound for a full race at 25 deg C:
    // wear 11.83 x 600000 / the class's wear scale against the track's abrasion x laps.
    const float target =
        11.83f * 600000.0f / pace.tyreWearScale / (25.0f / 35.0f * shape.fullRaceLaps);
    line.speedScaleA = target;
    line.speedScaleB = target;
    line.lineConstant = RacingLine::kDefaultLineConstant;
    line.timingNodes.fill(RacingLine::kNoNode);
    if (layout.pitNodes > 0)
    {
        for (size_t lane = 0; lane < kLanes; ++lane)
        {
            line.timingNodes[lane] = layout.LaneNode(lane, layout.pitEntry);
        }
    }
    line.finishZoneFirst = 0;
    line.finishZoneLast =
        std::min<uint16_t>(kFinishZoneNodes, static_cast<uint16_t>(layout.count - 1));
}
}  // namespace

std::optional<GeneratedCircuit> GenerateCircuitLine(const CircuitShape& shape, BikeClass bikeClass,
                                                    std::string& error)
{
    if (const std::optional<std::string> problem = ShapeProblem(shape))
    {
        error = *problem;
        return std::nullopt;
    }
    const CentreLine centre(shape.bends, StraightsLength(shape), shape.bendRadiusMetres,
                            shape.longToShort);
    const Layout layout = MakeLayout(centre, shape);
    std::vector<CentrePose> poses;
    for (uint16_t i = 0; i < layout.count; ++i)
    {
        poses.push_back(centre.At(layout.start + i * layout.spacing));
    }

    const ClassPace& pace = kPace[std::min<size_t>(ToIndex(bikeClass), kBikeClassCount - 1)];
    const double topSpeed = kStraightSpeedOverTop * TopSpeed(ClassStandardSetup(bikeClass));
    GeneratedCircuit circuit{.line = std::make_unique<RacingLine>(), .head = {}, .ground = {}};
    RacingLine& line = *circuit.line;
    BuildNodes(line, poses, shape, layout);
    SetSpeedFactors(line, poses, shape, layout, pace, topSpeed);
    BuildNodeTables(line, poses, centre, shape, layout);
    BuildStartSlots(line, layout);
    SetHeader(line, shape, pace, layout);
    circuit.head = BuildTimingLines(line, shape, layout.count);
    return circuit;
}

std::optional<GeneratedCircuit> GenerateCircuit(const CircuitShape& shape, BikeClass bikeClass,
                                                std::string& error)
{
    std::optional<GeneratedCircuit> circuit = GenerateCircuitLine(shape, bikeClass, error);
    if (!circuit)
    {
        return std::nullopt;
    }
    const CentreLine centre(shape.bends, StraightsLength(shape), shape.bendRadiusMetres,
                            shape.longToShort);
    const Layout layout = MakeLayout(centre, shape);
    const PitRows pitRows{
        .first = layout.pitEntry,
        .rows = static_cast<uint16_t>(layout.pitNodes > 0 ? layout.pitNodes + 2 : 0)};
    circuit->ground =
        BuildGroundMesh(centre, layout.start, layout.spacing, layout.count, shape, pitRows);
    MeasureTopSpeedReference(*circuit, bikeClass);
    return circuit;
}
}  // namespace kit
