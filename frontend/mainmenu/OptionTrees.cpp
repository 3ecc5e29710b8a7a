/*
 * Runs the option panels' behaviour: it opens and closes them, turns clicks on their gadgets into
 * edits of the settings, drags sliders, and captures keys and joystick codes for control rows. The
 * settings pass through three copies. Opening a tree root snapshots the global menu state (and,
 * for options, the config) into the kept copy. Opening a sub-panel copies kept into working_,
 * which the rows edit. A sub-panel's OK copies working back into kept, and the root's OK writes
 * kept to the globals. Every open adds one to the context's openLayers, and every close of an
 * active panel removes one.
 */
#include "frontend/mainmenu/OptionTrees.h"

#include <algorithm>
#include <span>
#include <utility>

#include "app/config/ConfigFile.h"
#include "app/game/CurrentRace.h"
#include "app/input/JoystickReader.h"
#include "app/window/FrameTime.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/mainmenu/OptionTexts.h"
#include "sound/CdMusic.h"
#include "sound/SoundManager.h"

namespace
{
// Every tree panel opens at this speed; the network panel opens at 3.
constexpr float kSubPanelSpeed = 1.0f;
constexpr uint32_t kBlinkBit = 0x100;  // 256 ms on, 256 ms off

// Paired with kRealismSubPanels: these are the sub-panels that CloseSubPanels and
// CloseTopOptionPanel look through.
constexpr std::array<OptionPanelId, 3> kOptionsSubPanels = {
    OptionPanelId::Graphics, OptionPanelId::Sound, OptionPanelId::Controls};
// The panels with sliders, in the order the drag looks for an open one.
constexpr std::array<OptionPanelId, 4> kSliderPanels = {
    OptionPanelId::Settings, OptionPanelId::Graphics, OptionPanelId::Sound,
    OptionPanelId::Controls};

// Settings panel rows: 0 is race laps, 1 is the opponent count and 2 is the grid start position.
// Each is a slider, and the slider index equals the row.
constexpr size_t kOpponentsRow = 1;
constexpr size_t kStartRow = 2;

// A view of kControlRows bytes inside the given state's storage, so assignments through it write
// straight into that MenuState.
ControlCodes ControlCodesOf(MenuState& settings)
{
    return settings.Bytes().subspan<MenuState::kControlMapOffset, kControlRows>();
}

// Truncates toward zero, so a slider at 3.9 stores 3.
int32_t Truncated(const Slider& slider)
{
    return static_cast<int32_t>(slider.value);
}
}  // namespace

OptionTrees::OptionTrees(MainMenuContext& context, std::function<void(int32_t)> networkClosed)
    : context_(context), networkClosed_(std::move(networkClosed))
{
}

// Panels are built in id order, so panels_ is indexed by OptionPanelId. The title language is read
// once, when this runs.
void OptionTrees::BuildOptionPanels()
{
    for (size_t index = 0; index < kOptionPanelCount; ++index)
    {
        const auto id = static_cast<OptionPanelId>(index);
        // The English network panel is narrower.
        const int32_t columns =
            id == OptionPanelId::Network && g_language == Language::English ? 10 : 0;
        BuildOptionPanel(panels_[index], id, OptionPanelTextsFor(id, g_language).title, columns);
    }
}

// Matches by address, so only the gadgets stored in panels_ are recognised, not copies of them.
// Within a panel the buttons are checked before the rows, and rows at or past rowCount are
// ignored.
bool OptionTrees::DispatchOptionPanel(const Gadget& gadget)
{
    for (size_t index = 0; index < kOptionPanelCount; ++index)
    {
        const auto id = static_cast<OptionPanelId>(index);
        const OptionPanel& panel = panels_[index];
        if (&gadget == &panel.ok || &gadget == &panel.cancel)
        {
            OnOptionPanel(id, &gadget == &panel.ok ? kPanelOk : kPanelCancel);
            return true;
        }
        for (size_t row = 0; row < panel.rowCount; ++row)
        {
            if (&gadget == &panel.rows[row])
            {
                OnOptionPanel(id, static_cast<int32_t>(row));
                return true;
            }
        }
    }
    return false;
}

void OptionTrees::OnOptionPanel(OptionPanelId id, int32_t input)
{
    switch (id)
    {
        case OptionPanelId::RideAids:
            OnRideAidsPanel(input);
            break;
        case OptionPanelId::Realism:
            OnRealismPanel(input);
            break;
        case OptionPanelId::Damage:
            OnDamagePanel(input);
            break;
        case OptionPanelId::Weather:
            OnWeatherPanel(input);
            break;
        case OptionPanelId::Opposition:
            OnOppositionPanel(input);
            break;
        case OptionPanelId::Settings:
            OnSettingsPanel(input);
            break;
        case OptionPanelId::Options:
            OnOptionsPanel(input);
            break;
        case OptionPanelId::Graphics:
            OnGraphicsPanel(input);
            break;
        case OptionPanelId::Sound:
            OnSoundPanel(input);
            break;
        case OptionPanelId::Controls:
            OnControlsPanel(input);
            break;
        case OptionPanelId::Network:
            OnNetworkPanel(input);
            break;
    }
}

// No check for a panel that is already active, so every call adds one to openLayers.
void OptionTrees::OpenOptionPanel(OptionPanelId id, MenuFrame* linked, float speed)
{
    OptionPanel& panel = Panel(id);
    MenuFrame::Open(panel.frame, linked, speed);
    panel.active = true;
    ++context_.openLayers;
}

void OptionTrees::CloseOptionPanel(OptionPanelId id)
{
    OptionPanel& panel = Panel(id);
    // Closing a closed panel changes nothing, which keeps openLayers balanced when CloseSubPanels
    // and cancel paths overlap.
    if (!panel.active)
    {
        return;
    }
    MenuFrame::Close(panel.frame);
    panel.active = false;
    --context_.openLayers;
    // Any close ends a drag, because the drag index refers to whichever slider panel was open.
    draggedSlider_ = -1;
}

// Goes through the handlers, so OK copies each open sub-panel's working copy into kept and cancel
// only closes it.
void OptionTrees::CloseSubPanels(bool commit)
{
    for (const auto& subPanels : {std::span<const OptionPanelId>(kRealismSubPanels),
                                  std::span<const OptionPanelId>(kOptionsSubPanels)})
    {
        for (const OptionPanelId id : subPanels)
        {
            if (Panel(id).active)
            {
                OnOptionPanel(id, commit ? kPanelOk : kPanelCancel);
            }
        }
    }
}

// Closes one panel per call, sub-panels first. With Realism and Weather open, the first call
// cancels Weather and the second cancels Realism. Network is tried last.
bool OptionTrees::CloseTopOptionPanel()
{
    for (const auto& subPanels : {std::span<const OptionPanelId>(kRealismSubPanels),
                                  std::span<const OptionPanelId>(kOptionsSubPanels)})
    {
        for (const OptionPanelId id : subPanels)
        {
            if (Panel(id).active)
            {
                OnOptionPanel(id, kPanelCancel);
                return true;
            }
        }
    }
    for (const OptionPanelId id :
         {OptionPanelId::Realism, OptionPanelId::Options, OptionPanelId::Network})
    {
        if (Panel(id).active)
        {
            OnOptionPanel(id, kPanelCancel);
            return true;
        }
    }
    return false;
}

void OptionTrees::Reset()
{
    // With allValue_ at 1, the next "all" row sets its group to 1.
    allValue_ = 1;
    draggedSlider_ = -1;
    waitingControl_ = -1;
}

// Each root's cancel closes its open sub-panels first, and the globals stay as they were.
void OptionTrees::CancelTrees()
{
    for (const OptionPanelId id : {OptionPanelId::Realism, OptionPanelId::Options})
    {
        if (Panel(id).active)
        {
            OnOptionPanel(id, kPanelCancel);
        }
    }
}

bool OptionTrees::ConditionsChangeable() const
{
    // Reads the global menu state, not the kept or working copy. Zero freezes the realism rows.
    return g_menuState.U8At(MenuState::kChoiceAllowedOffset + 4) != 0;
}

void OptionTrees::ApplyAidLocks()
{
    lockedAids_ = ApplyLevelAidLocks(g_menuState);
    OptionPanel& aids = Panel(OptionPanelId::RideAids);
    for (size_t row = 0; row < kRideAidOptionRows; ++row)
    {
        // Bit n of the lock mask hides row n. A mask of 0b101 hides rows 0 and 2.
        aids.rows[row].visible = (lockedAids_ >> row & 1) != 0 ? 0 : 1;
    }
}

void OptionTrees::OpenRealismPanel(MenuFrame* linked)
{
    context_.kept = g_menuState;
    // Rows get kind 0 when conditions cannot be changed, so they lose their highlight. Their
    // handlers also ignore clicks in that case.
    const uint8_t kind = ConditionsChangeable() ? kGadgetHighlight : 0;
    for (const OptionPanelId id : {OptionPanelId::RideAids, OptionPanelId::Weather,
                                   OptionPanelId::Opposition, OptionPanelId::Damage})
    {
        OptionPanel& panel = Panel(id);
        for (size_t row = 0; row < panel.rowCount; ++row)
        {
            panel.rows[row].kind = kind;
        }
    }
    OpenOptionPanel(OptionPanelId::Realism, linked, kSubPanelSpeed);
}

void OptionTrees::OpenOptionsPanel()
{
    context_.kept = g_menuState;
    keptConfig_ = g_config;
    OpenOptionPanel(OptionPanelId::Options, nullptr, kSubPanelSpeed);
}

void OptionTrees::OpenNetworkPanel(MenuFrame* linked)
{
    OpenOptionPanel(OptionPanelId::Network, linked, 3.0f);
}

// A non-negative input is a row: row 0 stores role 1 (host) and any other row stores 0 (join).
// Cancel leaves the role alone. The panel is closed before the callback runs, so the callback sees
// it closed.
void OptionTrees::OnNetworkPanel(int32_t input)
{
    if (input >= 0)
    {
        // 1 hosts a new session, 0 joins one.
        g_menuState.SetU8At(MenuState::kNetworkRoleOffset, input == 0 ? 1 : 0);
    }
    CloseOptionPanel(OptionPanelId::Network);
    networkClosed_(input);
}

void OptionTrees::OnRealismPanel(int32_t input)
{
    MenuFrame* realism = &Panel(OptionPanelId::Realism).frame;
    switch (input)
    {
        case 0:
        case 1:
        case 2:
        {
            // The row order differs from the enum order: row 1 is Weather, not Realism.
            constexpr std::array<OptionPanelId, 3> kRows = {
                OptionPanelId::RideAids, OptionPanelId::Weather, OptionPanelId::Opposition};
            working_ = context_.kept;
            OpenOptionPanel(kRows[static_cast<size_t>(input)], realism, kSubPanelSpeed);
            break;
        }
        case 3:
            OpenSettingsPanel();
            break;
        case kPanelOk:
            // Sub-panels commit first, so an open sub-panel's edits reach kept before kept becomes
            // the global state.
            CloseSubPanels(true);
            g_menuState = context_.kept;
            context_.selectedEntry = kNoEntry;
            CloseOptionPanel(OptionPanelId::Realism);
            break;
        case kPanelCancel:
            // Nothing is written to g_menuState, so the whole tree's edits are dropped.
            CloseSubPanels(false);
            context_.selectedEntry = kNoEntry;
            CloseOptionPanel(OptionPanelId::Realism);
            break;
        default:
            break;
    }
}

// Returns false for rows, leaving them to the caller. Cancel leaves working_ untouched, and the
// next open recopies it from kept. Only the sound panel edits config, so it alone copies its
// config back.
bool OptionTrees::FinishSubPanel(OptionPanelId id, int32_t input)
{
    if (input >= 0)
    {
        return false;
    }
    if (input == kPanelOk)
    {
        context_.kept = working_;
        if (id == OptionPanelId::Sound)
        {
            keptConfig_ = workingConfig_;
        }
    }
    if (id == OptionPanelId::Controls)
    {
        EndControlWaiting();
    }
    CloseOptionPanel(id);
    return true;
}

void OptionTrees::OnRideAidsPanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::RideAids, input) || !ConditionsChangeable())
    {
        return;
    }
    const auto row = static_cast<size_t>(input);
    if (row < kRideAidOptionRows)
    {
        // A click on a locked aid does nothing.
        if ((lockedAids_ >> row & 1) == 0)
        {
            ToggleRideAid(working_, row);
        }
    }
    else
    {
        // The row past the aid rows sets every unlocked aid to allValue_. allValue_ then flips, so
        // repeated clicks alternate between setting and clearing. The flag is shared with damage.
        SetEveryRideAid(working_, lockedAids_, allValue_);
        allValue_ ^= 1;
    }
    context_.marks.MarkAll();
}

void OptionTrees::OnDamagePanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::Damage, input) || !ConditionsChangeable())
    {
        return;
    }
    const auto row = static_cast<size_t>(input);
    if (row < kDamageAllRow)
    {
        ToggleDamage(working_, row);
    }
    else
    {
        // Same alternation as riding aids, using the same allValue_ flag.
        SetEveryDamage(working_, allValue_);
        allValue_ ^= 1;
    }
    context_.marks.MarkAll();
}

void OptionTrees::OnWeatherPanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::Weather, input) || !ConditionsChangeable())
    {
        return;
    }
    if (input == 0)
    {
        // Row 0 cycles the weather, and any other row cycles the persistency byte.
        CycleMenuWeather(working_);
    }
    else
    {
        CycleByte(working_, MenuState::kWeatherPersistencyOffset, 3);
    }
    RepaintValue(OptionPanelId::Weather, static_cast<size_t>(input));
}

void OptionTrees::OnOppositionPanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::Opposition, input) || !ConditionsChangeable())
    {
        return;
    }
    // Row 0 cycles the opponent level, and any other row cycles their behaviour.
    CycleByte(working_,
              input == 0 ? MenuState::kOpponentLevelOffset : MenuState::kOpponentBehaviourOffset,
              3);
    RepaintValue(OptionPanelId::Opposition, static_cast<size_t>(input));
}

void OptionTrees::OpenSettingsPanel()
{
    working_ = context_.kept;
    // Clamped before the sliders are loaded, so each slider starts inside its range.
    ClampRaceField(working_);
    SetSliderValues(OptionPanelId::Settings);
    OpenOptionPanel(OptionPanelId::Settings, &Panel(OptionPanelId::Realism).frame, kSubPanelSpeed);
}

void OptionTrees::OnSettingsPanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::Settings, input) || !ConditionsChangeable())
    {
        return;
    }
    const auto row = static_cast<size_t>(input);
    // Rows 0 to 2 are sliders: a click only starts the drag, and DragSlider does the editing.
    if (row <= kStartRow)
    {
        draggedSlider_ = input;
        return;
    }
    if (row == 3)
    {
        // Any non-zero training length becomes 0, and 0 becomes 1.
        working_.SetU32At(MenuState::kTrainingLengthOffset,
                          working_.U32At(MenuState::kTrainingLengthOffset) == 0 ? 1 : 0);
    }
    else
    {
        constexpr std::array<size_t, 4> kToggles = {
            MenuState::kStartPointOffset, MenuState::kEngineFailureOffset,
            MenuState::kEngineTuningOffset, MenuState::kTimePenaltyOffset};
        // Rows 4 to 7 map to the four toggles, for example row 5 to engine failure. The index is
        // capped, so any higher row toggles the time penalty.
        ToggleByte(working_, kToggles[std::min<size_t>(row - 4, kToggles.size() - 1)]);
    }
    RepaintValue(OptionPanelId::Settings, row);
}

void OptionTrees::OnOptionsPanel(int32_t input)
{
    switch (input)
    {
        case 0:
        case 1:
        case 2:
        {
            constexpr std::array<OptionPanelId, 3> kRows = {
                OptionPanelId::Graphics, OptionPanelId::Sound, OptionPanelId::Controls};
            const OptionPanelId id = kRows[static_cast<size_t>(input)];
            // Both working copies restart from kept, so edits dropped by an earlier cancel do not
            // come back.
            working_ = context_.kept;
            workingConfig_ = keptConfig_;
            SetSliderValues(id);
            if (id == OptionPanelId::Controls)
            {
                // The controls panel opens with the joystick reader disarmed and no row waiting
                // for input.
                joystickCodes_.Disarm();
                EndControlWaiting();
            }
            OpenOptionPanel(id, &Panel(OptionPanelId::Options).frame, kSubPanelSpeed);
            break;
        }
        case 3:
            // The intro flag is edited straight in kept, so only the options tree's OK keeps it.
            ToggleByte(context_.kept, MenuState::kIntroOffset);
            RepaintValue(OptionPanelId::Options, 3);
            break;
        case kPanelOk:
            CommitOptions();
            break;
        case kPanelCancel:
            CloseSubPanels(false);
            CloseOptionPanel(OptionPanelId::Options);
            context_.selectedEntry = kNoEntry;
            break;
        default:
            break;
    }
}

void OptionTrees::CommitOptions()
{
    CloseSubPanels(true);
    // Compared before g_config is overwritten; afterwards the two would always match.
    const bool restartSound = SoundOutputDiffers(g_config, keptConfig_);
    g_config = keptConfig_;
    g_menuState = context_.kept;
    if (restartSound && g_soundManager.IsEnabled())
    {
        // Menu sounds are released before output stops and loaded again after it restarts.
        g_soundManager.ReleaseMenuSounds();
        g_soundManager.StopOutput();
        g_soundManager.StartOutput();
        g_soundManager.LoadMenuSounds();
    }
    const bool menuMusicOff = g_menuState.U8At(MenuState::kMenuMusicOffOffset) != 0;
    if (!menuMusicOff && !IsCdMusicPlaying())
    {
        // Starts the intro music only when it is wanted and not already playing, passing the low 8
        // bits of the last frame time.
        SelectMusicTrack(MusicSituation::Intro, g_lastFrameMs & 0xFF);
    }
    else if (menuMusicOff && IsCdMusicPlaying())
    {
        StopCdTrack();
    }
    // Volume is applied on every commit, including when neither sound output nor music changed.
    g_soundManager.ApplyVolume();
    context_.selectedEntry = kNoEntry;
    CloseOptionPanel(OptionPanelId::Options);
}

void OptionTrees::OnGraphicsPanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::Graphics, input))
    {
        return;
    }
    switch (input)
    {
        case 0:
            draggedSlider_ = 0;
            return;
        case 1:
            CycleByte(working_, MenuState::kModelDetailOffset, 3);
            break;
        default:
            // Any row other than 0 and 1 toggles transparency.
            ToggleByte(working_, MenuState::kTransparencyOffset);
            break;
    }
    RepaintValue(OptionPanelId::Graphics, static_cast<size_t>(input));
}

void OptionTrees::OnSoundPanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::Sound, input))
    {
        return;
    }
    switch (input)
    {
        case 0:
            draggedSlider_ = 0;
            return;
        case 1:
            // Rows 1 and 2 edit the menu state, and rows 3 and up edit the working config, which
            // only this panel copies back on OK.
            ToggleMenuMusic(working_);
            break;
        case 2:
            ToggleRaceMusic(working_);
            break;
        case 3:
            CycleSampleRate(workingConfig_);
            break;
        case 4:
            CycleBufferSize(workingConfig_);
            break;
        case 5:
            CycleVoices(workingConfig_);
            break;
        default:
            ToggleInterpolation(workingConfig_);
            break;
    }
    // The whole menu is marked for repaint rather than a single value.
    context_.marks.MarkAll();
}

void OptionTrees::OnControlsPanel(int32_t input)
{
    if (FinishSubPanel(OptionPanelId::Controls, input))
    {
        return;
    }
    const auto row = static_cast<size_t>(input);
    if (row >= kFirstSensitivityRow)
    {
        // Rows from 9 on are the sensitivity sliders, so row 10 drags slider 1.
        draggedSlider_ = static_cast<int32_t>(row - kFirstSensitivityRow);
        return;
    }
    // Ends any earlier wait first, so only one control row waits at a time.
    EndControlWaiting();
    waitingControl_ = input;
    RepaintValue(OptionPanelId::Controls, row);
}

void OptionTrees::SetSliderValues(OptionPanelId id)
{
    OptionPanel& panel = Panel(id);
    // Sets the range before the value, then moves the knob to match.
    const auto set = [&panel](size_t index, float minimum, float maximum, float value)
    {
        Slider& slider = panel.sliders[index];
        slider.minimum = minimum;
        slider.maximum = maximum;
        slider.value = value;
        slider.UpdateKnob();
    };
    switch (id)
    {
        case OptionPanelId::Settings:
        {
            const auto riders = static_cast<float>(RidersOfSettingsClass(working_));
            const auto opponents = static_cast<float>(working_.U32At(MenuState::kOpponentsOffset));
            set(0, 1.0f, 21.0f, static_cast<float>(working_.U32At(MenuState::kRaceLapsOffset)));
            set(kOpponentsRow, 0.0f, riders - 5.0f, opponents - 4.0f);
            set(kStartRow, 1.0f, opponents + 1.0f,
                static_cast<float>(working_.U32At(MenuState::kGridPositionOffset)));
            break;
        }
        case OptionPanelId::Graphics:
            set(0, 200.0f, 1200.0f,
                static_cast<float>(working_.U32At(MenuState::kViewDistanceOffset)));
            break;
        case OptionPanelId::Sound:
            set(0, 0.0f, 1.0f, working_.F32At(MenuState::kVolumeOffset));
            break;
        case OptionPanelId::Controls:
            for (size_t index = 0; index < 3; ++index)
            {
                set(index, 0.0f, 100.0f, working_.U8At(kSensitivityOffset + index));
            }
            break;
        default:
            break;
    }
}

void OptionTrees::DragSlider(int32_t pointerX)
{
    // Edits the first panel in kSliderPanels that is active and fully open.
    for (const OptionPanelId id : kSliderPanels)
    {
        OptionPanel& panel = Panel(id);
        if (!panel.active || !panel.frame.open)
        {
            continue;
        }
        const auto index = static_cast<size_t>(draggedSlider_);
        // No held slider leaves draggedSlider_ at -1, which as a size_t is huge, so this returns
        // without editing.
        if (index >= panel.sliderCount)
        {
            return;
        }
        Slider& slider = panel.sliders[index];
        slider.SetFromMouse(pointerX);
        const int32_t value = Truncated(slider);
        switch (id)
        {
            case OptionPanelId::Settings:
                if (index == 0)
                {
                    working_.SetU32At(MenuState::kRaceLapsOffset, static_cast<uint32_t>(value));
                }
                else if (index == kOpponentsRow)
                {
                    working_.SetU32At(MenuState::kOpponentsOffset,
                                      static_cast<uint32_t>(value + 4));
                    // A new opponent count changes the start slider's range, so the race field is
                    // clamped, every slider is reloaded, and the start row is repainted as well.
                    ClampRaceField(working_);
                    SetSliderValues(OptionPanelId::Settings);
                    RepaintValue(id, kStartRow);
                }
                else
                {
                    working_.SetU32At(MenuState::kGridPositionOffset, static_cast<uint32_t>(value));
                }
                break;
            case OptionPanelId::Graphics:
                working_.SetU32At(MenuState::kViewDistanceOffset, static_cast<uint32_t>(value));
                break;
            case OptionPanelId::Sound:
                // Volume keeps the slider's float as it is, not the truncated value.
                working_.SetF32At(MenuState::kVolumeOffset, slider.value);
                break;
            default:
                // Only the controls panel reaches here, writing sensitivity 0 to 100 as a byte.
                working_.SetU8At(kSensitivityOffset + index, static_cast<uint8_t>(value));
                break;
        }
        RepaintValue(id, panel.firstSliderRow + index);
        return;
    }
}

// Marks the value box and, for a slider row, the track widened by one knob width on each side and
// 2 pixels below the knob.
void OptionTrees::RepaintValue(OptionPanelId id, size_t row)
{
    const OptionPanel& panel = Panel(id);
    const ValueArea area = RowValueArea(panel, row);
    context_.marks.Mark(area.left, area.top, area.right, area.bottom);
    if (const Slider* slider = SliderOfRow(Panel(id), row))
    {
        context_.marks.Mark(slider->x - slider->knobWidth, slider->y,
                            slider->x + slider->width + slider->knobWidth,
                            slider->y + slider->knobHeight + 2);
    }
}

void OptionTrees::Blink(uint32_t nowMs)
{
    // Repaints only when bit 8 of the millisecond clock changed since the last call. Going from
    // 0x0FF to 0x100 repaints, which gives a toggle every 256 ms.
    if (waitingControl_ >= 0 && ((nowMs ^ blinkPhase_) & kBlinkBit) != 0)
    {
        RepaintValue(OptionPanelId::Controls, static_cast<size_t>(waitingControl_));
    }
    blinkPhase_ = nowMs;
}

bool OptionTrees::IsBlinkedOut(size_t row) const
{
    // The value is hidden during each half-period in which bit 8 is set.
    return static_cast<int32_t>(row) == waitingControl_ && (blinkPhase_ & kBlinkBit) != 0;
}

void OptionTrees::EndControlWaiting()
{
    if (waitingControl_ >= 0)
    {
        // Marks the whole menu only when a row was waiting, so the blinked row is drawn again.
        context_.marks.MarkAll();
    }
    waitingControl_ = -1;
    controlMapChanged_ = false;
}

void OptionTrees::PollControlInput()
{
    // Waits only while the controls panel is open. Otherwise the pending row is left as it is.
    if (waitingControl_ < 0 || !Panel(OptionPanelId::Controls).active)
    {
        return;
    }
    const JoystickState state = g_joystick.GetState();
    JoystickBlock joystick;
    joystick.axes = {static_cast<int32_t>(state.x), static_cast<int32_t>(state.y),
                     static_cast<int32_t>(state.z), static_cast<int32_t>(state.r)};
    joystick.buttons = state.buttons;
    const std::optional<uint8_t> code = joystickCodes_.Read(joystick);
    // Without a code, or if the assignment is refused, the row keeps waiting for another poll.
    if (code &&
        AssignJoystickCode(ControlCodesOf(working_), static_cast<size_t>(waitingControl_), *code))
    {
        EndControlWaiting();
    }
}

void OptionTrees::TakeKey(uint32_t virtualKey)
{
    // Codes are stored as bytes, so virtual keys above 0xFF are ignored.
    if (waitingControl_ < 0 || !Panel(OptionPanelId::Controls).active || virtualKey > 0xFF)
    {
        return;
    }
    if (AssignKey(ControlCodesOf(working_), static_cast<size_t>(waitingControl_),
                  static_cast<uint8_t>(virtualKey)))
    {
        controlMapChanged_ = true;
        EndControlWaiting();
    }
}
