// The menu and race fonts and the toolkit's pictures, loaded from the menu archive through the
// game's render library.

#include <array>

#include "app/device/RenderDevice.h"
#include "core/game/GameEnums.h"
#include "render/RenderApi.h"
#include "tests/toolkit/ToolkitScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"

namespace
{
// Every MenuFont that the load and free checks walk over.
constexpr std::array<MenuFont, kMenuFontCount> kMenuFonts = {MenuFont::Menu16, MenuFont::Menu16Blue,
                                                             MenuFont::Menu18, MenuFont::Menu12,
                                                             MenuFont::Menu12Fixed};
// Every RaceFont that the load checks walk over.
constexpr std::array<RaceFont, kRaceFontCount> kRaceFonts = {
    RaceFont::RaceSymbols, RaceFont::BigDigits, RaceFont::TvFont, RaceFont::Balmoral,
    RaceFont::Requester};

// Adds nothing to ToolkitScreen, whose OpenScreen prepares the screen the fonts are loaded for.
class MenuFontsTest : public ToolkitScreen
{
};

// Checks that every font and the listed pictures load with these exact sizes, that a second
// LoadMenuFonts leaves the existing font object in place, and that freeing empties every getter
// again.
TEST_F(MenuFontsTest, TheDemoInstallationsFontsAndPicturesLoadOnceAndAreFreed)
{
    OpenScreen();
    LoadMenuFonts();
    LoadRaceFonts();
    for (const MenuFont font : kMenuFonts)
    {
        EXPECT_NE(GetMenuFont(font), nullptr) << ToIndex(font);
    }
    for (const RaceFont font : kRaceFonts)
    {
        EXPECT_NE(GetRaceFont(font), nullptr) << ToIndex(font);
    }
    const struct
    {
        MenuPicture picture;
        int width;
        int height;
    } pictures[] = {
        {MenuPicture::Chicago18Light, 2304, 24}, {MenuPicture::Chicago18Yellow, 2304, 24},
        {MenuPicture::Pointer, 32, 32},          {MenuPicture::ClassPicture, 112, 93},
        {MenuPicture::FileRequester, 296, 292},  {MenuPicture::AskRequester, 296, 184},
    };
    for (const auto& expected : pictures)
    {
        const Texture* picture = GetMenuPicture(expected.picture);
        ASSERT_NE(picture, nullptr) << ToIndex(expected.picture);
        EXPECT_EQ(picture->width, expected.width);
        EXPECT_EQ(picture->height, expected.height);
    }

    GameFont* const menu16 = GetMenuFont(MenuFont::Menu16);
    // Loading again must not replace the font: the pointer taken before stays the one returned.
    LoadMenuFonts();
    EXPECT_EQ(GetMenuFont(MenuFont::Menu16), menu16);

    FreeMenuFonts();
    FreeRaceFonts();
    EXPECT_EQ(GetMenuFont(MenuFont::Menu16), nullptr);
    EXPECT_EQ(GetMenuFontPicture(MenuFont::Menu16), nullptr);
    EXPECT_EQ(GetMenuPicture(MenuPicture::Pointer), nullptr);
    EXPECT_EQ(GetRaceFont(RaceFont::Requester), nullptr);
}

TEST_F(MenuFontsTest, FixedFontsAdvanceByTheirWidthAndOnePixel)
{
    OpenScreen();
    LoadMenuFonts();
    LoadRaceFonts();
    SetTextFont(GetMenuFont(MenuFont::Menu12Fixed));
    // Menu12Fixed advances 8 per character, so "abc" measures 3 * 8 = 24.
    EXPECT_EQ(g_renderDevice.StrLen("abc"), 3 * 8);
    SetTextFont(GetRaceFont(RaceFont::Requester));
    // Two Windows-1252 bytes measure 8 each in the Requester font, the same as ASCII characters.
    EXPECT_EQ(g_renderDevice.StrLen("\xC4\xD6"), 2 * 8);
    SetTextFont(GetRaceFont(RaceFont::RaceSymbols));
    // RaceSymbols advances 33 per character, so "AB" measures 66.
    EXPECT_EQ(g_renderDevice.StrLen("AB"), 2 * 33);
}

TEST_F(MenuFontsTest, FontsWhosePicturesAreMissingStayEmptyAndDrawNothing)
{
    // With OpenScreen(false) the font pictures are absent, so every menu font stays null.
    OpenScreen(false);
    LoadMenuFonts();
    for (const MenuFont font : kMenuFonts)
    {
        EXPECT_EQ(GetMenuFont(font), nullptr) << ToIndex(font);
    }
    EXPECT_EQ(GetMenuPicture(MenuPicture::Pointer), nullptr);
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    // Drawing with a null font returns 0, and nothing is drawn.
    EXPECT_EQ(DrawTextClipped(10, 10, "Text", kAlignLeft), 0);
}
}  // namespace
