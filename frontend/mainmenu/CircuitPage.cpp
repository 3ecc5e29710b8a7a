/*
 * Keeps the circuit page's picture and formatted lines in step with the circuit and weather in the
 * settings, and draws the page. ShowCircuit is the central step: it clamps the stored circuit,
 * copies its grip class into the settings, formats the lines, loads or reloads the picture, shows
 * the flag of the circuit's nation and marks the page area for redrawing. StepCircuit and
 * ShowWeather change the settings first and then format again, so drawing only reads lines_, the
 * picture and the settings.
 */
#include "frontend/mainmenu/CircuitPage.h"

#include <algorithm>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "framework/MenuFlag.h"
#include "frontend/SessionChoices.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr int32_t kCircuitCountShown = 18;
constexpr int32_t kPageContentBottom = 420;  // below the last record row

// Colours of 2D text are 0x00BBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTitleColour = 0xF8E890;
constexpr uint32_t kHeadingColour = 0x60C0F0;

// Class name, record time: slanting; holder, nation and year in columns.
constexpr std::array<int32_t, 3> kRecordRowY = {359, 377, 395};
constexpr std::array<int32_t, 3> kRecordClassX = {182, 190, 198};
constexpr std::array<int32_t, 3> kRecordTimeX = {242, 246, 250};
constexpr int32_t kRecordHolderX = 316;
constexpr int32_t kRecordNationX = 476;
constexpr int32_t kRecordYearX = 520;
}  // namespace

using main_menu::kHeadlineHeight;
using main_menu::kScreenWidth;
using main_menu::Offset;
using main_menu::Shadowed;
using main_menu::Texts;

void CircuitPage::LoadPicture()
{
    Texture* picture = nullptr;
    // Loads a fixed picture; ShowCircuit later reloads the same texture with the chosen circuit's
    // picture.
    g_renderDevice.LoadMemoryTexture("strecken/bruenn.jpg", &picture);
    picture_ = picture;
}

void CircuitPage::FreePicture()
{
    // With no picture loaded the call does nothing.
    if (picture_ != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&picture_);
    }
}

void CircuitPage::ShowCircuit()
{
    // A stored circuit past the last one shows the last circuit, while the stored value itself
    // stays unchanged.
    const uint32_t circuit =
        std::min<uint32_t>(g_menuState.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    g_circuitIndex = static_cast<CircuitId>(circuit);
    const CircuitTextRecord& record = CircuitTexts()[circuit];
    // Kept within 0 to 2 for the three grip texts; a record grip of 5 is stored as 2.
    g_menuState.SetU32At(MenuState::kGripCopyOffset,
                         static_cast<uint32_t>(std::clamp(record.gripClass, 0, 2)));
    FormatLines(record);
    const std::string picture =
        std::string("strecken/") + CircuitInfoScreen::PictureName(static_cast<int32_t>(circuit));
    // The first showing loads a texture; later ones reload into the one already held instead of
    // loading another.
    if (picture_ == nullptr)
    {
        g_renderDevice.LoadMemoryTexture(picture.c_str(), &picture_);
    }
    else
    {
        g_renderDevice.ReLoadMemoryTexture(picture.c_str(), &picture_);
    }
    g_menuFlag.ShowNationOf(circuit);
    // From just below the headline down to y 420, across the screen's width.
    context_.marks.Mark(0, kHeadlineHeight, kScreenWidth, kPageContentBottom);
}

void CircuitPage::FormatLines(const CircuitTextRecord& record)
{
    // Rebuilt whole, so the page shows the temperature held in the settings at the time of this
    // call.
    lines_ = FormatCircuitPage(record, g_menuState.U8At(MenuState::kSessionTemperatureOffset),
                               recordHolders_);
}

void CircuitPage::ShowWeather()
{
    FormatLines(CircuitTexts()[std::min<uint32_t>(g_menuState.U32At(MenuState::kCircuitOffset),
                                                  kCircuitCount - 1)]);
    // Marks only the strip holding the weather and temperature lines, from x 300 to 500 and y 252
    // to 288.
    context_.marks.Mark(300, 252, 500, 288);
}

void CircuitPage::StepCircuit(int32_t delta)
{
    // Adding the count before the modulo keeps a step back from 0 non-negative: (0 - 1 + 18) % 18
    // = 17.
    const int32_t circuit =
        (static_cast<int32_t>(Offset(MenuState::kCircuitOffset)) + delta + kCircuitCountShown) %
        kCircuitCountShown;
    g_menuState.SetU32At(MenuState::kCircuitOffset, static_cast<uint32_t>(circuit));
    // Rolled before ShowCircuit, which formats the lines from the settings as they stand
    // afterwards.
    RollWeatherConditions(g_menuState);
    ShowCircuit();
}

void CircuitPage::DrawCircuitPage() const
{
    const MainMenuTexts& texts = Texts();
    const size_t circuit =
        std::min<size_t>(g_menuState.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    const CircuitTextRecord& record = CircuitTexts()[circuit];
    DrawBitmapClipped(picture_, 0, 0, 396, 117, 244, 219, 0);

    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // g_language indexes the title table directly; a null title draws as empty text.
    const char* title = record.titles[static_cast<size_t>(g_language)];
    Shadowed(267, 125, title != nullptr ? title : "", kAlignLeft, kTitleColour);
    // The description's lines stand 17 pixels apart and end short of the circuit's picture: the
    // small font too.
    DrawColorTextClipped(275, 143, kWhite, record.grandPrixName ? record.grandPrixName : "",
                         kAlignLeft);
    DrawColorTextClipped(270, 160, kWhite,
                         record.grandPrixSecondLine ? record.grandPrixSecondLine : "", kAlignLeft);

    // Clamped so that a stored weather above 2 shows the last weather text.
    const uint8_t weather = std::min<uint8_t>(g_menuState.U8At(MenuState::kWeatherOffset), 2);
    Shadowed(174, 252, texts.weather, kAlignLeft);
    Shadowed(300, 252, texts.weathers[weather], kAlignLeft);
    Shadowed(166, 270, texts.temperature, kAlignLeft);
    Shadowed(300, 270, lines_.temperature, kAlignLeft);
    Shadowed(162, 288, texts.length, kAlignLeft);
    Shadowed(300, 288, lines_.length, kAlignLeft);
    Shadowed(166, 306, texts.surface, kAlignLeft);
    Shadowed(300, 306,
             texts.grips[std::min<uint32_t>(g_menuState.U32At(MenuState::kGripCopyOffset), 2)],
             kAlignLeft);

    // The heading is drawn in a race font; the menu font is set again for the rows below it.
    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    DrawColorTextClipped(178, 332, kHeadingColour, texts.lapRecords, kAlignLeft);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // Each class row sits 18 pixels lower, and its class and time start further right (by 8 and 4
    // pixels a row), which gives the slant; holder, nation and year keep fixed columns.
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        const CircuitRecordLine& line = lines_.records[bikeClass];
        const int32_t y = kRecordRowY[bikeClass];
        Shadowed(kRecordClassX[bikeClass], y, texts.classes[bikeClass], kAlignLeft);
        Shadowed(kRecordTimeX[bikeClass], y, line.time, kAlignLeft);
        Shadowed(kRecordHolderX, y, line.holder, kAlignLeft);
        Shadowed(kRecordNationX, y, line.nation, kAlignLeft);
        Shadowed(kRecordYearX, y, line.year, kAlignLeft);
    }
}
