// The start, rider and circuit pages: the base page every one of them shows (headline with its
// cross-fade, buttons, the rider's name and start number, the pulsing marker), the class
// picture and circuit name in the top right corner, the rider's profile and career, and the
// circuit's picture, conditions and lap records.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "framework/MenuFlag.h"
#include "frontend/MainMenu.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/mainmenu/RiderCareer.h"
#include "race/RaceContext.h"
#include "render/RenderApi.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"
#include "toolkit/NationTables.h"
#include "view/titles/EventTitles.h"

namespace
{
// ShowCircuit repaints from the headline's bottom down to this line.
constexpr int32_t kPageContentBottom = 420;  // below the circuit page's last record row
// The headline fade is drawn as two 256-wide halves, each taken from its own texture slot.
constexpr int32_t kFadeWidth = 512;
constexpr int32_t kFadeHalf = 256;
// The fade textures are 64 rows high; DrawHeadlineFade scales v by kHeadlineHeight / 64 so that
// only the copied headline rows show.
constexpr int32_t kFadeTextureHeight = 64;
// The slot is kFirstFadeSlot + 2 * which + half, so slots 102..105 are used.
constexpr int32_t kFirstFadeSlot = 102;  // previous left and right, new left and right
// Filled once by LoadMarker and drawn by DrawSelectionMarker.
constexpr int32_t kMarkerSlot = 101;
constexpr int32_t kMarkerSize = 32;
// The marker's alpha swings by this much around 192, that is from 144 to 240.
constexpr float kMarkerPulse = 48.0f;

// The class sheet holds one 31-pixel row per class, drawn at y 56; SlideClassPicture repaints
// exactly this band.
constexpr int32_t kClassPictureY = 56;
constexpr int32_t kClassRowHeight = 31;
constexpr int32_t kCircuitNameX = 568;
// The second line is used only for two-word circuit names.
constexpr std::array<int32_t, 2> kCircuitNameY = {56, 72};

constexpr int32_t kOvalX = 22;
constexpr int32_t kOvalY = 113;
constexpr int32_t kOvalWidth = 56;
constexpr int32_t kOvalHeight = 45;
constexpr int32_t kNumberX = 50;
constexpr int32_t kNumberY = 107;

// Colours of 2D text are 0x00BBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kNumberColour = 0x302020;
constexpr uint32_t kNameColour = 0x40D0F8;
constexpr uint32_t kTitleColour = 0xF8E890;
constexpr uint32_t kHeadingColour = 0x60C0F0;

// The career rows' captions slant along the page's box.
constexpr std::array<int32_t, 7> kCareerCaptionX = {188, 180, 189, 203, 224, 252, 289};
// Every career value is right-aligned to this x.
constexpr int32_t kCareerValueX = 595;

// Class name, record time: slanting; holder, nation and year in columns.
constexpr std::array<int32_t, 3> kRecordRowY = {359, 377, 395};
// From row to row, the class name moves 8 pixels right and the time 4 pixels right, following the
// slant.
constexpr std::array<int32_t, 3> kRecordClassX = {182, 190, 198};
constexpr std::array<int32_t, 3> kRecordTimeX = {242, 246, 250};
constexpr int32_t kRecordHolderX = 316;
constexpr int32_t kRecordNationX = 476;
constexpr int32_t kRecordYearX = 520;

// Black one pixel right and down, then white.
void Shadowed(int32_t x, int32_t y, const std::string& text, int32_t alignment,
              uint32_t colour = kWhite)
{
    // The black copy is drawn first so that the coloured text lands on top of it.
    DrawColorTextClipped(x + 1, y + 1, 0x000000, text.c_str(), alignment);
    DrawColorTextClipped(x, y, colour, text.c_str(), alignment);
}

// N comes from the array, so this fits any fixed text field; strnlen stops at N when there is no
// NUL.
template <size_t N>
std::string Terminated(const std::array<char, N>& text)
{
    return std::string(text.data(), strnlen(text.data(), N));
}

// Capped at the last profile, so a rider number stored for a larger class still names an existing
// profile.
const RiderProfile& ChosenProfile()
{
    const auto rider = std::min<size_t>(g_menuState.U32At(MenuState::kPlayerRiderOffset),
                                        g_riderProfiles.size() - 1);
    return g_riderProfiles[rider];
}
}  // namespace

using main_menu::ChosenClass;
using main_menu::kHeadlineHeight;
using main_menu::kHeadlineWidth;
using main_menu::kScreenWidth;
using main_menu::Texts;

// Draws back to front: the background, the start page's animation, then the headline, and the
// buttons and overlays last. The headline fade is added only when list is the one at drawnList_.
void MainMenu::DrawBasePage(const DirtyRectList& list)
{
    g_menuBackground.Draw();
    if (startLayout_)
    {
        animation_.Draw();
    }
    const bool ghost = g_gameMode == GameMode::GhostRace;
    // A ghost race takes its row from ghostHeadlines_ by language; every other mode uses its mode
    // number as the row in headlines_. Example: mode 2 draws the row at y 2 * kHeadlineHeight.
    const int32_t row = ghost ? static_cast<int32_t>(g_language) : static_cast<int32_t>(g_gameMode);
    DrawBitmapClipped(ghost ? ghostHeadlines_ : headlines_, 0, row * kHeadlineHeight, 0, 0,
                      kHeadlineWidth, kHeadlineHeight, 1);
    if (&list == &lists_[drawnList_])
    {
        DrawHeadlineFade();
    }
    DrawGadgetList(mainPanel_.frame.gadgets, pictures_);
    DrawGadgetList(bottomBar_.frame.gadgets, pictures_);
    DrawRiderName();
    DrawSelectionMarker();
    DrawStartNumber();
}

void MainMenu::DrawStartNumber() const
{
    DrawBitmapClipped(oval_, 0, 0, kOvalX, kOvalY, kOvalWidth, kOvalHeight, 1);
    SetTextFont(GetRaceFont(RaceFont::BigDigits));
    // The stored number is zero-based; the oval shows it plus one.
    const std::string number = std::to_string(g_menuState.U32At(MenuState::kRiderNumberOffset) + 1);
    DrawColorTextClipped(kNumberX, kNumberY, kNumberColour, number.c_str(), kAlignCentre);
}

void MainMenu::DrawSelectionMarker() const
{
    // A negative entry, or one past the main buttons, draws no marker.
    if (selectedEntry_ < 0 || selectedEntry_ >= static_cast<int32_t>(kMainButtonCount))
    {
        return;
    }
    const MarkerPosition marker = SelectionMarker(selectedEntry_);
    // sin(5t) repeats about every 1.26 s, so the alpha runs from 144 to 240 and back.
    const int32_t alpha =
        192 - static_cast<int32_t>(std::sin(5.0f * animationTime_) * kMarkerPulse);
    DrawTextureRectClipped(kMarkerSlot,
                           {marker.x, marker.y, marker.x + kMarkerSize, marker.y + kMarkerSize},
                           TextureArea{}, alpha, 0.0f);
}

void MainMenu::LoadMarker()
{
    // The texture is loaded only when the slot is empty, so repeated calls reuse it.
    if (g_renderDevice.GetTexture(kMarkerSlot) == nullptr)
    {
        g_renderDevice.LoadTexture("MainMenu/glow3.tga", kMarkerSlot, 0, 0);
    }
}

// Copies the headline rows of both modes into four 256x64 textures: which 0 holds from and which 1
// holds to, each split into a left and a right half. A ghost race takes its row by language from
// ghostHeadlines_, as in DrawBasePage.
void MainMenu::BuildHeadlineFade(uint32_t from, uint32_t to)
{
    const std::array<uint32_t, 2> modes = {from, to};
    for (size_t which = 0; which < modes.size(); ++which)
    {
        const bool ghost = modes[which] == static_cast<uint32_t>(GameMode::GhostRace);
        Texture* sheet = ghost ? ghostHeadlines_ : headlines_;
        const int32_t row =
            static_cast<int32_t>(ghost ? static_cast<uint32_t>(g_language) : modes[which]);
        for (int32_t half = 0; half < 2; ++half)
        {
            const int32_t slot = kFirstFadeSlot + 2 * static_cast<int32_t>(which) + half;
            Texture* texture = g_renderDevice.GetTexture(slot);
            if (texture == nullptr)
            {
                texture = g_renderDevice.CreateTexture(kFadeHalf, kFadeTextureHeight, slot,
                                                       kTextureFormatRgb565);
            }
            // A half whose texture could not be made is left out.
            if (texture == nullptr)
            {
                continue;
            }
            g_renderDevice.FillBitmap(texture);
            // The copy stops at the sheet's right edge: a right half is what the row has.
            g_renderDevice.CopyBitmap(texture, 0, 0, sheet, half * kFadeHalf, row * kHeadlineHeight,
                                      kFadeHalf, kHeadlineHeight);
            g_renderDevice.DownLoadTexture(texture, 1);
        }
    }
    // Remembers the loaded pair, so StepHeadlineFade rebuilds only when the pair changes.
    fadeModes_ = modes;
}

// Acts only while the shown headline differs from g_gameMode. fadeTime_ is only decreased here,
// and fadeAlpha_ = fadeTime_ * 255, so 0.5 s left gives 127. Once fadeTime_ drops below zero, the
// new mode becomes the shown one and the fade ends.
void MainMenu::StepHeadlineFade(float frameSeconds)
{
    const auto mode = static_cast<uint32_t>(g_gameMode);
    if (shownMode_ == mode)
    {
        return;
    }
    if (fadeModes_ != std::array<uint32_t, 2>{shownMode_, mode})
    {
        BuildHeadlineFade(shownMode_, mode);
    }
    fadeTime_ -= frameSeconds;
    if (fadeTime_ >= 0.0f)
    {
        fadeAlpha_ = static_cast<int32_t>(fadeTime_ * 255.0f);
    }
    else
    {
        shownMode_ = mode;
        fadeAlpha_ = 0;
    }
    // The headline strip is repainted on every step so that each stage of the fade reaches the
    // screen.
    Repaint(0, 0, kFadeWidth, kHeadlineHeight);
}

// Draws the previous headline opaque and the new one over it at alpha 256 - fadeAlpha_. As
// fadeAlpha_ falls from 255 to 0, the new headline goes from nearly clear to opaque. Example:
// fadeAlpha_ 200 gives 56.
void MainMenu::DrawHeadlineFade() const
{
    if (fadeAlpha_ <= 0)
    {
        return;
    }
    const Texture* sheet = headlines_ != nullptr ? headlines_ : ghostHeadlines_;
    // The right half is as wide as the sheet extends beyond 256, kept within 0..256. Example: a
    // 400-wide sheet gives 144, and u runs over 144 / 256 of the texture.
    const int32_t rightWidth =
        std::clamp((sheet != nullptr ? sheet->width : kFadeWidth) - kFadeHalf, 0, kFadeHalf);
    // dv maps only the kHeadlineHeight copied rows of the 64-row texture onto the screen.
    const float rows = static_cast<float>(kHeadlineHeight) / kFadeTextureHeight;
    const std::array<int32_t, 2> alphas = {255, std::min(255, 256 - fadeAlpha_)};
    for (size_t which = 0; which < alphas.size(); ++which)
    {
        const int32_t slot = kFirstFadeSlot + 2 * static_cast<int32_t>(which);
        DrawTextureRectClipped(slot, {0, 0, kFadeHalf, kHeadlineHeight},
                               {.u = 0.0f, .v = 0.0f, .du = 1.0f, .dv = rows}, alphas[which], 0.0f);
        DrawTextureRectClipped(
            slot + 1, {kFadeHalf, 0, kFadeHalf + rightWidth, kHeadlineHeight},
            {.u = 0.0f, .v = 0.0f, .du = static_cast<float>(rightWidth) / kFadeHalf, .dv = rows},
            alphas[which], 0.0f);
    }
}

// Repaints the band from the smaller of the old and new x to the larger plus the picture's width.
// That band covers both where the picture was and where it is now.
void MainMenu::SlideClassPicture(uint32_t ms)
{
    if (!classSlide_.IsRunning())
    {
        return;
    }
    const int32_t oldX = classSlide_.X();
    classSlide_.Step(ms, ChosenClass());
    const Texture* picture = GetMenuPicture(MenuPicture::ClassPicture);
    const int32_t width = picture != nullptr ? picture->width : 0;
    Repaint(std::min(oldX, classSlide_.X()), kClassPictureY,
            std::max(oldX, classSlide_.X()) + width, kClassPictureY + kClassRowHeight);
}

void MainMenu::DrawCircuitNameBox() const
{
    Texture* picture = GetMenuPicture(MenuPicture::ClassPicture);
    if (picture != nullptr)
    {
        // The row is chosen by classSlide_.ShownClass() times 31 and drawn at the slide's current
        // x.
        DrawBitmapClipped(picture, 0,
                          static_cast<int32_t>(classSlide_.ShownClass()) * kClassRowHeight,
                          classSlide_.X(), kClassPictureY, picture->width, kClassRowHeight, 1);
    }
    // Capped at the last circuit, so any stored value names a circuit.
    const auto circuit = static_cast<CircuitId>(
        std::min<uint32_t>(g_menuState.U32At(MenuState::kCircuitOffset), kCircuitCount - 1));
    const CircuitTitleWords words = CircuitTitle(g_language, circuit);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    const bool twoWords = words.second != nullptr && words.second[0] != '\0';
    Shadowed(kCircuitNameX, kCircuitNameY[0], words.first, kAlignCentre);
    if (twoWords)
    {
        Shadowed(kCircuitNameX, kCircuitNameY[1], words.second, kAlignCentre);
    }
}

void MainMenu::DrawRiderPage() const
{
    const MainMenuTexts& texts = Texts();
    const RiderProfile& profile = ChosenProfile();
    // The career is read anew from the profile on every draw.
    const RiderCareer career = ReadRiderCareer(profile);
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
    // The order must match texts.careerRows and kCareerCaptionX: first race year, world titles,
    // first Grand Prix, wins, fastest laps, poles, podiums.
    const std::array<std::string, 7> values = {std::to_string(career.firstRaceYear),
                                               std::to_string(career.worldTitles),
                                               career.firstGrandPrix,
                                               std::to_string(career.grandPrixWins),
                                               std::to_string(career.fastestLaps),
                                               std::to_string(career.polePositions),
                                               std::to_string(career.podiums)};
    for (size_t row = 0; row < values.size(); ++row)
    {
        // Rows are 18 pixels apart, and each value sits one pixel lower than its caption.
        const auto y = static_cast<int32_t>(18 * row);
        Shadowed(kCareerCaptionX[row], 270 + y, texts.careerRows[row], kAlignLeft);
        Shadowed(kCareerValueX, 271 + y, values[row], kAlignRight);
    }
}

// Prepares the circuit page. It syncs g_circuitIndex, stores the grip class for DrawCircuitPage,
// formats the text lines, loads the circuit picture, sets the flag and repaints everything under
// the headline. DrawCircuitPage only reads what this stores, so this must run again whenever the
// circuit or the temperature changes.
void MainMenu::ShowCircuit()
{
    const uint32_t circuit =
        std::min<uint32_t>(g_menuState.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    g_circuitIndex = static_cast<CircuitId>(circuit);
    const CircuitTextRecord& record = CircuitTexts()[circuit];
    g_menuState.SetU32At(MenuState::kGripCopyOffset,
                         static_cast<uint32_t>(std::clamp(record.gripClass, 0, 2)));
    circuitLines_ = FormatCircuitPage(
        record, g_menuState.U8At(MenuState::kSessionTemperatureOffset), recordHolders_);
    const std::string picture =
        std::string("strecken/") + CircuitInfoScreen::PictureName(static_cast<int32_t>(circuit));
    // The first call creates the picture's texture; later calls reload into the same one.
    if (circuitPicture_ == nullptr)
    {
        g_renderDevice.LoadMemoryTexture(picture.c_str(), &circuitPicture_);
    }
    else
    {
        g_renderDevice.ReLoadMemoryTexture(picture.c_str(), &circuitPicture_);
    }
    g_menuFlag.ShowNationOf(circuit);
    Repaint(0, kHeadlineHeight, kScreenWidth, kPageContentBottom);
}

void MainMenu::DrawCircuitPage() const
{
    const MainMenuTexts& texts = Texts();
    const size_t circuit =
        std::min<size_t>(g_menuState.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    const CircuitTextRecord& record = CircuitTexts()[circuit];
    DrawBitmapClipped(circuitPicture_, 0, 0, 396, 117, 244, 219, 0);

    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // A title missing for this language is shown as empty text.
    const char* title = record.titles[static_cast<size_t>(g_language)];
    Shadowed(267, 125, title != nullptr ? title : "", kAlignLeft, kTitleColour);
    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    DrawColorTextClipped(275, 143, kWhite, record.grandPrixName ? record.grandPrixName : "",
                         kAlignLeft);
    DrawColorTextClipped(270, 160, kWhite,
                         record.grandPrixSecondLine ? record.grandPrixSecondLine : "", kAlignLeft);

    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // The weather is capped at 2 so it stays within texts.weathers.
    const uint8_t weather = std::min<uint8_t>(g_menuState.U8At(MenuState::kWeatherOffset), 2);
    Shadowed(174, 252, texts.weather, kAlignLeft);
    Shadowed(300, 252, texts.weathers[weather], kAlignLeft);
    Shadowed(166, 270, texts.temperature, kAlignLeft);
    Shadowed(300, 270, circuitLines_.temperature, kAlignLeft);
    Shadowed(162, 288, texts.length, kAlignLeft);
    Shadowed(300, 288, circuitLines_.length, kAlignLeft);
    Shadowed(166, 306, texts.surface, kAlignLeft);
    Shadowed(300, 306,
             texts.grips[std::min<uint32_t>(g_menuState.U32At(MenuState::kGripCopyOffset), 2)],
             kAlignLeft);

    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    DrawColorTextClipped(178, 332, kHeadingColour, texts.lapRecords, kAlignLeft);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // One row per class, each using the class's own slanted x for the name and time, and shared
    // columns for the rest.
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        const CircuitRecordLine& line = circuitLines_.records[bikeClass];
        const int32_t y = kRecordRowY[bikeClass];
        Shadowed(kRecordClassX[bikeClass], y, texts.classes[bikeClass], kAlignLeft);
        Shadowed(kRecordTimeX[bikeClass], y, line.time, kAlignLeft);
        Shadowed(kRecordHolderX, y, line.holder, kAlignLeft);
        Shadowed(kRecordNationX, y, line.nation, kAlignLeft);
        Shadowed(kRecordYearX, y, line.year, kAlignLeft);
    }
}
