#include "tests/race/standings/StandingsRig.h"

namespace
{
constexpr float kHalfLength = 10.0f;
constexpr uint16_t kMainLineNodes = 300;
}  // namespace

StandingsRig::StandingsRig(uint32_t riders)
    : bikeStore(std::make_unique<std::array<BikeRecord, 26>>()),
      bikes(*bikeStore),
      line(std::make_unique<RacingLine>()),
      recording(std::make_unique<LapRecord>()),
      standings(std::make_unique<RaceStandings>()),
      riderCount(riders)
{
    // Pit lane first, end and link limit all equal the node count, so they point past every main
    // node.
    line->nodeCount = kMainLineNodes;
    line->pitLaneFirstNode = kMainLineNodes;
    line->pitLaneEndNode = kMainLineNodes;
    line->linkLimit = kMainLineNodes;
    for (uint16_t node = 0; node < kMainLineNodes; ++node)
    {
        line->nodes[node].sideLink0 = RacingLine::kNoNode;
        line->nodes[node].sideLink1 = RacingLine::kNoNode;
    }
    // The grid behind the line: slot 0 on it, slot p two nodes further back per place.
    line->startSlots.count = 27;
    for (size_t slot = 0; slot < 27; ++slot)
    {
        // Slot 0 sits on node 0 and slot p on 300 - 2p, wrapping behind the line: slot 1 is node
        // 298, slot 26 node 248.
        line->startSlots.node[slot] =
            static_cast<uint16_t>(slot == 0 ? 0 : kMainLineNodes - 2 * slot);
    }

    StandingsHeadRecord& head = standings->head;
    for (size_t k = 0; k < 3; ++k)
    {
        // Ends listed with decreasing x: a rider towards +z crosses forwards.
        head.lineX[k] = {kHalfLength, -kHalfLength};
        head.lineZ[k] = {kLineZ[k], kLineZ[k]};
        // A zero slope with offset z makes each line the constant z = kLineZ[k] across x from +10
        // to -10.
        head.lineSlope[k] = 0.0f;
        head.lineOffset[k] = kLineZ[k];
    }
    recording->InitRecording();
    for (uint32_t rider = 0; rider < 26; ++rider)
    {
        bikes[rider] = BikeRecord{};
        bikes[rider].raceStatus = 9;
        bikes[rider].lapsStarted = 1;
        bikes[rider].speed = kSpeed;
        hooks.names[rider] = "Rider " + std::to_string(rider);
    }
    standings->Attach(bikes, *line, *recording);
}

StandingsSession StandingsRig::RaceSession(uint32_t laps) const
{
    StandingsSession session;
    session.isRace = true;
    session.laps = laps;
    session.riderCount = static_cast<uint16_t>(riderCount);
    session.playerRider = 25;
    session.viewedRider = 25;
    for (uint32_t rider = 0; rider < riderCount; ++rider)
    {
        session.inRace[rider] = 1;
        standings->gridOrder[rider] = static_cast<int32_t>(rider + 1);
    }
    return session;
}

void StandingsRig::Reset(const StandingsSession& session)
{
    standings->ResetForRace(session, hooks);
}

void StandingsRig::Place(uint32_t rider, uint32_t line, float x)
{
    BikeRecord& bike = bikes[rider];
    bike.positionX = x;
    bike.positionZ = kLineZ[line] - 1.0f;
    bike.heading = 0.0f;
    // Clears the three consecutive side bits starting at kTimingSide0, then sets bit k for every
    // line the rider is still short of in z.
    bike.aiFlags &= ~(ai_flags::kTimingSide0 * 7);
    for (uint32_t k = 0; k < 3; ++k)
    {
        if (bike.positionZ < kLineZ[k])
        {
            bike.aiFlags |= ai_flags::kTimingSide0 << k;
        }
    }
}

RaceStandings::SectorCrossing StandingsRig::Cross(uint32_t rider, uint32_t line, int32_t raceMs,
                                                  float past, float x)
{
    Place(rider, line, x);
    BikeRecord& bike = bikes[rider];
    // Only z moves past the line, so the side flags from Place still show the old side and
    // UpdateSectors sees the crossing. The race time is set in seconds, for example 20000 ms
    // becomes 20.0.
    bike.positionZ = kLineZ[line] + past;
    standings->Session().raceTime = static_cast<float>(raceMs) / 1000.0f;
    return standings->UpdateSectors(rider);
}

void StandingsRig::RideLap(uint32_t rider, int32_t startMs)
{
    Cross(rider, 1, startMs + 20000);
    Cross(rider, 2, startMs + 40000);
    Cross(rider, 0, startMs + 60000);
}
