#pragma once

// The fall players: the body slides or tumbles over the ground by the clip's root motion,
// turned into the world by the fall's heading, and holds still at the clip's end until its
// hold time runs out, when the figure ends the fall. Their results go into the motion
// channels. Main thread, inside the simulation step.

#include <cstdint>
#include <span>

class MotionFile;
class RiderFigure;
struct BikeRecord;
struct GroundQuery;

// The turn and the reflected move of a slide off the edge of the ground.
struct SlideBounce
{
    float turn;  // radians
    float dx;
    float dz;
};

// The move (dx, dz) reflected off the edge from (x0, z0) to (x1, z1) and scaled by 0.4.
SlideBounce BounceSlideOffEdge(float dx, float dz, float x0, float z0, float x1, float z1);

class RiderFalls
{
public:
    // All the references outlive the falls; the ground query is the animation's, shared with
    // the figure.
    RiderFalls(std::span<BikeRecord> bikes, RiderFigure& figure, GroundQuery& ground);

    // One step of a fall clip on a rider whose body is off his bike.
    void PlaySlideClip(uint32_t rider, MotionFile& clip, float step);
    void PlayFallClip(uint32_t rider, MotionFile& clip, float step, float extraX, float extraZ);
    void PlayBackwardFall(uint32_t rider, MotionFile& clip, float step);
    void PlayOverBarFall(uint32_t rider, MotionFile& clip, float step);

private:
    struct RootMove
    {
        float newFrame = 0.0f;
        float dx = 0.0f;  // clip space
        float dz = 0.0f;
        float rootY = 0.0f;
    };
    struct FadingFall
    {
        float fadePerFrame;  // of the rider's own motion
        float push;          // of his speed
        bool sinksFromSeat;  // the body sinks from where it sat to the ground
    };
    struct BodyWalk
    {
        bool onGround;
        float worldX;  // the move turned into the world
        float worldZ;
    };

    void PlayFadingFall(uint32_t rider, MotionFile& clip, float step, const FadingFall& fall);
    // False when the fall has ended and nothing more is to be played.
    bool MoveRoot(uint32_t rider, MotionFile& clip, float step, RootMove& move);
    // Walks the body over the ground by the clip-space move turned by the fall's heading; it
    // stays where it is when the move leaves the ground.
    BodyWalk WalkBody(BikeRecord& bike, float dx, float dz);
    float GroundHeightUnderBody(BikeRecord& bike);
    float BlendedHipPitch(const BikeRecord& bike, MotionFile& clip, float weight) const;
    // The hip's place and every part's angles (the hip turned by the fall's heading, and
    // with the pitch given) as channels.
    void SetFallChannels(BikeRecord& bike, MotionFile& clip, float height, const float* hipPitch);

    std::span<BikeRecord> bikes_;
    RiderFigure& figure_;
    GroundQuery& ground_;
};
