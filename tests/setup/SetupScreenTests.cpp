// The set-up screen drawn through the game's render library on the scripted platform, with the
// kit's pictures: every page as a frozen frame in both languages, and the mouse driving it; the
// suspension and 3D-device dialogs as in-game panels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/clock/RaceClock.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "app/window/OutputWindow.h"
#include "core/archive/CprArchive.h"
#include "core/archive/DAFile.h"
#include "core/files/FileSystem.h"
#include "core/world/WorldObject.h"
#include "framework/MenuFlag.h"
#include "kit/DemoInstallation.h"
#include "kit/font/DemoFonts.h"
#include "kit/laps/DemoLaps.h"
#include "kit/menu/MainMenuPictures.h"
#include "kit/menu/MenuPictures.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "kit/race/HeadlessRace.h"
#include "kit/setup/DemoTelemetry.h"
#include "kit/setup/SetupPictures.h"
#include "kit/sound/WaveWriter.h"
#include "platform/VirtualKeys.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "race/RaceContext.h"
#include "race/RacingLineFile.h"
#include "race/laps/LapFile.h"
#include "race/standings/StandingsSession.h"
#include "setup/DeviceSetupDialogPanel.h"
#include "setup/SetupScreen.h"
#include "setup/SetupScreenEntry.h"
#include "setup/SetupScreenLayout.h"
#include "setup/SuspensionDialogPanel.h"
#include "setup/telemetry/DataRecorder.h"
#include "setup/telemetry/TelemetryFiles.h"
#include "setup/telemetry/TelemetryWorld.h"
#include "sound/CdMusic.h"
#include "sound/MenuSoundTable.h"
#include "sound/SoundManager.h"
#include "tests/setup/FakeRenderLibraryProbe.h"
#include "tests/setup/MenuSoundLevels.h"
#include "tests/setup/SetupScreenFixture.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
struct PageFrame
{
    const char* name;
    int icon;  // -1: the main page
    Language language;
    uint64_t hash;
};

class SetupScreenPages : public SetupScreenTest, public testing::WithParamInterface<PageFrame>
{
};

TEST_P(SetupScreenPages, EveryPageAsFrozen)
{
    const PageFrame& c = GetParam();
    OpenScreen(BikeClass::Class125, c.language);
    MoveMouse(4, 4);
    if (c.icon >= 0)
    {
        screen_->PressIcon(c.icon);
    }
    const FrameView565 frame = DrawFrame();
    const std::string name = std::string("setup-") + c.name;
    EXPECT_TRUE(
        MatchesGolden(name, frame, c.hash, std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    SetupScreen, SetupScreenPages,
    testing::Values(PageFrame{"main-de", -1, Language::German, 0xF46C0A5AB6010E1E},
                    PageFrame{"tyres-de", 0, Language::German, 0x7DC7066C87F1F225},
                    PageFrame{"brakes-de", 1, Language::German, 0x66A9A44C920EE4FD},
                    PageFrame{"cooling-de", 2, Language::German, 0x17D434EA9858F490},
                    PageFrame{"front-de", 3, Language::German, 0x601E2E2C8A72FCFF},
                    PageFrame{"rear-de", 4, Language::German, 0x8ED4350D63DB561E},
                    PageFrame{"gearbox-de", 5, Language::German, 0x1C2131EA5A5763FE},
                    PageFrame{"ignition-de", 6, Language::German, 0x9FBA5B4D1AB59C2A},
                    PageFrame{"main-en", -1, Language::English, 0xB818DCDAE2F591CC},
                    PageFrame{"tyres-en", 0, Language::English, 0x13DC6E8139C8F129},
                    PageFrame{"brakes-en", 1, Language::English, 0xA6A64257D04B40F9},
                    PageFrame{"cooling-en", 2, Language::English, 0x56C8C775308D588A},
                    PageFrame{"front-en", 3, Language::English, 0xF63406DB24C54447},
                    PageFrame{"rear-en", 4, Language::English, 0x5B189390414DF538},
                    PageFrame{"gearbox-en", 5, Language::English, 0xC25E6A6EADEC66FE},
                    PageFrame{"ignition-en", 6, Language::English, 0x09B972339F524CE3},
                    PageFrame{"load-de", 9, Language::German, 0x1EEF27C0DEB5D096},
                    PageFrame{"load-en", 9, Language::English, 0x0E402766D0ACFE7E},
                    PageFrame{"save-en", 10, Language::English, 0xEB700AFAD0E482EC},
                    PageFrame{"save-de", 10, Language::German, 0xDFFBE0FB9097C016},
                    PageFrame{"circuit-de", 7, Language::German, 0x1655B409D013B5BD},
                    PageFrame{"circuit-en", 7, Language::English, 0xB31BE6B3AF9C4E9B}),
    [](const testing::TestParamInfo<PageFrame>& info)
    {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(SetupScreenTest, TheMouseTunesTheBrakesAndOkKeepsIt)
{
    OpenScreen(BikeClass::Class250, Language::English);
    const float before = bike_->setup.brakeValueB;
    MoveMouse(100, 100);
    DrawFrame();
    // The brakes icon, then the right arrow of value B held for ten frames: a step a frame.
    MoveMouse(IconLeft(1) + 20, kIconTop + 20);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    ASSERT_EQ(screen_->Pages().Page(), SetupPage::Brakes);
    MoveMouse(564 + 10, 369 + 8);
    Button(true);
    for (int frame = 0; frame < 10; ++frame)
    {
        DrawFrame();
    }
    Button(false);
    DrawFrame();
    EXPECT_NEAR(screen_->Pages().BrakeValueB(), before + 0.10f, 1e-4f);
    EXPECT_EQ(bike_->setup.brakeValueB, before);  // a working copy until OK

    MoveMouse(606 + 8, 352 + 8);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    EXPECT_NEAR(bike_->setup.brakeValueB, before + 0.10f, 1e-4f);

    // The leave button ends the screen.
    MoveMouse(8 + 20, 446 + 10);
    Button(true);
    DrawFrame();
    Button(false);
    window_.PumpMessages();
    EXPECT_NE(screen_->Update(0.04f), 0u);
}

TEST_F(SetupScreenTest, OtherArrowsRepeatOnlyAfterTheHoldDelay)
{
    OpenScreen(BikeClass::Class125, Language::German);
    screen_->PressIcon(3);  // front suspension
    const float before = screen_->Pages().SuspensionSlider(2).value;
    MoveMouse(564 + 10, 323 + 8);  // compression: one more
    DrawFrame();
    Button(true);
    for (int frame = 0; frame < 15; ++frame)  // 600 ms
    {
        DrawFrame();
    }
    EXPECT_EQ(screen_->Pages().SuspensionSlider(2).value, before + 1.0f);
    for (int frame = 0; frame < 4; ++frame)  // 600 ms is not yet past the delay
    {
        DrawFrame();
    }
    Button(false);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().SuspensionSlider(2).value, before + 4.0f);
}

// The requester's window at its default corner.
constexpr int kRequesterX = FileRequester::kDefaultX;
constexpr int kRequesterY = FileRequester::kDefaultY;

TEST_F(SetupScreenTest, ASetupSavedUnderATypedNameLoadsBackFromTheList)
{
    OpenScreen(BikeClass::Class250, Language::German);
    const BikeSetup saved = bike_->setup;
    MoveMouse(100, 100);
    DrawFrame();
    // Save: the class folder does not exist yet and is made; the name is typed and taken.
    const auto click = [&](int x, int y)
    {
        MoveMouse(x, y);
        Button(true);
        DrawFrame();
        Button(false);
        DrawFrame();
    };
    click(IconLeft(10) + 20, kIconTop + 20);
    ASSERT_EQ(screen_->Pages().Page(), SetupPage::SaveSetup);
    for (const uint32_t key : std::array<uint32_t, 4>{'W', 'E', 'T', vk::Return})
    {
        PlatformEvent down;
        down.kind = PlatformEvent::Kind::KeyDown;
        down.virtualKey = key;
        platform_.Push(down);
        PlatformEvent up = down;
        up.kind = PlatformEvent::Kind::KeyUp;
        platform_.Push(up);
    }
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    EXPECT_FALSE(g_fileRequester.IsOpen());
    EXPECT_TRUE(files::IsFile("save/setup/Klasse1/wet"));

    // Another set-up, then the saved one picked from the list and loaded with OK.
    bike_->setup.frontSprocket = static_cast<uint8_t>(saved.frontSprocket + 1);
    bike_->setup.coolingOpening = 0.9f;
    click(IconLeft(9) + 20, kIconTop + 20);
    ASSERT_EQ(screen_->Pages().Page(), SetupPage::LoadSetup);
    ASSERT_EQ(g_fileRequester.EntryCount(), 1);
    click(kRequesterX + 200, kRequesterY + 45 + 4);
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::LoadSetup);  // a pick is no answer yet
    click(kRequesterX + 30, kRequesterY + 270);
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    EXPECT_EQ(bike_->setup.frontSprocket, saved.frontSprocket);
    EXPECT_EQ(bike_->setup.coolingOpening, saved.coolingOpening);
}

TEST_F(SetupScreenTest, CancelOrAnotherPageClosesTheRequesterAndChangesNothing)
{
    OpenScreen(BikeClass::Class125, Language::English);
    directory_.WriteFile("save/setup/Klasse0/dry", "");  // too short to be a set-up
    const BikeSetup before = bike_->setup;
    screen_->PressIcon(9);
    MoveMouse(kRequesterX + 200, kRequesterY + 45 + 4);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    MoveMouse(kRequesterX + 240, kRequesterY + 270);  // cancel
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    EXPECT_FALSE(g_fileRequester.IsOpen());

    // The damaged file, accepted, leaves the record as it was.
    screen_->PressIcon(9);
    MoveMouse(kRequesterX + 200, kRequesterY + 45 + 4);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    MoveMouse(kRequesterX + 30, kRequesterY + 270);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    EXPECT_EQ(std::memcmp(&bike_->setup, &before, sizeof(BikeSetup)), 0);

    screen_->PressIcon(10);
    screen_->PressIcon(1);  // brakes: the requester goes
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Brakes);
    EXPECT_FALSE(g_fileRequester.IsOpen());
}

TEST_F(SetupScreenTest, ARequesterFolderThatCannotBeMadeLeavesThePage)
{
    OpenScreen(BikeClass::Class500, Language::German);
    directory_.WriteFile("save/setup", "a file where the folder belongs");
    screen_->PressIcon(2);
    screen_->PressIcon(9);
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Cooling);
    EXPECT_FALSE(g_fileRequester.IsOpen());
}

TEST_F(SetupScreenTest, TheCircuitPageTakesTheMouseUntilItsOk)
{
    OpenScreen(BikeClass::Class125, Language::German);
    MoveMouse(100, 100);
    DrawFrame();
    MoveMouse(IconLeft(7) + 20, kIconTop + 20);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    ASSERT_EQ(screen_->Pages().Page(), SetupPage::CircuitInfo);
    // The icons are not there: a click where the brakes icon was does nothing.
    MoveMouse(IconLeft(1) + 20, kIconTop + 20);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::CircuitInfo);
    MoveMouse(584 + 20, 440 + 20);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
}

TEST_F(SetupScreenTest, ThePitBoxOpensThePlayersMachine)
{
    g_playerRider = 3;
    g_raceContext.current.bikeClass = BikeClass::Class500;
    g_bikes[3].setup = kit::ClassStandardSetup(BikeClass::Class500);
    UseLanguage(Language::English);
    const std::unique_ptr<SetupScreen> screen =
        CreatePlayerSetupScreen(Language::English, true, {});
    EXPECT_EQ(&screen->Pages().Player(), &g_bikes[3]);
    ASSERT_EQ(screen->Load(), 1);
    screen->PressIcon(5);
    EXPECT_EQ(screen->Pages().Page(), SetupPage::Gearbox);
    screen->ReleaseResources();
    EXPECT_EQ(g_raceContext.current.engineConditions, 1u);
    g_playerRider = 0;
}

TEST_F(SetupScreenTest, TheTelemetryIconOpensTheTelemetryOverThePage)
{
    WriteDemoLaps();
    settings_.SetU8At(MenuState::kTelemetrySlotsOffset, 4);
    OpenScreen(BikeClass::Class125, Language::German);
    screen_->PressIcon(2);  // cooling
    screen_->PressIcon(8);
    MoveMouse(100, 100);
    DrawFrame();
    ASSERT_TRUE(screen_->TelemetryOpen());
    // A channel chosen there is kept in the settings when the telemetry ends.
    screen_->Telemetry().Graphs().SetSlotChannel(0, 9);
    namespace tc = telemetry_controls;
    MoveMouse(tc::kExitButton.left + 5, tc::kExitButton.top + 5);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
    EXPECT_FALSE(screen_->TelemetryOpen());
    EXPECT_EQ(settings_.U8At(MenuState::kTelemetrySlotsOffset), 9);
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Cooling);
}

TEST_F(SetupScreenTest, TheSessionCountdownClosesTheScreenWhenTheDelayRunsOut)
{
    WriteDemoLaps();
    race_.bikeClass = BikeClass::Class125;
    bike_->setup = kit::ClassStandardSetup(BikeClass::Class125);
    int countdownsDrawn = 0;
    SetupScreenContext context;
    context.player = bike_.get();
    context.race = &race_;
    context.settings = &settings_;
    context.sessionCountdown = {.shown = [] { return true; }, .draw = [&] { ++countdownsDrawn; }};
    screen_ = std::make_unique<SetupScreen>(context);
    ASSERT_EQ(screen_->Load(), 1);
    g_menuDelayMs = 5000;
    // The circuit page and the telemetry stay shut while the countdown runs.
    screen_->PressIcon(kCircuitIcon);
    screen_->PressIcon(kTelemetryIcon);
    MoveMouse(100, 100);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    EXPECT_FALSE(screen_->TelemetryOpen());
    EXPECT_GT(countdownsDrawn, 0);

    // A brake change on the open page is kept when the delay runs out.
    screen_->PressIcon(1);
    screen_->Pages().StepBrakeValueA(+1);
    const float chosen = screen_->Pages().BrakeValueA();
    window_.PumpMessages();
    EXPECT_EQ(screen_->Update(0.04f), 0u);
    g_menuDelayMs = 0;
    window_.PumpMessages();
    EXPECT_NE(screen_->Update(0.04f), 0u);
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    EXPECT_EQ(bike_->setup.brakeValueA, chosen);
}

// A screen lost in the middle of a frame, after the frame began to draw, is painted whole
// again once it is back: both buffers show what the screen showed before.
TEST_F(SetupScreenTest, AScreenTakenBackIsPaintedWhole)
{
    UseWindowThatLosesFocus();
    OpenScreen(BikeClass::Class125, Language::German);
    screen_->PressIcon(1);  // the brakes, with their diagram
    MoveMouse(100, 100);
    DrawFrame();
    // Between the waving flag and the icons, whose page's icon moves.
    const auto page = [](const FrameView565& frame)
    { return HashFrame(frame.Region(0, 100, 640, kIconTop - 100)); };
    const uint64_t shown = page(DrawFrame());
    LoseFocusInNextFrame();
    const size_t presented = platform_.Frames().size();
    DrawFrame();
    EXPECT_EQ(platform_.Frames().size(), presented) << "a lost screen shows nothing";
    GiveFocusBack();
    EXPECT_EQ(page(DrawFrame()), shown);
    EXPECT_EQ(page(DrawFrame()), shown);
}

// The flag's corner of a frame.
uint64_t FlagCorner(const FrameView565& frame)
{
    return HashFrame(frame.Region(MenuFlag::kLeft, MenuFlag::kTop,
                                  MenuFlag::kRight - MenuFlag::kLeft,
                                  MenuFlag::kBottom - MenuFlag::kTop));
}

// The screen waves the flag its owner shows (the main menu's, the pit box's), and where the
// owner shows none, a flag of its own that goes with the screen.
TEST_F(SetupScreenTest, TheFlagWavesWhetherTheOwnerShowsOneOrNot)
{
    for (const bool ownerFlag : {false, true})
    {
        SCOPED_TRACE(ownerFlag ? "the owner's flag" : "a flag of its own");
        if (ownerFlag)
        {
            ASSERT_TRUE(g_menuFlag.Create());
        }
        OpenScreen(BikeClass::Class250, Language::German);
        EXPECT_TRUE(g_menuFlag.Visible());
        MoveMouse(100, 100);
        const uint64_t first = FlagCorner(DrawFrame());
        DrawFrame();
        EXPECT_NE(FlagCorner(DrawFrame()), first) << "the flag waves";
        screen_->ReleaseResources();
        EXPECT_EQ(HasMenuFlag(), ownerFlag) << "the owner's flag stays, the screen's own goes";
        DestroyMenuFlag();
    }
}

TEST_F(SetupScreenTest, IconsAndGadgetsSoundWhenTheyLightUpAndWhenPressed)
{
    MenuSoundLevels sounds(directory_, platform_);
    OpenScreen(BikeClass::Class125, Language::German);
    MoveMouse(100, 100);
    DrawFrame();
    EXPECT_EQ(sounds.Level(), 0);

    // An icon lights up once with its sound, and sounds again when pressed.
    MoveMouse(IconLeft(1) + 20, kIconTop + 20);
    DrawFrame();
    const int lit = sounds.Level();
    ASSERT_GT(lit, 0);
    const auto expect = [&](int level, const char* what)
    { EXPECT_NEAR(sounds.Level(), lit * level, lit * level / 50 + 2) << what; };
    DrawFrame();
    expect(0, "lit already");
    Button(true);
    DrawFrame();
    expect(2, "the icon pressed");
    Button(false);
    DrawFrame();
    ASSERT_EQ(screen_->Pages().Page(), SetupPage::Brakes);

    // A gadget the same way, from its own entry of the table.
    MoveMouse(530 + 10, 369 + 8);  // brake value B, one less
    DrawFrame();
    expect(3, "the arrow lit");
    MoveMouse(605 + 8, 378 + 8);  // cancel
    DrawFrame();
    expect(3, "cancel lit");
    Button(true);
    DrawFrame();
    expect(4, "cancel pressed");
    Button(false);
    DrawFrame();
    EXPECT_EQ(screen_->Pages().Page(), SetupPage::Main);
    screen_.reset();
}

// The cooling page's only control is its slider: a knob dragged follows the mouse while the
// button is held, wherever the mouse goes, writes the opening at once and stays where it was
// let go.
TEST_F(SetupScreenTest, ADraggedKnobFollowsTheMouseUntilItIsLetGo)
{
    OpenScreen(BikeClass::Class125, Language::English);
    screen_->PressIcon(2);
    const Slider& slider = screen_->Pages().CoolingSlider();
    MoveMouse(slider.knobPosition + slider.knobWidth / 2, slider.y + 2);
    DrawFrame();
    Button(true);
    DrawFrame();
    // The value the track gives the mouse's column.
    const auto valueAt = [&](int x)
    {
        return static_cast<float>(std::clamp(x - slider.x, 0, static_cast<int>(slider.width))) *
               10.0f / static_cast<float>(slider.width);
    };
    const std::array<std::pair<int, int>, 4> drags = {
        {{slider.x + slider.width * 3 / 4, slider.y + 2},
         {slider.x - 50, 100},
         {slider.x + slider.width + 80, 440},
         {slider.x + slider.width / 3, 20}}};
    for (const auto& [x, y] : drags)
    {
        SCOPED_TRACE(x);
        MoveMouse(x, y);
        DrawFrame();
        EXPECT_FLOAT_EQ(slider.value, valueAt(x));
        EXPECT_FLOAT_EQ(bike_->setup.coolingOpening, std::trunc(slider.value) * 0.1f);
    }
    const float letGo = slider.value;
    Button(false);
    DrawFrame();
    MoveMouse(slider.x + slider.width, slider.y + 2);
    DrawFrame();
    EXPECT_EQ(slider.value, letGo);
    EXPECT_EQ(screen_->Pages().CoolingLabel(),
              "Cooling " + std::to_string(static_cast<int>(letGo) * 10) + "%");
}

// The rear page's picture has the lower three tracks one pixel further down than the front
// page's: the knobs are grabbed, and drawn, there.
TEST_F(SetupScreenTest, TheRearSuspensionKnobsLieOnTheirPicturesTracks)
{
    OpenScreen(BikeClass::Class250, Language::German);
    struct Page
    {
        int icon;
        int slider;
        int y;  // the track's last row
        bool grabbed;
    };
    for (const Page& page : {Page{3, 1, 295, true}, Page{3, 1, 296, false}, Page{4, 1, 296, true},
                             Page{4, 3, 388, true}, Page{4, 0, 250, true}, Page{4, 0, 251, false}})
    {
        SCOPED_TRACE(testing::Message()
                     << "icon " << page.icon << " slider " << page.slider << " row " << page.y);
        screen_->PressIcon(page.icon);
        const Slider& slider = screen_->Pages().SuspensionSlider(page.slider);
        const float before = slider.value;
        MoveMouse(slider.x + slider.width / 2, page.y);
        Button(true);
        DrawFrame();
        // Towards the end further from the value.
        const bool up = before < (slider.minimum + slider.maximum) / 2.0f;
        MoveMouse(up ? slider.x + slider.width - 1 : slider.x, page.y);
        DrawFrame();
        Button(false);
        DrawFrame();
        EXPECT_EQ(slider.value != before, page.grabbed);
    }
}

// Without a lap of the session that can be read the telemetry icon is disabled: a lap file
// that merely exists is not enough.
TEST_F(SetupScreenTest, TheTelemetryIconNeedsALapThatCanBeRead)
{
    const auto opens = [&]
    {
        OpenScreen(BikeClass::Class125, Language::German);
        screen_->PressIcon(kTelemetryIcon);
        MoveMouse(100, 100);
        DrawFrame();
        const bool open = screen_->TelemetryOpen();
        screen_.reset();
        return open;
    };
    EXPECT_FALSE(opens()) << "no lap";
    WriteDemoLaps();
    std::filesystem::permissions(SessionLapPath(1), std::filesystem::perms::none);
    {
        const ScopedOrdinaryUser user(directory_.path());
        EXPECT_FALSE(opens()) << "a lap no one may read";
    }
    std::filesystem::permissions(SessionLapPath(1), std::filesystem::perms::owner_read);
    EXPECT_TRUE(opens());
}

TEST_F(SetupScreenTest, SuspensionPanelTakesTheMouseAndOkWritesTheRecord)
{
    BikeSetup setup = kit::ClassStandardSetup(BikeClass::Class125);
    SuspensionDialog dialog(setup, BikeClass::Class125);
    SuspensionDialogPanel panel(dialog);
    panel.Enter();
    DirtyRectList list;
    const auto frame = [&] { return PanelFrame(panel, list); };
    const auto click = [&](int x, int y) { return PanelClick(panel, list, x, y); };
    // The hardest rear spring, the thickest front oil; the front compression dragged to the end.
    click(345, 196 + 4 * 16 + 4);
    click(105, 306 + 4 * 16 + 4);
    MoveMouse(190, 111);
    Button(true);
    frame();
    MoveMouse(600, 111);
    frame();
    Button(false);
    EXPECT_EQ(frame(), DialogResult::Open);
    EXPECT_EQ(panel.GetPos(1017), 20);
    EXPECT_EQ(panel.GetRadio(1022), 4);
    const CapturedFrame& captured = platform_.Frames().back();
    EXPECT_TRUE(
        MatchesGolden("suspension-panel",
                      {captured.pixels.data(), captured.width, captured.height, captured.width * 2},
                      0x17BB38E3B28E30EE));

    EXPECT_EQ(click(240, 420), DialogResult::Ok);
    EXPECT_EQ(setup.frontCompression, 19.0f);   // the screens' 1..19
    EXPECT_EQ(setup.rearSpringRate, 20000.0f);  // (4 + 4) x 2500
    EXPECT_EQ(setup.frontOilValue, 120.0f);
    EXPECT_EQ(setup.frontOilFactor, -60.0f);
}

TEST_F(SetupScreenTest, DevicePanelListsWhatALibraryOffersAndOkWritesTheChoice)
{
    ConfigBlock config;
    config.SetRenderLibraryName("ZarvoGlide2.so");
    config.SetDisplayText("Software");
    config.SetDisplayMode({1024, 768, 16, 85, 0});
    config.SetU8At(ConfigBlock::kDisplayOptionOffset, 1);
    FakeProbe probe;
    DeviceSetupDialog dialog(config, {"other.so", "ZarvoGlide2.so"}, probe, Language::German);
    DeviceSetupDialogPanel panel(dialog);
    panel.Enter();
    DirtyRectList list;
    const auto frame = [&] { return PanelFrame(panel, list); };
    const auto click = [&](int x, int y) { return PanelClick(panel, list, x, y); };
    using D = DeviceSetupDialog;
    EXPECT_EQ(panel.Controls().GetSel(D::kModes), 1);  // 1024 x 768 of the record
    // The other library, its second device, the full screen switched off.
    click(100, 56 + 1 + 6);
    EXPECT_EQ(panel.Controls().Items(D::kDevices), (std::vector<std::string>{"First", "Second"}));
    click(100, 126 + 1 + 13 + 6);
    EXPECT_EQ(panel.Controls().Items(D::kModes), (std::vector<std::string>{"0  640 x 480"}));
    EXPECT_EQ(panel.Controls().Items(D::kRefreshRates), (std::vector<std::string>{"72 Hz"}));
    click(360, 56 + 6);
    EXPECT_EQ(frame(), DialogResult::Open);
    const CapturedFrame& captured = platform_.Frames().back();
    EXPECT_TRUE(
        MatchesGolden("device-panel",
                      {captured.pixels.data(), captured.width, captured.height, captured.width * 2},
                      0x5272BBE314397258, std::string(ZARVO_GOLDEN_DIR) + "/device-panel.bmp"));

    EXPECT_EQ(click(240, 430), DialogResult::Ok);
    EXPECT_EQ(config.RenderLibraryName(), "other.so");
    EXPECT_EQ(config.DisplayText(), "Second");
    EXPECT_EQ(config.DisplayMode().width, 640);
    EXPECT_EQ(config.DisplayMode().refreshHz, 72);
    EXPECT_EQ(config.U8At(ConfigBlock::kDisplayOptionOffset), 0);
}

TEST_F(SetupScreenTest, DevicePanelClosedWithEscapeChangesNothing)
{
    ConfigBlock config;
    config.SetRenderLibraryName("ZarvoGlide2.so");
    const ConfigBlock before = config;
    FakeProbe probe;
    DeviceSetupDialog dialog(config, {"other.so", "ZarvoGlide2.so"}, probe, Language::English);
    DeviceSetupDialogPanel panel(dialog);
    panel.Enter();
    DirtyRectList list;
    MoveMouse(100, 56 + 1 + 6);
    Button(true);
    window_.PumpMessages();
    panel.Step(list);
    PlatformEvent escape;
    escape.kind = PlatformEvent::Kind::KeyDown;
    escape.virtualKey = vk::Escape;
    platform_.Push(escape);
    window_.PumpMessages();
    EXPECT_EQ(panel.Step(list), DialogResult::Cancel);
    EXPECT_EQ(config.RenderLibraryName(), before.RenderLibraryName());
    EXPECT_EQ(probe.bound, std::vector<std::string>{"ZarvoGlide2.so"});
}
}  // namespace
