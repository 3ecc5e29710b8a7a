#pragma once

// The riders who may hold a circuit's lap records: every class's riders by number as the
// class's rider file has them, so that each page naming a record's holder names the same
// rider. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game/GameEnums.h"
#include "race/RiderProfile.h"

class RecordHolders
{
public:
    // A class whose rider file cannot be read has nobody.
    void Read();
    // Nobody (nullptr) for a rider the class does not have.
    const RiderProfile* Of(size_t bikeClass, int32_t rider) const;
    // His name in the class; empty for nobody.
    std::string NameOf(size_t bikeClass, int32_t rider) const;

private:
    std::array<std::vector<RiderProfile>, kBikeClassCount> riders_;
};
