#include "frontend/mainmenu/ClassPictureSlide.h"

#include <algorithm>
#include <cstddef>

#include "core/util/SineTable.h"

namespace
{
// How far right of its rest the picture gets, as the sine's factor.
constexpr float kReach = -237.0f;
}  // namespace

void ClassPictureSlide::Show(uint32_t bikeClass)
{
    remainingMs_ = 0;
    shownClass_ = bikeClass;
    x_ = kRestX;
}

void ClassPictureSlide::Step(uint32_t ms, uint32_t chosenClass)
{
    if (remainingMs_ <= 0)
    {
        return;
    }
    remainingMs_ -= static_cast<int32_t>(std::min<uint32_t>(ms, kDurationMs));
    remainingMs_ = std::max(remainingMs_, 0);
    if (remainingMs_ <= kDurationMs / 2)
    {
        shownClass_ = chosenClass;
    }
    // Half a turn of the sine table over the slide's time.
    const auto index = static_cast<size_t>(remainingMs_) * (kSineStepsPerTurn / 2) / kDurationMs;
    const float sine = g_sinTable != nullptr ? g_sinTable[index] : 0.0f;
    x_ = kRestX - static_cast<int32_t>(sine * kReach);
}
