#pragma once

// The host's state check of one simulation step, built rider by rider in its own message and
// handed out whole for broadcasting.

#include <cstdint>
#include <span>
#include <vector>

#include "net/NetPacket.h"
#include "race/LockstepState.h"

class HostStateCheck
{
public:
    HostStateCheck();

    // Adds a rider's state block as entry `index` from 0; a new step starts a new check.
    // Riders and entries beyond the session's slots are ignored.
    void Add(uint32_t tick, uint32_t rider, uint32_t index,
             std::span<const uint8_t, kStateBlockBytes> block);
    // The check with every entry added since the last one, under `header`; empty when none was
    // added. The next Add starts a new check.
    std::span<const uint8_t> Take(const NetPacketHeader& header);

private:
    std::vector<uint8_t> message_;
    uint32_t tick_ = 0;
    int32_t highest_ = -1;  // the highest entry added (-1: none)
};
