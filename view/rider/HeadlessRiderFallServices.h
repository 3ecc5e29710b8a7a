#pragma once

// Falls without a race around them (the animation's own tests and benchmarks): the player
// races on, nothing is put back and there is no camera.

#include <cstdint>

#include "view/rider/RiderFallServices.h"

class HeadlessRiderFallServices : public RiderFallServices
{
public:
    bool IsPlayerRacing() const override { return true; }
    void PutRiderBackOnLine(uint32_t /*rider*/) override {}
    void ReturnCameraToRider() override {}
};
