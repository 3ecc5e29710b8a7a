/*
 * Builds the demo installation's menu data and adds it, together with the menu pictures, to the
 * archives. The kCircuits table supplies each circuit's length, grip class, names, lap records and
 * climate, which DemoCircuitTexts turns into circuit text records. DemoMenuData makes one section
 * of placeholder lines per bike class. AddDemoMenu encodes both into the data archive and then
 * runs each picture step in turn, stopping at the first that fails with its reason in error.
 */
#include "kit/menu/DemoMenu.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "kit/menu/CircuitPictures.h"
#include "kit/menu/MainMenuPictures.h"
#include "kit/menu/MenuPictures.h"
#include "kit/menu/MenuPreviewPictures.h"
#include "kit/menu/PitBoxPictures.h"

namespace kit
{
namespace
{
// The names hold non-ASCII letters as single-byte hex escapes. A literal is split after an escape,
// as in "Gro\xDF""er", so that a following letter a to f is not read as part of the escape.
struct DemoCircuit
{
    int32_t lengthMetres;
    int32_t gripClass;
    std::string_view germanName;
    std::string_view englishName;
    std::string_view subtitle;
    std::string_view grandPrixName;
    std::string_view grandPrixSecondLine;
    // Holds kBikeClassCount records, which are copied as they stand into the circuit's text.
    CircuitLapRecord lapRecords[kBikeClassCount];
    CircuitClimate climate;
};

// clang-format off
constexpr DemoCircuit kCircuits[kCircuitCount] = {
    {3505, 1, "Shah Alam", "Shah Alam", "(Malaysia)", "Malaysian", "Grand Prix",
     {{81296, 3, 1997}, {74772, 12, 1997}, {70335, 20, 1996}}, {45, 40, 31, 4, 85, 1008}},
    {5864, 0, "Suzuka", "Suzuka", "(Japan)", "Japanese", "Grand Prix",
     {{126903, 0, 1997}, {114125, 9, 1996}, {107479, 22, 1997}}, {25, 55, 18, 6, 60, 1015}},
    {4423, 1, "Jerez", "Jerez", "(Spanien)", "Spanish", "Grand Prix",
     {{103899, 1, 1996}, {94849, 14, 1997}, {89966, 21, 1997}}, {10, 80, 24, 7, 45, 1016}},
    {5245, 0, "Mugello", "Mugello", "(Italien)", "Gran Premio", "d'Italia",
     {{110343, 2, 1997}, {98193, 15, 1996}, {91061, 23, 1997}}, {15, 70, 26, 6, 50, 1014}},
    {4319, 1, "A1-Ring", "A1 Ring", "(\xD6sterreich)", "Gro\xDF""er Preis", "von \xD6sterreich",
     {{95701, 4, 1997}, {86410, 11, 1997}, {81410, 24, 1996}}, {30, 50, 21, 8, 55, 1012}},
    {3813, 2, "Le Castellet", "Le Castellet", "(Frankreich)", "Grand Prix", "de France",
     {{85820, 5, 1996}, {78198, 13, 1997}, {73979, 25, 1997}}, {12, 75, 27, 7, 40, 1017}},
    {6049, 1, "Assen", "Assen", "(Niederlande)", "Dutch TT", "",
     {{135544, 6, 1997}, {123953, 16, 1997}, {116524, 17, 1996}}, {40, 35, 19, 5, 75, 1011}},
    {4930, 1, "Imola", "Imola", "(San Marino)", "Gran Premio", "di San Marino",
     {{111994, 7, 1997}, {101675, 10, 1996}, {96242, 18, 1997}}, {18, 65, 25, 6, 55, 1013}},
    {4556, 2, "N\xFC""rburgring", "Nurburgring", "(Deutschland)", "Gro\xDF""er Preis",
     "von Deutschland", {{105475, 8, 1997}, {96090, 19, 1997}, {91001, 12, 1996}},
     {35, 40, 20, 7, 65, 1010}},
    {4448, 1, "Jacarepagu\xE1", "Jacarepagua", "(Brasilien)", "Rio", "Grand Prix",
     {{97277, 9, 1996}, {87630, 3, 1997}, {81985, 22, 1997}}, {38, 50, 30, 5, 80, 1009}},
    {4023, 2, "Donington", "Donington", "(Gro\xDF""britannien)", "British", "Grand Prix",
     {{96460, 10, 1997}, {89061, 4, 1996}, {84528, 23, 1997}}, {48, 30, 17, 5, 78, 1008}},
    {5403, 1, "Br\xFC""nn", "Brno", "(Tschechien)", "Czech Rep.", "Grand Prix",
     {{117604, 5, 1997}, {106358, 6, 1996}, {100993, 1, 1997}}, {13, 69, 32, 4, 70, 1012}},
    {4727, 0, "Catalunya", "Catalunya", "(Spanien)", "Gran Premi", "de Catalunya",
     {{103986, 11, 1997}, {93238, 7, 1997}, {87072, 24, 1996}}, {14, 72, 25, 6, 48, 1015}},
    {3965, 1, "Sentul", "Sentul", "(Indonesien)", "Indonesian", "Grand Prix",
     {{89061, 12, 1996}, {81017, 8, 1997}, {76058, 25, 1997}}, {50, 35, 32, 3, 88, 1007}},
    {4448, 0, "Phillip Island", "Phillip Island", "(Australien)", "Australian", "Grand Prix",
     {{101026, 13, 1997}, {92381, 2, 1997}, {87815, 20, 1996}}, {33, 45, 18, 8, 62, 1013}},
    {3100, 1, "Netzstrecke 1", "Network Track 1", "(Netzwerk)", "Netzwerk", "Grand Prix",
     {{74496, 0, 1998}, {68629, 1, 1998}, {65407, 2, 1998}}, {20, 60, 22, 5, 60, 1013}},
    {3600, 1, "Netzstrecke 2", "Network Track 2", "(Netzwerk)", "Netzwerk", "Grand Prix",
     {{84568, 3, 1998}, {77216, 4, 1998}, {73305, 5, 1998}}, {20, 60, 22, 5, 60, 1013}},
    {4200, 2, "Netzstrecke 3", "Network Track 3", "(Netzwerk)", "Netzwerk", "Grand Prix",
     {{98145, 6, 1998}, {89667, 7, 1998}, {85069, 8, 1998}}, {20, 60, 22, 5, 60, 1013}},
};
// clang-format on

constexpr size_t kChampionshipCircuits = 15;

// The race's title in the German, English and two spare (German) slots; short enough for the
// circuit page's line before the circuit's picture and the pit box's header.
std::array<std::string, kCircuitTextSlots> RaceTitles(size_t circuit)
{
    // Circuits after the first 15, the championship ones, are network circuits and share one
    // title.
    if (circuit >= kChampionshipCircuits)
    {
        return {"Netzwerkrennen", "Network Race", "Netzwerkrennen", "Netzwerkrennen"};
    }
    // Circuit index 4, for example, becomes "5.Rennen der WM" and "Round 5"; the two spare slots
    // repeat the German title.
    const std::string german = std::to_string(circuit + 1) + ".Rennen der WM";
    return {german, "Round " + std::to_string(circuit + 1), german, german};
}

std::array<std::string, kMenuDataSectionLines> MenuDataLines(BikeClass bikeClass)
{
    // Any class other than 125 and 250 is written as 500.
    const std::string size = bikeClass == BikeClass::Class125   ? "125"
                             : bikeClass == BikeClass::Class250 ? "250"
                                                                : "500";
    std::array<std::string, kMenuDataSectionLines> lines;
    // Fills placeholder lines such as "Klasse 250 Zeile 3"; the first line is then replaced by the
    // class's own description.
    for (size_t line = 0; line < lines.size(); ++line)
    {
        lines[line] = "Klasse " + size + " Zeile " + std::to_string(line + 1);
    }
    // The literal is split after the escape because the next letter, d, is a hex digit and would
    // otherwise be read as part of it.
    lines[0] =
        "Motorr\xE4"
        "der mit " +
        size + " ccm Hubraum";
    return lines;
}
}  // namespace

std::vector<CircuitText> DemoCircuitTexts()
{
    std::vector<CircuitText> texts;
    for (size_t circuit = 0; circuit < kCircuitCount; ++circuit)
    {
        const DemoCircuit& demo = kCircuits[circuit];
        const std::string german(demo.germanName);
        // Designated initialisers must follow CircuitText's member order. names fills the German,
        // English and two spare slots in the same way as the titles.
        CircuitText text{.lengthMetres = demo.lengthMetres,
                         .gripClass = demo.gripClass,
                         .titles = RaceTitles(circuit),
                         .names = {german, std::string(demo.englishName), german, german},
                         .subtitle = std::string(demo.subtitle),
                         .grandPrixName = std::string(demo.grandPrixName),
                         .grandPrixSecondLine = std::string(demo.grandPrixSecondLine),
                         .lapRecords = {},
                         .climate = demo.climate};
        // lapRecords starts empty-initialised and takes the table's records here.
        std::copy(std::begin(demo.lapRecords), std::end(demo.lapRecords), text.lapRecords.begin());
        texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<MenuDataText> DemoMenuData()
{
    std::vector<MenuDataText> sections;
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        const auto type = static_cast<BikeClass>(bikeClass);
        // Sections are numbered from 1 in class order, and every class gets the same two name
        // pairs.
        sections.push_back({.number = static_cast<int32_t>(bikeClass + 1),
                            .bikeClass = type,
                            .lines = MenuDataLines(type),
                            .pairs = {{"Fahrer", "Team"},
                                      {"Gr\xFC\xDF"
                                       "e",
                                       "Greetings"}}});
    }
    return sections;
}

bool AddDemoMenu(DemoArchives& archives, std::string& error)
{
    std::vector<uint8_t> circuitTexts;
    std::vector<uint8_t> menuData;
    // Both files are encoded into buffers before their members are added, and && stops at the
    // first step that fails. The German main menu pictures go to the menu archive and the English
    // ones to englishMenu.
    return WriteCircuitTexts(DemoCircuitTexts(), circuitTexts, error) &&
           WriteMenuData(DemoMenuData(), menuData, error) &&
           archives.data.Add(kCircuitTextFileName, circuitTexts, MemberStorage::Smaller, error) &&
           archives.data.Add(kMenuDataFileName, menuData, MemberStorage::Smaller, error) &&
           AddMenuPictures(archives.menu, error) &&
           AddMainMenuPictures(archives.menu, Language::German, error) &&
           AddCircuitPictures(archives.menu, error) &&
           AddMenuFlagsAndPreview(archives.menu, error) &&
           AddMainMenuPictures(archives.englishMenu, Language::English, error) &&
           AddPitBoxPictures(archives, error);
}
}  // namespace kit
