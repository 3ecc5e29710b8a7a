#include "view/camera/RaceCamera.h"

#include "app/settings/MenuState.h"
#include "core/world/WorldObject.h"
#include "race/RaceContext.h"

RaceCamera g_raceCamera(g_raceContext, g_menuState);

namespace
{
constexpr uint16_t kHiddenPart = object_flags::kNoOwnPolygons;

void Show(WorldObject* node, bool show)
{
    if (node != nullptr)
    {
        node->flags = show ? node->flags & ~kHiddenPart : node->flags | kHiddenPart;
    }
}
}  // namespace

RaceCamera::RaceCamera(RaceContext& race, MenuState& settings)
    : race_(race), settings_(settings), choice_(race)
{
}

BikeRecord& RaceCamera::Viewed() const
{
    return race_.bikes[race_.current.viewedRider % kRiderCount];
}

WorldObject* RaceCamera::MainObject(const BikeRecord& bike) const
{
    return bike.links.bikeRoot.get();
}

Vector3 RaceCamera::BikePosition(const BikeRecord& bike) const
{
    if (const WorldObject* main = MainObject(bike))
    {
        return main->placement;
    }
    return {bike.positionX, 0.0f, bike.positionZ};
}

Vector3 RaceCamera::TrailSeedPoint(const BikeRecord& bike) const
{
    Vector3 point = BikePosition(bike);
    point.x = bike.positionX;
    point.z = bike.positionZ;
    return point;
}

void RaceCamera::SetBikeObjects(const BikeRecord& bike, bool onBoard) const
{
    Show(bike.links.bikeBody.get(), !onBoard);
    Show(bike.links.seat.get(), !onBoard);
    Show(bike.links.furtherBikeNodes[0].get(), onBoard);  // the cockpit and its needle
    Show(bike.links.furtherBikeNodes[2].get(), onBoard);
}

void RaceCamera::SetFigure(const BikeRecord& bike, bool show) const
{
    const RiderObjectLinks& links = bike.links;
    for (const auto* link : {&links.hip, &links.torso, &links.helmet})
    {
        Show(link->get(), show);
    }
    for (const auto* pair :
         {&links.upperArms, &links.lowerArms, &links.hands, &links.thighs, &links.lowerLegs})
    {
        Show((*pair)[0].get(), show);
        Show((*pair)[1].get(), show);
    }
}

void RaceCamera::ShowViewedRiderFigure(bool show)
{
    SetFigure(Viewed(), show);
}

void RaceCamera::RiderPicturesChanged() const
{
    if (riderPicturesHook_)
    {
        riderPicturesHook_();
    }
}

void RaceCamera::SetViewedRider(uint32_t rider)
{
    if (rider >= kRiderCount)
    {
        return;
    }
    if (mode == CameraMode::CameraOnBoard)
    {
        const BikeRecord& current = Viewed();
        SetFigure(current, true);
        SetBikeObjects(current, false);
        const BikeRecord& next = race_.bikes[rider];
        SetFigure(next, false);
        SetBikeObjects(next, true);
    }
    race_.current.viewedRider = rider;
}

void RaceCamera::StepTo(uint32_t rider)
{
    SetViewedRider(rider);
    yawOffset = 0.0f;
    heading = Viewed().course;
}

void RaceCamera::FollowRider(uint32_t rider)
{
    if (rider < kRiderCount)
    {
        StepTo(rider);
        SeedTrail();
    }
}

void RaceCamera::StepToChosen(std::optional<uint32_t> rider)
{
    if (rider)
    {
        StepTo(*rider);
    }
}

void RaceCamera::ViewNextRider()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Next());
}

void RaceCamera::ViewPreviousRider()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Previous());
}

void RaceCamera::ViewLeader()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Leader());
}

void RaceCamera::ViewLastRider()
{
    RiderPicturesChanged();
    StepToChosen(choice_.Last());
}

void RaceCamera::ViewPlayerRider()
{
    RiderPicturesChanged();
    StepTo(race_.playerRider.load(std::memory_order_relaxed) % kRiderCount);
}

void RaceCamera::PickTvRider()
{
    if (!timerExpired || !tvAutoSwitch || mode != CameraMode::CameraTv)
    {
        return;
    }
    if (const std::optional<uint32_t> rider = choice_.TvPick(tvCamera))
    {
        race_.current.viewedRider = *rider;
    }
}
