#include "kit/menu/PitBoxPictures.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/menu/MenuCanvas.h"
#include "kit/picture/BmpWriter.h"
#include "kit/picture/TgaWriter.h"
#include "kit/startup/JpegWriter.h"

namespace kit
{
namespace
{
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kLabelLight = 0xF0F0F0;
constexpr uint32_t kLabelDark = 0x282828;
constexpr uint32_t kHeadlineBand = 0x1E2A6E;

// The three states of a sheet: lit, active, inactive.
enum class State
{
    Lit,
    Active,
    Inactive,
};
constexpr std::array<State, 3> kStates = {State::Lit, State::Active, State::Inactive};
constexpr std::array<std::string_view, 3> kStateLetters = {"H", "A", "I"};

uint32_t Face(State state)
{
    switch (state)
    {
        case State::Lit:
            return 0xDCB43C;
        case State::Active:
            return 0x50648C;
        default:
            return 0x383C44;
    }
}

uint32_t LabelColour(State state)
{
    switch (state)
    {
        case State::Lit:
            return kLabelDark;
        case State::Active:
            return kLabelLight;
        default:
            return 0x808080;
    }
}

struct SheetButton
{
    int x;
    int y;
    int width;
    int height;
    std::string_view label;
};

MenuCanvas Sheet(int width, int height, const std::vector<SheetButton>& buttons, State state)
{
    MenuCanvas canvas(width, height, kBlack);
    for (const SheetButton& button : buttons)
    {
        const Box box{button.x, button.y, button.x + button.width, button.y + button.height};
        canvas.Bevel(box, Face(state), false);
        if (!button.label.empty())
        {
            canvas.Label(box, button.label, 1, LabelColour(state));
        }
    }
    return canvas;
}

// A page's background: the list's sunken box, and the page's title where no headline strip
// lies over it.
RgbaPicture Backdrop(uint32_t colour, std::string_view title)
{
    MenuCanvas canvas(640, 480, colour);
    canvas.Bevel({14, 100, 626, 440}, colour - 0x080808, true);
    canvas.Label({300, 8, 480, 40}, title, 2, 0xC8D8F0);
    return canvas.Picture();
}

// A headline in the look of the main menu's, 400 x 50.
RgbaPicture Headline(std::string_view title)
{
    MenuCanvas canvas(400, 50, kHeadlineBand);
    canvas.Label({0, 0, 400, 50}, title, 2, 0xF0F0FF);
    return canvas.Picture();
}

// The words on the pit box's pictures.
struct PitBoxWords
{
    std::string_view calendar;
    std::string_view points;
    std::array<std::string_view, 3> calendarButtons;  // abort, load, save
    // The page buttons by index; the clock-rate button's label is the page's.
    std::array<std::string_view, 11> pageButtons;
    std::array<std::string_view, 5> headlineStrips;  // warm-up, race, qualifying, practice, test
    std::string_view ghostRace;
};

constexpr std::array<PitBoxWords, 2> kWords = {{
    {"KALENDER",
     "PUNKTE",
     {"ABBRUCH", "LADEN", "SICHERN"},
     {"ENDE", "ZUSEHEN", "INFO", "LISTE", "SETUP", "", "WEITER", "TELEMETRIE", "NEUSTART",
      "GHOST\nSICHERN", "ALS GHOST"},
     {"WARM UP", "RENNEN", "QUALIFYING", "TRAINING", "TESTFAHRT"},
     "GEISTERRENNEN"},
    {"CALENDAR",
     "POINTS",
     {"ABORT", "LOAD", "SAVE"},
     {"END", "WATCH", "INFO", "LIST", "SET-UP", "", "CONTINUE", "TELEMETRY", "RESTART",
      "SAVE\nGHOST", "USE GHOST"},
     {"WARM-UP", "RACE", "QUALIFYING", "PRACTICE", "TEST RIDE"},
     "GHOST RACE"},
}};

// Where the page buttons lie in their sheets; those sharing a place on the screen follow
// from x 640 on.
struct SheetPlace
{
    int x;
    int width;
};
constexpr std::array<SheetPlace, 11> kPageButtonPlaces = {{
    {0, 80},
    {80, 80},
    {160, 80},
    {240, 80},
    {320, 80},
    {400, 60},
    {540, 98},
    {460, 80},
    {640, 80},
    {720, 80},
    {800, 80},
}};

std::vector<SheetButton> PageStrip(const PitBoxWords& words)
{
    std::vector<SheetButton> buttons;
    for (size_t index = 0; index < kPageButtonPlaces.size(); ++index)
    {
        const SheetPlace place = kPageButtonPlaces[index];
        buttons.push_back({place.x, 0, place.width, 36, words.pageButtons[index]});
    }
    return buttons;
}

using Adder = std::function<bool(CprWriter&, const std::string&, const RgbaPicture&)>;

// A sheet in the lit, active and inactive states: "<stem>H.bmp", "<stem>A.bmp", "<stem>I.bmp".
bool AddSheets(CprWriter& archive, const std::string& stem, int width, int height,
               const std::vector<SheetButton>& buttons, const Adder& addBmp)
{
    for (size_t state = 0; state < kStates.size(); ++state)
    {
        if (!addBmp(archive, stem + std::string(kStateLetters[state]) + ".bmp",
                    Sheet(width, height, buttons, kStates[state]).Picture()))
        {
            return false;
        }
    }
    return true;
}

// The pictures with words on them, in the language's menu archive.
bool AddWordedPictures(CprWriter& menu, const PitBoxWords& words, const Adder& addBmp,
                       const Adder& addJpeg)
{
    // Each strip's title on a band like the other headlines; black is left out when a strip is
    // drawn, so the player's name below the band shows. The bands begin and end on the rows
    // where the JPEG's colour blocks do, or their colour would seep into the black under them.
    MenuCanvas strips(300, 360, kBlack);
    for (int strip = 0; strip < 5; ++strip)
    {
        const Box band{0, strip * 72 + 8, 300, strip * 72 + 48};
        strips.Fill(band, kHeadlineBand);
        strips.Label(band, words.headlineStrips[static_cast<size_t>(strip)], 2, 0xF0F0FF);
    }
    const std::vector<SheetButton> pageStrip = PageStrip(words);
    return addJpeg(menu, "boxenmenu/training1.jpg", Backdrop(0x203048, words.calendar)) &&
           addJpeg(menu, "boxenmenu/PunkteStand.jpg", Backdrop(0x203020, words.points)) &&
           addJpeg(menu, "boxenmenu/ZeitenHeadlines.jpg", strips.Picture()) &&
           AddSheets(menu, "boxenmenu/KalenderLeiste", 360, 36,
                     {{0, 0, 120, 36, words.calendarButtons[0]},
                      {120, 0, 120, 36, words.calendarButtons[1]},
                      {240, 0, 120, 36, words.calendarButtons[2]}},
                     addBmp) &&
           AddSheets(menu, "boxenmenu/Leiste", 880, 36, pageStrip, addBmp) &&
           AddSheets(menu, "boxenmenu/PunkteStandLeiste", 880, 36, pageStrip, addBmp);
}

// The ghost page's buttons, which both languages share: back, delete and OK as signs.
RgbaPicture GhostButtons(State state)
{
    MenuCanvas canvas =
        Sheet(192, 40, {{0, 0, 64, 40, ""}, {64, 0, 64, 40, ""}, {128, 0, 64, 40, "OK"}}, state);
    const uint32_t ink = LabelColour(state);
    canvas.Arrow({0, 0, 64, 40}, ArrowDirection::Left, ink);
    canvas.Line({86, 10}, {106, 30}, 4.0, ink);
    canvas.Line({106, 10}, {86, 30}, 4.0, ink);
    return canvas.Picture();
}
}  // namespace

bool AddPitBoxPictures(DemoArchives& archives, std::string& error)
{
    const Adder addBmp =
        [&](CprWriter& archive, const std::string& name, const RgbaPicture& picture)
    { return archive.Add(name, WriteBmp24(picture), MemberStorage::Smaller, error); };
    const Adder addJpeg =
        [&](CprWriter& archive, const std::string& name, const RgbaPicture& picture)
    { return AddJpeg(archive, name, picture, error); };
    CprWriter& menu = archives.menu;
    CprWriter& patch = archives.patch;
    const PitBoxWords& german = kWords[0];
    const PitBoxWords& english = kWords[1];

    std::vector<SheetButton> sessions;
    for (int language = 0; language < 2; ++language)
    {
        for (int button = 0; button < 6; ++button)
        {
            sessions.push_back({button * 160, language * 40, 160, 40, ""});
        }
    }
    MenuCanvas highlight(600, 18, 0x305078);
    MenuCanvas knob(8, 64, 0xC83C3C);
    knob.Bevel({0, 0, 8, 64}, 0xC83C3C, false);
    // The calendar's question: the game writes the words on its OK and cancel buttons.
    const std::vector<SheetButton> okCancel = {{0, 0, 64, 24, ""}, {96, 0, 96, 24, ""}};

    bool added = AddWordedPictures(menu, german, addBmp, addJpeg) &&
                 AddWordedPictures(archives.englishMenu, english, addBmp, addJpeg) &&
                 addJpeg(menu, "boxenmenu/zeiten.jpg", Backdrop(0x202838, "")) &&
                 addJpeg(menu, "boxenmenu/ergebnisse.jpg", Backdrop(0x282028, "")) &&
                 menu.Add("boxenmenu/sliderV.tga", WriteTga(knob.Picture(), 16),
                          MemberStorage::Smaller, error) &&
                 addBmp(menu, "boxenmenu/OkAbbruchA.bmp",
                        Sheet(192, 24, okCancel, State::Active).Picture()) &&
                 addBmp(menu, "boxenmenu/OkAbbruchI.bmp",
                        Sheet(192, 24, okCancel, State::Inactive).Picture()) &&
                 AddSheets(menu, "boxenmenu/Training1Buttons_", 960, 80, sessions, addBmp) &&
                 AddSheets(menu, "boxenmenu/Tage", 440, 48,
                           {{0, 0, 90, 24, ""},
                            {90, 0, 90, 24, ""},
                            {180, 0, 90, 24, ""},
                            {0, 24, 110, 24, ""},
                            {110, 24, 110, 24, ""},
                            {220, 24, 110, 24, ""},
                            {330, 24, 110, 24, ""}},
                           addBmp);
    // The ghost page shows the German headline from its background and lays the English one
    // over it.
    MenuCanvas ghostBackground(640, 480, 0x302030);
    ghostBackground.Bevel({14, 100, 626, 440}, 0x302030 - 0x080808, true);
    const RgbaPicture germanHeadline = Headline(german.ghostRace);
    ghostBackground.Paste(germanHeadline, 0, 0);
    for (size_t state = 0; added && state < kStates.size(); ++state)
    {
        added = addBmp(patch, "ghost/Leiste" + std::string(kStateLetters[state]) + ".bmp",
                       GhostButtons(kStates[state]));
    }
    return added && addJpeg(patch, "ghost/ghostinfo.jpg", ghostBackground.Picture()) &&
           addBmp(patch, "ghost/Headline0.bmp", germanHeadline) &&
           addBmp(patch, "ghost/Headline1.bmp", Headline(english.ghostRace)) &&
           addBmp(patch, "ghost/highlight.bmp", highlight.Picture()) &&
           addBmp(patch, "ghost/sliderV.bmp", knob.Picture()) &&
           addBmp(patch, "boxenmenu/Headline0.bmp", germanHeadline) &&
           addBmp(patch, "boxenmenu/Headline1.bmp", Headline(english.ghostRace));
}
}  // namespace kit
