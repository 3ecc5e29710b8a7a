// The pre-race screen drawn through the game's render library on the scripted platform with the
// demo installation's menu files: its page in both languages as frozen frames, the buttons'
// results, the set-up editor in its place and back, and the network countdown ending it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/clock/RaceClock.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "app/window/OutputWindow.h"
#include "core/archive/CprArchive.h"
#include "core/util/RuntimeRandom.h"
#include "frontend/SessionChoices.h"
#include "frontend/season/PreRaceScreen.h"
#include "frontend/season/SessionCountdown.h"
#include "kit/DemoInstallation.h"
#include "kit/font/DemoFonts.h"
#include "kit/menu/DemoMenu.h"
#include "kit/race/ClassSetups.h"
#include "kit/season/PreRacePictures.h"
#include "kit/setup/DemoTelemetry.h"
#include "kit/setup/SetupPictures.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "race/RaceContext.h"
#include "setup/SetupScreenEntry.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Builds the archive's bytes, writes them into the test directory under the name and opens that
// file. The open is checked with EXPECT_TRUE because gtest's fatal ASSERT macros can only be used
// in functions that return void, so a failed open still hands back the archive object.
std::unique_ptr<CprArchive> Mount(TestDirectory& directory, const char* name,
                                  const kit::CprWriter& writer)
{
    const std::vector<uint8_t> bytes = writer.Build();
    directory.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    auto archive = std::make_unique<CprArchive>();
    EXPECT_TRUE(archive->Open(name, true));
    return archive;
}

class PreRaceScreenTest : public testing::Test
{
protected:
    // The archives are built in memory, mounted and published through g_archiveMenu and
    // g_archiveData before the menu texts and fonts are read.
    void SetUp() override
    {
        kit::DemoArchives archives;
        std::string error;
        ASSERT_TRUE(kit::AddDemoFonts(archives, error)) << error;
        ASSERT_TRUE(kit::AddDemoMenu(archives, error)) << error;
        ASSERT_TRUE(kit::AddSetupPictures(archives, error)) << error;
        ASSERT_TRUE(kit::AddDemoTelemetry(archives, error)) << error;
        ASSERT_TRUE(kit::AddPreRacePictures(archives.menu, Language::German, error)) << error;
        menuArchive_ = Mount(directory_, "menu.cpr", archives.menu);
        dataArchive_ = Mount(directory_, "data.cpr", archives.data);
        g_archiveMenu = menuArchive_.get();
        g_archiveData = dataArchive_.get();
        // The window and render device come up after the archives are published. The 16-bit screen
        // mode requested below matches the two bytes per pixel that LastFrame reads back.
        ASSERT_TRUE(window_.Create(kWidth, kHeight));
        ASSERT_TRUE(g_renderDevice.InitHardware(ZARVO_RENDER_LIBRARY));
        const ScreenMode mode{kWidth, kHeight, 16, 60, 0};
        // InitScreen reports success as 1, which is the only value accepted here.
        ASSERT_EQ(g_renderDevice.InitScreen(window_.RenderTarget(), 0, "", &mode), 1);
        ReadMenuTexts();
        LoadMenuFonts();
        LoadRaceFonts();
        g_menuState = MenuState();
        g_menuState.SetU32At(MenuState::kCircuitOffset, 2);
        // Seeding the runtime random generator with 1 before rolling the weather keeps the weather
        // the same on every run, so the frozen frames can match.
        RuntimeSeed(1);
        RollWeatherConditions(g_menuState);
        g_gameMode = GameMode::GrandPrix;
        // A zero delay is harmless here because the game mode is GrandPrix; the last test checks
        // that outside a network race no countdown ends the screen.
        g_menuDelayMs = 0;
        // The bike's set-up and the race both use the 250 class, so the editor opens on a set-up
        // of the class being raced.
        bike_->setup = kit::ClassStandardSetup(BikeClass::Class250);
        race_.bikeClass = BikeClass::Class250;
    }

    void TearDown() override
    {
        // The screen is destroyed first, while the fonts, texts, background and device it drew
        // with still exist.
        screen_.reset();
        FreeMenuFonts();
        FreeRaceFonts();
        FreeMenuTexts();
        FreeMenuBackground();
        SetActiveRectList(nullptr);
        g_renderDevice.CleanUp();
        g_renderDevice.ShotDown();
        g_archiveMenu = nullptr;
        g_archiveData = nullptr;
        // g_language is global and the page test changes it, so it is put back to German for the
        // tests that follow.
        g_language = Language::German;
    }

    // The screen takes ownership of the set-up screen built from the fixture's bike and race.
    // Enter must run before any Step.
    void Open()
    {
        SetupScreenContext context;
        context.player = bike_.get();
        context.race = &race_;
        context.language = g_language;
        context.riderName = "Karl Brenner";
        context.riderTeam = "Team Zarvo";
        screen_ = std::make_unique<PreRaceScreen>(std::make_unique<SetupScreen>(context));
        screen_->Enter();
    }

    int32_t StepFrame()
    {
        // Pumping the window's messages delivers the events pushed to the scripted platform, so
        // they reach this frame's 0.04-second step.
        window_.PumpMessages();
        return screen_->Step(0.04f);
    }

    FrameView565 LastFrame() const
    {
        // This needs at least one captured frame, since back() on an empty list is undefined. The
        // row stride is width * 2 bytes, for example 1280 for a 640-pixel frame.
        const CapturedFrame& frame = platform_.Frames().back();
        return {frame.pixels.data(), frame.width, frame.height, frame.width * 2};
    }

    void MoveMouse(int x, int y)
    {
        platform_.Push({.kind = PlatformEvent::Kind::MouseMove, .x = x, .y = y});
    }

    // A press and release over the button, a frame each.
    int32_t Click(const Gadget& button)
    {
        // The pointer goes to the button's centre: a button at x 560 with width 80 lands at x 600.
        MoveMouse(button.screenX + button.width / 2, button.screenY + button.height / 2);
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        const int32_t pressed = StepFrame();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
        const int32_t released = StepFrame();
        // The press frame's result counts if it is not kStay, otherwise the release frame's does.
        // This covers buttons that act on the press as well as those that act on the release.
        return pressed != PreRaceScreen::kStay ? pressed : released;
    }

    // A press and release at the point, a frame each.
    void ClickAt(int x, int y)
    {
        MoveMouse(x, y);
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        StepFrame();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
        StepFrame();
    }

    const Gadget& Button(PreRaceScreen::Button button) const
    {
        // The reference stays valid only while screen_ holds the same screen; Open and TearDown
        // both replace it.
        return screen_->ButtonGadget(button);
    }

    TestDirectory directory_;
    ScriptedPlatform platform_;
    // This is declared after platform_, so it installs an already-built platform and, being
    // destroyed first, uninstalls it before the platform goes away.
    ScopedPlatform installed_{platform_};
    OutputWindow window_;
    std::unique_ptr<CprArchive> menuArchive_;
    std::unique_ptr<CprArchive> dataArchive_;
    std::unique_ptr<BikeRecord> bike_ = std::make_unique<BikeRecord>();
    CurrentRace race_;
    std::unique_ptr<PreRaceScreen> screen_;
};

// name is both the test's name suffix and the golden bitmap's file stem; hash is the frame hash
// the capture must match.
struct PageShot
{
    const char* name;
    Language language;
    uint64_t hash;
};

class PreRacePageTest : public PreRaceScreenTest, public testing::WithParamInterface<PageShot>
{
};

TEST_P(PreRacePageTest, ThePageMatchesItsFrozenFrame)
{
    g_language = GetParam().language;
    Open();
    // The pointer rests over the start button, which is lit.
    MoveMouse(600, 460);
    // Two steps are taken, so the captured frame is drawn after the pointer's move has been
    // handled.
    StepFrame();
    StepFrame();
    const std::string name = GetParam().name;
    const std::string reference = std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp";
    EXPECT_TRUE(MatchesGolden(name, LastFrame(), GetParam().hash, reference));
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, PreRacePageTest,
    testing::Values(PageShot{"prerace_german", Language::German, 0x7D1881D7CAAB6CB6},
                    PageShot{"prerace_english", Language::English, 0xDB9F8CEDF35046AE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreRaceScreenTest, BackAndStartLeaveWithTheirResults)
{
    Open();
    EXPECT_FALSE(CircuitInfoScreen::OkGadget().visible);
    EXPECT_EQ(StepFrame(), PreRaceScreen::kStay);
    EXPECT_EQ(Click(Button(PreRaceScreen::kBack)), PreRaceScreen::kBackToMenus);
    // The screen is left before Open replaces it with a fresh one for the start button.
    screen_->Leave();
    Open();
    EXPECT_EQ(Click(Button(PreRaceScreen::kStart)), PreRaceScreen::kStartSession);
}

TEST_F(PreRaceScreenTest, TheSetupEditorTakesThePageAndGivesItBack)
{
    Open();
    // The background's name is recorded so it can be checked once the editor gives the page back.
    const std::string page = g_menuBackground.Name();
    EXPECT_EQ(Click(Button(PreRaceScreen::kSetup)), PreRaceScreen::kStay);
    EXPECT_TRUE(screen_->IsSetupOpen());
    StepFrame();
    EXPECT_TRUE(screen_->IsSetupOpen());
    // The editor's leave button sits at the bottom left of its page, where the pre-race
    // screen's back button is: a click there leaves the editor, not the screen.
    bool closed = false;
    // Up to ten press-and-release rounds, twenty frames in all, give the editor time to respond to
    // its leave button. The ASSERT below fails if it never closes.
    for (int frame = 0; frame < 10 && !closed; ++frame)
    {
        MoveMouse(28, 456);
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        StepFrame();
        platform_.Push({.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
        StepFrame();
        closed = !screen_->IsSetupOpen();
    }
    ASSERT_TRUE(closed);
    EXPECT_EQ(g_menuBackground.Name(), page);
    // Once back on its page, the screen stays with no click pending.
    EXPECT_EQ(StepFrame(), PreRaceScreen::kStay);
    EXPECT_EQ(StepFrame(), PreRaceScreen::kStay);
}

TEST_F(PreRaceScreenTest, TheNetworkCountdownStartsTheSessionEvenWithTheEditorOpen)
{
    // This makes a network race with the time limit on. A 5000 ms delay keeps the countdown
    // running; setting it to 0 lets the next step end it.
    g_gameMode = GameMode::NetworkRace;
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, 1);
    g_menuState.SetU32At(MenuState::kNetworkRaceIndexOffset, 0);
    g_menuState.SetU8At(MenuState::kNetworkCircuitsOffset, 15);
    g_menuDelayMs = 5000;
    Open();
    Click(Button(PreRaceScreen::kSetup));
    ASSERT_TRUE(screen_->IsSetupOpen());
    // With time still left, the open editor keeps the screen in place.
    EXPECT_EQ(StepFrame(), PreRaceScreen::kStay);
    g_menuDelayMs = 0;
    EXPECT_EQ(StepFrame(), PreRaceScreen::kStartSession);
}

// The set-up editor the game opens on the screen knows the countdown: when it runs out the
// editor leaves its page as its OK would, so that a change not yet confirmed rides.
TEST_F(PreRaceScreenTest, TheCountdownEndsTheGamesSetupEditorKeepingItsPage)
{
    g_gameMode = GameMode::NetworkRace;
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, 1);
    g_menuState.SetU32At(MenuState::kNetworkRaceIndexOffset, 0);
    g_menuState.SetU8At(MenuState::kNetworkCircuitsOffset, 15);
    g_menuDelayMs = 5000;
    // Player rider 3 makes the game's editor work on g_bikes[3], whose set-up is read before and
    // after.
    g_playerRider = 3;
    g_raceContext.current.bikeClass = BikeClass::Class250;
    BikeSetup& setup = g_bikes[3].setup;
    setup = kit::ClassStandardSetup(BikeClass::Class250);
    const float brakeBefore = setup.brakeValueA;
    // Unlike Open, this uses the game's own set-up screen, which is given the session countdown.
    screen_ = std::make_unique<PreRaceScreen>(
        CreatePlayerSetupScreen(g_language, true, GameSessionCountdown()));
    screen_->Enter();
    Click(Button(PreRaceScreen::kSetup));
    ASSERT_TRUE(screen_->IsSetupOpen());
    ClickAt(146, 456);  // the brakes' icon
    ClickAt(616, 287);  // their first value one step up, not yet confirmed
    // The raised value is not yet confirmed, so the bike's set-up is unchanged.
    EXPECT_EQ(setup.brakeValueA, brakeBefore);
    g_menuDelayMs = 0;
    EXPECT_EQ(StepFrame(), PreRaceScreen::kStartSession);
    EXPECT_FALSE(screen_->IsSetupOpen()) << "the editor left by itself";
    // When the countdown ends, the pending change is applied as if OK had been pressed, one step
    // of 0.01 up.
    EXPECT_FLOAT_EQ(setup.brakeValueA, brakeBefore + 0.01f);
    // g_playerRider is global, so it is put back to 0 for later tests.
    g_playerRider = 0;
}

TEST_F(PreRaceScreenTest, OutsideANetworkRaceNoCountdownEndsTheScreen)
{
    // The time limit is on and the delay is zero, but the game mode stays GrandPrix from SetUp.
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, 1);
    g_menuDelayMs = 0;
    Open();
    EXPECT_EQ(StepFrame(), PreRaceScreen::kStay);
}
}  // namespace
