/*
 * Builds a separate 3D world holding only the circuit's flat track object, hung under a camera
 * object, and keeps that world's render-device state in m_state apart from the game's. Load and
 * Free swap the two states by hand, and Show and Draw do it through WorldSwap, so the caller's
 * state comes back after each call. Load must run first. Show sets the viewport height and the
 * track's hidden flag. Draw moves the track so a chosen ground point faces the camera.
 * PixelsPerUnit turns a camera distance into a screen scale, using the projection taken at the
 * last Load or Show.
 */
#include "setup/telemetry/TelemetryWorld.h"

#include <numbers>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "core/world/SceneLinks.h"
#include "core/world/WorldObject.h"
#include "setup/WorldSwap.h"
#include "setup/telemetry/TelemetryFiles.h"

namespace
{
constexpr uint32_t kArenaBytes = 1560576;
constexpr float kFieldOfView = 600.0f;
constexpr int32_t kScreenHeight = 480;
constexpr float kNearDistance = 0.11f;
constexpr float kFarDistance = 6000.0f;
constexpr float kFogNear = 1.0f;
constexpr float kFogFar = 465000.0f;
constexpr Vector3 kStartPlacement = {0.0f, 2000.0f, 6000.0f};
// The object's level of detail reaches as far as the view ever looks.
constexpr double kObjectRange = 6000.0;
constexpr float kGroupRadius = 100000.0f;
constexpr int32_t kDepthOnly = 2;
constexpr uint16_t kYawThenPitch = 5;  // the rotation order Rx Ry Rz
constexpr uint16_t kHiddenBit = object_flags::kNoOwnPolygons;

void SetViewport(int32_t height)
{
    g_renderDevice.SetViewport(0, 0, 640, height, kNearDistance, kFarDistance);
}
}  // namespace

bool TelemetryWorld::Load(std::string_view circuit, float mapAngle)
{
    // Any world loaded before is released first, so loading again does not leave it behind.
    Free();
    std::array<uint32_t, 24> game{};
    // The caller's device state is saved here and put back at the end; the telemetry world's own
    // state is stored in m_state between the two.
    g_renderDevice.SaveState(game.data(), true);
    g_renderDevice.FreeWorld();
    g_renderDevice.SetFieldOfView(kFieldOfView, 1.0f);
    WorldObject* root = g_renderDevice.CreateWorld(kArenaBytes);
    // When creating the world fails, nothing is built, but the states are still saved and
    // restored, and m_loaded ends false.
    if (root != nullptr)
    {
        SetViewport(kScreenHeight);
        // Read after the viewport is set, because the projection depends on it.
        m_projection = g_renderDevice.Projection();
        g_renderDevice.LoadTextureImage(telemetry_files::TrackPictures(circuit).c_str());
        m_camera = g_renderDevice.AttachNewObject(root, kStartPlacement.x, kStartPlacement.y,
                                                  kStartPlacement.z, kAttachChild, kGroupRadius);
        m_track = g_renderDevice.LoadObjectFrom(telemetry_files::FlatTrackObject(circuit), 0,
                                                kObjectRange, g_archiveMenu);
        if (m_camera != nullptr)
        {
            // The camera's first angle is a quarter turn, and its second is the negated map angle.
            m_camera->angles[0] = -std::numbers::pi_v<float> / 2.0f;
            m_camera->angles[1] = -mapAngle;
            // Turned in the ground's plane first, then tipped to face the camera.
            m_camera->flags |= object_flags::kNoOwnPolygons | kYawThenPitch;
        }
        if (m_camera != nullptr && m_track != nullptr)
        {
            // The track stays hidden until Show(true) clears this bit.
            m_track->flags |= kHiddenBit;
            m_track->fogTable.set(g_renderDevice.FogGenerateLinear(kFogNear, kFogFar));
            g_renderDevice.AttachObject(m_track, m_camera, 0.0f, 0.0f, 0.0f, kAttachChild,
                                        kGroupRadius);
        }
        // Walked twice at load, so that the view's first frame finds every node placed.
        g_renderDevice.DrawScene(0);
        g_renderDevice.DrawScene(0);
    }
    g_renderDevice.SaveState(m_state.data(), true);
    g_renderDevice.RestoreState(game.data());
    // The world can count as loaded while the camera or track is missing; Show and Draw check for
    // that, and the return value reports it.
    m_loaded = root != nullptr;
    m_shown = false;
    return m_track != nullptr && m_camera != nullptr;
}

void TelemetryWorld::Show(bool shown)
{
    if (!m_loaded)
    {
        return;
    }
    const WorldSwap swap(m_state);
    // The shown view uses kSceneHeight, and the hidden one the full 480 lines.
    SetViewport(shown ? kSceneHeight : kScreenHeight);
    m_projection = g_renderDevice.Projection();
    if (m_track != nullptr)
    {
        // The cast is needed because the bit operations widen the 16-bit flags to int.
        m_track->flags = static_cast<uint16_t>(shown ? m_track->flags & ~kHiddenBit
                                                     : m_track->flags | kHiddenBit);
    }
    m_shown = shown;
}

void TelemetryWorld::Draw(float distance, float centreX, float centreZ)
{
    if (!m_loaded)
    {
        return;
    }
    const WorldSwap swap(m_state);
    if (m_camera == nullptr || m_track == nullptr)
    {
        return;
    }
    // Straight in front of the camera, whatever its place at load.
    m_camera->placement = {0.0f, 0.0f, distance};
    // The track is shifted by the negated centre so that ground point lines up with the camera; a
    // centre of (300, 120) puts the track at (-300, 0, -120).
    m_track->placement = {-centreX, 0.0f, -centreZ};
    g_renderDevice.ClearBuffer(kDepthOnly, 0);  // the background's depth would hide the ground
    g_renderDevice.DrawScene(0);
}

void TelemetryWorld::Free()
{
    // The telemetry world's state is swapped in, so FreeWorld frees that world and not the game's,
    // and the caller's state is restored after.
    if (m_loaded)
    {
        std::array<uint32_t, 24> game{};
        g_renderDevice.SaveState(game.data(), true);
        g_renderDevice.RestoreState(m_state.data());
        g_renderDevice.FreeWorld();
        g_renderDevice.RestoreState(game.data());
    }
    // The flags and pointers are reset even when nothing was loaded, so Free can be called at any
    // time.
    m_loaded = false;
    m_shown = false;
    m_camera = nullptr;
    m_track = nullptr;
}

float TelemetryWorld::PixelsPerUnit(float distance) const
{
    // A scaleY of 400 at a distance of 2000 gives 0.2 pixels per unit; a distance of zero or less
    // gives 0 instead of dividing.
    return distance > 0.0f ? m_projection.scaleY / distance : 0.0f;
}
