/*
 * Holds each class's riders as read from its rider file, copied into one vector per class so that
 * a lookup by class and rider number can be checked against the count. Of returns a pointer into
 * these vectors, which the next Read replaces.
 */
#include "toolkit/RecordHolders.h"

#include <algorithm>

#include "race/RiderProfileFile.h"

void RecordHolders::Read()
{
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        std::array<RiderProfile, kRiderCount> profiles;
        const int count = ReadRiderProfiles(static_cast<BikeClass>(bikeClass), profiles);
        // Only the first count profiles are kept; a negative count leaves the class empty.
        riders_[bikeClass].assign(profiles.begin(), profiles.begin() + std::max(count, 0));
    }
}

const RiderProfile* RecordHolders::Of(size_t bikeClass, int32_t rider) const
{
    if (bikeClass >= riders_.size() || rider < 0 ||
        static_cast<size_t>(rider) >= riders_[bikeClass].size())
    {
        return nullptr;
    }
    return &riders_[bikeClass][static_cast<size_t>(rider)];
}

std::string RecordHolders::NameOf(size_t bikeClass, int32_t rider) const
{
    const RiderProfile* holder = Of(bikeClass, rider);
    // The name is the profile's entry for the same class.
    return holder != nullptr ? holder->displayNames[bikeClass] : std::string();
}
