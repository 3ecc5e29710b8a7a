// The menus' refusal beep is a sound of its own, played through the menu's sampler.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/config/ConfigFile.h"
#include "app/settings/MenuState.h"
#include "framework/MenuSounds.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "sound/SoundManager.h"

TEST(MenuSoundsTest, TheRefusalBeepIsHeard)
{
    // The scope installs the scripted platform for this test only, and resets the globals so
    // earlier tests leave nothing behind.
    ScriptedPlatform platform;
    const ScopedPlatform scope(platform);
    g_config = ConfigBlock();
    g_menuState = MenuState();
    g_soundEnabled = true;
    // Stops the test here if output cannot start, before any sounds are loaded.
    ASSERT_TRUE(g_soundManager.StartOutput());
    g_soundManager.LoadMenuSounds();

    PlayRefusalBeep();
    EXPECT_TRUE(g_soundManager.EngineSampler().IsVoiceActive(0));
    // Mixes until the latest capture holds three buffers, so the one checked (index 1) lies past
    // the first.
    while (platform.AudioCaptures().back().buffers.size() < 3)
    {
        ASSERT_TRUE(g_soundManager.Output().MixBuffer());
    }
    const std::vector<int16_t>& mixed = platform.AudioCaptures().back().buffers.at(1);
    // Any sample above 100 in magnitude counts as the beep being heard.
    EXPECT_TRUE(std::ranges::any_of(mixed, [](int16_t sample) { return std::abs(sample) > 100; }));

    g_soundManager.ReleaseMenuSounds();
    g_soundManager.StopOutput();
}
