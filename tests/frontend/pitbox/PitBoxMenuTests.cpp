// The pit box on the game's render library under the scripted platform: pages built from a
// scripted weekend, clicks through the platform's mouse, the frames it presents.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "app/clock/RaceClock.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "core/files/FileSystem.h"
#include "frontend/SessionChoices.h"
#include "frontend/pitbox/PitBoxEntry.h"
#include "frontend/pitbox/PitBoxMenu.h"
#include "frontend/pitbox/PitBoxRaceMenu.h"
#include "frontend/season/ChampionshipTable.h"
#include "frontend/season/WeekendSessions.h"
#include "kit/font/DemoFonts.h"
#include "kit/menu/MenuPictures.h"
#include "kit/menu/MenuPreviewPictures.h"
#include "kit/menu/PitBoxPictures.h"
#include "race/RaceContext.h"
#include "race/laps/LapFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/toolkit/ToolkitScreen.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuFonts.h"

namespace
{
// The player's rider index. It is also the player's bit in the field masks the tests write and the
// index into every per-rider array, so it has to stay below kRiderCount.
constexpr uint32_t kPlayer = 20;

// Fixture over ToolkitScreen, whose window_, platform_ and directory_ carry the scripted events,
// the presented frames and the test files. SetUp mounts the archives and puts the shared race
// globals into a known state. The PitBoxMenu is built only on the first Menu() call, so a test can
// set mode, standings and masks before the menu sees them.
class PitBoxMenuTest : public ToolkitScreen
{
protected:
    void SetUp() override
    {
        OpenScreen();
        // An ASSERT failing inside MountPitBoxArchives returns only from that helper, so SetUp
        // goes on with whatever archives were opened by then.
        MountPitBoxArchives();
        LoadMenuFonts();
        LoadRaceFonts();
        // settings_ is the menu's own MenuState, handed over through PitBoxContext. It starts from
        // a default value, and then its weekend and championship records are cleared.
        settings_ = MenuState{};
        ClearWeekend(settings_);
        ClearChampionship(settings_);
        // Language, the hidden flag and the clock rate are globals that outlive a test, so each
        // test starts from German, a shown menu and rate 1. The goldens not named English are
        // German.
        g_language = Language::German;
        g_pitMenuHidden = 0;
        g_clockRate = 1;
        // Only the fields the pages read are set. Keeping a lap turns the ghost name "GhostFile"
        // into GhostFile0.fhr, and the name-field test edits this same name.
        RaceContext& race = g_raceContext;
        race.playerRider = kPlayer;
        race.current.circuitIndex = CircuitId::Mugello;
        race.race.totalLaps = 3;
        race.race.ghostFileName = "GhostFile";
        // Each rider gets a last name and display names carrying its index, so rider 7 is "Max
        // Fahrer7" and rows in frames differ. snprintf cuts each text to its array's size.
        for (uint32_t rider = 0; rider < kRiderCount; ++rider)
        {
            RiderProfile& profile = race.riderProfiles[rider];
            std::snprintf(profile.firstName.data(), profile.firstName.size(), "Max");
            std::snprintf(profile.lastName.data(), profile.lastName.size(), "Fahrer%u", rider);
            profile.shownName = 0;
            profile.displayNames[0] = profile.displayNames[1] =
                "Max Fahrer" + std::to_string(rider);
            std::snprintf(profile.infoText.data(), profile.infoText.size(), "Werksfahrer");
        }
        RaceStandings& standings = race.standings;
        // splitMs is indexed by rider, row and column. -1 in every cell means no time; RideLaps
        // overwrites it for the riders a test lets ride.
        for (auto& rider : standings.splitMs)
        {
            for (auto& row : rider)
            {
                row.fill(-1);
            }
        }
        // -1 ends the running order, as in the lists 4, kPlayer, 2, -1 the tests write. Every rank
        // starts as still racing; tests then set finished, crashed or not-entered per rider.
        standings.positionTable.fill(-1);
        standings.sessionRanks.fill(session_rank::kRacing);
        standings.sessionOver = 0;
        standings.riderCount = kRiderCount;
        // With 600 s of an 1800 s session gone, the session is still running. The telemetry test
        // moves raceTime to 2000 to pass its end.
        standings.sessionEndTime = 1800.0f;
        standings.Session().raceTime = 600.0f;
        standings.Session().isRace = false;
        for (BikeRecord& bike : race.bikes)
        {
            bike.aiFlags = 0;
            bike.lapsStarted = 1;
        }
    }

    // menu_ goes first, while the archives, background and screen it drew with still exist.
    // ghostRecord may hold ghost_.Record() and g_archivePatch points at patch_, and both members
    // die with the fixture, so the two globals are cleared.
    void TearDown() override
    {
        menu_.reset();
        g_raceContext.race.ghostRecord = nullptr;
        FreeMenuBackground();
        ToolkitScreen::TearDown();
        g_archivePatch = nullptr;
    }

    // The menu archive again with the pit box's pictures and the nation flags, and the patch
    // archive with the ghost page's.
    void MountPitBoxArchives()
    {
        // Fonts and pictures are generated in memory by the kit into two archive writers, the
        // menu's and the patch's.
        kit::DemoArchives archives;
        std::string error;
        ASSERT_TRUE(kit::AddDemoFonts(archives, error)) << error;
        ASSERT_TRUE(kit::AddMenuPictures(archives.menu, error)) << error;
        ASSERT_TRUE(kit::AddPitBoxPictures(archives, error)) << error;
        ASSERT_TRUE(kit::AddMenuFlagsAndPreview(archives.menu, error)) << error;
        // Each writer is built to bytes and written into the test directory under its name. It is
        // then opened back from disk by that name into the member the third element points at,
        // pitMenu_ or patch_.
        for (auto [name, writer, archive] : {std::tuple{"pitmenu.cpr", &archives.menu, &pitMenu_},
                                             std::tuple{"patch.cpr", &archives.patch, &patch_}})
        {
            const std::vector<uint8_t> bytes = writer->Build();
            directory_.WriteFile(name, std::string(bytes.begin(), bytes.end()));
            *archive = std::make_unique<CprArchive>();
            ASSERT_TRUE((*archive)->Open(name, true));
        }
        // These globals point at fixture-owned archives and stay valid only until TearDown. The
        // render device loads its pictures from the menu archive.
        g_archiveMenu = pitMenu_.get();
        g_archivePatch = patch_.get();
        g_renderDevice.SetArchive(g_archiveMenu);
    }

    // The menu reads game mode and session from settings_ at these offsets. The calendar test uses
    // session 3 for Saturday's qualifying, and the race-result tests use 5.
    void Mode(GameMode mode, uint32_t session)
    {
        settings_.SetU32At(MenuState::kGameModeOffset, static_cast<uint32_t>(mode));
        settings_.SetU32At(MenuState::kSessionOffset, session);
    }

    // Built once, on first use, from the global race context, settings_, ghost_ and otherPlayers_.
    // Tests that change otherPlayers_ or the series data reset menu_ before calling this again.
    PitBoxMenu& Menu()
    {
        if (menu_ == nullptr)
        {
            menu_ = std::make_unique<PitBoxMenu>(PitBoxContext{.race = &g_raceContext,
                                                               .settings = &settings_,
                                                               .ghost = &ghost_,
                                                               .otherPlayers = otherPlayers_});
        }
        return *menu_;
    }

    // Pumping the window first hands queued platform events to the menu. The menu then runs one
    // 0.04 s frame and returns its result, 0 while it has none.
    int32_t Step()
    {
        window_.PumpMessages();
        return Menu().Frame(0.04f);
    }

    // Runs frames until the menu gives a result, at most the count.
    int32_t RunUntilResult(int frames)
    {
        // Also called with small counts just to let a page draw a few frames. A result arriving on
        // the last allowed frame is still returned.
        for (int frame = 0; frame < frames; ++frame)
        {
            if (const int32_t result = Step(); result != 0)
            {
                return result;
            }
        }
        return 0;
    }

    // The move gets its own frame, so the menu sees the pointer over the spot before the press.
    // The release also comes in a frame of its own.
    void Click(int x, int y)
    {
        platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = x, .y = y});
        Step();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        Step();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
        Step();
    }

    // The laps with their sectors as the standings keep them: sector 1 in row 1, sector 2 in
    // row 2, and the last, which ends at the start and finish line, in row 0.
    void RideLaps(uint32_t rider, const std::vector<int32_t>& laps)
    {
        // Example for laps {99000, 97000}: row 3 gets 99000 and 97000, row 1 gets 32000 and 32100,
        // row 2 gets 34000 twice, and row 0 the rest, 33000 and 30900. Column 0 ends as each row's
        // best: 30900, 32000, 34000 and, for row 3, 97000.
        auto& rows = g_raceContext.standings.splitMs[rider];
        int32_t best = -1;
        for (size_t lap = 0; lap < laps.size(); ++lap)
        {
            const int32_t ms = laps[lap];
            rows[3][lap + 1] = ms;
            // Sector 1 grows by 100 ms a lap, so the best sectors can come from different laps.
            rows[1][lap + 1] = 32000 + static_cast<int32_t>(lap) * 100;
            rows[2][lap + 1] = 34000;
            rows[0][lap + 1] = ms - rows[1][lap + 1] - rows[2][lap + 1];
            for (size_t row = 0; row < 3; ++row)
            {
                // Column 0 starts at -1 from SetUp, so the first lap's value is taken as it is and
                // later laps only lower it.
                rows[row][0] = rows[row][0] < 0 ? rows[row][lap + 1]
                                                : std::min(rows[row][0], rows[row][lap + 1]);
            }
            best = best < 0 ? ms : std::min(best, ms);
        }
        rows[3][0] = best;
    }

    // The weekend of a Grand Prix at its Saturday: Friday's sessions stored.
    void ScriptWeekend()
    {
        // Five riders are in the field: bits 2, 4, 7, 11 and the player's.
        settings_.SetU32At(MenuState::kFieldMaskOffset,
                           (1u << 2) | (1u << 4) | (1u << 7) | (1u << 11) | (1u << kPlayer));
        const std::vector<std::pair<uint32_t, int32_t>> friday = {
            {2, 101200}, {4, 99870}, {7, 100450}, {11, 103010}, {kPlayer, 100020}};
        // Each rider's sectors add up to its lap: 33000 + 34000 + (lapMs - 65500) = lapMs + 1500
        // in stored session 0, and 32800 + 33900 + (lapMs - 66700) = lapMs in session 1. Rider 4
        // thus has 101370 in the first session and 99870 in the second.
        for (const auto& [rider, lapMs] : friday)
        {
            StoreRiderTimes(settings_, 0, rider,
                            {.lapMs = lapMs + 1500, .sectorMs = {33000, 34000, lapMs - 65500}});
            StoreRiderTimes(settings_, 1, rider,
                            {.lapMs = lapMs, .sectorMs = {32800, 33900, lapMs - 66700}});
        }
        // Each stored session is sorted only after all of its riders are in.
        SortStoredSession(settings_, 0);
        SortStoredSession(settings_, 1);
    }

    // Frames are hashed over the whole screen, with the reference picture beside the test.
    void ExpectPage(const std::string& name, uint64_t hash)
    {
        // The last presented frame is hashed. The assert stops the check when nothing was
        // presented, where size() - 1 would wrap.
        ASSERT_FALSE(platform_.Frames().empty());
        ExpectGolden(name, platform_.Frames().size() - 1, kScreenWidth, kScreenHeight, hash);
    }

    std::unique_ptr<CprArchive> pitMenu_;
    std::unique_ptr<CprArchive> patch_;
    // Kept apart from g_menuState. Tests that need the game's own state copy settings_ into
    // g_menuState and put the old value back at the end.
    MenuState settings_;
    // Filled when OK on the ghost page loads a ghost; g_raceContext.race.ghostRecord then equals
    // its Record().
    LoadedGhost ghost_;
    std::unique_ptr<PitBoxMenu> menu_;
    // One bit per rider for the other human players of a network race, e.g. 1u << 2 for rider 2.
    uint32_t otherPlayers_ = 0;
};

TEST_F(PitBoxMenuTest, CalendarAtSaturdayQualifyingOffersTheRestOfTheWeekend)
{
    // At session 3 only buttons 4 to 6, the sessions still ahead, are enabled. The two Steps draw
    // the page before the click.
    Mode(GameMode::GrandPrix, 3);
    Menu().SetSessionWords(BetweenSessionWords(3));
    Menu().EnterPage(PitBoxMenu::kCalendarPage);
    std::vector<bool> enabled;
    for (uint32_t button = 1; button <= 6; ++button)
    {
        enabled.push_back(Menu().IsCalendarButtonEnabled(button));
    }
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true}));
    Step();
    Step();

    // x = 60 + 2 * 180 + 20 = 440 lies 20 px into the third column of buttons (420..580), and y
    // 220 lies 20 px into the row starting at 200.
    Click(60 + 2 * 180 + 20, 200 + 20);  // Sunday's warm-up
    EXPECT_EQ(RunUntilResult(200), 5);
}

TEST_F(PitBoxMenuTest, TheAbortQuestionEndsTheWeekendOnlyWhenConfirmed)
{
    // A championship with the time limit on. Cancel gives no result, and the question must be
    // asked again. Only OK gives kAbortWeekend, and OK also turns the time limit off in settings_.
    Mode(GameMode::Championship, 0);
    settings_.SetU8At(MenuState::kTimeLimitOnOffset, 1);
    Menu().SetSessionWords(BetweenSessionWords(0));
    Menu().EnterPage(PitBoxMenu::kCalendarPage);
    Step();
    Click(40, 460);  // abort
    EXPECT_TRUE(Menu().IsConfirmationOpen());
    // The frames after each abort click bring the question up before the next click lands on it.
    RunUntilResult(30);
    Click(260, 256);  // cancel
    EXPECT_EQ(RunUntilResult(30), 0);
    Click(40, 460);
    RunUntilResult(30);
    Click(540, 256);  // OK
    EXPECT_EQ(Menu().Result(), PitBoxMenu::kAbortWeekend);
    EXPECT_EQ(settings_.U8At(MenuState::kTimeLimitOnOffset), 0);
}

TEST_F(PitBoxMenuTest, TheClockRateCyclesAndLeavingResetsIt)
{
    Mode(GameMode::GrandPrix, 2);
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 2));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    ASSERT_TRUE(Menu().IsButtonEnabled(kClockRateButton));
    std::vector<uint32_t> rates;
    // Each click doubles the rate, 1 to 2 to 4 to 8, and then wraps to 1. Continue then returns
    // kContinue and puts the global rate back to 1.
    for (int press = 0; press < 5; ++press)
    {
        Click(430, 460);
        rates.push_back(g_clockRate.load());
    }
    EXPECT_EQ(rates, (std::vector<uint32_t>{2, 4, 8, 1, 2}));
    Click(580, 460);  // continue
    EXPECT_EQ(Menu().Result(), PitBoxMenu::kContinue);
    EXPECT_EQ(g_clockRate.load(), 1u);
}

// Put away, the race runs at its own pace; shown again, the button says so.
TEST_F(PitBoxMenuTest, HidingTheMenuTakesBackTheChosenClockRate)
{
    Mode(GameMode::GrandPrix, 2);
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 2));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    // Two clicks take the rate to 4. Hiding drops it to 1, and after Activate(0) the button's
    // index maps to rate 1, so the next click gives 2 and not 8.
    Click(430, 460);
    Click(430, 460);
    ASSERT_EQ(g_clockRate.load(), 4u);
    Click(120, 460);  // hide
    EXPECT_EQ(g_clockRate.load(), 1u);
    Menu().Activate(0);
    EXPECT_EQ(ClockRateOf(Menu().ClockRateIndex()), 1u);
    Click(430, 460);
    EXPECT_EQ(g_clockRate.load(), 2u);
}

TEST_F(PitBoxMenuTest, TelemetryAndContinueFollowTheSession)
{
    Mode(GameMode::TestRide, 0);
    Menu().SetSessionWords(InRaceWords(GameMode::TestRide, 0));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    EXPECT_FALSE(Menu().IsButtonEnabled(kTelemetryButton));  // no lap file yet
    EXPECT_TRUE(Menu().IsButtonEnabled(kContinueButton));

    // A lap file that is there but cannot be read is no lap either.
    directory_.WriteFile("Tempdaten/Daten_Runde1.fhr", "x");
    // The file exists with every permission removed. The unreadable case is checked inside a
    // ScopedOrdinaryUser scope for directory_'s path, and EnterPage runs again so the page looks
    // at the file anew.
    std::filesystem::permissions("Tempdaten/Daten_Runde1.fhr", std::filesystem::perms::none);
    {
        const ScopedOrdinaryUser user(directory_.path());
        Menu().EnterPage(PitBoxMenu::kTimesPage);
        EXPECT_FALSE(Menu().IsButtonEnabled(kTelemetryButton));
    }
    std::filesystem::permissions("Tempdaten/Daten_Runde1.fhr", std::filesystem::perms::owner_read);
    // With the file readable again and raceTime past the session's 1800 s end, telemetry turns on
    // and continue turns off.
    g_raceContext.standings.Session().raceTime = 2000.0f;  // past the session's time
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    EXPECT_TRUE(Menu().IsButtonEnabled(kTelemetryButton));
    EXPECT_FALSE(Menu().IsButtonEnabled(kContinueButton));
    Menu().Leave();
}

TEST_F(PitBoxMenuTest, HidingShowsTheRaceUntilTheMenuIsActivatedAgain)
{
    Mode(GameMode::GrandPrix, 0);
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 0));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    Click(120, 460);  // hide
    EXPECT_EQ(g_pitMenuHidden, 1);
    // While hidden, a Step presents no frame. After Activate(0) clears g_pitMenuHidden, the next
    // Step presents again.
    const size_t presented = platform_.Frames().size();
    Step();
    EXPECT_EQ(platform_.Frames().size(), presented);  // the race draws, not the menu
    Menu().Activate(0);
    EXPECT_EQ(g_pitMenuHidden, 0);
    Step();
    EXPECT_GT(platform_.Frames().size(), presented);
}

// Put away, the menu steps the view forward and back once: from a rider out of the race the
// race view comes back on one that still rides.
TEST_F(PitBoxMenuTest, HidingTheMenuStepsTheViewOntoARiderStillRacing)
{
    RaceContext& race = g_raceContext;
    // SetUp leaves these fields alone, so they are saved here and restored at the end; otherwise
    // later tests would inherit them.
    const CurrentRace current = race.current;
    const uint16_t riders = race.race.riderCount;
    const uint16_t nodes = race.race.nodeCount;
    const auto inRace = race.race.inRace;
    race.race.riderCount = kRiderCount;
    race.race.nodeCount = 10;
    race.race.inRace.fill(0);
    // The running order is 4, player, 2. Riders 4 and 2 are in the race, while the player is out
    // but is the viewed rider, and hiding leaves the view on rider 4.
    race.standings.positionTable = {4, kPlayer, 2, -1};
    for (const auto& [rider, place] : {std::pair{4u, 1}, {kPlayer, 2}, {2u, 3}})
    {
        race.standings.gridOrder[rider] = place;
        race.race.inRace[rider] = rider != kPlayer ? 1 : 0;
        race.bikes[rider].flags = 0;
        race.bikes[rider].aiLineNode = 0;
    }
    race.current.viewedRider = kPlayer;
    Mode(GameMode::GrandPrix, 0);
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 0));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    Click(120, 460);  // hide
    EXPECT_EQ(g_pitMenuHidden, 1);
    EXPECT_EQ(race.current.viewedRider, 4u);
    race.current = current;
    race.race.riderCount = riders;
    race.race.nodeCount = nodes;
    race.race.inRace = inRace;
}

TEST_F(PitBoxMenuTest, TheRaceKeepsItsSceneWhileTheMenuShows)
{
    Mode(GameMode::GrandPrix, 0);
    VectorVars& vars = g_renderDevice.Vars();
    const uint32_t marker = 0x5A5A1234;
    // Byte 40 of the device's VectorVars serves as a marker, written and read by memcpy at that
    // raw offset. While the menu shows, its frames leave the race's value there.
    std::memcpy(reinterpret_cast<uint8_t*>(&vars) + 40, &marker, sizeof(marker));
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 0));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    Step();
    uint32_t seen = 0;
    std::memcpy(&seen, reinterpret_cast<uint8_t*>(&g_renderDevice.Vars()) + 40, sizeof(seen));
    EXPECT_EQ(seen, marker);
    Click(120, 460);  // hide: the race runs and changes its scene
    const uint32_t moved = 0x77;
    // The marker changes while the menu is hidden. After Activate and Leave it still reads 0x77,
    // so the menu does not put back the value it saw when first shown.
    std::memcpy(reinterpret_cast<uint8_t*>(&g_renderDevice.Vars()) + 40, &moved, sizeof(moved));
    Menu().Activate(0);
    Step();
    std::memcpy(&seen, reinterpret_cast<uint8_t*>(&g_renderDevice.Vars()) + 40, sizeof(seen));
    EXPECT_EQ(seen, moved);
    Menu().Leave();
    std::memcpy(&seen, reinterpret_cast<uint8_t*>(&g_renderDevice.Vars()) + 40, sizeof(seen));
    EXPECT_EQ(seen, moved);
}
}  // namespace

namespace
{
// A serialized lap file for the player: 40 samples, marked valid, with times at a third, at two
// thirds, 100 ms before the end and at the lap's end. 97000 gives 32333, 64666, 96900 and 97000 in
// integer division. The same lap time gives the same bytes, which the keep-lap test compares.
std::string ValidLap(int32_t lapMs)
{
    const auto record = std::make_unique<LapRecord>();
    record->sampleCount = 40;
    record->valid = 1;
    record->header = {3, 1, 1, kPlayer, 0, 1013, 21, 55};
    record->times = {lapMs / 3, 2 * lapMs / 3, lapMs - 100, lapMs};
    const std::vector<uint8_t> bytes = StoreLapFile(*record);
    return std::string(bytes.begin(), bytes.end());
}

// Stored ghosts "Ghost10" on, each 0.1 s slower than the one before.
void WriteGhosts(const TestDirectory& directory, int32_t count)
{
    // A count of 3 writes Ghost10.fhr with 90000 ms, Ghost11.fhr with 90100 and Ghost12.fhr with
    // 90200.
    for (int32_t ghost = 0; ghost < count; ++ghost)
    {
        directory.WriteFile("save/ghost/Ghost" + std::to_string(10 + ghost) + ".fhr",
                            ValidLap(90000 + 100 * ghost));
    }
}

TEST_F(PitBoxMenuTest, ALapKeptInOneSessionIsListedLoadedAndDeleted)
{
    Mode(GameMode::GhostRace, 0);
    RideLaps(kPlayer, {99000, 97000});
    directory_.WriteFile("Tempdaten/Daten_Runde1.fhr", ValidLap(99000));
    directory_.WriteFile("Tempdaten/Daten_Runde2.fhr", ValidLap(97000));
    Menu().SetSessionWords(InRaceWords(GameMode::GhostRace, 0));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    ASSERT_EQ(Menu().List().rows.size(), 2u);
    EXPECT_FALSE(Menu().IsButtonEnabled(kKeepGhostButton));

    // The first row, at y 105, holds lap 2 at 97000 ms, so the faster lap is listed first. Keep
    // copies that temp file's bytes into GhostFile0.fhr, named from ghostFileName plus 0.
    Click(300, 105 + 5);  // the fastest lap, lap 2
    ASSERT_TRUE(Menu().IsButtonEnabled(kKeepGhostButton));
    Click(120, 460);  // keep it
    EXPECT_TRUE(files::IsFile("save/ghost/GhostFile0.fhr"));
    EXPECT_EQ(directory_.ReadFile("save/ghost/GhostFile0.fhr"), ValidLap(97000));
    EXPECT_FALSE(Menu().IsButtonEnabled(kKeepGhostButton));  // once per listing
    Menu().Leave();

    // The next session's ghost page.
    menu_.reset();
    Menu().EnterPage(PitBoxMenu::kGhostPage);
    ASSERT_EQ(Menu().Ghosts().size(), 2u);
    EXPECT_EQ(Menu().Ghosts()[1].fileTitle, "GhostFile0");
    EXPECT_EQ(Menu().GhostScrollKnob(), 0);
    EXPECT_FALSE(Menu().IsButtonEnabled(kSetupButton));  // nothing to delete yet
    // Rows are 19 px apart from y 145, so y 169 falls in the second row, index 1.
    Click(100, 145 + 19 + 5);
    EXPECT_EQ(Menu().SelectedGhost(), 1);
    Click(590, 455);  // OK
    EXPECT_EQ(Menu().Result(), PitBoxMenu::kContinue);
    ASSERT_NE(ghost_.Record(), nullptr);
    EXPECT_EQ(g_raceContext.race.ghostRecord, ghost_.Record());
    EXPECT_EQ(ghost_.Record()->times[3], 97000);
    Menu().Leave();

    menu_.reset();
    // Entering the ghost page in a new menu clears ghostRecord first. Deleting the selected row
    // removes its file and leaves only the no-ghost entry, so OK continues without a ghost.
    Menu().EnterPage(PitBoxMenu::kGhostPage);  // listing drops the loaded ghost
    EXPECT_EQ(g_raceContext.race.ghostRecord, nullptr);
    Click(100, 145 + 19 + 5);
    Click(360, 455);  // delete
    EXPECT_EQ(Menu().Ghosts().size(), 1u);
    EXPECT_FALSE(files::Exists("save/ghost/GhostFile0.fhr"));
    EXPECT_FALSE(Menu().IsButtonEnabled(kSetupButton));
    Click(590, 455);  // OK with only riding without a ghost
    EXPECT_EQ(Menu().Result(), PitBoxMenu::kContinue);
    EXPECT_EQ(g_raceContext.race.ghostRecord, nullptr);
}

TEST_F(PitBoxMenuTest, ADamagedGhostStaysOnThePage)
{
    Mode(GameMode::GhostRace, 0);
    // The first 600 bytes are enough for the listing to read the file's head, so the file is
    // listed. OK on it fails to load, returns kStay with no ghost and leaves the clock rate at 1.
    directory_.WriteFile("save/ghost/broken.fhr", ValidLap(90000).substr(0, 600));
    Menu().EnterPage(PitBoxMenu::kGhostPage);
    ASSERT_EQ(Menu().Ghosts().size(), 2u);  // its head reads well
    Click(100, 145 + 19 + 5);
    Click(590, 455);
    EXPECT_EQ(Menu().Result(), PitBoxMenu::kStay);
    EXPECT_EQ(ghost_.Record(), nullptr);
    EXPECT_EQ(g_clockRate.load(), 1u);
}

// Twenty ghosts and the no-ghost entry: more than the twelve rows shown. A scroll arrow held
// steps the choice at once and then every 300 ms, scrolling the list along; the knob follows
// the list and, dragged, scrolls it without changing the choice.
TEST_F(PitBoxMenuTest, TheGhostListStepsWhileAnArrowIsHeldAndScrollsWithItsKnob)
{
    Mode(GameMode::GhostRace, 0);
    WriteGhosts(directory_, 20);
    Menu().EnterPage(PitBoxMenu::kGhostPage);
    // 20 ghosts and the no-ghost entry make 21 entries. With 12 rows shown, 9 can scroll.
    ASSERT_EQ(Menu().Ghosts().size(), 21u);
    EXPECT_EQ(Menu().GhostScrollKnob(), 160);
    // One frame hovers, then the button is held for the given frames. When toY differs from y, the
    // pointer moves there from the first held frame on, which drags. Two frames after the release
    // let the list settle.
    const auto hold = [this](int32_t x, int32_t y, int32_t toY, int frames)
    {
        platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = x, .y = y});
        Step();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        for (int frame = 0; frame < frames; ++frame)
        {
            Step();
            if (toY != y)
            {
                platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = x, .y = toY});
            }
        }
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
        Step();
        Step();
    };
    // With integer division, four rows scrolled give 162 + 4 * 146 / 9 = 162 + 64 = 226, and all
    // nine give 162 + 146 = 308, the track's end. The drag starts 31 px below the knob's top and
    // keeps choice 14. After that the first visible row, at y 150, is entry 9, with the list
    // scrolled by its full 9.
    const struct
    {
        const char* what;
        int32_t x, y, toY;
        int frames;  // of 20 ms
        int32_t selected;
        int32_t knob;
    } steps[] = {
        {"the down arrow held 1 s: four steps", 612, 180, 180, 50, 4, 162},
        // 162 + scroll row x 146 / 9 rows that may scroll
        {"held 3.2 s more: eleven more, the list scrolled by four", 612, 180, 180, 160, 15, 226},
        {"the up arrow clicked once", 612, 160, 160, 1, 14, 226},
        {"the knob dragged to the bottom", 612, 226 + 31, 340, 10, 14, 308},
        {"a row clicked: the knob stays", 100, 145 + 5, 145 + 5, 1, 9, 308},
    };
    for (const auto& step : steps)
    {
        hold(step.x, step.y, step.toY, step.frames);
        EXPECT_EQ(Menu().SelectedGhost(), step.selected) << step.what;
        EXPECT_EQ(Menu().GhostScrollKnob(), step.knob) << step.what;
        // Only the second step matches, with the knob at 226 and the arrow at y 180. The region
        // checked is x 600..639, y 140..429, around the arrows and the track.
        if (step.knob == 226 && step.y == 180)
        {
            // The scroll bar: the knob on the track below the arrows, nothing of it left
            // where it was.
            const std::string name = "pitbox_ghost_scroll_bar";
            EXPECT_TRUE(MatchesGolden(
                name, Frame(platform_.Frames().size() - 1).Region(600, 140, 40, 290),
                0xA2469C4C3CDE2194ull, std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp"));
        }
    }
}

TEST_F(PitBoxMenuTest, TheGhostNameIsTypedInItsField)
{
    Mode(GameMode::GhostRace, 0);
    Menu().EnterPage(PitBoxMenu::kGhostPage);
    // Clicking at y 398 starts editing the name field, and continue stays off meanwhile. Each key
    // goes down and up before one Step.
    Click(300, 398);
    EXPECT_FALSE(Menu().IsButtonEnabled(kContinueButton));
    for (const uint8_t key : {uint8_t{vk::Back}, uint8_t{'X'}, uint8_t{'7'}, uint8_t{vk::Return}})
    {
        platform_.Push({.kind = PlatformEvent::Kind::KeyDown, .virtualKey = key});
        platform_.Push({.kind = PlatformEvent::Kind::KeyUp, .virtualKey = key});
        Step();
    }
    Step();
    // Back removes the last letter of "GhostFile", the X key types a lower-case x and 7 follows.
    // Return ends editing and continue comes back.
    EXPECT_EQ(g_raceContext.race.ghostFileName, "GhostFilx7");
    EXPECT_TRUE(Menu().IsButtonEnabled(kContinueButton));
}

// The abort question's frame lies over the calendar: under it the page shows its background
// alone, with no edge of the session buttons there, above and below the question's buttons.
TEST_F(PitBoxMenuTest, TheAbortQuestionHidesTheCalendarsButtonsUnderIt)
{
    Mode(GameMode::GrandPrix, 3);
    Menu().SetSessionWords(BetweenSessionWords(3));
    Menu().EnterPage(PitBoxMenu::kCalendarPage);
    RunUntilResult(3);
    Click(40, 460);  // abort
    RunUntilResult(30);
    ASSERT_TRUE(Menu().IsConfirmationOpen());
    const FrameView565 frame = Frame(platform_.Frames().size() - 1);
    // Compares two pixels field by field at shifts 11, 5 and 0, allowing a difference of at most 2
    // in each. Any drawn edge between neighbours fails.
    const auto near = [](uint16_t a, uint16_t b)
    {
        for (const int shift : {11, 5, 0})
        {
            if (std::abs(((a >> shift) & 0x3F) - ((b >> shift) & 0x3F)) > 2)
            {
                return false;
            }
        }
        return true;
    };
    // Rows through the calendar's session buttons at x 60..220, 240..400 and 420..580.
    for (const int y : {215, 225, 285, 300})
    {
        // From x 215 to 585 each of the four rows crosses the button edges at 220, 240, 400, 420
        // and 580.
        for (int x = 215; x < 585; ++x)
        {
            ASSERT_TRUE(near(frame.At(x, y), frame.At(x + 1, y))) << x << ", " << y;
        }
    }
}

// Golden frames of the pages of a scripted weekend, in both languages.
TEST_F(PitBoxMenuTest, GoldenCalendarPages)
{
    Mode(GameMode::GrandPrix, 3);
    Menu().SetSessionWords(BetweenSessionWords(3));
    Menu().EnterPage(PitBoxMenu::kCalendarPage);
    RunUntilResult(3);
    ExpectPage("pitbox_calendar", 0xEAC849D6DA3A342Bull);
    // The abort question over the calendar: its words clear of the calendar's, its buttons
    // inside its frame.
    Click(40, 460);
    RunUntilResult(30);
    ExpectPage("pitbox_abort_question", 0xA135ACCCC01FF44Full);
    // English is switched on and the same menu enters the page again; no new menu is built.
    g_language = Language::English;
    Menu().EnterPage(PitBoxMenu::kCalendarPage);
    RunUntilResult(3);
    ExpectPage("pitbox_calendar_english", 0x7BD797326EA2DCE2ull);
}

TEST_F(PitBoxMenuTest, GoldenTimesPageOfSaturdayTraining)
{
    ScriptWeekend();
    Mode(GameMode::GrandPrix, 2);
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        // Riders outside the field mask are marked not entered, so only the five from
        // ScriptWeekend count as entered.
        if ((settings_.U32At(MenuState::kFieldMaskOffset) >> rider & 1u) == 0)
        {
            g_raceContext.standings.sessionRanks[rider] = session_rank::kNotEntered;
        }
    }
    RideLaps(4, {99500, 98900});
    RideLaps(kPlayer, {100100, 99300});
    RideLaps(7, {101000});
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 2));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    RunUntilResult(3);
    ExpectPage("pitbox_times", 0x0440DA9E5C8178DFull);
    Click(80, 100);             // Friday
    // Friday's tab is at x 80 and its second tab at x 30 + 115 + 50 = 195.
    Click(30 + 115 + 50, 128);  // its qualifying
    RunUntilResult(2);
    ExpectPage("pitbox_times_friday_qualifying", 0xA7FDA1D94DB3098Bull);
}

TEST_F(PitBoxMenuTest, GoldenGridTimesAndRaceResultAndPoints)
{
    ScriptWeekend();
    Mode(GameMode::GrandPrix, 1);
    g_raceContext.standings.sessionOver = 1;
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 1));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    RunUntilResult(3);
    ExpectPage("pitbox_grid_times", 0x16ABBBFDAA72EFE0ull);

    g_language = Language::English;
    // Session 5 as a race, in English. The order is 4, player, 2, 7, 11: the first three finished
    // with rank 0, 7 crashed out after one lap and 11 was not entered.
    Mode(GameMode::GrandPrix, 5);
    g_raceContext.standings.Session().isRace = true;
    RideLaps(4, {99000, 98000, 98500});
    RideLaps(kPlayer, {99500, 98700, 98800});
    RideLaps(2, {100500, 99700, 99800});
    RideLaps(7, {101000});
    g_raceContext.standings.positionTable = {4, kPlayer, 2, 7, 11, -1};
    g_raceContext.standings.sessionRanks[4] = 0;
    g_raceContext.standings.sessionRanks[kPlayer] = 0;
    g_raceContext.standings.sessionRanks[2] = 0;
    g_raceContext.standings.sessionRanks[7] = session_rank::kCrashedOut;
    g_raceContext.standings.sessionRanks[11] = session_rank::kNotEntered;
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    RunUntilResult(3);
    ExpectPage("pitbox_race_result_english", 0x8BCB957ECE597EF5ull);

    g_language = Language::German;
    // Points up to circuit 3. Rider 4 and the player swap first and second at each circuit, rider
    // 2 is third throughout, and rider 7 is fourth until unplaced at circuit 3.
    settings_.SetU32At(MenuState::kCircuitOffset, 3);
    for (uint32_t circuit = 0; circuit <= 3; ++circuit)
    {
        SetChampionshipPlace(settings_, 4, circuit, static_cast<uint8_t>(circuit % 2));
        SetChampionshipPlace(settings_, kPlayer, circuit, static_cast<uint8_t>(1 - circuit % 2));
        SetChampionshipPlace(settings_, 2, circuit, 2);
        SetChampionshipPlace(settings_, 7, circuit, circuit == 3 ? kUnplaced : 3);
    }
    Menu().EnterPage(PitBoxMenu::kPointsPage);
    RunUntilResult(3);
    ExpectPage("pitbox_points", 0xADF1C655C02DEDABull);
}

// After each race of a network series the results menu is built anew; its series table shows
// the class's riders (a series keeps no field) with the points of every race run so far.
TEST_F(PitBoxMenuTest, GoldenSeriesTableAfterTwoNetworkRaces)
{
    Mode(GameMode::NetworkRace, 0);
    // The field mask is cleared, so the table draws on the class's riders.
    settings_.SetU32At(MenuState::kFieldMaskOffset, 0);
    // Circuits 15, 16 and 3, with -1 ending the list. Only two races are run, on circuits 15 and
    // 16.
    const std::array<int8_t, 4> series = {15, 16, 3, -1};
    for (size_t race = 0; race < series.size(); ++race)
    {
        settings_.SetI8At(MenuState::kNetworkCircuitsOffset + race, series[race]);
    }
    const std::array<std::array<uint32_t, 4>, 2> finishers = {
        {{4, kPlayer, 2, 7}, {kPlayer, 2, 7, 4}}};
    // Each race gets a fresh menu, its race index and places 0 to 3 by finishing order on that
    // race's circuit. Rider 4 wins race 0 and is fourth in race 1.
    for (uint32_t race = 0; race < finishers.size(); ++race)
    {
        menu_.reset();
        settings_.SetU32At(MenuState::kNetworkRaceIndexOffset, race);
        for (uint8_t place = 0; place < finishers[race].size(); ++place)
        {
            SetChampionshipPlace(settings_, finishers[race][place],
                                 static_cast<size_t>(series[race]), place);
        }
        Menu().EnterPage(PitBoxMenu::kSeriesPage);
        RunUntilResult(3);
    }
    ExpectPage("pitbox_series_two_races", 0x228ED2FB70ADEAE1ull);
}

namespace
{
// A text colour (0x00BBGGRR) as the frame holds it.
uint16_t As565(uint32_t colour)
{
    // Example: 0x00FF8040 has red 0x40 → 8, green 0x80 → 32 and blue 0xFF → 31. That gives 8 << 11
    // | 32 << 5 | 31 = 0x441F.
    const uint32_t red = colour & 0xFF;
    const uint32_t green = colour >> 8 & 0xFF;
    const uint32_t blue = colour >> 16 & 0xFF;
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

// The pixels of the colour in the rows from top to bottom.
int CountColour(const FrameView565& frame, uint32_t colour, int top, int bottom)
{
    // Counts exact matches only, over the full width, in rows top through bottom - 1.
    int count = 0;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = 0; x < frame.width; ++x)
        {
            count += frame.At(x, y) == As565(colour) ? 1 : 0;
        }
    }
    return count;
}
}  // namespace

// After a network race the other human players' names stand in a colour of their own on the
// results and on the series table, apart from the player's and the computer riders'.
TEST_F(PitBoxMenuTest, TheOtherPlayersOfANetworkRaceHaveAColourOfTheirOwn)
{
    Mode(GameMode::NetworkRace, 0);
    // One network race, on circuit 3, with -1 ending the series.
    settings_.SetI8At(MenuState::kNetworkCircuitsOffset, 3);
    settings_.SetI8At(MenuState::kNetworkCircuitsOffset + 1, -1);
    g_raceContext.standings.Session().isRace = true;
    RideLaps(4, {99000});
    RideLaps(kPlayer, {99500});
    RideLaps(2, {100500});
    g_raceContext.standings.positionTable = {4, kPlayer, 2, -1};
    // Riders 4, the player and 2 finish first to third. The loop sets championship place 0 for
    // rider 4 and 1 for the others, and the line after it sets rider 2 to 2.
    for (const uint32_t rider : {4u, kPlayer, 2u})
    {
        g_raceContext.standings.sessionRanks[rider] = 0;
        SetChampionshipPlace(settings_, rider, 3, static_cast<uint8_t>(rider == 4 ? 0 : 1));
    }
    SetChampionshipPlace(settings_, 2, 3, 2);
    // The results' rows from below the heading line; the series table's first three blocks.
    struct Page
    {
        int32_t page;
        int top;
        int bottom;
    };
    // The series rows span 110 to 110 + 9 * 21 = 299.
    for (const Page& page :
         {Page{PitBoxMenu::kTimesPage, 108, 175}, Page{PitBoxMenu::kSeriesPage, 110, 110 + 9 * 21}})
    {
        // Each page is shown twice: with no other players, and with rider 2 marked. menu_ is reset
        // so the new mask is used. The player's colour must show both times, the other-player
        // colour only with the mask set.
        for (const uint32_t others : {0u, 1u << 2})
        {
            menu_.reset();
            otherPlayers_ = others;
            Menu().SetSessionWords(InRaceWords(GameMode::NetworkRace, 0));
            Menu().EnterPage(page.page);
            RunUntilResult(3);
            const FrameView565 frame = Frame(platform_.Frames().size() - 1);
            EXPECT_GT(CountColour(frame, pitbox::kPlayerColour, page.top, page.bottom), 0)
                << page.page;
            EXPECT_EQ(CountColour(frame, pitbox::kOtherPlayerColour, page.top, page.bottom) > 0,
                      others != 0)
                << page.page << " " << others;
        }
    }
}

TEST_F(PitBoxMenuTest, GoldenGhostPage)
{
    Mode(GameMode::GhostRace, 0);
    // Two stored ghosts. Clicking the second row selects one before the German frame, and English
    // is then checked on the same menu.
    directory_.WriteFile("save/ghost/GhostFile0.fhr", ValidLap(97123));
    directory_.WriteFile("save/ghost/schnell3.fhr", ValidLap(95456));
    Menu().EnterPage(PitBoxMenu::kGhostPage);
    Click(100, 145 + 19 + 5);
    RunUntilResult(2);
    ExpectPage("pitbox_ghosts", 0xA1900755C371B590ull);
    g_language = Language::English;
    Menu().EnterPage(PitBoxMenu::kGhostPage);
    RunUntilResult(3);
    ExpectPage("pitbox_ghosts_english", 0xB2DEEDB3B0704170ull);
}
}  // namespace

namespace
{
TEST_F(PitBoxMenuTest, TheSessionFlowRunsAPageUntilItsResult)
{
    Mode(GameMode::GrandPrix, 0);
    // RunPitBoxPage runs on the main window, so it is set here and cleared at the end.
    SetMainWindow(&window_);
    // Events are scheduled by present count. Four frames ahead, the pointer moves to 100, 290 and
    // presses, and it releases a frame later; the calendar then returns 2.
    const uint32_t at = platform_.PresentCount() + 4;
    platform_.AtFrame(at, {.kind = PlatformEvent::Kind::MouseMove, .x = 100, .y = 290});
    platform_.AtFrame(at, {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
    platform_.AtFrame(at + 1,
                      {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
    EXPECT_EQ(RunPitBoxPage(Menu(), PitBoxMenu::kCalendarPage, BetweenSessionWords(0)), 2);
    Menu().Leave();

    // A Quit queued before the page makes it return kStay. A second call with no new Quit returns
    // kStay as well.
    platform_.Push({.kind = PlatformEvent::Kind::Quit});
    EXPECT_EQ(RunPitBoxPage(Menu(), PitBoxMenu::kCalendarPage, BetweenSessionWords(0)),
              PitBoxMenu::kStay);
    // A quit asked for before the page (in the race, say) ends it too, without a second one.
    EXPECT_EQ(RunPitBoxPage(Menu(), PitBoxMenu::kCalendarPage, BetweenSessionWords(0)),
              PitBoxMenu::kStay);
    SetMainWindow(nullptr);
}
}  // namespace

namespace
{
TEST_F(PitBoxMenuTest, TheCircuitInformationReturnsToThePageItCameFrom)
{
    Mode(GameMode::GrandPrix, 5);
    g_raceContext.standings.sessionOver = 1;
    Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 5));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    // Information at x 200 switches to the circuit page. Its OK at 600, 455 returns to the times
    // page, where the same spot is continue.
    Click(200, 460);  // information
    EXPECT_EQ(Menu().CurrentPage(), PitBoxMenu::kCircuitInfoPage);
    Click(600, 455);  // its OK
    EXPECT_EQ(Menu().CurrentPage(), PitBoxMenu::kTimesPage);
    Click(600, 455);  // the OK is gone with its page: this is continue
    EXPECT_EQ(Menu().Result(), PitBoxMenu::kContinue);
}
}  // namespace

namespace
{
TEST_F(PitBoxMenuTest, TheNetworkCountdownShowsOnTheResultsAndEndsThem)
{
    Mode(GameMode::NetworkRace, 0);
    settings_.SetU8At(MenuState::kTimeLimitOnOffset, 1);
    settings_.SetU32At(MenuState::kTimeLimitIndexOffset, 0);  // 30 s
    settings_.SetU32At(MenuState::kNetworkRaceIndexOffset, 0);
    settings_.SetU8At(MenuState::kNetworkCircuitsOffset, 3);
    // The countdown belongs to the game's settings and mode.
    const MenuState gameSettings = g_menuState;
    const GameMode gameMode = g_gameMode;
    g_menuState = settings_;
    g_gameMode = GameMode::NetworkRace;
    StartSessionCountdown();
    // Time limit index 0 starts the countdown at 30000 ms.
    EXPECT_EQ(g_menuDelayMs.load(), 30000);
    g_raceContext.standings.sessionOver = 1;
    Menu().SetSessionWords(InRaceWords(GameMode::NetworkRace, 0));
    Menu().EnterPage(PitBoxMenu::kTimesPage);
    EXPECT_EQ(RunUntilResult(3), PitBoxMenu::kStay);
    ExpectPage("pitbox_network_results", 0x9292C5329A3FF267ull);
    // Below three quarters of the limit the page goes on by itself.
    g_menuDelayMs = 22499;
    EXPECT_EQ(RunUntilResult(200), PitBoxMenu::kContinue);
    // The delay goes back to 0 so later tests start without a countdown.
    g_menuDelayMs = 0;
    g_menuState = gameSettings;
    g_gameMode = gameMode;
}
}  // namespace

namespace
{
TEST_F(PitBoxMenuTest, TheRaceMenuLeftWhileHiddenGivesTheRaceItsTexturesAndScene)
{
    const MenuState gameSettings = g_menuState;
    const GameMode gameMode = g_gameMode;
    g_menuState = settings_;
    g_menuState.SetU32At(MenuState::kGameModeOffset, static_cast<uint32_t>(GameMode::GrandPrix));
    g_gameMode = GameMode::GrandPrix;
    // Texture slot 77 is filled from the menu archive before the menu opens. The test then checks
    // whether the race's textures are there as the menu shows, hides and closes.
    constexpr int32_t kRaceTexture = 77;
    ASSERT_NE(g_renderDevice.LoadTexture("boxenmenu/sliderV.tga", kRaceTexture, 0, 0), nullptr);
    const uint32_t marker = 0x5A5A1234;
    std::memcpy(reinterpret_cast<uint8_t*>(&g_renderDevice.Vars()) + 40, &marker, sizeof(marker));
    const auto frame = [this](PitBoxRaceMenu& menu)
    {
        window_.PumpMessages();
        return menu.Frame(0.04f);
    };

    PitBoxRaceMenu menu;
    // Open builds the menu on the times page. While it shows, slot 77 is empty, since the menu's
    // own set is loaded.
    ASSERT_TRUE(menu.Open());
    ASSERT_NE(menu.Menu(), nullptr);
    EXPECT_EQ(menu.Menu()->CurrentPage(), PitBoxMenu::kTimesPage);
    EXPECT_TRUE(menu.Menu()->IsButtonEnabled(kHideButton));       // practice can be watched
    EXPECT_EQ(g_renderDevice.GetTexture(kRaceTexture), nullptr);  // the menu's own set
    platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = 120, .y = 460});
    frame(menu);
    // The press alone hides the menu, and slot 77 comes back. While hidden, Frame reports
    // kStillOpen.
    platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
    frame(menu);
    ASSERT_TRUE(menu.IsHidden());
    EXPECT_NE(g_renderDevice.GetTexture(kRaceTexture), nullptr);  // the race shows
    EXPECT_EQ(frame(menu), InRaceMenu::kStillOpen);

    // Closing while hidden drops the menu and clears the hidden flag. It leaves slot 77 and the
    // scene marker as the race had them.
    menu.Close();
    EXPECT_EQ(menu.Menu(), nullptr);
    EXPECT_FALSE(menu.IsHidden());
    EXPECT_EQ(g_pitMenuHidden, 0);
    EXPECT_NE(g_renderDevice.GetTexture(kRaceTexture), nullptr);
    uint32_t seen = 0;
    std::memcpy(&seen, reinterpret_cast<uint8_t*>(&g_renderDevice.Vars()) + 40, sizeof(seen));
    EXPECT_EQ(seen, marker);
    g_menuState = gameSettings;
    g_gameMode = gameMode;
}
}  // namespace

namespace
{
// The rows of the screen's column x in which the kit's scroll knob, a red bevelled bar 8 x 64,
// shows its face: the first and the last, -1 when it shows nowhere.
std::pair<int, int> KnobFace(const FrameView565& frame, int x)
{
    // A pixel counts as knob face when red is at least 20 of 31, green at most 24 of 63 and blue
    // at most 12 of 31. The rows of the first and last such pixels are returned. For a knob at top
    // 106 the face spans 107..168, the 62 rows inside the 64-row bar.
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < frame.height; ++y)
    {
        const uint16_t pixel = frame.At(x, y);
        const int red = pixel >> 11;
        const int green = pixel >> 5 & 0x3F;
        const int blue = pixel & 0x1F;
        if (red >= 20 && green <= 24 && blue <= 12)
        {
            rows.first = rows.first < 0 ? y : rows.first;
            rows.second = y;
        }
    }
    return rows;
}

// Column x 628 crosses the knob both on the result lists and on the ghost list.
constexpr int kKnobColumn = 628;

// A player placed last in a list longer than its page: the list's knob shows whole at the top
// of its track; dragged down past the track's end in one quick move, the knob shows whole at
// the bottom and the list its last row, the player's.
TEST_F(PitBoxMenuTest, ALongListShowsItsKnobAndDraggedToItsEndItsLastRow)
{
    g_raceContext.current.bikeClass = BikeClass::Class250;
    // Every rider's bit is set, so the whole field enters.
    settings_.SetU32At(MenuState::kFieldMaskOffset, (1u << kRiderCount) - 1);
    // Every rider in order of number, the player last.
    std::vector<uint32_t> order;
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        if (rider != kPlayer)
        {
            order.push_back(rider);
        }
    }
    order.push_back(kPlayer);
    // Each lambda fills one list with the order above. The race result uses laps of 98000 + 300 *
    // place, Friday's stored session 0 uses 99000 + 300 * place with matching sectors, and the
    // points use places by order on circuit 0.
    const auto raceResult = [&]
    {
        Mode(GameMode::GrandPrix, 5);
        g_raceContext.standings.sessionOver = 1;
        g_raceContext.standings.Session().isRace = true;
        for (size_t place = 0; place < order.size(); ++place)
        {
            const auto lapMs = static_cast<int32_t>(98000 + 300 * place);
            RideLaps(order[place], {lapMs, lapMs, lapMs});
            g_raceContext.standings.positionTable[place] = static_cast<int8_t>(order[place]);
            g_raceContext.standings.sessionRanks[order[place]] = 0;
        }
        Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 5));
        Menu().EnterPage(PitBoxMenu::kTimesPage);
    };
    const auto fridayTimes = [&]
    {
        Mode(GameMode::GrandPrix, 2);
        g_raceContext.standings.sessionOver = 0;
        g_raceContext.standings.Session().isRace = false;
        for (size_t place = 0; place < order.size(); ++place)
        {
            const auto lapMs = static_cast<int32_t>(99000 + 300 * place);
            StoreRiderTimes(settings_, 0, order[place],
                            {.lapMs = lapMs, .sectorMs = {33000, 34000, lapMs - 67000}});
        }
        SortStoredSession(settings_, 0);
        Menu().SetSessionWords(InRaceWords(GameMode::GrandPrix, 2));
        Menu().EnterPage(PitBoxMenu::kTimesPage);
        Click(80, 100);  // Friday
    };
    const auto points = [&]
    {
        Mode(GameMode::GrandPrix, 5);
        for (size_t place = 0; place < order.size(); ++place)
        {
            SetChampionshipPlace(settings_, order[place], 0, static_cast<uint8_t>(place));
        }
        Menu().EnterPage(PitBoxMenu::kPointsPage);
    };
    const struct
    {
        const char* list;
        std::function<void()> open;
        size_t rows;
        int knobTop;   // at the top of the track; the track ends at 440
        int lastRow;   // the top of the page's last row
        int rowsDown;  // the page's rows reach down to here
    } lists[] = {
        {"race result, 16 rows", raceResult, 26, 106, 425, 440},
        {"Friday's times, 12 rows", fridayTimes, 26, 192, 427, 440},
        {"points, 5 riders", points, 26, 106, 362, 425},
    };
    for (const auto& list : lists)
    {
        menu_.reset();
        list.open();
        RunUntilResult(3);
        ASSERT_EQ(Menu().List().rows.size(), list.rows) << list.list;
        EXPECT_EQ(Menu().List().playerRow, static_cast<int32_t>(list.rows) - 1) << list.list;
        const FrameView565 top = Frame(platform_.Frames().size() - 1);
        // At first the knob's face spans knobTop + 1 to knobTop + 62, and the player's last row is
        // not on the page.
        EXPECT_EQ(KnobFace(top, kKnobColumn), std::pair(list.knobTop + 1, list.knobTop + 62))
            << list.list;
        EXPECT_EQ(CountColour(top, pitbox::kPlayerColour, list.knobTop, list.rowsDown), 0)
            << list.list;

        // The drag starts at the knob's centre, knobTop + 32, and goes to y 475, past the track's
        // end at 440, in a single frame. After the release the knob sits at 376 with its face at
        // 377..438, and the player's row shows.
        const int knobCentre = list.knobTop + 32;
        platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = kKnobColumn, .y = knobCentre});
        Step();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        Step();
        platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = kKnobColumn, .y = 475});
        Step();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
        RunUntilResult(3);
        const FrameView565 end = Frame(platform_.Frames().size() - 1);
        EXPECT_EQ(KnobFace(end, kKnobColumn), std::pair(440 - 64 + 1, 440 - 64 + 62)) << list.list;
        EXPECT_GT(CountColour(end, pitbox::kPlayerColour, list.lastRow, list.rowsDown), 0)
            << list.list;
        Menu().Leave();
    }
}

// Twenty-five ghosts and the no-ghost entry: the ghost page's knob shows on its bar and,
// dragged past the bar's end in one quick move, stays at the end, where the list's last row
// is its last ghost.
TEST_F(PitBoxMenuTest, TheGhostListsKnobDraggedPastItsEndShowsTheLastGhost)
{
    Mode(GameMode::GhostRace, 0);
    WriteGhosts(directory_, 25);
    Menu().EnterPage(PitBoxMenu::kGhostPage);
    // 25 ghosts and the no-ghost entry make 26 entries.
    ASSERT_EQ(Menu().Ghosts().size(), 26u);
    RunUntilResult(3);
    // Below the arrows, from y 191.
    EXPECT_EQ(KnobFace(Frame(platform_.Frames().size() - 1), kKnobColumn).first, 191);

    // The drag starts at y 200, on the knob, and goes to 475 in one frame; the knob stops at 308,
    // the end of its bar.
    platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = kKnobColumn, .y = 200});
    Step();
    platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
    Step();
    platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = kKnobColumn, .y = 475});
    Step();
    platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
    RunUntilResult(3);
    EXPECT_EQ(Menu().GhostScrollKnob(), 308);
    EXPECT_EQ(KnobFace(Frame(platform_.Frames().size() - 1), kKnobColumn),
              std::pair(308 + 1, 308 + 62));
    // Rows are 19 px apart from y 145. The twelfth visible row, at 145 + 11 * 19 + 5 = 359, is
    // entry 25, the last ghost.
    Click(100, 145 + 11 * 19 + 5);  // the last row
    EXPECT_EQ(Menu().SelectedGhost(), 25);
}
}  // namespace
