#pragma once

// The rider's body leaving his bike at a fall and coming back to it: where the body hangs in
// the object world, which of the rider's and the bike's nodes are shown, and what a fall's end
// sets right. The body's nodes that a fall moves are written through the motion channel list
// when there is one. Main thread, inside the simulation step.

#include <cstdint>
#include <span>

#include "race/ChannelList.h"
#include "view/rider/RiderFallServices.h"

class ObjectWorld;
struct BikeRecord;
struct GroundQuery;
struct WorldObject;

// A rider's animation flags (BikeRecord::animFlags).
namespace anim_flags
{
inline constexpr uint32_t kMirrored = 0x1;
inline constexpr uint32_t kNotAnimated = 0x80000000;
}  // namespace anim_flags

class RiderFigure
{
public:
    // All the references outlive the figure; the ground query is the animation's, shared with
    // the falls; the services answer what a fall's end asks of the race.
    RiderFigure(ObjectWorld& world, std::span<BikeRecord> bikes, GroundQuery& ground,
                RiderFallServices& services);

    // The node fallen riders hang under; the list the channels go into; the local player,
    // whom a fall's end puts back on his bike.
    void SetSharedFigure(WorldObject* figure) { sharedFigure_ = figure; }
    void SetChannels(ChannelList* channels) { channels_ = channels; }
    void SetPlayerRider(uint32_t rider) { playerRider_ = rider; }

    // Takes the body off the bike where it sits now.
    void DetachFallenRider(uint32_t rider);
    // Puts the player back on his bike (while he races); hides any other rider.
    void EndRiderFall(uint32_t rider);
    // Hangs the hip back on the seat in its low place; the hip.
    WorldObject* SeatRiderLow(uint32_t rider);

    // Through the channel list when there is one, else at once.
    void SetChannel(ChannelKind kind, float& target, float value);

private:
    void AddRestChannels(BikeRecord& bike);
    void ShowBikeNodes(BikeRecord& bike, bool show);
    void ShowBodyNodes(BikeRecord& bike, bool show);

    ObjectWorld& world_;
    std::span<BikeRecord> bikes_;
    GroundQuery& ground_;
    WorldObject* sharedFigure_ = nullptr;
    ChannelList* channels_ = nullptr;
    uint32_t playerRider_ = 0;
    RiderFallServices& services_;
};
