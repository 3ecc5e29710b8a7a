/*
 * Reads the race's function and digit keys once a frame and applies them to the player's bike, the
 * MenuState option bytes, the camera and the ideal-line object. One-shot actions go through
 * Pressed, which clears the key so that one press acts once. Camera adjustments go through Held
 * and scale with frame time. HandleFunctionKeys runs ride aids, display options, observation
 * paging and camera keys in that order. It then sets the ideal line's hidden bit from the option
 * byte just updated, so an F5 press shows in the same frame.
 */
#include "view/race/FunctionKeys.h"

#include <algorithm>

#include "app/input/KeyState.h"
#include "app/settings/MenuState.h"
#include "core/world/WorldObject.h"
#include "platform/VirtualKeys.h"
#include "race/BikeRecord.h"
#include "race/SimMath.h"
#include "view/camera/RaceCamera.h"

namespace
{
constexpr uint16_t kIdealLineHidden = 0x80;

// ClearKey runs only when the pressed bit was set, so each press is acted on by a single call.
bool Pressed(uint8_t key)
{
    if ((ReadKey(key) & kKeyPressed) == 0)
    {
        return false;
    }
    ClearKey(key);
    return true;
}

bool Held(uint8_t key)
{
    // Only reads the held bit and leaves the key state alone, so it can be asked every frame.
    return (g_keyState[key].load(std::memory_order_relaxed) & kKeyHeld) != 0;
}

// The option bytes hold 0 for on. A player may always switch a display aid off; on again only
// below the Professional level (difficulty 0, the hardest).
void ToggleDisplayAid(MenuState& settings, size_t offset, uint32_t difficulty)
{
    const uint8_t value = settings.U8At(offset);
    if (value == 0)
    {
        settings.SetU8At(offset, 1);
    }
    else if (difficulty != 0)
    {
        settings.SetU8At(offset, 0);
    }
}

void HandleRideAids(FunctionKeyContext& context)
{
    BikeRecord& bike = context.player;
    // At difficulty 0, F1 can only switch the automatic gearbox off. Switching it off also drops
    // the steering aid, which F4 only grants together with the gearbox.
    if (Pressed(vk::Function(1)))
    {
        if (context.difficulty == 0 || bike.autoGearbox != 0)
        {
            bike.autoGearbox = 0;
            bike.steeringAid = 0;
        }
        else
        {
            bike.autoGearbox = 1;
            bike.autoClutch = 1;
        }
    }
    if (Pressed(vk::Function(2)))
    {
        // Without the joystick option, F2 can only switch the automatic clutch on, never off.
        if (!context.joystickOption)
        {
            bike.autoClutch = 1;
        }
        else if (bike.autoClutch != 0)
        {
            // Switching the clutch off also ends the steering aid and the automatic gearbox.
            bike.autoClutch = 0;
            bike.steeringAid = 0;
            bike.autoGearbox = 0;
        }
        else
        {
            bike.autoClutch = 1;
        }
    }
    if (Pressed(vk::Function(3)))
    {
        // At difficulty 0 and 1, F3 can only switch the further aid off. That also clears the
        // steering aid, its mode and the aid's braking.
        if (context.difficulty < 2 || bike.furtherAid != 0)
        {
            bike.furtherAid = 0;
            bike.steeringAid = 0;
            bike.steeringAidMode = 0;
            bike.aiAidBrake = 0.0f;
        }
        else
        {
            bike.furtherAid = 1;
        }
    }
    if (Pressed(vk::Function(4)))
    {
        if (context.difficulty < 2 || bike.steeringAid != 0)
        {
            bike.steeringAid = 0;
            bike.steeringAidMode = 0;
        }
        else
        {
            // The steering aid brings the other three aids on with it. F1, F2 and F3 each take it
            // away when they switch their own aid off.
            bike.steeringAid = 1;
            bike.furtherAid = 1;
            bike.autoClutch = 1;
            bike.autoGearbox = 1;
        }
    }
}

void HandleObservation(RaceCamera& camera)
{
    if (Pressed(vk::Prior))
    {
        camera.ViewPreviousRider();
    }
    if (Pressed(vk::Next))
    {
        camera.ViewNextRider();
    }
    if (Pressed(vk::Home))
    {
        camera.ViewLeader();
    }
    if (Pressed(vk::End))
    {
        camera.ViewLastRider();
    }
    if (Pressed(vk::Return))
    {
        camera.ViewPlayerRider();
    }
}

void HandleCameraKeys(FunctionKeyContext& context)
{
    RaceCamera& camera = context.camera;
    MenuState& settings = context.settings;
    // The camera lock: while the player's machine stands or rides on the pit lane's ground, the
    // race keeps the view it chose there (the pit stretch's trackside camera), and a view key
    // pressed meanwhile is dropped rather than kept for later.
    const bool unlocked = context.player.pitLaneFlag == 0;
    if (Pressed(vk::Digit(1)) && unlocked)
    {
        camera.SetOnBoardView();
        settings.SetU8At(MenuState::kCameraViewOffset, RaceCamera::kChoiceOnBoard);
    }
    if (Pressed(vk::Digit(2)) && unlocked)
    {
        camera.SetChaseView();
        settings.SetU8At(MenuState::kCameraViewOffset, RaceCamera::kChoiceChase);
    }
    if (Pressed(vk::Digit(3)) && unlocked)
    {
        camera.SetTrailView();
        settings.SetU8At(MenuState::kCameraViewOffset, RaceCamera::kChoiceTrail);
    }
    if (Pressed(vk::Digit(4)) && unlocked)
    {
        // The TV view is not written as the saved camera choice, unlike views 1 to 3.
        camera.SetTvView(-1);
    }
    // The on-board view takes no zoom, distance or pitch keys.
    if (camera.mode == CameraMode::CameraOnBoard)
    {
        return;
    }
    const float dt = context.frameDt;
    if (Held(vk::Digit(5)))
    {
        // Raising to the power dt makes the rate per second independent of frame rate. Held for 1
        // s, zoom 500 grows to 835 and is clamped to 800. Limits are zoom 250 to 800, back
        // distance 2 to 6, and pitch 0.1 to 0.4 at 1 per second.
        camera.zoom = std::min(camera.zoom * sim::Pow(1.67f, dt), 800.0f);
    }
    if (Held(vk::Digit(6)))
    {
        camera.zoom = std::max(camera.zoom * sim::Pow(0.6f, dt), 250.0f);
    }
    if (Held(vk::Digit(7)))
    {
        camera.backDistance = std::max(camera.backDistance * sim::Pow(0.6f, dt), 2.0f);
    }
    if (Held(vk::Digit(8)))
    {
        camera.backDistance = std::min(camera.backDistance * sim::Pow(1.67f, dt), 6.0f);
    }
    if (Held(vk::Digit(9)))
    {
        camera.pitch = std::min(camera.pitch + dt, 0.4f);
    }
    if (Held(vk::Digit(0)))
    {
        camera.pitch = std::max(camera.pitch - dt, 0.1f);
    }
}
}  // namespace

void HandleFunctionKeys(FunctionKeyContext& context)
{
    // Ride aids cannot be changed in a network race.
    if (!context.network)
    {
        HandleRideAids(context);
    }
    MenuState& settings = context.settings;
    // F8 shares its moment with F5: a held F5 keeps the name display as it is.
    const bool idealLineKeyHeld = Held(vk::Function(5));
    if (Pressed(vk::Function(5)))
    {
        ToggleDisplayAid(settings, MenuState::kIdealLinesOffset, context.difficulty);
    }
    if (Pressed(vk::Function(8)) && !idealLineKeyHeld)
    {
        settings.SetU8At(MenuState::kNameDisplayOffset,
                         settings.U8At(MenuState::kNameDisplayOffset) == 0 ? 1 : 0);
    }
    if (Pressed(vk::Function(6)))
    {
        ToggleDisplayAid(settings, MenuState::kBendIndicatorOffset, context.difficulty);
    }
    if (Pressed(vk::Function(7)))
    {
        context.autoCentre = !context.autoCentre;
        // Stored inverted, 0 for on, like the display-aid bytes.
        settings.SetU8At(MenuState::kAutoCentreOffset, context.autoCentre ? 0 : 1);
    }
    if (context.observing)
    {
        HandleObservation(context.camera);
    }
    HandleCameraKeys(context);
    if (context.idealLine != nullptr)
    {
        // Hidden when its option byte is not 0 or in a demo race; only the kIdealLineHidden bit of
        // the node's flags changes.
        const bool shown = settings.U8At(MenuState::kIdealLinesOffset) == 0 && !context.demoRace;
        context.idealLine->flags = shown ? context.idealLine->flags & ~kIdealLineHidden
                                         : context.idealLine->flags | kIdealLineHidden;
    }
}
