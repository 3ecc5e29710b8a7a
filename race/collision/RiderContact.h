#pragma once

// Two riders that touch: rider b's hull against rider a's solid, the crashes and falls the
// touch causes when the attrition lets it take a rider out, the push the two give each other,
// and the contact mark it leaves on both for a while.
//
// Main thread only, inside the step.

#include <array>
#include <cstdint>

#include "race/collision/CollisionWorld.h"

class RiderCrashes;

class RiderContact
{
public:
    static constexpr uint32_t kContactFlag = 0x4000;  // on a bike's flags after a touch

    RiderContact(CollisionWorld& world, RiderCrashes& crashes) : world_(world), crashes_(crashes) {}
    RiderContact(const RiderContact&) = delete;
    RiderContact& operator=(const RiderContact&) = delete;

    // The player's rider never shows the other what he thinks of a touch.
    void SetPlayerRider(uint32_t rider) { playerRider_ = rider; }

    // Narrow phase of rider b's hull against rider a's solid: 1 when handled (contact, or
    // skipped), 0 for no contact.
    uint32_t CollideRiders(uint32_t a, uint32_t b);
    // Counts down the contact marks.
    void AdvanceStep(float dt);

private:
    bool FindContact(uint32_t a, uint32_t b, ModelPoint& contact);
    bool ThrowOffCrashed(uint32_t rider, uint32_t other, float speed);
    void FallFromContact(uint32_t rider, uint32_t other, float speed, float otherSpeed,
                         float cosine);
    void RespondToContact(uint32_t a, uint32_t b, const ModelPoint& contact,
                          std::array<bool, 2> thrownOff);

    CollisionWorld& world_;
    RiderCrashes& crashes_;
    uint32_t playerRider_ = 0;
};
