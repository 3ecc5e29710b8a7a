/*
 * Drives the 3D-device dialog through a scripted host and either a fake probe or the real
 * render-library probe, checking how it fills its lists from a set-up record, what OK writes back,
 * and that Cancel leaves the record alone. Each test builds a ConfigBlock and hands it, with a
 * library list and a probe, to the dialog. It calls OnInitDialog first, then sets selections on
 * the host and calls the matching change handler before OnOK or OnCancel, as a user's clicks
 * would. The probe's loaded and bound lists tell which libraries were listed and which one the
 * game was left with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/device/RenderBindings.h"
#include "app/device/RenderDevice.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "setup/BoundRenderLibraryProbe.h"
#include "setup/DeviceSetupDialog.h"
#include "tests/setup/FakeRenderLibraryProbe.h"
#include "tests/setup/ScriptedDialogHost.h"

namespace
{
// A record naming the fake's software library at 1024 x 768, 16 bits, 85 Hz, with a sound buffer
// index that no list entry has.
ConfigBlock ChosenConfig()
{
    ConfigBlock config;
    config.SetRenderLibraryName("ZarvoGlide2.so");
    config.SetDisplayText("Software");
    config.SetDisplayMode({1024, 768, 16, 85, 0});
    config.SetI32At(ConfigBlock::kSoundRateIndexOffset, 2);
    config.SetI32At(ConfigBlock::kSoundBufferIndexOffset, 99);  // damaged: the first entry
    return config;
}

TEST(DeviceSetupDialog, OpensOnTheChoicesOfTheSetUpRecord)
{
    ConfigBlock config = ChosenConfig();
    FakeProbe probe;
    DeviceSetupDialog dialog(config, {"other.so", "ZarvoGlide2.so"}, probe, Language::English);
    ScriptedDialogHost host;
    dialog.OnInitDialog(host);

    EXPECT_EQ(host.texts.at(DeviceSetupDialog::kTitle), "3D - Device Selection");
    EXPECT_EQ(host.texts.at(DeviceSetupDialog::kCancel), "Cancel");
    // Selection 1 because the record's library is second in the list given, and only that library
    // is probed at opening, not every one offered.
    EXPECT_EQ(host.GetSel(DeviceSetupDialog::kLibraries), 1);
    EXPECT_EQ(probe.loaded, (std::vector<std::string>{"ZarvoGlide2.so"}));
    // Only the 16-bit modes, numbered in the list.
    EXPECT_EQ(host.items.at(DeviceSetupDialog::kModes),
              (std::vector<std::string>{"0  640 x 480", "1  1024 x 768"}));
    // The numbers are list positions, not the fake's mode indices: 800 x 600 at 32 bits is
    // dropped, so 1024 x 768 becomes item 1 and matches the record.
    EXPECT_EQ(host.GetSel(DeviceSetupDialog::kModes), 1);
    EXPECT_EQ(host.items.at(DeviceSetupDialog::kRefreshRates),
              (std::vector<std::string>{"60 Hz", "70 Hz", "85 Hz"}));
    // The rates are those of the selected mode, so the record's 85 Hz is item 2 of 60, 70 and 85.
    EXPECT_EQ(host.GetSel(DeviceSetupDialog::kRefreshRates), 2);
    EXPECT_EQ(host.items.at(DeviceSetupDialog::kFrequencies),
              (std::vector<std::string>{"11000", "22050", "44100"}));
    EXPECT_EQ(host.GetSel(DeviceSetupDialog::kFrequencies), 2);
    EXPECT_EQ(host.GetSel(DeviceSetupDialog::kBufferSizes), 0);
    // Checked for a record whose display option ChosenConfig never set.
    EXPECT_TRUE(host.GetCheck(DeviceSetupDialog::kFullScreen));

    ScriptedDialogHost german;
    DeviceSetupDialog(config, {}, probe, Language::German).OnInitDialog(german);
    EXPECT_EQ(german.texts.at(DeviceSetupDialog::kTitle), "3D - Device Auswahl");
    // Control 2003 has no named constant here. Its German label is compared as Windows-1252 bytes,
    // and the literal is split because a hex escape would otherwise swallow the following e, which
    // is a hex digit.
    EXPECT_EQ(german.texts.at(2003),
              "Buffergr\xF6\xDF"
              "e");
    // The scripted host reports -1 for a list control that was never given a selection.
    EXPECT_EQ(german.GetSel(DeviceSetupDialog::kModes), -1);  // no library, no modes
}

TEST(DeviceSetupDialog, OkWritesTheChoicesAndCancelNothing)
{
    const ConfigBlock opened = ChosenConfig();
    FakeProbe probe;
    ConfigBlock cancelled = opened;
    {
        DeviceSetupDialog dialog(cancelled, {"other.so", "ZarvoGlide2.so"}, probe,
                                 Language::German);
        ScriptedDialogHost host;
        dialog.OnInitDialog(host);
        host.SetSel(DeviceSetupDialog::kLibraries, 0);
        dialog.OnLibraryChanged(host);
        // Switching to other.so probes it, but nothing of it may reach the record without OK.
        dialog.OnCancel(host);
        EXPECT_EQ(host.result, DialogResult::Cancel);
    }
    EXPECT_EQ(cancelled, opened);
    EXPECT_EQ(probe.bound, std::vector<std::string>{"ZarvoGlide2.so"})
        << "the game goes on with the library it had";
    // Cleared so that the OK half below sees only its own bind.
    probe.bound.clear();

    ConfigBlock config = opened;
    DeviceSetupDialog dialog(config, {"other.so", "ZarvoGlide2.so"}, probe, Language::German);
    ScriptedDialogHost host;
    dialog.OnInitDialog(host);
    host.SetSel(DeviceSetupDialog::kLibraries, 0);
    dialog.OnLibraryChanged(host);
    // After the library change the first device, whose one mode has no rates, is current. Device 1
    // offers 640 x 480 at 72 Hz only, so the rate list is rebuilt to one item.
    host.SetSel(DeviceSetupDialog::kDevices, 1);
    dialog.OnDeviceChanged(host);
    EXPECT_EQ(host.items.at(DeviceSetupDialog::kRefreshRates), (std::vector<std::string>{"72 Hz"}));
    host.SetSel(DeviceSetupDialog::kVoices, 2);
    host.SetCheck(DeviceSetupDialog::kSoundOff, true);
    host.SetCheck(DeviceSetupDialog::kFullScreen, false);
    dialog.OnOK(host);

    EXPECT_EQ(host.result, DialogResult::Ok);
    EXPECT_EQ(config.RenderLibraryName(), "other.so");
    EXPECT_EQ(config.DisplayText(), "Second");
    const DisplayModeRecord mode = config.DisplayMode();
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 480);
    EXPECT_EQ(mode.bitsPerPixel, 16);
    EXPECT_EQ(mode.refreshHz, 72);
    EXPECT_EQ(config.I32At(ConfigBlock::kSoundRateIndexOffset), 2);
    // OK writes the buffer list's fallback selection 0 over the record's 99, while the untouched
    // rate index stays 2.
    EXPECT_EQ(config.I32At(ConfigBlock::kSoundBufferIndexOffset), 0);
    EXPECT_EQ(config.I32At(ConfigBlock::kEngineVoiceIndexOffset), 2);
    EXPECT_EQ(config.U8At(ConfigBlock::kSoundOffOffset), 1);
    // Unchecking full screen stores display option 0.
    EXPECT_EQ(config.U8At(ConfigBlock::kDisplayOptionOffset), 0);
    EXPECT_EQ(probe.bound, std::vector<std::string>{"other.so"}) << "the game takes the new one";
}

// The game's render library itself: its adapter's modes and rates are listed, a library that
// cannot be loaded offers nothing, and OK leaves the game with the chosen library loaded.
TEST(DeviceSetupDialog, TheRenderLibraryOffersItsAdaptersModesAndOkLoadsIt)
{
    // ScopedPlatform keeps the scripted platform installed until the test ends, under the real
    // library's loading and its adapter query.
    ScriptedPlatform platform;
    const ScopedPlatform installed(platform);
    const std::string library = ZARVO_RENDER_LIBRARY;
    ConfigBlock config;
    config.SetRenderLibraryName("missing-library.so");
    config.SetDisplayMode({800, 600, 16, 85, 0});
    BoundRenderLibraryProbe probe;
    DeviceSetupDialog dialog(config, {"missing-library.so", library}, probe, Language::English);
    ScriptedDialogHost host;
    dialog.OnInitDialog(host);
    // The record's library cannot be loaded, so no devices are listed and no library is loaded for
    // the game.
    EXPECT_TRUE(host.items.at(DeviceSetupDialog::kDevices).empty());
    EXPECT_FALSE(IsRenderDllLoaded());

    host.SetSel(DeviceSetupDialog::kLibraries, 1);
    dialog.OnLibraryChanged(host);
    ASSERT_EQ(host.items.at(DeviceSetupDialog::kDevices).size(), 1u);
    const std::vector<std::string>& modes = host.items.at(DeviceSetupDialog::kModes);
    ASSERT_EQ(modes.size(), 8u);
    EXPECT_EQ(modes[0], "0  512 x 384");
    EXPECT_EQ(modes[7], "7  1600 x 1200");
    EXPECT_EQ(host.GetSel(DeviceSetupDialog::kModes), 2) << "800 x 600 of the record";
    const std::vector<std::string>& rates = host.items.at(DeviceSetupDialog::kRefreshRates);
    ASSERT_EQ(rates.size(), 9u);
    EXPECT_EQ(rates[0], "60 Hz");
    EXPECT_EQ(host.GetSel(DeviceSetupDialog::kRefreshRates), 5) << "85 Hz of the record";

    // Picking mode 1 needs OnModeChanged to rebuild the rate list before item 3 is chosen. OK then
    // writes 640 wide at 75 Hz.
    host.SetSel(DeviceSetupDialog::kModes, 1);
    dialog.OnModeChanged(host);
    host.SetSel(DeviceSetupDialog::kRefreshRates, 3);
    g_renderDevice.ShotDown();  // the game's library goes, to see OK load it again
    dialog.OnOK(host);
    EXPECT_EQ(config.RenderLibraryName(), library);
    EXPECT_EQ(config.DisplayMode().width, 640);
    EXPECT_EQ(config.DisplayMode().refreshHz, 75);
    EXPECT_TRUE(IsRenderDllLoaded());
    AdapterInfo* adapters = nullptr;
    EXPECT_EQ(g_renderDevice.GetAdapterInfos(&adapters), 1) << "its hardware started";
    // Leaves no render library loaded when the test ends.
    g_renderDevice.ShotDown();
}

TEST(DeviceSetupDialog, AnUnusableLibraryNameBecomesTheBuiltInOne)
{
    // An empty name and a 1024-character one both stand for unusable library names. The fake lists
    // no devices for either.
    for (const std::string& name : {std::string(), std::string(1024, 'x')})
    {
        ConfigBlock config = ChosenConfig();
        FakeProbe probe;
        DeviceSetupDialog dialog(config, {name}, probe, Language::English);
        ScriptedDialogHost host;
        dialog.OnInitDialog(host);
        dialog.OnOK(host);
        // The name's size tells the two cases apart in a failure message.
        EXPECT_EQ(config.RenderLibraryName(), DeviceSetupDialog::kDefaultLibrary) << name.size();
        EXPECT_EQ(config.DisplayMode().width, 1024);  // no modes listed: the mode stays
    }
}
}  // namespace
