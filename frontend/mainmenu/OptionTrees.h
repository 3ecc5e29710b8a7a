#pragma once

// The main menu's option trees: realism (riding aids, weather, opposition, damage, race
// settings) and options (graphics, sound, controls), and the network panel beside them. Rows
// edit the working copy of the settings, a sub-panel's OK takes it into the kept copy, and the
// tree's OK commits the kept copy; cancel drops what the panel changed. OptionTreesView shows
// them. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "app/config/ConfigBlock.h"
#include "app/settings/MenuState.h"
#include "frontend/mainmenu/ControlAssignment.h"
#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/OptionPanels.h"
#include "frontend/mainmenu/OptionRules.h"

class OptionTrees
{
public:
    // A handler takes the clicked row, or kPanelOk or kPanelCancel.
    static constexpr int32_t kPanelOk = -1;
    static constexpr int32_t kPanelCancel = -2;
    // The realism tree's sub-panels; one of them is open at a time.
    static constexpr std::array<OptionPanelId, 5> kRealismSubPanels = {
        OptionPanelId::RideAids, OptionPanelId::Weather, OptionPanelId::Opposition,
        OptionPanelId::Damage, OptionPanelId::Settings};
    // The controls panel's sensitivity sliders follow its control rows.
    static constexpr size_t kFirstSensitivityRow = 9;
    static constexpr size_t kSensitivityOffset = MenuState::kControlMapOffset + kControlRows;

    // networkClosed hears the network panel close, with the row chosen or kPanelCancel.
    OptionTrees(MainMenuContext& context, std::function<void(int32_t)> networkClosed);

    void BuildOptionPanels();
    // As the menu is entered: no slider held, no control row waiting.
    void Reset();
    void ApplyAidLocks();

    OptionPanel& Panel(OptionPanelId id) { return panels_[static_cast<size_t>(id)]; }
    const OptionPanel& Panel(OptionPanelId id) const { return panels_[static_cast<size_t>(id)]; }
    bool IsOpen(OptionPanelId id) const { return Panel(id).active; }

    // The trees' roots, from the kept copy of the settings as they stand now.
    void OpenRealismPanel(MenuFrame* linked);
    void OpenOptionsPanel();
    void OpenNetworkPanel(MenuFrame* linked);
    // False when the gadget is none of the panels'.
    bool DispatchOptionPanel(const Gadget& gadget);
    // Cancels both trees.
    void CancelTrees();
    // Cancels the newest open panel of the trees and the network panel; false when none is
    // open.
    bool CloseTopOptionPanel();

    bool IsDraggingSlider() const { return draggedSlider_ >= 0; }
    void DragSlider(int32_t pointerX);
    void ReleaseSlider() { draggedSlider_ = -1; }
    bool IsWaitingForControl() const { return waitingControl_ >= 0; }
    void PollControlInput();
    void EndControlWaiting();
    void TakeKey(uint32_t virtualKey);
    // The waiting control row blinks.
    void Blink(uint32_t nowMs);

    // What the view shows: the working copies the open panels edit, and whether the waiting
    // control row's value is blinked out.
    const MenuState& Working() const { return working_; }
    const ConfigBlock& WorkingConfig() const { return workingConfig_; }
    bool IsBlinkedOut(size_t row) const;

private:
    void OnOptionPanel(OptionPanelId id, int32_t input);
    void OpenOptionPanel(OptionPanelId id, MenuFrame* linked, float speed);
    void CloseOptionPanel(OptionPanelId id);
    void CloseSubPanels(bool commit);
    void OpenSettingsPanel();
    void OnNetworkPanel(int32_t input);
    void OnRealismPanel(int32_t input);
    void OnRideAidsPanel(int32_t input);
    void OnWeatherPanel(int32_t input);
    void OnOppositionPanel(int32_t input);
    void OnDamagePanel(int32_t input);
    void OnSettingsPanel(int32_t input);
    void OnOptionsPanel(int32_t input);
    void OnGraphicsPanel(int32_t input);
    void OnSoundPanel(int32_t input);
    void OnControlsPanel(int32_t input);
    bool FinishSubPanel(OptionPanelId id, int32_t input);
    void CommitOptions();
    bool ConditionsChangeable() const;
    void SetSliderValues(OptionPanelId id);
    void RepaintValue(OptionPanelId id, size_t row);

    MainMenuContext& context_;
    std::function<void(int32_t)> networkClosed_;
    std::array<OptionPanel, kOptionPanelCount> panels_{};
    MenuState working_;
    ConfigBlock keptConfig_;
    ConfigBlock workingConfig_;  // the sound panel's, so that its cancel drops its changes
    uint8_t allValue_ = 1;       // what "all" sets next, shared by riding aids and damage
    RowMask lockedAids_ = 0;
    int32_t draggedSlider_ = -1;  // of the open slider panel
    int32_t waitingControl_ = -1;
    bool controlMapChanged_ = false;
    uint32_t blinkPhase_ = 0;
    JoystickCodeReader joystickCodes_;
};
