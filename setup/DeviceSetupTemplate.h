#pragma once

// The 3D-device dialog's template as the dialog and a view of it share it: the ids of its
// controls, and the messages a view sends as the user acts, which the dialog answers through
// the view's ListDialogHost. A view knows the template, not the dialog behind it.

#include <cstdint>

#include "setup/DialogHost.h"

struct DeviceSetupControls
{
    static constexpr int32_t kLibraries = 1051;
    static constexpr int32_t kDevices = 1052;
    static constexpr int32_t kModes = 1053;
    static constexpr int32_t kRefreshRates = 1054;
    static constexpr int32_t kFullScreen = 1100;
    static constexpr int32_t kSoundGroup = 1101;
    static constexpr int32_t kFrequencies = 1002;
    static constexpr int32_t kBufferSizes = 1003;
    static constexpr int32_t kVoices = 1004;
    static constexpr int32_t kSoundOff = 1005;
    static constexpr int32_t kInterpolated = 1006;
    // The sound labels, beside their lists.
    static constexpr int32_t kFrequencyLabel = 2002;
    static constexpr int32_t kBufferLabel = 2003;
    static constexpr int32_t kVoicesLabel = 2004;
    static constexpr int32_t kTitle = 0;
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kCancel = 2;
};

class DeviceSetupMessages
{
public:
    virtual ~DeviceSetupMessages() = default;

    virtual void OnInitDialog(ListDialogHost& host) = 0;
    // The user chose another entry of the list `control`.
    virtual void OnSelChange(ListDialogHost& host, int32_t control) = 0;
    virtual void OnOK(ListDialogHost& host) = 0;
    // Also closing the window.
    virtual void OnCancel(ListDialogHost& host) = 0;
};
