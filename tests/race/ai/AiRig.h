#pragma once

// A race object on the demo circuit's racing line without its pit lane (a main lap with a
// passing lane either side, nodes 5 m apart) with a field of computer riders on the grid, for the
// computer-rider rules that need no step of the dynamics.

#include <cstdint>
#include <memory>

#include "race/HeadlessRaceServices.h"
#include "race/RaceContext.h"
#include "race/RaceSim.h"
#include "race/standings/HeadlessStandingsHooks.h"

class AiRig
{
public:
    // riders at status 9 in the race, grid order by rider number, class and difficulty given.
    explicit AiRig(uint32_t riders, BikeClass bikeClass = BikeClass::Class500,
                   uint32_t difficulty = 1);

    BikeRecord& Bike(uint32_t rider) { return race->bikes[rider]; }
    RaceAi& Ai() { return race->race; }
    // A main-line node a third of the way round, well away from the timing lines.
    uint16_t OpenNode() const;
    // A main-line node from which the line runs straight for at least the given nodes, at least
    // `from` nodes after the start.
    uint16_t StraightNode(uint32_t nodes, uint16_t from = 0) const;
    // Turns the side-0 lane into a pit lane of its own (no side links to the main line) with
    // a pit box per rider from kFirstBox on, kBoxSpacing nodes apart; timing line 0 at the
    // open node is the way in.
    static constexpr uint16_t kFirstBox = 60;
    static constexpr uint16_t kBoxSpacing = 3;
    void AddPitLane();
    uint16_t PitBox(uint32_t rider) const;
    // Puts the rider on a node of the line, facing along it at the speed.
    void PutOnNode(uint32_t rider, uint16_t node, float speed);

    std::unique_ptr<RaceContext> race;
    HeadlessStandingsHooks standingsHooks{race->attrition, race->race, race->riderProfiles};
    HeadlessRaceServices services;
    std::unique_ptr<RaceSim> sim;
    uint32_t riders;
};
