// The main menu through the real main routine on the demo installation, in virtual time: the
// player clicks through its pages and panels, the choices are saved in "menustate.dat" and read
// back, and every page is compared with its frozen frame.

#include "tests/frontend/MainMenuScript.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/MenuState.h"
#include "app/window/FrameTime.h"
#include "core/files/FileSystem.h"
#include "frontend/mainmenu/StartNumber.h"
#include "frontend/settings/MenuStateFile.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRiders.h"
#include "kit/settings/SetupWriter.h"
#include "program/GameWindow.h"
#include "race/RaceContext.h"
#include "race/RiderProfileFile.h"
#include "sound/CdMusic.h"
#include "toolkit/FileRequester.h"

TEST_F(MainMenuTest, ChoicesMadeInThePanelsAndPagesAreSavedWhenTheSessionStarts)
{
    platform_.LimitCapturedFrames(2);
    ClickAt(3, 100, 115);   // mode
    ClickAt(8, 350, 158);   // "Rennen"
    ClickAt(12, 100, 138);  // level
    ClickAt(16, 400, 235);  // "Profi"
    ClickAt(20, 100, 162);  // rider
    ClickAt(24, 360, 465);  // next
    ClickAt(28, 360, 465);  // next
    ClickAt(32, 320, 460);  // accept
    ClickAt(36, 100, 186);  // circuit
    ClickAt(40, 270, 465);  // previous
    ClickAt(42, 437, 462);  // weather: the next one
    ClickAt(44, 320, 460);  // accept
    ClickAt(48, 600, 460);  // go
    // Go starts the race after the wipe; the race is not what this test looks at.
    platform_.AtFrame(kIntroPictures + 200, {.kind = PlatformEvent::Kind::Quit});

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    g_menuState = MenuState();
    LoadMenuState();
    EXPECT_EQ(g_menuState.U32At(MenuState::kGameModeOffset), 1u);
    EXPECT_EQ(g_menuState.U32At(MenuState::kLevelOffset), 2u);
    EXPECT_EQ(g_menuState.U32At(MenuState::kPlayerRiderOffset),
              (MenuState().U32At(MenuState::kPlayerRiderOffset) + 2) % 25);
    const uint8_t weather = (MenuState().U8At(MenuState::kWeatherOffset) + 1) % 3;
    EXPECT_EQ(g_menuState.U8At(MenuState::kWeatherOffset), weather);
    EXPECT_EQ(g_menuState.U8At(MenuState::kSessionWeatherOffset + 3), weather);
    EXPECT_EQ(g_menuState.U32At(MenuState::kCircuitOffset),
              (MenuState().U32At(MenuState::kCircuitOffset) + 17) % 18);
}

class MainMenuPagesTest : public MainMenuTest
{
protected:
    // The start page, the mode panel, the rider page, the circuit page, its information page
    // and back, the quit panel; both video buffers are drawn by each frame shot. In English
    // the names end in "_in_english".
    void ExpectEveryPage(uint32_t language, const std::array<uint64_t, 6>& hashes,
                         uint64_t infoHash)
    {
        MenuState settings;
        settings.SetU32At(MenuState::kLanguageOffset, language);
        directory_.WriteFile("menustate.dat",
                             std::string(settings.Bytes().begin(), settings.Bytes().end()));
        platform_.LimitCapturedFrames(90);
        ClickAt(10, 100, 115);  // mode panel
        ClickAt(20, 100, 162);  // rider page (the mode panel closes)
        ClickAt(30, 20, 460);   // back
        ClickAt(34, 100, 186);  // circuit page
        ClickAt(44, 150, 460);  // circuit information
        ClickAt(54, 600, 455);  // its OK: the circuit page again
        ClickAt(58, 20, 460);   // back
        ClickAt(62, 20, 460);   // back again: the quit panel
        CloseWindowAt(74);

        EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

        const std::string suffix = language == 0 ? "" : "_in_english";
        const std::array<std::pair<const char*, uint32_t>, 6> shots = {{
            {"mainmenu_start", 8},
            {"mainmenu_mode", 18},
            {"mainmenu_rider", 28},
            {"mainmenu_circuit", 42},
            {"mainmenu_circuit_again", 57},
            {"mainmenu_quit", 72},
        }};
        for (size_t shot = 0; shot < shots.size(); ++shot)
        {
            ExpectGolden(shots[shot].first + suffix, shots[shot].second, hashes[shot]);
        }
        // The circuit information page above its weather lines.
        const std::optional<FrameView565> info = MenuFrame(52);
        ASSERT_TRUE(info.has_value());
        const std::string name = "mainmenu_info" + suffix;
        EXPECT_TRUE(MatchesGolden(name, info->Region(0, 0, 640, 170), infoHash,
                                  std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp"));
    }
};

TEST_F(MainMenuPagesTest, GermanPagesMatchTheirFrozenFrames)
{
    ExpectEveryPage(0,
                    {0xC8F956ABAB09F87F, 0xBD5655A32B6EDC63, 0xFA6EE25182A16D55, 0xADEEEC00C265978F,
                     0x757B0716E513CF6C, 0x2A4A40ECC49BBEA5},
                    0xCF901C784F3543A5);
}

TEST_F(MainMenuPagesTest, EnglishPagesMatchTheirFrozenFrames)
{
    ExpectEveryPage(1,
                    {0x47A0684AC4612F48, 0x4837E4B1A3094E3F, 0xE33DFC4010D702B0, 0xC1B4995F016BBF73,
                     0x49DF2FDA740D7300, 0x7D718874F16F33C5},
                    0x2D3DD045AA957F07);
}

// Choosing another mode fades the old headline out and the new one in.
TEST_F(MainMenuTest, TheHeadlineFadesFromTheModeLeftToTheModeChosen)
{
    platform_.LimitCapturedFrames(50);
    ClickAt(5, 100, 115);   // mode panel
    ClickAt(10, 400, 158);  // "Rennen"
    CloseWindowAt(45);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    const auto headline = [this](uint32_t frame)
    {
        const std::optional<FrameView565> view = MenuFrame(frame);
        return view ? view->Region(0, 0, 450, 55) : FrameView565{};
    };
    const std::string folder = std::string(ZARVO_GOLDEN_DIR) + "/";
    EXPECT_TRUE(MatchesGolden("mainmenu_headline_fade", headline(22), 0x15D07B6621DFC97F,
                              folder + "mainmenu_headline_fade.bmp"));
    EXPECT_NE(HashFrame(headline(22)), HashFrame(headline(4)));
    EXPECT_NE(HashFrame(headline(22)), HashFrame(headline(43)));
    EXPECT_NE(HashFrame(headline(4)), HashFrame(headline(43)));
}

TEST_F(MainMenuTest, YesOnTheQuitPanelSavesTheSettingsAndEndsTheGame)
{
    platform_.LimitCapturedFrames(2);
    ClickAt(5, 20, 460);    // back on the start page: the quit panel
    ClickAt(10, 470, 238);  // "Nein"
    ClickAt(15, 20, 460);   // back again
    ClickAt(20, 340, 238);  // "Ja"

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_TRUE(EndedByScript());
    EXPECT_EQ(directory_.ReadFile("menustate.dat").size(), MenuState::kSize);
    // The wipe ran before the game ended: the last frame is darker than the start page.
    EXPECT_GT(platform_.PresentCount(), kIntroPictures + 20 + 140);
}

// The panels are see-through: the start page's cartoon goes on in its window, but not under a
// panel, where its moving pictures would stand behind the panel's texts.
TEST_F(MainMenuTest, TheCartoonIsLeftOutWhileAPanelLiesOverItsWindow)
{
    platform_.LimitCapturedFrames(120);
    ClickAt(50, 20, 460);   // back on the start page: the quit panel
    ClickAt(95, 470, 238);  // "Nein"
    CloseWindowAt(120);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    const auto window = [this](uint32_t frame)
    {
        EXPECT_TRUE(MenuFrame(frame).has_value()) << "frame " << frame;
        return AreaHash(frame, 240, 130, 160, 110);
    };
    EXPECT_NE(window(10), window(40)) << "the cartoon moves on the open page";
    EXPECT_EQ(window(60), window(90)) << "nor under the panel";
    EXPECT_NE(window(60), window(110)) << "and comes back once the panel has closed";
}

// Esc closes what lies over the page, takes the rider page back as its back button does, and
// on the start page asks whether to quit.
TEST_F(MainMenuTest, EscClosesWhatIsOpenAndAsksBeforeTheGameEnds)
{
    platform_.LimitCapturedFrames(60);
    ClickAt(3, 100, 138);  // the level panel
    PressKeyAt(8, vk::Escape);
    ClickAt(16, 100, 162);  // the rider page
    ClickAt(20, 360, 465);  // the next rider
    PressKeyAt(24, vk::Escape);
    PressKeyAt(32, vk::Escape);  // the quit panel
    PressKeyAt(40, vk::Escape);  // closed again
    PressKeyAt(48, vk::Escape);
    CloseWindowAt(54);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_TRUE(EndedByScript());
    // Right of the start page's animation, where the level and quit panels open.
    const auto panelArea = [this](uint32_t frame) { return AreaHash(frame, 420, 150, 80, 80); };
    const uint64_t startPage = panelArea(2);
    EXPECT_NE(panelArea(7), startPage) << "the level panel is open";
    EXPECT_EQ(panelArea(14), startPage) << "and closed by Esc";
    EXPECT_EQ(panelArea(30), startPage) << "the rider page left";
    EXPECT_NE(panelArea(38), startPage) << "the quit panel is open";
    EXPECT_EQ(panelArea(46), startPage) << "and closed by Esc";
    EXPECT_NE(panelArea(52), startPage);

    g_menuState = MenuState();
    LoadMenuState();
    EXPECT_EQ(g_menuState.U32At(MenuState::kPlayerRiderOffset),
              MenuState().U32At(MenuState::kPlayerRiderOffset))
        << "Esc on the rider page took the rider back";
}

TEST_F(MainMenuTest, ClosingTheWindowKeepsTheChoicesMadeInTheMenu)
{
    platform_.LimitCapturedFrames(2);
    ClickAt(3, 100, 138);  // level
    ClickAt(8, 400, 235);  // "Profi"
    CloseWindowAt(12);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    g_menuState = MenuState();
    LoadMenuState();
    EXPECT_EQ(g_menuState.U32At(MenuState::kLevelOffset), 2u);
}

// The oval shows the racing number of the rider's profile, from the first frame after a rider
// or class change on: two riders of one number show one oval, another number another.
TEST_F(MainMenuTest, TheStartNumberIsTheProfilesAndFollowsEveryChangeAtOnce)
{
    const uint32_t rider = MenuState().U32At(MenuState::kPlayerRiderOffset);
    for (const auto& [bikeClass, numbers] :
         {std::pair{BikeClass::Class250, std::pair{46, 72}}, {BikeClass::Class500, {46, 9}}})
    {
        std::vector<RiderProfile> riders = kit::DemoRiderProfiles(bikeClass);
        riders[rider].racingNumber = static_cast<uint8_t>(numbers.first);
        riders[rider + 1].racingNumber = static_cast<uint8_t>(numbers.second);
        const std::vector<uint8_t> bytes = EncodeRiderProfiles(riders);
        directory_.WriteFile("Bikedaten/Fahrerdaten" + std::to_string(ToIndex(bikeClass)) + ".tst",
                             std::string(bytes.begin(), bytes.end()));
    }
    platform_.LimitCapturedFrames(40);
    ClickAt(5, 100, 162);   // the rider page: 250 ccm, number 46
    ClickAt(15, 360, 465);  // the next rider: 72
    ClickAt(25, 480, 470);  // 500 ccm, the same rider again: 46
    CloseWindowAt(35);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    const auto oval = [this](uint32_t frame)
    {
        const ScreenRect area = StartNumber::kArea;
        return AreaHash(frame, area.left, area.top, area.right - area.left, area.bottom - area.top);
    };
    EXPECT_NE(oval(13), oval(23)) << "the next rider's number";
    EXPECT_EQ(oval(13), oval(33)) << "the same number in the other class";
    EXPECT_EQ(oval(22), oval(23)) << "in both buffers";
}

// A weather chosen on the circuit page shows the temperature rolled for it at once: the one
// the page shows when it is opened again, and the information page's.
TEST_F(MainMenuTest, TheCircuitPageShowsTheTemperatureRolledForTheWeatherChosen)
{
    platform_.LimitCapturedFrames(40);
    ClickAt(5, 100, 186);   // the circuit page
    ClickAt(15, 437, 462);  // the weather: the next one
    ClickAt(25, 320, 460);  // accept
    ClickAt(35, 100, 186);  // the circuit page again
    CloseWindowAt(45);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    const auto temperature = [this](uint32_t frame) { return AreaHash(frame, 300, 266, 80, 20); };
    EXPECT_NE(temperature(13), temperature(23)) << "the new weather's";
    EXPECT_EQ(temperature(23), temperature(43)) << "as the page has it when opened";
}

// The player's set-up of "setup.tmp" goes with the rider chosen; a class change gives every
// machine the class's set-up and the player's own again; back takes both choices back.
TEST_F(MainMenuTest, TheSetUpFollowsTheRiderAndTheClass)
{
    BikeSetup tuned = kit::ClassStandardSetup(BikeClass::Class250);
    tuned.ignitionA = 0.96f;
    std::string error;
    ASSERT_TRUE(kit::WriteSetupStream(directory_.path() + "/setup.tmp", tuned, error)) << error;
    const uint32_t first = MenuState().U32At(MenuState::kPlayerRiderOffset);
    platform_.LimitCapturedFrames(1);
    ClickAt(4, 100, 162);   // the rider page
    ClickAt(8, 360, 465);   // the next rider
    ClickAt(12, 320, 460);  // accept
    ClickAt(16, 100, 162);  // the rider page again
    ClickAt(20, 480, 470);  // the class: 500 ccm
    ClickAt(26, 20, 460);   // back
    CloseWindowAt(32);
    struct Seen
    {
        uint32_t player = 0;
        float playerIgnition = 0.0f;
        float playerCcm = 0.0f;
        float otherCcm = 0.0f;
    };
    std::array<Seen, 3> seen{};
    const auto look = [&seen](size_t at)
    {
        return [&seen, at]
        {
            const uint32_t player = g_playerRider.load() % kRiderCount;
            seen[at] = {player, g_bikes[player].setup.ignitionA,
                        g_bikes[player].setup.displacementCcm,
                        g_bikes[(player + 3) % kRiderCount].setup.displacementCcm};
        };
    };
    CallAt(15, look(0));
    CallAt(24, look(1));
    CallAt(30, look(2));

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_EQ(seen[0].player, first + 1) << "accept takes the rider";
    EXPECT_EQ(seen[0].playerIgnition, 0.96f) << "with the player's set-up";
    EXPECT_GE(seen[1].otherCcm, 350.0f) << "the 500 ccm class's set-ups";
    EXPECT_GE(seen[1].playerCcm, 350.0f);
    EXPECT_EQ(seen[1].playerIgnition, 0.96f) << "and the player's own again";
    EXPECT_EQ(seen[2].player, first + 1) << "back takes the rider of the page's opening";
    EXPECT_LT(seen[2].otherCcm, 350.0f) << "and the class's set-ups";
    EXPECT_EQ(seen[2].playerIgnition, 0.96f);
    EXPECT_EQ(g_menuState.U32At(MenuState::kBikeClassOffset), 1u);
}

// The game's first menu plays the intro track; back from a weekend's calendar the menu plays
// one of the menu tracks.
TEST_F(MainMenuTest, TheFirstMenuPlaysTheIntroTrackAndALaterOneAMenuTrack)
{
    platform_.LimitCapturedFrames(1);
    ClickAt(3, 100, 115);   // mode
    ClickAt(8, 350, 182);   // "Grand Prix"
    ClickAt(14, 600, 460);  // go: the weekend's calendar
    ClickAt(40, 40, 460);   // its abort
    ClickAt(60, 540, 256);  // confirmed: the main menu again
    CloseWindowAt(100);
    int32_t first = CdMusic::kNoTrack;
    int32_t later = CdMusic::kNoTrack;
    CallAt(12, [&first] { first = g_cdMusic.RequestedTrack(); });
    CallAt(98, [&later] { later = g_cdMusic.RequestedTrack(); });

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_EQ(first, 2);
    EXPECT_NE(later, CdMusic::kNoTrack);
    EXPECT_NE(later, 2);
}

// The developer's grab switch: G turns a screenshot of every menu frame on and off.
TEST_F(MainMenuTest, WithTheGrabSwitchOnGSavesEveryFrameUntilItIsPressedAgain)
{
    platform_.LimitCapturedFrames(1);
    PressKeyAt(5, vk::Letter('G'));
    PressKeyAt(9, vk::Letter('G'));
    PressKeyAt(14, vk::Letter('G'));  // the switch is off by then
    CloseWindowAt(20);
    CallAt(12, [] { g_grabSwitch = 0; });
    g_grabSwitch = 1;

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    g_fixedFrameStep = 0;
    const std::vector<files::DirectoryEntry> shots = files::List("graps");
    EXPECT_GE(shots.size(), 3u);
    EXPECT_LE(shots.size(), 5u);
    EXPECT_EQ(directory_.ReadFile("graps/Grap_000.bmp").size(), 921656u);
}

TEST_F(MainMenuTest, EnglishPanelsMatchTheirFrozenFrames)
{
    MenuState english;
    english.SetU32At(MenuState::kLanguageOffset, 1);
    directory_.WriteFile("menustate.dat",
                         std::string(english.Bytes().begin(), english.Bytes().end()));
    platform_.LimitCapturedFrames(40);
    ClickAt(10, 100, 115);  // mode panel
    ClickAt(20, 350, 158);  // "Race"
    ClickAt(24, 20, 460);   // back: the quit panel
    CloseWindowAt(34);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    // The panels' area only: the rest is the German frames' pictures.
    const std::optional<FrameView565> mode = MenuFrame(18);
    const std::optional<FrameView565> quit = MenuFrame(32);
    ASSERT_TRUE(mode && quit);
    const std::string folder = std::string(ZARVO_GOLDEN_DIR) + "/";
    EXPECT_TRUE(MatchesGolden("mainmenu_mode_english", mode->Region(240, 120, 320, 180),
                              0xAC5AE1270F0BCB7C, folder + "mainmenu_mode_english.bmp"));
    EXPECT_TRUE(MatchesGolden("mainmenu_quit_english", quit->Region(240, 120, 320, 180),
                              0x21D8BBAFE7FA516F, folder + "mainmenu_quit_english.bmp"));
}

TEST_F(MainMenuTest, LoadGameListsTheSavesAndCancelLeavesTheStartPage)
{
    directory_.WriteFile("save/wm/Meisterschaft", std::string(6000, '\0'));
    directory_.WriteFile("save/wm/Zweiter Lauf", std::string(6000, '\0'));
    platform_.LimitCapturedFrames(40);
    ClickAt(5, 60, 260);                                                          // load game
    ClickAt(14, FileRequester::kDefaultX + 200, FileRequester::kDefaultY + 50);   // a save
    ClickAt(18, FileRequester::kDefaultX + 250, FileRequester::kDefaultY + 270);  // cancel
    ClickAt(22, 100, 115);  // the main buttons answer again: the mode panel
    CloseWindowAt(32);

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    ExpectGolden("mainmenu_load_game", 16, 0xC497448E8915108C);
    const std::optional<FrameView565> after = MenuFrame(30);
    const std::optional<FrameView565> before = MenuFrame(3);
    ASSERT_TRUE(after && before);
    // The requester is gone from the start page, and the mode panel is open over it.
    EXPECT_EQ(HashFrame(after->Region(200, 340, 50, 40)),
              HashFrame(before->Region(200, 340, 50, 40)));
    EXPECT_NE(HashFrame(after->Region(300, 150, 100, 100)),
              HashFrame(before->Region(300, 150, 100, 100)));
}

TEST_F(MainMenuTest, TheObserveButtonStartsARaceThePlayerOnlyWatches)
{
    platform_.LimitCapturedFrames(2);
    ClickAt(5, 60, 285);     // observe: the wipe, then the pre-race screen
    ClickAt(180, 600, 460);  // its start button
    platform_.AtFrame(kIntroPictures + 260, {.kind = PlatformEvent::Kind::Quit});
    g_observationMode = 0;

    EXPECT_EQ(RunGame(), GameWindow::kRunEnded);

    EXPECT_EQ(g_observationMode, 1);
    EXPECT_EQ(g_standings.IsPlayerRacing(), 0u) << "the race was started for watching";
    g_menuState = MenuState();
    LoadMenuState();
    EXPECT_EQ(g_menuState.U32At(MenuState::kGameModeOffset), 1u) << "a race";
}
