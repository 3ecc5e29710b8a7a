/*
 * Holds one constant LobbyTexts table per language, each filled in the struct's field order. A
 * field added to LobbyTexts therefore needs its text at the same place in both tables.
 * LobbyTextsFor gives English for Language::English and German for any other language.
 */
#include "frontend/netlobby/LobbyTexts.h"

namespace
{
// The back text is split into two literals because C is a hex digit: in one literal the escape
// before it would take in the letters after it.
constexpr LobbyTexts kGerman{
    "Port",
    "Auto",
    "Frei",
    "L\xE4uft",
    "Ein",
    "Aus",
    {"125 ccm", "250 ccm", "500 ccm"},
    {"Anf\xE4nger", "Amateur", "Profi"},
    {"Sonne", "Bew\xF6lkung", "Regen", "Wechselhaft", "Zuf\xE4llig"},
    {"Nach Punkten", "Zuf\xE4llig"},
    {"MAL", "JAP", "SPA", "ITA", "OES", "FRA", "HOL", "IMO", "DTL", "BRA", "GBR", "CZE", "CAT",
     "IND", "AUS", "ZS1", "ZS2", "ZS3"},
    "Server %s auf port 0x%.4x",
    "Status:",
    "Latenz:",
    "Klasse:",
    "Level:",
    "Wetter:",
    "Runden:",
    "Startaufstellung:",
    "Fahreranzahl:",
    "Strecken:",
    {"Schaltautomatik", "Bremsautomatik", "Lenkhilfe", "Autom. Aufrichten", "Ideallinien",
     "Kurvenhinweise"},
    "OK",
    "busy",
    "ready",
    "ZUR\xDC"
    "CK",
};

constexpr LobbyTexts kEnglish{
    "Port",
    "Auto",
    "Vacant",
    "Busy",
    "On",
    "Off",
    {"125 ccm", "250 ccm", "500 ccm"},
    {"Novice", "Amateur", "Professional"},
    {"Sunny", "Cloudy", "Rainy", "Changeable", "Random"},
    {"Points", "Random"},
    {"MAL", "JAP", "ESP", "ITA", " A ", "FRA", "NED", "IMO", "GER", "BRA", "GBR", "CZE", "CAT",
     "IND", "AUS", "BT1", "BT2", "BT3"},
    "Server %s on port 0x%.4x",
    "Status:",
    "Latency:",
    "Class:",
    "Level:",
    "Weather:",
    "No. of Laps:",
    "Starting Grid:",
    "No. of Riders:",
    "Tracks:",
    {"Auto Gear", "Auto Braking", "Steering Aid", "Auto Centre", "Ideal Lines", "Bend Indicator"},
    "OK",
    "busy",
    "ready",
    "BACK",
};
}  // namespace

const LobbyTexts& LobbyTextsFor(Language language)
{
    return language == Language::English ? kEnglish : kGerman;
}
