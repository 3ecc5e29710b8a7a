// The demo installation's fonts read: every glyph keeps apart the strokes its letter keeps
// apart, and two characters side by side, in each font the game makes from a sheet, never touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "kit/DemoInstallation.h"
#include "kit/font/DemoFonts.h"
#include "render/RenderApi.h"
#include "render/text/GameFont.h"
#include "tests/render/LibraryScreen.h"

namespace
{

// In character set B four signs carry the suffixes of places ("st", "nd", "rd", "th"), which end
// the texts they stand in.
bool IsPlaceSuffix(const kit::DemoFont& font, char character)
{
    return font.characters == kCharacterSetB &&
           std::string_view("!\"#$").find(character) != std::string_view::npos;
}

// In the race symbols' sheet letters name pictograms.
bool DrawsItsOwnCharacter(const kit::DemoFont& font, char character)
{
    return font.characters != kRaceSymbolCharacters && !IsPlaceSuffix(font, character);
}

// The number of separate strokes in each row from the top, a row repeated and the blank rows
// above and below the glyph counted once: drawn larger, a glyph keeps this sequence; drawn with
// strokes run together, it loses it.
template <typename IsStroke>
std::vector<int> StrokeSequence(int width, int height, IsStroke isStroke)
{
    std::vector<int> sequence;
    for (int y = 0; y < height; ++y)
    {
        int strokes = 0;
        for (int x = 0; x < width; ++x)
        {
            strokes += isStroke(x, y) && (x == 0 || !isStroke(x - 1, y)) ? 1 : 0;
        }
        if ((strokes != 0 || !sequence.empty()) && (sequence.empty() || sequence.back() != strokes))
        {
            sequence.push_back(strokes);
        }
    }
    while (!sequence.empty() && sequence.back() == 0)
    {
        sequence.pop_back();
    }
    return sequence;
}

TEST(DemoFontLegibility, EveryGlyphKeepsTheGapsOfItsLetter)
{
    for (const kit::DemoFont& font : kit::DemoFonts())
    {
        SCOPED_TRACE(std::string(font.name));
        const kit::RgbaPicture picture = kit::DemoFontPicture(font);
        const int cellWidth = font.style.cellWidth;
        for (size_t cell = 0; cell < font.characters.size(); ++cell)
        {
            const char character = font.characters[cell];
            if (!DrawsItsOwnCharacter(font, character))
            {
                continue;
            }
            const GlyphShape& design = kit::SheetGlyphShape(static_cast<uint8_t>(character));
            const std::vector<int> designed = StrokeSequence(
                kGlyphColumns, kGlyphRows,
                [&](int x, int y) { return (design[y] >> (kGlyphColumns - 1 - x) & 1) != 0; });
            // A rim round the glyphs is dark: the strokes are the light pixels.
            const std::vector<int> drawn =
                StrokeSequence(cellWidth, picture.height,
                               [&](int x, int y)
                               {
                                   const uint8_t* pixel =
                                       &picture.rgba[(static_cast<size_t>(y) * picture.width +
                                                      cell * cellWidth + static_cast<size_t>(x)) *
                                                     4];
                                   return std::max({pixel[0], pixel[1], pixel[2]}) >= 0x80;
                               });
            EXPECT_EQ(drawn, designed)
                << "'" << character << "' (" << int{uint8_t(character)} << ")";
        }
    }
}

enum class Kind
{
    Fixed,
    Proportional,
    Kerning,
};

// Every font the game makes from one of the sheets, as it makes it: the argument is the fixed
// width or the spacing. The light and yellow menu-18 sheets stand in for the menu-18 one.
struct FontUse
{
    std::string_view sheet;
    Kind kind;
    int32_t argument;
};

constexpr FontUse kUses[] = {
    {"fonts/Chicago16.bmp", Kind::Kerning, 1},
    {"fonts/Chicago16blau.bmp", Kind::Kerning, 1},
    {"fonts/Chicago18.bmp", Kind::Kerning, 1},
    {"fonts/Chicago18Light.bmp", Kind::Kerning, 1},
    {"fonts/Chicago18Gelb.bmp", Kind::Kerning, 1},
    {"fonts/chicago12.bmp", Kind::Kerning, 1},
    {"fonts/chicago12.bmp", Kind::Fixed, 7},
    {"fonts/bigzahl.bmp", Kind::Kerning, 1},
    {"fonts/tvfont2.bmp", Kind::Kerning, 1},
    {"fonts/balmoral.bmp", Kind::Kerning, 1},
    {"fonts/filerequesterfont.bmp", Kind::Fixed, 7},
    {"fonts/skalafont1.bmp", Kind::Fixed, 7},
    {"fonts/klein.bmp", Kind::Fixed, 7},
    {"fonts/superklein.bmp", Kind::Kerning, 1},
    {"texturen/fonts/digi3.bmp", Kind::Fixed, 14},
    {"texturen/fonts/balmoral16.bmp", Kind::Kerning, 1},
    {"texturen/fonts/balmoral16.bmp", Kind::Fixed, 10},
    {"texturen/fonts/tvfont1.bmp", Kind::Proportional, 0},
    {"texturen/fonts/tvfont3.bmp", Kind::Proportional, 0},
    {"texturen/fonts/tvfont3.bmp", Kind::Fixed, 10},
    {"texturen/fonts/tvkleingelb.bmp", Kind::Fixed, 6},
    {"texturen/spezial/Anzeigefont.bmp", Kind::Fixed, 8},
};

GameFont* MakeFont(const FontUse& use, const kit::DemoFont& font, Texture* picture)
{
    const char* characters = font.characters.data();
    const int32_t width = font.style.cellWidth;
    const int32_t height = font.style.cellHeight;
    switch (use.kind)
    {
        case Kind::Fixed:
            return rdll_CreateFixed(characters, picture, width, height, use.argument);
        case Kind::Proportional:
            return rdll_CreateProportional(characters, picture, width, height, use.argument);
        case Kind::Kerning:
            return rdll_CreateKerning(characters, picture, width, height, use.argument);
    }
    return nullptr;
}

// A glyph's lit pixels as the screen text draws them, a bit a column: its drawn columns from
// the start of its cell, row by row.
using GlyphRows = std::vector<uint64_t>;

GlyphRows InkOf(const GameFont& font, uint8_t glyph)
{
    const Texture& picture = *font.picture;
    GlyphRows rows(static_cast<size_t>(font.cellHeight));
    for (int32_t y = 0; y < font.cellHeight; ++y)
    {
        for (int32_t column = 0; column < font.Width(glyph); ++column)
        {
            const int32_t x = glyph * font.cellWidth + column;
            const uint8_t* pixel = picture.pixels + y * picture.stride + x * 2;
            if (x < picture.width && (pixel[0] | pixel[1]) != 0)
            {
                rows[y] |= uint64_t{1} << column;
            }
        }
    }
    return rows;
}

// Whether b's ink, drawn `advance` pixels right of a's, lies on or beside a's ink, across or up
// and down. The kerning fits glyphs row by row, so the corners of strokes two pixels wide may
// meet; strokes side by side or one on the other may not.
bool Touch(const GlyphRows& a, const GlyphRows& b, int32_t advance)
{
    for (size_t y = 0; y < a.size(); ++y)
    {
        uint64_t near = a[y] | a[y] << 1 | a[y] >> 1;
        near |= y > 0 ? a[y - 1] : 0;
        near |= y + 1 < a.size() ? a[y + 1] : 0;
        if ((near & b[y] << advance) != 0)
        {
            return true;
        }
    }
    return false;
}

// '-' and '+' lie across the middle rows alone: the kerning lets a letter whose middle row lies
// back (a, z, 5) slip in under or over them, whatever their length.
bool Paired(char character)
{
    return character != '-' && character != '+';
}

using DemoFontNeighbours = LibraryScreen;

TEST_F(DemoFontNeighbours, NoTwoCharactersSideBySideTouch)
{
    for (const kit::DemoFont& sheet : kit::DemoFonts())
    {
        const auto madeFrom = [&sheet](const FontUse& use) { return use.sheet == sheet.name; };
        EXPECT_TRUE(sheet.characters == kRaceSymbolCharacters ||
                    std::any_of(std::begin(kUses), std::end(kUses), madeFrom))
            << sheet.name;
    }
    kit::DemoArchives archives;
    std::string error;
    ASSERT_TRUE(kit::AddDemoFonts(archives, error)) << error;
    for (const kit::DemoArchive which : {kit::DemoArchive::Menu, kit::DemoArchive::Textures})
    {
        const LibraryArchive archive(which == kit::DemoArchive::Menu ? archives.menu
                                                                     : archives.textures);
        for (const kit::DemoFont& sheet : kit::DemoFonts())
        {
            for (const FontUse& use : kUses)
            {
                if (sheet.archive != which || use.sheet != sheet.name)
                {
                    continue;
                }
                SCOPED_TRACE(std::string(sheet.name) + " made as " +
                             std::to_string(static_cast<int>(use.kind)) + ", " +
                             std::to_string(use.argument));
                Texture* picture = rdll_LoadMemoryTexture(std::string(sheet.name).c_str(), 0);
                ASSERT_NE(picture, nullptr);
                GameFont* font = MakeFont(use, sheet, picture);
                ASSERT_NE(font, nullptr);
                std::vector<GlyphRows> ink;
                for (const char character : sheet.characters)
                {
                    ink.push_back(InkOf(*font, font->GlyphOf(character)));
                }
                std::string touching;
                for (size_t a = 0; a < sheet.characters.size(); ++a)
                {
                    for (size_t b = 0; b < sheet.characters.size(); ++b)
                    {
                        const char first = sheet.characters[a];
                        const char second = sheet.characters[b];
                        const int32_t advance =
                            font->Advance(font->GlyphOf(first), font->GlyphOf(second));
                        ASSERT_LT(advance + font->Width(font->GlyphOf(second)), 64);
                        if (Paired(first) && Paired(second) && !IsPlaceSuffix(sheet, first) &&
                            Touch(ink[a], ink[b], advance))
                        {
                            touching += std::string(" ") + first + second;
                        }
                    }
                }
                EXPECT_EQ(touching, "");
                rdll_FreeGameFont(font);
                rdll_FreeMemoryTexture(picture);
            }
        }
    }
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
