#pragma once

// The 3D-device dialog: which render library, which of its devices and which 16-bit display
// mode and refresh rate the game starts with, and the sound choices; all of it lands in the 3D
// set-up record on OK and nothing on Cancel. The libraries' devices and modes come from a probe
// that loads each chosen library in turn; the dialog ends with the library of the record loaded:
// the newly chosen one on OK, the one it was opened with on Cancel.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigBlock.h"
#include "core/game/GameEnums.h"
#include "setup/DeviceSetupTemplate.h"

struct ScreenModeChoice
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    std::vector<int32_t> refreshRatesHz;
};

struct RenderDeviceChoice
{
    std::string name;
    std::vector<ScreenModeChoice> modes;
};

class RenderLibraryProbe
{
public:
    virtual ~RenderLibraryProbe() = default;
    // Loads the library (releasing the one loaded before) and lists its devices; none when it
    // cannot be loaded.
    virtual std::vector<RenderDeviceChoice> Devices(const std::string& library) = 0;
    // Loads the library the game goes on with (releasing the one loaded before); false when it
    // cannot be loaded.
    virtual bool Bind(const std::string& library) = 0;
};

class DeviceSetupDialog : public DeviceSetupControls, public DeviceSetupMessages
{
public:
    static constexpr std::array<int32_t, 3> kFrequencyHz = {11000, 22050, 44100};
    static constexpr std::array<int32_t, 5> kBufferSizeChoices = {256, 512, 1024, 2048, 4096};
    static constexpr std::array<int32_t, 3> kVoiceChoices = {4, 8, 16};
    static constexpr const char* kDefaultLibrary = "ZarvoGlide2.so";

    DeviceSetupDialog(ConfigBlock& config, std::vector<std::string> libraries,
                      RenderLibraryProbe& probe, Language language);

    void OnInitDialog(ListDialogHost& host) override;
    // The message map: a new library, device or mode lists what it offers in the lists below.
    void OnSelChange(ListDialogHost& host, int32_t control) override;
    void OnLibraryChanged(ListDialogHost& host);
    void OnDeviceChanged(ListDialogHost& host);
    void OnModeChanged(ListDialogHost& host);
    void OnOK(ListDialogHost& host) override;
    void OnCancel(ListDialogHost& host) override;

private:
    const ScreenModeChoice* SelectedMode(const ListDialogHost& host) const;

    ConfigBlock& m_config;
    std::vector<std::string> m_libraries;
    RenderLibraryProbe& m_probe;
    Language m_language;
    std::vector<RenderDeviceChoice> m_devices;
    std::vector<size_t> m_shownModes;  // 16-bit modes of the selected device, by list entry
};
