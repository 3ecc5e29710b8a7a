#pragma once

// The rider's body leaving his bike at a fall and coming back to it: where the body hangs in
// the object world, which of the rider's and the bike's nodes are shown, and what a fall's end
// sets right. The body's nodes that a fall moves are written through the motion channel list
// when there is one. Main thread, inside the simulation step.

#include <cstdint>
#include <span>

#include "race/ChannelList.h"

class ObjectWorld;
struct BikeRecord;
struct GroundQuery;
struct WorldObject;

// What ending a fall asks of the race around the view.
class RiderFallServices
{
public:
    virtual ~RiderFallServices() = default;

    // Whether the local player still takes part in the session.
    virtual bool IsPlayerRacing() const = 0;
    // Puts the rider's bike back on the racing line.
    virtual void PutRiderBackOnLine(uint32_t rider) = 0;
    // The camera forgets the rider it followed and returns to the on-board or chase view.
    virtual void ReturnCameraToRider() = 0;
};

// Falls without a race around them (the animation's own tests and benchmarks): the player
// races on, nothing is put back and there is no camera.
class HeadlessRiderFallServices : public RiderFallServices
{
public:
    bool IsPlayerRacing() const override { return true; }
    void PutRiderBackOnLine(uint32_t /*rider*/) override {}
    void ReturnCameraToRider() override {}
};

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
    // the falls.
    RiderFigure(ObjectWorld& world, std::span<BikeRecord> bikes, GroundQuery& ground);

    // The node fallen riders hang under; the list the channels go into; the local player,
    // whom a fall's end puts back on his bike.
    void SetSharedFigure(WorldObject* figure) { sharedFigure_ = figure; }
    void SetChannels(ChannelList* channels) { channels_ = channels; }
    void SetPlayerRider(uint32_t rider) { playerRider_ = rider; }
    void SetServices(RiderFallServices* services);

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
    HeadlessRiderFallServices defaultServices_;
    RiderFallServices* services_ = &defaultServices_;
};
