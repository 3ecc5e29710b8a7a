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
            lists_.DrawTimesPage(header_);
            break;
        case kPointsPage:
            lists_.DrawPointsPage(header_, false);
            break;
        case kSeriesPage:
            lists_.DrawPointsPage(header_, true);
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
