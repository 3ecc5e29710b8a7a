/*
 * Lists a render library's adapters and screen modes by binding that library through the global
 * render device. The device's adapter records are then copied into the dialog's choice structures.
 * Because Devices binds first, each listing leaves the listed library bound, and a failed bind
 * yields an empty list.
 */
#include "setup/BoundRenderLibraryProbe.h"

#include <cstring>
#include <utility>

#include "app/device/RenderDevice.h"

std::vector<RenderDeviceChoice> BoundRenderLibraryProbe::Devices(const std::string& library)
{
    if (!Bind(library))
    {
        return {};
    }
    AdapterInfo* adapters = nullptr;
    // Adapters stay a pointer into the render device's own records; only copies of their fields
    // reach the returned choices.
    const int32_t count = g_renderDevice.GetAdapterInfos(&adapters);
    std::vector<RenderDeviceChoice> devices;
    // A null adapter array gives no devices whatever the count, and a count of zero or less also
    // gives none.
    for (int32_t index = 0; adapters != nullptr && index < count; ++index)
    {
        const AdapterInfo& adapter = adapters[index];
        RenderDeviceChoice device;
        // The name is copied up to its first zero byte or the whole array, whichever comes first,
        // so a name filling the array is still read within bounds.
        device.name.assign(adapter.name, strnlen(adapter.name, sizeof adapter.name));
        for (uint32_t mode = 0; adapter.modes != nullptr && mode < adapter.modeCount; ++mode)
        {
            const ScreenModeInfo& info = adapter.modes[mode];
            ScreenModeChoice choice{.width = static_cast<int32_t>(info.width),
                                    .height = static_cast<int32_t>(info.height),
                                    .bitsPerPixel = static_cast<int32_t>(info.bitsPerPixel),
                                    .refreshRatesHz = {}};
            // A null rate array gives the mode an empty rate list, which the dialog shows as no
            // refresh rate.
            for (uint8_t rate = 0; info.refreshRatesHz != nullptr && rate < info.refreshRateCount;
                 ++rate)
            {
                choice.refreshRatesHz.push_back(static_cast<int32_t>(info.refreshRatesHz[rate]));
            }
            device.modes.push_back(std::move(choice));
        }
        devices.push_back(std::move(device));
    }
    return devices;
}

bool BoundRenderLibraryProbe::Bind(const std::string& library)
{
    // An empty name fails at once without touching the render device.
    return !library.empty() && g_renderDevice.InitHardware(library);
}
