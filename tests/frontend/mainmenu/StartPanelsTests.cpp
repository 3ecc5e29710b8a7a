// The start page's notice of a network error, drawn through the game's render library: the
// info panel opened, its frame grown to full size, the message and its OK, in both languages.

#include <gtest/gtest.h>

#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/device/DirtyRectList.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "framework/FrameKit.h"
#include "framework/MenuFrame.h"
#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/StartPanels.h"
#include "kit/menu/MainMenuPictures.h"
#include "tests/toolkit/ToolkitScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
// Each case draws on the toolkit's screen. TearDown puts back the shared frame kit and language,
// because the language loop below leaves g_language set to English.
class StartPanelsTest : public ToolkitScreen
{
protected:
    void TearDown() override
    {
        g_frameKit.Free();
        g_language = Language::German;
        ToolkitScreen::TearDown();
    }
};

TEST_F(StartPanelsTest, TheInfoPanelTellsOfTheNetworkErrorInBothLanguages)
{
    OpenScreen(true, [](kit::CprWriter& menu, std::string& error)
               { return kit::AddMainMenuPictures(menu, Language::German, error); });
    g_renderDevice.SetArchive(g_archiveMenu);
    LoadMenuFonts();
    SelectFrameKit(0);
    DirtyRectList screen;
    // Each language yields one flipped frame. Frame 0 is German and frame 1 is English, matching
    // the two golden indices below.
    for (const Language language : {Language::German, Language::English})
    {
        g_language = language;
        MainMenuContext context;
        StartPanels panels(context);
        panels.BuildPanels();
        MenuFrame& frame = panels.InfoPanel().frame;
        panels.OpenPanel(panels.InfoPanel(), nullptr);
        DirtyRectList first;
        DirtyRectList second;
        AnimateMenuFrames(first, second, &frame, 1.0f);
        // Drawing is only checked once the info panel's frame has grown to full size.
        ASSERT_TRUE(frame.fullyOpen);

        ASSERT_EQ(g_renderDevice.BeginDraw(), 1);
        // The dirty list covers the whole screen, so the fill and the panel are clipped to all of
        // it. Clearing the list at the end stops the rectangle piling up into the next language.
        screen.Add(0, 0, kScreenWidth, kScreenHeight);
        SetActiveRectList(&screen);
        FillRectClipped(0, 0, kScreenWidth, kScreenHeight, 0x603818);
        panels.DrawInfoPanel();
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        g_renderDevice.EndDraw();
        screen.Clear();
        panels.ClosePanel(panels.InfoPanel());
    }
    ASSERT_EQ(platform_.Frames().size(), 2u);
    ExpectGolden("mainmenu_info_panel", 0, kScreenWidth, kScreenHeight, 0x4CBCAD073B2C1002);
    ExpectGolden("mainmenu_info_panel_english", 1, kScreenWidth, kScreenHeight, 0x36DF5346BC7798D2);
}
}  // namespace
