#pragma once

// The set-up screen's own waving flag when its owner showed none: the owner's world and
// textures are set aside whole, and the flag lives in a world of the screen's own that is
// made current only while the screen draws. Main thread only.

#include <array>
#include <cstdint>
#include <optional>

#include "setup/WorldSwap.h"

class OwnMenuScene
{
public:
    bool Active() const { return m_active; }
    void Create();
    // Once the screen has loaded: its world saved, the owner's current again.
    void SetAside();
    // The screen's world current while the swap lives; none when the scene is not active.
    std::optional<WorldSwap> MakeCurrent();
    void Destroy();

private:
    bool m_active = false;
    std::array<uint32_t, 24> m_ownerWorld{};
    std::array<uint32_t, 24> m_screenWorld{};
    uint32_t m_ownerRenderState = 0;
};
