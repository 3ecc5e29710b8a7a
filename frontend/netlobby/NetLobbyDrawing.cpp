// The lobby pages' drawing: texts over the page's background picture, in the places the
// pictures were made for.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "core/game/GameEnums.h"
#include "frontend/netlobby/LobbyPageLayout.h"
#include "frontend/netlobby/LobbySettings.h"
#include "frontend/netlobby/LobbyTexts.h"
#include "frontend/netlobby/NetLobbyPages.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/OverviewTiles.h"
#include "view/titles/EventTitles.h"

namespace
{
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kBlue = 0xFF8040;
constexpr uint32_t kGrey = 0x909090;
constexpr uint32_t kButtonFace = 0x8C6450;
constexpr uint32_t kButtonRim = 0xC8A090;
// The server information frame: its lines, and where their values start.
constexpr int32_t kInfoLineHeight = 12;
// Values start 120 pixels right of the frame's left edge, at x 130.
constexpr int32_t kInfoValueColumn = 120;

const LobbyTexts& Texts()
{
    return LobbyTextsFor(g_language);
}

template <typename... Values>
std::string Format(const char* format, Values... values)
{
    // snprintf cuts longer output and ends it with a zero, so at most 95 characters come back.
    std::array<char, 96> text{};
    std::snprintf(text.data(), text.size(), format, values...);
    return text.data();
}

void Text(int32_t x, int32_t y, const std::string& text, uint32_t colour = kWhite,
          int32_t alignment = kAlignLeft)
{
    DrawColorTextClipped(x, y, colour, text.c_str(), alignment);
}

// A button the page's picture does not have: a raised box with its word.
void Button(const ScreenRect& area, const char* word)
{
    // The rim fills the whole box and the face lies one pixel inside it, leaving a one-pixel
    // border.
    FillRectClipped(area.left, area.top, area.right, area.bottom, kButtonRim);
    FillRectClipped(area.left + 1, area.top + 1, area.right - 1, area.bottom - 1, kButtonFace);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // The word is centred across the box, 7 pixels below its top, in the 12 font.
    Text((area.left + area.right) / 2, area.top + 7, word, kWhite, kAlignCentre);
}

const char* Pick(const auto& table, uint32_t index)
{
    // An index past the end of the table picks its last entry: weather index 9 shows the fifth
    // text.
    return table[std::min<size_t>(index, table.size() - 1)];
}

std::vector<std::string> CircuitCodes(const std::array<int8_t, kNetCalendarEntries>& circuits)
{
    std::vector<std::string> codes;
    // Stops at the first entry that is negative or not below kNetCalendarRaces, and after
    // kNetCalendarRaces entries at most.
    for (size_t race = 0; race < kNetCalendarRaces && circuits[race] >= 0 &&
                          circuits[race] < static_cast<int8_t>(kNetCalendarRaces);
         ++race)
    {
        codes.emplace_back(Texts().circuitCodes[static_cast<size_t>(circuits[race])]);
    }
    return codes;
}
}  // namespace

void NetLobbyPages::Draw() const
{
    // Every frame repaints the background first; a page value outside the four cases leaves only
    // the background.
    g_menuBackground.Draw();
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    switch (page_)
    {
        case kServerPage:
            DrawServerPage();
            break;
        case kPlayerPage:
            DrawPlayerPage();
            break;
        case kRiderChoicePage:
            DrawRiderChoicePage();
            break;
        case kCalendarPage:
            DrawCalendarPage();
            break;
        default:
            break;
    }
}

void NetLobbyPages::DrawField(int32_t x, int32_t y, const std::string& text, bool edited) const
{
    // Bit 6 of the frame counter flips every 64 frames, so an edited field's trailing underscore
    // blinks on and off for 64 frames at a time.
    const bool underline = edited && (frameCounter_ & 0x40) != 0;
    Text(x, y, underline ? text + "_" : text);
}

void NetLobbyPages::DrawServerPage() const
{
    const LobbyTexts& texts = Texts();
    const MenuState& s = settings_;
    // These coordinates match kValueX and kRowTop in LobbyPageLayout.cpp, so each value stands in
    // the row its buttons hit: the name at 91, the port at 114.
    DrawField(282, 91, std::string(s.ServerName()), serverName_.IsEditing());
    // While the port is being edited, its typed text shows even when the setting is automatic.
    if (s.I32At(MenuState::kNetworkChoiceOffset) == kAutomaticPort && !port_.IsEditing())
    {
        Text(282, 114, texts.automatic);
    }
    else
    {
        DrawField(282, 114, "0x" + port_.Text(), port_.IsEditing());
    }
    // %.1d prints at least one digit; the laps below use %.2d, which pads 5 to 05.
    Text(335, 138, Format("%.1d", s.U32At(MenuState::kNetworkRiderCountOffset)));
    Text(335, 160, Format("%.1d", s.U32At(MenuState::kNetworkInputDelayOffset)));
    Text(282, 196, Pick(texts.classes, s.U32At(MenuState::kNetworkClassOffset)));
    Text(282, 219, Pick(texts.levels, s.U32At(MenuState::kNetworkLevelOffset)));
    Text(282, 288, Pick(texts.weather, s.U32At(MenuState::kNetworkWeatherChoiceOffset)));
    Text(335, 325, Format("%.2d", s.U32At(MenuState::kNetworkLapsOffset)));
    Text(335, 348, Format("%ds", CountdownSeconds(s.U32At(MenuState::kTimeLimitIndexOffset))));
    Text(282, 371, Pick(texts.gridOrders, s.U32At(MenuState::kNetworkGridOrderOffset)));
    for (uint32_t race = 0; race < CalendarLength(settings_); ++race)
    {
        const int32_t x = 282 + static_cast<int32_t>(race % 9) * 32;
        const int32_t y = 401 + static_cast<int32_t>(race / 9) * 23;
        // CalendarLength ends at the first entry that names no circuit, so each entry read here is
        // a circuit number.
        const char* code = texts.circuitCodes[static_cast<size_t>(CalendarAt(settings_, race))];
        // A black copy one pixel down and right, drawn first, gives the white code a shadow.
        Text(x + 1, y + 1, code, kBlack);
        Text(x, y, code);
    }
}

void NetLobbyPages::DrawCalendarPage() const
{
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (uint32_t circuit = 0; circuit < kMaxCalendarRaces; ++circuit)
    {
        // place counts from 0; the number written is place + 1, so the first race shows 01.
        const std::optional<uint32_t> place = CalendarPlaceOf(settings_, circuit);
        const CircuitTitleWords words = CircuitTitle(g_language, static_cast<CircuitId>(circuit));
        const ScreenRect names = CircuitNameBox(circuit);
        // Circuits in the calendar get yellow names, the rest white.
        DrawNameLines(names, words.first, words.second, place ? kYellow : kWhite);
        if (place)
        {
            // On the name's lower line, at the tile's left, clear of the longest name.
            Text(CalendarCellArea(circuit).left + 6, names.top + 12, Format("%.2d", *place + 1),
                 kYellow);
        }
    }
    Button(kCalendarReturnArea, Texts().back);
}

// The rider under the pointer in yellow, the chosen one in blue, the players' in white, the
// rest in grey.
uint32_t NetLobbyPages::RiderColour(uint32_t rider) const
{
    const auto& players = lobby_.Players();
    // The checks run in order, so the chosen rider under the pointer shows yellow, not blue.
    return hoveredRider_ == rider                                           ? kYellow
           : rider == settings_.U32At(MenuState::kNetworkRiderChoiceOffset) ? kBlue
           : rider < players.size() && players[rider].player                ? kWhite
                                                                            : kGrey;
}

void NetLobbyPages::DrawRiderChoicePage() const
{
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // The count bounds both the loop and RiderCellArea, which gives an empty box past it.
    const uint32_t riders = RidersOfClass();
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        // The name in two lines, split at its first blank.
        const NetName riderName = session_.RiderName(rider);
        const std::string_view name = riderName.View();
        // With no blank, substr(0, npos) keeps the whole name and the second line stays empty.
        const size_t blank = name.find(' ');
        DrawNameLines(RiderCellArea(rider, riders), name.substr(0, blank),
                      blank == std::string_view::npos ? "" : name.substr(blank + 1),
                      RiderColour(rider));
    }
}

void NetLobbyPages::DrawRiderList() const
{
    for (uint32_t rider = 0; rider < RidersOfClass(); ++rider)
    {
        const ScreenRect row = RiderListRowAt(rider);
        Text(row.left, row.top, std::string(session_.RiderName(rider).View()), RiderColour(rider));
    }
}

void NetLobbyPages::DrawRideAids() const
{
    const LobbyTexts& texts = Texts();
    for (uint32_t aid = 0; aid < aidSwitches_.size(); ++aid)
    {
        const ScreenRect row = RideAidRowAt(aid);
        Text(row.left + 4, row.top + 4, texts.rideAids[aid]);
        // A switch value of 0 means on, as for kRideAidOffsets.
        Text(row.right - 4, row.top + 4, aidSwitches_[aid] == 0 ? texts.on : texts.off, kYellow,
             kAlignRight);
    }
    Button(kRideAidOkArea, texts.ok);
}

void NetLobbyPages::DrawPlayerPage() const
{
    const LobbyTexts& texts = Texts();
    DrawField(300, 106, std::string(settings_.PlayerName()), playerName_.IsEditing());
    // The portrait and the name are the chosen rider's, as is the rider list's row.
    const std::string chosenName(
        session_.RiderName(settings_.U32At(MenuState::kNetworkRiderChoiceOffset)).View());
    // Once confirmed, only the name and the waiting frame are drawn; the portrait, the lists and
    // the server frame are left out.
    if (confirmed_)
    {
        // The waiting frame takes the portrait's place.
        Text(300, 152, chosenName);
        DrawWaitingFrame();
        return;
    }
    // Without a loaded portrait, the box stays as the background shows it.
    if (portrait_ != nullptr)
    {
        DrawBitmapClipped(portrait_, 0, 0, kRiderChoiceArea.left, kRiderChoiceArea.top,
                          kRiderChoiceArea.right - kRiderChoiceArea.left,
                          kRiderChoiceArea.bottom - kRiderChoiceArea.top, 0);
    }
    Text(kRiderChoiceArea.right + 8, kRiderChoiceArea.top, chosenName);
    // The summary reads on when at least one of the six switches is 0.
    const bool anyAidOn = std::any_of(kRideAidOffsets.begin(), kRideAidOffsets.end(),
                                      [&](size_t offset) { return settings_.U8At(offset) == 0; });
    Text(300, 302, chosenName);
    Text(300, 340, anyAidOn ? texts.on : texts.off);
    // Only one left-side frame shows at a time: the rider list first, then the ride aids, and the
    // server list only while no session is active.
    if (frame_ == PlayerFrame::RiderList)
    {
        DrawRiderList();
    }
    else if (frame_ == PlayerFrame::RideAids)
    {
        DrawRideAids();
    }
    else if (!session_.IsActive())
    {
        DrawServerFrame();
    }
}

void NetLobbyPages::DrawServerFrame() const
{
    const LobbyTexts& texts = Texts();
    // kAutomaticPort (-1) in the network choice means an automatic port, shown as the automatic
    // word instead of a hex value.
    const bool automatic = settings_.I32At(MenuState::kNetworkChoiceOffset) == kAutomaticPort;
    Text(kServerFrameArea.left + 4, kServerFrameArea.top + 4, texts.portHeading);
    Text(kServerFrameArea.left + 60, kServerFrameArea.top + 4,
         automatic ? std::string(texts.automatic) : "0x" + port_.Text());
    for (size_t row = 0; row < servers_.size(); ++row)
    {
        const ScreenRect area = ServerRowAt(static_cast<uint32_t>(row));
        // chosenServer_ is optional; an empty one equals no row, so no row is yellow.
        const uint32_t colour = chosenServer_ == row ? kYellow : kWhite;
        Text(area.left + 4, area.top, std::string(servers_[row].name.View()), colour);
        Text(area.right - 4, area.top, servers_[row].running ? texts.busy : texts.vacant, colour,
             kAlignRight);
    }
    // The chosen index can outlast a shorter server list, so it is checked against the list's size
    // before use.
    if (chosenServer_ && *chosenServer_ < servers_.size())
    {
        DrawServerInfo(servers_[*chosenServer_]);
    }
}

// In the small font, so that the ten lines and the circuit codes, as many lines of them as
// they take, fit the frame.
void NetLobbyPages::DrawServerInfo(const LobbyServerRow& server) const
{
    const LobbyTexts& texts = Texts();
    const ServerSettings& s = server.settings;
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    const int32_t left = kServerInfoArea.left + 4;
    const int32_t valueX = kServerInfoArea.left + kInfoValueColumn;
    int32_t y = kServerInfoArea.top + 4;
    const std::string name(server.name.View());
    // The port is passed as unsigned to match the %x in serverOnPort.
    Text(left, y, Format(texts.serverOnPort, name.c_str(), static_cast<unsigned>(server.port)));
    const std::array<std::pair<const char*, std::string>, 8> lines = {{
        {texts.status, server.running ? texts.busy : texts.vacant},
        {texts.latency, Format("%d", static_cast<int>(s.inputDelaySetting))},
        {texts.bikeClass, Pick(texts.classes, s.bikeClass)},
        {texts.level, Pick(texts.levels, s.difficulty)},
        {texts.weatherLabel, Pick(texts.weather, s.weather)},
        {texts.laps, Format("%d", static_cast<int>(s.laps))},
        {texts.grid, Pick(texts.gridOrders, s.gridOrder)},
        {texts.riderCount, Format("%d", static_cast<int>(s.riderCount))},
    }};
    for (const auto& [label, value] : lines)
    {
        // y moves down before each line, so the eight lines follow the heading 12 apart and the
        // tracks line comes tenth.
        y += kInfoLineHeight;
        Text(left, y, label);
        Text(valueX, y, value);
    }
    y += kInfoLineHeight;
    Text(left, y, texts.tracks);
    int32_t x = valueX;
    for (const std::string& code : CircuitCodes(server.circuits))
    {
        // Each code's width includes one blank, which spaces the codes apart.
        const int32_t width = g_renderDevice.StrLen((code + " ").c_str());
        // Wraps only after at least one code is on the line, so a code too wide for the frame
        // still draws at the value column.
        if (x > valueX && x + width > kServerInfoArea.right)
        {
            x = valueX;
            y += kInfoLineHeight;
        }
        Text(x, y, code);
        x += width;
    }
}

void NetLobbyPages::DrawWaitingFrame() const
{
    const LobbyTexts& texts = Texts();
    const LobbyRoster& riders = lobby_.Riders();
    for (uint32_t slot = 0; slot < RidersOfClass(); ++slot)
    {
        const ScreenRect row = PlayerRowAt(slot);
        // The host reads the session's peers; a client reads the lobby's player list.
        const bool player = host_ ? session_.PeerState(slot) == NetPeerState::Player
                                  : lobby_.Players()[slot].player;
        const NetName name = host_ ? session_.RiderName(slot) : lobby_.Players()[slot].name;
        // On a client, slots at or past the roster count are never ready.
        const bool ready = host_ ? session_.IsPeerReady(slot)
                                 : slot < riders.count && riders.entries[slot].ready != 0;
        const uint32_t colour = player ? kWhite : kGrey;
        // Slot numbers count from 1 in two digits: slot 0 shows 01:.
        Text(row.left, row.top, Format("%.2d:", static_cast<int>(slot + 1)), colour);
        const char* state = ready ? texts.playerReady : texts.playerBusy;
        // A player's long name stops short of its state.
        const int32_t nameEnd = player ? row.right - g_renderDevice.StrLen(state) - 6 : row.right;
        // Clips the name to end 6 pixels before the state text; clearing the clip afterwards keeps
        // it off later drawing.
        SetExtraClipRect(row.left + 28, row.top, nameEnd, row.bottom + 2);
        Text(row.left + 28, row.top, std::string(name.View()), colour);
        ClearExtraClipRect();
        if (player)
        {
            // Only player slots show a state, right-aligned at the row's end.
            Text(row.right, row.top, state, colour, kAlignRight);
        }
    }
}
