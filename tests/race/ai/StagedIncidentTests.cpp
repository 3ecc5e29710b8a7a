// The incidents the drop-out schedule stages near the watched rider: a back-marker's charge, a
// technical failure, a crash and a fall, each on the rider the rules pick, or none, when the
// request waits for the next step.

#include <gtest/gtest.h>

#include "race/ai/RiderStep.h"
#include "race/ai/StagedIncidents.h"
#include "race/collision/CollisionManager.h"
#include "tests/race/ai/AiRig.h"

namespace
{
// Checks StageIncident against a table of cases. Each case builds a Scene, lets its arrange
// function move riders ahead of the watched one, raises the general request flag and the one for
// its Kind, and stages once with a given random word. The test then checks that exactly the
// expected rider carries that kind's mark, and that the request stays raised only when nobody was
// picked. It also checks the standings counters, the hazard zone and the line-change fields that
// each kind leaves behind. A second test checks that the request is dropped when nothing specific
// is asked for, and in a network race.
constexpr uint32_t kRiders = 10;
// One past the last rider index, so no rider in the check loop ever matches it; a case whose
// victim is kNobody expects the request to stay pending.
constexpr uint32_t kNobody = kRiderCount;

enum class Kind
{
    BackMarker,
    TechnicalFailure,
    Crash,
    Fall,
};

// The watched rider on a straight at 30 m/s, the others strung out behind it at its speed;
// each case moves some of them ahead.
struct Scene
{
    // Rider r starts 3 + 3r nodes behind start: with start 100, rider 0 is at 97 and rider 9 at
    // 70. Collisions are attached only after every rider is placed.
    explicit Scene(uint32_t watched) : rig(kRiders), watched(watched)
    {
        start = rig.StraightNode(120, 40);
        for (uint32_t rider = 0; rider < kRiders; ++rider)
        {
            rig.PutOnNode(rider, static_cast<uint16_t>(start - 3 - 3 * rider), 30.0f);
        }
        // Placed last, so the watched rider leaves its slot in the string empty and leads it.
        // Watched rider 5, for example, moves from start - 18 to start.
        rig.PutOnNode(watched, start, 30.0f);
        rig.race->current.viewedRider = watched;
        CollisionManager& collisions = rig.sim->Collisions();
        collisions.Attach(rig.race->bikes, rig.sim->Channels(), rig.sim->Events());
    }
    // Puts the rider the given number of nodes in front of the watched rider, at the given speed.
    void Ahead(uint32_t rider, uint16_t nodes, float speed)
    {
        rig.PutOnNode(rider, static_cast<uint16_t>(start + nodes), speed);
    }

    AiRig rig;
    uint32_t watched;
    uint16_t start = 0;
};

struct IncidentCase
{
    const char* name;
    Kind kind;
    uint32_t watched;
    void (*arrange)(Scene&);
    uint32_t randomWord;
    uint32_t victim;  // kNobody: the request waits
};

class StagedIncidentTest : public testing::TestWithParam<IncidentCase>
{
};

// Returns a reference, so one helper both raises the flag before staging and reads it back
// afterwards. Fall leaves the switch and reaches the final return, which also gives every path a
// result.
bool& Request(IncidentRequests& requests, Kind kind)
{
    switch (kind)
    {
        case Kind::BackMarker:
            return requests.backMarker;
        case Kind::TechnicalFailure:
            return requests.technicalFailure;
        case Kind::Crash:
            return requests.crash;
        case Kind::Fall:
            break;
    }
    return requests.fall;
}

TEST_P(StagedIncidentTest, TheRulesPickTheRiderOrTheRequestWaits)
{
    const IncidentCase& c = GetParam();
    Scene scene(c.watched);
    c.arrange(scene);
    RaceContext& race = *scene.rig.race;
    RaceStandings& standings = race.standings;
    // Both flags are raised; the switch test shows that the general flag alone, with no specific
    // request, is simply dropped.
    race.incidentRequests.any = true;
    Request(race.incidentRequests, c.kind) = true;
    const uint16_t failures = standings.failureCount;
    const uint16_t crashes = standings.crashCount;
    const uint16_t requests = standings.requestCount;
    // Kept so that fallType and the old aiTargetNode can be compared after staging changes the
    // bikes.
    const std::array<BikeRecord, kRiderCount> before = race.bikes;
    RiderStep step{scene.rig.Ai(), race, c.watched, race.bikes[c.watched],
                   race.riderProfiles[c.watched]};
    StageIncident(step, scene.rig.sim->Collisions(), c.randomWord);

    // A picked victim consumes the request; with no victim it must still be raised for the next
    // step.
    EXPECT_EQ(Request(race.incidentRequests, c.kind), c.victim == kNobody);
    // Exactly one rider, the expected victim, may show the kind's mark; every other rider must
    // show none.
    for (uint32_t rider = 0; rider < kRiders; ++rider)
    {
        const BikeRecord& bike = race.bikes[rider];
        const bool victim = rider == c.victim;
        switch (c.kind)
        {
            case Kind::BackMarker:
                EXPECT_EQ((bike.aiFlags & ai_flags::kOvertakingCharge) != 0, victim) << rider;
                break;
            case Kind::TechnicalFailure:
                EXPECT_EQ(bike.raceStatus == race_status::kRetiring, victim) << rider;
                break;
            case Kind::Crash:
            case Kind::Fall:
                // A crash or a fall counts if the crash timer is running or the fall type changed
                // from its copy taken before staging.
                EXPECT_EQ(bike.crashTimer > 0.0f || bike.fallType != before[rider].fallType, victim)
                    << rider;
                break;
        }
    }
    if (c.victim == kNobody)
    {
        return;
    }
    const BikeRecord& victim = race.bikes[c.victim];
    switch (c.kind)
    {
        case Kind::TechnicalFailure:
        {
            EXPECT_EQ(standings.failureCount, failures + 1);
            EXPECT_TRUE(scene.rig.Ai().hazard.active) << "a zone follows the rider";
            // The expected rank and retirement flag follow from the low four bits of the victim's
            // target node after staging: low bits of 11 or more expect kDroppedOut and flag 0,
            // anything lower expects kRetired and flag 1.
            const bool mechanical = (victim.aiTargetNode & 0xF) > 10;
            EXPECT_EQ(standings.sessionRanks[c.victim],
                      mechanical ? session_rank::kDroppedOut : session_rank::kRetired);
            EXPECT_EQ(victim.retirementFlag, mechanical ? 0 : 1);
            break;
        }
        case Kind::Crash:
            EXPECT_EQ(standings.crashCount, crashes + 1);
            EXPECT_EQ(standings.sessionRanks[c.victim], -4);
            EXPECT_TRUE(scene.rig.Ai().hazard.active) << "a zone at its node";
            break;
        case Kind::Fall:
            EXPECT_EQ(standings.requestCount, requests + 1);
            EXPECT_FLOAT_EQ(victim.aiLineChangeGain, 0.1f);
            EXPECT_FLOAT_EQ(victim.aiLineChangeTime, 1.0f) << "pushed off its line";
            EXPECT_NE(victim.aiFlags & ai_flags::kChangeForPitLane, 0u);
            // The new target is sideLink0 of the node the victim was aiming at before staging.
            EXPECT_EQ(victim.aiTargetNode,
                      scene.rig.Ai().nodes[before[c.victim].aiTargetNode].sideLink0)
                << "away from its steer";
            break;
        case Kind::BackMarker:
            break;
    }
}

// Slower than the 30 m/s of the watched rider and of the field behind it.
constexpr float kSlower = 20.0f;

INSTANTIATE_TEST_SUITE_P(
    Table, StagedIncidentTest,
    testing::Values(
        // The rider placed one better charges; one changing lines passes it on, down to
        // place five.
        IncidentCase{"BackMarkerOnePlaceAhead", Kind::BackMarker, 5, [](Scene&) {}, 0, 4},
        IncidentCase{"BackMarkerPastAChangingRider", Kind::BackMarker, 7,
                     [](Scene& s) { s.rig.Bike(6).aiLineChangeTime = 1.0f; }, 0, 5},
        IncidentCase{"BackMarkerNotAbovePlaceFive", Kind::BackMarker, 5,
                     [](Scene& s) { s.rig.Bike(4).aiLineChangeTime = 1.0f; }, 0, kNobody},
        // Technical failure: the nearest slower rider from 185 units ahead on, else the rider
        // of a place near the watched one, never one of the first four.
        IncidentCase{"FailureOfASlowerRiderAhead", Kind::TechnicalFailure, 5,
                     [](Scene& s) { s.Ahead(7, 40, kSlower); }, 0, 7},
        IncidentCase{"FailureOfALeaderRefused", Kind::TechnicalFailure, 5,
                     [](Scene& s) { s.Ahead(2, 40, kSlower); }, 0, kNobody},
        IncidentCase{"FailureOfAChangingRiderRefused", Kind::TechnicalFailure, 5,
                     [](Scene& s)
                     {
                         s.Ahead(7, 40, kSlower);
                         // A line change still in progress at 0.5 disqualifies rider 7 even though
                         // it is placed as in the accepted case.
                         s.rig.Bike(7).aiLineChangeTime = 0.5f;
                     },
                     0, kNobody},
        // Third watched: place 5 + the random word's low bits.
        IncidentCase{"FailureByPlace", Kind::TechnicalFailure, 2, [](Scene&) {}, 6, 6},
        // Sixth watched: place 4 is too far up.
        IncidentCase{"FailureByPlaceTooFarUp", Kind::TechnicalFailure, 5, [](Scene&) {}, 0,
                     kNobody},
        // Crash: the highest-numbered rider from 120 units ahead to 39 nodes beyond, placed
        // fifth or lower, not in the middle of a change.
        IncidentCase{"CrashAhead", Kind::Crash, 5,
                     [](Scene& s)
                     {
                         s.Ahead(6, 30, 30.0f);
                         // Both riders are in range; the higher-numbered rider 8 is the one
                         // expected to be picked.
                         s.Ahead(8, 40, 30.0f);
                     },
                     0, 8},
        IncidentCase{"CrashSkipsAMidChangeRider", Kind::Crash, 5,
                     [](Scene& s)
                     {
                         s.Ahead(6, 30, 30.0f);
                         s.Ahead(8, 40, 30.0f);
                         // With rider 8 mid-change, the pick falls to rider 6, the next-highest
                         // number in range.
                         s.rig.Bike(8).aiLineChangeTime = 0.5f;
                     },
                     0, 6},
        IncidentCase{"CrashTooFarAhead", Kind::Crash, 5, [](Scene& s) { s.Ahead(8, 70, 30.0f); }, 0,
                     kNobody},
        IncidentCase{"CrashWhileAZoneIsOpen", Kind::Crash, 5,
                     [](Scene& s)
                     {
                         s.Ahead(8, 40, 30.0f);
                         // An open hazard zone at the watched rider's node keeps the otherwise
                         // valid crash of rider 8 from being staged.
                         s.rig.Ai().OpenHazardZone(s.start, 0);
                     },
                     0, kNobody},
        // Fall: the slower rider just ahead, leaning, pushed away from its steer.
        IncidentCase{"FallJustAhead", Kind::Fall, 5,
                     [](Scene& s)
                     {
                         s.Ahead(6, 2, kSlower);
                         // A steer of 0.3 gives the lean the fall needs; the next case, without
                         // it, is refused.
                         s.rig.Bike(6).steer = 0.3f;
                     },
                     0, 6},
        IncidentCase{"FallOfAnUprightRiderRefused", Kind::Fall, 5,
                     [](Scene& s) { s.Ahead(6, 2, kSlower); }, 0, kNobody},
        IncidentCase{"FallOfAQuickerRiderRefused", Kind::Fall, 5,
                     [](Scene& s)
                     {
                         s.Ahead(6, 2, 35.0f);
                         // At 35 m/s rider 6 is quicker than the watched rider, so it is refused
                         // despite its lean.
                         s.rig.Bike(6).steer = 0.3f;
                     },
                     0, kNobody}),
    [](const testing::TestParamInfo<IncidentCase>& info) { return info.param.name; });

// First stages with only the general flag raised, then with a crash request set up like CrashAhead
// but in network mode. Both times the general flag must end up cleared.
TEST(StagedIncidentSwitchTest, GoesOffWithNothingAskedForAndInANetworkRace)
{
    Scene scene(5);
    RaceContext& race = *scene.rig.race;
    RiderStep step{scene.rig.Ai(), race, 5, race.bikes[5], race.riderProfiles[5]};
    race.incidentRequests.any = true;
    StageIncident(step, scene.rig.sim->Collisions(), 0);
    EXPECT_FALSE(race.incidentRequests.any) << "nothing pending";

    race.incidentRequests.any = race.incidentRequests.crash = true;
    // Rider 8 is placed as in the accepted CrashAhead case, so only the game mode can explain why
    // no crash is staged.
    scene.Ahead(8, 40, 30.0f);
    // Changing the mode after the step was built still takes effect, since the step holds a
    // reference to the race context.
    race.current.gameMode = GameMode::NetworkRace;
    StageIncident(step, scene.rig.sim->Collisions(), 0);
    EXPECT_FALSE(race.incidentRequests.any);
    EXPECT_FALSE(race.bikes[8].IsDown()) << "no incident in a network race";
}
}  // namespace
