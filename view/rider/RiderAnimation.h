#pragma once

// The riders' body motion that is not the pose table: the clips a rider plays once per
// simulation step. Below walking pace the foot goes down and comes up again (start/stop
// clips posed by speed); a clip started on a rider (a gesture, the pit-stop rider, a swerve
// that moves the bike) plays on the bike; a fall takes the body off the bike, slides or
// tumbles it over the ground and holds it down, and then puts the player back on his bike
// and hides any other rider.
//
// A rider's clip state lives in his BikeRecord (flags, the clip and fall block, animFlags).
// Plain clips write the body nodes directly; falls leave their targets in the motion channel
// list, which the drawn frames interpolate. The figure takes the body off the bike and puts it
// back; the falls play the fall clips. Main thread, inside the simulation step.

#include <cstdint>
#include <span>

#include "race/ChannelList.h"
#include "race/ground/GroundQuery.h"
#include "view/rider/RiderFalls.h"
#include "view/rider/RiderFigure.h"
#include "view/rider/RiderMotionSet.h"

class GroundMesh;
class ObjectWorld;
struct BikeRecord;
struct WorldObject;

class RiderAnimation
{
public:
    // All the references outlive the animation; the services answer what a fall's end asks
    // of the race.
    RiderAnimation(ObjectWorld& world, RiderMotionSet& clips, std::span<BikeRecord> bikes,
                   RiderFallServices& services);
    // The figure and the falls hold the animation's ground query.
    RiderAnimation(const RiderAnimation&) = delete;
    RiderAnimation& operator=(const RiderAnimation&) = delete;

    // The node fallen riders hang under; the ground they fall on; the list their channels go
    // into; the local player, whom a fall's end puts back on his bike.
    void SetSharedFigure(WorldObject* figure) { figure_.SetSharedFigure(figure); }
    void SetGround(const GroundMesh* ground) { ground_.triangleList = ground; }
    void SetChannels(ChannelList* channels) { figure_.SetChannels(channels); }
    void SetPlayerRider(uint32_t rider) { figure_.SetPlayerRider(rider); }

    // Once per step for every rider that is not inactive.
    void AnimateRider(uint32_t rider, float step);

    // The clip starter of the crash code: unless a clip is starting already, the clip begins
    // at frame 0 with the fall's start values; a fall takes the body off the bike.
    bool StartRiderClip(uint32_t rider, uint32_t clipId, float fallHeading, float slideSpeed,
                        float fallBank, float fallLean);
    void SetRiderClipMirror(uint32_t rider, bool on);
    // The body leaving the bike at a fall and coming back to it.
    RiderFigure& Figure() { return figure_; }

    uint32_t GroundFallbacks() const { return ground_.fallbackCount; }

private:
    MotionFile* ClipOf(const BikeRecord& bike) const;
    void PoseStartStop(BikeRecord& bike);
    void PlayClip(BikeRecord& bike, MotionFile& clip, float step);
    void PlayClipWithBike(BikeRecord& bike, MotionFile& clip, float step);
    void PoseBodyDirectly(BikeRecord& bike, MotionFile& clip, float x, float y, float z);

    RiderMotionSet& clips_;
    std::span<BikeRecord> bikes_;
    GroundQuery ground_;
    RiderFigure figure_;
    RiderFalls falls_;
};
