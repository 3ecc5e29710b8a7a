/*
 * These tests drive the button-sounds panel through ToolkitScreen. The panel is given a
 * MenuSoundEditor seeded with a three-sound table and set to button 7. Clicks land on controls by
 * their screen position, and keys go through the global key listeners. Results are checked in the
 * editor, in the panel, and in sound/menusounds.dat read back with ParseMenuSoundTable. The sound
 * files are written before the panel is made, because the panel lists the folder as it opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/device/RenderDevice.h"
#include "app/window/KeyListeners.h"
#include "platform/VirtualKeys.h"
#include "sound/ButtonSoundsPanel.h"
#include "tests/toolkit/ToolkitScreen.h"
#include "toolkit/MenuFonts.h"

namespace
{
MenuSoundTable ThreeSounds()
{
    MenuSoundTable table;
    table.files = {"", "sound/a.wav", "sound/b.wav", "sound/c.wav"};
    // Each button has a highlighted sound and then a pressed sound. Button 7 has a.wav (1)
    // highlighted and c.wav (3) pressed; button 8 has b.wav (2) and c.wav (3).
    table.buttons[7] = {{1, 22050.0f, 0.5f}, {3, 22050.0f, 0.8f}};
    table.buttons[8] = {{2, 22050.0f, 0.5f}, {3, 22050.0f, 0.8f}};
    return table;
}

class ButtonSoundsPanelTest : public ToolkitScreen
{
protected:
    ButtonSoundsPanelTest()
    {
        for (const char* name :
             {"sound/a.wav", "sound/b.wav", "sound/c.wav", "sound/new.wav", "sound/notes.txt"})
        {
            directory_.WriteFile(name, "");
        }
        panel_ = std::make_unique<ButtonSoundsPanel>(editor_);  // it lists the folder as it opens
    }

    // The click lands 2 pixels inside the control's top-left corner. rowOffset moves it down the
    // list, 18 pixels per row.
    void ClickOn(size_t control, int32_t rowOffset = 0)
    {
        const Gadget& gadget = panel_->Control(control);
        panel_->Click(gadget.screenX + 2, gadget.screenY + 2 + rowOffset);
    }

    MenuSoundTable Saved() const
    {
        const std::string bytes = directory_.ReadFile("sound/menusounds.dat");
        return ParseMenuSoundTable(std::vector<uint8_t>(bytes.begin(), bytes.end())).value();
    }

    // The panel edits button 7; button 8 is checked only for how deletion renumbers its sounds.
    MenuSoundEditor editor_{ThreeSounds(), 7};
    std::unique_ptr<ButtonSoundsPanel> panel_;
};

TEST_F(ButtonSoundsPanelTest, DeletesTheSelectedSoundAndSavesOnOk)
{
    ClickOn(ButtonSoundsPanel::kList, 18 * 3);  // row 3: c.wav
    EXPECT_EQ(panel_->Selected(), 3);
    ClickOn(ButtonSoundsPanel::kDelete);
    EXPECT_EQ(editor_.Table().SoundCount(), 2u);
    // Deleting the last row moves the selection up to the new last row.
    EXPECT_EQ(panel_->Selected(), 2);
    ClickOn(ButtonSoundsPanel::kHighlightedNext);  // a.wav -> b.wav
    ClickOn(ButtonSoundsPanel::kOk);
    EXPECT_TRUE(panel_->IsClosed());
    EXPECT_TRUE(panel_->Saved());
    const MenuSoundTable saved = Saved();
    EXPECT_EQ(saved.buttons[7].highlighted.sound, 2u);
    EXPECT_EQ(saved.buttons[7].pressed.sound, 0u);  // it played c.wav
    // b.wav keeps index 2 after c.wav is deleted, so button 8's highlighted sound is unchanged.
    EXPECT_EQ(saved.buttons[8].highlighted.sound, 2u);
}

TEST_F(ButtonSoundsPanelTest, NumberFieldsTakeDigitsAndBeepAtLetters)
{
    panel_->Enter();
    ClickOn(ButtonSoundsPanel::kHighlightedVolume);
    EXPECT_EQ(panel_->Focus(), ButtonSoundsPanel::Field::HighlightedVolume);
    // Eight backspaces empty the volume text, which starts as "0.5".
    for (int i = 0; i < 8; ++i)
    {
        NotifyKeyListeners(kKeyWentDown, vk::Back);
    }
    for (const uint8_t key : {uint8_t{'1'}, vk::OemPeriod, uint8_t{'5'}, uint8_t{'A'}})
    {
        NotifyKeyListeners(kKeyWentDown, key);
    }
    EXPECT_EQ(editor_.Values().highlightedVolume, "1.5");
    // Only the 'A' beeps; the digits and the period are taken.
    EXPECT_EQ(panel_->Beeps(), 1u);
    NotifyKeyListeners(kKeyWentDown, vk::Escape);  // closes, saving as OK does
    EXPECT_TRUE(panel_->IsClosed());
    // The text is "1.5", but the saved volume is 1.0.
    EXPECT_EQ(Saved().buttons[7].highlighted.volume, 1.0f);
    panel_->Leave();
}

TEST_F(ButtonSoundsPanelTest, AddsAndReplacesWithTheChosenWaveFile)
{
    EXPECT_EQ(panel_->ChosenFile(), "a.wav");  // only .wav files are offered
    // Going back from the first file wraps to the last one.
    ClickOn(ButtonSoundsPanel::kFilePrevious);
    EXPECT_EQ(panel_->ChosenFile(), "new.wav");
    ClickOn(ButtonSoundsPanel::kAdd);
    EXPECT_EQ(editor_.Table().files.back(), "sound/new.wav");
    // This selects row 1, a.wav. FileNext moves on from new.wav and wraps to a.wav, so the replace
    // writes a.wav into slot 1.
    ClickOn(ButtonSoundsPanel::kList, 18);
    ClickOn(ButtonSoundsPanel::kFileNext);
    ClickOn(ButtonSoundsPanel::kReplace);
    EXPECT_EQ(editor_.Table().files[1], "sound/a.wav");
}

TEST_F(ButtonSoundsPanelTest, DrawsThePanel)
{
    OpenScreen();
    LoadMenuFonts();
    EXPECT_EQ(panel_->Step(), ButtonSoundsPanel::kStay);
    ASSERT_EQ(platform_.Frames().size(), 1u);
    const FrameView565 frame = Frame(0);
    EXPECT_EQ(frame.At(70, 50), 0x1106);  // the panel's dark blue
    // The whole screen is compared against a stored golden image by its hash.
    ExpectGolden("button_sounds_panel", 0, kScreenWidth, kScreenHeight, 0x47EE4DF2169FD2AE);
}
}  // namespace
