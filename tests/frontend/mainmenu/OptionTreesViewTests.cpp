// A sub-panel over its tree's panel, drawn through the game's render library: of the panel
// under it only what the sub-panel leaves uncovered shows, its title in its tab; and the class
// picture at the top right counts as covered while a panel lies over it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/device/DirtyRectList.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "framework/FrameKit.h"
#include "framework/MenuFrame.h"
#include "framework/RepaintMarks.h"
#include "frontend/mainmenu/CoveredPageParts.h"
#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/OptionTrees.h"
#include "frontend/mainmenu/OptionTreesView.h"
#include "frontend/mainmenu/StartPanels.h"
#include "kit/menu/MainMenuPictures.h"
#include "tests/toolkit/ToolkitScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr uint32_t kPage = 0x603818;

class OptionTreesViewTest : public ToolkitScreen
{
protected:
    void SetUp() override
    {
        g_language = Language::German;
        g_menuState = MenuState();
        trees_.BuildOptionPanels();
        trees_.Reset();
    }

    void TearDown() override
    {
        trees_.Reset();
        g_frameKit.Free();
        FreeMenuFonts();
        g_menuState = saved_;
        ToolkitScreen::TearDown();
    }

    void Open(OptionPanelId tree, size_t row)
    {
        if (tree == OptionPanelId::Realism)
        {
            trees_.OpenRealismPanel(nullptr);
        }
        else
        {
            trees_.OpenOptionsPanel();
        }
        ASSERT_TRUE(trees_.DispatchOptionPanel(trees_.Panel(tree).rows[row]));
    }

    // Every panel grown to its size, drawn over a page of one colour.
    FrameView565 DrawGrown()
    {
        OpenScreen(true, [](kit::CprWriter& menu, std::string& error)
                   { return kit::AddMainMenuPictures(menu, Language::German, error); });
        g_renderDevice.SetArchive(g_archiveMenu);
        LoadMenuFonts();
        SelectFrameKit(0);
        for (size_t index = 0; index < kOptionPanelCount; ++index)
        {
            DirtyRectList first;
            DirtyRectList second;
            AnimateMenuFrames(first, second, &trees_.Panel(static_cast<OptionPanelId>(index)).frame,
                              1.0f);
        }
        DirtyRectList screen;
        screen.Add(0, 0, kScreenWidth, kScreenHeight);
        EXPECT_EQ(g_renderDevice.BeginDraw(), 1);
        SetActiveRectList(&screen);
        FillRectClipped(0, 0, kScreenWidth, kScreenHeight, kPage);
        view_.DrawOptionPanels();
        SetActiveRectList(nullptr);
        g_renderDevice.Wait(0);
        g_renderDevice.Flip();
        g_renderDevice.EndDraw();
        return Frame(platform_.Frames().size() - 1);
    }

    const MenuState saved_ = g_menuState;
    MainMenuContext context_;
    OptionTrees trees_{context_, [](int32_t) {}};
    OptionTreesView view_{context_, trees_};
};

// The weather panel lies over the realism panel's left edge; below its rows the panel is one
// colour from its left bar to its right one: no edge of the panel under it runs between the
// weather's captions and values.
TEST_F(OptionTreesViewTest, NoEdgeOfTheRealismPanelShowsUnderTheWeatherPanel)
{
    Open(OptionPanelId::Realism, 1);
    ASSERT_TRUE(trees_.Panel(OptionPanelId::Weather).frame.visible);
    const FrameView565 frame = DrawGrown();
    constexpr int kBelowTheRows = 240;
    const uint16_t fill = frame.At(130, kBelowTheRows);
    EXPECT_NE(fill, frame.At(100, kBelowTheRows)) << "inside the weather panel";
    for (int x = 130; x < 506; ++x)
    {
        ASSERT_EQ(frame.At(x, kBelowTheRows), fill) << x;
    }
}

// The graphics panel leaves the options panel's title tab uncovered: the tab shows its title.
TEST_F(OptionTreesViewTest, TheOptionsPanelKeepsItsTitleAboveTheGraphicsPanel)
{
    Open(OptionPanelId::Options, 0);
    ASSERT_TRUE(trees_.Panel(OptionPanelId::Graphics).frame.visible);
    const FrameView565 frame = DrawGrown();
    // The title's letters are near white in the demo's menu font, the tab dark.
    const auto light = [](uint16_t pixel)
    { return (pixel >> 11) >= 26 && ((pixel >> 5) & 0x3F) >= 52 && (pixel & 0x1F) >= 26; };
    int white = 0;
    for (int y = 136; y < 156; ++y)
    {
        for (int x = 246; x < 340; ++x)
        {
            white += light(frame.At(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40);
}

TEST_F(OptionTreesViewTest, TheClassPictureIsCoveredWhileTheSettingsPanelShows)
{
    StartPanels startPanels(context_);
    startPanels.BuildPanels();
    CoveredPageParts covered;
    RepaintMarks marks;
    covered.Follow(view_, startPanels, {}, marks);
    EXPECT_FALSE(covered.ClassPictureCovered());
    Open(OptionPanelId::Realism, 3);
    ASSERT_TRUE(trees_.Panel(OptionPanelId::Settings).frame.visible);
    covered.Follow(view_, startPanels, {}, marks);
    EXPECT_TRUE(covered.ClassPictureCovered());
    EXPECT_TRUE(covered.CircuitNameCovered());
}
}  // namespace
