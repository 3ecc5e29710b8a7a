#pragma once

// What ending a fall asks of the race around the view. Every call is the race's to answer;
// HeadlessRiderFallServices (its own header) is a fall with no race around it. Main thread,
// inside the simulation step.

#include <cstdint>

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
