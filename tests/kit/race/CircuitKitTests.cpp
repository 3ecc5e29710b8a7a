// Generated circuits: shapes the generator builds and refuses, and the kit's own checks, which
// every built shape passes and which catch what would stop a race.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "kit/race/CircuitChecks.h"
#include "kit/race/CircuitGenerator.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "kit/race/GroundMesh.h"
#include "kit/race/HeadlessRace.h"

namespace
{
// The name becomes the suffix of the test's name, through the name generator in the instantiation
// below, so it must stay a valid test-name identifier.
struct ShapeCase
{
    const char* name;
    kit::CircuitShape shape;
};

// Sets the five shape fields from its arguments: a track half width of 6 m and a long-to-short
// ratio of 1 unless given. Any other field keeps CircuitShape's own default.
kit::CircuitShape Shape(float lap, int bends, float radius, float halfWidth = 6.0f,
                        float longToShort = 1.0f)
{
    kit::CircuitShape shape;
    shape.lapLengthMetres = lap;
    shape.bends = bends;
    shape.bendRadiusMetres = radius;
    shape.trackHalfWidthMetres = halfWidth;
    shape.longToShort = longToShort;
    return shape;
}

// Puts each problem on its own line. An empty list gives an empty string, so comparing with ""
// means the checks found nothing, and a failure prints every problem at once.
std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
    {
        text += problem + "\n";
    }
    return text;
}

class BuiltShapeTest : public ::testing::TestWithParam<ShapeCase>
{
};

// The same shape is generated for each class in turn. Generation must succeed, and CheckCircuit
// must report nothing for the circuit it builds.
TEST_P(BuiltShapeTest, PassesTheChecksInEveryClass)
{
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        std::string error;
        const std::optional<kit::GeneratedCircuit> circuit =
            kit::GenerateCircuit(GetParam().shape, bikeClass, error);
        ASSERT_TRUE(circuit.has_value()) << error;
        EXPECT_EQ(Joined(kit::CheckCircuit(*circuit)), "") << "class " << ToIndex(bikeClass);
    }
}

// "Oval" is a default-constructed CircuitShape. The others vary the lap length, the number of
// bends, the bend radius, the half width and the long-to-short ratio.
INSTANTIATE_TEST_SUITE_P(Shapes, BuiltShapeTest,
                         ::testing::Values(ShapeCase{"Demo", kit::DemoCircuitShape()},
                                           ShapeCase{"Oval", kit::CircuitShape{}},
                                           ShapeCase{"Triangle", Shape(1500, 3, 40)},
                                           ShapeCase{"TightSquare", Shape(1300, 4, 25)},
                                           ShapeCase{"LongAndShort", Shape(4000, 6, 40, 6, 2.5f)},
                                           ShapeCase{"WideOctagon", Shape(4000, 8, 70, 10)},
                                           ShapeCase{"LongOval", Shape(5000, 2, 120)}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info)
                         { return info.param.name; });

// Each shape is refused in the 125 class, with exactly the reason given. Most change one value
// from a 977 m, two-bend, 60 m-radius lap. The last differs from TightSquare, which is built, only
// by a lap 100 m shorter.
TEST(CircuitGeneratorTest, RefusesShapesItCannotBuild)
{
    const struct
    {
        kit::CircuitShape shape;
        std::string reason;
    } cases[] = {
        {Shape(977, 1, 60), "a lap needs two bends at least"},
        {Shape(500, 2, 60), "the straights are too short for the grid"},
        {Shape(977, 2, 60, 4), "the lanes do not fit on the track"},
        {Shape(977, 2, 15), "the run-off reaches past the centre of the bends"},
        {Shape(1200, 4, 25), "the start straight is too short for the pit lane"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(kit::GenerateCircuit(c.shape, BikeClass::Class125, error).has_value());
        EXPECT_EQ(error, c.reason);
    }
}

// Nodes 0 to lap - 1 are the main line and lap to pitLaneEndNode - 1 the pit lane. Two further
// copies of the lap follow, hence 3 * lap + pit nodes in all. CanonicalNode maps a node in either
// copy onto the main line. Example: with lap 300 and pit 40, node 345 maps to (345 - 340) % 300 =
// 5, and node 650 to 10. Pit-lane nodes map to themselves.
TEST(CircuitGeneratorTest, TheLineHasItsLanesGridAndSpeeds)
{
    std::string error;
    const auto circuit = kit::GenerateCircuit(Shape(3000, 2, 60), BikeClass::Class500, error);
    ASSERT_TRUE(circuit.has_value()) << error;
    const RacingLine& line = *circuit->line;
    const uint16_t lap = line.pitLaneFirstNode;
    const uint16_t pit = line.pitLaneEndNode - lap;
    EXPECT_EQ(line.nodeCount, 3 * lap + pit);
    EXPECT_EQ(line.linkLimit, line.nodeCount);
    EXPECT_EQ(line.startSlots.count, kit::kGridSlots + kit::kPitBoxes);
    // Checks the canonical mapping for every node, not a sample, so that an off-by-one at either
    // copy's boundary is caught.
    for (uint16_t node = 0; node < line.nodeCount; ++node)
    {
        const bool inPit = node >= lap && node < line.pitLaneEndNode;
        const int expected = node < lap || inPit ? node : (node - lap - pit) % lap;
        ASSERT_EQ(line.CanonicalNode(node), expected) << "node " << node;
    }
    // Fast on the straights, slower in the bends and on their inside, braking before them.
    const auto [slowest, fastest] =
        std::minmax_element(line.nodes.begin(), line.nodes.begin() + lap,
                            [](const RacingLineNode& a, const RacingLineNode& b)
                            { return a.speedFactor < b.speedFactor; });
    EXPECT_GT(fastest->speedFactor, 80.0f);
    // The slowest main-line node runs at sqrt(12 × 60), about 26.83, where 60 is the bend radius
    // of this shape.
    EXPECT_NEAR(slowest->speedFactor, std::sqrt(12.0f * 60.0f), 0.01f);
    const auto bendNode = static_cast<uint16_t>(slowest - line.nodes.begin());
    // The copy starting at pitLaneEndNode + lap is the inside lane and must be slower than the
    // line there. The copy starting at pitLaneEndNode is the outside lane and must be faster.
    EXPECT_LT(line.nodes[line.pitLaneEndNode + lap + bendNode].speedFactor, slowest->speedFactor)
        << "inside";
    EXPECT_GT(line.nodes[line.pitLaneEndNode + bendNode].speedFactor, slowest->speedFactor)
        << "outside";
}

// The pit lane: entered from the node after the last bend on the line and both lanes, out along
// the start straight to the boxes at the pit-lane speed, back onto the inside lane, its ground
// the pit lane's own.
TEST(CircuitGeneratorTest, ThePitLaneRunsFromTheEntryPastTheBoxesBackOntoTheLine)
{
    // Timing nodes 1 and 2 must map back onto entry node 0, and node 3 must be unused. Going three
    // nodes back from the entry, wrapping round the lap, must land on a bend node, marked by bit
    // 0x80. For example, entry 1 on a 300-node lap looks at node 298.
    std::string error;
    const auto circuit = kit::GenerateCircuit(kit::DemoCircuitShape(), BikeClass::Class250, error);
    ASSERT_TRUE(circuit.has_value()) << error;
    const RacingLine& line = *circuit->line;
    const uint16_t lap = line.pitLaneFirstNode;
    const uint16_t entry = line.timingNodes[0];
    ASSERT_LT(entry, lap);
    EXPECT_EQ(line.CanonicalNode(line.timingNodes[1]), entry);
    EXPECT_EQ(line.CanonicalNode(line.timingNodes[2]), entry);
    EXPECT_EQ(line.timingNodes[3], RacingLine::kNoNode);
    EXPECT_EQ(line.aidZoneByNode[(entry + lap - 3) % lap] & 0x80, 0x80) << "just after a bend";
    // The pit lane's first node has no previous link and must lie within 10 m of the entry node.
    EXPECT_EQ(line.nodes[lap].previous, RacingLine::kNoNode);
    const auto apart = [&](uint16_t a, uint16_t b)
    { return std::hypot(line.nodes[a].x - line.nodes[b].x, line.nodes[a].z - line.nodes[b].z); };
    EXPECT_LT(apart(entry, lap), 10.0f);

    const StartSlots& slots = line.startSlots;
    ASSERT_EQ(slots.firstPracticeSlot, kit::kGridSlots);
    // The boxes take consecutive start slots and consecutive nodes from the first practice slot.
    // Each runs at 60 km/h expressed in m/s, about 16.67, lies more than 9 m from its section
    // node, and has no side links.
    for (uint16_t box = 0; box < kit::kPitBoxes; ++box)
    {
        const uint16_t node = slots.node[slots.firstPracticeSlot + box];
        EXPECT_EQ(node, slots.node[slots.firstPracticeSlot] + box) << "consecutive";
        EXPECT_NEAR(line.nodes[node].speedFactor, 60.0f / 3.6f, 0.01f);
        EXPECT_GT(apart(node, line.nodes[node].section), 9.0f) << "clear of the track";
        EXPECT_EQ(line.nodes[node].sideLink0, RacingLine::kNoNode);
        EXPECT_EQ(line.nodes[node].sideLink1, RacingLine::kNoNode);
    }
    // The last pit node's next must point past pitLaneEndNode, into a lane copy, within 10 m of
    // it, yet map onto the main line.
    const uint16_t exit = line.nodes[line.pitLaneEndNode - 1].next;
    EXPECT_GE(exit, line.pitLaneEndNode);
    EXPECT_LT(apart(line.pitLaneEndNode - 1, exit), 10.0f);
    EXPECT_LT(line.CanonicalNode(exit), lap);
    // At least one ground triangle must carry the pit-lane surface.
    const auto pitGround = std::count_if(circuit->ground.begin(), circuit->ground.end(),
                                         [](const kit::TrackTriangle& t)
                                         { return t.surface == kit::kPitLaneSurface; });
    EXPECT_GT(pitGround, 0);
}

// A full field on the demo circuit in each class: past the start the computer riders' own shift
// rules take them through the gears up to sixth, hardly into first, and the fastest reaches the
// circuit's top-speed reference on its longest straight.
TEST(CircuitRideTest, TheFieldRidesEveryGearAndReachesTheCircuitsTopSpeed)
{
    // For each class, a two-lap race must end within its step budget. Gear shares are indexed from
    // 0, so index 2 is third gear: every gear from third up must be used, sixth more than third.
    // First gear's worst share must stay at most 0.1. The top speed must reach 90 % of the line's
    // telemetry limit.
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        SCOPED_TRACE(ToIndex(bikeClass));
        kit::HeadlessRaceOptions options;
        options.laps = 2;
        options.bikeClass = bikeClass;
        kit::HeadlessRace race(options);
        ASSERT_TRUE(race.RunToEnd(options.laps * 5 * 60 * 25));
        const kit::FieldFigures field = race.Field();
        EXPECT_LE(field.worstFirstGear, 0.1);
        for (size_t gear = 2; gear < field.gearShare.size(); ++gear)
        {
            EXPECT_GT(field.gearShare[gear], 0.0) << "gear " << gear + 1;
        }
        EXPECT_GT(field.gearShare[5], field.gearShare[2]) << "the most in sixth";
        EXPECT_GE(field.topSpeedKmh, 0.9f * race.Line().telemetryLimit);
    }
}

// A longer straight lets the machine go faster: the measured reference grows with it, up to
// what the class's machine reaches at all.
TEST(CircuitRideTest, TheTopSpeedReferenceIsWhatTheLongestStraightAllows)
{
    // Both shapes are 500-class circuits with 70 m bends; the second has a longer lap and a
    // long-to-short ratio of 3. The machine's top speed, in m/s, is scaled by 3.6 to km/h, the
    // unit telemetryLimit is compared in. The limit must grow by more than 20 on the long
    // straights yet stay below the machine's top speed.
    std::string error;
    const auto shortStraights =
        kit::GenerateCircuit(Shape(2500, 6, 70), BikeClass::Class500, error);
    const auto longStraights =
        kit::GenerateCircuit(Shape(6000, 4, 70, 6, 3.0f), BikeClass::Class500, error);
    ASSERT_TRUE(shortStraights.has_value() && longStraights.has_value()) << error;
    const float machine =
        static_cast<float>(kit::TopSpeed(kit::ClassStandardSetup(BikeClass::Class500)) * 3.6);
    EXPECT_LT(shortStraights->line->telemetryLimit + 20.0f, longStraights->line->telemetryLimit);
    EXPECT_LT(longStraights->line->telemetryLimit, machine);
    EXPECT_GT(shortStraights->line->telemetryLimit, 150.0f);
}

// The first main-line node of a bend (television class "preferred") or of a straight.
uint16_t FirstNode(const kit::GeneratedCircuit& circuit, bool inBend)
{
    // Scans up from node 0 until bit 0x80 matches inBend. There is no bound, so it relies on the
    // line having both a bend node and a straight node.
    const auto& marks = circuit.line->aidZoneByNode;
    uint16_t node = 0;
    while (((marks[node] & 0x80) != 0) != inBend)
    {
        ++node;
    }
    return node;
}

// Damage the checks must find.
struct Fault
{
    // apply damages a freshly generated circuit. finding is a piece of text that the joined report
    // must contain.
    const char* name;
    void (*apply)(kit::GeneratedCircuit&);
    const char* finding;
};

class CircuitCheckTest : public ::testing::TestWithParam<Fault>
{
};

TEST_P(CircuitCheckTest, FindsTheFault)
{
    std::string error;
    // Every fault is applied to a default oval of the 250 class. The report is matched by
    // substring, and the whole report is printed when the finding is absent.
    auto circuit = kit::GenerateCircuit(kit::CircuitShape{}, BikeClass::Class250, error);
    ASSERT_TRUE(circuit.has_value()) << error;
    GetParam().apply(*circuit);
    EXPECT_NE(Joined(kit::CheckCircuit(*circuit)).find(GetParam().finding), std::string::npos)
        << Joined(kit::CheckCircuit(*circuit));
}

// The last three faults clear one aid-zone bit on the first bend node or the first straight node:
// 0x01 for the bend's curve sign, 0x20 for the steering-aid zone, and 0x10 for the zone's hand.
INSTANTIATE_TEST_SUITE_P(
    Faults, CircuitCheckTest,
    ::testing::Values(
        Fault{"TriangleWoundTheOtherWay",
              [](kit::GeneratedCircuit& c)
              {
                  // Corners are read as x, z pairs, as the start-slot fault below uses corners 0
                  // and 1. Swapping the second and third pairs reverses the triangle's winding.
                  auto& corners = c.ground[40].corners;
                  std::swap(corners[2], corners[4]);
                  std::swap(corners[3], corners[5]);
              },
              "triangle 40 is wound the other way"},
        Fault{"NeighbourNotLinkedBack",
              [](kit::GeneratedCircuit& c) {
                  // Clearing triangle 41's neighbours leaves the triangles that list it as a
                  // neighbour unanswered.
                  c.ground[41].neighbours = {-1, -1, -1};
              },
              "is not linked back"},
        Fault{"NodeOffTheGround", [](kit::GeneratedCircuit& c) { c.line->nodes[77].x += 500.0f; },
              "node 77 lies in 0 triangles"},
        Fault{"NodeOnTheGrass", [](kit::GeneratedCircuit& c) { c.line->nodes[12].x -= 9.0f; },
              "node 12 lies in 1 triangles, surface 3"},
        Fault{"StartSlotOnAnEdge",
              [](kit::GeneratedCircuit& c)
              {
                  // Putting start slot 5 exactly on a triangle corner leaves it on an edge rather
                  // than inside a single triangle.
                  c.line->startSlots.x[5] = c.ground[0].corners[0];
                  c.line->startSlots.z[5] = c.ground[0].corners[1];
              },
              "start slot 5 lies in"},
        Fault{"TimingLineEndsSwapped",
              [](kit::GeneratedCircuit& c)
              {
                  std::swap(c.head.lineX[1][0], c.head.lineX[1][1]);
                  std::swap(c.head.lineZ[1][0], c.head.lineZ[1][1]);
              },
              "does not cross the timing lines in lap order"},
        Fault{"TimingLinesOutOfOrder",
              [](kit::GeneratedCircuit& c)
              {
                  std::swap(c.head.lineX[1], c.head.lineX[2]);
                  std::swap(c.head.lineZ[1], c.head.lineZ[2]);
                  std::swap(c.head.lineSlope[1], c.head.lineSlope[2]);
                  std::swap(c.head.lineOffset[1], c.head.lineOffset[2]);
              },
              "are not crossed in lap order"},
        Fault{"PitBoxOffThePitLane",
              [](kit::GeneratedCircuit& c)
              { c.line->startSlots.node[c.line->startSlots.count - 1] = 3; },
              "pit box 52 is not in the pit lane"},
        Fault{"PitLaneMappedOntoTheLine",
              [](kit::GeneratedCircuit& c)
              { c.line->nodes[c.line->pitLaneFirstNode + 5].sideLink1 = 5; },
              "maps onto the line"},
        Fault{"PitLaneLeadingNowhere",
              [](kit::GeneratedCircuit& c)
              { c.line->nodes[c.line->pitLaneEndNode - 1].next = RacingLine::kNoNode; },
              "does not lead back to the line"},
        Fault{"UnusableLine", [](kit::GeneratedCircuit& c) { c.line->nodes[3].next = 9000; },
              "not usable"},
        Fault{"BendWithALeftHandSign",
              [](kit::GeneratedCircuit& c)
              { c.line->aidZoneByNode[FirstNode(c, true)] &= static_cast<uint8_t>(~0x01); },
              "shows no curve sign of its hand"},
        Fault{"StraightWithoutAidZone",
              [](kit::GeneratedCircuit& c)
              { c.line->aidZoneByNode[FirstNode(c, false)] &= static_cast<uint8_t>(~0x20); },
              "lies in no zone the steering aid steers in"},
        Fault{"BendInALeftHandZone",
              [](kit::GeneratedCircuit& c)
              { c.line->aidZoneByNode[FirstNode(c, true)] &= static_cast<uint8_t>(~0x10); },
              "lies in no steering-aid zone of its hand"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });
}  // namespace
