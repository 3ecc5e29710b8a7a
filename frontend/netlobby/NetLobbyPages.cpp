/*
 * Runs the network lobby's four menu pages as a state machine keyed by page_. Clicks are routed by
 * page to handlers that step the settings record, drive the lobby and session, and switch pages
 * through ShowPage, which ends all text editing, closes any frame and repaints the whole screen.
 * Keys go to whichever of the three text fields is being edited. Update, called once a frame,
 * blinks the edited field, polls the lobby and falls back to the server or start page when the
 * lobby stops. Every visual change adds its rectangle to both dirty lists, and the portrait
 * texture is loaded on demand and freed in the destructor.
 */
#include "frontend/netlobby/NetLobbyPages.h"

#include <algorithm>
#include <cstdio>

#include "core/game/GameEnums.h"
#include "frontend/netlobby/LobbyPageLayout.h"
#include "frontend/netlobby/LobbySettings.h"
#include "toolkit/MenuBackground.h"

namespace
{
constexpr const char* kServerBackground = "mainmenu/ServerScreen.jpg";
constexpr const char* kPlayerBackground = "mainmenu/ClientScreen.jpg";
constexpr const char* kCalendarBackground = "strecken/uebersicht.jpg";
constexpr const char* kStartBackground = "mainmenu/startscreen.jpg";
// Indexed by the class clamped to 0..2, in the same order as kClassSizes in LoadPortrait.
constexpr std::array<const char*, 3> kOverviewBackgrounds = {
    "mainmenu/overview125.jpg", "mainmenu/overview250.jpg", "mainmenu/overview500.jpg"};

// Server page commands with their own branch in ServerPageCommand; any other number that is not a
// setting step only repaints its row.
constexpr int32_t kEditServerName = 0;
constexpr int32_t kTogglePort = 1;
constexpr int32_t kOpenCalendar = 12;
constexpr int32_t kBack = 13;
constexpr int32_t kStartHosting = 14;
constexpr int32_t kEditServerNameToo = 23;
constexpr int32_t kEditPort = 24;

// These command numbers are cast straight to LobbySetting, so each must stay equal to the enum
// value it steps.
bool IsSettingStep(int32_t command)
{
    return command == 4 || command == 5 || command == 8 || command == 11 ||
           (command >= 15 && command <= 22);
}
}  // namespace

NetLobbyPages::NetLobbyPages(NetLobby& lobby, NetSession& session, MenuState& settings,
                             DirtyRectList& first, DirtyRectList& second)
    : lobby_(lobby), session_(session), settings_(settings), first_(first), second_(second)
{
}

NetLobbyPages::~NetLobbyPages()
{
    // Only a portrait that LoadPortrait actually loaded is freed.
    if (portrait_ != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&portrait_);
    }
}

void NetLobbyPages::OpenServerPage()
{
    host_ = true;
    // Cleared so that a start from an earlier session does not launch the race sequence again.
    sessionStarted_ = false;
    // Refilled from the stored port choice, so text left over from an earlier edit is dropped.
    port_.SetText(PortTextOf(settings_.I32At(MenuState::kNetworkChoiceOffset)));
    // The host's race takes the network class while the session is being set up.
    ApplyClass(MenuState::kNetworkClassOffset);
    ShowPage(kServerPage, kServerBackground);
}

void NetLobbyPages::ApplyClass(size_t offset)
{
    if (applyClass_)
    {
        // Stored classes above 2 are clamped, so a stored 7 reaches the applier as 2; with no
        // applier set, nothing happens.
        applyClass_(std::min<uint32_t>(settings_.U32At(offset), 2));
    }
}

void NetLobbyPages::OpenPlayerPage()
{
    host_ = false;
    sessionStarted_ = false;
    confirmed_ = false;
    // Clearing the list and the chosen index together keeps an old index from pointing into a new
    // search result.
    servers_.clear();
    chosenServer_.reset();
    port_.SetText(PortTextOf(settings_.I32At(MenuState::kNetworkChoiceOffset)));
    ShowPage(kPlayerPage, kPlayerBackground);
}

void NetLobbyPages::ShowPage(int32_t page, const char* background)
{
    // Ending all three edits first keeps a field from taking keys on a page that does not show it.
    serverName_.EndEditing();
    port_.EndEditing();
    playerName_.EndEditing();
    page_ = page;
    // A frame and a rider highlight belong only to the page they were opened on.
    frame_ = PlayerFrame::None;
    hoveredRider_.reset();
    if (page == kPlayerPage)
    {
        // Reloaded on every return to the player page, so a rider picked on the rider choice page
        // shows at once.
        LoadPortrait();
    }
    SetMenuBackground(background);
    RepaintAll();
}

void NetLobbyPages::LoadPortrait()
{
    constexpr std::array<int32_t, 3> kClassSizes = {125, 250, 500};
    const uint32_t bikeClass =
        std::min<uint32_t>(settings_.U32At(MenuState::kNetworkClassOffset), 2);
    const uint32_t rider = settings_.U32At(MenuState::kNetworkRiderChoiceOffset);
    // A rider outside the class's range leaves the previous portrait, or none, in place.
    if (rider >= ::RidersOfClass(static_cast<BikeClass>(bikeClass)))
    {
        return;
    }
    std::array<char, 40> name{};
    // The class picks the size 125, 250 or 500, and the rider is written 1-based with at least two
    // digits; for example class 1 and rider 4 give size 250 and number 05.
    std::snprintf(name.data(), name.size(), "fressen/%dfressen/%.2u.bmp", kClassSizes[bikeClass],
                  rider + 1);
    // The first load creates the texture; later loads reuse it.
    if (portrait_ == nullptr)
    {
        g_renderDevice.LoadMemoryTexture(name.data(), &portrait_);
    }
    else
    {
        g_renderDevice.ReLoadMemoryTexture(name.data(), &portrait_);
    }
}

void NetLobbyPages::Repaint(const ScreenRect& area)
{
    first_.AddRect(area);
    second_.AddRect(area);
}

void NetLobbyPages::RepaintAll()
{
    // The whole 640 by 480 screen.
    Repaint({0, 0, 640, 480});
}

uint32_t NetLobbyPages::RidersOfClass() const
{
    return ::RidersOfClass(static_cast<BikeClass>(
        std::min<uint32_t>(settings_.U32At(MenuState::kNetworkClassOffset), 2)));
}

void NetLobbyPages::Click(int32_t x, int32_t y)
{
    switch (page_)
    {
        case kServerPage:
            ClickServerPage(x, y);
            break;
        case kPlayerPage:
            // While a frame is open, it takes the click instead of the page under it.
            if (frame_ != PlayerFrame::None)
            {
                ClickChoiceFrame(x, y);
                break;
            }
            ClickPlayerPage(x, y);
            break;
        case kRiderChoicePage:
            ClickRiderChoicePage(x, y);
            break;
        case kCalendarPage:
            ClickCalendarPage(x, y);
            break;
        // Clicks on any other page, such as the start page, are ignored.
        default:
            break;
    }
}

void NetLobbyPages::ClickServerPage(int32_t x, int32_t y)
{
    // The first command whose area contains the point wins, so overlapping areas go to the lower
    // command number.
    for (int32_t command = 0; command < static_cast<int32_t>(kServerCommandCount); ++command)
    {
        if (Contains(ServerCommandArea(command), x, y))
        {
            ServerPageCommand(command);
            return;
        }
    }
}

void NetLobbyPages::ServerPageCommand(int32_t command)
{
    // Read before any change, so the port branch acts on the choice as it was before this click.
    const int32_t portChoice = settings_.I32At(MenuState::kNetworkChoiceOffset);
    if (IsSettingStep(command))
    {
        StepLobbySetting(settings_, static_cast<LobbySetting>(command));
        if (static_cast<LobbySetting>(command) == LobbySetting::BikeClass)
        {
            ApplyClass(MenuState::kNetworkClassOffset);
        }
    }
    else if (command == kEditServerName || command == kEditServerNameToo)
    {
        port_.EndEditing();
        serverName_.BeginEditing(settings_.ServerName());
    }
    else if (command == kTogglePort || command == kEditPort)
    {
        // Automatic port: either command parses the port text, with kAutomaticPort as
        // ParsePortText's second argument. Fixed port: only kTogglePort sets it back to automatic,
        // and kEditPort just opens the field.
        const bool automatic = portChoice == kAutomaticPort;
        if (automatic || command == kTogglePort)
        {
            settings_.SetI32At(
                MenuState::kNetworkChoiceOffset,
                automatic ? ParsePortText(port_.Text(), kAutomaticPort) : kAutomaticPort);
        }
        if (command == kEditPort)
        {
            serverName_.EndEditing();
            port_.BeginEditing(port_.Text());
        }
    }
    else if (command == kOpenCalendar)
    {
        // No row repaint is needed, because ShowPage repaints everything.
        ShowPage(kCalendarPage, kCalendarBackground);
        return;
    }
    else if (command == kBack)
    {
        // The player's own class comes back, and the session is shut down before the start page
        // shows.
        ApplyClass(MenuState::kBikeClassOffset);
        session_.Shutdown();
        ShowPage(kStartPage, kStartBackground);
        return;
    }
    else if (command == kStartHosting)
    {
        StartHosting();
        return;
    }
    // Setting steps, name and port commands, and numbers without a branch repaint only their row.
    Repaint(ServerRowArea(command));
}

void NetLobbyPages::StartHosting()
{
    if (calendarWeather_)
    {
        // Runs before hosting, so the calendar that clients take with the session already carries
        // its weather.
        calendarWeather_(settings_);
    }
    // On failure the server page stays as it is.
    if (lobby_.StartHosting())
    {
        confirmed_ = false;
        // The host's own slot carries the player's name from the start.
        lobby_.SubmitPlayerName();
        ShowPage(kPlayerPage, kPlayerBackground);
    }
}

int32_t NetLobbyPages::KeyInput(uint32_t kind, uint32_t key)
{
    // Only the first field that is editing takes the key, in the order server name, port, player
    // name.
    LobbyTextField* field = serverName_.IsEditing()   ? &serverName_
                            : port_.IsEditing()       ? &port_
                            : playerName_.IsEditing() ? &playerName_
                                                      : nullptr;
    if (field == nullptr)
    {
        // Shift is followed while nothing is edited, for the first letter typed later.
        serverName_.OnKey(kind, key);
        playerName_.OnKey(kind, key);
        return 0;
    }
    // OnKey's result marks an entered value, which commits the port and the player name.
    const bool entered = field->OnKey(kind, key);
    if (field == &serverName_)
    {
        // The server name is stored on every key, not only when it is entered.
        settings_.SetServerName(serverName_.Text());
        Repaint(ServerRowArea(kEditServerName));
    }
    else if (field == &port_)
    {
        // The port choice changes only on enter, so a half-typed port never reaches the settings.
        if (entered)
        {
            TakePortText();
        }
        Repaint(ServerRowArea(kEditPort));
    }
    else
    {
        settings_.SetPlayerName(playerName_.Text());
        if (entered)
        {
            TakePlayerName();
        }
        Repaint(kPlayerNameArea);
    }
    // 1 tells the main menu that a field took the key.
    return 1;
}

void NetLobbyPages::TakePortText()
{
    const int32_t previous = settings_.I32At(MenuState::kNetworkChoiceOffset);
    // Text that does not parse keeps the previous choice, because the previous value is passed in
    // as the second argument.
    settings_.SetI32At(MenuState::kNetworkChoiceOffset, ParsePortText(port_.Text(), previous));
    // Rewritten from the stored choice, so the field shows what was kept rather than what was
    // typed.
    port_.SetText(PortTextOf(settings_.I32At(MenuState::kNetworkChoiceOffset)));
}

void NetLobbyPages::TakePlayerName()
{
    // Outside a session the name stays only in the settings record.
    if (session_.IsActive())
    {
        lobby_.SubmitPlayerName();
    }
}

void NetLobbyPages::Update(uint32_t frameCounter)
{
    // True whenever bit 6 differs from the last call, which happens every 64 frames; going from 63
    // to 64 gives 0x7F, and its 0x40 bit is set.
    const bool blinked = ((frameCounter ^ frameCounter_) & 0x40) != 0;
    frameCounter_ = frameCounter;
    if (page_ == kServerPage && blinked)
    {
        if (serverName_.IsEditing())
        {
            Repaint(ServerRowArea(kEditServerName));
        }
        if (port_.IsEditing())
        {
            Repaint(ServerRowArea(kEditPort));
        }
    }
    // Lobby polling happens only on the player and rider choice pages.
    if (page_ != kPlayerPage && page_ != kRiderChoicePage)
    {
        return;
    }
    if (playerName_.IsEditing() && blinked)
    {
        Repaint(kPlayerNameArea);
    }
    if (!session_.IsActive())
    {
        return;  // a client that has not joined yet
    }
    // A false result ends the lobby. The host returns to its server page and a client to the start
    // page.
    if (!lobby_.Update())
    {
        // The host closed the session, dropped this machine, or was lost.
        ApplyClass(MenuState::kBikeClassOffset);
        ShowPage(host_ ? kServerPage : kStartPage, host_ ? kServerBackground : kStartBackground);
        return;
    }
    // A client learns of the start from the session state; the host sets the flag in StartSession.
    if (!host_ && session_.SessionState() == NetSessionState::Running)
    {
        sessionStarted_ = true;
    }
    // Counts are compared against the last seen values, so a client repaints the waiting frame
    // only when something new arrived.
    const uint32_t rosters = session_.RostersReceived();
    const uint32_t riderLists = session_.RiderListsReceived();
    // The host's own list changes with every player that joins, renames or moves.
    if (host_ || rosters != rostersSeen_ || riderLists != riderListsSeen_)
    {
        rostersSeen_ = rosters;
        riderListsSeen_ = riderLists;
        Repaint(kWaitingFrameArea);
    }
}

void NetLobbyPages::ClickPlayerPage(int32_t x, int32_t y)
{
    // The name, rider, list, ride aid and leave branches work both in and out of a session; rider,
    // list and aid changes are locked once the rider is confirmed.
    const bool inSession = session_.IsActive();
    if (Contains(kPlayerNameArea, x, y))
    {
        playerName_.BeginEditing(settings_.PlayerName());
        Repaint(kPlayerNameArea);
    }
    else if (Contains(kRiderChoiceArea, x, y) && !confirmed_)
    {
        // The host hears the name before the rider is chosen.
        if (inSession)
        {
            lobby_.SubmitPlayerName();
        }
        ShowPage(kRiderChoicePage, kOverviewBackgrounds[std::min<uint32_t>(
                                       settings_.U32At(MenuState::kNetworkClassOffset), 2)]);
    }
    else if (Contains(kRiderListArea, x, y) && !confirmed_)
    {
        OpenFrame(PlayerFrame::RiderList);
    }
    else if (Contains(kRideAidArea, x, y) && !confirmed_)
    {
        // Copied into a draft that the frame edits; only its OK writes the draft back.
        for (size_t aid = 0; aid < kRideAidOffsets.size(); ++aid)
        {
            aidSwitches_[aid] = settings_.U8At(kRideAidOffsets[aid]);
        }
        OpenFrame(PlayerFrame::RideAids);
    }
    else if (Contains(kLeaveArea, x, y))
    {
        Leave();
    }
    else if (!inSession)
    {
        // Searching, joining and picking a server are possible only before joining.
        if (Contains(kSearchArea, x, y))
        {
            SearchServers();
        }
        else if (Contains(kJoinArea, x, y))
        {
            JoinChosenServer();
        }
        // A click on a listed server row makes it the chosen one.
        for (size_t row = 0; row < servers_.size(); ++row)
        {
            if (Contains(ServerRowAt(static_cast<uint32_t>(row)), x, y))
            {
                chosenServer_ = row;
                Repaint(kServerFrameArea);
                Repaint(kServerInfoArea);
            }
        }
    }
    else if (Contains(kConfirmArea, x, y))
    {
        ConfirmRider(true);
    }
    else if (Contains(kWithdrawArea, x, y))
    {
        ConfirmRider(false);
    }
    else if (Contains(kStartArea, x, y) && host_ && confirmed_)
    {
        StartSession();
    }
    else if (confirmed_ && Contains(kWaitingFrameArea, x, y))
    {
        // With a confirmed rider, a click on a player row asks the lobby to move there, and the
        // slot is stored only if the lobby accepts.
        for (uint32_t slot = 0; slot < RidersOfClass(); ++slot)
        {
            if (Contains(PlayerRowAt(slot), x, y) && lobby_.ChangeSlot(slot))
            {
                settings_.SetU32At(MenuState::kNetworkSlotOffset, slot);
                Repaint(kWaitingFrameArea);
            }
        }
    }
}

void NetLobbyPages::OpenFrame(PlayerFrame frame)
{
    frame_ = frame;
    // Hover state is tied to the rider areas of the frame that was open before.
    hoveredRider_.reset();
    Repaint(kChoiceFrameArea);
}

// An open frame takes every click until it is closed: a rider chosen from the list, or the
// ride aids' OK, which keeps the switches.
void NetLobbyPages::ClickChoiceFrame(int32_t x, int32_t y)
{
    if (frame_ == PlayerFrame::RiderList)
    {
        // A click outside every rider leaves the list open.
        if (const std::optional<uint32_t> rider = RiderAt(x, y))
        {
            settings_.SetU32At(MenuState::kNetworkRiderChoiceOffset, *rider);
            LoadPortrait();
            frame_ = PlayerFrame::None;
            RepaintAll();
        }
        return;
    }
    for (uint32_t aid = 0; aid < aidSwitches_.size(); ++aid)
    {
        if (Contains(RideAidRowAt(aid), x, y))
        {
            // Each aid row flips its draft switch between 0 and 1.
            aidSwitches_[aid] = aidSwitches_[aid] == 0 ? 1 : 0;
            Repaint(RideAidRowAt(aid));
        }
    }
    // Besides the rows, only OK does anything; it commits all six switches and closes the frame.
    if (Contains(kRideAidOkArea, x, y))
    {
        for (size_t aid = 0; aid < kRideAidOffsets.size(); ++aid)
        {
            settings_.SetU8At(kRideAidOffsets[aid], aidSwitches_[aid]);
        }
        frame_ = PlayerFrame::None;
        RepaintAll();
    }
}

void NetLobbyPages::PointAt(int32_t x, int32_t y)
{
    const std::optional<uint32_t> hovered = RiderAt(x, y);
    // Equal when nothing changed, including both empty, so the screen is repainted only when the
    // highlight moves.
    if (hovered == hoveredRider_)
    {
        return;
    }
    // Repaints the old and the new rider area, so the old highlight is cleared and the new one
    // drawn.
    for (const std::optional<uint32_t>& rider : {hoveredRider_, hovered})
    {
        if (rider)
        {
            Repaint(RiderArea(*rider));
        }
    }
    hoveredRider_ = hovered;
}

std::optional<uint32_t> NetLobbyPages::RiderAt(int32_t x, int32_t y) const
{
    // On other pages or frames no rider matches, so PointAt does nothing there.
    const bool riders =
        page_ == kRiderChoicePage || (page_ == kPlayerPage && frame_ == PlayerFrame::RiderList);
    for (uint32_t rider = 0; riders && rider < RidersOfClass(); ++rider)
    {
        if (Contains(RiderArea(rider), x, y))
        {
            return rider;
        }
    }
    return std::nullopt;
}

ScreenRect NetLobbyPages::RiderArea(uint32_t rider) const
{
    // A grid cell sized for the class's rider count on the rider choice page, and a list row in
    // the rider list frame.
    return page_ == kRiderChoicePage ? RiderCellArea(rider, RidersOfClass())
                                     : RiderListRowAt(rider);
}

void NetLobbyPages::SearchServers()
{
    servers_.clear();
    // Reset before the list is replaced, so no index survives into the new results.
    chosenServer_.reset();
    servers_ = lobby_.SearchServers();
    Repaint(kServerFrameArea);
    Repaint(kServerInfoArea);
}

void NetLobbyPages::JoinChosenServer()
{
    // Also guards an index that the current list no longer covers.
    if (!chosenServer_ || *chosenServer_ >= servers_.size())
    {
        return;
    }
    if (lobby_.JoinServer(servers_[*chosenServer_]))
    {
        confirmed_ = false;
        RepaintAll();
    }
}

void NetLobbyPages::ConfirmRider(bool confirm)
{
    const bool done = confirm ? lobby_.ConfirmRider() : lobby_.WithdrawRider();
    if (done)
    {
        // confirmed_ follows the lobby only on success; the screen is repainted either way.
        confirmed_ = confirm;
    }
    RepaintAll();
}

void NetLobbyPages::StartSession()
{
    // Only the host reaches this, since the start button needs host_.
    if (lobby_.StartSession())
    {
        sessionStarted_ = true;
    }
}

void NetLobbyPages::Leave()
{
    lobby_.Leave();
    ApplyClass(MenuState::kBikeClassOffset);
    confirmed_ = false;
    // The host goes back to its server page so that it can host again; a client leaves the lobby
    // entirely.
    if (host_)
    {
        ShowPage(kServerPage, kServerBackground);
    }
    else
    {
        ShowPage(kStartPage, kStartBackground);
    }
}

void NetLobbyPages::ClickRiderChoicePage(int32_t x, int32_t y)
{
    const uint32_t riders = RidersOfClass();
    for (uint32_t rider = 0; rider < riders; ++rider)
    {
        if (Contains(RiderCellArea(rider, riders), x, y))
        {
            // ShowPage reloads the portrait for the newly chosen rider.
            settings_.SetU32At(MenuState::kNetworkRiderChoiceOffset, rider);
            ShowPage(kPlayerPage, kPlayerBackground);
            return;
        }
    }
}

void NetLobbyPages::ClickCalendarPage(int32_t x, int32_t y)
{
    if (Contains(kCalendarReturnArea, x, y))
    {
        // Leaving the calendar is allowed only while it holds at least one race.
        if (CalendarLength(settings_) > 0)
        {
            ShowPage(kServerPage, kServerBackground);
        }
        return;
    }
    for (uint32_t circuit = 0; circuit < kMaxCalendarRaces; ++circuit)
    {
        if (Contains(CalendarCellArea(circuit), x, y))
        {
            ToggleCalendarCircuit(settings_, circuit);
            // Every later race number moves.
            for (uint32_t other = 0; other < kMaxCalendarRaces; ++other)
            {
                Repaint(CalendarCellArea(other));
            }
            return;
        }
    }
}
