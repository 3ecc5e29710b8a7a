// The race start: the riders' blocks and performance factors, the grid, the revs held before
// the lights and the start phase after them.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "race/RaceSim.h"
#include "race/SimMath.h"
#include "race/ai/RiderStep.h"

namespace
{
// The start phase lasts 35 s, and over its last 5 s the grid weight falls as (35 − t) × 0.2: 1 at
// 30 s, 0.6 at 32 s, 0 at 35 s.
constexpr float kStartPhaseEnd = 35.0f;
constexpr float kStartPhaseFade = 30.0f;

// Class 0, 1, 2.
constexpr std::array<std::array<float, 3>, kBikeClassCount> kLaunchConstants = {
    {{3.6f, 1.8f, 2.4f}, {3.5f, 1.35f, 1.8f}, {3.5f, 1.27f, 1.7f}}};
constexpr std::array<float, kBikeClassCount> kNormalDifficulty = {0.8075f, 0.7885f, 0.76f};
constexpr std::array<float, 3> kNormalWeather = {1.04f, 1.015f, 1.0075f};
constexpr std::array<float, kBikeClassCount> kHardPlayer = {0.8f, 0.7f, 0.65f};
constexpr std::array<float, kBikeClassCount> kHardComputer = {0.72f, 0.65f, 0.65f};

bool IsPlayerStatus(uint32_t status)
{
    // The statuses below kPitBox, and the released status, count as the player's.
    return status < race_status::kPitBox || status == race_status::kPlayerReleased;
}

// Players start from 1 and computer riders from their profile's performance. On difficulty 0 the
// factor is multiplied by 1.15 or 1.2. On difficulty 1 it takes the class factor, and computer
// riders also get a weather factor, with weather clamped to 2. A computer rider of performance 1
// in class 0 with weather 0 gets 0.8075 × 1.04 ≈ 0.84. Any other difficulty takes the hard tables.
float PerformanceFactor(bool player, float performance, uint32_t difficulty, uint32_t bikeClass,
                        uint32_t weather)
{
    float factor = player ? 1.0f : performance;
    switch (difficulty)
    {
        case 0:
            return factor * (player ? 1.15f : 1.2f);
        case 1:
            factor *= kNormalDifficulty[bikeClass];
            return player ? factor : factor * kNormalWeather[std::min(weather, 2u)];
        default:
            return factor * (player ? kHardPlayer[bikeClass] : kHardComputer[bikeClass]);
    }
}

void SetBlockOnTarget(const RaceAi& ai, BikeRecord& bike)
{
    const uint16_t target = static_cast<uint16_t>(bike.aiTargetNode);
    // A target that is not a node gets section 0.
    const uint16_t section = target < ai.nodeCount ? ai.nodes[target].section : 0;
    bike.aiSection = section;
    bike.aiAltSection = section;
    bike.aiLineNode = ai.CanonicalNode(target);
    bike.aiNextNode = BikeRecord::kNoNode;
    bike.aiLineChangeGain = 1.0f;
    bike.aiLineChangeTime = 0.0f;
    bike.aiSpeedCap = BikeRecord::kNoSpeedCap;
    bike.aiFollowSpeed = BikeRecord::kNoSpeedCap;
    bike.aiPitSlot = BikeRecord::kNoPitSlot;
}
}  // namespace

void RaceAi::PrepareRaceStart()
{
    RaceContext& race = *context_;
    scratchName = std::string(race.current.circuitName);
    hazard = HazardZone{};
    hazardPlace.fill(0);
    incidentCounter = 1000;
    celebrationsLeft.fill(kCelebrations);
    pitCrewBusy.fill(0);
    lastPracticeDeparture = -1e9f;
    playerFinishTime = -1.0f;
    neighbourViewRider = kRiderCount;
    // Fixes the step length at 0.04, which the clutch aid also uses as its per-step limit.
    stepLength = 0.04f;
    startPhase = 1;
    const uint32_t bikeClass = std::min<uint32_t>(ToIndex(race.current.bikeClass), 2);
    launchConstants = kLaunchConstants[bikeClass];
    // Negative line acceleration gives 0; otherwise the value is 3 × √lineAcceleration, so 4 gives
    // 6.
    lineAccelerationValue = sim::Sqrt(std::max(9.0f * lineAcceleration, 0.0f));
    for (uint32_t rider = 0; rider < std::min<uint32_t>(riderCount, kRiderCount); ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        SetBlockOnTarget(*this, bike);
        bike.lapsStarted = 0;
        bike.timedLap = 0;
        // A gear change stamped in an earlier race would hold this one's first changes back.
        bike.aiTimeStamp = 0.0f;
        bike.enginePowerFactor = PerformanceFactor(
            IsPlayerStatus(bike.raceStatus), race.riderProfiles[rider].performance,
            std::min(race.current.difficulty, 2u), bikeClass, ToIndex(race.current.weather));
    }
    // The pit stop's stopping point: just past the start line's slots in the pit lane.
    uint32_t bound = pitLaneEndNode;
    // Only slots whose next node lies past the pit lane's first node count.
    for (size_t slot = 0; slot < std::min<size_t>(startSlots.count, StartSlots::kMaxSlots); ++slot)
    {
        const uint16_t node = startSlots.node[slot];
        if (node < nodeCount && nodes[node].next > pitLaneFirstNode)
        {
            bound = std::min<uint32_t>(bound, nodes[node].next);
        }
    }
    if (pitLaneEndNode > 40)
    {
        bound = std::min<uint32_t>(bound, pitLaneEndNode - 40u);
    }
    // For example, with a pit lane ending at node 200 and slot successors 150 and 160, the bound
    // is min(150, 160) = 150, plus 4 = 154.
    startLineBound = bound + 4;
}

void RaceAi::PlaceRidersOnGrid()
{
    RaceContext& race = *context_;
    const std::array<int32_t, kRiderCount>& order = race.standings.gridOrder;
    std::array<uint32_t, kRiderCount> riders{};
    uint32_t count = 0;
    for (uint32_t rider = 0; rider < std::min<uint32_t>(riderCount, kRiderCount); ++rider)
    {
        if (inRace[rider] != 0)
        {
            riders[count++] = rider;
        }
    }
    // The stable sort keeps rider-number order among equal grid entries.
    std::stable_sort(riders.begin(), riders.begin() + count,
                     [&](uint32_t a, uint32_t b) { return order[a] < order[b]; });
    // Every rider starts on the near side of the start line, the pole rider too, who stands
    // on it: its start is then its first crossing, as everybody else's.
    const std::array<float, 2>& startLine = race.standings.head.lineX[0];
    const bool forwardSide = startLine[1] >= startLine[0];
    const uint32_t slots = std::min<uint32_t>(startSlots.count, StartSlots::kMaxSlots);
    // Only as many riders as there are slots are placed; riders beyond that keep their positions.
    for (uint32_t k = 0; k < std::min(count, slots); ++k)
    {
        BikeRecord& bike = race.bikes[riders[k]];
        const uint16_t node = startSlots.node[k];
        bike.positionX = startSlots.x[k];
        bike.positionZ = startSlots.z[k];
        bike.lapsStarted = 1;
        bike.timedLap = 0;
        bike.aiTargetNode = node;
        SetBlockOnTarget(*this, bike);
        uint16_t ahead = node;
        for (int i = 0; i < 2 && ahead < nodeCount && nodes[ahead].next < nodeCount; ++i)
        {
            ahead = nodes[ahead].next;
        }
        // Each rider faces the node two ahead of its slot, or the grid heading when the slot's
        // node is no node.
        const float heading = ahead < nodeCount
                                  ? sim::WrapAngle(sim::Atan2(nodes[ahead].x - bike.positionX,
                                                              nodes[ahead].z - bike.positionZ))
                                  : startSlots.gridHeading;
        bike.heading = heading;
        bike.course = heading;
        bike.throttle = 0.0f;
        bike.aiFlags = forwardSide ? bike.aiFlags & ~ai_flags::kTimingSide0
                                   : bike.aiFlags | ai_flags::kTimingSide0;
    }
}

// The race start resets come first, so the grid placement and the position table built from it
// start from the cleared per-race state.
void RaceAi::PrepareGridStart()
{
    PrepareRaceStart();
    PlaceRidersOnGrid();
    // The order at the start is the grid's, of the riders on it: those the field left out
    // kept places behind it until now.
    context_->standings.BuildPositionTable();
    AssignBikeTuning(0, std::min<uint32_t>(riderCount, kRiderCount));
    FillGearReserves();
    AssignAiParameters();
}

void RaceAi::PreparePracticeStart(bool flying)
{
    PrepareRaceStart();
    PlaceRidersForPractice(flying);
    AssignBikeTuning(0, std::min<uint32_t>(riderCount, kRiderCount));
    FillGearReserves();
    AssignAiParameters();
}

// Keeps every active rider braked and steering straight with the clutch open, and stamps its lap
// and run starts with the step's clock. Only riders in racing status, and the player with an
// automatic clutch, get an rpm aim that shapes the throttle.
void RaceAi::HoldStartRevs(const RaceSim& sim, bool armed)
{
    RaceContext& race = *context_;
    // The riders' update, which brings the standings' clock up to date, runs only from the
    // start on: the revs' rise and fall and the stamps that time the race and its first lap
    // take the step's time here.
    const float time = sim.RaceTime();
    race.standings.Session().raceTime = time;
    race.standings.sessionStartTime = time;
    const int32_t stampMs = RaceClockMs(time);
    const uint32_t player = race.playerRider.load(std::memory_order_relaxed);
    for (uint32_t rider = 0; rider < std::min<uint32_t>(riderCount, kRiderCount); ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        if (inRace[rider] == 0 || bike.IsInactive())
        {
            continue;
        }
        bike.brake = 1.0f;
        bike.steer = 0.0f;
        bike.clutch = 0.0f;
        bike.aiLapStartMs = stampMs;
        bike.aiRunStartMs = stampMs;
        const float peak = bike.peakTorqueRpm;
        const float rpm = bike.engineRpm;
        float aim = 0.0f;
        if (bike.raceStatus == race_status::kRacing)
        {
            const int32_t g = race.standings.gridOrder[rider];
            if (!armed)
            {
                // Before arming, racing riders blip the engine in a pattern of 64 beats. Rider 3
                // at 2 s gives floor(32 × 2) = 64, and (64 + 3) & 63 = 3 ≤ 40, so its aim is 1.1 ×
                // peak.
                const auto beat = static_cast<uint32_t>(
                    std::floor((35.0f - static_cast<float>(rider & 7)) * time));
                aim = ((beat + rider) & 63) <= 40 ? 1.1f * peak : 0.3f * peak;
            }
            else if (g < 8)
            {
                aim = 1.05f * peak;
            }
            else
            {
                // The integer division makes grid 8 to 12 count 0 steps: in C++, (8 − 9) / 4 is 0.
                // Grid 13 to 16 then take 0.95 and grid 17 to 20 take 0.9, times the launch factor
                // and the peak.
                aim = (1.0f - static_cast<float>((g - 9) / 4) * 0.05f) *
                      race.riderProfiles[rider].launchFactor * peak;
            }
        }
        else if (rider == player && bike.autoClutch != 0)
        {
            aim = 0.95f * peak;
        }
        else
        {
            if (rider == player && bike.raceStatus == race_status::kWaitingForRun)
            {
                // A player waiting for a run holds about 3000 rpm (0.5 at 6000 rpm) and skips the
                // throttle shaping below.
                bike.throttle = rpm < 1000.0f ? 1.0f : 3000.0f / rpm;
            }
            continue;
        }
        float throttle = bike.throttle;
        if (rpm < 100.0f)
        {
            throttle = 1.0f;
        }
        else if (aim <= rpm)
        {
            // At or above the aim, the throttle scales by aim/rpm, except armed and above the aim,
            // where it drops to 20%. Below the aim, it becomes peak/rpm. The result is clamped to
            // 0.005..1.
            throttle = !armed || rpm <= aim ? aim / rpm * throttle : 0.2f * throttle;
        }
        else
        {
            throttle = peak / rpm;
        }
        bike.throttle = std::clamp(throttle, 0.005f, 1.0f);
    }
}

// Returns true while the phase lasts. Each racing rider gets a grid weight w = 1 − (g −
// 1)/starters: with 20 starters, 1 for grid 1 and 0.5 for grid 11. The weight raises the tyre heat
// bases by 0.25w and sets the pace to 0.9 + 0.1w. From 35 s on, the saved bases, an active range
// of 50 and a pace of 1 are restored.
bool RaceAi::UpdateStartPhase(float time)
{
    RaceContext& race = *context_;
    const bool over = time >= kStartPhaseEnd;
    // At least one starter is assumed, so k never divides by zero.
    const uint32_t starters = std::max<uint32_t>(race.standings.riderCount, 1);
    const float k = 1.0f / static_cast<float>(starters);
    for (uint32_t rider = 0; rider < std::min<uint32_t>(riderCount, kRiderCount); ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        if (inRace[rider] == 0 || bike.raceStatus != race_status::kRacing)
        {
            continue;
        }
        RiderProfile& profile = race.riderProfiles[rider];
        if (over)
        {
            bike.frontTyreHeatBase = savedTyreHeatBases[0];
            bike.rearTyreHeatBase = savedTyreHeatBases[1];
            profile.activeRange = 50.0f;
            profile.pace = 1.0f;
            continue;
        }
        const auto g = static_cast<float>(race.standings.gridOrder[rider]);
        float w = std::clamp(1.0f - (g - 1.0f) * k, 0.0f, 1.0f);
        if (time >= kStartPhaseFade)
        {
            w *= (kStartPhaseEnd - time) * 0.2f;
        }
        bike.frontTyreHeatBase = savedTyreHeatBases[0] + 0.25f * w;
        bike.rearTyreHeatBase = savedTyreHeatBases[1] + 0.25f * w;
        profile.pace = 0.9f + 0.1f * w;
    }
    return !over;
}
