#pragma once

// Crashed bikes: they slide over the ground losing energy to its friction, tumble and settle on
// their side, bounce off the ground and the edges of the mesh, and once they have lain still
// for their crash time they are taken off the circuit. The bike's nodes follow through the
// race's channels; the impact is heard through the race's events.
//
// Main thread only, inside the step. The channel list outlives it.

#include <cstdint>

#include "race/collision/CollisionWorld.h"

struct BikeRecord;
class ChannelList;

class FallenRiders
{
public:
    static constexpr float kOutOfTheWay = 10000.0f;

    explicit FallenRiders(CollisionWorld& world) : world_(world) {}
    FallenRiders(const FallenRiders&) = delete;
    FallenRiders& operator=(const FallenRiders&) = delete;

    void Attach(ChannelList& channels) { channels_ = &channels; }

    void SimulateFallenRiders(uint32_t riderCount, float dt);
    // The bike and rider leave the scene.
    void HideRiderParts(uint32_t rider);

private:
    void SimulateFallenRider(uint32_t rider, float dt);
    void SettleTumble(BikeRecord& bike, float before[2], float loss, float dt);
    void SlideOverGround(BikeRecord& bike, float dt);
    void TouchGroundWithBody(uint32_t rider, float oldX, float oldZ);
    void PlaceFallenBike(BikeRecord& bike);

    CollisionWorld& world_;
    ChannelList* channels_ = nullptr;
};
