// The pit box's pages drawn over the active repaint list: header, calendar, times and results,
// points and series table, ghost files, the page buttons and the confirmation frame.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "framework/MenuFlag.h"
#include "frontend/pitbox/PitBoxMenu.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/SessionCountdown.h"
#include "race/RaceContext.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/FileRequester.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr int32_t kRowHeight = 21;
constexpr std::array<int32_t, 6> kHeadingX = {48, 184, 192, 288, 385, 480};
constexpr std::array<int32_t, 4> kValueX = {202, 298, 395, 490};
constexpr std::array<int32_t, 5> kStripOffsets = {216, 144, 0, 72, 288};
constexpr std::array<int32_t, 4> kTimesColumnX = {250, 340, 420, 500};
}  // namespace

void PitBoxMenu::Draw()
{
    const bool active = g_renderDevice.IsGlideActive() != 0;
    if (active != glideWasActive_)
    {
        glideWasActive_ = active;
        for (DirtyRectList& list : state_.lists)
        {
            list.Clear();
        }
        state_.MarkAll();
    }
    if (active)
    {
        DrawList(state_.lists[drawnList_]);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        drawnList_ ^= 1;
        DrawList(state_.lists[drawnList_]);
    }
    SetActiveRectList(nullptr);
    for (DirtyRectList& list : state_.lists)
    {
        list.Clear();
    }
}

void PitBoxMenu::DrawList(const DirtyRectList& list)
{
    SetActiveRectList(&list);
    switch (page_)
    {
        case kCalendarPage:
            calendar_.DrawCalendarPage(header_);
            break;
        case kTimesPage:
            DrawTimesPage();
            break;
        case kPointsPage:
            DrawPointsPage(false);
            break;
        case kSeriesPage:
            DrawPointsPage(true);
            break;
        case kCircuitInfoPage:
            CircuitInfoScreen::Draw();
            DrawMenuScene();
            DrawSessionCountdown();
            break;
        case kGhostPage:
            DrawGhostPage();
            break;
        default:
            break;
    }
    if (g_fileRequester.IsOpen())
    {
        g_fileRequester.Draw();
    }
    if (calendar_.Confirmation().visible)
    {
        calendar_.DrawConfirmation(header_);
    }
    DrawPointer(list);
}

void PitBoxMenu::DrawPointer(const DirtyRectList& list)
{
    if (&list != &state_.lists[drawnList_])
    {
        return;
    }
    if (Texture* pointer = GetMenuPicture(MenuPicture::Pointer))
    {
        DrawBitmapClipped(pointer, 0, 0, pointer_.X(), pointer_.Y(), pointer->width,
                          pointer->height, 1);
    }
}

void PitBoxMenu::DrawTimesPage()
{
    header_.DrawHeader(state_, {});
    const bool ghostSession = state_.Mode() == GameMode::GhostRace;
    if (header_.Headline() != nullptr)
    {
        if (ghostSession)
        {
            DrawBitmapClipped(header_.Headline(), 0, 0, 0, 0, 400, 50, 1);
        }
        else
        {
            DrawBitmapClipped(header_.Headline(), 0,
                              kStripOffsets[std::min<uint32_t>(headlineStrip_, 4)], 0, 0, 300, 72,
                              1);
        }
    }
    DrawSessionCountdown();
    if (sliderGadget_.visible != 0 && rowCount_ > visibleRows_)
    {
        DrawSpriteClipped(51, slider_);
    }
    if (showSessionClock_)
    {
        DrawSessionClock();
    }
    if (state_.pageButtons[kClockRateButton].visible != 0)
    {
        char label[8];
        std::snprintf(label, sizeof(label), "x%u", ClockRateOf(state_.clockRateIndex));
        SetTextFont(GetMenuFont(MenuFont::Menu16));
        DrawColorTextClipped(430, 452, pitbox::kTextColour, label, kAlignCentre);
    }
    if (resultsLayout_)
    {
        DrawResultList();
        return;
    }
    const PitBoxTexts& texts = pitbox::Texts();
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (uint32_t tab = 0; tab < tabButtons_.size(); ++tab)
    {
        const Gadget& button = tabButtons_[tab];
        const uint32_t colour = pitbox::CaptionColour(button, tab == sessionTab_);
        DrawColorTextClipped(button.screenX + button.width / 2, button.screenY + 4, colour,
                             std::string(texts.sessionTabs[tab]).c_str(), kAlignCentre);
    }
    for (uint32_t day = 0; day < dayButtons_.size(); ++day)
    {
        const Gadget& button = dayButtons_[day];
        const uint32_t colour = pitbox::CaptionColour(button, day == day_);
        DrawColorTextClipped(button.screenX + button.width / 2, button.screenY + 4, colour,
                             std::string(texts.dayNames[day]).c_str(), kAlignCentre);
    }
    pitbox::Shadowed(20, 152, pitbox::kTextColour, std::string(texts.timesTitles[listKind_]),
                     kAlignLeft);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    DrawColorTextClipped(60, headingY_, pitbox::kTextColour,
                         (listKind_ == 0 ? list_.headings[1] : std::string(texts.lapWord)).c_str(),
                         kAlignLeft);
    for (size_t column = 0; column < 4; ++column)
    {
        DrawColorTextClipped(kTimesColumnX[column], headingY_, pitbox::kTextColour,
                             std::string(texts.timesHeadings[column + 1]).c_str(), kAlignLeft);
    }
    SetExtraClipRect(18, 188, 571, 442);
    for (int32_t shown = 0; shown < visibleRows_; ++shown)
    {
        const size_t index = static_cast<size_t>(scrollRow_ + shown);
        if (index >= list_.rows.size())
        {
            break;
        }
        const ListRow& row = list_.rows[index];
        const int32_t y = 196 + shown * kRowHeight;
        const uint32_t colour = list_.holdsRiders && static_cast<int32_t>(index) == list_.playerRow
                                    ? pitbox::kPlayerColour
                                    : pitbox::kTextColour;
        if (list_.holdsRiders || index > 0)
        {
            char position[16];
            std::snprintf(position, sizeof(position), "%d.",
                          static_cast<int>(index) + (list_.holdsRiders ? 1 : 0));
            DrawColorTextClipped(24, y, colour, position, kAlignLeft);
        }
        DrawColorTextClipped(60, y, colour, row.name.c_str(), kAlignLeft);
        for (size_t column = 0; column < row.columns.size(); ++column)
        {
            DrawColorTextClipped(kTimesColumnX[column], y, colour, row.columns[column].c_str(),
                                 kAlignLeft);
        }
    }
    ClearExtraClipRect();
}

void PitBoxMenu::DrawResultList()
{
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (size_t column = 0; column < list_.headings.size(); ++column)
    {
        // The second heading ends where the lap numbers and the names end.
        pitbox::Shadowed(kHeadingX[column], headingY_, pitbox::kTextColour, list_.headings[column],
                         column == 1 ? kAlignRight : kAlignLeft);
    }
    const bool ghostSession = state_.Mode() == GameMode::GhostRace;
    for (int32_t shown = 0; shown < visibleRows_; ++shown)
    {
        const size_t index = static_cast<size_t>(scrollRow_ + shown);
        if (index >= list_.rows.size())
        {
            break;
        }
        const ListRow& row = list_.rows[index];
        const int32_t y = headingY_ + 19 + shown * kRowHeight;
        char place[16];
        std::snprintf(place, sizeof(place), "%2d", static_cast<int>(index) + 1);
        uint32_t colour = pitbox::kTextColour;
        if (list_.holdsRiders)
        {
            const bool player = static_cast<int32_t>(index) == list_.playerRow;
            colour = player ? pitbox::kPlayerColour : pitbox::kTextColour;
            DrawColorTextClipped(48, y, colour, place, kAlignLeft);
            SetExtraClipRect(54, y - 2, 185, y + kRowHeight);
            DrawColorTextClipped(70, y, colour, row.name.c_str(), kAlignLeft);
            ClearExtraClipRect();
        }
        else
        {
            colour =
                (row.flags & kLapSelected) != 0 ? pitbox::kSelectedColour : pitbox::kTextColour;
            DrawColorTextClipped(48, y, colour, place, kAlignLeft);
            char lap[24];
            if (ghostSession && (row.flags & kLapIsGhost) != 0)
            {
                std::snprintf(lap, sizeof(lap), "Ghost %2d", row.rider);
            }
            else
            {
                std::snprintf(lap, sizeof(lap), "%2d", row.rider);
            }
            DrawColorTextClipped(184, y, colour, lap, kAlignRight);
        }
        for (size_t column = 0; column < row.columns.size(); ++column)
        {
            DrawColorTextClipped(kValueX[column], y, colour, row.columns[column].c_str(),
                                 kAlignLeft);
        }
    }
    if (!list_.title.empty())
    {
        SetTextFont(GetMenuFont(MenuFont::Menu16));
        pitbox::Shadowed(228, 49, pitbox::kTextColour, list_.title, kAlignLeft);
    }
}

void PitBoxMenu::DrawSessionClock()
{
    RaceContext& race = *state_.context.race;
    const StandingsSession& session = race.standings.Session();
    const GameMode mode = state_.Mode();
    float seconds = session.raceTime;
    if (mode != GameMode::TestRide)
    {
        seconds = std::max(0.0f, race.standings.sessionEndTime - session.raceTime);
    }
    const auto whole = static_cast<int32_t>(std::min(seconds, 5999.0f));
    char clock[16];
    std::snprintf(clock, sizeof(clock), "%2d:%02d", whole / 60, whole % 60);
    // The menu fonts pack a colon into the digits beside it.
    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    DrawColorTextClipped(569, 116, pitbox::kTextColour, clock, kAlignCentre);
    SetTextFont(GetMenuFont(MenuFont::Menu18));
    if (!session.isRace)
    {
        const uint32_t player = race.playerRider.load() % kRiderCount;
        char laps[16];
        if (session.lapLimit)
        {
            std::snprintf(laps, sizeof(laps), "%d/12",
                          static_cast<int>(race.bikes[player].lapsStarted));
        }
        else
        {
            std::snprintf(laps, sizeof(laps), "%d",
                          static_cast<int>(race.bikes[player].lapsStarted));
        }
        DrawColorTextClipped(569, 134, pitbox::kTextColour, laps, kAlignCentre);
    }
}

void PitBoxMenu::DrawPointsPage(bool series)
{
    header_.DrawHeader(state_, {});
    const MenuState& settings = *state_.context.settings;
    const PitBoxTexts& texts = pitbox::Texts();
    const size_t seriesCount = SeriesCircuitCount(settings);
    const int32_t columnWidth = series ? SeriesColumnWidth(seriesCount) : 36;
    const size_t circuits = series ? seriesCount : kLastChampionshipRound + 1;
    const size_t current =
        std::min<size_t>(settings.U32At(MenuState::kCircuitOffset), kCircuitCount - 1);
    const bool seriesOrder = state_.Mode() == GameMode::ChampionshipSeries;
    const auto circuitAt = [&](size_t column)
    {
        if (series || seriesOrder)
        {
            const int8_t entry = settings.I8At(MenuState::kNetworkCircuitsOffset + column);
            return static_cast<size_t>(std::clamp<int32_t>(entry, 0, kCircuitCount - 1));
        }
        return column;
    };
    for (int32_t shown = 0; shown < visibleRows_; ++shown)
    {
        const size_t index = static_cast<size_t>(scrollRow_ + shown);
        if (index >= list_.rows.size())
        {
            break;
        }
        const ListRow& row = list_.rows[index];
        const int32_t y = 110 + shown * 3 * kRowHeight;
        const bool player = static_cast<int32_t>(index) == list_.playerRow;
        const uint32_t colour = player ? pitbox::kPlayerColour : pitbox::kTextColour;
        char place[16];
        std::snprintf(place, sizeof(place), "%02d", static_cast<int>(index) + 1);
        // The name's initial keeps its point only in a font that spaces its glyphs.
        SetTextFont(GetRaceFont(RaceFont::Balmoral));
        DrawColorTextClipped(48, y, colour, place, kAlignLeft);
        DrawColorTextClipped(80, y, colour, row.name.c_str(), kAlignLeft);
        DrawColorTextClipped(563, y, colour, row.columns[0].c_str(), kAlignRight);
        SetTextFont(GetMenuFont(MenuFont::Menu12));
        // The series table follows the session's races, whichever menu shows it.
        const size_t racesRun =
            series
                ? std::min<size_t>(settings.U32At(MenuState::kNetworkRaceIndexOffset) + 1, circuits)
                : current + 1;
        for (size_t column = 0; column < circuits; ++column)
        {
            const size_t circuit = circuitAt(column);
            const int32_t x = 48 + static_cast<int32_t>(column) * columnWidth;
            DrawColorTextClipped(x, y + kRowHeight, pitbox::kDimColour,
                                 std::string(texts.circuitCodes[circuit]).c_str(), kAlignLeft);
            const std::string points =
                column < racesRun ? PlacePointsText(ChampionshipPlace(
                                        settings, static_cast<uint32_t>(row.rider), circuit))
                                  : "-";
            DrawColorTextClipped(x, y + 2 * kRowHeight, colour, points.c_str(), kAlignLeft);
        }
    }
}

void PitBoxMenu::DrawGhostPage()
{
    g_menuBackground.Draw();
    DrawMenuScene();
    const PitBoxTexts& texts = pitbox::Texts();
    if (g_language == Language::English && header_.Headline() != nullptr)
    {
        DrawBitmapClipped(header_.Headline(), 0, 0, 0, 0, 400, 50, 1);
    }
    header_.DrawGadgets(state_, {});
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    pitbox::Shadowed(20, 128, pitbox::kTextColour, std::string(texts.chooseGhost), kAlignLeft);
    pitbox::Shadowed(135, 396, pitbox::kTextColour, std::string(texts.newGhost), kAlignRight);
    RaceContext& race = *state_.context.race;
    pitbox::DrawClassAndCircuit(race, *state_.context.settings, pitbox::DrawRiderNames(race, 52));
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    const std::string& name = race.race.ghostFileName;
    const int32_t width =
        DrawColorTextClipped(158, 396, pitbox::kTextColour, name.c_str(), kAlignLeft);
    if (nameEntry_.IsActive() && cursorBlink_)
    {
        FillRectClipped(159 + width, 403, 159 + width + 8, 407, pitbox::kPlayerColour);
    }
    if (selectedGhost_ >= 0 && selectedGhost_ < static_cast<int32_t>(ghosts_.size()))
    {
        DrawColorTextClipped(158, 112, pitbox::kPlayerColour,
                             ghosts_[static_cast<size_t>(selectedGhost_)].ShownTitle().c_str(),
                             kAlignLeft);
    }
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (int32_t shown = 0; shown < 12; ++shown)
    {
        const int32_t index = ghostScroll_ + shown;
        if (index >= static_cast<int32_t>(ghosts_.size()))
        {
            break;
        }
        const GhostListEntry& entry = ghosts_[static_cast<size_t>(index)];
        const int32_t y = 150 + shown * 19;
        const uint32_t colour =
            index == selectedGhost_ ? pitbox::kPlayerColour : pitbox::kTextColour;
        if (index == selectedGhost_)
        {
            if (header_.Highlight() != nullptr)
            {
                DrawBitmapClipped(header_.Highlight(), 0, 0, 20, y - 2, 600, 18, 0);
            }
            else
            {
                FillRectClipped(20, y - 2, 620, y + 16, 0x503020);
            }
        }
        const auto clipped =
            [&](int32_t left, int32_t right, const std::string& text, int32_t x, int32_t alignment)
        {
            SetExtraClipRect(left, y - 2, right, y + 17);
            DrawColorTextClipped(x, y, colour, text.c_str(), alignment);
            ClearExtraClipRect();
        };
        clipped(20, 210, entry.rider, 24, kAlignLeft);
        clipped(210, 295, entry.difficulty, 210, kAlignLeft);
        clipped(295, 460, entry.circuit, 295, kAlignLeft);
        clipped(460, 532, entry.weather, 460, kAlignLeft);
        SetTextFont(GetMenuFont(MenuFont::Menu12Fixed));
        clipped(533, 620, entry.lapTime, 616, kAlignRight);
        SetTextFont(GetMenuFont(MenuFont::Menu12));
    }
    if (ghostScrollKnob_ > 0)
    {
        SetExtraClipRect(624, 191, 633, 420);
        DrawTextureRectClipped(51, {624, ghostScrollKnob_, 632, ghostScrollKnob_ + 64},
                               TextureArea{}, 255, 0.0f);
        ClearExtraClipRect();
    }
}
