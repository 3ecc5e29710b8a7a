/*
 * Picks riders for the camera from the standings' position table or the bike records, testing each
 * candidate with IsViewable. The position table is zero-based with the leader in slot 0, while
 * gridOrder gives the viewed rider's one-based place, so place p sits in slot p-1. Each query
 * returns an empty optional when nothing qualifies, and nothing here changes the race.
 */
#include "view/camera/ViewedRiderChoice.h"

#include <algorithm>

#include "race/RaceContext.h"

// A rider qualifies only when his index is below both the low 16 bits of the race's rider count
// and kRiderCount, his bike flags have the top bit clear, he is marked in race, and his
// racing-line node lies within the line.
bool ViewedRiderChoice::IsViewable(int32_t rider) const
{
    if (rider < 0 || static_cast<uint32_t>(rider) >= (race_.race.riderCount & 0xFFFFu) ||
        static_cast<uint32_t>(rider) >= kRiderCount)
    {
        return false;
    }
    const BikeRecord& bike = race_.bikes[static_cast<size_t>(rider)];
    return static_cast<int32_t>(bike.flags) >= 0 &&
           race_.race.inRace[static_cast<size_t>(rider)] != 0 &&
           bike.aiLineNode < race_.race.nodeCount;
}

std::optional<uint32_t> ViewedRiderChoice::Next() const
{
    const auto& standings = race_.standings;
    const int32_t place = standings.gridOrder[race_.current.viewedRider % kRiderCount];
    // An unplaced rider has no neighbours to step to.
    if (place < 1)
    {
        return std::nullopt;
    }
    // Starting at index place reads the slot just behind the viewed rider: at place 3 he is in
    // slot 2 and the scan covers slots 3 onward. A place past the table's end gives no candidates.
    for (size_t index = static_cast<size_t>(place); index < standings.positionTable.size(); ++index)
    {
        const int32_t rider = standings.positionTable[index];
        if (IsViewable(rider))
        {
            return static_cast<uint32_t>(rider);
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> ViewedRiderChoice::Previous() const
{
    const auto& standings = race_.standings;
    const int32_t place = standings.gridOrder[race_.current.viewedRider % kRiderCount];
    if (place < 1 || static_cast<size_t>(place) > standings.positionTable.size())
    {
        return std::nullopt;
    }
    // The post-decrement makes slot place-2 the first one read, so the viewed rider's own slot is
    // skipped; at place 3 this checks slot 1, then slot 0.
    for (size_t index = static_cast<size_t>(place) - 1; index-- > 0;)
    {
        const int32_t rider = standings.positionTable[index];
        if (IsViewable(rider))
        {
            return static_cast<uint32_t>(rider);
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> ViewedRiderChoice::Leader() const
{
    // Only slot 0 is tried, so a leader who does not qualify gives no answer rather than the next
    // rider.
    const int32_t rider = race_.standings.positionTable[0];
    if (IsViewable(rider))
    {
        return static_cast<uint32_t>(rider);
    }
    return std::nullopt;
}

std::optional<uint32_t> ViewedRiderChoice::Last() const
{
    const auto& table = race_.standings.positionTable;
    for (size_t index = table.size(); index-- > 0;)
    {
        if (IsViewable(table[index]))
        {
            return static_cast<uint32_t>(table[index]);
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> ViewedRiderChoice::TvPick(uint32_t tvCamera) const
{
    const RaceAi& line = race_.race;
    const uint32_t riders = std::min<uint32_t>(line.riderCount, kRiderCount);
    int32_t fastest = -1;
    int32_t ordinary = -1;
    float fastestSpeed = -1.0f;
    // The scan runs from the highest rider number down and skips the viewed rider, plus any rider
    // whose node's camera is the current one or not a valid camera index.
    for (uint32_t rider = riders; rider-- > 0;)
    {
        const BikeRecord& bike = race_.bikes[rider];
        const uint32_t node = bike.aiLineNode;
        if (line.inRace[rider] == 0 || node >= line.nodeCount ||
            node >= line.tvCameraByNode.size() || rider == race_.current.viewedRider)
        {
            continue;
        }
        const uint8_t camera = line.tvCameraByNode[node];
        if (camera == tvCamera || camera >= line.tvCameraCount)
        {
            continue;
        }
        const uint8_t tvClass = node < line.aidZoneByNode.size()
                                    ? line.aidZoneByNode[node] & RacingLine::kTvClassMask
                                    : 0;
        // The strict comparison keeps the highest-numbered rider on a speed tie, and ordinary
        // keeps only its first hit, which is likewise the highest-numbered. Riders on nodes of any
        // other class are never picked.
        if (tvClass == 0x80 && bike.speed > fastestSpeed)
        {
            fastest = static_cast<int32_t>(rider);
            fastestSpeed = bike.speed;
        }
        else if (tvClass == 0 && ordinary < 0)
        {
            ordinary = static_cast<int32_t>(rider);
        }
    }
    const int32_t chosen = fastest >= 0 ? fastest : ordinary;
    if (chosen < 0)
    {
        return std::nullopt;
    }
    return static_cast<uint32_t>(chosen);
}
