/*
 * Builds and tears down a race's world on one render device and race context. Load runs the hooks
 * and loaders in a fixed order. BuildWorld makes a fresh world root and passes one LoadSession
 * first to the circuit scenery and then to the common part. Unload frees pictures, pit crews,
 * links and device memory. Every step fills scene_ in place, and loaded_ tells Load whether a
 * previous race must be taken down first; a failed world build goes back through Unload, so
 * loaded_ ends false and scene_ cleared.
 */
#include "content/RaceContent.h"

#include <algorithm>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/settings/MenuState.h"
#include "content/LoadSession.h"
#include "content/RaceContentHooks.h"
#include "core/archive/DAFile.h"
#include "core/world/VectorVars.h"
#include "core/world/WorldObject.h"
#include "race/RaceContext.h"
#include "sound/SoundManager.h"
#include "view/pit/PitCrewScene.h"
#include "view/pit/PitStopSequence.h"
#include "view/rider/RiderMotionSet.h"

// The game's single instance, bound to the global render device and race context; the constructor
// only stores the two references.
RaceContent g_raceContent(g_renderDevice, g_raceContext);

namespace
{
// Bounds for the far clipping plane: a settings value of 1500 gives a far plane of 1200, and 50
// gives 200.
constexpr uint32_t kMinViewDistance = 200;
constexpr uint32_t kMaxViewDistance = 1200;
// Written both to the device's vars and to the viewport's near plane, so the two agree.
constexpr float kNearDistance = 0.11f;

void LoadRaceSounds()
{
    // With sound on, the menu's sounds are released before the race's are loaded.
    if (g_soundEnabled.load(std::memory_order_relaxed))
    {
        g_soundManager.ReleaseMenuSounds();
        g_soundManager.LoadRaceSounds();
    }
}

// A fresh world with the race's view.
WorldObject* CreateRaceWorld(RenderDevice& device, uint32_t viewDistance)
{
    device.SetFieldOfView(600.0f, 1.0f);
    // A null root ends the load, with the field of view already changed.
    WorldObject* root = device.CreateWorld(RaceContent::kArenaBytes);
    if (root == nullptr)
    {
        return nullptr;
    }
    root->flags |= 0x2;
    device.Vars().nearDistance = kNearDistance;
    // Clamped in uint32_t and only then converted to float for the viewport.
    const uint32_t farDistance = std::clamp(viewDistance, kMinViewDistance, kMaxViewDistance);
    device.SetViewport(0, 0, 640, 480, kNearDistance, static_cast<float>(farDistance));
    device.CameraBlockValues() = {0.1f, 300000.0f};
    return root;
}

// The common part: the field, the effects and the ground pass, in their order.
bool BuildCommonPart(content::LoadSession& session)
{
    using namespace content;
    session.hooks.PrepareComputerRiders();
    // The tyres' preparation has set the circuit's abrasion and grip floor: without them every
    // tyre would have no grip.
    session.scene.parameters.trackAbrasion = session.race.race.trackAbrasion;
    session.scene.parameters.minimumTyreGrip = session.race.race.minimumTyreGrip;
    // The track marks come before the ideal line, because LoadIdealLine attaches the line under
    // scene.trackMarks.node and fails when it is null.
    BuildTrackMarks(session);
    if (!LoadClassTemplates(session))
    {
        return false;
    }
    LoadClassLiveries(session);
    if (!LoadIdealLine(session))
    {
        return false;
    }
    // The weather enum is passed as a plain integer, with the circuit's key and a range of 400.
    session.device.LoadRotatingObjects(session.scene.movingGroup, 400.0f, session.circuit.key,
                                       static_cast<int32_t>(session.weather));
    // The textures archive stays current from here on.
    LoadSharedTextures(session);
    if (!LoadSmokeClouds(session))
    {
        return false;
    }
    // The ground pass runs before the crash figures, whose stage takes the address of
    // scene.ground.
    RunGroundPass(session);
    PlaceCrashFigures(session);
    // Short-circuit order: the marshals and riders are not built once an earlier step has failed.
    if (!LoadTestBodies(session) || !BuildMarshals(session) || !BuildRiders(session))
    {
        return false;
    }
    return true;
}
}  // namespace

// The detail is read as one byte and the distance as a 32-bit word at fixed offsets in the menu
// state; every other option keeps its default.
RaceContentOptions RaceContentOptions::FromSettings(const MenuState& settings)
{
    RaceContentOptions options;
    options.modelDetail = settings.U8At(MenuState::kModelDetailOffset);
    options.viewDistance = settings.U32At(MenuState::kViewDistanceOffset);
    return options;
}

RaceContentOptions RaceContentOptions::ForSession(const MenuState& settings,
                                                  const RaceContext& race, uint32_t ghostRider)
{
    RaceContentOptions options = FromSettings(settings);
    options.observationMode = race.current.observationMode != 0;
    // A ghost is set only when one is asked for and the race holds a ghost record; otherwise
    // ghostRider stays kNoGhost whatever was passed.
    if (ghostRider != kNoGhost && race.race.ghostRecord != nullptr)
    {
        options.ghostRider = ghostRider;
        options.ghostLivery =
            race.race.ghostRecord->header[static_cast<size_t>(LapHeaderWord::Rider)];
    }
    return options;
}

RaceContent::RaceContent(RenderDevice& device, RaceContext& race) : device_(device), race_(race) {}

RaceContent::~RaceContent() = default;

bool RaceContent::Load(const RaceContentOptions& options, RaceContentHooks& hooks)
{
    // Loading over a loaded race takes the old one down first.
    if (loaded_)
    {
        Unload();
    }
    hooks.CloseMenus();
    BeginLoading();
    // Cleared before anything is loaded, so Unload frees only this load's pictures.
    scene_.cockpitPictures.fill(nullptr);
    hooks.ExchangeBikeSetups();
    hooks.ResetRaceState();
    // The menu archive stays current for the steps that follow until LoadHudTextures switches
    // archives.
    device_.SetArchive(g_archiveMenu);
    BuildPitStopSequences();
    hooks.LoadHudTextures();
    LoadRiderMotions(g_riderMotionSet);
    hooks.ArmStartSequence();
    LoadRaceSounds();
    // A pose table failure stops the load before any world exists; loaded_ is false here either
    // way.
    if (!riderPoses_.Load())
    {
        return false;
    }
    loaded_ = BuildWorld(options, hooks);
    if (!loaded_)
    {
        Unload();
        return false;
    }
    const uint32_t viewed = race_.current.viewedRider;
    // A viewed rider index outside the field falls back to a heading of 0.
    hooks.SetCameraDefaults(viewed < kRiderCount ? race_.bikes[viewed].heading : 0.0f);
    hooks.ResetStateCheck();
    hooks.BuildSweepLists();
    hooks.LoadMarshalFlags();
    SetLoadingHint(0);
    return true;
}

bool RaceContent::BuildWorld(const RaceContentOptions& options, RaceContentHooks& hooks)
{
    // A rider left out of the race keeps no link into the previous race's arena.
    for (BikeRecord& bike : race_.bikes)
    {
        bike.links = {};
    }
    const content::CircuitRow* circuit = content::FindCircuit(race_.current.circuitName);
    scene_.root = CreateRaceWorld(device_, options.viewDistance);
    hooks.ResetCollisions();
    // Checked after ResetCollisions so the collision manager is reset in every case; a root made
    // for a null circuit is freed by Load's Unload.
    if (circuit == nullptr || scene_.root == nullptr)
    {
        return false;
    }
    content::LoadSession session(device_, race_, options, hooks, scene_, *circuit);
    // The scenery must succeed before the common part runs.
    return content::BuildCircuitScenery(session) && BuildCommonPart(session);
}

void RaceContent::Unload()
{
    // Each non-null slot is freed through its address, so the device can clear it.
    for (Texture*& picture : scene_.cockpitPictures)
    {
        if (picture != nullptr)
        {
            device_.FreeMemoryTexture(&picture);
        }
    }
    // Every pit crew scene is detached from the stage held in scene_, which is reset below.
    for (PitCrewScene& crew : g_pitCrewScenes)
    {
        crew.Reset();
        crew.SetStage(nullptr);
    }
    // Links are cleared only when a world was made; otherwise the load never reached BuildWorld's
    // own clearing.
    if (scene_.root != nullptr)
    {
        for (BikeRecord& bike : race_.bikes)
        {
            bike.links = {};
        }
    }
    FreePitStopSequences();
    device_.CleanUp();
    // The race's pictures are gone: texture memory fills from its start again.
    device_.Reset();
    // Resets every node pointer, table and picture handle in one step.
    scene_ = RaceScene{};
    loaded_ = false;
}
