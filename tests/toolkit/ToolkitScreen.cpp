/*
 * A fixture for toolkit tests that draw through the game's render library. OpenScreen builds a
 * menu archive in memory from the test's button and knob pictures, any extra pictures and, on
 * request, the demo menu fonts and pictures. It writes the archive to the test directory, opens it
 * and installs it as the global menu archive, then creates the window and starts the render device
 * on it. TearDown frees fonts and clip state, shuts the device down and clears the global archive
 * pointer. Frame and ExpectGolden read the frames the scripted platform captured on each flip.
 */
#include "tests/toolkit/ToolkitScreen.h"

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "kit/DemoInstallation.h"
#include "kit/font/DemoFonts.h"
#include "kit/menu/MenuCanvas.h"
#include "kit/menu/MenuPictures.h"
#include "kit/picture/BmpWriter.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
// The same name is used to write the archive and to open it again.
constexpr const char* kMenuArchiveName = "menu.cpr";

// A kButtonWidth × kButtonHeight picture: the face colour as fill and bevel, and "OK" in the label
// colour.
kit::RgbaPicture Button(uint32_t face, uint32_t label)
{
    kit::MenuCanvas canvas(kButtonWidth, kButtonHeight, face);
    canvas.Bevel({0, 0, kButtonWidth, kButtonHeight}, face, false);
    canvas.Label({0, 0, kButtonWidth, kButtonHeight}, "OK", 2, label);
    return canvas.Picture();
}

kit::RgbaPicture Knob()
{
    kit::MenuCanvas canvas(16, 16, 0xC83C3C);
    canvas.Bevel({0, 0, 16, 16}, 0xC83C3C, false);
    return canvas.Picture();
}

// The three pictures are added as 24-bit BMPs; && stops at the first failed Add, which leaves its
// message in error.
bool AddTestPictures(kit::CprWriter& menu, std::string& error)
{
    return menu.Add(kButtonName, kit::WriteBmp24(Button(0x50648C, 0xFFFFFF)),
                    kit::MemberStorage::Stored, error) &&
           menu.Add(kLitButtonName, kit::WriteBmp24(Button(0xDCB43C, 0x282828)),
                    kit::MemberStorage::Stored, error) &&
           menu.Add(kKnobName, kit::WriteBmp24(Knob()), kit::MemberStorage::Stored, error);
}
}  // namespace

void ToolkitScreen::OpenScreen(bool withDemoMenuFiles)
{
    // nullptr makes an empty ExtraPictures, so no extra pictures are added.
    OpenScreen(withDemoMenuFiles, nullptr);
}

// ASSERT_ in this helper returns from OpenScreen only, not from the test that called it. The
// archive is built only after every picture is added, and it is installed before the render device
// starts.
void ToolkitScreen::OpenScreen(bool withDemoMenuFiles, const ExtraPictures& extra)
{
    kit::DemoArchives archives;
    std::string error;
    ASSERT_TRUE(AddTestPictures(archives.menu, error)) << error;
    if (extra)
    {
        ASSERT_TRUE(extra(archives.menu, error)) << error;
    }
    if (withDemoMenuFiles)
    {
        ASSERT_TRUE(kit::AddDemoFonts(archives, error)) << error;
        ASSERT_TRUE(kit::AddMenuPictures(archives.menu, error)) << error;
    }
    const std::vector<uint8_t> bytes = archives.menu.Build();
    directory_.WriteFile(kMenuArchiveName, std::string(bytes.begin(), bytes.end()));
    menuArchive_ = std::make_unique<CprArchive>();
    ASSERT_TRUE(menuArchive_->Open(kMenuArchiveName, true));
    g_archiveMenu = menuArchive_.get();

    ASSERT_TRUE(window_.Create(kScreenWidth, kScreenHeight));
    ASSERT_TRUE(g_renderDevice.InitHardware(ZARVO_RENDER_LIBRARY));
    const ScreenMode mode{kScreenWidth, kScreenHeight, 16, 60, 0};
    // InitScreen reports success as 1.
    ASSERT_EQ(g_renderDevice.InitScreen(window_.RenderTarget(), 0, "", &mode), 1);
}

// Fonts and clip state go before the device is cleaned up. The global archive pointer is cleared
// because menuArchive_ dies with the fixture.
void ToolkitScreen::TearDown()
{
    FreeMenuFonts();
    FreeRaceFonts();
    SetActiveRectList(nullptr);
    ClearExtraClipRect();
    g_renderDevice.CleanUp();
    g_renderDevice.ShotDown();
    g_archiveMenu = nullptr;
}

FrameView565 ToolkitScreen::Frame(size_t index) const
{
    const CapturedFrame& frame = platform_.Frames().at(index);
    // The pixels are 16 bits each, so the row stride is width · 2 bytes; at() throws for a frame
    // that was never captured.
    return {frame.pixels.data(), frame.width, frame.height, frame.width * 2};
}

// Only the top-left width × height of the frame is hashed; the reference BMP's path is built from
// ZARVO_GOLDEN_DIR and the name.
void ToolkitScreen::ExpectGolden(const std::string& name, size_t frameIndex, int width, int height,
                                 uint64_t hash) const
{
    const std::string reference = std::string(ZARVO_GOLDEN_DIR) + "/" + name + ".bmp";
    EXPECT_TRUE(
        MatchesGolden(name, Frame(frameIndex).Region(0, 0, width, height), hash, reference));
}
