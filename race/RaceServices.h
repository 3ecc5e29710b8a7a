#pragma once

// What a simulation step asks of the parts above the race simulation: the view's rider
// animation, the network's state check, and the frame's particles and wheel texture frames.
// The race's own systems (computer riders, standings, lap records and ghosts) the tick calls
// directly. Every call is the game's to implement; HeadlessRaceServices (its own header) is the
// one race that wants none of them (benchmarks, tests, a race nobody watches).
//
// Called on the main thread from inside a step, in the step's fixed order, or after the steps
// for the frame's effects. An override changes the race's state only through the race's own
// operations (the end of a fall puts the player back on the line), and never lets the step read
// anything that differs between machines (the camera, the frame time, the runtime random
// generator). Sound and force feedback are not here: the step leaves them in its event list.

#include <cstdint>

enum class RaceParticle : uint8_t
{
    Spray,
    ExhaustSmoke,
    DirtLight,  // loose ground of class 1
    DirtDark,   // loose ground of the other classes
    TyreSmoke,
    DustCloud,
};

// The texture frames the two wheel nodes show: the rim picture of each wheel, and the
// tyre-profile picture both show while turning (kKeepProfile: the one they show stays).
struct WheelFrames
{
    static constexpr uint32_t kKeepProfile = 0;
    uint32_t front = 0;
    uint32_t rear = 0;
    uint32_t profile = kKeepProfile;
};

class RaceServices
{
public:
    virtual ~RaceServices() = default;

    // Rider animation, once per step for every active rider.
    virtual void AnimateRider(uint32_t rider, float dt) = 0;

    // The pit crew scene of slot 0..9: started for the rider at a pit box when he comes in,
    // moved to its first phase when he stops there, stopped when he leaves it.
    virtual void StartPitCrew(uint32_t slot, uint32_t rider, float x, float z) = 0;
    virtual void PitCrewToFirstPhase(uint32_t slot) = 0;
    virtual void StopPitCrew(uint32_t slot) = 0;
    // The player's rider stopped in its pit box: the in-race menu opens.
    virtual void RequestRaceMenu() = 0;
    // The camera: steps to the previous and then the next rider, which leaves it on a rider
    // that can be watched; or takes the trackside camera 0..tvCameraCount-1.
    virtual void ViewNeighbourRiders() = 0;
    virtual void SetTvView(uint32_t camera) = 0;
    // A finished rider's celebration clip 0..3; the rider motion ignores it while a clip plays.
    virtual void StartCelebration(uint32_t rider, uint32_t clip) = 0;

    // Network state check, host side.
    virtual void AddStateCheckRider(uint32_t step, uint32_t rider, uint32_t n) = 0;
    virtual void SendStateCheck() = 0;

    // The frame's effects, after the steps: particles (the particle table drops what does not
    // fit) and the wheel texture frames of a rider (the ghost's each step).
    virtual void EmitParticle(RaceParticle kind, uint32_t rider, float x, float y, float z,
                              float size) = 0;
    virtual void ShowWheelFrames(uint32_t rider, const WheelFrames& frames) = 0;
};
