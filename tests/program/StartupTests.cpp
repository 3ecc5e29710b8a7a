/*
 * Tests of the game's start and end on the scripted machine, most through the StartupTest fixture.
 * Each test first schedules what the player does (a key at a frame, closing the window), then
 * calls RunGame, which runs GameApp::InitInstance to its end. It then checks what the platform
 * recorded (captured frames, presents, message boxes, window changes, audio captures) and the
 * globals the run leaves behind. Frames are counted from the start of the intro movie, so game
 * frames are offset by kIntroPictures. The last two tests check the sine table's globals and the
 * default rider liveries without running the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "app/clock/RaceClock.h"
#include "app/config/ConfigBlock.h"
#include "app/config/RaceScreenMode.h"
#include "app/device/RenderBindings.h"
#include "app/game/CurrentRace.h"
#include "app/game/RiderLiveries.h"
#include "app/settings/MenuState.h"
#include "app/window/FrameTime.h"
#include "app/window/KeyListeners.h"
#include "app/window/OutputWindow.h"
#include "core/files/FileSystem.h"
#include "core/util/SineTable.h"
#include "kit/ArchiveTool.h"
#include "kit/startup/StartScreen.h"
#include "net/NetSession.h"
#include "program/GameWindow.h"
#include "sound/MovieDecoderLibrary.h"
#include "tests/program/StartupFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace
{
// Takes the top five bits of the 16-bit pixel and scales them to 0–248, e.g. 0xF800 gives 31 << 3
// = 248.
int Red(uint16_t pixel)
{
    return (pixel >> 11) << 3;
}

// Takes the low five bits, scaled the same way, e.g. 0x001F gives 248.
int Blue(uint16_t pixel)
{
    return (pixel & 0x1F) << 3;
}

// An empty pixel list also counts as black, since all_of holds on an empty range.
bool IsBlack(const CapturedFrame& frame)
{
    return std::ranges::all_of(frame.pixels, [](uint16_t pixel) { return pixel == 0; });
}

TEST_F(StartupTest, ShowsTheStartScreenUntilItsWindowCloses)
{
    const std::string config = directory_.ReadFile("config.dat");
    // Taken before the run, so the test can show that config.dat was replaced and not rewritten in
    // place.
    const ino_t configFile = FileIdentity("config.dat");
    // Counted after the intro: the close comes at presented frame 56.
    CloseWindowAtFrame(6);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_TRUE(EndedByScript());
    EXPECT_TRUE(platform_.MessageBoxes().empty());
    ASSERT_GE(platform_.PresentCount(), 6u);
    // The picture is drawn once into each of the two video buffers, which then take turns.
    ASSERT_EQ(platform_.Frames().size(), 2u);
    for (const CapturedFrame& frame : platform_.Frames())
    {
        ASSERT_EQ(frame.width, 640);
        ASSERT_EQ(frame.height, 480);
        EXPECT_FALSE(IsBlack(frame));
        // The start screen's evening sky is blue at the top, orange towards the horizon.
        const uint16_t top = frame.pixels[320];
        // Row 190, column 20, i.e. 190 * 640 + 20.
        const uint16_t horizon = frame.pixels[190 * 640 + 20];
        EXPECT_GT(Blue(top), Red(top));
        EXPECT_GT(Red(horizon), Blue(horizon));
    }

    // Written back as a new file with the same bytes.
    EXPECT_NE(FileIdentity("config.dat"), configFile);
    EXPECT_EQ(directory_.ReadFile("config.dat"), config);
    EXPECT_TRUE(std::filesystem::exists(directory_.path() + "/tempdaten/Debug.Log"));
    EXPECT_EQ(directory_.ReadFile("tempdaten/Debug.Log"), "");
}

// The machine's state while the game runs, as seen when the player presses a key.
struct MachineWhileRunning
{
    // Each default is the opposite of what the test expects, so if NoteMachine never runs, all
    // three checks fail.
    bool screenSaverEnabled = true;
    bool cursorVisible = true;
    bool mouseCaptured = false;
};

// Must be set before NoteMachine is added as a listener, because NoteMachine dereferences it.
ScriptedPlatform* g_machine = nullptr;
MachineWhileRunning g_whileRunning;

// Ignores the key it is given; it only records the machine's state at that moment and returns 0.
int32_t NoteMachine(uint32_t /*kind*/, uint32_t /*virtualKey*/)
{
    g_whileRunning = {g_machine->IsScreenSaverEnabled(), g_machine->IsCursorVisible(),
                      g_machine->IsMouseCaptured()};
    return 0;
}

// The set-up file's display mode becomes the race screen's, while the menus keep 640 x 480.
TEST_F(StartupTest, TakesTheRaceScreenModeFromTheSetUpFile)
{
    ConfigBlock config;
    const std::string bytes = directory_.ReadFile("config.dat");
    // Starts from the installation's own bytes so that only the display mode differs.
    std::copy(bytes.begin(), bytes.end(), config.Bytes().begin());
    config.SetDisplayMode({.width = 800, .height = 600, .bitsPerPixel = 16, .refreshHz = 75});
    directory_.WriteFile("config.dat", std::string(config.Bytes().begin(), config.Bytes().end()));
    CloseWindowAtFrame(3);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_EQ(g_raceScreenMode.width, 800);
    EXPECT_EQ(g_raceScreenMode.height, 600);
    EXPECT_EQ(g_raceScreenMode.refreshRateHz, 75);
    // The menus still render at 640 wide even though the race mode is now 800 x 600.
    EXPECT_EQ(platform_.Frames().back().width, 640);
}

// A demo left over from before does not run on; the window is known while the game runs only.
TEST_F(StartupTest, StartsWithoutADemoAndHandsItsWindowAround)
{
    // Stale flags from an earlier run, set so the test can show that the start clears them.
    g_demoRace = true;
    g_demoEnded = true;
    CloseWindowAtFrame(3);
    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_FALSE(g_demoRace);
    EXPECT_FALSE(g_demoEnded);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(g_net.Window(), nullptr);

    {
        GameWindow window;
        // A GameWindow registers itself with g_net while it lives and is unregistered when it is
        // destroyed.
        EXPECT_EQ(g_net.Window(), &window);
    }
    EXPECT_EQ(g_net.Window(), nullptr);
}

TEST_F(StartupTest, AStartScreenThatCannotBeLoadedEndsTheGameInFailure)
{
    // The menu archive again, without its start screen.
    const std::string menuArchive = "archives/deutsch/menu.cpr";
    std::string error;
    // Unpacks the archive, removes the start screen and repacks it under the same name.
    ASSERT_TRUE(kit::ExtractArchive(menuArchive, "unpacked", error)) << error;
    ASSERT_TRUE(files::Remove(std::string("unpacked/") + kit::kStartScreenName));
    ASSERT_TRUE(kit::PackDirectory("unpacked", menuArchive, error)) << error;

    EXPECT_EQ(RunGame(), GameWindow::kRunFailed);

    EXPECT_EQ(platform_.MessageBoxes(),
              std::vector<std::string>{"Unable to load MainMenu/startscreen.jpg."});
    // Only the intro's pictures were presented; nothing was drawn after the failed load.
    EXPECT_EQ(platform_.PresentCount(), kIntroPictures) << "nothing after the intro";
    // The render library is unloaded on this failure path too.
    EXPECT_FALSE(IsRenderDllLoaded());
}

TEST_F(StartupTest, ARunWhoseSetUpCannotBeSavedEndsInFailureWithTheOldFileKept)
{
    const std::string config = directory_.ReadFile("config.dat");
    CloseWindowAtFrame(2);
    uint32_t result = 0;
    testing::internal::CaptureStderr();
    {
        // Within this scope, writes past 1000 bytes fail, so saving config.dat fails with "File
        // too large". The limit ends before the file is read back below.
        const FileSizeLimit fullDisk(1000);
        result = RunGame();
    }
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, GameWindow::kRunFailed);
    EXPECT_TRUE(EndedByScript());
    EXPECT_NE(report.find("Zarvo: cannot save config.dat: File too large"), std::string::npos)
        << report;
    // The failed save must leave the earlier file as it was.
    EXPECT_EQ(directory_.ReadFile("config.dat"), config);
}

TEST_F(StartupTest, OpensAFullScreenWindowAndTakesItDownAgain)
{
    g_machine = &platform_;
    AddKeyListener(NoteMachine);
    // A key pressed at the first game frame makes NoteMachine capture the machine while the game
    // is running.
    platform_.AtFrame(kIntroPictures + 1,
                      {.kind = PlatformEvent::Kind::KeyDown, .virtualKey = vk::Letter('A')});
    CloseWindowAtFrame(2);
    ASSERT_EQ(RunGame(), GameWindow::kRunEnded);
    // Removed before g_machine's platform goes away with the fixture.
    RemoveKeyListener(NoteMachine);

    EXPECT_FALSE(g_whileRunning.screenSaverEnabled);
    EXPECT_FALSE(g_whileRunning.cursorVisible);
    EXPECT_TRUE(g_whileRunning.mouseCaptured);
    // After the run, the screen saver is restored to the state it had before.
    EXPECT_TRUE(platform_.IsScreenSaverEnabled());

    const std::vector<WindowChange>& changes = platform_.WindowChanges();
    // Exactly three changes: created at 640 x 480, switched to full screen, destroyed.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].kind, WindowChange::Kind::Created);
    EXPECT_EQ(changes[0].title, "Zarvo");
    EXPECT_EQ(changes[0].width, 640);
    EXPECT_EQ(changes[0].height, 480);
    EXPECT_EQ(changes[1].kind, WindowChange::Kind::FullScreen);
    EXPECT_EQ(changes[2].kind, WindowChange::Kind::Destroyed);
    EXPECT_FALSE(platform_.IsMouseCaptured());

    // Everything the run started is down again.
    EXPECT_FALSE(IsRenderDllLoaded());
    EXPECT_EQ(g_archiveMenu, nullptr);
    EXPECT_EQ(g_archiveTextures, nullptr);
    EXPECT_EQ(g_sinTable, nullptr);
}

TEST_F(StartupTest, EndsWhenTheWindowIsClosed)
{
    platform_.AtFrame(kIntroPictures + 2, {.kind = PlatformEvent::Kind::Close});
    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_TRUE(EndedByScript());
}

TEST_F(StartupTest, RestoresTheScreenSaverAsItWas)
{
    for (const bool enabled : {true, false})
    {
        platform_.SetScreenSaverEnabled(enabled);
        // PresentCount accumulates over both runs on this platform. Adding kIntroPictures back
        // gives PresentCount() + 1, so the window closes at the next presented frame.
        CloseWindowAtFrame(platform_.PresentCount() + 1 - kIntroPictures);
        ASSERT_EQ(RunGame(), GameWindow::kRunEnded);
        EXPECT_EQ(platform_.IsScreenSaverEnabled(), enabled);
    }
}

TEST_F(StartupTest, TheIntroMovieComesFirstUnlessTheSettingsSkipIt)
{
    CloseWindowAtFrame(1);
    ASSERT_EQ(RunGame(), GameWindow::kRunEnded);
    // Five seconds at least, then the menu, whose music has started meanwhile.
    EXPECT_GE(platform_.NowMs(), 5000u);
    EXPECT_EQ(platform_.PresentCount(), kIntroPictures + 2);
    EXPECT_EQ(platform_.AudioCaptures().size(), 3u);  // the game's output, the movie's, again

    MenuState skipping;
    // A 1 in this byte tells the game to skip the intro.
    skipping.SetU8At(MenuState::kIntroOffset, 1);
    directory_.WriteFile("menustate.dat",
                         std::string(skipping.Bytes().begin(), skipping.Bytes().end()));
    const uint32_t before = platform_.PresentCount();
    // Uses an absolute frame, because the intro no longer comes first and presents carry over from
    // the first run.
    platform_.AtFrame(before + 1, {.kind = PlatformEvent::Kind::Close});
    ASSERT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_EQ(platform_.PresentCount(), before + 2);
}

TEST_F(StartupTest, WithoutTheMovieDecoderTheIntroIsReportedAndTheMenuFollows)
{
    platform_.RemoveLibrary(MovieDecoderLibrary::kFileName);
    // With no intro, frame 3 is the game's own third frame.
    platform_.AtFrame(3, {.kind = PlatformEvent::Kind::Close});
    ASSERT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_TRUE(EndedByScript());
    ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform_.MessageBoxes()[0],
              "Sorry, the Quartz core components failed to initalise.");
    // The decoder's absence is reported at once, so the start does not wait out the movie.
    EXPECT_LT(platform_.NowMs(), 1000u);  // no five seconds of a movie
    EXPECT_FALSE(IsBlack(platform_.Frames().back()));
    EXPECT_EQ(platform_.AudioCaptures().size(), 2u);  // the game's output, and again after
}

// A save the game was killed in left its temporary file behind; the next start takes it away,
// but not one written since the game started.
TEST_F(StartupTest, TheStartClearsWhatInterruptedSavesLeftBehind)
{
    const auto clock = std::filesystem::file_time_type::clock::now();
    // Dot-named temporary files, two hours old.
    const char* old[] = {"save/wm/.Saison.Ab3dEf9h", ".menustate.dat.0123abcd",
                         "save/setup/Klasse1/.Regen.x1Y2z3W4"};
    for (const char* name : old)
    {
        directory_.WriteFile(name, "half a save");
        std::filesystem::last_write_time(name, clock - std::chrono::hours(2));
    }
    // One killed a moment before the start, within the second the game starts in.
    const auto thisSecond = std::chrono::floor<std::chrono::seconds>(clock);
    directory_.WriteFile("tempdaten/.Daten_Runde1.fhr.Qq7Rr6Ss", "half a lap");
    std::filesystem::last_write_time("tempdaten/.Daten_Runde1.fhr.Qq7Rr6Ss", thisSecond);
    directory_.WriteFile("save/wm/.Saison.Zz9Yy8Xx", "being written");
    // Dated an hour ahead, so it counts as written after the start and must stay.
    std::filesystem::last_write_time("save/wm/.Saison.Zz9Yy8Xx", clock + std::chrono::hours(1));
    CloseWindowAtFrame(1);

    ASSERT_EQ(RunGame(), GameWindow::kRunEnded);

    for (const char* name : old)
    {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists("tempdaten/.Daten_Runde1.fhr.Qq7Rr6Ss"));
    EXPECT_TRUE(std::filesystem::exists("save/wm/.Saison.Zz9Yy8Xx"));
}

TEST_F(StartupTest, TheMainMenuRunsInTheTimersTime)
{
    // The menus count on the 2 ms tick: their frame step is the timer's time between frames.
    CloseWindowAtFrame(10);
    ASSERT_EQ(RunGame(), GameWindow::kRunEnded);
    // Ten frames at the scripted frame quantum means the timer clock has advanced at least that
    // far.
    EXPECT_GE(g_timerMs.load(), 10 * ScriptedPlatform::kDefaultFrameQuantumMs);
    // One frame's step equals one quantum.
    EXPECT_EQ(g_realFrameMs, ScriptedPlatform::kDefaultFrameQuantumMs);
}

TEST(SineTableTest, HoldsSinesAtFourThousandNinetySixStepsATurnAndCosinesAQuarterIn)
{
    {
        // The table publishes g_sinTable and g_cosTable while it exists and clears both when it is
        // destroyed.
        const SineTable table;
        ASSERT_NE(g_sinTable, nullptr);
        // 1024 is a quarter of 4096 steps, so cos(x) = sin(x + quarter turn).
        EXPECT_EQ(g_cosTable, g_sinTable + 1024);
        EXPECT_EQ(g_sinTable[0], 0.0f);
        EXPECT_NEAR(g_sinTable[1024], 1.0f, 1e-6f);
        EXPECT_NEAR(g_sinTable[2048], 0.0f, 1e-5f);
        EXPECT_NEAR(g_cosTable[0], 1.0f, 1e-6f);
        // g_cosTable[4095] is g_sinTable[5119], so the sine table holds at least 5120 entries.
        EXPECT_NEAR(g_cosTable[4095], std::cos(2.0 * M_PI * 4095 / 4096), 1e-5);
        // The angle is summed in single precision: entry 1 is the sine of the step itself.
        EXPECT_EQ(g_sinTable[1], static_cast<float>(std::sin(double{0.0015339808f})));
    }
    EXPECT_EQ(g_sinTable, nullptr);
    EXPECT_EQ(g_cosTable, nullptr);
}

TEST(RiderLiveriesTest, DefaultsGiveEveryRiderAStartNumberAMachineAndTheDefaultName)
{
    FillDefaultLiveries();
    struct Row
    {
        size_t bikeClass;
        size_t row;
        RiderLivery expected;
    };
    // Fields, in the order checked below: name, start number, bike model, wheel design and paint
    // design. Each start number is the row plus one.
    const Row rows[] = {
        {0, 0, {"Hanno Wummelbach", 1, 0, 1, 3}},   {0, 25, {"Hanno Wummelbach", 26, 0, 1, 0}},
        {1, 8, {"Hanno Wummelbach", 9, 2, 4, 19}},  {2, 13, {"Hanno Wummelbach", 14, 2, 6, 9}},
        {2, 25, {"Hanno Wummelbach", 26, 0, 1, 0}},
    };
    for (const Row& row : rows)
    {
        const RiderLivery& livery = g_riderLiveries[row.bikeClass][row.row];
        EXPECT_EQ(livery.riderName, row.expected.riderName);
        EXPECT_EQ(livery.startNumber, row.expected.startNumber);
        EXPECT_EQ(livery.bikeModel, row.expected.bikeModel);
        EXPECT_EQ(livery.wheelDesign, row.expected.wheelDesign);
        // The class and row are reported only on this last check, since a failing row is named
        // once.
        EXPECT_EQ(livery.paintDesign, row.expected.paintDesign) << row.bikeClass << "/" << row.row;
    }
}
}  // namespace
