#pragma once

// The 3D-device dialog as a modal in-game panel, drawn with the menu toolkit: the lists of
// render libraries, their devices, display modes and refresh rates on the left, the full-screen
// box and the sound group on the right, OK and Cancel below. The dialog sets and reads the
// controls the panel shows; a choice in a list and a click on OK or Cancel are messages to it,
// and Escape closes the panel as Cancel. The owner calls Enter, then Step every frame until it
// returns a result. Main thread only.

#include <cstdint>

#include "app/device/DirtyRectList.h"
#include "setup/DeviceSetupTemplate.h"
#include "setup/DialogHost.h"
#include "setup/ListDialogControls.h"

class DeviceSetupDialogPanel
{
public:
    explicit DeviceSetupDialogPanel(DeviceSetupMessages& dialog) : m_dialog(dialog) {}

    void Enter();
    // One frame: the mouse and Escape, then the panel drawn into the list.
    DialogResult Step(const DirtyRectList& list);
    void Draw(const DirtyRectList& list);

    // What the dialog has set, for the owner's tests.
    const ListDialogControls& Controls() const { return m_controls; }

private:
    void Click(int32_t x, int32_t y);
    void Choose(ListDialogControls::List& list, int32_t row);
    void DrawList(const ListDialogControls::List& list, const ScreenRect& box) const;

    DeviceSetupMessages& m_dialog;
    ListDialogControls m_controls;
    bool m_buttonHeld = false;
};
