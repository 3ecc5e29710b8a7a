// The telemetry screen drawn through the game's render library on the scripted platform: the
// laps of a session read back, the graphs, the pull-downs and sliders under the mouse, the 3D
// view and its world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
#include "tests/setup/FakeRenderLibraryProbe.h"
#include "tests/setup/MenuSoundLevels.h"
#include "tests/setup/SetupScreenFixture.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
// The fixture adds nothing of its own; it gathers the telemetry cases under one name and reuses
// the set-up screen fixture's directory, window, scripted platform, settings and helpers such as
// WriteDemoLaps, SetChannels, MoveMouse and Button.
class TelemetryScreenTest : public SetupScreenTest
{
};

TEST_F(TelemetryScreenTest, TelemetryOfTheDemoLapsReadsTheRecordsValues)
{
    // The demo laps must be on disk before Load, because Load looks for the session's lap files at
    // that moment.
    WriteDemoLaps();
    UseLanguage(Language::English);
    // SetChannels gives each of the four graph slots a channel; kNoChannel leaves the fourth slot
    // without a graph, which is why Readout(3) is empty below.
    SetChannels({4, 5, 1, kNoChannel});  // speed, revolutions, steering
    DataRecorder recorder({.circuit = 0,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::English,
                           .settings = &settings_});
    // Load returns 1 in every test here, even with no laps, damaged laps or a circuit that does
    // not exist.
    ASSERT_EQ(recorder.Load(), 1);
    ASSERT_EQ(recorder.Recording().Offered().lapsShown, 2);
    // the demo's own map was read
    EXPECT_NE(recorder.Recording().Maps().Project(0, 0.0f, 0.0f).x, 0);
    // Slots 0 and 2 show the first offered lap (entry 0) and slot 1 shows the second.
    recorder.Graphs().SetSlotLap(0, 0);
    recorder.Graphs().SetSlotLap(1, 1);
    recorder.Graphs().SetSlotLap(2, 0);

    // The centre cursor on sample 300 of the first lap: the read-out is that sample's value.
    LapRecord lap;
    ASSERT_TRUE(ReadLapFile(SessionLapPath(1), lap));
    GraphWindow& window = recorder.Graphs().Window();
    // Sample 300 at 0.04 s apart lies at 12.0 s. Moving the pan back by kCentreColumn steps puts
    // that time on the centre column, and the 1e-4 nudge keeps the column just past the sample, so
    // it lands on 300 and not 299.
    window.panOffsetX = 300 * 0.04f - GraphWindow::kCentreColumn * window.Step() + 1e-4f;
    // The lap is set again after panOffsetX is written directly, so the read-outs below are taken
    // with the panned window.
    recorder.Graphs().SetSlotLap(0, 0);
    // Raw speed times 0.0055384613, cut toward zero, gives km/h; for example a raw 30000 gives
    // 166.
    const int speed = static_cast<int>(lap.speed[300] * 0.0055384613f);
    EXPECT_EQ(recorder.Graphs().Readout(0), std::to_string(speed) + " km/h");
    // Steering is stored as uint16 but holds a signed value, so it is cast to int16 before scaling
    // to percent; a raw -16100 gives -50.
    const int steering = static_cast<int>(static_cast<int16_t>(lap.steering[300]) * 0.003125f);
    EXPECT_EQ(recorder.Graphs().Readout(2), std::to_string(steering) + "%");
    EXPECT_EQ(recorder.Graphs().Readout(3), "");

    // Choosing a channel writes it into the settings at once, one byte for each slot from
    // kTelemetrySlotsOffset.
    recorder.Graphs().SetSlotChannel(3, 9);
    EXPECT_EQ(settings_.U8At(MenuState::kTelemetrySlotsOffset + 3), 9);  // kept in the settings

    // The pointer is put at a fixed place before the captured frame.
    MoveMouse(4, 4);
    window_.PumpMessages();
    recorder.Update(0.04f);
    const CapturedFrame& captured = platform_.Frames().back();
    // Pixels are 16-bit RGB 565, so one row takes width × 2 bytes.
    const FrameView565 frame{captured.pixels.data(), captured.width, captured.height,
                             captured.width * 2};
    // The frame must match both the stored hash and the golden bitmap.
    EXPECT_TRUE(MatchesGolden("telemetry-demo-laps", frame, 0x7A94392D5AF184BD,
                              std::string(ZARVO_GOLDEN_DIR) + "/telemetry-demo-laps.bmp"));
    // Like every test here that makes a DataRecorder, this one frees the recorder's resources
    // before the fixture is torn down.
    recorder.ReleaseResources();
}

// A lap as the race records it: the player's rider in a practice session on the demo circuit,
// ridden by the computer; the read-out at chosen samples of its second lap is the record's
// value there.
TEST_F(TelemetryScreenTest, TelemetryOfALapTheDemoRaceRecordedReadsTheRecordsValues)
{
    // The race writes its lap files under Tempdaten, so the directory has to exist before the race
    // starts.
    ASSERT_TRUE(files::MakeDirectories("Tempdaten"));
    {
        kit::HeadlessRaceOptions options;
        options.riders = 2;
        options.bikeClass = BikeClass::Class125;
        kit::HeadlessRace race(options);
        StandingsSession practice;
        practice.isRace = false;
        practice.riderCount = 2;
        // Both riders take part in the session, and both as practice riders.
        practice.inRace = {1, 1};
        practice.practiceFlag = {1, 1};
        race.Race().standings.ResetForRace(practice, race.StandingsHooksInUse());
        // Rider 0 is made the player in both the race state and the simulation, so its laps are
        // the ones recorded.
        race.Race().playerRider.store(0);
        race.Sim().SetPlayerRider(0);
        // 3 × 5 × 60 × 25 = 22500 ticks, at 25 ticks a second.
        constexpr uint32_t kStepLimit = 3 * 5 * 60 * 25;  // three laps of five minutes
        // The loop stops once the second lap's file exists; the limit only ends a race that never
        // gets there.
        while (!files::IsFile(SessionLapPath(2)) && race.Sim().TicksDone() < kStepLimit)
        {
            race.Step();
        }
    }
    LapRecord lap;
    ASSERT_TRUE(ReadLapFile(SessionLapPath(2), lap));
    // More than 1000 samples puts the quarter points chosen below well inside the lap.
    ASSERT_GT(lap.sampleCount, 1000);

    UseLanguage(Language::English);
    SetChannels({4, 5, 2, 0});  // speed, revolutions, gear, throttle
    DataRecorder recorder({.circuit = 0,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::English,
                           .settings = &settings_});
    ASSERT_EQ(recorder.Load(), 1);
    // Offered entries count from lapOffset, so lap number n is entry n − lapOffset − 1. Lap 2 with
    // offset 0 is entry 1.
    const int32_t entry = 2 - recorder.Recording().Offered().lapOffset - 1;
    ASSERT_GE(entry, 0);
    for (int slot = 0; slot < DataRecorder::kSlots; ++slot)
    {
        recorder.Graphs().SetSlotLap(slot, entry);
    }
    GraphWindow& window = recorder.Graphs().Window();
    // The leading number of a read-out; the centre column lies a hair past the sample.
    const auto shown = [&](int slot) { return std::stoi(recorder.Graphs().Readout(slot)); };
    for (const int32_t sample : {lap.sampleCount / 4, lap.sampleCount / 2, lap.sampleCount * 3 / 4})
    {
        const auto at = static_cast<size_t>(sample);
        // The loaded lap's time axis starts at zero, so the file's time is taken relative to its
        // first sample.
        const float time = lap.raceTime[at] - lap.raceTime[0];
        window.panOffsetX = time - GraphWindow::kCentreColumn * window.Step() + 1e-4f;
        recorder.Graphs().SetSlotLap(0, entry);
        SCOPED_TRACE(sample);
        EXPECT_GT(lap.speed[at], 0);
        // The tolerance of 1 covers the cut toward zero in the read-out. Revolutions are a third
        // of the raw value, and throttle is 0.0015384615 of it, for example 40000 gives 61%.
        EXPECT_NEAR(shown(0), lap.speed[at] * 0.0055384613f, 1.0f);
        EXPECT_NEAR(shown(1), lap.rpm[at] * 0.33333334f, 1.0f);
        EXPECT_NEAR(shown(2), lap.gear[at], 1.0f);
        EXPECT_NEAR(shown(3), lap.throttle[at] * 0.0015384615f, 1.0f);
        EXPECT_NE(recorder.Graphs().Readout(0).find(" km/h"), std::string::npos);
        EXPECT_NE(recorder.Graphs().Readout(1).find(" RPM"), std::string::npos);
    }
    recorder.ReleaseResources();
}

TEST_F(TelemetryScreenTest, TelemetryWithoutLapsOrWithDamagedOnesDrawsNothingAndLeaves)
{
    // The file in lap 1's place holds 100 bytes that are not a lap record.
    directory_.WriteFile("Tempdaten/Daten_Runde1.fhr", std::string(100, '\x7F'));
    // Channel 200 lies past every channel the graphs know.
    SetChannels({200, 0, 0, 0});  // a damaged settings byte
    // No circuit 99 exists in the map table.
    DataRecorder recorder({.circuit = 99,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::German,
                           .settings = &settings_});
    ASSERT_EQ(recorder.Load(), 1);
    recorder.Graphs().SetSlotLap(0, 0);
    // Entry 5 is never offered, so slot 1 stays without a lap.
    recorder.Graphs().SetSlotLap(1, 5);
    EXPECT_EQ(recorder.Graphs().Readout(0), "");
    window_.PumpMessages();
    // Update returns 0 while the screen stays open and 1 once it is left, here through Escape.
    EXPECT_EQ(recorder.Update(0.04f), 0u);
    PlatformEvent escape;
    // The key-down event is pushed onto the scripted platform and reaches the screen through the
    // next PumpMessages.
    escape.kind = PlatformEvent::Kind::KeyDown;
    escape.virtualKey = vk::Escape;
    platform_.Push(escape);
    window_.PumpMessages();
    EXPECT_EQ(recorder.Update(0.04f), 1u);
    recorder.ReleaseResources();
}

TEST_F(TelemetryScreenTest, TelemetryPulldownsAndZoomSlidersFollowTheMouse)
{
    WriteDemoLaps();
    // The set-up screen has the knob loaded when it opens the telemetry.
    g_renderDevice.LoadTexture(std::string(kKnobPicture).c_str(), kKnobTexture, 0, 0);
    SetChannels({4, kNoChannel, kNoChannel, kNoChannel});
    DataRecorder recorder({.circuit = 0,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::German,
                           .settings = &settings_});
    ASSERT_EQ(recorder.Load(), 1);
    // One frame is one message pump followed by an update of 0.04 s. It returns Update's result,
    // which is 1 when the screen is left.
    const auto frame = [&]
    {
        window_.PumpMessages();
        return recorder.Update(0.04f);
    };
    // The press and the release go to separate frames, so the screen sees each of them. The click
    // returns the result of the frame after the release.
    const auto click = [&](int x, int y)
    {
        MoveMouse(x, y);
        Button(true);
        frame();
        Button(false);
        return frame();
    };
    namespace tc = telemetry_controls;
    // Slot 2: revolutions of the second lap; a lap that was not recorded cannot be chosen. A
    // channel chosen sounds, goes to the settings at once; a lap chosen has its own sound.
    MenuSoundLevels sounds(directory_, platform_);
    // The headers sit at y 12. Header 2's list sets slot 1's channel, header 3's list sets slot
    // 1's lap, and header 1's list sets slot 0's lap.
    click(tc::kHeaderX[2] + 20, 12);
    ASSERT_EQ(recorder.Graphs().OpenPulldown(), 2);
    // Opening a list makes no sound; MenuSoundLevels measures what was played since the last
    // check.
    EXPECT_EQ(sounds.Level(), 0);
    // Row 5 of header 2's list is channel 5, revolutions.
    const ScreenRect revolutions = tc::Entry(2, 5);
    click(revolutions.left + 10, revolutions.top + 10);
    const int channelSound = sounds.Level();
    EXPECT_GT(channelSound, 0);
    EXPECT_EQ(recorder.Graphs().SlotChannel(1), 5);
    EXPECT_EQ(settings_.U8At(MenuState::kTelemetrySlotsOffset + 1), 5);
    // Choosing an entry closes the list, so OpenPulldown falls back to -1.
    EXPECT_EQ(recorder.Graphs().OpenPulldown(), -1);
    click(tc::kHeaderX[3] + 10, 12);
    // Row 4 of the lap list would be the fifth lap, but only two were recorded, so the click picks
    // nothing and the list stays open.
    const ScreenRect missing = tc::Entry(3, 4);
    click(missing.left + 10, missing.top + 10);
    EXPECT_EQ(recorder.Graphs().OpenPulldown(), 3);
    EXPECT_EQ(recorder.Graphs().SlotLap(1), -1);
    EXPECT_EQ(sounds.Level(), 0) << "nothing chosen";
    const ScreenRect second = tc::Entry(3, 1);
    click(second.left + 10, second.top + 10);
    EXPECT_EQ(recorder.Graphs().SlotLap(1), 1);
    // The lap's sound is about 6/5 of the channel sound, with a margin of 2% plus 2.
    EXPECT_NEAR(sounds.Level(), channelSound * 6 / 5, channelSound / 50 + 2) << "the lap's sound";
    click(tc::kHeaderX[1] + 10, 12);
    click(tc::Entry(1, 0).left + 10, tc::Entry(1, 0).top + 10);
    EXPECT_EQ(recorder.Graphs().SlotLap(0), 0);

    // The horizontal zoom dragged half-way keeps the centre's axis value.
    GraphWindow& window = recorder.Graphs().Window();
    // The axis value under the centre column is taken before zooming, to compare with it
    // afterwards.
    const float centre = window.AxisValue(GraphWindow::kCentreColumn);
    const Slider& zoom = recorder.Graphs().ZoomSlider(1);
    // The drag starts on the knob's middle and ends 5 pixels past the middle of the track, over
    // three frames: press, move and release.
    MoveMouse(zoom.knobPosition + zoom.knobWidth / 2, zoom.y + 3);
    Button(true);
    frame();
    MoveMouse(zoom.x + zoom.width / 2 + 5, zoom.y + 3);
    frame();
    Button(false);
    frame();
    EXPECT_GT(zoom.value, 0.2f);
    // xZoom is 1 − 0.98 × slider, so slider 0 shows the whole range (1.0) and slider 1 shows 0.02
    // of it; a value of 0.5 gives 0.51.
    EXPECT_NEAR(window.xZoom, 1.0f - zoom.value * 0.98f, 1e-6f);
    EXPECT_NEAR(window.AxisValue(GraphWindow::kCentreColumn), centre, 1e-3f);

    // The right button drags the graphs up and down.
    MoveMouse(300, 200);
    // The right button goes in as raw MouseButton events with button 2, pressed and then released
    // on later frames.
    PlatformEvent right;
    right.kind = PlatformEvent::Kind::MouseButton;
    right.button = 2;
    right.pressed = true;
    platform_.Push(right);
    frame();
    MoveMouse(300, 230);
    frame();
    right.pressed = false;
    platform_.Push(right);
    frame();
    // The 30-pixel move of the mouse pans the graphs by exactly 30.
    EXPECT_EQ(window.panOffsetY, 30.0f);

    // A click on the slot selector moves the active slot to 1.
    click(tc::kSlotSelector.left + 5, tc::kSlotSelector.top + 5);
    EXPECT_EQ(recorder.Graphs().ActiveSlot(), 1);
    click(tc::kAxisSwitch.left + 5, tc::kAxisSwitch.top + 5);
    EXPECT_TRUE(recorder.Graphs().DistanceAxis());
    // The list is left open with the pointer over one of its rows while the golden frame is
    // captured.
    click(tc::kHeaderX[4] + 20, 12);  // slot 3's channels left open
    MoveMouse(tc::Entry(4, 3).left + 4, tc::Entry(4, 3).top + 4);
    frame();
    const CapturedFrame& captured = platform_.Frames().back();
    EXPECT_TRUE(MatchesGolden(
        "telemetry-pulldowns",
        {captured.pixels.data(), captured.width, captured.height, captured.width * 2},
        0xCDA515E050530827, std::string(ZARVO_GOLDEN_DIR) + "/telemetry-pulldowns.bmp"));
    // Clicking the same header again closes the list before the exit button is used.
    click(tc::kHeaderX[4] + 20, 12);
    EXPECT_EQ(click(tc::kExitButton.left + 5, tc::kExitButton.top + 5), 1u);
    recorder.ReleaseResources();
}

TEST_F(TelemetryScreenTest, Telemetry3dViewComparesTwoLapsAndReturnsToTheSameSample)
{
    WriteDemoLaps();
    g_renderDevice.LoadTexture(std::string(kKnobPicture).c_str(), kKnobTexture, 0, 0);
    SetChannels({4, 5, kNoChannel, kNoChannel});
    DataRecorder recorder({.circuit = 0,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::German,
                           .settings = &settings_});
    ASSERT_EQ(recorder.Load(), 1);
    recorder.Graphs().SetSlotLap(0, 0);
    recorder.Graphs().SetSlotLap(1, 1);
    GraphWindow& window = recorder.Graphs().Window();
    // Sample 300 is put on the centre column before the 3D view opens, as in the first test.
    window.panOffsetX = 300 * 0.04f - GraphWindow::kCentreColumn * window.Step() + 1e-4f;
    recorder.Graphs().SetSlotLap(0, 0);
    LapRecord first;
    LapRecord second;
    // The first and second session laps are read straight from their files to compare with what
    // the scene shows.
    ASSERT_TRUE(ReadLapFile(SessionLapPath(1), first));
    ASSERT_TRUE(ReadLapFile(SessionLapPath(2), second));
    const auto frame = [&]
    {
        window_.PumpMessages();
        return recorder.Update(0.04f);
    };
    // This click presses 4 pixels inside the control's rectangle.
    const auto click = [&](const ScreenRect& rect)
    {
        MoveMouse(rect.left + 4, rect.top + 4);
        Button(true);
        frame();
        Button(false);
        return frame();
    };
    namespace tc = telemetry_controls;
    click(tc::kView3dButton);
    ASSERT_TRUE(recorder.In3dView());
    // Position slider 0 opens at the centred sample's share of the lap, 300 / sampleCount.
    EXPECT_FLOAT_EQ(recorder.Scene().ViewSlider(0).value,
                    300.0f / static_cast<float>(first.sampleCount));
    // The second compared lap starts empty; it steps past the empty place to the first lap.
    EXPECT_EQ(recorder.Scene().CompareLapNumber(0), "01");
    EXPECT_EQ(recorder.Scene().CompareLapNumber(1), "--");
    EXPECT_EQ(recorder.Scene().CompareLapTime(1), "--:--:---");
    // With two laps and the empty place, the choice cycles through three positions. Arrow 0 steps
    // back from the empty place to lap 1. Arrow 1 steps forward from lap 1 through the empty place
    // to lap 0, and then to lap 1 again, whose time is the second lap's.
    click(tc::CompareArrow(1, 0));
    EXPECT_EQ(recorder.Scene().CompareLap(1), 1);
    click(tc::CompareArrow(1, 1));
    click(tc::CompareArrow(1, 1));
    EXPECT_EQ(recorder.Scene().CompareLap(1), 0);
    click(tc::CompareArrow(1, 1));
    // Lap times are milliseconds, written as minutes:seconds:milliseconds; for example 83456 ms is
    // "1:23:456".
    const int32_t ms = second.times[static_cast<size_t>(LapTime::Lap)];
    std::array<char, 32> expected{};
    std::snprintf(expected.data(), expected.size(), "%d:%.2d:%.3d", ms / 60000, ms / 1000 % 60,
                  ms % 1000);
    EXPECT_EQ(recorder.Scene().CompareLapTime(1), expected.data());

    // Height up, held for ten frames: 0.1 a second.
    MoveMouse(tc::kHeightArrows[0].left + 4, tc::kHeightArrows[0].top + 4);
    Button(true);
    for (int i = 0; i < 10; ++i)
    {
        frame();
    }
    Button(false);
    frame();
    EXPECT_NEAR(recorder.Scene().ViewSlider(1).value, 0.04f, 0.0045f);
    // Close above the marker: the flat track under the laps' traces.
    recorder.Scene().SetViewSlider(1, 0.95f);
    frame();
    const CapturedFrame& captured = platform_.Frames().back();
    EXPECT_TRUE(
        MatchesGolden("telemetry-3d",
                      {captured.pixels.data(), captured.width, captured.height, captured.width * 2},
                      0x1954F5F30E0E856A, std::string(ZARVO_GOLDEN_DIR) + "/telemetry-3d.bmp"));

    // Back in the graphs the horizontal zoom is the height, and the sample is at the centre.
    const float height = recorder.Scene().ViewSlider(1).value;
    click(tc::kGraphViewButton);
    EXPECT_FALSE(recorder.In3dView());
    // Going back to the graphs carries the 3D view's height over to horizontal zoom slider 1.
    EXPECT_FLOAT_EQ(recorder.Graphs().ZoomSlider(1).value, height);
    const float centre = window.AxisValue(GraphWindow::kCentreColumn);
    // The centre must lie within one and a half steps of sample 300's time from the lap's start.
    EXPECT_NEAR(centre, first.raceTime[300] - first.raceTime[0], window.Step() * 1.5f);
    recorder.ReleaseResources();
}

// The 3D view's world is its own: loading, drawing and freeing it leave the game's world
// current; a missing or damaged track object leaves a world without ground.
TEST_F(TelemetryScreenTest, TheTelemetryWorldKeepsTheGamesWorldAndSurvivesADamagedTrackObject)
{
    std::string error;
    // The archive holds two members. One is the demo circuit's flat track object stored whole; the
    // other, under the name "Cut", holds only its first third. Nothing is stored for "Missing".
    kit::CprWriter menu;
    const std::optional<std::vector<uint8_t>> read = ReadWholeIfPresent(
        menuArchive_.get(), telemetry_files::FlatTrackObject(kit::kDemoRaceCircuitName));
    ASSERT_TRUE(read);
    const std::vector<uint8_t>& whole = *read;
    ASSERT_TRUE(menu.Add(telemetry_files::FlatTrackObject("Cut"),
                         std::span(whole).first(whole.size() / 3), kit::MemberStorage::Stored,
                         error));
    ASSERT_TRUE(menu.Add(telemetry_files::FlatTrackObject(kit::kDemoRaceCircuitName), whole,
                         kit::MemberStorage::Stored, error));
    const std::vector<uint8_t> bytes = menu.Build();
    directory_.WriteFile("telemetry.cpr", std::string(bytes.begin(), bytes.end()));
    CprArchive archive;
    ASSERT_TRUE(archive.Open("telemetry.cpr", true));
    // The telemetry reads its track object through g_archiveMenu. It points at this archive until
    // the end of the test, where the fixture's menu archive is put back.
    g_archiveMenu = &archive;

    // The game's own world is created first, so its root can be checked for being unchanged after
    // each step.
    g_renderDevice.CreateWorld(1 << 20);
    WorldObject* const game = g_renderDevice.Root();
    ASSERT_NE(game, nullptr);
    TelemetryWorld world;
    for (const char* circuit : {"Cut", "Missing", kit::kDemoRaceCircuitName})
    {
        // Load reports success only for the whole object, yet Loaded() holds in all three cases.
        const bool sound = std::string(circuit) == kit::kDemoRaceCircuitName;
        EXPECT_EQ(world.Load(circuit, 0.5f), sound) << circuit;
        EXPECT_TRUE(world.Loaded());
        EXPECT_EQ(g_renderDevice.Root(), game);
        EXPECT_GT(world.PixelsPerUnit(100.0f), 0.0f);
        // Showing, hiding and showing again checks both states and the way back to the first.
        for (const bool shown : {true, false, true})
        {
            world.Show(shown);
            // The hidden world centres on y 240, half of the 480-row screen; the shown one centres
            // on 158.
            EXPECT_EQ(world.CentreY(), shown ? 158.0f : 240.0f);
            window_.PumpMessages();
            // Drawing needs BeginDraw to succeed first, and EndDraw after it.
            ASSERT_NE(g_renderDevice.BeginDraw(), 0);
            world.Draw(100.0f, 10.0f, -20.0f);
            g_renderDevice.EndDraw();
            EXPECT_EQ(g_renderDevice.Root(), game);
        }
    }
    world.Free();
    EXPECT_FALSE(world.Loaded());
    EXPECT_EQ(g_renderDevice.Root(), game);
    g_archiveMenu = menuArchive_.get();
}

// Loading asks for one of the telemetry's music tracks; the track object is loaded hidden,
// under linear fog from 1 to 465000, into a world whose viewport is the whole screen; the 3D
// view shows it in the scene's part of the screen.
TEST_F(TelemetryScreenTest, TheTrackObjectIsHiddenAndFoggedUntilThe3dViewShowsIt)
{
    WriteDemoLaps();
    // No settings are given here, so the recorder runs without stored channels.
    DataRecorder recorder(
        {.circuit = 0, .circuitName = kit::kDemoRaceCircuitName, .language = Language::German});
    // The request is cleared before Load, so RequestedTrack afterwards shows only what Load asked
    // for; it is cleared again after the check.
    g_cdMusic.Request(CdMusic::kNoTrack);
    ASSERT_EQ(recorder.Load(), 1);
    const int32_t music = g_cdMusic.RequestedTrack();
    EXPECT_TRUE(music == 3 || music == 5 || music == 7) << music;
    g_cdMusic.Request(CdMusic::kNoTrack);
    const TelemetryWorld& world = recorder.Scene().World();
    const WorldObject* track = world.Track();
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->fogTable);
    // A linear table made with the same range must equal the track's fog table over its first 64
    // entries.
    const uint8_t* linear = g_renderDevice.FogGenerateLinear(1.0f, 465000.0f);
    EXPECT_TRUE(std::equal(linear, linear + 64, track->fogTable.get()));
    // Hidden means the kNoOwnPolygons flag is set on the track object.
    constexpr uint16_t kHidden = object_flags::kNoOwnPolygons;
    const auto expectShown = [&](bool shown)
    {
        EXPECT_EQ(world.Shown(), shown);
        EXPECT_EQ((track->flags & kHidden) == 0, shown);
        EXPECT_EQ(world.CentreY(), shown ? 158.0f : 240.0f);
    };
    expectShown(false);
    recorder.Enter3DView();
    expectShown(true);
    recorder.EnterGraphView();
    expectShown(false);
    recorder.ReleaseResources();
}

TEST_F(TelemetryScreenTest, TelemetryOfALapWithAbsurdValuesDrawsInBothViewsAndLeaves)
{
    kit::LapFileContent lap;
    lap.header = {0, 0, 1, 0, 0, 1013, 20, 65};
    for (int i = 0; i < 60; ++i)
    {
        LapSample sample;
        // The first 30 samples are 0.04 s apart; after them every time jumps to 1e30.
        sample.raceTime = i < 30 ? static_cast<float>(i) * 0.04f : 1e30f;
        // Every seventh groundX is NaN and the rest grow by 1e20 a sample. groundZ, speed and an
        // infinite acceleration are the same for all.
        sample.groundX =
            i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1e20f * static_cast<float>(i);
        sample.groundZ = -3e25f;
        sample.speed = 65000;
        sample.acceleration = std::numeric_limits<float>::infinity();
        lap.samples.push_back(sample);
    }
    std::string error;
    ASSERT_TRUE(kit::WriteLapFile(SessionLapPath(1), lap, error)) << error;
    UseLanguage(Language::English);
    // The slots show speed, steering, acceleration and channel 7, whose read-out is in mm.
    SetChannels({4, 1, 10, 7});
    DataRecorder recorder({.circuit = 0,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::English,
                           .settings = &settings_});
    ASSERT_EQ(recorder.Load(), 1);
    ASSERT_EQ(recorder.Recording().Offered().lapsShown, 1);
    for (int slot = 0; slot < DataRecorder::kSlots; ++slot)
    {
        recorder.Graphs().SetSlotLap(slot, 0);
    }
    const auto frame = [&]
    {
        window_.PumpMessages();
        return recorder.Update(0.04f);
    };
    // Each frame returning 0 shows that the screen goes on drawing and stays open.
    EXPECT_EQ(frame(), 0u);
    recorder.Graphs().SetDistanceAxis(true);
    // Slider 1 zooms in as far as it goes, to 0.02 of the range.
    recorder.Graphs().SetZoomSlider(1, 1.0f);
    EXPECT_EQ(frame(), 0u);
    recorder.Enter3DView();
    recorder.Scene().SetViewSlider(1, 1.0f);
    // The second compared lap is stepped back from its empty place.
    recorder.Scene().StepCompareLap(1, -1);
    EXPECT_EQ(frame(), 0u);
    recorder.EnterGraphView();
    EXPECT_EQ(frame(), 0u);
    recorder.ReleaseResources();
}
// A practice from the pit lane files its out-lap as lap 1, empty and not valid: the telemetry
// offers it beside the timed lap 2 and draws both views with it in any slot.
TEST_F(TelemetryScreenTest, AnEmptyOutLapIsOfferedAndDrawsInBothViews)
{
    kit::LapFileContent outLap;
    // Both laps get the same header. The out-lap keeps no samples and valid 0; the timed lap is a
    // copy with valid 1 and 60 samples.
    outLap.header = {0, 0, 1, 0, 0, 1013, 20, 65};
    outLap.valid = 0;
    kit::LapFileContent timedLap = outLap;
    timedLap.valid = 1;
    for (int i = 0; i < 60; ++i)
    {
        LapSample sample;
        sample.raceTime = static_cast<float>(i) * 0.04f;
        sample.groundX = static_cast<float>(i);
        sample.speed = 30000;
        timedLap.samples.push_back(sample);
    }
    std::string error;
    ASSERT_TRUE(kit::WriteLapFile(SessionLapPath(1), outLap, error)) << error;
    ASSERT_TRUE(kit::WriteLapFile(SessionLapPath(2), timedLap, error)) << error;
    SetChannels({4, 1, 10, 7});
    DataRecorder recorder({.circuit = 0,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::German,
                           .settings = &settings_});
    ASSERT_EQ(recorder.Load(), 1);
    ASSERT_EQ(recorder.Recording().Offered().lapsShown, 2);
    for (int slot = 0; slot < DataRecorder::kSlots; ++slot)
    {
        // slot % 2 puts the empty out-lap in slots 0 and 2 and the timed lap in slots 1 and 3.
        recorder.Graphs().SetSlotLap(slot, slot % 2);
    }
    // With no samples, the out-lap's read-out is empty.
    EXPECT_EQ(recorder.Graphs().Readout(0), "");
    const auto frame = [&]
    {
        window_.PumpMessages();
        return recorder.Update(0.04f);
    };
    EXPECT_EQ(frame(), 0u);
    recorder.Graphs().SetDistanceAxis(true);
    EXPECT_EQ(frame(), 0u);
    recorder.Enter3DView();
    // The first compared lap is stepped back one place.
    recorder.Scene().StepCompareLap(0, -1);
    EXPECT_EQ(frame(), 0u);
    recorder.Scene().SetViewSlider(1, 1.0f);
    EXPECT_EQ(frame(), 0u);
    recorder.EnterGraphView();
    EXPECT_EQ(frame(), 0u);
    recorder.ReleaseResources();
}

// What changes on the telemetry reaches both buffers, and a screen lost in the middle of a
// frame is painted whole once it is back.
TEST_F(TelemetryScreenTest, EveryBufferShowsTheChangesAndATakenBackScreenIsPaintedWhole)
{
    WriteDemoLaps();
    // This window can be made to lose the screen in the middle of a frame.
    UseWindowThatLosesFocus();
    SetChannels({4, 5, kNoChannel, kNoChannel});
    DataRecorder recorder({.circuit = 0,
                           .circuitName = kit::kDemoRaceCircuitName,
                           .language = Language::English,
                           .settings = &settings_});
    ASSERT_EQ(recorder.Load(), 1);
    const auto frame = [&]
    {
        window_.PumpMessages();
        recorder.Update(0.04f);
        // Above the map, whose marker pulses every frame.
        return HashFrame(LastFrame().Region(0, 0, 640, telemetry_controls::kMapArea.top));
    };
    MoveMouse(600, 460);
    // Two frames are drawn so that each buffer has been painted once before the empty screen's
    // hash is kept.
    frame();
    const uint64_t empty = frame();
    recorder.Graphs().SetSlotLap(0, 0);
    recorder.Graphs().SetSlotLap(1, 1);
    const uint64_t graphs = frame();
    EXPECT_NE(graphs, empty);
    // Three more frames must all hash the same, so every buffer shows the laps that were just
    // chosen.
    for (int again = 0; again < 3; ++again)
    {
        EXPECT_EQ(frame(), graphs) << "frame " << again;
    }
    // The screen is lost during the next frame and then given back. The next two frames must again
    // match the full picture.
    LoseFocusInNextFrame();
    frame();
    GiveFocusBack();
    EXPECT_EQ(frame(), graphs);
    EXPECT_EQ(frame(), graphs);
    recorder.ReleaseResources();
}

}  // namespace
