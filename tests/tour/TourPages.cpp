#include "tests/tour/TourPages.h"

#include "platform/VirtualKeys.h"

namespace
{
// The main menu's buttons down its left side.
constexpr int32_t kMainX = 100;
constexpr int32_t kModeY = 115;
constexpr int32_t kLevelY = 138;
constexpr int32_t kRiderY = 162;
constexpr int32_t kCircuitY = 186;
constexpr int32_t kBackX = 20;
constexpr int32_t kBottomY = 460;
// The demo's intro movie shows this many pictures before the menu's first frame.
constexpr uint32_t kIntroPictures = 50;
}  // namespace

TourScript TourOfEveryPage()
{
    TourScript tour;
    tour.Wait(kIntroPictures + 10).Page("menu-start");
    tour.Click(kMainX, kModeY).Page("menu-mode");
    tour.Key(vk::Escape).Click(kMainX, kLevelY).Page("menu-level");
    tour.Key(vk::Escape).Click(kMainX, kRiderY).Page("rider-page");
    tour.Click(kBackX, kBottomY).Click(kMainX, kCircuitY).Page("circuit-page");
    tour.Click(kBackX, kBottomY).Click(kBackX, kBottomY).Page("menu-quit");
    return tour;
}
