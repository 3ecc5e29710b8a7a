/*
 * Runs the device dialog as a cascade of list selections. The library selection fills the device
 * list through the probe, the device selection fills the 16-bit mode list, and the mode selection
 * fills the refresh rates. Each step ends by calling the next, so the lists below are rebuilt
 * whenever one above changes. Initial selections come from the config block by matching names,
 * sizes or rates, else the first entry. m_devices and m_shownModes hold the state that
 * SelectedMode and OK read back.
 */
#include "setup/DeviceSetupDialog.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace
{
// One row of dialog captions per language.
struct DeviceTexts
{
    std::string_view title;
    std::string_view fullScreen;
    std::string_view frequency;
    std::string_view bufferSize;
    std::string_view voices;
    std::string_view interpolated;
    std::string_view off;
    std::string_view cancel;
};

// Rows are indexed by language index; row 0 also serves any language index outside the table.
constexpr std::array<DeviceTexts, kLanguageCount> kTexts = {{
    {"3D - Device Auswahl", "Vollbild", "Frequenz",
     "Buffergr\xF6\xDF"
     "e",
     "Stimmen", "Interpoliert", "Aus", "Abbruch"},
    {"3D - Device Selection", "Fullscreen", "Frequency", "Buffersize", "Voices", "Interpolated",
     "Off", "Cancel"},
}};

// Output longer than 63 characters is cut off by snprintf, which still terminates the buffer.
// Arguments the format does not use are ignored.
std::string Formatted(const char* format, int a, int b = 0, int c = 0)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, a, b, c);
    return text.data();
}

// A stored index taken as a list entry; anything outside the list is its first entry.
int32_t Entry(int32_t stored, size_t count)
{
    // With 5 choices, stored 7 and stored -1 both give 0, and stored 3 stays 3.
    return stored >= 0 && static_cast<size_t>(stored) < count ? stored : 0;
}
}  // namespace

// Only references to config and probe are kept, so both must outlive the dialog.
DeviceSetupDialog::DeviceSetupDialog(ConfigBlock& config, std::vector<std::string> libraries,
                                     RenderLibraryProbe& probe, Language language)
    : m_config(config), m_libraries(std::move(libraries)), m_probe(probe), m_language(language)
{
}

void DeviceSetupDialog::OnInitDialog(ListDialogHost& host)
{
    const DeviceTexts& texts =
        kTexts[ToIndex(m_language) < kLanguageCount ? ToIndex(m_language) : 0];
    host.SetText(kTitle, texts.title);
    host.SetText(kFullScreen, texts.fullScreen);
    host.SetText(kSoundGroup, "Sound");
    host.SetText(kFrequencyLabel, texts.frequency);
    host.SetText(kBufferLabel, texts.bufferSize);
    host.SetText(kVoicesLabel, texts.voices);
    host.SetText(kInterpolated, texts.interpolated);
    host.SetText(kSoundOff, texts.off);
    host.SetText(kOk, "OK");
    host.SetText(kCancel, texts.cancel);

    host.ClearItems(kLibraries);
    // If several libraries match the stored name, the last one wins; no match selects entry 0, and
    // an empty list selects nothing (-1).
    int32_t chosen = 0;
    for (size_t i = 0; i < m_libraries.size(); ++i)
    {
        host.AddItem(kLibraries, m_libraries[i]);
        if (m_libraries[i] == m_config.RenderLibraryName())
        {
            chosen = static_cast<int32_t>(i);
        }
    }
    host.SetSel(kLibraries, m_libraries.empty() ? -1 : chosen);

    // The stored index is read from the config offset and clamped by Entry, so a bad stored value
    // shows the first choice.
    const auto fill = [&](int32_t control, auto choices, size_t stored)
    {
        host.ClearItems(control);
        for (const int32_t choice : choices)
        {
            host.AddItem(control, Formatted("%d", choice));
        }
        host.SetSel(control, Entry(m_config.I32At(stored), choices.size()));
    };
    fill(kFrequencies, kFrequencyHz, ConfigBlock::kSoundRateIndexOffset);
    fill(kBufferSizes, kBufferSizeChoices, ConfigBlock::kSoundBufferIndexOffset);
    fill(kVoices, kVoiceChoices, ConfigBlock::kEngineVoiceIndexOffset);
    host.SetCheck(kFullScreen, m_config.U8At(ConfigBlock::kDisplayOptionOffset) != 0);
    host.SetCheck(kInterpolated, m_config.U8At(ConfigBlock::kSampleOptionOffset) != 0);
    host.SetCheck(kSoundOff, m_config.U8At(ConfigBlock::kSoundOffOffset) != 0);
    // Fills the devices, modes and rates for the library just selected.
    OnLibraryChanged(host);
}

void DeviceSetupDialog::OnSelChange(ListDialogHost& host, int32_t control)
{
    switch (control)
    {
        case kLibraries:
            OnLibraryChanged(host);
            break;
        case kDevices:
            OnDeviceChanged(host);
            break;
        case kModes:
            OnModeChanged(host);
            break;
        default:
            break;
    }
}

void DeviceSetupDialog::OnLibraryChanged(ListDialogHost& host)
{
    const int32_t library = host.GetSel(kLibraries);
    m_devices.clear();
    // A selection of -1 or out of range leaves m_devices empty, which empties every list below.
    if (library >= 0 && static_cast<size_t>(library) < m_libraries.size())
    {
        // The probe loads this library, replacing whatever was loaded before, even while the
        // dialog may still be cancelled.
        m_devices = m_probe.Devices(m_libraries[static_cast<size_t>(library)]);
    }
    host.ClearItems(kDevices);
    int32_t chosen = 0;
    for (size_t i = 0; i < m_devices.size(); ++i)
    {
        host.AddItem(kDevices, m_devices[i].name);
        // The last device whose name equals the stored display text is selected, else entry 0.
        chosen = m_devices[i].name == m_config.DisplayText() ? static_cast<int32_t>(i) : chosen;
    }
    host.SetSel(kDevices, m_devices.empty() ? -1 : chosen);
    OnDeviceChanged(host);
}

void DeviceSetupDialog::OnDeviceChanged(ListDialogHost& host)
{
    const int32_t device = host.GetSel(kDevices);
    host.ClearItems(kModes);
    m_shownModes.clear();
    // Without a device the mode list stays empty, and OnModeChanged then empties the rates too.
    if (device < 0 || static_cast<size_t>(device) >= m_devices.size())
    {
        host.SetSel(kModes, -1);
        OnModeChanged(host);
        return;
    }
    const DisplayModeRecord current = m_config.DisplayMode();
    const auto& modes = m_devices[static_cast<size_t>(device)].modes;
    int32_t chosen = 0;
    for (size_t i = 0; i < modes.size(); ++i)
    {
        // m_shownModes maps list entries to indices in the device's modes. With modes of 32, 16
        // and 16 bits, entries 0 and 1 map to indices 1 and 2.
        if (modes[i].bitsPerPixel != 16)
        {
            continue;
        }
        const auto entry = static_cast<int32_t>(m_shownModes.size());
        host.AddItem(kModes, Formatted("%d  %d x %d", entry, modes[i].width, modes[i].height));
        // Matching is by width and height only, and the last match wins.
        if (modes[i].width == current.width && modes[i].height == current.height)
        {
            chosen = entry;
        }
        m_shownModes.push_back(i);
    }
    host.SetSel(kModes, m_shownModes.empty() ? -1 : chosen);
    OnModeChanged(host);
}

const ScreenModeChoice* DeviceSetupDialog::SelectedMode(const ListDialogHost& host) const
{
    const int32_t device = host.GetSel(kDevices);
    const int32_t mode = host.GetSel(kModes);
    if (device < 0 || static_cast<size_t>(device) >= m_devices.size() || mode < 0 ||
        static_cast<size_t>(mode) >= m_shownModes.size())
    {
        return nullptr;
    }
    // The pointer points into m_devices and is only valid until the next library change replaces
    // that vector.
    return &m_devices[static_cast<size_t>(device)].modes[m_shownModes[static_cast<size_t>(mode)]];
}

void DeviceSetupDialog::OnModeChanged(ListDialogHost& host)
{
    host.ClearItems(kRefreshRates);
    const ScreenModeChoice* mode = SelectedMode(host);
    if (mode == nullptr || mode->refreshRatesHz.empty())
    {
        host.SetSel(kRefreshRates, -1);
        return;
    }
    int32_t chosen = 0;
    for (size_t i = 0; i < mode->refreshRatesHz.size(); ++i)
    {
        host.AddItem(kRefreshRates, Formatted("%d Hz", mode->refreshRatesHz[i]));
        // The entry equal to the stored refresh rate is chosen, the last one if repeated, else
        // entry 0.
        chosen = mode->refreshRatesHz[i] == m_config.DisplayMode().refreshHz
                     ? static_cast<int32_t>(i)
                     : chosen;
    }
    host.SetSel(kRefreshRates, chosen);
}

void DeviceSetupDialog::OnOK(ListDialogHost& host)
{
    const int32_t library = host.GetSel(kLibraries);
    std::string name = library >= 0 && static_cast<size_t>(library) < m_libraries.size()
                           ? m_libraries[static_cast<size_t>(library)]
                           : std::string();
    // An unselected name, or one of kTextSize or more characters, is replaced by the default
    // library.
    if (name.empty() || name.size() >= ConfigBlock::kTextSize)
    {
        name = kDefaultLibrary;
    }
    m_config.SetRenderLibraryName(name);
    const int32_t device = host.GetSel(kDevices);
    // A device name too long for the record is not written, and the previous display text stays.
    if (device >= 0 && static_cast<size_t>(device) < m_devices.size() &&
        m_devices[static_cast<size_t>(device)].name.size() < ConfigBlock::kTextSize)
    {
        m_config.SetDisplayText(m_devices[static_cast<size_t>(device)].name);
    }
    if (const ScreenModeChoice* mode = SelectedMode(host))
    {
        const int32_t rate = host.GetSel(kRefreshRates);
        // No rate selected stores a refresh of 0.
        const int32_t refresh = rate >= 0 && static_cast<size_t>(rate) < mode->refreshRatesHz.size()
                                    ? mode->refreshRatesHz[static_cast<size_t>(rate)]
                                    : 0;
        // Bits per pixel is written as 16 because only 16-bit modes are listed. With no mode
        // selected, the record's mode is left as it was.
        m_config.SetDisplayMode({mode->width, mode->height, 16, refresh, 0});
    }
    // Entry turns an unselected list (-1) into index 0 before storing.
    m_config.SetI32At(ConfigBlock::kSoundRateIndexOffset,
                      Entry(host.GetSel(kFrequencies), kFrequencyHz.size()));
    m_config.SetI32At(ConfigBlock::kSoundBufferIndexOffset,
                      Entry(host.GetSel(kBufferSizes), kBufferSizeChoices.size()));
    m_config.SetI32At(ConfigBlock::kEngineVoiceIndexOffset,
                      Entry(host.GetSel(kVoices), kVoiceChoices.size()));
    m_config.SetU8At(ConfigBlock::kDisplayOptionOffset, host.GetCheck(kFullScreen) ? 1 : 0);
    m_config.SetU8At(ConfigBlock::kSampleOptionOffset, host.GetCheck(kInterpolated) ? 1 : 0);
    m_config.SetU8At(ConfigBlock::kSoundOffOffset, host.GetCheck(kSoundOff) ? 1 : 0);
    // The library written to the record is bound again, since the probe may have loaded another
    // one while listing. The result is ignored and the dialog closes either way.
    m_probe.Bind(std::string(m_config.RenderLibraryName()));
    host.End(DialogResult::Ok);
}

void DeviceSetupDialog::OnCancel(ListDialogHost& host)
{
    // Nothing is written to the config, but the record's library is bound again to undo any
    // library the probe loaded while the dialog was open.
    m_probe.Bind(std::string(m_config.RenderLibraryName()));
    host.End(DialogResult::Cancel);
}
