/*
 * Builds a headless race for computer-rider tests. The constructor generates the demo circuit
 * without a pit lane, copies its racing line into the race, gives each rider the class's standard
 * setup and a demo profile, resets the standings, places the field on the grid, starts each bike's
 * physics and then resets the sim and hands it the race. The node helpers treat nodes below
 * pitLaneFirstNode as the main lap and the nodes from there on as the side-0 lane; AddPitLane
 * turns that lane into a pit lane with one box per rider.
 */
#include "tests/race/ai/AiRig.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "kit/race/CircuitGenerator.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "kit/race/DemoRiders.h"
#include "race/SimMath.h"

// Throws std::runtime_error carrying the generator's message if the circuit cannot be built. The
// player index is set to kRiderCount, which matches no rider slot, in both the race and the
// standings session.
AiRig::AiRig(uint32_t riders, BikeClass bikeClass, uint32_t difficulty)
    : race(std::make_unique<RaceContext>("ai-records.cpr")),
      sim(std::make_unique<RaceSim>()),
      riders(riders)
{
    std::string error;
    kit::CircuitShape shape = kit::DemoCircuitShape();
    shape.pitLane = false;
    shape.nodeSpacingMetres = 5.0f;
    const std::optional<kit::GeneratedCircuit> circuit =
        kit::GenerateCircuit(shape, bikeClass, error);
    if (!circuit)
    {
        throw std::runtime_error(error);
    }
    // Copies only the RacingLine part of the race object.
    static_cast<RacingLine&>(race->race) = *circuit->line;
    race->standings.head = circuit->head;
    race->current.bikeClass = bikeClass;
    race->current.difficulty = difficulty;
    race->current.riderCount = riders;
    race->playerRider.store(kRiderCount);
    race->race.riderCount = static_cast<uint16_t>(riders);
    const std::vector<RiderProfile> profiles = kit::DemoRiderProfiles(bikeClass);
    StandingsSession session;
    session.laps = 5;
    session.riderCount = static_cast<uint16_t>(riders);
    session.playerRider = kRiderCount;
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        BikeRecord& bike = race->bikes[rider];
        bike.setup = kit::ClassStandardSetup(bikeClass);
        bike.raceStatus = 9;
        race->riderProfiles[rider].CopyFrom(profiles[rider], bikeClass);
        race->race.inRace[rider] = 1;
        // Grid order is 1-based, so rider 0 starts first.
        race->standings.gridOrder[rider] = static_cast<int32_t>(rider + 1);
        session.inRace[rider] = 1;
    }
    // Order here: standings reset, then the start is prepared and riders placed on the grid, and
    // only then each bike's physics is started.
    race->standings.ResetForRace(session, standingsHooks);
    race->race.PrepareRaceStart();
    race->race.PlaceRidersOnGrid();
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        race->bikes[rider].InitPhysics(static_cast<uint16_t>(rider), race->current);
    }
    sim->ResetForRace(services);
    sim->SetRace(race.get());
}

uint16_t AiRig::OpenNode() const
{
    // Integer division: with pitLaneFirstNode 300 this is node 100.
    return static_cast<uint16_t>(race->race.pitLaneFirstNode / 3);
}

uint16_t AiRig::StraightNode(uint32_t nodes, uint16_t from) const
{
    const RaceAi& ai = race->race;
    // The bound keeps the whole window below pitLaneFirstNode by index; each step compares the
    // wrapped heading change between a node and its next against 0.01.
    for (uint16_t start = from; start + nodes < ai.pitLaneFirstNode; ++start)
    {
        bool straight = true;
        uint16_t node = start;
        for (uint32_t i = 0; i < nodes && straight; ++i)
        {
            const uint16_t next = ai.nodes[node].next;
            straight =
                std::fabs(sim::WrapSigned(ai.nodes[next].heading - ai.nodes[node].heading)) < 0.01f;
            node = next;
        }
        if (straight)
        {
            return start;
        }
    }
    // 0 is also returned when no window qualifies, so a caller cannot tell that apart from a
    // straight run starting at node 0.
    return 0;
}

void AiRig::PutOnNode(uint32_t rider, uint16_t node, float speed)
{
    BikeRecord& bike = race->bikes[rider];
    const RacingLineNode& n = race->race.nodes[node];
    bike.positionX = n.x;
    bike.positionZ = n.z;
    bike.heading = bike.course = n.heading;
    bike.speed = speed;
    bike.aiTargetNode = node;
    bike.aiLineNode = race->race.CanonicalNode(node);
    bike.aiSection = bike.aiAltSection = n.section;
    // Heading 0 points along +z: x takes the sine, z the cosine.
    bike.velocity = {speed * sim::Sin(n.heading), 0.0f, speed * sim::Cos(n.heading)};
}

void AiRig::AddPitLane()
{
    RaceAi& ai = race->race;
    const uint16_t lap = ai.pitLaneFirstNode;
    // Unlinks each main-lap node i from the side lane and each lane node lap + i from the main
    // line.
    for (uint16_t i = 0; i < lap; ++i)
    {
        ai.nodes[i].sideLink0 = RacingLine::kNoNode;
        ai.nodes[lap + i].sideLink1 = RacingLine::kNoNode;
    }
    ai.pitLaneEndNode = static_cast<uint16_t>(2 * lap);
    ai.timingNodes[0] = OpenNode();
    StartSlots& slots = ai.startSlots;
    // Pit boxes are appended after the existing start slots, and firstPracticeSlot marks where
    // they begin.
    slots.firstPracticeSlot = slots.count;
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        const uint16_t node = PitBox(rider);
        slots.node[slots.count] = node;
        slots.x[slots.count] = ai.nodes[node].x;
        slots.z[slots.count] = ai.nodes[node].z;
        ++slots.count;
    }
}

uint16_t AiRig::PitBox(uint32_t rider) const
{
    // With pitLaneFirstNode 300, rider 2's box is 300 + 60 + 3 × 2 = 366.
    return static_cast<uint16_t>(race->race.pitLaneFirstNode + kFirstBox + kBoxSpacing * rider);
}
