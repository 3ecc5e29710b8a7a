/*
 * Builds the demo archives once per suite in memory and, for each test, writes them into the test
 * directory, reopens them as the global menu and data archives, creates the window and screen, and
 * loads the fonts; TearDown undoes this and resets the globals. OpenScreen builds the set-up
 * screen over the fixture's bike record, race and settings. The input helpers queue platform
 * events that the next DrawFrame pumps and hands to the screen, returning the last captured frame.
 * UseWindowThatLosesFocus reroutes the screen through a wrapper window whose focus can be dropped
 * on demand.
 */
#include "tests/setup/SetupScreenFixture.h"

#include <optional>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "kit/DemoInstallation.h"
#include "kit/font/DemoFonts.h"
#include "kit/laps/DemoLaps.h"
#include "kit/menu/MainMenuPictures.h"
#include "kit/menu/MenuPictures.h"
#include "kit/menu/MenuPreviewPictures.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "kit/setup/DemoTelemetry.h"
#include "kit/setup/SetupPictures.h"
#include "race/RacingLineFile.h"
#include "race/laps/LapFile.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

// Runs once per suite: the built archives are kept as strings in static members, so each test only
// writes them to disk and reopens them. A failed step stops the rest, with its error text in the
// message.
void SetupScreenTest::SetUpTestSuite()
{
    kit::DemoArchives archives;
    std::string error;
    ASSERT_TRUE(kit::AddDemoFonts(archives, error)) << error;
    ASSERT_TRUE(kit::AddMenuPictures(archives.menu, error)) << error;
    ASSERT_TRUE(kit::AddMenuFlagsAndPreview(archives.menu, error)) << error;
    ASSERT_TRUE(kit::AddSetupPictures(archives, error)) << error;
    ASSERT_TRUE(kit::AddMainMenuPictures(archives.menu, Language::German, error)) << error;
    ASSERT_TRUE(kit::AddMainMenuPictures(archives.englishMenu, Language::English, error)) << error;
    ASSERT_TRUE(kit::AddDemoTelemetry(archives, error)) << error;
    ASSERT_TRUE(archives.englishMenu.AddMissingFrom(archives.menu, error)) << error;
    // The demo circuit's racing line, which the telemetry's maps follow.
    const std::optional<kit::GeneratedCircuit> circuit =
        kit::GenerateCircuit(kit::DemoCircuitShape(), BikeClass::Class125, error);
    ASSERT_TRUE(circuit) << error;
    // The racing line is stored under the demo circuit's name and index 0, the name SetUp also
    // gives the race.
    ASSERT_TRUE(archives.data.Add(RacingLine::MakeFileName(kit::kDemoRaceCircuitName, 0),
                                  EncodeRacingLineFile(*circuit->line, circuit->head),
                                  kit::MemberStorage::Smaller, error))
        << error;
    const std::vector<uint8_t> menu = archives.menu.Build();
    const std::vector<uint8_t> englishMenu = archives.englishMenu.Build();
    const std::vector<uint8_t> data = archives.data.Build();
    s_menuArchive = std::string(menu.begin(), menu.end());
    s_englishMenuArchive = std::string(englishMenu.begin(), englishMenu.end());
    s_dataArchive = std::string(data.begin(), data.end());
}

// Three archives are opened from the written files; g_archiveMenu points at the German one until
// UseLanguage switches it.
void SetupScreenTest::SetUp()
{
    directory_.WriteFile("menu.cpr", s_menuArchive);
    directory_.WriteFile("english.cpr", s_englishMenuArchive);
    directory_.WriteFile("data.cpr", s_dataArchive);
    menuArchive_ = std::make_unique<CprArchive>();
    ASSERT_TRUE(menuArchive_->Open("menu.cpr", true));
    englishMenuArchive_ = std::make_unique<CprArchive>();
    ASSERT_TRUE(englishMenuArchive_->Open("english.cpr", true));
    g_archiveMenu = menuArchive_.get();
    dataArchive_ = std::make_unique<CprArchive>();
    ASSERT_TRUE(dataArchive_->Open("data.cpr", true));
    g_archiveData = dataArchive_.get();
    race_.circuitName = kit::kDemoRaceCircuitName;
    ASSERT_TRUE(window_.Create(kWidth, kHeight));
    ASSERT_TRUE(g_renderDevice.InitHardware(ZARVO_RENDER_LIBRARY));
    const ScreenMode mode{kWidth, kHeight, 16, 60, 0};
    // InitScreen reports success with 1 here.
    ASSERT_EQ(g_renderDevice.InitScreen(window_.RenderTarget(), 0, "", &mode), 1);
    LoadMenuFonts();
    LoadRaceFonts();
}

// The screen is destroyed first, while the background, fonts and device it used still exist; the
// globals are then cleared and the language set back to German so the next test starts from
// SetUp's state.
void SetupScreenTest::TearDown()
{
    screen_.reset();
    FreeMenuBackground();  // the circuit page shows its picture there
    FreeMenuFonts();
    FreeRaceFonts();
    SetActiveRectList(nullptr);
    g_renderDevice.CleanUp();
    g_renderDevice.ShotDown();
    g_archiveMenu = nullptr;
    g_archiveData = nullptr;
    g_language = Language::German;
}

// Switches the menu archive together with the language so the pictures match the texts.
void SetupScreenTest::UseLanguage(Language language)
{
    g_language = language;
    g_archiveMenu = language == Language::English ? englishMenuArchive_.get() : menuArchive_.get();
}

void SetupScreenTest::OpenScreen(BikeClass bikeClass, Language language)
{
    UseLanguage(language);
    race_.bikeClass = bikeClass;
    bike_->setup = kit::ClassStandardSetup(bikeClass);
    // Tyre bytes 1 and 2 replace the standard set-up's automatic byte, so the screen opens with
    // chosen compounds.
    bike_->setup.frontTyre = 1;
    bike_->setup.rearTyre = 2;
    SetupScreenContext context;
    context.player = bike_.get();
    context.race = &race_;
    context.language = language;
    context.topSpeedReference = 200.0f;
    context.riderName = "Karl Brenner";
    context.riderTeam = "Team Zarvo";
    context.settings = &settings_;
    screen_ = std::make_unique<SetupScreen>(context);
    // Load reports success with 1.
    ASSERT_EQ(screen_->Load(), 1);
}

// Writes the four channel bytes into consecutive slots from the telemetry offset, in the settings
// object handed to the screen as context.settings.
void SetupScreenTest::SetChannels(const std::array<uint8_t, 4>& channels)
{
    for (size_t slot = 0; slot < channels.size(); ++slot)
    {
        settings_.SetU8At(MenuState::kTelemetrySlotsOffset + slot, channels[slot]);
    }
}

// Each frame advances the screen by 0.04 s, the same 40 ms per step that WriteDemoLaps uses for
// lap times.
FrameView565 SetupScreenTest::DrawFrame()
{
    window_.PumpMessages();
    screen_->Update(0.04f);
    return LastFrame();
}

// Needs at least one captured frame; the pitch is width times two bytes for the 16-bit 565 pixels.
FrameView565 SetupScreenTest::LastFrame() const
{
    const CapturedFrame& frame = platform_.Frames().back();
    return {frame.pixels.data(), frame.width, frame.height, frame.width * 2};
}

void SetupScreenTest::MoveMouse(int x, int y)
{
    PlatformEvent move;
    move.kind = PlatformEvent::Kind::MouseMove;
    move.x = x;
    move.y = y;
    platform_.Push(move);
}

void SetupScreenTest::Button(bool pressed)
{
    PlatformEvent button;
    button.kind = PlatformEvent::Kind::MouseButton;
    button.button = 1;
    button.pressed = pressed;
    platform_.Push(button);
}

// Press and release each get their own frame, so the screen sees the button down and then up in
// separate updates.
void SetupScreenTest::Click(int x, int y)
{
    MoveMouse(x, y);
    Button(true);
    DrawFrame();
    Button(false);
    DrawFrame();
}

// Copies the game window's target and redirects its user pointer to the wrapper, so presenting,
// the cursor and messages still reach the game window while focus comes from focused alone.
void SetupScreenTest::UseWindowThatLosesFocus()
{
    focus_.game = window_.RenderTarget();
    focus_.target = *focus_.game;
    focus_.target.user = &focus_;
    focus_.target.present =
        [](const uint16_t* pixels, int width, int height, int pitchBytes, void* user)
    {
        const RenderWindow& game = *static_cast<FocusWindow*>(user)->game;
        game.present(pixels, width, height, pitchBytes, game.user);
    };
    focus_.target.cursor = [](void* user)
    {
        FocusWindow& window = *static_cast<FocusWindow*>(user);
        // Setting loseAtCursor drops focus at the next cursor query; the flag then clears itself,
        // and focus stays lost until a test sets focused again.
        window.focused = window.focused && !window.loseAtCursor;
        window.loseAtCursor = false;
        return window.game->cursor(window.game->user);
    };
    focus_.target.hasFocus = [](void* user) { return static_cast<FocusWindow*>(user)->focused; };
    focus_.target.showMessage = [](const char* text, void* user)
    {
        const RenderWindow& game = *static_cast<FocusWindow*>(user)->game;
        game.showMessage(text, game.user);
    };
    const ScreenMode mode{kWidth, kHeight, 16, 60, 0};
    ASSERT_EQ(g_renderDevice.InitScreen(&focus_.target, 0, "", &mode), 1);
}

// Two laps round the demo circuit's main lap as the race records them, at two paces.
void WriteDemoLaps()
{
    std::string error;
    const std::optional<kit::GeneratedCircuit> circuit =
        kit::GenerateCircuit(kit::DemoCircuitShape(), BikeClass::Class125, error);
    ASSERT_TRUE(circuit) << error;
    std::vector<kit::LinePoint> points;
    // Only the nodes before the pit lane's first node are used, so the lap follows the main lap
    // and leaves the pit lane out.
    for (uint16_t node = 0; node < circuit->line->pitLaneFirstNode; ++node)
    {
        points.push_back({node, circuit->line->nodes[node].x, circuit->line->nodes[node].z});
    }
    const LapHeader header{0, 0, 1, 0, 0, 1013, 20, 65};
    float start = 12.0f;
    for (const float pace : {62.0f, 68.0f})
    {
        const std::vector<kit::RideState> ride = kit::RideLap(points, start, pace);
        // Each ride state is one 40 ms step, so the lap time is the count of states times 40.
        const int32_t lapMs = static_cast<int32_t>(ride.size()) * 40;
        const kit::LapFileContent lap = kit::LapOfRide(ride, header, {-1, -1, -1, lapMs});
        // The slower pace of 62 becomes lap 1 and 68 becomes lap 2.
        const uint32_t number = pace < 65.0f ? 1 : 2;
        ASSERT_TRUE(kit::WriteLapFile(SessionLapPath(number), lap, error)) << error;
        // The next lap starts where this one's time ends.
        start += static_cast<float>(lapMs) / 1000.0f;
    }
}
