/*
 * Draws the circuit information page for the circuit chosen in the menu settings. It reads the
 * circuit text table, the session weather bytes of the settings and the record holders. Open must
 * run before Draw and RecordHolderName, because both read the settings pointer, weather slot and
 * holders it stores in the shared g_info. The settings object must therefore outlive the page.
 * Close frees the three pictures but keeps that pointer. Draw right-aligns every line at kRight,
 * mostly with a one-pixel black shadow.
 */
#include "toolkit/CircuitInfoScreen.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "core/util/FormatRaceTime.h"
#include "render/RenderApi.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"
#include "toolkit/RecordHolders.h"

namespace
{
// Indexed by circuit number, kCircuitCount entries; PictureName keeps reads inside it.
constexpr std::array<const char*, kCircuitCount> kPictureNames = {
    "shahalam.jpg",   "suzuka.jpg", "jerez.jpg",     "Mugello.jpg",  "a1ring.jpg",
    "frankreich.jpg", "assen.jpg",  "imola.jpg",     "nuerburg.jpg", "brasilien.jpg",
    "donington.jpg",  "bruenn.jpg", "catalunya.jpg", "sentul.jpg",   "pi.jpg",
    "netz1.jpg",      "netz2.jpg",  "netz3.jpg"};

// The labels of one language. Draw takes entry 1 for English and entry 0 for every other language.
struct InfoTexts
{
    const char* length;
    const char* rain;
    const char* grip;
    const char* weather;
    const char* humidity;
    const char* pressure;
    const char* lapRecords;
    std::array<const char*, 3> gripClasses;
    std::array<const char*, 3> weathers;
};
constexpr std::array<InfoTexts, 2> kTexts = {{
    {"Streckenl\xE4nge:",
     "Regenwahrscheinlichkeit:",
     "Grip:",
     "Wetterlage",
     "Luftfeuchtigkeit:",
     "Luftdruck:",
     "schnellste Runden",
     {"gut", "mittel", "wenig"},
     {"Sonne", "Bew\xF6lkung", "Regen"}},
    {"Track Distance:",
     "Rain Prognosis:",
     "Grip:",
     "Weather",
     "Humidity:",
     "Pressure:",
     "Lap Records",
     {"high", "average", "low"},
     {"Sunny", "Cloudy", "Rainy"}},
}};

// The x where every right-aligned line of the page ends.
constexpr int32_t kRight = 633;
// Width in pixels above which ShortenedName shortens a holder's name.
constexpr int32_t kNameColumn = 125;
// Most characters a shortened name keeps.
constexpr size_t kNameLimit = 32;
constexpr uint32_t kHeadingColour = 0x90E8F8;
constexpr uint32_t kTextColour = 0xFFFFFF;
constexpr std::array<uint32_t, 3> kClassColours = {0xF8D503, 0x3D6BF4, 0x31FA3E};
// The y of each class's holder name; the class's lap time goes 15 pixels lower.
constexpr std::array<int32_t, 3> kNameRows = {291, 329, 367};

struct InfoState
{
    const MenuState* settings = nullptr;
    int32_t weatherSlot = 0;
    RecordHolders holders;
    Texture* okLit = nullptr;
    Texture* okNormal = nullptr;
    Texture* headline = nullptr;
    Gadget ok;
};
InfoState g_info;

// Loads only into an empty pointer, so a picture an earlier Open loaded is kept instead of loaded
// again.
void LoadOnce(const char* name, Texture** picture)
{
    if (*picture == nullptr)
    {
        g_renderDevice.LoadMemoryTexture(name, picture);
    }
}

void FreeLoaded(Texture** picture)
{
    if (*picture != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(picture);
    }
}

// Black one pixel right and down, then the text in its colour.
void ShadowedLine(int32_t y, uint32_t colour, const char* text)
{
    DrawColorTextClipped(kRight + 1, y + 1, 0x000000, text, kAlignRight);
    DrawColorTextClipped(kRight, y, colour, text, kAlignRight);
}

// Measures in the font last set by SetTextFont; in Draw that is the Menu12 font.
int32_t CurrentFontWidth(const char* text)
{
    return g_renderDevice.StrLen(text);
}
}  // namespace

const char* CircuitInfoScreen::PictureName(int32_t circuit)
{
    // An out-of-range circuit gives "", so Open's background path then ends in "info" with no
    // picture name.
    return circuit >= 0 && circuit < static_cast<int32_t>(kPictureNames.size())
               ? kPictureNames[static_cast<size_t>(circuit)]
               : "";
}

void CircuitInfoScreen::Open(GadgetList& owner, const MenuState& settings, int32_t session)
{
    // The stored unsigned value is cast, so a value above the int32_t range turns negative and
    // finds no picture.
    const int32_t circuit = static_cast<int32_t>(settings.U32At(MenuState::kCircuitOffset));
    const std::string background = std::string("streckeninfo/info") + PictureName(circuit);
    SetMenuBackground(background.c_str());
    LoadOnce("OKH.bmp", &g_info.okLit);
    LoadOnce("OKA.bmp", &g_info.okNormal);
    LoadOnce("streckeninfo/infoheadline.jpg", &g_info.headline);
    g_info.settings = &settings;
    // Two sessions share a slot: sessions 0 and 1 give 0, 2 and 3 give 1, and 4 or more give 2.
    g_info.weatherSlot = std::clamp(session / 2, 0, 2);
    // Read on every Open, so the names match the rider files at the time the page opens.
    g_info.holders.Read();
    // Reset first, so hover state left from an earlier opening does not carry over.
    g_info.ok = Gadget{};
    g_info.ok.width = 48;
    g_info.ok.height = 40;
    g_info.ok.screenX = 584;
    g_info.ok.screenY = 440;
    g_info.ok.normalPicture = 0;
    g_info.ok.hoverPicture = 1;
    g_info.ok.drawFlag = 1;
    g_info.ok.visible = 1;
    AddGadget(owner, g_info.ok, 3);
}

void CircuitInfoScreen::Close()
{
    FreeLoaded(&g_info.okLit);
    FreeLoaded(&g_info.okNormal);
    FreeLoaded(&g_info.headline);
}

Gadget& CircuitInfoScreen::OkGadget()
{
    return g_info.ok;
}

int32_t CircuitInfoScreen::WeatherSlot()
{
    return g_info.weatherSlot;
}

std::string CircuitInfoScreen::RecordHolderName(size_t bikeClass)
{
    // Empty before the first Open, or for a class outside the table.
    if (g_info.settings == nullptr || bikeClass >= kBikeClassCount)
    {
        return {};
    }
    // Unlike PictureName, an out-of-range circuit is clamped: with 18 circuits, a stored 40 reads
    // record 17.
    const size_t circuit =
        std::min<size_t>(g_info.settings->U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    return g_info.holders.NameOf(bikeClass, CircuitTexts()[circuit].lapRecords[bikeClass].holder);
}

std::string CircuitInfoScreen::ShortenedName(const std::string& name, int32_t (*width)(const char*))
{
    // A name that fits is returned whole, even when it is longer than kNameLimit characters.
    if (width(name.c_str()) <= kNameColumn)
    {
        return name;
    }
    // Only the first space counts, and the result is not measured again. "Anna Maria Berg" becomes
    // "A.Maria Berg", and a name with no space is only cut to 32 characters.
    const size_t space = name.find(' ');
    if (name.empty() || space == std::string::npos)
    {
        return name.substr(0, kNameLimit);
    }
    return (name.substr(0, 1) + "." + name.substr(space + 1)).substr(0, kNameLimit);
}

void CircuitInfoScreen::Draw()
{
    // Nothing is drawn until Open has stored the settings.
    if (g_info.settings == nullptr)
    {
        return;
    }
    const MenuState& settings = *g_info.settings;
    const InfoTexts& texts = kTexts[g_language == Language::English ? 1 : 0];
    const size_t circuit =
        std::min<size_t>(settings.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    const CircuitTextRecord& record = CircuitTexts()[circuit];
    // Indexes the per-session arrays of the settings: one byte per slot, and two bytes for the
    // pressure.
    const size_t slot = static_cast<size_t>(g_info.weatherSlot);

    g_menuBackground.Draw();
    DrawBitmapClipped(g_info.headline, 0, 0, 0, 0, 450, 55, 0);
    // The hover state of the registered button chooses the lit picture.
    Texture* ok = g_info.ok.hover != 0 ? g_info.okLit : g_info.okNormal;
    if (g_info.ok.visible != 0 && ok != nullptr)
    {
        DrawBitmapClipped(ok, 0, 0, g_info.ok.screenX, g_info.ok.screenY, 48, 40, 1);
    }

    // snprintf cuts longer lines to 159 characters and keeps the terminator.
    char line[160];
    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    // A missing name or subtitle is printed as empty text.
    const char* name = record.names[static_cast<size_t>(g_language)];
    std::snprintf(line, sizeof(line), "%s %s", name != nullptr ? name : "",
                  record.subtitle != nullptr ? record.subtitle : "");
    DrawColorTextClipped(kRight, 81, kTextColour, line, kAlignRight);

    SetTextFont(GetMenuFont(MenuFont::Menu12));
    std::snprintf(line, sizeof(line), "%s %u m", texts.length,
                  static_cast<unsigned>(record.lengthMetres));
    ShadowedLine(114, kTextColour, line);
    std::snprintf(line, sizeof(line), "%s %u%%", texts.rain,
                  static_cast<unsigned>(record.climate.rainPercent));
    ShadowedLine(132, kTextColour, line);
    std::snprintf(line, sizeof(line), "%s %s", texts.grip,
                  texts.gripClasses[static_cast<size_t>(std::clamp(record.gripClass, 0, 2))]);
    ShadowedLine(150, kTextColour, line);
    ShadowedLine(175, kHeadingColour, texts.weather);
    // A weather byte above 2 shows the third weather text.
    const size_t weather =
        std::min<size_t>(settings.U8At(MenuState::kSessionWeatherOffset + slot), 2);
    ShadowedLine(195, kTextColour, texts.weathers[weather]);
    std::snprintf(
        line, sizeof(line), "%u\xB0 C",
        static_cast<unsigned>(settings.U8At(MenuState::kSessionTemperatureOffset + slot)));
    ShadowedLine(212, kTextColour, line);
    std::snprintf(line, sizeof(line), "%s %u%%", texts.humidity,
                  static_cast<unsigned>(settings.U8At(MenuState::kSessionHumidityOffset + slot)));
    ShadowedLine(229, kTextColour, line);
    std::snprintf(
        line, sizeof(line), "%s %u mbar", texts.pressure,
        static_cast<unsigned>(settings.U16At(MenuState::kSessionPressureOffset + 2 * slot)));
    ShadowedLine(246, kTextColour, line);
    ShadowedLine(271, kHeadingColour, texts.lapRecords);

    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        const CircuitLapRecord& lap = record.lapRecords[bikeClass];
        // Measured in the Menu12 font set above, the font the name is drawn in.
        const std::string holder = ShortenedName(RecordHolderName(bikeClass), CurrentFontWidth);
        ShadowedLine(kNameRows[bikeClass], kTextColour, holder.c_str());
        ShadowedLine(kNameRows[bikeClass] + 15, kClassColours[bikeClass],
                     FormatRaceTime(lap.timeMs).data());
    }
}
