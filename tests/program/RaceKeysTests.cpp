// The race's keys end to end on the demo installation: F8 switches the other players' names,
// which the frame draws only while the display is on.

#include <gtest/gtest.h>

#include "app/settings/MenuState.h"
#include "net/NetSession.h"
#include "tests/program/GameRun.h"

namespace
{
// Counts the frames that drew the other players' names.
class NameCountingScreens : public HeadlessRaceScreens
{
public:
    void DrawNetPlayerNames() override { ++namesDrawn; }
    int namesDrawn = 0;
};

// The overlays of one frame, as a network race draws them.
int NamesDrawnByAFrame(GameWindow& window)
{
    NameCountingScreens screens;
    window.SetRaceScreens(&screens);
    g_net.SetActive(true);
    window.IdleFrame();
    g_net.SetActive(false);
    window.SetRaceScreens(nullptr);
    return screens.namesDrawn;
}
}  // namespace

TEST(RaceKeysTest, F8SwitchesTheNamesTheFrameDraws)
{
    GameRun run;
    run.ChooseSingleRace();
    uint8_t displayBefore = 0;
    int drawnBefore = 0;
    run.CallAtRace(1000,
                   [&](GameWindow& window)
                   {
                       displayBefore = g_menuState.U8At(MenuState::kNameDisplayOffset);
                       drawnBefore = NamesDrawnByAFrame(window);
                   });
    run.KeyAtRace(2000, vk::Function(8));
    uint8_t displayAfter = 0;
    int drawnAfter = 0;
    run.CallAtRace(3200,
                   [&](GameWindow& window)
                   {
                       displayAfter = g_menuState.U8At(MenuState::kNameDisplayOffset);
                       drawnAfter = NamesDrawnByAFrame(window);
                   });
    run.AtRace(3600, {.kind = GameRun::Kind::Quit});
    EXPECT_EQ(run.Run(), GameWindow::kRunEnded);
    EXPECT_EQ(displayBefore, 1) << "names on, as the settings start";
    EXPECT_EQ(drawnBefore, 1);
    EXPECT_EQ(displayAfter, 0);
    EXPECT_EQ(drawnAfter, 0) << "F8 took them off the frame";
}
