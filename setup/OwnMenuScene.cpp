/*
 * Keeps two saved render-device states: the owner's world and the set-up screen's own. Create
 * saves the owner's world and makes the menu flag. SetAside, MakeCurrent and Destroy then swap
 * between the two states, and each does nothing unless Create has run.
 */
#include "setup/OwnMenuScene.h"

#include "app/device/RenderBindings.h"
#include "app/device/RenderDevice.h"
#include "framework/MenuFlag.h"

void OwnMenuScene::Create()
{
    m_active = true;
    g_renderDevice.SaveState(m_ownerWorld.data(), true);
    m_ownerRenderState =
        g_renderSlots.rdll_SaveRenderState != nullptr ? g_renderSlots.rdll_SaveRenderState() : 0;
    g_menuFlag.Create();
}

void OwnMenuScene::SetAside()
{
    if (m_active)
    {
        g_renderDevice.SaveState(m_screenWorld.data(), true);
        g_renderDevice.RestoreState(m_ownerWorld.data());
    }
}

std::optional<WorldSwap> OwnMenuScene::MakeCurrent()
{
    if (!m_active)
    {
        return std::nullopt;
    }
    return std::optional<WorldSwap>(std::in_place, m_screenWorld);
}

void OwnMenuScene::Destroy()
{
    if (!m_active)
    {
        return;
    }
    g_renderDevice.SaveState(m_ownerWorld.data(), false);
    g_renderDevice.RestoreState(m_screenWorld.data());
    DestroyMenuFlag();
    if (m_ownerRenderState != 0 && g_renderSlots.rdll_ResetRenderState != nullptr)
    {
        g_renderSlots.rdll_ResetRenderState(m_ownerRenderState);
    }
    g_renderDevice.RestoreState(m_ownerWorld.data());
    m_ownerRenderState = 0;
    // Cleared last, so the other calls again do nothing until the next Create.
    m_active = false;
}
