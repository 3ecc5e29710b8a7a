/*
 * Builds the network race's field from the host's line-up in two passes. The first finds how many
 * rider records the race spans. The second writes each rider's status, flags, ride aids, lobby
 * choice and grid place into the race context and the standings session, collecting the field's
 * bit masks. Once the loop has filled the session, the standings are reset from it, and the
 * line-up's random table is copied in last.
 */
#include "program/NetworkField.h"

#include <algorithm>

#include "app/game/CurrentRace.h"
#include "frontend/season/NetworkRiderName.h"
#include "net/NetPeer.h"
#include "race/RaceContext.h"

namespace
{
// Race statuses the field starts with: a player's rider at the controls of its input ring, or
// the computer's.
constexpr uint32_t kPlayerAtControls = 0;
constexpr uint32_t kComputerRider = 8;
}  // namespace

NetworkField EnterNetworkField(RaceContext& race, const RaceLineup& lineup, uint32_t ownRider,
                               uint32_t laps, const std::array<NetName, kNetSlotCount>& names,
                               StandingsHooks& hooks)
{
    uint32_t riders = 0;
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        // The highest index in the race plus one, not a count: grid places at riders 0, 1 and 4
        // give 5, with the gap included.
        riders = lineup.gridPlusOne[rider] != 0 ? rider + 1 : riders;
    }
    StandingsSession session;
    session.isRace = true;
    session.isNetwork = true;
    session.laps = laps;
    session.difficulty = race.current.difficulty;
    session.language = static_cast<uint32_t>(g_language);
    session.playerRider = ownRider;
    session.viewedRider = ownRider;
    session.riderCount = static_cast<uint16_t>(riders);
    race.current.riderCount = riders;
    race.race.riderCount = static_cast<uint16_t>(riders);
    race.race.totalLaps = static_cast<uint16_t>(laps);
    race.race.inRace.fill(0);
    NetworkField field;
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        BikeRecord& bike = race.bikes[rider];
        const bool inRace = lineup.gridPlusOne[rider] != 0;
        // Needs both the human mark and a peer still in the Player state. A human whose peer is in
        // any other state is ridden by the computer.
        const bool player = inRace && lineup.human[rider] != 0 &&
                            lineup.peers[rider].state == static_cast<int32_t>(NetPeerState::Player);
        bike.raceStatus = player ? kPlayerAtControls : kComputerRider;
        bike.flags = inRace ? 0 : bike_flags::kInactive;
        // Never what an earlier race left in the record: the machines would differ.
        bike.autoGearbox = lineup.firstAid[rider];
        bike.furtherAid = lineup.secondAid[rider];
        bike.steeringAid = lineup.thirdAid[rider];
        bike.steeringAidMode = 0;
        bike.autoClutch = 1;
        // The rider a player chose in the lobby, whose machine and livery it rides.
        const uint32_t choice = player ? lineup.riderChoice[rider] : 0;
        for (size_t byte = 0; byte < bike.lobbyChoices.size(); ++byte)
        {
            // The choice is spread low byte first: 0x0102 gives 0x02, 0x01, then zeros. Computer
            // riders get all zeros.
            bike.lobbyChoices[byte] = static_cast<uint8_t>(choice >> (8 * byte));
        }
        race.race.inRace[rider] = inRace ? 1 : 0;
        session.inRace[rider] = inRace ? 1 : 0;
        race.standings.gridOrder[rider] =
            inRace ? lineup.gridPlusOne[rider] : static_cast<int32_t>(kRiderCount + 1);
        // One bit per rider, so the masks hold at most 32 riders.
        field.racingRiders |= inRace ? 1u << rider : 0;
        // The own rider keeps its profile's name, and only the other players' riders take their
        // session names.
        if (player && rider != ownRider)
        {
            field.otherPlayers |= 1u << rider;
            TakeNetworkName(race.riderProfiles[rider], names[rider].View());
        }
    }
    race.standings.ResetForRace(session, hooks);
    std::copy(lineup.randomTable.begin(), lineup.randomTable.end(), race.randomTable.words.begin());
    return field;
}
