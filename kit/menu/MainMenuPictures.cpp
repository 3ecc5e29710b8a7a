#include "kit/menu/MainMenuPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kit/menu/FrameKitPicture.h"
#include "kit/menu/LobbyPictures.h"
#include "kit/menu/MenuCanvas.h"
#include "kit/picture/BmpWriter.h"
#include "kit/picture/TgaWriter.h"
#include "kit/startup/JpegWriter.h"

namespace kit
{
namespace
{
constexpr uint32_t kBlack = 0x000000;
constexpr int kHeadlineRow = 55;

struct SheetButton
{
    int x;
    int width;
    int height;
    std::array<std::string_view, 2> label;  // German, English
};

// Back, previous, next, accept, go, the panels' cancel and OK, the three classes, circuit
// information, overview, the three weathers, set-up, the slider knob; the sheet positions the
// menu cuts them from. The menu cuts cancel at 244 and OK at 288, both 48 wide: the four
// columns they share stay black, left out when drawn, so that neither shows a sliver of the
// other, and OK's face begins after them.
constexpr std::array<SheetButton, 17> kSheetButtons = {{
    {0,
     64,
     30,
     {"ZUR\xDC"
      "CK",
      "BACK"}},
    {64, 44, 26, {"", ""}},  // previous and next carry arrows
    {108, 44, 26, {"", ""}},
    {152, 28, 37, {"OK", "OK"}},
    {180, 64, 35, {"GO", "GO"}},
    {244, 44, 40, {"X", "X"}},
    {292, 44, 40, {"OK", "OK"}},
    {544, 104, 94, {"125 ccm", "125 ccm"}},
    {648, 104, 94, {"250 ccm", "250 ccm"}},
    {752, 104, 94, {"500 ccm", "500 ccm"}},
    {966, 32, 35, {"INFO", "INFO"}},
    {998, 38, 35, {"ALLE", "ALL"}},
    {1036, 46, 33, {"SONNE", "SUNNY"}},
    {1082, 46, 33, {"WOLKEN", "CLOUDY"}},
    {1128, 46, 33, {"REGEN", "RAINY"}},
    {1174, 42, 34, {"SETUP", "SETUP"}},
    {1216, 12, 18, {"", ""}},
}};
constexpr int kPreviousButtonX = 64;
constexpr int kNextButtonX = 108;

// The main buttons' labels 1..9 and their sizes (label 6 is not shown).
struct MainLabel
{
    int width;
    int height;
};
constexpr std::array<MainLabel, kMainLabelCount> kLabels = {{
    {218, 25},
    {200, 24},
    {182, 24},
    {166, 24},
    {152, 24},
    {142, 24},
    {142, 27},
    {134, 24},
    {134, 24},
}};

// The words on the pictures, German and English.
struct MenuWords
{
    std::array<std::string_view, 9> labels;
    std::array<std::string_view, 9> headlines;  // one per game mode, the overviews at 6 and 8
    std::string_view circuitInfo;
};
constexpr std::array<MenuWords, 2> kWords = {{
    {{"MODUS", "LEVEL", "FAHRER", "STRECKE", "REALISMUS", "-", "OPTIONEN", "LADEN", "ZUSEHEN"},
     {"TESTFAHRT", "RENNEN", "GRAND PRIX", "WELTMEISTERSCHAFT", "WM SERIE", "NETZWERK",
      "FAHRERWAHL", "NETZWERK", "STRECKENWAHL"},
     "STRECKENINFO"},
    {{"MODE", "LEVEL", "RIDER", "CIRCUIT", "REALISM", "-", "OPTIONS", "LOAD", "OBSERVE"},
     {"TEST RIDE", "RACE", "GRAND PRIX", "WORLD CHAMPIONSHIP", "WC SERIES", "NETWORK",
      "CHOOSE RIDER", "NETWORK", "CHOOSE CIRCUIT"},
     "CIRCUIT INFO"},
}};

const MenuWords& WordsOf(Language language)
{
    return kWords[language == Language::English ? 1 : 0];
}

// Where a label's word ends: short of the pulsing marker beside the button's right end.
constexpr int kLabelMarkerRoom = 28;

// The labels' dark rim: the evening sky and the grass of the start screen are as light as the
// orange letters, the rim sets them off on any ground.
constexpr uint32_t kLabelRim = 0x201008;

MenuCanvas GradientCanvas(uint32_t top, uint32_t bottom)
{
    return MenuCanvas::Gradient(640, 480, top, bottom);
}

// The overviews' backgrounds: a framed box behind every tile.
struct TileGrid
{
    int first;
    int count;
    int x;
    int y;
};

RgbaPicture OverviewBackground(uint32_t top, uint32_t bottom, const std::vector<TileGrid>& rows,
                               int pitch, int width, int height)
{
    MenuCanvas canvas = GradientCanvas(top, bottom);
    for (const TileGrid& row : rows)
    {
        for (int k = 0; k < row.count; ++k)
        {
            const int x = row.x + pitch * k;
            // Dark enough for the names the pages write on it in grey, white and blue.
            canvas.Bevel({x + 2, row.y + 2, x + width - 2, row.y + height - 2}, 0x202C3C, true);
            canvas.Label({x + 4, row.y + 6, x + width - 4, row.y + 40},
                         std::to_string(row.first + k + 1), 2, 0xC8D8F0);
        }
    }
    return canvas.Picture();
}

// The start number's oval, 56 x 45: a white plate with a dark rim, its top flat where the
// number's digits begin.
RgbaPicture OvalPicture()
{
    constexpr int kWidth = 56;
    constexpr int kHeight = 45;
    MenuCanvas canvas(kWidth, kHeight, kBlack);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const double dx = (x + 0.5 - kWidth / 2.0) / (kWidth / 2.0);
            const double dy = (y + 0.5 - kHeight / 2.0) / (kHeight / 2.0);
            const double distance = dx * dx * dx * dx + dy * dy * dy * dy;
            if (distance <= 1.0)
            {
                canvas.SetPixel(x, y, distance > 0.85 ? 0x383840 : 0xF0F0E8);
            }
        }
    }
    return canvas.Picture();
}

// The selection marker: a soft round glow, its alpha falling off from the middle.
RgbaPicture GlowPicture()
{
    constexpr int kSize = 32;
    RgbaPicture picture{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            const double dx = (x + 0.5 - kSize / 2.0) / (kSize / 2.0);
            const double dy = (y + 0.5 - kSize / 2.0) / (kSize / 2.0);
            const double strength = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
            uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            pixel[0] = 0xFF;
            pixel[1] = 0xE0;
            pixel[2] = 0x80;
            pixel[3] = static_cast<uint8_t>(255.0 * strength * strength);
        }
    }
    return picture;
}

// A page's backdrop: the gradient and sunken boxes where the page's texts and pictures lie.
RgbaPicture BoxedBackground(uint32_t top, uint32_t bottom, std::initializer_list<Box> boxes)
{
    MenuCanvas canvas = GradientCanvas(top, bottom);
    for (const Box& box : boxes)
    {
        canvas.Bevel(box, 0x304050, true);
    }
    return canvas.Picture();
}

}  // namespace

RgbaPicture DemoButtonSheet(bool lit, Language language)
{
    MenuCanvas canvas(1228, 94, kBlack);
    const uint32_t ink = lit ? 0x282828 : 0xFFFFFF;
    for (const SheetButton& button : kSheetButtons)
    {
        const Box box{button.x, 0, button.x + button.width, button.height};
        canvas.Bevel(box, lit ? 0xDCB43C : 0x50648C, false);
        // Only the top 30 rows of the tall class buttons are on screen.
        const Box labelBox{box.left, 0, box.right, std::min(button.height, 30)};
        canvas.Label(labelBox, button.label[language == Language::English ? 1 : 0],
                     button.height > 60 ? 2 : 1, ink);
        if (button.x == kPreviousButtonX || button.x == kNextButtonX)
        {
            canvas.Arrow(
                box, button.x == kPreviousButtonX ? ArrowDirection::Left : ArrowDirection::Right,
                ink);
        }
    }
    return canvas.Picture();
}

RgbaPicture DemoMainLabel(int label, bool lit, Language language)
{
    const MainLabel& place = kLabels[static_cast<size_t>(label - 1)];
    // Black is left out when drawn, so the page shows around the letters; the words end at the
    // marker and keep clear of the start number's oval at the left.
    MenuCanvas canvas(place.width, place.height, kBlack);
    canvas.Label({0, 0, place.width - kLabelMarkerRoom, place.height},
                 WordsOf(language).labels[static_cast<size_t>(label - 1)], 2,
                 lit ? 0xFFE080 : 0xE07830, LabelPlace::Right);
    canvas.Rim({0, 0, place.width, place.height}, kLabelRim);
    return canvas.Picture();
}

RgbaPicture DemoHeadlineSheet(Language language)
{
    const auto& headlines = WordsOf(language).headlines;
    MenuCanvas canvas(512, kHeadlineRow * static_cast<int>(headlines.size()), kBlack);
    for (size_t row = 0; row < headlines.size(); ++row)
    {
        const int top = static_cast<int>(row) * kHeadlineRow;
        canvas.Fill({0, top, 450, top + kHeadlineRow}, 0x1E2A6E);
        canvas.Label({0, top, 450, top + kHeadlineRow}, headlines[row], 3, 0xF0F0FF);
    }
    return canvas.Picture();
}

bool AddMainMenuPictures(CprWriter& menuArchive, Language language, std::string& error)
{
    const auto addBmp = [&](const std::string& name, const RgbaPicture& picture)
    { return menuArchive.Add(name, WriteBmp24(picture), MemberStorage::Smaller, error); };
    const auto addJpeg = [&](const std::string& name, const RgbaPicture& picture)
    { return AddJpeg(menuArchive, name, picture, error); };
    const MenuWords& words = WordsOf(language);
    bool added = addBmp("MainMenu/ButtonsI.bmp", DemoButtonSheet(false, language)) &&
                 addBmp("MainMenu/ButtonsA.bmp", DemoButtonSheet(true, language)) &&
                 addBmp("MainMenu/Ueberschriften.bmp", DemoHeadlineSheet(language));
    for (int label = 1; added && label <= kMainLabelCount; ++label)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "mainmenu/LI%.2d.bmp", label);
        added = addBmp(name, DemoMainLabel(label, false, language));
        std::snprintf(name, sizeof(name), "mainmenu/LA%.2d.bmp", label);
        added = added && addBmp(name, DemoMainLabel(label, true, language));
    }
    MenuCanvas headline(450, 55, 0x1E2A6E);
    headline.Label({0, 0, 450, 55}, words.circuitInfo, 3, 0xF0F0FF);
    added =
        added && addJpeg("streckeninfo/infoheadline.jpg", headline.Picture()) &&
        addJpeg(
            "MainMenu/fahrerscreen.jpg",
            BoxedBackground(0x283C64, 0x101828, {{192, 140, 312, 235}, {176, 262, 610, 397}})) &&
        addJpeg(
            "MainMenu/streckenscreen.jpg",
            BoxedBackground(0x284C30, 0x101C14,
                            {{390, 111, 640, 342}, {155, 246, 390, 324}, {172, 352, 610, 415}})) &&
        addJpeg("mainmenu/ServerScreen.jpg", ServerPageBackground(language)) &&
        addJpeg("mainmenu/ClientScreen.jpg", PlayerPageBackground(language));
    if (language != Language::German)
    {
        // The English archive takes the pictures without words from the German one.
        return added;
    }
    added = added && addBmp("MainMenu/oval.bmp", OvalPicture()) &&
            menuArchive.Add("MainMenu/glow3.tga", WriteTga(GlowPicture(), 32),
                            MemberStorage::Smaller, error);
    MenuCanvas ghost(512, 2 * kHeadlineRow, kBlack);
    ghost.Fill({0, 0, 450, 2 * kHeadlineRow}, 0x1E2A6E);
    ghost.Label({0, 0, 450, kHeadlineRow}, "GEISTERRENNEN", 3, 0xF0F0FF);
    ghost.Label({0, kHeadlineRow, 450, 2 * kHeadlineRow}, "GHOST RACE", 3, 0xF0F0FF);
    added = added && addBmp("MainMenu/Ueberschrift.bmp", ghost.Picture());
    constexpr std::array<const char*, 3> kKits = {
        "MainMenu/rahmenbausatz.bmp", "MainMenu/rahmenbausatz2.bmp", "MainMenu/rahmenbausatz3.bmp"};
    for (int look = 0; added && look < 3; ++look)
    {
        added = addBmp(kKits[static_cast<size_t>(look)], DemoFrameKit(look));
    }
    // The circuit information page's OK button.
    MenuCanvas okNormal(48, 40, kBlack);
    okNormal.Bevel({0, 0, 48, 40}, 0x50648C, false);
    okNormal.Label({0, 0, 48, 40}, "OK", 2, 0xFFFFFF);
    MenuCanvas okLit(48, 40, kBlack);
    okLit.Bevel({0, 0, 48, 40}, 0xDCB43C, false);
    okLit.Label({0, 0, 48, 40}, "OK", 2, 0x282828);
    added = added && addBmp("OKA.bmp", okNormal.Picture()) && addBmp("OKH.bmp", okLit.Picture());
    for (int bikeClass = 0; added && bikeClass < 3; ++bikeClass)
    {
        // 25 riders, 26 in the 250 ccm class.
        const std::vector<TileGrid> riders = {{0, 6, 92, 107},
                                              {6, 7, 2, 197},
                                              {13, 7, 2, 287},
                                              {20, bikeClass == 1 ? 6 : 5, 92, 377}};
        const std::string name =
            "MainMenu/overview" + std::to_string(bikeClass == 0 ? 125 : bikeClass * 250) + ".jpg";
        added = addJpeg(name, OverviewBackground(0x283C64, 0x101828, riders, 90, 88, 85));
    }
    // A portrait per rider of each class: 25, 26 and 25.
    for (int bikeClass = 0; added && bikeClass < 3; ++bikeClass)
    {
        const int size = bikeClass == 0 ? 125 : bikeClass * 250;
        for (int rider = 1; added && rider <= (bikeClass == 1 ? 26 : 25); ++rider)
        {
            MenuCanvas face(104, 83, 0x203040 + static_cast<uint32_t>(rider * 0x050302));
            face.Bevel({30, 10, 74, 60}, 0xC09070, false);
            face.Label({0, 60, 104, 83}, std::to_string(rider), 1, 0xF0F0F0);
            char name[40];
            std::snprintf(name, sizeof(name), "fressen/%dfressen/%.2d.bmp", size, rider);
            added = addBmp(name, face.Picture());
        }
    }
    return added;
}
}  // namespace kit
