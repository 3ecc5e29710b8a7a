// The rider overview (a tile per rider of the class) and the circuit overview (a tile per
// circuit): a click on a tile chooses it and returns to the rider or circuit page.

#include <algorithm>
#include <cstring>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "frontend/MainMenu.h"
#include "frontend/SessionChoices.h"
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
// Background of the circuit overview; one picture serves every class, while the rider overview
// picks one per class.
constexpr const char* kCircuitOverviewScreen = "strecken/uebersicht.jpg";
// Indexed by bike class 0..2; OpenRiderOverview caps the class at 2 before indexing.
constexpr std::array<const char*, 3> kRiderOverviewScreens = {
    "MainMenu/overview125.jpg", "MainMenu/overview250.jpg", "MainMenu/overview500.jpg"};
// Row of the headline sheet drawn at the top of the rider overview, read at y = 6 *
// kHeadlineHeight.
constexpr int32_t kRiderOverviewHeadline = 6;
constexpr int32_t kCircuitOverviewHeadline = 8;
constexpr uint32_t kTileTextColour = 0xFFFFFF;
// A tile's text takes this colour while its gadget reports hover.
constexpr uint32_t kHoveredTileColour = 0x00FFFF;
constexpr uint32_t kCircuitTextColour = 0xF0F0F0;
// Width of the box each rider's two name lines are clipped to and right-aligned in.
constexpr int32_t kNameBoxWidth = 85;

// One row of tiles: tiles firstTile .. firstTile + count - 1 lie at x, x + pitch, x + 2 * pitch
// and so on, all at height y.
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
// Rider tiles are 88 wide, so neighbours leave a 2-pixel gap. Example: the second row starts at x
// 2, so its seventh tile lies at 2 + 90 * 6 = 542.
constexpr int32_t kRiderTilePitch = 90;
// Five, five, five and three circuits. The last row of three starts at 173 so that it is centred
// under the rows of five: both span around x 344.
constexpr std::array<TileRow, 4> kCircuitRows = {{
    {0, 5, 59, 102},
    {5, 5, 59, 192},
    {10, 5, 59, 282},
    {15, 3, 173, 372},
}};
// Circuit tiles are 114 wide, the same as this step, so they touch without a gap.
constexpr int32_t kCircuitTilePitch = 114;

// Name fields are fixed 16-char arrays that may lack a terminator; strnlen stops at the first NUL
// or after 16 chars.
std::string NameLine(const std::array<char, 16>& name)
{
    return std::string(name.data(), strnlen(name.data(), name.size()));
}
}  // namespace

using main_menu::kCircuitScreen;
using main_menu::kHeadlineHeight;
using main_menu::kHeadlineWidth;
using main_menu::kRiderScreen;

// Lays out every rider and circuit tile from the row tables. The rider tiles are only placed here;
// which of them join the rider overview's list depends on the class and is decided in
// OpenRiderOverview. The circuit tiles all join the circuit overview's list at once.
void MainMenu::BuildOverviewTiles()
{
    // Both overview states are reset before the tiles are written, so each build starts from empty
    // gadget lists.
    riderOverview_ = {};
    circuitOverview_ = {};
    for (const TileRow& row : kRiderRows)
    {
        for (int32_t k = 0; k < row.count; ++k)
        {
            // The index is firstTile + k; the rows cover indices 0..25, which is as many tiles as
            // the largest class has riders.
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
    // The list links the array elements themselves. DispatchOverviewTile and DrawRiderOverview
    // rely on this, because they find a tile's index from its address.
    for (Gadget& tile : circuitTiles_)
    {
        AddGadget(circuitOverview_.frame.gadgets, tile, kGadgetHighlight);
    }
}

// Maps a clicked gadget back to its tile by address, not by value, so only the array elements
// themselves match. It returns false when the gadget is none of the tiles.
bool MainMenu::DispatchOverviewTile(const Gadget& gadget)
{
    for (size_t rider = 0; rider < riderTiles_.size(); ++rider)
    {
        if (&gadget == &riderTiles_[rider])
        {
            PickRiderTile(static_cast<int32_t>(rider));
            return true;
        }
    }
    for (size_t circuit = 0; circuit < circuitTiles_.size(); ++circuit)
    {
        if (&gadget == &circuitTiles_[circuit])
        {
            PickCircuitTile(static_cast<int32_t>(circuit));
            return true;
        }
    }
    return false;
}

void MainMenu::LoadClassRiders()
{
    // The stored class is capped at 2, so any stored value yields one of the three classes.
    // g_bikeClass is set before the profiles are loaded.
    g_bikeClass = static_cast<BikeClass>(
        std::min<uint32_t>(g_menuState.U32At(MenuState::kBikeClassOffset), 2));
    g_raceContext.LoadRiderProfiles();
}

void MainMenu::OpenRiderOverview()
{
    mainPanel_.shown = mainPanel_.active = false;
    // Capped at 2 so it stays within kRiderOverviewScreens and the three classes of
    // RiderCountOfClass.
    const uint32_t bikeClass = std::min<uint32_t>(kept_.U32At(MenuState::kBikeClassOffset), 2);
    LoadClassRiders();
    SetMenuBackground(kRiderOverviewScreens[bikeClass]);
    page_ = kRiderOverviewPage;
    preview_.Show(false);
    riderOverview_.shown = riderOverview_.active = true;
    // The tiles of the class: 25, or 26 in the 250 ccm class.
    riderOverview_.frame.gadgets.head = nullptr;
    // The list is rebuilt each time the page opens, so a change of class adds or drops the 26th
    // tile. Example: class 1 gives 26, so tiles 0..25 are listed.
    const auto tiles = static_cast<size_t>(RiderCountOfClass(bikeClass));
    for (size_t rider = 0; rider < tiles; ++rider)
    {
        AddGadget(riderOverview_.frame.gadgets, riderTiles_[rider], kGadgetHighlight);
    }
    UpdateElement(0);
    RepaintAll();
}

void MainMenu::OpenCircuitOverview()
{
    // Unlike the rider overview, the circuit list was filled once in BuildOverviewTiles, so only
    // visibility and the page change here.
    LoadClassRiders();
    SetMenuBackground(kCircuitOverviewScreen);
    page_ = kCircuitOverviewPage;
    circuitOverview_.shown = circuitOverview_.active = true;
    UpdateElement(0);
    mainPanel_.shown = mainPanel_.active = false;
    RepaintAll();
}

void MainMenu::PickRiderTile(int32_t rider)
{
    // The tile index is stored unchanged as the player's rider number.
    g_menuState.SetU32At(MenuState::kPlayerRiderOffset, static_cast<uint32_t>(rider));
    ReturnToRiderPage();
}

// Undoes OpenRiderOverview: it hides the overview, shows the main panel and the preview again, and
// redraws the rider page.
void MainMenu::ReturnToRiderPage()
{
    SetMenuBackground(kRiderScreen);
    riderOverview_.shown = riderOverview_.active = false;
    mainPanel_.shown = mainPanel_.active = true;
    preview_.Show(true);
    ShowRider();
    UpdateElement(kRiderPage);
    page_ = kRiderPage;
    RepaintAll();
}

void MainMenu::PickCircuitTile(int32_t circuit)
{
    // The circuit goes into both g_menuState and g_circuitIndex. The weather is rolled before
    // ReturnToCircuitPage formats the page, so the page shows conditions rolled for this circuit.
    g_menuState.SetU32At(MenuState::kCircuitOffset, static_cast<uint32_t>(circuit));
    g_circuitIndex = static_cast<CircuitId>(circuit);
    RollWeatherConditions(g_menuState);
    ReturnToCircuitPage();
}

void MainMenu::ReturnToCircuitPage()
{
    circuitOverview_.shown = circuitOverview_.active = false;
    ShowCircuit();
    SetMenuBackground(kCircuitScreen);
    UpdateElement(kCircuitPage);
    page_ = kCircuitPage;
    mainPanel_.shown = mainPanel_.active = true;
    RepaintAll();
}

// Used by both overviews to show the chosen rider in the top left. The rider number is capped at
// the last profile, so a number stored for a larger class still names an existing profile.
void MainMenu::DrawRiderName() const
{
    const auto rider = std::min<size_t>(g_menuState.U32At(MenuState::kPlayerRiderOffset),
                                        g_riderProfiles.size() - 1);
    const RiderProfile& profile = g_riderProfiles[rider];
    SetTextFont(GetMenuFont(MenuFont::Menu18));
    DrawColorTextClipped(50, 60, kTileTextColour, profile.ShownName().c_str(), kAlignLeft);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // infoText is a fixed array that may lack a terminator, hence the strnlen bound.
    const std::string third(profile.infoText.data(),
                            strnlen(profile.infoText.data(), profile.infoText.size()));
    DrawColorTextClipped(50, 80, kTileTextColour, third.c_str(), kAlignLeft);
}

void MainMenu::DrawRiderOverview() const
{
    g_menuBackground.Draw();
    DrawBitmapClipped(headlines_, 0, kRiderOverviewHeadline * kHeadlineHeight, 0, 0, kHeadlineWidth,
                      kHeadlineHeight, 1);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (const Gadget* tile = riderOverview_.frame.gadgets.head; tile != nullptr; tile = tile->next)
    {
        // The pointer difference gives the rider index; this holds only because the list links
        // elements of riderTiles_.
        const auto rider = static_cast<size_t>(tile - riderTiles_.data());
        const RiderProfile& profile = g_riderProfiles[rider];
        // The name box lies at the tile's lower right.
        const int32_t x = tile->screenX + 86;
        // The box is 85 wide and 26 high, enough for two 12-pixel lines, and spans x - 85 .. x.
        const int32_t y = tile->screenY + 57;
        // The extra clip keeps long names inside the box; it is cleared after each tile so it
        // never reaches the next one.
        SetExtraClipRect(x - kNameBoxWidth, y, x, y + 26);
        const uint32_t colour = tile->hover != 0 ? kHoveredTileColour : kTileTextColour;
        int32_t line = 0;
        for (const std::string& name : {NameLine(profile.firstName), NameLine(profile.lastName)})
        {
            // A long name shows its start.
            const int32_t width = g_renderDevice.StrLen(name.c_str());
            // Normally the text is right-aligned at x. An overflowing name is shifted right by its
            // overflow, so its start sits at the box's left edge and its end is clipped. Example:
            // width 100 gives x + 15, so the text spans x - 85 .. x + 15 and the last 15 pixels
            // are cut.
            DrawColorTextClipped(x + std::max(0, width - kNameBoxWidth), y + 12 * line, colour,
                                 name.c_str(), kAlignRight);
            ++line;
        }
        ClearExtraClipRect();
    }
    DrawRiderName();
}

void MainMenu::DrawCircuitOverview() const
{
    g_menuBackground.Draw();
    DrawBitmapClipped(headlines_, 0, kCircuitOverviewHeadline * kHeadlineHeight, 0, 0,
                      kHeadlineWidth, kHeadlineHeight, 1);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // Every circuit tile gets its title right-aligned near its lower right corner. A one-word
    // title sits on the bottom line; a two-word title puts its first word 12 pixels higher.
    for (size_t circuit = 0; circuit < circuitTiles_.size(); ++circuit)
    {
        const Gadget& tile = circuitTiles_[circuit];
        const CircuitTitleWords words = CircuitTitle(g_language, static_cast<CircuitId>(circuit));
        const uint32_t colour = tile.hover != 0 ? kHoveredTileColour : kCircuitTextColour;
        const int32_t x = tile.screenX + 109;
        const int32_t y = tile.screenY + 74;
        // A missing or empty second word counts as a one-word title.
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
    DrawRiderName();
}
