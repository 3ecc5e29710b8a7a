// The main menu's option trees, overviews and championship loading through the real main
// routine: changes reach "menustate.dat" only through OK, the controls swap keys, the
// overviews choose rider and circuit, a picked save starts its championship.

#include "tests/frontend/MainMenuScript.h"

#include <array>

#include "app/config/ConfigFile.h"
#include "app/game/CurrentRace.h"
#include "frontend/netlobby/LobbyPageLayout.h"
#include "frontend/season/ChampionshipSave.h"

namespace
{
// Main buttons and the quit panel.
constexpr int kMainX = 60;
constexpr int kRealismY = 212;
constexpr int kOptionsY = 237;

class MainMenuOptionsTest : public MainMenuTest
{
protected:
    // Back on the start page opens the quit panel; yes saves the settings and ends the game.
    void QuitAt(uint32_t frame)
    {
        ClickAt(frame, 20, 460);
        ClickAt(frame + 12, 340, 238);
    }

    // Opens the riding aids, the race settings, the sound and the controls panels over their
    // trees and compares each with its frozen frame.
    void ExpectOptionPanelGoldens(uint32_t language, const std::array<uint64_t, 4>& hashes)
    {
        MenuState settings;
        settings.SetU32At(MenuState::kLanguageOffset, language);
        WriteSettings(settings);
        platform_.LimitCapturedFrames(230);
        // A panel of the trees takes a quarter of a second to open.
        ClickAt(5, kMainX, kRealismY);
        ClickAt(20, 400, 178);   // riding aids
        ClickAt(52, 296, 362);   // their cancel
        ClickAt(65, 400, 250);   // settings
        ClickAt(97, 258, 298);   // their cancel
        ClickAt(110, 328, 320);  // the realism panel's cancel
        ClickAt(123, kMainX, kOptionsY);
        ClickAt(138, 400, 200);  // sound
        ClickAt(170, 280, 316);  // its cancel
        ClickAt(183, 400, 224);  // controls
        CloseWindowAt(216);

        EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

        const std::string suffix = language == 0 ? "" : "_english";
        const char* names[] = {"mainmenu_ride_aids", "mainmenu_settings", "mainmenu_sound",
                               "mainmenu_controls"};
        const uint32_t frames[] = {50, 95, 168, 213};
        for (size_t shot = 0; shot < hashes.size(); ++shot)
        {
            ExpectGolden(names[shot] + suffix, frames[shot], hashes[shot]);
        }
    }

    void WriteSettings(const MenuState& settings)
    {
        directory_.WriteFile("menustate.dat",
                             std::string(settings.Bytes().begin(), settings.Bytes().end()));
    }
};
}  // namespace

TEST_F(MainMenuOptionsTest, RealismChangesAreSavedThroughOkAndDroppedByCancel)
{
    platform_.LimitCapturedFrames(2);
    ClickAt(5, kMainX, kRealismY);
    ClickAt(20, 400, 178);   // "Fahrhilfen"
    ClickAt(35, 400, 104);   // "Schaltautomatik": off, and the steering aid with it
    ClickAt(45, 400, 224);   // "Kurvenhinweise": off
    ClickAt(55, 530, 362);   // the riding aids' OK
    ClickAt(70, 400, 250);   // "Einstellungen"
    ClickAt(85, 300, 160);   // "Training": 12 laps
    ClickAt(100, 508, 298);  // the settings' OK
    ClickAt(115, 510, 320);  // the realism panel's OK
    ClickAt(130, kMainX, kRealismY);
    ClickAt(145, 400, 202);  // "Wetter"
    ClickAt(160, 300, 200);  // "Beständigkeit": constant
    ClickAt(170, 440, 295);  // the weather's OK
    ClickAt(185, 328, 320);  // the realism panel's cancel drops it
    QuitAt(200);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_TRUE(EndedByScript());

    g_menuState = MenuState();
    LoadMenuState();
    const MenuState defaults;
    EXPECT_EQ(g_menuState.U8At(MenuState::kAutoGearOffset), 1);
    EXPECT_EQ(g_menuState.U8At(MenuState::kSteeringAidOffset), 1);
    EXPECT_EQ(g_menuState.U8At(MenuState::kBendIndicatorOffset), 1);
    EXPECT_EQ(g_menuState.U32At(MenuState::kTrainingLengthOffset), 1u);
    EXPECT_EQ(g_menuState.U8At(MenuState::kWeatherPersistencyOffset),
              defaults.U8At(MenuState::kWeatherPersistencyOffset));
}

TEST_F(MainMenuOptionsTest, ControlsSwapKeysAndTheSoundPanelChangesTheSetUpRecord)
{
    platform_.LimitCapturedFrames(2);
    ClickAt(5, kMainX, kOptionsY);
    ClickAt(20, 400, 224);   // "Steuerung"
    ClickAt(35, 300, 72);    // "Bremse" waits for a key
    PressKeyAt(40, 'A');     // the throttle's key: the two swap
    ClickAt(50, 540, 354);   // the controls' OK
    ClickAt(65, 400, 200);   // "Sound"
    ClickAt(80, 350, 202);   // "Sampling Rate": the next rate
    ClickAt(90, 546, 316);   // the sound panel's OK
    ClickAt(100, 400, 200);  // "Sound" again
    ClickAt(115, 350, 274);  // "Interpoliert"
    ClickAt(125, 280, 316);  // cancel drops it
    ClickAt(135, 546, 290);  // the options panel's OK
    QuitAt(150);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_TRUE(EndedByScript());

    EXPECT_EQ(g_config.I32At(ConfigBlock::kSoundRateIndexOffset), 2);
    EXPECT_EQ(g_config.I32At(ConfigBlock::kSoundBufferIndexOffset), 3);
    EXPECT_EQ(g_config.U8At(ConfigBlock::kSampleOptionOffset), 1);
    g_menuState = MenuState();
    LoadMenuState();
    EXPECT_EQ(g_menuState.U8At(MenuState::kControlMapOffset), 'Y');
    EXPECT_EQ(g_menuState.U8At(MenuState::kControlMapOffset + 1), 'A');
}

TEST_F(MainMenuOptionsTest, TheOverviewsChooseRiderAndCircuit)
{
    platform_.LimitCapturedFrames(80);
    ClickAt(5, 100, 162);   // rider page
    ClickAt(15, 211, 462);  // overview
    ClickAt(25, 130, 240);  // the tile of rider 7
    ClickAt(35, 320, 460);  // accept
    ClickAt(45, 100, 186);  // circuit page
    ClickAt(55, 211, 462);  // overview
    ClickAt(65, 340, 320);  // the tile of circuit 12
    ClickAt(75, 320, 460);  // accept
    CloseWindowAt(85);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    ExpectGolden("mainmenu_rider_overview", 22, 0xE448642EAD60E9A9);
    ExpectGolden("mainmenu_circuit_overview", 62, 0xF141BCC617893233);
    EXPECT_EQ(g_menuState.U32At(MenuState::kPlayerRiderOffset), 7u);
    EXPECT_EQ(g_menuState.U32At(MenuState::kCircuitOffset), 12u);
}

TEST_F(MainMenuOptionsTest, TheLastRiderOfTheClassIsFollowedByTheFirstAndTheFirstCircuitByTheLast)
{
    MenuState settings;
    settings.SetU32At(MenuState::kBikeClassOffset, 0);
    settings.SetU32At(MenuState::kPlayerRiderOffset, 24);
    settings.SetU32At(MenuState::kCircuitOffset, 0);
    WriteSettings(settings);
    platform_.LimitCapturedFrames(1);
    ClickAt(5, kMainX, 162);   // the rider page
    ClickAt(9, 360, 465);      // next
    ClickAt(13, 320, 460);     // accept
    ClickAt(17, kMainX, 186);  // the circuit page
    ClickAt(21, 270, 465);     // previous
    ClickAt(25, 320, 460);     // accept
    CloseWindowAt(29);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    g_menuState = MenuState();
    LoadMenuState();
    EXPECT_EQ(g_menuState.U32At(MenuState::kPlayerRiderOffset), 0u);
    EXPECT_EQ(g_menuState.U32At(MenuState::kCircuitOffset), 17u);
}

// The 250 ccm class has 26 riders, the others 25: only its overview has a tile at the end of
// the last row.
TEST_F(MainMenuOptionsTest, OnlyTheQuarterLitreClassesOverviewHasATwentySixthTile)
{
    for (const auto& [bikeClass, rider] : {std::pair{1u, 25u}, std::pair{0u, 3u}})
    {
        MenuState settings;
        settings.SetU32At(MenuState::kBikeClassOffset, bikeClass);
        settings.SetU32At(MenuState::kPlayerRiderOffset, 3);
        WriteSettings(settings);
        ScriptedPlatform platform;
        const ScopedPlatform installed(platform);
        const auto click = [&platform](uint32_t frame, int x, int y)
        {
            platform.AtFrame(kIntroPictures + frame,
                             {.kind = PlatformEvent::Kind::MouseMove, .x = x, .y = y});
            platform.AtFrame(
                kIntroPictures + frame,
                {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
            platform.AtFrame(
                kIntroPictures + frame + 1,
                {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
        };
        platform.LimitCapturedFrames(1);
        click(5, kMainX, 162);  // the rider page
        click(15, 211, 462);    // overview
        click(25, 586, 420);    // where the 26th tile lies
        platform.AtFrame(kIntroPictures + 35, {.kind = PlatformEvent::Kind::Close});
        platform.AtTime(kBackstopMs, {.kind = PlatformEvent::Kind::Quit});

        EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

        EXPECT_EQ(g_menuState.U32At(MenuState::kPlayerRiderOffset), rider) << bikeClass;
    }
}

TEST_F(MainMenuOptionsTest, AClickWhileTheScreenFadesOutIsNotTaken)
{
    platform_.LimitCapturedFrames(1);
    ClickAt(5, kMainX, 116);   // mode
    ClickAt(10, 400, 134);     // test ride
    ClickAt(15, 600, 460);     // go: the screen fades out
    ClickAt(25, kMainX, 138);  // level
    ClickAt(35, 400, 235);     // "Profi"
    CloseWindowAt(45);
    const uint32_t level = MenuState().U32At(MenuState::kLevelOffset);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_EQ(g_menuState.U32At(MenuState::kGameModeOffset), 0u);
    EXPECT_EQ(g_menuState.U32At(MenuState::kLevelOffset), level);
}

TEST_F(MainMenuOptionsTest, APickedSaveStartsItsChampionshipAndADamagedOneIsRefused)
{
    MenuState championship;
    championship.SetU32At(MenuState::kGameModeOffset, 3);
    championship.SetU32At(MenuState::kCircuitOffset, 5);
    championship.SetU8At(MenuState::kChampionshipOffset + 3 * 18, 2);
    const std::vector<uint8_t> save = EncodeChampionshipSave(championship, BikeSetup{});
    directory_.WriteFile("save/wm/A kaputt", std::string(100, '\x7F'));
    directory_.WriteFile("save/wm/B Meisterschaft", std::string(save.begin(), save.end()));
    platform_.LimitCapturedFrames(1);
    const int listX = FileRequester::kDefaultX + 200;
    const int okX = FileRequester::kDefaultX + 36;
    const int okY = FileRequester::kDefaultY + 275;
    ClickAt(5, kMainX, 260);                            // load game
    ClickAt(14, listX, FileRequester::kDefaultY + 50);  // the damaged save
    ClickAt(18, okX, okY);                              // refused, and named under the list
    ClickAt(28, listX, FileRequester::kDefaultY + 62);  // the championship
    ClickAt(32, okX, okY);
    platform_.AtFrame(kIntroPictures + 200, {.kind = PlatformEvent::Kind::Quit});
    // The requester's title and the line under its name field, before and after the refusal.
    struct Shot
    {
        uint64_t title = 0;
        uint64_t line = 0;
    };
    std::array<Shot, 2> shots{};
    platform_.StartPeriodicTimer(
        ScriptedPlatform::kDefaultFrameQuantumMs,
        [&]
        {
            for (size_t shot = 0; shot < shots.size(); ++shot)
            {
                if (platform_.PresentCount() == kIntroPictures + 16 + 10 * shot &&
                    !platform_.Frames().empty())
                {
                    const CapturedFrame& last = platform_.Frames().back();
                    const FrameView565 frame{last.pixels.data(), last.width, last.height,
                                             last.width * 2};
                    const int x = FileRequester::kDefaultX;
                    const int y = FileRequester::kDefaultY;
                    shots[shot] = {HashFrame(frame.Region(x + 4, y + 4, 280, 24)),
                                   HashFrame(frame.Region(x + 8, y + 244, 280, 14))};
                }
            }
        });

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    ASSERT_NE(shots[0].title, 0u);
    EXPECT_EQ(shots[1].title, shots[0].title) << "the requester stays open";
    EXPECT_NE(shots[1].line, shots[0].line) << "and names the refused save";
    EXPECT_EQ(g_menuState.U32At(MenuState::kGameModeOffset), 3u);
    EXPECT_EQ(g_menuState.U8At(MenuState::kChampionshipOffset + 3 * 18), 2);
}

TEST_F(MainMenuOptionsTest, GermanOptionPanelsMatchTheirFrozenFrames)
{
    ExpectOptionPanelGoldens(
        0, {0xA98658E9D7BB639E, 0xC6C72ABF932529FF, 0xB468CC5F060DE3D2, 0xF79A4227E3E71DB8});
}

TEST_F(MainMenuOptionsTest, EnglishOptionPanelsMatchTheirFrozenFrames)
{
    ExpectOptionPanelGoldens(
        1, {0x5C24619C41370A8D, 0x1AB8F8F73D492E37, 0x9BA43774C2714707, 0x511B12F57B5BFE4C});
}

// Go in game mode 5, the mode the menu opens in, offers hosting or joining; hosting opens the
// server page, which takes clicks and typed keys, and its back button gives the menu back.
TEST_F(MainMenuOptionsTest, HostingOpensTheServerPageAndItsBackButtonGivesTheMenuBack)
{
    const auto clickCommand = [this](uint32_t frame, int32_t command)
    {
        const ScreenRect area = ServerCommandArea(command);
        ClickAt(frame, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    };
    platform_.LimitCapturedFrames(110);
    ClickAt(5, 600, 460);   // go
    ClickAt(22, 300, 174);  // "Neues Spiel starten"
    clickCommand(30, 0);    // the server name
    uint32_t frame = 32;
    for (int i = 0; i < 8; ++i, frame += 2)
    {
        PressKeyAt(frame, vk::Back);
    }
    for (const char letter : {'W', 'M'})
    {
        PressKeyAt(frame, static_cast<uint8_t>(vk::LetterA + (letter - 'A')));
        frame += 2;
    }
    PressKeyAt(frame, vk::Return);
    clickCommand(60, 13);   // back
    ClickAt(72, 100, 115);  // the mode button answers again
    ClickAt(82, 350, 158);  // "Rennen"
    CloseWindowAt(95);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    ExpectGolden("mainmenu_network", 20, 0x00CB4A52BB13C7BE);
    ExpectGolden("mainmenu_server_page", 58, 0x4815BF427730C4E0);
    ExpectGolden("mainmenu_lobby_left", 70, 0xCF59EEB4885D6CC8);
    EXPECT_EQ(g_menuState.U8At(MenuState::kNetworkRoleOffset), 1);
    EXPECT_EQ(g_menuState.ServerName(), "wm");
    EXPECT_EQ(g_gameMode, GameMode::Race);
}

// Joining opens the player page; leaving it returns to the start page as a client.
TEST_F(MainMenuOptionsTest, JoiningOpensThePlayerPageAndLeavingGivesTheMenuBack)
{
    platform_.LimitCapturedFrames(80);
    ClickAt(5, 600, 460);   // go
    ClickAt(22, 300, 222);  // "In ein Spiel einsteigen"
    ClickAt(35, (kLeaveArea.left + kLeaveArea.right) / 2, (kLeaveArea.top + kLeaveArea.bottom) / 2);
    ClickAt(47, 100, 115);  // mode
    ClickAt(57, 350, 158);  // "Rennen"
    CloseWindowAt(67);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    ExpectGolden("mainmenu_player_page", 30, 0xCB216CDC4183C800);
    EXPECT_EQ(g_menuState.U8At(MenuState::kNetworkRoleOffset), 0);
    EXPECT_EQ(g_gameMode, GameMode::Race);
}

TEST_F(MainMenuOptionsTest, TheEnglishNetworkPanelIsNarrowerAndClosesWithoutAChoice)
{
    MenuState settings;
    settings.SetU32At(MenuState::kLanguageOffset, 1);
    settings.SetU8At(MenuState::kNetworkRoleOffset, 0);
    WriteSettings(settings);
    platform_.LimitCapturedFrames(60);
    ClickAt(5, 600, 460);   // go
    ClickAt(22, 464, 264);  // close
    ClickAt(35, 100, 115);  // mode
    ClickAt(45, 350, 158);  // "Race"
    CloseWindowAt(55);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    const std::optional<FrameView565> panel = MenuFrame(20);
    ASSERT_TRUE(panel.has_value());
    EXPECT_TRUE(MatchesGolden("mainmenu_network_english", panel->Region(240, 120, 320, 180),
                              0xF85CD21FBD92880C,
                              std::string(ZARVO_GOLDEN_DIR) + "/mainmenu_network_english.bmp"));
    EXPECT_EQ(g_menuState.U8At(MenuState::kNetworkRoleOffset), 0);
    EXPECT_EQ(g_gameMode, GameMode::Race);
}

// Dragging the start position to the last place, then the opponents down to the fewest, pulls
// the start position down with them.
TEST_F(MainMenuOptionsTest, FewerOpponentsPullTheStartPositionDown)
{
    // Pressed on the slider, moved on to toX while held, released.
    const auto dragAt = [this](uint32_t frame, int x, int y, int toX)
    {
        const uint32_t at = kIntroPictures + frame;
        platform_.AtFrame(at, {.kind = PlatformEvent::Kind::MouseMove, .x = x, .y = y});
        platform_.AtFrame(at,
                          {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = true});
        platform_.AtFrame(at + 2, {.kind = PlatformEvent::Kind::MouseMove, .x = toX, .y = y});
        platform_.AtFrame(
            at + 4, {.kind = PlatformEvent::Kind::MouseButton, .button = 1, .pressed = false});
    };
    platform_.LimitCapturedFrames(2);
    ClickAt(5, kMainX, kRealismY);
    ClickAt(20, 400, 250);      // settings
    dragAt(50, 440, 136, 500);  // the start position's slider past its right end
    dragAt(60, 400, 112, 300);  // the opponents' slider past its left end
    ClickAt(70, 508, 298);      // the settings' OK
    ClickAt(80, 510, 320);      // the realism panel's OK
    QuitAt(90);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);
    EXPECT_TRUE(EndedByScript());

    g_menuState = MenuState();
    LoadMenuState();
    EXPECT_EQ(g_menuState.U32At(MenuState::kOpponentsOffset), 4u);
    EXPECT_EQ(g_menuState.U32At(MenuState::kGridPositionOffset), 5u);
}
