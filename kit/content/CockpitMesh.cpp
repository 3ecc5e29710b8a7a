#include "kit/content/CockpitMesh.h"

#include <array>
#include <cmath>
#include <numbers>

#include "kit/content/ContentMeshes.h"
#include "kit/content/MachineMeasures.h"

namespace kit
{
namespace
{
using namespace machine;

constexpr int kDialCorners = 16;

// Points on the tilted panel through the pivot: a to the right, b up the panel's slope, d
// towards the rider.
class Panel
{
public:
    explicit Panel(const MeshPoint& pivot)
        : pivot_(pivot), cosine_(std::cos(kPanelTilt)), sine_(std::sin(kPanelTilt))
    {
    }

    MeshPoint At(float a, float b, float d) const
    {
        return {pivot_.x + a, pivot_.y + b * cosine_ + d * sine_,
                pivot_.z + b * sine_ - d * cosine_};
    }
    // A point out from the panel's face on the rider's side, that its polygons face.
    MeshPoint Rider() const { return At(0.0f, 0.0f, 1.0f); }
    // a for an x across the machine.
    float Across(float x) const { return x - pivot_.x; }

private:
    MeshPoint pivot_;
    float cosine_;
    float sine_;
};

MeshPoint Moved(const MeshPoint& p, float x, float y, float z)
{
    return {p.x + x, p.y + y, p.z + z};
}

// A rectangle of the panel, the whole picture on it.
void PanelPicture(ShapeBuilder& shape, const Panel& panel, const Extent& extent, float d,
                  uint32_t slot)
{
    const MeshPoint& low = extent.low;
    const MeshPoint& high = extent.high;
    shape.Quad(panel.At(low.x, high.y, d), panel.At(high.x, high.y, d), panel.At(high.x, low.y, d),
               panel.At(low.x, low.y, d), panel.Rider(), slot, 1.0f, 1.0f, false);
}

void Dial(ShapeBuilder& shape, const Panel& panel)
{
    std::array<MeshPoint, kDialCorners> corners;
    std::array<std::array<float, 2>, kDialCorners> uv;
    for (int i = 0; i < kDialCorners; ++i)
    {
        // Clockwise as the rider sees it, from the top.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                            static_cast<float>(kDialCorners);
        const float across = std::sin(angle);
        const float up = std::cos(angle);
        corners[static_cast<size_t>(i)] =
            panel.At(kDialRadius * across, kDialRadius * up, -kInstrumentBehindNeedle);
        uv[static_cast<size_t>(i)] = {0.5f + 0.5f * across, 0.5f + 0.5f * up};
    }
    shape.Flat(corners, uv, panel.Rider(), kCockpitRevCounterSlot);
}
}  // namespace

Mesh CockpitMesh(const MeshPoint& needlePivot)
{
    const Panel panel(needlePivot);
    const MeshPoint rider = panel.Rider();
    ShapeBuilder shape(std::vector<uint32_t>(kCockpitSlots, 0));
    // The nearest first: the mesh's chain draws the polygons added last first.
    const float instruments = -kInstrumentBehindNeedle;
    PanelPicture(shape, panel, kShiftLight, instruments, kCockpitShiftLightSlot);
    PanelPicture(shape, panel, kTensDigit, instruments, kCockpitTensSlot);
    PanelPicture(shape, panel, kUnitsDigit, instruments, kCockpitUnitsSlot);
    Dial(shape, panel);

    const float behind = -kPanelBehindNeedle;
    const float left = panel.Across(-kPanelHalfWidth);
    const float right = panel.Across(kPanelHalfWidth);
    const MeshPoint topLeft = panel.At(left, kPanelTop, behind);
    const MeshPoint topRight = panel.At(right, kPanelTop, behind);
    const MeshPoint bottomLeft = panel.At(left, kPanelBottom, behind);
    const MeshPoint bottomRight = panel.At(right, kPanelBottom, behind);
    shape.Quad(topLeft, topRight, bottomRight, bottomLeft, rider, kCockpitPanelSlot);
    // The flanks slope down and out from the panel's sides.
    const float drop = -kFlankDrop;
    shape.Quad(panel.At(left - kFlankReach, kPanelTop + drop, behind), topLeft, bottomLeft,
               panel.At(left - kFlankReach, kPanelBottom + drop, behind), rider, kCockpitPaintSlot);
    shape.Quad(topRight, panel.At(right + kFlankReach, kPanelTop + drop, behind),
               panel.At(right + kFlankReach, kPanelBottom + drop, behind), bottomRight, rider,
               kCockpitPaintSlot);

    // The cowl from the panel's top edge forward, and the screen rising from its front edge.
    const MeshPoint cowlLeft = Moved(topLeft, -kCowlSpread, -kCowlDrop, kCowlForward);
    const MeshPoint cowlRight = Moved(topRight, kCowlSpread, -kCowlDrop, kCowlForward);
    shape.Quad(cowlLeft, cowlRight, topRight, topLeft, rider, kCockpitPaintSlot);
    const MeshPoint screenLeft = Moved(cowlLeft, kScreenNarrowing, kScreenRise, kScreenForward);
    const MeshPoint screenRight = Moved(cowlRight, -kScreenNarrowing, kScreenRise, kScreenForward);
    shape.Quad(screenLeft, screenRight, cowlRight, cowlLeft, rider, kCockpitScreenSlot, 1.0f, 1.0f,
               false);
    return shape.Finish();
}

Mesh NeedleMesh(uint32_t texture)
{
    ShapeBuilder needle({texture});
    const float w = kNeedleHalfWidth;
    needle.Quad({-kNeedleTail, w, 0.0f}, {kNeedleLength, w, 0.0f}, {kNeedleLength, -w, 0.0f},
                {-kNeedleTail, -w, 0.0f}, {0.0f, 0.0f, -1.0f}, 0, 1.0f, 1.0f, false);
    return needle.Finish();
}
}  // namespace kit
