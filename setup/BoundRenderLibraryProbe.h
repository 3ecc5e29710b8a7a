#pragma once

// The render libraries as the game loads them: each through the render binding, its hardware
// started and its adapters listed, in place of the library the game had loaded.

#include <string>
#include <vector>

#include "setup/DeviceSetupDialog.h"

class BoundRenderLibraryProbe : public RenderLibraryProbe
{
public:
    std::vector<RenderDeviceChoice> Devices(const std::string& library) override;
    bool Bind(const std::string& library) override;
};
