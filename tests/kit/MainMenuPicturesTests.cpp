// The demo installation holds what the main menu's pages read: every circuit's picture for the
// circuit page, the selection marker and the start number's oval.

#include <gtest/gtest.h>

#include <string>

#include "core/archive/CprArchive.h"
#include "core/game/GameEnums.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/CircuitInfoScreen.h"

TEST(MainMenuPicturesTest, TheMenuArchiveHoldsEveryCircuitsPictureAndTheMarker)
{
    TestDirectory directory;
    std::string error;
    ASSERT_TRUE(CopyDemoInstallation(directory.path(), error)) << error;
    CprArchive menu;
    ASSERT_TRUE(menu.Open("archives/deutsch/menu.cpr", false));
    for (int32_t circuit = 0; circuit < static_cast<int32_t>(kCircuitCount); ++circuit)
    {
        const std::string name = std::string("strecken/") + CircuitInfoScreen::PictureName(circuit);
        EXPECT_NE(menu.FindEntry(name), nullptr) << name;
    }
    for (const char* name : {"MainMenu/glow3.tga", "MainMenu/oval.bmp", "mainmenu/klassen.bmp"})
    {
        EXPECT_NE(menu.FindEntry(name), nullptr) << name;
    }
}
