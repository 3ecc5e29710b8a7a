#include "kit/font/DemoFonts.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "kit/picture/BmpWriter.h"

namespace kit
{
namespace
{

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSilver = 0xC8C8D4;
constexpr uint32_t kCream = 0xFFF4DC;
constexpr uint32_t kSand = 0xD8C8A0;
constexpr DemoArchive kMenu = DemoArchive::Menu;
constexpr DemoArchive kTextures = DemoArchive::Textures;

// Cell width and height, glyph scale across and down, bold, top and bottom colour, the glyphs'
// top row, their outline and whether condensed. The menu sheets are condensed, so that their
// texts, with the pixel of spacing that keeps the letters apart, keep to the places the pages
// give them; the TV sheets but the names' are narrow, so that the final standing's and the lap
// chart's columns hold a team's name and the fixed font's ten-pixel times, and, like every sheet
// of one-pixel strokes, not bold;
// the small balmoral's glyphs stand at the top of their cells, so that the title's "ccm", 12
// pixels below the class's big digits, stands on their line; the timing panel's digits have a
// dark rim to read on the light top bar.
constexpr DemoFont kFonts[] = {
    {kMenu,
     "fonts/Chicago16.bmp",
     kCharacterSetA,
     {20, 20, 2, 2, false, kWhite, kSilver, -1, 0, true}},
    {kMenu,
     "fonts/Chicago16blau.bmp",
     kCharacterSetA,
     {20, 20, 2, 2, false, 0x9CC8FF, 0x3C64DC, -1, 0, true}},
    {kMenu,
     "fonts/Chicago18.bmp",
     kCharacterSetA,
     {24, 24, 2, 2, false, kWhite, kSilver, -1, 0, true}},
    {kMenu,
     "fonts/Chicago18Light.bmp",
     kCharacterSetA,
     {24, 24, 2, 2, false, 0xFFFFE8, 0xF0E8B4, -1, 0, true}},
    {kMenu,
     "fonts/Chicago18Gelb.bmp",
     kCharacterSetA,
     {24, 24, 2, 2, false, 0xFFF050, 0xE0B000, -1, 0, true}},
    // One pixel strokes: its texts fit the columns the pages give them.
    {kMenu, "fonts/chicago12.bmp", kCharacterSetA, {12, 14, 1, 1, false, kWhite, kSilver}},
    {kMenu, "fonts/zeichen.bmp", kRaceSymbolCharacters, {32, 32, 1, 1, false, kWhite, kWhite}},
    {kMenu, "fonts/bigzahl.bmp", kBigDigitCharacters, {24, 25, 2, 2, true, kWhite, kSilver}},
    {kMenu, "fonts/tvfont2.bmp", kCharacterSetB, {19, 22, 1, 2, false, kWhite, kSilver}},
    {kMenu, "fonts/balmoral.bmp", kCharacterSetA, {24, 24, 2, 2, true, kCream, kSand}},
    {kMenu, "fonts/filerequesterfont.bmp", kCharacterSetC, {8, 12, 1, 1, false, kWhite, kWhite}},
    {kMenu, "fonts/skalafont1.bmp", kCharacterSetA, {16, 16, 1, 1, false, kWhite, kSilver}},
    {kMenu, "fonts/klein.bmp", kCharacterSetA, {16, 16, 1, 1, false, kWhite, kSilver}},
    {kMenu, "fonts/superklein.bmp", kCharacterSetA, {8, 10, 1, 1, false, kWhite, kSilver}},
    {kTextures,
     "texturen/fonts/digi3.bmp",
     kDigitalCharacters,
     {16, 16, 1, 1, false, 0xA0FFA0, 0x40C040, -1, 0x102810}},
    {kTextures,
     "texturen/fonts/balmoral16.bmp",
     kCharacterSetA,
     {16, 16, 1, 1, false, kCream, kSand, 0}},
    {kTextures,
     "texturen/fonts/tvfont1.bmp",
     kCharacterSetB,
     {19, 22, 2, 2, false, kWhite, kSilver}},
    {kTextures,
     "texturen/fonts/tvfont3.bmp",
     kCharacterSetB,
     {19, 22, 1, 2, false, kWhite, kSilver}},
    {kTextures,
     "texturen/fonts/tvkleingelb.bmp",
     kBigDigitCharacters,
     {8, 10, 1, 1, false, 0xFFE860, 0xE8C020}},
    {kTextures,
     "texturen/spezial/Anzeigefont.bmp",
     kBigDigitCharacters,
     {10, 10, 1, 1, false, 0xFFA060, 0xE06020}},
};

// The pictograms of the race symbols: A and B together the position label, D the lap label,
// E the number label, F and G the two lines of the grid label. The display draws each where
// the number or caption it labels stands, so each lies in the cell's rows that text leaves
// free: the position label under the big digits, the lap and number labels under the TV
// font's digits, "START GRID" above the grid's row caption and its rule (G) just over it.
constexpr std::array<CellLabel, 12> kPictograms{{
    {"POSI", LabelPlace::Right, 17},
    {"TION", LabelPlace::Left, 17},
    {},
    {"LAP", LabelPlace::Centre, 17},
    {"NO.", LabelPlace::Centre, 15},
    {"START\nGRID", LabelPlace::Centre, 2},
    {},
    {},
    {},
    {},
    {},
    {},
}};
constexpr int kGridRuleCell = 6;  // G
constexpr int kGridRuleRows = 2;

// The grid label's rule: the top rows of its cell, across.
RgbaPicture WithGridRule(RgbaPicture picture, const FontStyle& style)
{
    for (int y = 0; y < kGridRuleRows; ++y)
    {
        for (int x = 1; x < style.cellWidth - 1; ++x)
        {
            uint8_t* pixel =
                &picture.rgba[(static_cast<size_t>(y) * picture.width +
                               static_cast<size_t>(kGridRuleCell * style.cellWidth + x)) *
                              4];
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
    return picture;
}

// In the fonts of character set B four signs stand for the ordinal suffixes of places.
constexpr std::array<std::pair<char, std::string_view>, 4> kOrdinalCells = {
    {{'!', "st"}, {'"', "nd"}, {'#', "rd"}, {'$', "th"}}};

RgbaPicture WithOrdinalCells(RgbaPicture picture, const DemoFont& font)
{
    std::vector<CellLabel> labels(font.characters.size());
    for (const auto& [sign, suffix] : kOrdinalCells)
    {
        labels[font.characters.find(sign)] = {suffix, LabelPlace::Left};
    }
    // Two letters at the sheet's own width would not fit a cell.
    FontStyle narrow = font.style;
    narrow.scaleX = 1;
    const RgbaPicture suffixes = DrawLabelPicture(labels, narrow);
    const int cell = font.style.cellWidth;
    // One column in, as every glyph stands in its cell, so that the suffix keeps clear of the
    // digit before it.
    for (const auto& [sign, suffix] : kOrdinalCells)
    {
        const auto left = static_cast<size_t>(font.characters.find(sign)) * cell;
        for (int y = 0; y < picture.height; ++y)
        {
            const size_t row = static_cast<size_t>(y) * picture.width;
            std::copy_n(suffixes.rgba.begin() + static_cast<ptrdiff_t>((row + left) * 4),
                        (cell - 1) * 4,
                        picture.rgba.begin() + static_cast<ptrdiff_t>((row + left + 1) * 4));
        }
    }
    return picture;
}

}  // namespace

std::span<const DemoFont> DemoFonts()
{
    return kFonts;
}

RgbaPicture DemoFontPicture(const DemoFont& font)
{
    if (font.characters == kRaceSymbolCharacters)
    {
        return WithGridRule(DrawLabelPicture(kPictograms, font.style), font.style);
    }
    if (font.characters == kCharacterSetB)
    {
        return WithOrdinalCells(DrawFontPicture(font.characters, font.style), font);
    }
    return DrawFontPicture(font.characters, font.style);
}

bool AddDemoFonts(DemoArchives& archives, std::string& error)
{
    for (const DemoFont& font : kFonts)
    {
        CprWriter& archive = font.archive == kMenu ? archives.menu : archives.textures;
        if (!archive.Add(font.name, WriteBmp24(DemoFontPicture(font)), MemberStorage::Smaller,
                         error))
        {
            return false;
        }
    }
    return true;
}

}  // namespace kit
