#pragma once

// What a race load asks of the parts above it and beside it: the menus, the network, the race
// view, the head-up display, the computer riders and the collision manager. Every call is the
// game's to answer; HeadlessRaceContentHooks is a load with nothing around it (benchmarks and
// tests that build a race's world on their own). Called on the main thread, in the load's
// order.

#include <cstdint>

struct WorldObject;

class RaceContentHooks
{
public:
    virtual ~RaceContentHooks() = default;

    // Whatever the menus left open: the menu flag, the circuit information pictures.
    virtual void CloseMenus() = 0;
    // In network play, the bike set-ups of every player (host: collect and broadcast; client:
    // send and wait); nothing offline.
    virtual void ExchangeBikeSetups() = 0;
    // The per-race state of the race loop, the race view and the display: the pause menu and
    // its requests, the frame statistics, the race-screen switch and the race's end.
    virtual void ResetRaceState() = 0;
    // The head-up display's pictures and fonts (it makes the textures archive current).
    virtual void LoadHudTextures() = 0;
    // The start sequence: the clock, the grid page, the lights, and offline the start tick.
    virtual void ArmStartSequence() = 0;
    // The collision manager before anything is placed, each cone as it is, and its sweep lists
    // once everything is.
    virtual void ResetCollisions() = 0;
    virtual void AddTrackObject(WorldObject& node) = 0;
    virtual void BuildSweepLists() = 0;
    // The computer riders' parameters, gearing and the field's bike tuning.
    virtual void PrepareComputerRiders() = 0;
    // The race camera's defaults, looking along the viewed rider's heading (radians).
    virtual void SetCameraDefaults(float viewedHeading) = 0;
    // The network state check: no divergence found yet.
    virtual void ResetStateCheck() = 0;
    // The marshal flags' pictures and the waving flag.
    virtual void LoadMarshalFlags() = 0;
};

// A load with no menus, network, display, race or camera around it: only the world is built.
class HeadlessRaceContentHooks : public RaceContentHooks
{
public:
    void CloseMenus() override {}
    void ExchangeBikeSetups() override {}
    void ResetRaceState() override {}
    void LoadHudTextures() override {}
    void ArmStartSequence() override {}
    void ResetCollisions() override {}
    void AddTrackObject(WorldObject& /*node*/) override {}
    void BuildSweepLists() override {}
    void PrepareComputerRiders() override {}
    void SetCameraDefaults(float /*viewedHeading*/) override {}
    void ResetStateCheck() override {}
    void LoadMarshalFlags() override {}
};
