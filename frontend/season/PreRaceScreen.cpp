/*
 * Runs the pre-race screen. Enter builds the circuit information page and three buttons, loads the
 * two button sheets and paints both buffers. When no menu flag exists yet, Enter first puts aside
 * the device and render state and makes one. Step runs once a frame: it checks the session
 * countdown, hands the frame to the set-up editor while that is open, and otherwise handles the
 * pointer, waves the flag and presents the frame. Leave frees what Enter took and destroys only a
 * flag this screen made. Drawing uses two repaint lists: lists_[0] for the buffer shown next and
 * lists_[1] for the other. Step returns kStay until a button or the countdown gives a result.
 */
#include "frontend/season/PreRaceScreen.h"

#include <utility>

#include "app/device/RenderBindings.h"
#include "app/device/RenderDevice.h"
#include "app/input/KeyState.h"
#include "app/settings/MenuState.h"
#include "framework/MenuFlag.h"
#include "framework/MenuSounds.h"
#include "frontend/season/SessionCountdown.h"
#include "render/RenderApi.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr const char* kButtonSheet = "streckeninfo/ButtonsA.bmp";
constexpr const char* kLitButtonSheet = "streckeninfo/ButtonsH.bmp";
constexpr uint8_t kButtonKind = 3;

struct ButtonPlace
{
    uint32_t soundEvent;
    uint16_t sourceY;
    uint16_t width;
    uint16_t height;
    uint16_t x;
    uint16_t y;
};
// Each row gives the sound event, the row in the sheets, the width and height, and the screen
// position. The rows are in Button order: back at the bottom left, set-up and start on the right
// edge. Each row's sourceY is the previous one's plus its height (0, 29, 65), so the pictures lie
// stacked in the sheet.
constexpr std::array<ButtonPlace, PreRaceScreen::kButtonCount> kButtonPlaces = {{
    {2, 0, 66, 29, 0, 451},
    {3, 29, 66, 36, 574, 406},
    {1, 65, 66, 38, 574, 442},
}};

Gadget ButtonOf(const ButtonPlace& place)
{
    Gadget button;
    button.soundEvent = place.soundEvent;
    // Pictures 0 and 1 index pictures_, the plain sheet and the lit sheet that Enter loads.
    button.normalPicture = 0;
    button.hoverPicture = 1;
    button.sourceY = place.sourceY;
    button.width = place.width;
    button.height = place.height;
    button.screenX = place.x;
    button.screenY = place.y;
    button.drawFlag = 1;
    button.visible = 1;
    return button;
}
}  // namespace

PreRaceScreen::PreRaceScreen(std::unique_ptr<SetupScreen> setup) : setup_(std::move(setup)) {}

PreRaceScreen::~PreRaceScreen()
{
    // Leave returns at once when the screen is not entered, so destroying a screen that was never
    // entered or already left does nothing more.
    Leave();
}

void PreRaceScreen::Enter()
{
    ClearAllKeys();
    // The result and the set-up state are reset so that a re-entered screen starts over.
    result_ = kStay;
    setupState_ = kSetupClosed;
    const int32_t session = static_cast<int32_t>(g_menuState.U32At(MenuState::kSessionOffset));
    // The gadget list starts empty before the information page and the three buttons are added to
    // it.
    owner_.head = nullptr;
    CircuitInfoScreen::Open(owner_, g_menuState, session);
    for (size_t button = 0; button < kButtonCount; ++button)
    {
        buttons_[button] = ButtonOf(kButtonPlaces[button]);
        AddGadget(owner_, buttons_[button], kButtonKind);
    }
    g_renderDevice.LoadMemoryTexture(kButtonSheet, &pictures_[0]);
    g_renderDevice.LoadMemoryTexture(kLitButtonSheet, &pictures_[1]);
    // The information page's own OK gadget is hidden, leaving the three buttons as the page's
    // controls.
    CircuitInfoScreen::OkGadget().visible = 0;
    if (!HasMenuFlag())
    {
        // The world's device state and render state are put aside before the flag is made. If
        // making it fails, they are restored at once, and ownsFlag_ stays false so that Leave
        // leaves the flag alone.
        g_renderDevice.SaveState(worldBeforeFlag_.data(), true);
        if (g_renderSlots.rdll_SaveRenderState != nullptr)
        {
            renderStateBeforeFlag_ = g_renderSlots.rdll_SaveRenderState();
        }
        ownsFlag_ = g_menuFlag.Create();
        if (!ownsFlag_)
        {
            RestoreWorldBeforeFlag();
        }
    }
    g_menuFlag.ShowNationOf(g_menuState.U32At(MenuState::kCircuitOffset));
    // The device's Glide state is recorded so PresentFrame can tell when it changes and repaint
    // everything.
    screenActive_ = g_renderDevice.IsGlideActive() != 0;
    entered_ = true;
    if (g_renderDevice.BeginDraw() != 0)
    {
        // Both video buffers get the whole page.
        RepaintAll();
        PresentFrame();
        RepaintAll();
        PresentFrame();
        g_renderDevice.EndDraw();
    }
    else
    {
        // With no drawing possible now, the next two steps that can draw repaint the whole page,
        // one per buffer.
        pendingRedraws_ = 2;
    }
}

int32_t PreRaceScreen::Step(float dt)
{
    // The countdown is checked before anything else, so it ends the screen even while the set-up
    // editor is open.
    if (HasSessionCountdownRunOut())
    {
        result_ = kStartSession;
    }
    if (setupState_ != kSetupClosed)
    {
        // While the editor is open this screen draws nothing; the editor has the frame.
        StepSetup(dt);
        return result_;
    }
    if (g_renderDevice.BeginDraw() == 0)
    {
        // A failed BeginDraw schedules two full repaints, so both buffers are whole again once
        // drawing resumes.
        pendingRedraws_ = 2;
        return result_;
    }
    if (pendingRedraws_ > 0)
    {
        // One full repaint per step; two steps cover both buffers.
        RepaintAll();
        --pendingRedraws_;
    }
    HandlePointer();
    g_menuFlag.Wave(dt);
    if (g_menuFlag.Visible())
    {
        for (DirtyRectList& list : lists_)
        {
            // The flag moves every frame, so its area goes into both lists.
            list.Add(MenuFlag::kLeft, MenuFlag::kTop, MenuFlag::kRight, MenuFlag::kBottom);
        }
    }
    PresentFrame();
    g_renderDevice.EndDraw();
    return result_;
}

void PreRaceScreen::StepSetup(float dt)
{
    if (setupState_ == kSetupOpening)
    {
        // The editor is loaded on the first step after the set-up button is clicked, and the
        // current background is remembered so it can be restored.
        backgroundBeforeSetup_ = g_menuBackground.Name();
        setupState_ = kSetupShown;
        setup_->Load();
    }
    // A nonzero result from the editor closes it. Its resources are then released, the remembered
    // background is restored, and the whole page is repainted.
    if (setup_->Update(dt) == 0)
    {
        return;
    }
    setupState_ = kSetupClosed;
    setup_->ReleaseResources();
    SetMenuBackground(backgroundBeforeSetup_.c_str());
    RepaintAll();
}

void PreRaceScreen::HandlePointer()
{
    const Texture* pointerPicture = GetMenuPicture(MenuPicture::Pointer);
    // With no pointer picture the pointer counts as zero by zero.
    const int32_t pointerWidth = pointerPicture != nullptr ? pointerPicture->width : 0;
    const int32_t pointerHeight = pointerPicture != nullptr ? pointerPicture->height : 0;
    pointer_.Update(pointerWidth, pointerHeight, true, lists_[0], lists_[1]);
    const bool click = pointer_.TakeClick();
    Gadget* hit = FindGadgetAt(owner_, pointer_.X(), pointer_.Y());
    // A gadget that has just become lit plays sound 1. A click plays sound 0 on whatever gadget it
    // hits, but only the three buttons change the result.
    if (Gadget* lit = UpdateGadgetHover(owner_, hit, lists_[0], lists_[1]))
    {
        PlayGadgetSound(*lit, 1);
    }
    if (!click || hit == nullptr)
    {
        return;
    }
    PlayGadgetSound(*hit, 0);
    if (hit == &buttons_[kBack])
    {
        result_ = kBackToMenus;
    }
    else if (hit == &buttons_[kSetup])
    {
        setupState_ = kSetupOpening;
    }
    else if (hit == &buttons_[kStart])
    {
        result_ = kStartSession;
    }
}

void PreRaceScreen::RepaintAll()
{
    for (DirtyRectList& list : lists_)
    {
        list.Add(0, 0, kScreenWidth, kScreenHeight);
    }
}

void PreRaceScreen::PresentFrame()
{
    // A change of Glide state repaints everything, because what the buffers held before the change
    // does not show.
    const bool active = g_renderDevice.IsGlideActive() != 0;
    if (active != screenActive_)
    {
        screenActive_ = active;
        RepaintAll();
    }
    Texture* pointer = GetMenuPicture(MenuPicture::Pointer);
    if (active && pointer != nullptr)
    {
        // Every frame: the buffer shown next gets the pointer, the other one the page under it.
        for (DirtyRectList& list : lists_)
        {
            list.Add(pointer_.X(), pointer_.Y(), pointer_.X() + pointer->width,
                     pointer_.Y() + pointer->height);
        }
    }
    if (active)
    {
        // The buffer shown next is drawn with the pointer on top, then shown. The buffer that
        // becomes the back one is then brought up to date without the pointer.
        DrawPage(lists_[0]);
        if (pointer != nullptr)
        {
            DrawBitmapClipped(pointer, 0, 0, pointer_.X(), pointer_.Y(), pointer->width,
                              pointer->height, 1);
        }
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        DrawPage(lists_[1]);
    }
    // The active list is unset before the lists are cleared, and this runs even when nothing was
    // drawn. Changes made while the device is inactive are made good by the repaint on the state
    // change.
    SetActiveRectList(nullptr);
    for (DirtyRectList& list : lists_)
    {
        list.Clear();
    }
}

void PreRaceScreen::DrawPage(const DirtyRectList& list)
{
    // The draws below are clipped to this list's rectangles. They go in order: the page, the flag
    // scene for lists_[0] only, the buttons, and the countdown on top.
    SetActiveRectList(&list);
    CircuitInfoScreen::Draw();
    // The buffer shown next waves the flag.
    if (&list == &lists_[0])
    {
        DrawMenuScene();
    }
    DrawGadgetList(owner_, pictures_);
    DrawSessionCountdown();
}

void PreRaceScreen::RestoreWorldBeforeFlag()
{
    // The render state is reset only when one was saved and the slot exists. It is zeroed so that
    // a second call skips the reset, while the device state is restored every time.
    if (renderStateBeforeFlag_ != 0 && g_renderSlots.rdll_ResetRenderState != nullptr)
    {
        g_renderSlots.rdll_ResetRenderState(renderStateBeforeFlag_);
    }
    renderStateBeforeFlag_ = 0;
    g_renderDevice.RestoreState(worldBeforeFlag_.data());
}

void PreRaceScreen::Leave()
{
    if (!entered_)
    {
        return;
    }
    entered_ = false;
    // The editor is released only once it is shown. In the opening state it has not been loaded
    // yet.
    if (setupState_ == kSetupShown)
    {
        setup_->ReleaseResources();
    }
    setupState_ = kSetupClosed;
    CircuitInfoScreen::Close();
    for (Texture*& picture : pictures_)
    {
        if (picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(&picture);
        }
    }
    // Only a flag made by this screen is destroyed, and only then is the world put aside for it
    // restored.
    if (ownsFlag_)
    {
        DestroyMenuFlag();
        RestoreWorldBeforeFlag();
        ownsFlag_ = false;
    }
    SetActiveRectList(nullptr);
}
