#pragma once

// A 3D world of a screen's own made current for a while: the world that was current is saved
// and comes back when the swap ends, the screen's own saved again in its words. Main thread
// only.

#include <array>
#include <cstdint>

#include "app/device/RenderDevice.h"

class WorldSwap
{
public:
    explicit WorldSwap(std::array<uint32_t, 24>& own) : m_own(own)
    {
        g_renderDevice.SaveState(m_other.data(), false);
        g_renderDevice.RestoreState(m_own.data());
    }
    ~WorldSwap()
    {
        g_renderDevice.SaveState(m_own.data(), false);
        g_renderDevice.RestoreState(m_other.data());
    }
    WorldSwap(const WorldSwap&) = delete;
    WorldSwap& operator=(const WorldSwap&) = delete;

private:
    std::array<uint32_t, 24>& m_own;
    std::array<uint32_t, 24> m_other{};
};
