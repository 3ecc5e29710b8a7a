#include "frontend/mainmenu/ChoiceOverviews.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "race/RaceContext.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "view/titles/EventTitles.h"

namespace
{
constexpr const char* kCircuitOverviewScreen = "strecken/uebersicht.jpg";
constexpr std::array<const char*, 3> kRiderOverviewScreens = {
    "MainMenu/overview125.jpg", "MainMenu/overview250.jpg", "MainMenu/overview500.jpg"};
constexpr int32_t kRiderOverviewHeadline = 6;
constexpr int32_t kCircuitOverviewHeadline = 8;
constexpr uint32_t kTileTextColour = 0xFFFFFF;
constexpr uint32_t kHoveredTileColour = 0x00FFFF;
constexpr uint32_t kCircuitTextColour = 0xF0F0F0;
constexpr int32_t kNameBoxWidth = 85;

struct TileRow
{
    int32_t firstTile;
    int32_t count;
    int32_t x;  // of the first tile
    int32_t y;
};
// Six, seven, seven and five riders; the 26th rider of 250 ccm ends the last row.
constexpr std::array<TileRow, 4> kRiderRows = {{
    {0, 6, 92, 107},
    {6, 7, 2, 197},
    {13, 7, 2, 287},
    {20, 6, 92, 377},
}};
constexpr int32_t kRiderTilePitch = 90;
constexpr std::array<TileRow, 4> kCircuitRows = {{
    {0, 5, 59, 102},
    {5, 5, 59, 192},
    {10, 5, 59, 282},
    {15, 3, 173, 372},
}};
constexpr int32_t kCircuitTilePitch = 114;

std::string NameLine(const std::array<char, 16>& name)
{
    return std::string(name.data(), strnlen(name.data(), name.size()));
}
}  // namespace

using main_menu::kHeadlineHeight;
using main_menu::kHeadlineWidth;

void ChoiceOverviews::BuildOverviewTiles()
{
    riderPanel_ = {};
    circuitPanel_ = {};
    for (const TileRow& row : kRiderRows)
    {
        for (int32_t k = 0; k < row.count; ++k)
        {
            riderTiles_[static_cast<size_t>(row.firstTile + k)] =
                VisibleGadget(row.x + kRiderTilePitch * k, row.y, 88, 85);
        }
    }
    for (const TileRow& row : kCircuitRows)
    {
        for (int32_t k = 0; k < row.count; ++k)
        {
            circuitTiles_[static_cast<size_t>(row.firstTile + k)] =
                VisibleGadget(row.x + kCircuitTilePitch * k, row.y, 114, 90);
        }
    }
    for (Gadget& tile : circuitTiles_)
    {
        AddGadget(circuitPanel_.frame.gadgets, tile, kGadgetHighlight);
    }
}

int32_t ChoiceOverviews::RiderOfTile(const Gadget& gadget) const
{
    for (size_t rider = 0; rider < riderTiles_.size(); ++rider)
    {
        if (&gadget == &riderTiles_[rider])
        {
            return static_cast<int32_t>(rider);
        }
    }
    return kNoTile;
}

int32_t ChoiceOverviews::CircuitOfTile(const Gadget& gadget) const
{
    for (size_t circuit = 0; circuit < circuitTiles_.size(); ++circuit)
    {
        if (&gadget == &circuitTiles_[circuit])
        {
            return static_cast<int32_t>(circuit);
        }
    }
    return kNoTile;
}

void ChoiceOverviews::OpenRiderOverview(uint32_t bikeClass)
{
    LoadClassRiders();
    SetMenuBackground(kRiderOverviewScreens[bikeClass]);
    riderPanel_.shown = riderPanel_.active = true;
    riderPanel_.frame.gadgets.head = nullptr;
    const auto tiles = static_cast<size_t>(RiderCountOfClass(bikeClass));
    for (size_t rider = 0; rider < tiles; ++rider)
    {
        AddGadget(riderPanel_.frame.gadgets, riderTiles_[rider], kGadgetHighlight);
    }
}

void ChoiceOverviews::OpenCircuitOverview()
{
    LoadClassRiders();
    SetMenuBackground(kCircuitOverviewScreen);
    circuitPanel_.shown = circuitPanel_.active = true;
}

void ChoiceOverviews::DrawRiderOverview() const
{
    g_menuBackground.Draw();
    DrawBitmapClipped(context_.headlines, 0, kRiderOverviewHeadline * kHeadlineHeight, 0, 0,
                      kHeadlineWidth, kHeadlineHeight, 1);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (const Gadget* tile = riderPanel_.frame.gadgets.head; tile != nullptr; tile = tile->next)
    {
        const auto rider = static_cast<size_t>(tile - riderTiles_.data());
        const RiderProfile& profile = g_riderProfiles[rider];
        // The name box lies at the tile's lower right.
        const int32_t x = tile->screenX + 86;
        const int32_t y = tile->screenY + 57;
        SetExtraClipRect(x - kNameBoxWidth, y, x, y + 26);
        const uint32_t colour = tile->hover != 0 ? kHoveredTileColour : kTileTextColour;
        int32_t line = 0;
        for (const std::string& name : {NameLine(profile.firstName), NameLine(profile.lastName)})
        {
            // A long name shows its start.
            const int32_t width = g_renderDevice.StrLen(name.c_str());
            DrawColorTextClipped(x + std::max(0, width - kNameBoxWidth), y + 12 * line, colour,
                                 name.c_str(), kAlignRight);
            ++line;
        }
        ClearExtraClipRect();
    }
    DrawChosenRiderName();
}

void ChoiceOverviews::DrawCircuitOverview() const
{
    g_menuBackground.Draw();
    DrawBitmapClipped(context_.headlines, 0, kCircuitOverviewHeadline * kHeadlineHeight, 0, 0,
                      kHeadlineWidth, kHeadlineHeight, 1);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (size_t circuit = 0; circuit < circuitTiles_.size(); ++circuit)
    {
        const Gadget& tile = circuitTiles_[circuit];
        const CircuitTitleWords words = CircuitTitle(g_language, static_cast<CircuitId>(circuit));
        const uint32_t colour = tile.hover != 0 ? kHoveredTileColour : kCircuitTextColour;
        const int32_t x = tile.screenX + 109;
        const int32_t y = tile.screenY + 74;
        if (words.second == nullptr || words.second[0] == '\0')
        {
            DrawColorTextClipped(x, y, colour, words.first, kAlignRight);
        }
        else
        {
            DrawColorTextClipped(x, y - 12, colour, words.first, kAlignRight);
            DrawColorTextClipped(x, y, colour, words.second, kAlignRight);
        }
    }
    DrawChosenRiderName();
}
