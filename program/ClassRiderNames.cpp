/*
 * Gives rider names per bike class, reading each class's profiles from file on first use and
 * keeping them.
 */
#include "program/ClassRiderNames.h"

#include "race/RiderProfileFile.h"

namespace
{
std::array<NetName, kRiderCount> ReadNames(BikeClass bikeClass)
{
    std::array<NetName, kRiderCount> names{};
    std::array<RiderProfile, kRiderCount> profiles;
    const int count = ReadRiderProfiles(bikeClass, profiles);
    // Riders at or past count keep empty names.
    for (int rider = 0; rider < count; ++rider)
    {
        names[rider] = NetName(profiles[rider].displayNames[ToIndex(bikeClass)]);
    }
    return names;
}
}  // namespace

NetName ClassRiderNames::Of(uint32_t rider, BikeClass bikeClass) const
{
    const size_t classIndex = ToIndex(bikeClass);
    if (rider >= kRiderCount || classIndex >= kBikeClassCount)
    {
        return NetName();
    }
    const std::lock_guard lock(mutex_);
    std::optional<Names>& names = names_[classIndex];
    // Read once per class under the lock, so concurrent callers wait rather than read twice; a
    // read that yields no riders still keeps empty names.
    if (!names)
    {
        names = ReadNames(bikeClass);
    }
    return (*names)[rider];
}
