/*
 * Puts into the menu archive the flag pictures, a preview machine model and every picture its
 * liveries may load. ShapeBuilder assembles the model from two wheels and six boxes, each face
 * naming a slot in a list of textures 1..19. The livery pictures are all 32 by 32 from
 * MakePicture, coloured through ColourOfName, and each chain of adds stops at the first failure.
 */
#include "kit/menu/MenuPreviewPictures.h"

#include <array>
#include <cstdio>
#include <vector>

#include "kit/content/ContentMeshes.h"
#include "kit/content/ContentPictures.h"
#include "kit/menu/FlagPictures.h"
#include "kit/world/ObjectFileWriter.h"

namespace kit
{
namespace
{
// Texture numbers 1..19 in slots 0..18 of the model's list, as the menu loads them.
uint32_t Slot(uint32_t texture)
{
    return texture - 1;
}

// A machine seen from the side: two wheels with their rims, a fairing in the paint, a tank and
// seat, a tail, the number plates, the exhaust and the screen; about 2 m long.
Mesh PreviewMachine()
{
    // Slot i of the list holds texture i + 1, the mapping that Slot undoes.
    std::vector<uint32_t> textures(19);
    for (uint32_t texture = 1; texture <= 19; ++texture)
    {
        textures[texture - 1] = texture;
    }
    ShapeBuilder machine(textures);
    machine.Wheel({0.0f, 0.3f, -0.66f}, 0.3f, 0.16f, 12, {Slot(8), Slot(15)}, {Slot(19), Slot(19)});
    machine.Wheel({0.0f, 0.3f, 0.68f}, 0.3f, 0.12f, 12, {Slot(10), Slot(15)}, {Slot(19), Slot(19)});
    machine.Box({-0.17f, 0.32f, -0.25f}, {0.17f, 0.8f, 0.78f},
                {Slot(2), Slot(7), Slot(16), Slot(16), Slot(18), Slot(3)});
    machine.Box({-0.15f, 0.75f, -0.55f}, {0.15f, 0.95f, 0.15f},
                {Slot(14), Slot(14), Slot(14), Slot(14), Slot(14), Slot(3)});
    machine.Box({-0.11f, 0.62f, -0.85f}, {0.11f, 0.86f, -0.5f},
                {Slot(9), Slot(11), Slot(11), Slot(11), Slot(9), Slot(3)});
    machine.Box({-0.05f, 0.25f, -0.9f}, {0.05f, 0.35f, -0.3f},
                {Slot(5), Slot(6), Slot(6), Slot(6), Slot(6), Slot(6)});
    machine.Box({-0.13f, 0.8f, 0.55f}, {0.13f, 1.05f, 0.75f},
                {Slot(1), Slot(13), Slot(12), Slot(12), Slot(1), Slot(4)});
    machine.Box({-0.03f, 0.3f, 0.6f}, {0.03f, 0.85f, 0.7f},
                {Slot(17), Slot(17), Slot(17), Slot(17), Slot(17), Slot(17)});
    return machine.Finish();
}

RgbaPicture MachinePicture(const std::string& name, const std::string& colourKey, bool numbered)
{
    const uint32_t colour = ColourOfName(colourKey);
    // Start-number pictures are stripes on a light ground, coloured by the number's text alone, so
    // a number looks the same in every class folder and on both sides; the others take a base
    // colour from the key and a second from the whole name.
    return numbered ? MakePicture(32, 32, 0xF0F0F0, colour, PicturePattern::Stripes)
                    : MakePicture(32, 32, colour, ColourOfName(name), PicturePattern::Plain);
}

// Every picture the livery loader may ask for: start numbers 1..30, paints 1..20, wheels
// 1..8 and the parts every machine shares; one size for each, so that a rider's pictures can
// take another's place.
bool AddMachinePictures(CprWriter& archive, std::string& error)
{
    constexpr std::array<const char*, 3> kFolders = {"125er", "250er", "500er"};
    constexpr std::array<const char*, 9> kCommon = {"scheibe.TGA", "dark.bmp",  "schwi.TGA",
                                                    "auspe.TGA",   "auspu.BMP", "blech.bmp",
                                                    "cockp.bmp",   "reife.bmp", "gabel.bmp"};
    const auto add = [&](const std::string& name, const RgbaPicture& picture)
    { return archive.Add(name, PictureFile(name, picture), MemberStorage::Smaller, error); };
    // One picture outside the class folders; each folder then gets 153: 60 numbers, 60 paint
    // parts, 24 wheel parts and 9 common parts.
    bool added = add("MainMenu/001lack1.tga",
                     MakePicture(32, 32, 0xD0D0D8, 0xFFFFFF, PicturePattern::Gradient));
    for (const char* folder : kFolders)
    {
        const std::string base(folder);
        // The folder's first character starts each numbered name: '1', '2' or '5'.
        const char digit = folder[0];
        char name[64];
        // Once an add fails, added stays false, the && skips every further add and the loop
        // conditions end the counted loops early.
        for (unsigned number = 1; added && number <= 30; ++number)
        {
            for (const char side : {'s', 'v'})
            {
                // For "250er", number 7 and side 's' this gives "250er/nummern/207nummers.bmp";
                // %.2u pads to two digits.
                std::snprintf(name, sizeof(name), "%s/nummern/%c%.2unummer%c.bmp", folder, digit,
                              number, side);
                added = added && add(name, MachinePicture(name, std::to_string(number), true));
            }
        }
        for (unsigned paint = 1; added && paint <= 20; ++paint)
        {
            for (const char* part : {"bodyl.bmp", "heck.bmp", "sitz.bmp"})
            {
                // For "500er", paint 3 and "heck.bmp" this gives "500er/503bike/503heck.bmp" with
                // key "500er21", shared by all three parts of that paint.
                std::snprintf(name, sizeof(name), "%s/%c%.2ubike/%c%.2u%s", folder, digit, paint,
                              digit, paint, part);
                const std::string paintKey = base + std::to_string(paint * 7);
                added = added && add(name, MachinePicture(name, paintKey, false));
            }
        }
        for (unsigned wheel = 1; added && wheel <= 8; ++wheel)
        {
            for (const char* part : {"hrad.TGA", "vrad.TGA", "felge.bmp"})
            {
                // For "125er", wheel 4 and "hrad.TGA" this gives "125er/alle/004hrad.TGA".
                std::snprintf(name, sizeof(name), "%s/alle/0%.2u%s", folder, wheel, part);
                added = added &&
                        add(name, MachinePicture(name, "wheel" + std::to_string(wheel), false));
            }
        }
        for (const char* part : kCommon)
        {
            std::snprintf(name, sizeof(name), "%s/alle/001%s", folder, part);
            added = added && add(name, MachinePicture(name, part, false));
        }
    }
    return added;
}
}  // namespace

// Flags come first, one per nation named from kFlagNames, then the model as an object file, then
// the livery pictures; the && chain stops at the first failure and returns false.
bool AddMenuFlagsAndPreview(CprWriter& menuArchive, std::string& error)
{
    bool added = true;
    for (size_t nation = 0; nation < kFlagNations; ++nation)
    {
        const std::string name = "flaggen/" + std::string(kFlagNames[nation]) + ".bmp";
        added = added && menuArchive.Add(name, PictureFile(name, FlagPicture(nation)),
                                         MemberStorage::Smaller, error);
    }
    return added &&
           menuArchive.Add("501_motokompl.4do", WriteObjectFile(PreviewMachine()),
                           MemberStorage::Smaller, error) &&
           AddMachinePictures(menuArchive, error);
}
}  // namespace kit
