/*
 * Reads and writes a class's rider data file: a little-endian u16 count followed by fixed-size
 * stored profiles. DecodeRiderProfiles caps the count, loads each record into the caller's
 * profiles and selects its class parameters. ReadRiderProfiles fetches the file and passes its
 * bytes to the decoder. EncodeRiderProfiles writes the same layout back.
 */
#include "race/RiderProfileFile.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/files/FileSystem.h"
#include "core/util/LittleEndian.h"

namespace
{
constexpr size_t kCountSize = 2;
}  // namespace

int DecodeRiderProfiles(std::span<const uint8_t> bytes, BikeClass bikeClass,
                        std::span<RiderProfile, kRiderCount> profiles)
{
    if (bytes.size() < kCountSize)
    {
        return -1;
    }
    // The field has room for 26 riders, and only whole records count.
    const size_t present = (bytes.size() - kCountSize) / RiderProfile::kStoredSize;
    // The smallest of the three bounds wins. Example: the header says 30, and the bytes hold 2 + 3
    // whole records plus 5 spare bytes, so present is 3 and 3 profiles are loaded.
    const size_t count = std::min<size_t>({LoadLe16(bytes.data()), kRiderCount, present});
    for (size_t rider = 0; rider < count; ++rider)
    {
        RiderProfile& profile = profiles[rider];
        profile.Load(bytes.subspan(kCountSize + rider * RiderProfile::kStoredSize));
        // Load fills the stored fields first, then the class picks which of them become active, so
        // the two calls must stay in this order.
        profile.TakeStoredForClass(bikeClass);
    }
    return static_cast<int>(count);
}

std::vector<uint8_t> EncodeRiderProfiles(std::span<const RiderProfile> profiles)
{
    // The buffer is sized once for the count and all records; each Store then writes into exactly
    // its own record-sized window.
    std::vector<uint8_t> bytes(kCountSize + profiles.size() * RiderProfile::kStoredSize);
    StoreLe16(bytes.data(), static_cast<uint16_t>(profiles.size()));
    for (size_t rider = 0; rider < profiles.size(); ++rider)
    {
        profiles[rider].Store(std::span(bytes)
                                  .subspan(kCountSize + rider * RiderProfile::kStoredSize)
                                  .first<RiderProfile::kStoredSize>());
    }
    return bytes;
}

int ReadRiderProfiles(BikeClass bikeClass, std::span<RiderProfile, kRiderCount> profiles)
{
    const std::optional<std::vector<uint8_t>> bytes =
        files::ReadAll("Bikedaten/Fahrerdaten" + std::to_string(ToIndex(bikeClass)) + ".tst");
    // A file that cannot be read gives -1 without touching any profile, as a file too short for
    // its count does.
    return bytes ? DecodeRiderProfiles(*bytes, bikeClass, profiles) : -1;
}
