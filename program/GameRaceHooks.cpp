/*
 * The game's side of a race: the load hooks, the standings' camera moves, the step services and
 * the end of the player's fall. Each forwards to the parts the window hands in or to global race
 * state. A null parts_.network means an offline race, and the network hooks then do nothing.
 * Pit-crew requests with a slot at or past kPitCrewScenes are ignored, and stop or rewind requests
 * also skip a crew that is not active.
 */
#include "program/GameRaceHooks.h"

#include "app/clock/RaceClock.h"
#include "app/config/RaceScreenMode.h"
#include "framework/MenuFlag.h"
#include "net/NetSession.h"
#include "net/NetStateCheck.h"
#include "program/InputStep.h"
#include "program/NetworkRace.h"
#include "program/RaceLoopState.h"
#include "race/RaceContext.h"
#include "race/RaceSim.h"
#include "setup/AiGearing.h"
#include "toolkit/CircuitInfoScreen.h"
#include "view/camera/RaceCamera.h"
#include "view/pit/PitCrewScene.h"
#include "view/race/MarshalFlags.h"
#include "view/race/RaceScreens.h"
#include "view/race/StartSequence.h"
#include "view/race/WheelFrames.h"
#include "view/rider/RiderMotionSet.h"

void GameRaceHooks::CloseMenus()
{
    if (HasMenuFlag())
    {
        DestroyMenuFlag();
    }
    CircuitInfoScreen::Close();
}

void GameRaceHooks::ExchangeBikeSetups()
{
    if (parts_.network != nullptr)
    {
        parts_.network->ExchangeBikeSetups();
    }
}

void GameRaceHooks::ResetRaceState()
{
    // The loop state is replaced whole. Both flags follow gridStart_ because only a race starts
    // from the grid, and every other field takes its default.
    parts_.loop = RaceLoopState{.standingStart = gridStart_, .isRaceSession = gridStart_};
}

void GameRaceHooks::LoadHudTextures()
{
    parts_.screens.LoadTextures();
}

void GameRaceHooks::ArmStartSequence()
{
    parts_.start.Reset();
    g_raceStartTick.store(kGridStartStep, std::memory_order_relaxed);
    g_waitingForStart.store(true, std::memory_order_relaxed);
    // Relaxed stores: each flag is atomic on its own, and no order between the three is implied.
    g_racePaused.store(false, std::memory_order_relaxed);
}

void GameRaceHooks::ResetCollisions()
{
    CollisionManager& collisions = parts_.sim.Collisions();
    // The manager is bound to this race's bikes and the simulation's channels and events before it
    // is reset for g_riderCount riders.
    collisions.Attach(g_bikes, parts_.sim.Channels(), parts_.sim.Events());
    collisions.ResetForRace(g_riderCount);
}

void GameRaceHooks::AddTrackObject(WorldObject& node)
{
    parts_.sim.Collisions().AddTrackObject(node);
}

void GameRaceHooks::BuildSweepLists()
{
    parts_.sim.Collisions().BuildSweepLists();
}

void GameRaceHooks::PrepareComputerRiders()
{
    if (gridStart_)
    {
        g_race.PrepareGridStart();
    }
    else
    {
        // flyingStart_ matters only here, for a session that does not start from the grid. The
        // gearing is set up after either start is prepared.
        g_race.PreparePracticeStart(flyingStart_);
    }
    SetupAiGearing(g_raceContext);
}

void GameRaceHooks::SetCameraDefaults(float viewedHeading)
{
    parts_.camera.SetStartSweep(viewedHeading);
    // Cleared so the new race does not open looking back; the next input sample sets it again from
    // the control.
    g_lookBack.store(false, std::memory_order_relaxed);
}

void GameRaceHooks::ResetStateCheck()
{
    if (parts_.network != nullptr)
    {
        parts_.network->ResetStateCheck();
    }
}

void GameRaceHooks::LoadMarshalFlags()
{
    g_marshalFlags.Load(static_cast<int32_t>(g_raceScreenMode.width),
                        static_cast<int32_t>(g_raceScreenMode.height));
}

void GameStandingsHooks::SetFinishView()
{
    camera_.SetFinishView();
}

void GameStandingsHooks::SetTvView(uint32_t camera)
{
    camera_.SetTvView(static_cast<int32_t>(camera));
}

void GameRaceServices::StartPitCrew(uint32_t slot, uint32_t rider, float x, float z)
{
    if (slot < kPitCrewScenes)
    {
        // The step's word of the table every machine of a network race shares.
        const uint32_t word = g_randomTable.words[sim_.TicksDone() & 0xFF];
        // TicksDone() & 0xFF picks one of 256 words. For example, step 300 takes word 44, the same
        // word on each machine at that step, so every machine starts its crew alike.
        g_pitCrewScenes[slot].Start(rider, x, z, word);
    }
}

void GameRaceServices::PitCrewToFirstPhase(uint32_t slot)
{
    if (slot < kPitCrewScenes && g_pitCrewScenes[slot].Active())
    {
        g_pitCrewScenes[slot].JumpToPhase(0);
    }
}

void GameRaceServices::StopPitCrew(uint32_t slot)
{
    if (slot < kPitCrewScenes && g_pitCrewScenes[slot].Active())
    {
        g_pitCrewScenes[slot].Stop();
    }
}

void GameRaceServices::StartCelebration(uint32_t rider, uint32_t clip)
{
    // clip & 3 keeps to the four cheers from kFirstCheer; clip 6, for example, plays kFirstCheer +
    // 2.
    animation_.StartRiderClip(rider, rider_clip::kFirstCheer + (clip & 3u), 0.0f, 0.0f, 0.0f, 0.0f);
}

// rider % kRiderCount maps any index onto a record. The call is qualified with :: because this
// member has the same name.
void GameRaceServices::ShowWheelFrames(uint32_t rider, const WheelFrames& frames)
{
    ::ShowWheelFrames(g_bikes[rider % kRiderCount], frames);
}

void GameRaceServices::ViewNeighbourRiders()
{
    camera_.ViewPreviousRider();
    camera_.ViewNextRider();
}

void GameRaceServices::SetTvView(uint32_t camera)
{
    camera_.SetTvView(static_cast<int32_t>(camera));
}

void GameRaceServices::AddStateCheckRider(uint32_t step, uint32_t rider, uint32_t index)
{
    AddRiderToStateCheck(g_net, g_bikes[rider], step, rider, index);
}

void GameRaceServices::SendStateCheck()
{
    g_net.SendStateCheck();
}

bool GameRiderFallServices::IsPlayerRacing() const
{
    // The standings give a number; any non-zero value counts as racing.
    return race_.standings.IsPlayerRacing() != 0;
}

void GameRiderFallServices::PutRiderBackOnLine(uint32_t rider)
{
    race_.race.PutRiderBackOnLine(rider);
}

void GameRiderFallServices::ReturnCameraToRider()
{
    // The fall camera lets go of the rider first, then the view the player chose (on-board or
    // chase) is set again.
    camera_.fallFollowRider = RaceCamera::kNoFallFollowed;
    if (camera_.onBoardChosen)
    {
        camera_.SetOnBoardView();
    }
    else
    {
        camera_.SetChaseView();
    }
}
