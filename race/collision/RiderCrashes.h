#pragma once

// The ways a rider comes down: the crashes (the bike goes down and slides, the rider with it)
// and the falls (clips the rider plays, on the bike or getting off it), written into the
// rider's record for the fallen-bike step and the rider animation: the crashed and falling
// flags, the crash tumble, and the clip block from which the rider animation plays the fall (it
// takes the body off the bike on the clip's first step). Keeps the count of crashes of the race,
// which a rollback takes back per snapshot slot.
//
// Main thread only, inside the step. The line and the crash-out check outlive it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "race/collision/CollisionWorld.h"

struct BikeRecord;
class RacingLine;

// Whether a collision takes a rider out of the race: the attrition schedule decides, and when
// it agrees it has already given the rider its final status.
class CrashOutCheck
{
public:
    virtual ~CrashOutCheck() = default;
    virtual bool CheckCrashOut(uint32_t rider, uint32_t other) = 0;
};

// The crash animations (and the clips the view plays for them).
namespace crash_animation
{
inline constexpr uint32_t kSlowSlide = 0;  // 0, 1: below 20 m/s, by the steering
inline constexpr uint32_t kSlowSlideTurned = 1;
inline constexpr uint32_t kFastSlide = 2;  // 2, 3: above it
inline constexpr uint32_t kFastSlideTurned = 3;
inline constexpr uint32_t kBackward = 30;  // off the back of the bike
inline constexpr uint32_t kOverTheBars = 31;
}  // namespace crash_animation

// The falls: clips the rider plays, on the bike or off it.
namespace fall_type
{
inline constexpr uint32_t kSwerve = 4;         // the bike twitches, the rider stays on
inline constexpr uint32_t kFirstGesture = 5;   // FallOfType(n) plays 5 + n
inline constexpr uint32_t kOffTrack = 13;      // gets off beside the track
inline constexpr uint32_t kAngryGesture = 14;  // after a touch with another rider
inline constexpr uint32_t kThreat = 15;
}  // namespace fall_type

class RiderCrashes
{
public:
    explicit RiderCrashes(CollisionWorld& world) : world_(world) {}
    RiderCrashes(const RiderCrashes&) = delete;
    RiderCrashes& operator=(const RiderCrashes&) = delete;

    // The line a crashed bike slides along; null: along its heading.
    void SetRacingLine(const RacingLine* line) { line_ = line; }
    // Null: no collision takes anyone out of the race.
    void SetCrashOutCheck(CrashOutCheck* check) { crashOut_ = check; }
    void SetReplay(bool replay) { replay_ = replay; }

    // No crash counted.
    void ResetForRace();

    // The fall reaction of the tick for crash request 1..5 of the dynamics.
    void ReactToCrashRequest(uint32_t rider, int32_t request);

    // The crash and fall entry points.
    void CrashPlain(uint32_t rider);
    void CrashForward(uint32_t rider);
    void CrashSideways(uint32_t rider);
    void CrashThrown(uint32_t rider);
    void CrashLowside(uint32_t rider);
    void FallFromBike(uint32_t rider);
    void FallByChance(uint32_t rider);
    void FallOfType(uint32_t rider, uint32_t n);
    uint32_t CrashIfUpright(uint32_t rider);
    void FallOffTrack(uint32_t rider, bool mirrored);
    uint32_t CheckCrashOutFor(uint32_t rider, uint32_t other);

    // Enters the crash state with the crash animation (nothing when already crashed).
    void SetCrashState(uint32_t rider, uint32_t animation);
    // Starts a fall clip of the type (the fall timer restarts even when one runs); false when
    // a clip was running already.
    bool StartFall(uint32_t rider, uint32_t type);
    // StartFall, the clip mirrored when the rider steers right.
    void StartGesture(uint32_t rider, uint32_t type);
    // kind 1 (by speed and steering), 2 (backward) or 3 (over the bars): the crash entered,
    // or -1 for another kind.
    int32_t ChooseCrash(uint32_t rider, uint32_t kind);

    void SaveRollbackState(size_t slot);
    void RestoreRollbackState(size_t slot);

    uint32_t CrashedCount() const { return crashedCount_; }
    float ReplayCrashTimer() const { return replayCrashTimer_; }

private:
    struct RollbackState
    {
        uint32_t crashedCount;
        float replayCrashTimer;
    };

    void KeepCrashEnergy(BikeRecord& bike);
    // SetCrashState with the energy kept; false when the rider was down already.
    bool EnterCrash(uint32_t rider, uint32_t animation);
    // EnterCrash with the bike neither spinning nor rolling.
    void CrashWithoutTurning(uint32_t rider, uint32_t animation);
    void StartClip(BikeRecord& bike, uint32_t clip);
    void LookUpGround(BikeRecord& bike);
    void SetSlideDirection(BikeRecord& bike);
    void Mirror(BikeRecord& bike, bool on);

    CollisionWorld& world_;
    const RacingLine* line_ = nullptr;
    CrashOutCheck* crashOut_ = nullptr;
    bool replay_ = false;
    uint32_t crashedCount_ = 0;
    float replayCrashTimer_ = -1.0f;
    std::array<RollbackState, CollisionWorld::kRollbackSlots> rollback_{};
};
