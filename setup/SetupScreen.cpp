/*
 * Runs the set-up screen frame by frame: Load prepares the device, pictures and panels, Update
 * handles one frame, and ReleaseResources frees what Load took. Each frame Update advances the
 * screen's clock, lets the telemetry screen take the frame while it is open, then reads the mouse
 * in HandleInput, which sends a press to an icon (PressIcon) or a panel gadget (RunControl), or
 * drags the active slider (FollowSlider). Every change marks regions in m_marks, and the page view
 * repaints the marked regions into both buffers around a flip before the marks are cleared.
 */
#include "setup/SetupScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/archive/ArchiveSet.h"
#include "app/clock/RaceClock.h"
#include "app/device/RenderDevice.h"
#include "app/input/KeyState.h"
#include "app/settings/MenuState.h"
#include "framework/MenuFlag.h"
#include "framework/MenuSounds.h"
#include "platform/VirtualKeys.h"
#include "setup/WorldSwap.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
// Once the button has been held longer than this, every further frame it stays held counts as a
// new press, because m_pressTimeMs is not moved on.
constexpr uint32_t kRepeatDelayMs = 600;
// Full repaints that Load and a failed BeginDraw ask for: Update marks everything on each of the
// next two frames, one per buffer of the flipped pair.
constexpr int kBothBuffers = 2;
// Side of the square marked around the pointer, so the old and new pointer places are repainted.
constexpr int32_t kPointerSize = 32;
}  // namespace

// context.player and context.race are dereferenced without a check, so both must be set; with no
// settings the recorder's circuit is 0. m_pages is declared before the members that bind *m_pages,
// so they bind to a built object.
SetupScreen::SetupScreen(const SetupScreenContext& context)
    : m_context(context),
      m_pages(
          std::make_unique<SetupPages>(*context.player, *context.race, context.topSpeedReference)),
      m_recorder({.circuit = context.settings != nullptr
                                 ? context.settings->U32At(MenuState::kCircuitOffset)
                                 : 0,
                  .circuitName = context.race->circuitName,
                  .bikeClass = context.race->bikeClass,
                  .language = context.language,
                  .settings = context.settings})
{
}

// ReleaseResources returns at once when the screen was never loaded or was already released, so
// the owner may call it before destruction.
SetupScreen::~SetupScreen()
{
    ReleaseResources();
}

// Always returns 1. m_leave is reset, so a screen that has been left can be loaded and run again.
int32_t SetupScreen::Load()
{
    g_renderDevice.SetArchive(g_archiveMenu);
    ClearAllKeys();
    m_leave = 0;
    // The own scene is created only without a menu flag, while SetAside, MakeCurrent and Destroy
    // below are called either way.
    if (!HasMenuFlag())
    {
        m_ownScene.Create();
    }
    // Telemetry needs a recorded lap of the session that can be read.
    m_icons.Reset(!SessionLapReadable(1) || CountdownShown(), CountdownShown());
    m_pages->Open();
    m_pages->SetLanguage(m_context.language);

    // ReleaseResources does not free this texture, so a later Load finds it and skips the load.
    if (g_renderDevice.GetTexture(kKnobTexture) == nullptr)
    {
        g_renderDevice.LoadTexture(std::string(kKnobPicture).c_str(), kKnobTexture, 0, 0);
    }
    const BikeClass bikeClass = m_context.race->bikeClass;
    m_view.LoadPictures(bikeClass);
    m_icons.LoadPicture();
    m_panels.LoadPictures(bikeClass);
    m_panels.Build();
    if (m_context.settings != nullptr)
    {
        g_menuFlag.ShowNationOf(m_context.settings->U32At(MenuState::kCircuitOffset));
    }
    // Kept to notice in Update when the device's active state changes, which forces a full
    // repaint.
    m_glideWasActive = g_renderDevice.IsGlideActive() != 0;
    g_renderDevice.SetViewport(0, 0, 640, 480, 0.11f, 6000.0f);
    m_ownScene.SetAside();
    m_loaded = true;
    // Both buffers of the flipped pair start with nothing of this screen, so each is repainted
    // whole.
    m_redraw = kBothBuffers;
    return 1;
}

void SetupScreen::ReleaseResources()
{
    // m_loaded makes a second call, or the destructor's call after the owner's, do nothing.
    if (!m_loaded)
    {
        return;
    }
    if (m_telemetryOpen)
    {
        m_recorder.ReleaseResources();
        m_telemetryOpen = m_telemetryRequested = false;
    }
    m_subPages.LeaveSubPage();
    m_view.FreePictures();
    m_icons.FreePicture();
    m_panels.FreePictures();
    m_ownScene.Destroy();
    // The race's engine conditions become 1 or 0 from the owner's choice whenever the screen is
    // released.
    m_context.race->engineConditions = m_context.engineConditionsAfterwards ? 1 : 0;
    m_loaded = false;
}

bool SetupScreen::CountdownShown() const
{
    // An empty shown hook tests false, so an owner without a countdown never shows one.
    return m_context.sessionCountdown.shown && m_context.sessionCountdown.shown();
}

// Disabled icons do nothing. The file and circuit icons open a sub-page without selecting the
// icon; the telemetry icon only raises a request that StepTelemetry serves; every other icon
// leaves any sub-page, opens its page, selects itself and repaints everything.
void SetupScreen::PressIcon(int icon)
{
    if (m_icons.Disabled(icon))
    {
        return;
    }
    const SetupPage page = IconPage(icon);
    if (page == SetupPage::LoadSetup || page == SetupPage::SaveSetup)
    {
        m_subPages.OpenRequester(page);
        return;
    }
    if (page == SetupPage::CircuitInfo)
    {
        m_subPages.OpenCircuitInfo();
        return;
    }
    if (page == SetupPage::Main)
    {
        m_telemetryRequested = true;
        return;  // the telemetry opens on the next frame, over the page
    }
    m_subPages.LeaveSubPage();
    m_pages->OpenPage(page);
    m_icons.Select(icon);
    SyncTyreButtons();
    m_marks.MarkAll();
}

void SetupScreen::SyncTyreButtons()
{
    m_panels.SyncTyreButtons(*m_pages);
}

// Maps a slider index to the open page's slider, or null for an index past the page's count or a
// page without sliders; both suspension pages share SuspensionSlider. For example, index 1 on
// Cooling gives null, so FollowSlider does nothing.
Slider* SetupScreen::PageSlider(int index)
{
    switch (m_pages->Page())
    {
        case SetupPage::Cooling:
            return index == 0 ? &m_pages->CoolingSlider() : nullptr;
        case SetupPage::FrontSuspension:
        case SetupPage::RearSuspension:
            return index < SetupPages::kSuspensionSliders ? &m_pages->SuspensionSlider(index)
                                                          : nullptr;
        case SetupPage::Ignition:
            return index < SetupPages::kIgnitionSliders ? &m_pages->IgnitionSlider(index) : nullptr;
        default:
            return nullptr;
    }
}

// Each run is tested by offset from its first control: FrontCompound0 + 3 passes
// ControlInRange(control, FrontCompound0, 5) and chooses front compound 3. Whatever the control,
// including Leave, the tyre buttons are synced and the whole screen is marked.
void SetupScreen::RunControl(SetupControl control)
{
    SetupPages& pages = *m_pages;
    using C = SetupControl;
    if (control == C::Leave)
    {
        m_subPages.LeaveSubPage();
        pages.LeavePage();
        m_leave = 1;
    }
    else if (control == C::Ok || control == C::Cancel)
    {
        control == C::Ok ? pages.Ok() : pages.Cancel();
        m_icons.Select(-1);
    }
    else if (ControlInRange(control, C::TyreCategory0, 3))
    {
        pages.ChooseTyreCategory(
            static_cast<TyreCategory>(ControlOffset(control, C::TyreCategory0)));
    }
    else if (ControlInRange(control, C::FrontCompound0, 5))
    {
        pages.ChooseFrontCompound(ControlOffset(control, C::FrontCompound0));
    }
    else if (ControlInRange(control, C::RearCompound0, 5))
    {
        pages.ChooseRearCompound(ControlOffset(control, C::RearCompound0));
    }
    else if (ControlInRange(control, C::BrakeCharacteristic0, 3))
    {
        pages.ChooseBrakeCharacteristic(ControlOffset(control, C::BrakeCharacteristic0));
    }
    else if (control == C::BrakeBLess || control == C::BrakeBMore)
    {
        pages.StepBrakeValueB(control == C::BrakeBMore ? +1 : -1);
        m_buttonHeld = false;  // the brake arrows step every frame they are held
    }
    else if (control == C::BrakeAMore || control == C::BrakeALess)
    {
        pages.StepBrakeValueA(control == C::BrakeAMore ? +1 : -1);
        m_buttonHeld = false;
    }
    else if (ControlInRange(control, C::SliderKnob0, 4))
    {
        // A knob press only records which slider follows the mouse; FollowSlider moves it while
        // the button stays held.
        m_activeSlider = ControlOffset(control, C::SliderKnob0);
    }
    else if (ControlInRange(control, C::SliderLess0, 4) ||
             ControlInRange(control, C::SliderMore0, 4))
    {
        // Arrows on the Ignition page step its sliders; on any other page they step the suspension
        // sliders.
        const bool more = ControlInRange(control, C::SliderMore0, 4);
        const int slider = ControlOffset(control, more ? C::SliderMore0 : C::SliderLess0);
        const int direction = more ? +1 : -1;
        if (pages.Page() == SetupPage::Ignition)
        {
            pages.StepIgnitionSlider(slider, direction);
        }
        else
        {
            pages.StepSuspensionSlider(slider, direction);
        }
    }
    else if (ControlInRange(control, C::Gear0, 6))
    {
        pages.SelectGear(ControlOffset(control, C::Gear0));
    }
    else if (control == C::GearShorter)
    {
        pages.StepGearShorter();
    }
    else if (control == C::GearLonger)
    {
        pages.StepGearLonger();
    }
    else if (control == C::SecondaryDown || control == C::SecondaryUp)
    {
        control == C::SecondaryUp ? pages.StepSecondaryUp() : pages.StepSecondaryDown();
    }
    SyncTyreButtons();
    m_marks.MarkAll();
}

// The slider turns the mouse x into its value, which is written back to the page's setting; pages
// other than Cooling and Ignition go to the suspension settings.
void SetupScreen::FollowSlider(int32_t mouseX)
{
    Slider* slider = PageSlider(m_activeSlider);
    if (slider == nullptr)
    {
        return;
    }
    slider->SetFromMouse(mouseX);
    switch (m_pages->Page())
    {
        case SetupPage::Cooling:
            m_pages->SetCoolingSlider(slider->value);
            break;
        case SetupPage::Ignition:
            m_pages->SetIgnitionSlider(m_activeSlider, slider->value);
            break;
        default:
            m_pages->SetSuspensionSlider(m_activeSlider, slider->value);
            break;
    }
    m_marks.MarkAll();
}

// A press is the first frame the button is down, or any held frame after the repeat delay: held
// from 0 ms, frames at 300 ms give no press and frames from 601 ms on each give one. Releasing
// clears the hold and stops any slider drag.
void SetupScreen::HandleInput()
{
    const uint8_t button = ReadKey(vk::LeftButton);
    bool press = false;
    if ((button & kKeyHeld) != 0)
    {
        if (!m_buttonHeld)
        {
            m_pressTimeMs = m_nowMs;
            press = true;
        }
        else if (m_nowMs - m_pressTimeMs > kRepeatDelayMs)
        {
            press = true;  // auto-repeat
        }
    }
    else
    {
        m_buttonHeld = false;
        m_activeSlider = -1;
    }

    std::array<int32_t, 3> cursor{};
    g_renderDevice.GetCursorData(cursor.data());
    if (cursor[0] != m_cursorX || cursor[1] != m_cursorY)
    {
        m_marks.Mark(m_cursorX, m_cursorY, m_cursorX + kPointerSize, m_cursorY + kPointerSize);
        m_cursorX = cursor[0];
        m_cursorY = cursor[1];
        m_marks.Mark(m_cursorX, m_cursorY, m_cursorX + kPointerSize, m_cursorY + kPointerSize);
    }

    // The circuit page takes the input first; when it does, a press still sets the hold, so it is
    // not taken again on the next frame.
    if (m_subPages.HandleCircuitInput(m_cursorX, m_cursorY, press))
    {
        if (press)
        {
            m_buttonHeld = true;
        }
        return;  // the circuit page has neither icons nor the screen's panels
    }
    const SetupPage page = m_pages->Page();
    if (page == SetupPage::LoadSetup || page == SetupPage::SaveSetup)
    {
        // The requester gets a fresh click only on the first frame of a hold, not on auto-repeats,
        // plus whether the button is down.
        g_fileRequester.OnMouse(m_cursorX, m_cursorY, press && !m_buttonHeld,
                                (button & kKeyHeld) != 0, m_nowMs);
    }

    // Icons are not looked for while the button is held, so a drag started elsewhere cannot light
    // or press one.
    const int iconUnderMouse = m_buttonHeld ? -1 : m_icons.Hover(m_cursorX, m_cursorY);
    // Gadgets are looked for while the button is up or on a press, and light-up sounds are off
    // while a slider is dragged.
    const SetupPanels::Hit hit =
        m_panels.HitAt(m_pages->Page(), m_cursorX, m_cursorY, !m_buttonHeld || press,
                       m_activeSlider < 0, m_marks.First(), m_marks.Second());

    if (m_buttonHeld && m_activeSlider >= 0)
    {
        FollowSlider(m_cursorX);
    }
    if (!press)
    {
        return;
    }
    // The hold is set before the press runs so that RunControl can clear it for the brake arrows,
    // which makes the next held frame a fresh press and, below, keeps their click silent.
    m_buttonHeld = true;
    if (iconUnderMouse >= 0)
    {
        PlayMenuSound(SetupIconBar::kSound, 0);
        PressIcon(iconUnderMouse);
    }
    else if (hit.gadget != nullptr)
    {
        RunControl(hit.control);
        // The brake arrows, which step every frame they are held, click without a sound.
        if (hit.control != SetupControl::Leave && m_buttonHeld)
        {
            // The Leave gadget never plays its gadget sound.
            PlayGadgetSound(*hit.gadget, 0);
        }
    }
}

// The recorder loads on the first frame after the request. While its Update returns 0 the set-up
// frame is skipped; once it returns non-zero the recorder is released, keys are cleared and the
// whole page repainted, and the set-up frame runs again.
bool SetupScreen::StepTelemetry(float dt)
{
    if (m_telemetryRequested && !m_telemetryOpen)
    {
        m_recorder.Load();
        m_telemetryOpen = true;
    }
    if (!m_telemetryOpen)
    {
        return true;
    }
    if (m_recorder.Update(dt) == 0)
    {
        return false;
    }
    m_recorder.ReleaseResources();
    m_telemetryOpen = m_telemetryRequested = false;
    ClearAllKeys();
    m_marks.MarkAll();
    return true;
}

uint32_t SetupScreen::Update(float dt)
{
    // Negative dt counts as 0. dt 0.02 gives 20 animation steps (20.48 truncated) and adds 20 ms
    // to the clock.
    const auto steps = static_cast<uint32_t>(std::max(dt, 0.0f) * 1024.0f);
    m_nowMs += static_cast<uint32_t>(std::max(dt, 0.0f) * 1000.0f);
    // When the countdown is shown and the menu delay has run out, the screen leaves by itself; the
    // rest of the frame still runs.
    if (CountdownShown() && g_menuDelayMs.load() <= 0)
    {
        m_subPages.LeaveSubPage();
        m_pages->LeavePage();
        m_leave = 1;
    }
    if (!StepTelemetry(dt))
    {
        return m_leave;
    }
    // A frame that cannot begin drawing leaves both buffers stale, so both are repainted on the
    // following frames.
    if (g_renderDevice.BeginDraw() == 0)
    {
        m_redraw = kBothBuffers;
        return m_leave;
    }
    // The scene swap is held for the frame and reset before EndDraw.
    std::optional<WorldSwap> ownScene = m_ownScene.MakeCurrent();
    if (m_redraw > 0)
    {
        m_marks.MarkAll();
        --m_redraw;
    }
    HandleInput();
    // The requester is finished after input so that a click from this frame is acted on at once.
    if (m_pages->Page() == SetupPage::LoadSetup || m_pages->Page() == SetupPage::SaveSetup)
    {
        m_subPages.FinishRequester();
    }
    m_icons.Animate(steps);
    g_menuFlag.Wave(dt);
    // The flag waves every frame, so its area is always repainted.
    m_marks.Mark(MenuFlag::kLeft, MenuFlag::kTop, MenuFlag::kRight, MenuFlag::kBottom);
    // The buffer shown next gets the pointer, the other one the page under it.
    m_marks.Mark(m_cursorX, m_cursorY, m_cursorX + kPointerSize, m_cursorY + kPointerSize);

    // A screen given up and taken back has lost what it showed.
    const bool active = g_renderDevice.IsGlideActive() != 0;
    if (active != m_glideWasActive)
    {
        m_glideWasActive = active;
        m_marks.MarkAll();
    }
    if (active)
    {
        m_view.DrawPage(m_marks.First(), true, m_cursorX, m_cursorY);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        m_view.DrawPage(m_marks.Second(), false, m_cursorX, m_cursorY);
    }
    // Marks are dropped even when the device is inactive; the full repaint on its return covers
    // what was missed.
    m_marks.Clear();
    SetActiveRectList(nullptr);
    ownScene.reset();
    g_renderDevice.EndDraw();
    return m_leave;
}
