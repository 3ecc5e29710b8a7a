/*
 * Shows the chosen rider on the rider page and keeps the last rider picked in each bike class. The
 * player rider's offset within the class lives in g_menuState. ShowRider reloads the class's
 * riders, the portrait and the bike preview from it, writes the rider's overall number and marks
 * the changed areas for repaint. StepRider moves that offset round the class and then calls
 * ShowRider. DrawRiderPage reads the profile and career afresh on each draw.
 */
#include "frontend/mainmenu/RiderPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "frontend/mainmenu/BikePreview.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/mainmenu/RiderCareer.h"
#include "frontend/mainmenu/StartNumber.h"
#include "race/RaceContext.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/NationTables.h"

namespace
{
constexpr uint32_t kNameColour = 0x40D0F8;
constexpr uint32_t kHeadingColour = 0x60C0F0;

// The career rows' captions slant along the page's box.
constexpr std::array<int32_t, 7> kCareerCaptionX = {188, 180, 189, 203, 224, 252, 289};
constexpr int32_t kCareerValueX = 595;

template <size_t N>
std::string Terminated(const std::array<char, N>& text)
{
    return std::string(text.data(), strnlen(text.data(), N));
}
}  // namespace

using main_menu::ChosenClass;
using main_menu::kScreenWidth;
using main_menu::Offset;
using main_menu::Shadowed;
using main_menu::Texts;

void RiderPage::ResetRidersOfClasses()
{
    riderOfClass_.fill(static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset)));
}

void RiderPage::KeepRiderOfClass()
{
    // Only the slot of the chosen class is updated.
    riderOfClass_[ChosenClass()] = static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset));
}

void RiderPage::LoadRiderFace()
{
    constexpr std::array<int32_t, 3> kClassSizes = {125, 250, 500};
    char name[40];
    // The name joins the class size and the one-based rider number in two digits: class index 1
    // with rider offset 4 gives fressen/250fressen/05.bmp.
    std::snprintf(name, sizeof(name), "fressen/%dfressen/%.2u.bmp", kClassSizes[ChosenClass()],
                  Offset(MenuState::kPlayerRiderOffset) + 1);
    // The first load creates the texture; later ones reload into the same one.
    if (face_ == nullptr)
    {
        g_renderDevice.LoadMemoryTexture(name, &face_);
    }
    else
    {
        g_renderDevice.ReLoadMemoryTexture(name, &face_);
    }
}

void RiderPage::FreeFace()
{
    if (face_ != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&face_);
    }
}

void RiderPage::ShowRider()
{
    // The class's riders are loaded before anything that reads the chosen rider.
    LoadClassRiders();
    LoadRiderFace();
    preview_.Dress(Offset(MenuState::kBikeClassOffset), Offset(MenuState::kPlayerRiderOffset));
    // The overall rider number is the class's first rider plus the offset within the class.
    g_menuState.SetU32At(MenuState::kRiderNumberOffset,
                         FirstRiderOfClass(ChosenClass()) + Offset(MenuState::kPlayerRiderOffset));
    // Marks the three areas that show the rider for repaint.
    context_.marks.Mark(30, 50, 300, 100);
    context_.marks.Mark(StartNumber::kArea);
    context_.marks.Mark(186, 128, kScreenWidth, 393);
}

void RiderPage::StepRider(int32_t delta)
{
    const int32_t count = RiderCountOfClass(ChosenClass());
    // Adding count keeps the sum non-negative so % wraps round: with 12 riders, offset 0 and delta
    // -1 give 11, and offset 11 with delta 1 gives 0. This holds for deltas down to -count.
    const int32_t rider =
        (static_cast<int32_t>(Offset(MenuState::kPlayerRiderOffset)) + delta + count) % count;
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    ShowRider();
}

void RiderPage::DrawRiderPage() const
{
    const MainMenuTexts& texts = Texts();
    const RiderProfile& profile = ChosenProfile();
    const RiderCareer career = ReadRiderCareer(profile);
    // The portrait is drawn at 200,146 as a 104 by 83 bitmap.
    DrawBitmapClipped(face_, 0, 0, 200, 146, 104, 83, 0);

    SetTextFont(GetMenuFont(MenuFont::Menu12));
    Shadowed(309, 157, GetNationName(career.nation), kAlignLeft);
    Shadowed(310, 177, texts.birthDate, kAlignLeft);
    Shadowed(465, 187, career.birthDate, kAlignRight);
    Shadowed(310, 197, texts.birthPlace, kAlignLeft);
    Shadowed(465, 207, career.birthPlace, kAlignRight);

    SetTextFont(GetMenuFont(MenuFont::Menu18));
    DrawColorTextClipped(308, 130, kNameColour, profile.ShownName().c_str(), kAlignLeft);

    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    DrawColorTextClipped(210, 240, kHeadingColour, texts.career, kAlignLeft);
    DrawColorTextClipped(600, 240, kHeadingColour, Terminated(profile.infoText).c_str(),
                         kAlignRight);

    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // Seven values in the order of texts.careerRows; the first Grand Prix is text and the rest are
    // numbers.
    const std::array<std::string, 7> values = {std::to_string(career.firstRaceYear),
                                               std::to_string(career.worldTitles),
                                               career.firstGrandPrix,
                                               std::to_string(career.grandPrixWins),
                                               std::to_string(career.fastestLaps),
                                               std::to_string(career.polePositions),
                                               std::to_string(career.podiums)};
    for (size_t row = 0; row < values.size(); ++row)
    {
        // Rows are 18 px apart, each value one pixel below its caption, whose x follows the
        // slanted kCareerCaptionX.
        const auto y = static_cast<int32_t>(18 * row);
        Shadowed(kCareerCaptionX[row], 270 + y, texts.careerRows[row], kAlignLeft);
        Shadowed(kCareerValueX, 271 + y, values[row], kAlignRight);
    }
}
