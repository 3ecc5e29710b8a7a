/*
 * Writes a rider's wheel texture frames into the texture lists of his two wheel nodes. Rims are
 * always written, but tyre profiles only when the profile is not kKeepProfile. Front frames go to
 * furtherBikeNodes[1] and rear frames to the bike node; a missing node is skipped.
 */
#include "view/race/WheelFrames.h"

#include <cstddef>

#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"

namespace
{
// The texture-list entries of the rim and of the tyre profile, front and rear.
constexpr size_t kFrontRim = 2;
constexpr size_t kFrontProfile = 4;
constexpr size_t kRearRim = 1;
constexpr size_t kRearProfile = 3;
}  // namespace

void ShowWheelFrames(BikeRecord& bike, const WheelFrames& frames)
{
    if (WorldObject* front = bike.links.furtherBikeNodes[1].get())
    {
        SetTextureEntry(*front, kFrontRim, frames.front);
        if (frames.profile != WheelFrames::kKeepProfile)
        {
            SetTextureEntry(*front, kFrontProfile, frames.profile);
        }
    }
    if (WorldObject* rear = bike.links.bike.get())
    {
        SetTextureEntry(*rear, kRearRim, frames.rear);
        if (frames.profile != WheelFrames::kKeepProfile)
        {
            SetTextureEntry(*rear, kRearProfile, frames.profile);
        }
    }
}
