#pragma once

// What a race load asks of the game: the menus closed, the network race's set-ups and state
// check, the race loop's and the display's state, the field's grid or pit-lane start, the race
// simulation's collisions, the start sequence and the race camera's start sweep; and what the
// race asks of the game's view while it runs. Main thread only.

#include "content/RaceContentHooks.h"
#include "race/RaceContext.h"
#include "race/RaceServices.h"
#include "race/standings/RaceStandingsHooks.h"
#include "view/race/ParticleTable.h"
#include "view/rider/RiderAnimation.h"

class NetworkRace;
class RaceCamera;
class RaceScreens;
class RaceSim;
class StartSequence;
struct RaceLoopState;

class GameRaceHooks : public RaceContentHooks
{
public:
    // The step the field starts at from the grid: 2 s of the grid sweep, then the lights.
    static constexpr uint32_t kGridStartStep = 125;

    // What the game's race is made of; network is the network session's race, null offline.
    struct Parts
    {
        RaceSim& sim;
        StartSequence& start;
        RaceCamera& camera;
        RaceScreens& screens;
        RaceLoopState& loop;
        NetworkRace* network = nullptr;
    };

    // A race starts from the grid; every other session from the pit lane, or with a flying
    // start from behind the start line.
    GameRaceHooks(const Parts& parts, bool gridStart, bool flyingStart)
        : parts_(parts), gridStart_(gridStart), flyingStart_(flyingStart)
    {
    }

    void CloseMenus() override;
    void ExchangeBikeSetups() override;
    void ResetRaceState() override;
    void LoadHudTextures() override;
    void ArmStartSequence() override;
    void ResetCollisions() override;
    void AddTrackObject(WorldObject& node) override;
    void BuildSweepLists() override;
    void PrepareComputerRiders() override;
    void SetCameraDefaults(float viewedHeading) override;
    void ResetStateCheck() override;
    void LoadMarshalFlags() override;

private:
    Parts parts_;
    bool gridStart_;
    bool flyingStart_;
};

// What the standings ask of the game's view: the camera on the player's finish and on the
// trackside camera of a retiring viewed rider.
class GameStandingsHooks final : public RaceStandingsHooks
{
public:
    GameStandingsHooks(RaceContext& race, RaceCamera& camera)
        : RaceStandingsHooks(race.attrition, race.race, race.riderProfiles), camera_(camera)
    {
    }

    void SetFinishView() override;
    void SetTvView(uint32_t camera) override;

private:
    RaceCamera& camera_;
};

// What a race step asks of the view and the race loop: the riders' body motion and cheering,
// the pit crews, the frame's particles and wheels, the camera's moves, and the pause menu when
// the player stops in its pit box (menuRequest is the race loop's request, taken on its next
// frame).
class GameRaceServices : public RaceServices
{
public:
    GameRaceServices(const RaceSim& sim, RiderAnimation& animation, ParticleTable& particles,
                     RaceCamera& camera, bool& menuRequest)
        : sim_(sim),
          animation_(animation),
          particles_(particles),
          camera_(camera),
          menuRequest_(menuRequest)
    {
    }
    void AnimateRider(uint32_t rider, float dt) override { animation_.AnimateRider(rider, dt); }
    void StartPitCrew(uint32_t slot, uint32_t rider, float x, float z) override;
    void PitCrewToFirstPhase(uint32_t slot) override;
    void StopPitCrew(uint32_t slot) override;
    void RequestRaceMenu() override { menuRequest_ = true; }
    void ViewNeighbourRiders() override;
    void SetTvView(uint32_t camera) override;
    void StartCelebration(uint32_t rider, uint32_t clip) override;
    // The host's state check of a network race goes out through the session.
    void AddStateCheckRider(uint32_t step, uint32_t rider, uint32_t index) override;
    void SendStateCheck() override;
    void EmitParticle(RaceParticle kind, uint32_t rider, float x, float y, float z,
                      float size) override
    {
        particles_.Emit(kind, x, y, z, size, g_bikes[rider % kRiderCount].course);
    }
    void ShowWheelFrames(uint32_t rider, const WheelFrames& frames) override;

private:
    const RaceSim& sim_;
    RiderAnimation& animation_;
    ParticleTable& particles_;
    RaceCamera& camera_;
    bool& menuRequest_;
};

// What the end of the player's fall asks of the race: whether he still races, his machine put
// back on the racing line, and the camera back on him in the view he chose.
class GameRiderFallServices : public RiderFallServices
{
public:
    GameRiderFallServices(RaceContext& race, RaceCamera& camera) : race_(race), camera_(camera) {}

    bool IsPlayerRacing() const override;
    void PutRiderBackOnLine(uint32_t rider) override;
    void ReturnCameraToRider() override;

private:
    RaceContext& race_;
    RaceCamera& camera_;
};
