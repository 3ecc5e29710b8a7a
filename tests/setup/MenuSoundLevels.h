#pragma once

// The menu sounds as a screen plays them through the game's sound manager, each a steady level
// of its own, so that the output tells which played: the icons' event 45 at 1000 lit and 2000
// pressed, the gadgets' event 0 at 3000 and 4000, the telemetry's channel and lap choices
// (events 63 and 64, pressed) at 5000 and 6000. The sounds lie beside the game as plain files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "kit/sound/WaveWriter.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "sound/MenuSoundTable.h"
#include "sound/SoundManager.h"
#include "tests/support/TestDirectory.h"

class MenuSoundLevels
{
public:
    MenuSoundLevels(const TestDirectory& directory, ScriptedPlatform& platform)
        : platform_(platform)
    {
        constexpr float kRate = 22050.0f;
        MenuSoundTable table;
        table.files = {"",
                       "sound/l1.wav",
                       "sound/l2.wav",
                       "sound/l3.wav",
                       "sound/l4.wav",
                       "sound/l5.wav",
                       "sound/l6.wav"};
        table.buttons[45] = {{1, kRate, 1.0f}, {2, kRate, 1.0f}};
        table.buttons[0] = {{3, kRate, 1.0f}, {4, kRate, 1.0f}};
        table.buttons[63] = {{0, kRate, 1.0f}, {5, kRate, 1.0f}};
        table.buttons[64] = {{0, kRate, 1.0f}, {6, kRate, 1.0f}};
        const std::vector<uint8_t> tableFile = BuildMenuSoundTable(table);
        directory.WriteFile(SoundManager::kMenuSoundFile,
                            std::string(tableFile.begin(), tableFile.end()));
        for (int16_t level = 1; level < static_cast<int16_t>(table.files.size()); ++level)
        {
            const std::vector<uint8_t> wave = kit::BuildWaveImage(
                std::vector<int16_t>(64, static_cast<int16_t>(1000 * level)), 22050);
            directory.WriteFile(table.files[static_cast<size_t>(level)],
                                std::string(wave.begin(), wave.end()));
        }
        EXPECT_TRUE(g_soundManager.StartOutput());
        CprArchive* const menu = g_archiveMenu;
        g_archiveMenu = nullptr;
        g_soundManager.LoadMenuSounds();
        g_archiveMenu = menu;
    }
    ~MenuSoundLevels()
    {
        g_soundManager.ReleaseMenuSounds();
        g_soundManager.StopOutput();
    }
    MenuSoundLevels(const MenuSoundLevels&) = delete;
    MenuSoundLevels& operator=(const MenuSoundLevels&) = delete;

    // The loudest sample the output mixes in its next buffers, played on in virtual time: 0
    // when nothing played.
    int Level()
    {
        int loudest = 0;
        const auto& buffers = platform_.AudioCaptures().back().buffers;
        const size_t wanted = buffers.size() + 6;
        for (int tries = 0; buffers.size() < wanted; ++tries)
        {
            if (tries == 1000)
            {
                ADD_FAILURE() << "the output mixes nothing";
                break;
            }
            if (!g_soundManager.Output().MixBuffer())
            {
                platform_.SleepMs(5);
                continue;
            }
            for (const int16_t sample : buffers.back())
            {
                loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
            }
        }
        return loudest;
    }

private:
    ScriptedPlatform& platform_;
};
