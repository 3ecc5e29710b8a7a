/*
 * Holds the main menu's fixed texts as two constant tables, German and English, and hands out one
 * of them by language. Any language other than English gets the German table.
 */
#include "frontend/mainmenu/MainMenuTexts.h"

namespace
{
// The aggregate is filled by position, so the order of the values must follow the fields of
// MainMenuTexts exactly. Each panel title pairs its text with the length of its title bar in
// tiles.
constexpr MainMenuTexts kGerman = {
    {"Modus", 3},
    {"Level", 3},
    {"Beenden", 4},
    {"Info", 2},
    {"Testfahrt", "Rennen", "Grand Prix", "Weltmeisterschaft", "Netzwerk", "Geisterrennen"},
    {"Anf\xE4nger", "Amateur", "Profi"},
    {"Wollen Sie das Spiel", "wirklich beenden"},
    {"Ein Netzwerkfehler", "ist aufgetreten"},
    "Ja",
    "Nein",
    "OK",
    "Spielstand Laden",
    "Geburtstag:",
    "Geburtsort:",
    "Karriere",
    {"Erstes Rennen", "Weltmeister", "Erster Grand Prix", "Gewonnene Grand Prix",
     "Schnellste Runden", "Pole Positions", "Podium"},
    "Wetter:",
    {"sonnig", "bew\xF6lkt", "regnerisch"},
    "Temperatur:",
    "Streckenl\xE4nge:",
    "Streckenbelag:",
    {"guter Grip", "mittlerer Grip", "wenig Grip"},
    "Rundenrekorde",
    {"125cc", "250cc", "500cc"},
};

// Same layout as kGerman; the tile counts of the titles differ where the words differ in length.
constexpr MainMenuTexts kEnglish = {
    {"Mode", 2},
    {"Level", 3},
    {"Quit", 2},
    {"Info", 2},
    {"Test Ride", "Race", "Grand Prix", "World Championship", "Network", "Ghost Race"},
    {"Novice", "Amateur", "Professional"},
    {"Do you really want", "to end the game"},
    {"A network error", "has occured"},
    "Yes",
    "No",
    "OK",
    "Load Game",
    "Date of Birth:",
    "Place of Birth:",
    "Career",
    {"First Race", "World Champion", "First Grand Prix", "Grand Prix victories", "Fastest Laps",
     "Pole Positions", "Rostrum"},
    "Weather:",
    {"sunny", "cloudy", "rainy"},
    "Temperature:",
    "Track Distance:",
    "Track Surface:",
    {"high grip", "average grip", "low grip"},
    "Fastest Laps",
    {"125cc", "250cc", "500cc"},
};
}  // namespace

const MainMenuTexts& MainMenuTextsFor(Language language)
{
    return language == Language::English ? kEnglish : kGerman;
}
