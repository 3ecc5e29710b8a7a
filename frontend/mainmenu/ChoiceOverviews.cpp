/*
 * Builds, opens and draws the rider and circuit overview screens. BuildOverviewTiles must run
 * first: it resets both panels, places every tile and links all circuit tiles into the circuit
 * panel. The rider panel's list is rebuilt on each OpenRiderOverview with only as many tiles as
 * the class has riders. Opening loads the class riders from the settings and sets the background.
 * Drawing walks the tiles, colours the one under the pointer differently and ends with the chosen
 * rider's name. Tile lookups compare addresses against the tile arrays.
 */
#include "frontend/mainmenu/ChoiceOverviews.h"

#include <cstring>
#include <string>

#include "app/game/CurrentRace.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "race/RaceContext.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/OverviewTiles.h"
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

// The name need not end in a zero: strnlen stops at the array's 16 characters, so a full array
// yields all 16.
std::string NameLine(const std::array<char, 16>& name)
{
    return std::string(name.data(), strnlen(name.data(), name.size()));
}
}  // namespace

using main_menu::kHeadlineHeight;
using main_menu::kHeadlineWidth;

void ChoiceOverviews::BuildOverviewTiles()
{
    // Clearing both panels first drops any links left from an earlier build before the tiles are
    // rebuilt.
    riderPanel_ = {};
    circuitPanel_ = {};
    for (size_t rider = 0; rider < riderTiles_.size(); ++rider)
    {
        const ScreenRect tile = RiderTile(static_cast<uint32_t>(rider));
        riderTiles_[rider] = VisibleGadget(tile.left, tile.top, kRiderTileWidth, kRiderTileHeight);
    }
    for (size_t circuit = 0; circuit < circuitTiles_.size(); ++circuit)
    {
        const ScreenRect tile = CircuitTile(static_cast<uint32_t>(circuit));
        circuitTiles_[circuit] =
            VisibleGadget(tile.left, tile.top, kCircuitTileWidth, kCircuitTileHeight);
    }
    // The circuits are a fixed list, so their tiles are linked here; the rider tiles wait until a
    // class is opened.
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
    // bikeClass indexes the three screens directly, so it must be 0, 1 or 2.
    SetMenuBackground(kRiderOverviewScreens[bikeClass]);
    riderPanel_.shown = riderPanel_.active = true;
    // Emptied first, so reopening with another class does not keep the tiles of the previous
    // class.
    riderPanel_.frame.gadgets.head = nullptr;
    // The class's rider count must not exceed the 26 tiles.
    const auto tiles = static_cast<size_t>(RiderCountOfClass(bikeClass));
    for (size_t rider = 0; rider < tiles; ++rider)
    {
        AddGadget(riderPanel_.frame.gadgets, riderTiles_[rider], kGadgetHighlight);
    }
}

void ChoiceOverviews::OpenCircuitOverview()
{
    // The chosen rider's name drawn over this screen comes from the class profiles that this call
    // loads.
    LoadClassRiders();
    SetMenuBackground(kCircuitOverviewScreen);
    circuitPanel_.shown = circuitPanel_.active = true;
}

void ChoiceOverviews::DrawRiderOverview() const
{
    g_menuBackground.Draw();
    // The headline is a row of the headlines bitmap: row 6 starts 6 headline heights down.
    DrawBitmapClipped(context_.headlines, 0, kRiderOverviewHeadline * kHeadlineHeight, 0, 0,
                      kHeadlineWidth, kHeadlineHeight, 1);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (const Gadget* tile = riderPanel_.frame.gadgets.head; tile != nullptr; tile = tile->next)
    {
        // Tiles are linked in rider order from the start of riderTiles_, so a tile's place in the
        // array is its rider's index in g_riderProfiles.
        const auto rider = static_cast<size_t>(tile - riderTiles_.data());
        const RiderProfile& profile = g_riderProfiles[rider];
        DrawNameLines(RiderNameBox(static_cast<uint32_t>(rider)), NameLine(profile.firstName),
                      NameLine(profile.lastName),
                      tile->hover != 0 ? kHoveredTileColour : kTileTextColour);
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
        // The tile's index is taken as the circuit id, so the tile order must match the circuit
        // order.
        const CircuitTitleWords words = CircuitTitle(g_language, static_cast<CircuitId>(circuit));
        // A title with a null second word gets an empty second line.
        DrawNameLines(CircuitNameBox(static_cast<uint32_t>(circuit)), words.first,
                      words.second != nullptr ? words.second : "",
                      tile.hover != 0 ? kHoveredTileColour : kCircuitTextColour);
    }
    DrawChosenRiderName();
}
