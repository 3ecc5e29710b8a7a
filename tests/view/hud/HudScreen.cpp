/*
 * Sets up a real render device and window for golden-image HUD tests. SetUp writes demo font and
 * HUD picture archives into the test directory, mounts them, and points the global menu and
 * texture archive pointers at them. It then opens a 640×480 screen, loads race fonts from the menu
 * archive and the HUD textures for the 250 class, wraps the HUD resources in a RenderDeviceCanvas
 * and begins a draw. TearDown undoes these steps in reverse and clears the globals. DrawBackground
 * fills the frame first, and ExpectGolden checks a region of the last captured frame against a
 * hash.
 */
#include "tests/view/hud/HudScreen.h"

#include <cstdlib>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "kit/font/DemoFonts.h"
#include "kit/hud/HudPictures.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Builds the archive bytes, writes them under the given name and opens the file again. It returns
// null if opening fails, which SetUp then catches with its assertion.
std::unique_ptr<CprArchive> Mount(const TestDirectory& directory, const char* name,
                                  const kit::CprWriter& writer)
{
    const std::vector<uint8_t> bytes = writer.Build();
    directory.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    auto archive = std::make_unique<CprArchive>();
    return archive->Open(name, true) ? std::move(archive) : nullptr;
}
}  // namespace

void HudScreen::SetUp()
{
    kit::DemoArchives archives;
    std::string error;
    ASSERT_TRUE(kit::AddDemoFonts(archives, error)) << error;
    ASSERT_TRUE(kit::AddDemoHudPictures(archives, error)) << error;
    menuArchive_ = Mount(directory_, "menu.cpr", archives.menu);
    texturesArchive_ = Mount(directory_, "textures.cpr", archives.textures);
    ASSERT_TRUE(menuArchive_ && texturesArchive_);
    // The globals borrow the fixture's archives. TearDown clears them before the archives are
    // destroyed.
    g_archiveMenu = menuArchive_.get();
    g_archiveTextures = texturesArchive_.get();

    platform_.LimitCapturedFrames(2);
    ASSERT_TRUE(window_.Create(kWidth, kHeight));
    ASSERT_TRUE(g_renderDevice.InitHardware(ZARVO_RENDER_LIBRARY));
    const ScreenMode mode{kWidth, kHeight, 16, 60, 0};
    // The 16 in the mode matches the 565 frames read back later, at two bytes per pixel.
    ASSERT_EQ(g_renderDevice.InitScreen(window_.RenderTarget(), 0, "", &mode), 1);

    // The race fonts load from whichever archive is set on the device, so the menu archive must be
    // set before LoadRaceFonts.
    g_renderDevice.SetArchive(g_archiveMenu);
    LoadRaceFonts();
    scene_.frame.bikeClass = BikeClass::Class250;
    hud_.LoadTextures(scene_.frame, hooks_);
    // The canvas draws from the HUD's resources, so it is made only after LoadTextures.
    canvas_ = std::make_unique<RenderDeviceCanvas>(hud_.Resources());
    ASSERT_EQ(g_renderDevice.BeginDraw(), 1);
}

void HudScreen::TearDown()
{
    g_renderDevice.EndDraw();
    hud_.FreeTextures();
    FreeRaceFonts();
    g_renderDevice.CleanUp();
    g_renderDevice.ShotDown();
    g_archiveMenu = nullptr;
    g_archiveTextures = nullptr;
}

void HudScreen::DrawBackground()
{
    g_renderDevice.SetClipRect(0, 0, kWidth, kHeight);
    constexpr uint32_t kBands[] = {0x705030, 0x3C7850, 0x804878, 0x4878A0};
    for (int band = 0; band < 4; ++band)
    {
        // Four horizontal bands of 480 / 4 = 120 rows each, giving the HUD's transparency
        // something to show against.
        g_renderDevice.FillSolidRect(0, band * kHeight / 4, kWidth, kHeight / 4, kBands[band]);
    }
}

void HudScreen::ExpectGolden(const std::string& name, int x, int y, int width, int height,
                             uint64_t hash) const
{
    // At least one frame must have been captured before this is called, since back() is taken
    // unchecked.
    const CapturedFrame& frame = platform_.Frames().back();
    // The stride is width × 2 bytes, one 565 pixel per two bytes.
    const FrameView565 view{frame.pixels.data(), frame.width, frame.height, frame.width * 2};
    // Full-screen references would weigh a megabyte each: a mismatch writes the actual frame,
    // and ZARVO_RECORD_GOLDEN=1 writes the reference beside this file for review.
    const std::string reference = std::getenv("ZARVO_RECORD_GOLDEN") != nullptr
                                      ? std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp"
                                      : "";
    EXPECT_TRUE(MatchesGolden(name, view.Region(x, y, width, height), hash, reference));
}
