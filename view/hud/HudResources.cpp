/*
 * Loads the head-up display's pictures and font sheets from the texture archive, builds the
 * display's own fonts from those sheets, and hands out handles by HudFont and PictureRef. Load
 * begins with Free, so loading for a new race first releases the previous set. Font and Picture
 * map names to the handles held here. The four front-end race fonts come from GetRaceFont and are
 * not owned here, so Free leaves them alone. Portraits are looked up per bike class and loaded
 * only when the menu archive holds the file.
 */
#include "view/hud/HudResources.h"

#include <cstdio>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "core/archive/DAFile.h"
#include "toolkit/FontCharacterSets.h"
#include "toolkit/MenuFonts.h"

namespace
{
// The order must match kSheetNames and sheets_: a Sheet's value is its index in both.
enum class Sheet : size_t
{
    Digital,
    Balmoral16,
    TvFont1,
    TvFont3,
    SmallYellow,
    InstrumentDigits,
};

constexpr std::array<const char*, 6> kSheetNames = {
    "texturen/fonts/digi3.bmp",       "texturen/fonts/balmoral16.bmp",
    "texturen/fonts/tvfont1.bmp",     "texturen/fonts/tvfont3.bmp",
    "texturen/fonts/tvkleingelb.bmp", "texturen/spezial/Anzeigefont.bmp",
};

constexpr const char* kDigitalCharacters = " 0123456789KMHPLAOS[]\\/.:+-";
constexpr const char* kFigureCharacters = "0123456789.:";

constexpr std::array<const char*, 8> kCurveSignNames = {
    "texturen/spezial/Kurve_li0.bmp", "texturen/spezial/Kurve_re0.bmp",
    "texturen/spezial/Kurve_li1.bmp", "texturen/spezial/Kurve_re1.bmp",
    "texturen/spezial/Kurve_li2.bmp", "texturen/spezial/Kurve_re2.bmp",
    "texturen/spezial/Kurve_li3.bmp", "texturen/spezial/Kurve_re3.bmp",
};

constexpr std::array<const char*, kBikeClassCount> kPortraitFolders = {
    "texturen\\fressen\\125Fressen\\",
    "texturen\\fressen\\250Fressen\\",
    "texturen\\fressen\\500Fressen\\",
};

// The handle starts null, so the caller gets null unless the device fills it in.
Texture* LoadPicture(const char* name)
{
    Texture* picture = nullptr;
    g_renderDevice.LoadMemoryTexture(name, &picture);
    return picture;
}

void FreePicture(Texture*& picture)
{
    // The null check skips pictures that were never loaded.
    if (picture != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&picture);
    }
}

void FreeFont(GameFont*& font)
{
    if (font != nullptr)
    {
        g_renderDevice.FreeGameFont(font);
        font = nullptr;
    }
}
}  // namespace

// The folder is chosen by the bike class and the number counts from 1 with two digits, so rider 0
// gives "...01.bmp" and rider 29 gives "...30.bmp". snprintf cuts a name that does not fit the 64
// bytes.
std::array<char, 64> PortraitName(BikeClass bikeClass, size_t rider)
{
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "%s%.2d.bmp", kPortraitFolders[ToIndex(bikeClass)],
                  static_cast<int>(rider + 1));
    return name;
}

HudResources::~HudResources()
{
    Free();
}

void HudResources::Load(BikeClass bikeClass)
{
    Free();
    // Set before any load, so the names below resolve in the texture archive.
    g_renderDevice.SetArchive(g_archiveTextures);
    for (size_t index = 0; index < sheets_.size(); ++index)
    {
        sheets_[index] = LoadPicture(kSheetNames[index]);
    }
    logo_ = LoadPicture("texturen/spezial/QimLive.bmp");
    instrumentCalm_ = LoadPicture("texturen/spezial/a1.bmp");
    instrumentRedline_ = LoadPicture("texturen/spezial/a2.bmp");
    startLights_ = LoadPicture("texturen/spezial/amblneu.bmp");
    keyLamps_ = LoadPicture("texturen/spezial/tasten.bmp");
    for (size_t index = 0; index < curveSigns_.size(); ++index)
    {
        curveSigns_[index] = LoadPicture(kCurveSignNames[index]);
    }
    // A missing menu archive is checked before Exists, and a rider whose file is absent gets no
    // portrait; Picture then returns null for him.
    const DAFile menu(g_archiveMenu);
    for (size_t rider = 0; rider < portraits_.size(); ++rider)
    {
        const std::array<char, 64> name = PortraitName(bikeClass, rider);
        if (g_archiveMenu != nullptr && menu.Exists(name.data()))
        {
            portraits_[rider] = LoadPicture(name.data());
        }
    }

    // The library takes a font's sheet unchecked: no sheet, no font.
    const auto make = [this](HudFont font, Sheet sheet, auto create)
    {
        // The slot keeps the null that Free left in it when the sheet is missing.
        if (Texture* picture = sheets_[static_cast<size_t>(sheet)]; picture != nullptr)
        {
            fonts_[static_cast<size_t>(font)] = create(picture);
        }
    };
    RenderDevice& device = g_renderDevice;
    // A spacing of one pixel: at 0 the kerning sets neighbouring letters' strokes side by side.
    make(HudFont::Name, Sheet::Balmoral16,
         [&](Texture* p) { return device.CreateKerning(Characters(HudFont::Name), p, 16, 16, 1); });
    // Name and Time share the Balmoral16 sheet and its characters and differ only in how they are
    // built. Tv3 and Tv3Fixed share TvFont3 in the same way.
    make(HudFont::Time, Sheet::Balmoral16,
         [&](Texture* p) { return device.CreateFixed(Characters(HudFont::Time), p, 16, 16, 10); });
    make(HudFont::Digital, Sheet::Digital,
         [&](Texture* p)
         { return device.CreateFixed(Characters(HudFont::Digital), p, 16, 16, 14); });
    make(HudFont::Tv1, Sheet::TvFont1,
         [&](Texture* p)
         { return device.CreateProportional(Characters(HudFont::Tv1), p, 19, 22, 0); });
    make(HudFont::Tv3, Sheet::TvFont3,
         [&](Texture* p)
         { return device.CreateProportional(Characters(HudFont::Tv3), p, 19, 22, 0); });
    make(HudFont::Tv3Fixed, Sheet::TvFont3,
         [&](Texture* p)
         { return device.CreateFixed(Characters(HudFont::Tv3Fixed), p, 19, 22, 10); });
    make(HudFont::SmallYellow, Sheet::SmallYellow,
         [&](Texture* p)
         { return device.CreateFixed(Characters(HudFont::SmallYellow), p, 8, 10, 6); });
    make(HudFont::InstrumentDigits, Sheet::InstrumentDigits,
         [&](Texture* p)
         { return device.CreateFixed(Characters(HudFont::InstrumentDigits), p, 10, 10, 8); });
}

const char* HudResources::Characters(HudFont font)
{
    // Several fonts share one character string because they share a sheet layout.
    switch (font)
    {
        case HudFont::Digital:
            return kDigitalCharacters;
        case HudFont::SmallYellow:
        case HudFont::InstrumentDigits:
            return kFigureCharacters;
        case HudFont::BigDigits:
            return kBigDigitCharacters;
        case HudFont::Zeichen:
            return kRaceSymbolCharacters;
        case HudFont::Tv1:
        case HudFont::Tv3:
        case HudFont::Tv3Fixed:
        case HudFont::Tv:
            return kCharacterSetB;
        case HudFont::Name:
        case HudFont::Time:
        case HudFont::Balmoral:
            return kCharacterSetA;
    }
    // Reached only for a value outside the enum.
    return "";
}

void HudResources::Free()
{
    // Only the display's own fonts, those before Balmoral, are freed here; the race fonts after it
    // are borrowed.
    for (size_t index = 0; index < static_cast<size_t>(HudFont::Balmoral); ++index)
    {
        FreeFont(fonts_[index]);
    }
    for (Texture*& sheet : sheets_)
    {
        FreePicture(sheet);
    }
    FreePicture(logo_);
    FreePicture(instrumentCalm_);
    FreePicture(instrumentRedline_);
    FreePicture(startLights_);
    FreePicture(keyLamps_);
    for (Texture*& sign : curveSigns_)
    {
        FreePicture(sign);
    }
    for (Texture*& portrait : portraits_)
    {
        FreePicture(portrait);
    }
}

GameFont* HudResources::Font(HudFont font) const
{
    switch (font)
    {
        case HudFont::Balmoral:
            return GetRaceFont(RaceFont::Balmoral);
        case HudFont::BigDigits:
            return GetRaceFont(RaceFont::BigDigits);
        case HudFont::Tv:
            return GetRaceFont(RaceFont::TvFont);
        case HudFont::Zeichen:
            return GetRaceFont(RaceFont::RaceSymbols);
        default:
            // Own fonts only; their slots are null when the sheet was missing or after Free.
            return fonts_[static_cast<size_t>(font)];
    }
}

Texture* HudResources::Picture(PictureRef picture) const
{
    // A negative index becomes a huge size_t, so -1 fails the bounds checks below and gives null.
    const auto index = static_cast<size_t>(picture.index);
    switch (picture.picture)
    {
        case HudPicture::Logo:
            return logo_;
        case HudPicture::InstrumentCalm:
            return instrumentCalm_;
        case HudPicture::InstrumentRedline:
            return instrumentRedline_;
        case HudPicture::InstrumentDigits:
            // The same sheet the InstrumentDigits font is made from, drawn as a picture.
            return sheets_[static_cast<size_t>(Sheet::InstrumentDigits)];
        case HudPicture::StartLights:
            return startLights_;
        case HudPicture::CurveSign:
            return index < curveSigns_.size() ? curveSigns_[index] : nullptr;
        case HudPicture::KeyLamps:
            return keyLamps_;
        case HudPicture::Portrait:
            return index < portraits_.size() ? portraits_[index] : nullptr;
    }
    return nullptr;
}
