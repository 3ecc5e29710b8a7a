// A scripted player of a network race: the game's main routine on the scripted platform in
// the working directory's installation, on the machine's real network. The host hosts a
// session of two races of one lap and 4 riders, the client joins it and turns every switch of
// its ride-aid frame over; both confirm their riders,
// the host starts, both start each race from the pre-race screen, and each player presses Esc
// while the field stands on the grid, which a network race does not take, and again once the
// race has started, which gives the rider to the computer, so that the computer riders race. Once
// back in the menu after the last race the game is ended. What each race left (its circuit and air,
// the weather and temperature its pre-race screen showed, the players' ride aids, the standings
// and the championship table) is written to the result
// file, with what is the player's own: its slot, the other player's name as its standings show
// it, the other players the results mark, and the race options and auto-centre it rode with. A
// client that is to leave backs out of the second race's pre-race screen instead of starting it.
//
// Two players keep their virtual clocks together through a file both map: neither runs more
// than a few milliseconds ahead of the other, as two machines on one network would.
//
// Usage: zarvo_network_player host|client|leaving-client CLOCK_FILE RESULT_FILE

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "frontend/MainMenu.h"
#include "frontend/netlobby/LobbyPageLayout.h"
#include "frontend/netlobby/LobbySettings.h"
#include "frontend/pitbox/PitBoxResults.h"
#include "frontend/settings/MenuStateFile.h"
#include "net/NetSession.h"
#include "platform/VirtualKeys.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "program/GameApp.h"
#include "program/GameWindow.h"
#include "race/RaceContext.h"
#include "tests/program/DrawnTexts.h"
#include "toolkit/MenuBackground.h"

namespace
{
using Kind = PlatformEvent::Kind;
using namespace std::chrono_literals;

constexpr uint64_t kClockSlackMs = 40;
constexpr auto kPartnerSilence = 60s;  // the other player has hung: go on alone
constexpr uint32_t kMenuFrameMs = 100;
constexpr uint32_t kRaceFrameMs = 1000;
constexpr uint32_t kBackstopMs = 900000;
constexpr uint32_t kRiders = 4;
constexpr uint32_t kLaps = 1;

// The session's circuit list, whose races get their weather rolled when the host hosts it.
constexpr std::array<int8_t, 2> kCalendar = {15, 16};
constexpr uint32_t kRolledWeather = 4;

// The two players' virtual clocks, in a file both map.
class SharedClocks
{
public:
    SharedClocks(const char* path, size_t own) : own_(own)
    {
        const int fd = open(path, O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ftruncate(fd, sizeof(Clocks)) != 0)
        {
            std::perror("clock file");
            std::exit(2);
        }
        void* mapped = mmap(nullptr, sizeof(Clocks), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (mapped == MAP_FAILED)
        {
            std::perror("clock file");
            std::exit(2);
        }
        clocks_ = static_cast<Clocks*>(mapped);
    }
    ~SharedClocks() { Publish(UINT64_MAX); }

    void Publish(uint64_t nowMs) { clocks_->ms[own_].store(nowMs); }

    // Holds the caller while it is ahead of the other player.
    void Wait(uint64_t nowMs)
    {
        Publish(nowMs);
        const auto since = std::chrono::steady_clock::now();
        while (nowMs > kClockSlackMs && clocks_->ms[1 - own_].load() < nowMs - kClockSlackMs &&
               std::chrono::steady_clock::now() - since < kPartnerSilence)
        {
            std::this_thread::sleep_for(50us);
        }
    }

private:
    struct Clocks
    {
        std::atomic<uint64_t> ms[2];
    };
    Clocks* clocks_ = nullptr;
    size_t own_;
};

int32_t Middle(int32_t low, int32_t high)
{
    return (low + high) / 2;
}

void ClickAt(ScriptedPlatform& platform, uint32_t ms, int32_t x, int32_t y)
{
    platform.AtTime(ms, {.kind = Kind::MouseMove, .x = x, .y = y});
    platform.AtTime(ms + 80,
                    {.kind = Kind::MouseButton, .button = 1, .pressed = true, .x = x, .y = y});
    platform.AtTime(ms + 160,
                    {.kind = Kind::MouseButton, .button = 1, .pressed = false, .x = x, .y = y});
}

void ClickArea(ScriptedPlatform& platform, uint32_t ms, const ScreenRect& area)
{
    ClickAt(platform, ms, Middle(area.left, area.right), Middle(area.top, area.bottom));
}

// The session's settings, the player's slot and name, before the game reads them. The client's
// circuit list differs from the host's: the session's is the host's.
void WriteSettings(bool host)
{
    g_menuState = MenuState();
    g_menuState.SetU32At(MenuState::kNetworkLapsOffset, kLaps);
    g_menuState.SetU32At(MenuState::kNetworkRiderCountOffset, kRiders);
    g_menuState.SetU32At(MenuState::kNetworkSlotOffset, host ? 0 : 1);
    g_menuState.SetU32At(MenuState::kNetworkRiderChoiceOffset, host ? 0 : 1);
    g_menuState.SetPlayerName(host ? "Hanna Host" : "Carl Client");
    if (host)
    {
        for (size_t race = 0; race < kCalendar.size(); ++race)
        {
            g_menuState.SetI8At(MenuState::kNetworkCircuitsOffset + race, kCalendar[race]);
        }
        g_menuState.SetI8At(MenuState::kNetworkCircuitsOffset + kCalendar.size(), -1);
        g_menuState.SetU32At(MenuState::kNetworkWeatherChoiceOffset, kRolledWeather);
    }
    SaveMenuState();
}

// The pre-race screen's start button (where go was) or its back button, once the screen is up.
void ClickWhenUp(ScriptedPlatform& platform, uint32_t fromMs, bool back)
{
    for (uint32_t ms = fromMs; ms <= fromMs + 8000; ms += 2000)
    {
        ClickAt(platform, ms, back ? 33 : 600, back ? 465 : 460);
    }
}

// The circuit list's races as the session took them: circuit, weather and air.
std::string CalendarRecord()
{
    std::ostringstream out;
    for (size_t race = 0; race < kCalendar.size(); ++race)
    {
        out << "calendar " << race << " circuit "
            << static_cast<int>(g_menuState.I8At(MenuState::kNetworkCircuitsOffset + race))
            << " weather "
            << static_cast<int>(g_menuState.U8At(MenuState::kNetworkWeatherOffset + race))
            << " air "
            << static_cast<int>(g_menuState.U8At(MenuState::kNetworkTemperatureOffset + race))
            << ' ' << static_cast<int>(g_menuState.U8At(MenuState::kNetworkHumidityOffset + race))
            << ' ' << g_menuState.U16At(MenuState::kNetworkPressureOffset + 2 * race) << '\n';
    }
    return out.str();
}

// What a race left: its circuit and air while it ran, what its pre-race screen showed, then its
// standings and the championship table once it was scored.
std::string RaceRecord(uint32_t race, const std::string& conditions, const std::string& shown)
{
    std::ostringstream out;
    out << "race " << race << conditions << "\npre-race screen " << shown << "\nplaces";
    for (uint32_t place = 0; place < kRiderCount; ++place)
    {
        out << ' ' << g_standings.positionTable[place];
    }
    out << '\n';
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        out << "rider " << rider << " time " << g_standings.sessionTimes[rider] << " rank "
            << g_standings.sessionRanks[rider] << " laps";
        for (uint32_t lap = 1; lap <= kLaps; ++lap)
        {
            out << ' ' << g_standings.splitMs[rider][3][lap];
        }
        out << " table";
        for (size_t circuit = 0; circuit < MenuState::kChampionshipCircuits; ++circuit)
        {
            out << ' '
                << static_cast<int>(g_menuState.U8At(MenuState::kChampionshipOffset +
                                                     rider * MenuState::kChampionshipCircuits +
                                                     circuit));
        }
        out << '\n';
    }
    return out.str();
}

std::string RunningConditions()
{
    std::ostringstream out;
    out << " circuit " << static_cast<int>(g_circuitIndex) << " weather "
        << static_cast<int>(g_weather) << " air " << g_raceConditions.airTemperature << ' '
        << g_raceConditions.humidity << ' ' << g_raceConditions.pressureMmHg;
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (g_net.PeerState(slot) != NetPeerState::Player)
        {
            continue;
        }
        const BikeRecord& bike = g_bikes[slot];
        out << "\naids " << slot << " gear " << static_cast<int>(bike.autoGearbox) << " braking "
            << static_cast<int>(bike.furtherAid) << " steering "
            << static_cast<int>(bike.steeringAid);
    }
    return out.str();
}

// What this machine's race shows of the other player and rides with itself: the other player's
// name as the standings show it, the race's option bytes in the settings (auto-centre, ideal
// lines, bend indicator, 0 = on) and the input step's auto-centre.
std::string OwnRaceRecord(uint32_t ownSlot)
{
    std::ostringstream out;
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        if (slot != ownSlot && g_net.PeerState(slot) == NetPeerState::Player)
        {
            out << " other player " << slot << ' ' << g_riderProfiles[slot].ShownName();
        }
    }
    out << " options " << static_cast<int>(g_menuState.U8At(MenuState::kAutoCentreOffset)) << ' '
        << static_cast<int>(g_menuState.U8At(MenuState::kIdealLinesOffset)) << ' '
        << static_cast<int>(g_menuState.U8At(MenuState::kBendIndicatorOffset)) << " auto centre "
        << static_cast<GameWindow*>(MainWindow())->Input().AutoCentre();
    return out.str();
}

// The clicks from the moment the menu is up.
void ScriptLobby(ScriptedPlatform& platform, bool host, uint32_t menuMs)
{
    const auto at = [&](uint32_t ms) { return menuMs + ms; };
    ClickAt(platform, at(500), 600, 460);  // go: the network panel
    if (host)
    {
        ClickAt(platform, at(1500), 300, 174);                 // a new game: the server page
        ClickArea(platform, at(3000), ServerCommandArea(14));  // host it
        ClickArea(platform, at(12000), kConfirmArea);
        ClickArea(platform, at(26000), kStartArea);
    }
    else
    {
        ClickAt(platform, at(1500), 300, 222);  // join a game: the player page
        ClickArea(platform, at(14000), kSearchArea);
        ClickAt(platform, at(20000), 150, kServerRowTop + kServerRowHeight / 2);
        ClickArea(platform, at(21000), kJoinArea);
        // Every ride aid turned over, and kept.
        ClickArea(platform, at(22000), kRideAidArea);
        for (uint32_t aid = 0; aid < kRideAidOffsets.size(); ++aid)
        {
            ClickArea(platform, at(22250 + aid * 250), RideAidRowAt(aid));
        }
        ClickArea(platform, at(23750), kRideAidOkArea);
        ClickArea(platform, at(24000), kConfirmArea);
    }
    ClickWhenUp(platform, at(32000), false);
}

// What the script does as the game goes: the rider leaves each race once it started, the result
// pages after each race run until their countdown moves on, each race's record is kept once it
// is scored (when the session moves on to the next race, or the game ends), the game ends once
// the menu is back after the races, and the frames grow longer in the races.
class RaceScript
{
public:
    RaceScript(ScriptedPlatform& platform, bool host, bool leaving)
        : platform_(platform), host_(host), leaving_(leaving)
    {
    }

    void Step()
    {
        if (!scripted_ && g_mainMenu != nullptr)
        {
            scripted_ = true;
            ScriptLobby(platform_, host_, platform_.NowMs());
        }
        NoteShownWeather();
        const bool racing = g_raceClockOn.load() && g_net.RaceStarted();
        platform_.SetFrameQuantumMs(racing ? kRaceFrameMs : kMenuFrameMs);
        const uint32_t ticks = g_ticksDone.load();
        if (racing)
        {
            if (!racedSinceRecord_)
            {
                // The race's own pre-race screen was the last drawn; the next one may come
                // before its record is kept.
                raceShown_ = shownWeather_;
            }
            racedSinceRecord_ = true;
            ownSlot_ = g_net.OwnSlot();
            conditions_ = RunningConditions();
            ownRace_ = OwnRaceRecord(ownSlot_);
            const uint32_t startTick = g_raceStartTick.load();
            if (!escapedOnGrid_ && ticks > 25 && ticks + 25 < startTick)
            {
                escapedOnGrid_ = true;
                PressEscape();
            }
            if (!retired_ && ticks > startTick + 25)
            {
                retired_ = true;
                ridersKeptOnGrid_ += g_bikes[ownSlot_ % kRiderCount].IsInactive() ? 0 : 1;
                PressEscape();
            }
        }
        raced_ = raced_ || ticks > 0;
        if (raced_ && !racing && g_menuBackground.Name() == "boxenmenu/ergebnisse.jpg")
        {
            LoadedGhost ghost;
            resultsOthers_ = ResultsPitBoxContext(ghost).otherPlayers;
        }
        const uint32_t index = g_menuState.U32At(MenuState::kNetworkRaceIndexOffset);
        if (index > races_.size())
        {
            // Scored, and on to the next race's pre-race screen.
            races_.push_back(RaceRecord(index - 1, conditions_, raceShown_));
            racedSinceRecord_ = false;
            escapedOnGrid_ = false;
            retired_ = false;
            ClickWhenUp(platform_, platform_.NowMs() + 2000, leaving_);
        }
        if (raced_ && !racing && g_mainMenu != nullptr && !quitting_)
        {
            quitting_ = true;
            platform_.Push({.kind = Kind::Quit});
        }
    }

    // Every race's record: the last one's from what it left at the end.
    std::string Records() const
    {
        std::string records;
        for (const std::string& race : races_)
        {
            records += race;
        }
        if (racedSinceRecord_)
        {
            records += RaceRecord(static_cast<uint32_t>(races_.size()), conditions_, raceShown_);
        }
        return records;
    }

    // The menu came back after the races, and the script ended the game there.
    bool EndedInTheMenu() const { return quitting_; }
    // The slot the player raced in, and what its race showed and rode with of its own.
    uint32_t OwnSlot() const { return ownSlot_; }
    std::string OwnRace() const
    {
        return ownRace_ + " results mark " + std::to_string(resultsOthers_);
    }
    // The races whose Esc on the grid left the player's rider racing.
    uint32_t RidersKeptOnGrid() const { return ridersKeptOnGrid_; }

private:
    // The circuit page's weather word and temperature (right-aligned at x 633, y 195 and 212) as
    // the pre-race screen last drew them.
    void NoteShownWeather()
    {
        drawn_.Start();
        std::string word;
        std::string temperature;
        for (const DrawnTexts::Text& text : drawn_.Texts())
        {
            if (text.x == 633 && text.y == 195)
            {
                word = text.text;
            }
            else if (text.x == 633 && text.y == 212)
            {
                temperature = text.text;
            }
        }
        if (!word.empty() && !temperature.empty())
        {
            shownWeather_ = word + ' ' + temperature;
        }
        drawn_.Clear();
    }

    void PressEscape()
    {
        platform_.Push({.kind = Kind::KeyDown, .virtualKey = vk::Escape});
        platform_.Push({.kind = Kind::KeyUp, .virtualKey = vk::Escape});
    }

    ScriptedPlatform& platform_;
    bool host_;
    bool leaving_;
    bool racedSinceRecord_ = false;
    uint32_t ownSlot_ = 0;
    bool scripted_ = false;
    bool escapedOnGrid_ = false;
    bool retired_ = false;
    uint32_t ridersKeptOnGrid_ = 0;
    bool raced_ = false;
    bool quitting_ = false;
    std::string conditions_;
    DrawnTexts drawn_;
    std::string shownWeather_ = "none";
    std::string raceShown_ = "none";
    std::string ownRace_;
    uint32_t resultsOthers_ = 0;
    std::vector<std::string> races_;
};

void WriteResult(const char* path, uint32_t run, const RaceScript& script)
{
    std::ofstream out(path);
    out << "run " << run << "\nmenu after the races " << script.EndedInTheMenu() << "\nown slot "
        << script.OwnSlot() << script.OwnRace() << "\nriders kept on the grid "
        << script.RidersKeptOnGrid() << '\n'
        << CalendarRecord() << script.Records();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s host|client|leaving-client CLOCK_FILE RESULT_FILE\n",
                     argv[0]);
        return 2;
    }
    const bool host = std::strcmp(argv[1], "host") == 0;
    SharedClocks clocks(argv[2], host ? 0 : 1);
    WriteSettings(host);

    ScriptedPlatform platform;
    ScopedPlatform installed(platform);
    platform.SetFrameQuantumMs(kMenuFrameMs);
    platform.LimitCapturedFrames(1);
    platform.AtTime(kBackstopMs, {.kind = Kind::Quit});
    RaceScript script(platform, host, std::strcmp(argv[1], "leaving-client") == 0);
    platform.SetTimeGate(
        [&](uint64_t nowMs)
        {
            script.Step();
            clocks.Wait(nowMs);
        });

    GameApp app;
    const uint32_t run = app.InitInstance();
    clocks.Publish(UINT64_MAX);
    WriteResult(argv[3], run, script);
    return 0;
}
