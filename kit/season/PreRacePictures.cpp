/*
 * Draws the pre-race screen's two button sheets on a menu canvas, one with the plain face colours
 * and one lit. It stores both as uncompressed 24-bit BMPs in the menu archive, the second only
 * when the first was added.
 */
#include "kit/season/PreRacePictures.h"

#include <array>

#include "kit/menu/MenuCanvas.h"
#include "kit/picture/BmpWriter.h"

namespace kit
{
namespace
{
constexpr int kSheetWidth = 66;
constexpr int kSheetHeight = 103;

struct SheetButton
{
    int top;
    int height;
    std::array<const char*, 2> label;  // German, English
};
// Tops and heights stack without gaps: 0+29 = 29, 29+36 = 65, and 65+38 = 103, the sheet's height.
constexpr std::array<SheetButton, 3> kButtons = {{
    {0,
     29,
     {"ZUR\xDC"
      "CK",
      "BACK"}},
    {29, 36, {"SETUP", "SETUP"}},
    {65, 38, {"START", "START"}},
}};

RgbaPicture ButtonSheet(bool lit, Language language)
{
    const uint32_t face = lit ? 0xDCB43C : 0x50648C;
    const uint32_t label = lit ? 0x282828 : 0xFFFFFF;
    MenuCanvas canvas(kSheetWidth, kSheetHeight, 0x101010);
    for (const SheetButton& button : kButtons)
    {
        const Box box{0, button.top, kSheetWidth, button.top + button.height};
        canvas.Bevel(box, face, false);
        // Any language other than English gets the first label.
        canvas.Label(box, button.label[language == Language::English ? 1 : 0], 1, label);
    }
    return canvas.Picture();
}
}  // namespace

bool AddPreRacePictures(CprWriter& menuArchive, Language language, std::string& error)
{
    return menuArchive.Add("streckeninfo/ButtonsA.bmp", WriteBmp24(ButtonSheet(false, language)),
                           MemberStorage::Stored, error) &&
           menuArchive.Add("streckeninfo/ButtonsH.bmp", WriteBmp24(ButtonSheet(true, language)),
                           MemberStorage::Stored, error);
}
}  // namespace kit
