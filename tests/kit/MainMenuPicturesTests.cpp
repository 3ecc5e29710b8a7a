// The demo installation holds what the main menu's pages read: every circuit's picture for the
// circuit page, the selection marker and the start number's oval; the main buttons' words stand
// out on the pages they are drawn over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/archive/CprArchive.h"
#include "core/game/GameEnums.h"
#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "kit/menu/MainMenuPictures.h"
#include "kit/startup/StartScreen.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"
#include "tests/tour/TextContrast.h"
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

namespace
{
uint32_t ColourAt(const kit::RgbaPicture& picture, int x, int y)
{
    const uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2];
}

// The word drawn as the menu draws it, its black left out, at (left, top) over the ground
// (0xRRGGBB, width wide): how its letters and rim stand out there.
ContrastReading WordOn(const kit::RgbaPicture& word, std::vector<uint32_t> ground, int width,
                       int left, int top)
{
    std::vector<InkPixel> ink;
    for (int y = 0; y < word.height; ++y)
    {
        for (int x = 0; x < word.width; ++x)
        {
            if (const uint32_t colour = ColourAt(word, x, y); colour != 0)
            {
                ink.push_back({left + x, top + y});
                ground[static_cast<size_t>(top + y) * width + left + x] = colour;
            }
        }
    }
    const auto height = static_cast<int>(ground.size() / static_cast<size_t>(width));
    return ReadContrast(ColourPlane(width, height, std::move(ground)), ink);
}
}  // namespace

// The main buttons' words stand out where the menu draws them: on the start screen's evening
// sky and grass, and, by their rim, on a ground of their own letters' colour, as on any page.
TEST(MainMenuPicturesTest, TheMainButtonsWordsStandOut)
{
    const kit::RgbaPicture start = kit::DemoStartScreen();
    std::vector<uint32_t> startColours;
    for (int y = 0; y < start.height; ++y)
    {
        for (int x = 0; x < start.width; ++x)
        {
            startColours.push_back(ColourAt(start, x, y));
        }
    }
    for (const Language language : {Language::German, Language::English})
    {
        for (size_t entry = 0; entry < kMainButtonCount; ++entry)
        {
            const Gadget button = MainButtonGadget(entry);
            const int label = button.normalPicture - LabelPicture(1) + 1;
            for (const bool lit : {false, true})
            {
                const kit::RgbaPicture word = kit::DemoMainLabel(label, lit, language);
                const ContrastReading onStart =
                    WordOn(word, startColours, start.width, button.screenX, button.screenY);
                EXPECT_TRUE(onStart.StandsOut())
                    << "label " << label << (lit ? " lit: " : ": ") << onStart.standingOut << " of "
                    << onStart.ink << " pixels stand out on the start screen";
                const std::vector<uint32_t> ownColour(word.rgba.size() / 4, onStart.inkColour);
                EXPECT_TRUE(WordOn(word, ownColour, word.width, 0, 0).StandsOut())
                    << "label " << label << (lit ? " lit" : "") << " on its letters' colour";
            }
        }
    }
}
