// The option trees' panels that the menu scripts do not click: damage, opposition, weather and
// graphics. Their rows change the working copy of the settings, a sub-panel's OK takes it into
// the kept copy and the tree's OK into the settings; cancel drops what the panel changed, and
// while the conditions may not change the realism panels' rows do nothing.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/OptionTrees.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr int32_t kOk = OptionTrees::kPanelOk;
constexpr int32_t kCancel = OptionTrees::kPanelCancel;
constexpr size_t kConditionsChangeable = MenuState::kChoiceAllowedOffset + 4;

class OptionTreesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_language = Language::German;
        g_menuState = MenuState();
        trees_.BuildOptionPanels();
        trees_.Reset();
    }
    void TearDown() override { g_menuState = saved_; }

    // A click on a row of the panel, or on its OK or cancel.
    void Click(OptionPanelId id, int32_t row)
    {
        const OptionPanel& panel = trees_.Panel(id);
        const Gadget& gadget = row == kOk       ? panel.ok
                               : row == kCancel ? panel.cancel
                                                : panel.rows[static_cast<size_t>(row)];
        ASSERT_TRUE(trees_.DispatchOptionPanel(gadget));
    }

    // The realism tree with its riding-aids panel opened and cancelled again: the working copy
    // is the kept copy, as the damage panel's rows find it.
    void OpenRealismTree()
    {
        trees_.OpenRealismPanel(nullptr);
        Click(OptionPanelId::Realism, 0);
        Click(OptionPanelId::RideAids, kCancel);
    }

    // The five damage bytes as "0" (on) and "1" (off).
    static std::string Damage(const MenuState& settings)
    {
        std::string parts;
        for (size_t part = 0; part < MenuState::kDamageCount; ++part)
        {
            parts += static_cast<char>('0' + settings.U8At(MenuState::kDamageOffset + part));
        }
        return parts;
    }

    const MenuState saved_ = g_menuState;
    MainMenuContext context_;
    OptionTrees trees_{context_, [](int32_t) {}};
};

TEST_F(OptionTreesTest, DamageRowsToggleAPartAndAllSetsEveryPartSharingTheRidingAidsValue)
{
    OpenRealismTree();
    const struct
    {
        OptionPanelId panel;
        int32_t row;
        const char* damage;
    } clicks[] = {
        {OptionPanelId::Damage, 2, "00100"},    // brakes
        {OptionPanelId::Damage, 4, "00101"},    // clutch grip
        {OptionPanelId::Damage, 2, "00001"},    // brakes again
        {OptionPanelId::Damage, 5, "11111"},    // all: the all-value 1, then 0
        {OptionPanelId::Damage, 5, "00000"},    // all again: 0, then 1
        {OptionPanelId::RideAids, 9, "00000"},  // the riding aids' all takes the 1
        {OptionPanelId::Damage, 5, "00000"},    // and leaves damage the 0
    };
    for (const auto& click : clicks)
    {
        Click(click.panel, click.row);
        EXPECT_EQ(Damage(trees_.Working()), click.damage) << click.row;
    }
    Click(OptionPanelId::Damage, 0);
    Click(OptionPanelId::Damage, kOk);
    EXPECT_EQ(Damage(g_menuState), "00000") << "not before the realism panel's OK";
    Click(OptionPanelId::Realism, kOk);
    EXPECT_EQ(Damage(g_menuState), "10000");

    // While the conditions may not change, the rows do nothing.
    g_menuState.SetU8At(kConditionsChangeable, 0);
    OpenRealismTree();
    Click(OptionPanelId::Damage, 1);
    Click(OptionPanelId::Damage, 5);
    EXPECT_EQ(Damage(trees_.Working()), "10000");
}

TEST_F(OptionTreesTest, OppositionRowsCycleLevelAndBehaviourAndCancelDropsThem)
{
    trees_.OpenRealismPanel(nullptr);
    Click(OptionPanelId::Realism, 2);
    ASSERT_TRUE(trees_.IsOpen(OptionPanelId::Opposition));
    const auto levelAndBehaviour = [this]
    {
        return std::array<uint8_t, 2>{trees_.Working().U8At(MenuState::kOpponentLevelOffset),
                                      trees_.Working().U8At(MenuState::kOpponentBehaviourOffset)};
    };
    EXPECT_EQ(levelAndBehaviour(), (std::array<uint8_t, 2>{1, 1}));
    Click(OptionPanelId::Opposition, 0);
    Click(OptionPanelId::Opposition, 0);
    EXPECT_EQ(levelAndBehaviour(), (std::array<uint8_t, 2>{0, 1})) << "round after random";
    Click(OptionPanelId::Opposition, 1);
    EXPECT_EQ(levelAndBehaviour(), (std::array<uint8_t, 2>{0, 2}));
    Click(OptionPanelId::Opposition, kCancel);
    EXPECT_FALSE(trees_.IsOpen(OptionPanelId::Opposition));
    Click(OptionPanelId::Realism, kOk);
    EXPECT_EQ(g_menuState.U8At(MenuState::kOpponentLevelOffset), 1);
    EXPECT_EQ(g_menuState.U8At(MenuState::kOpponentBehaviourOffset), 1);

    trees_.OpenRealismPanel(nullptr);
    Click(OptionPanelId::Realism, 2);
    Click(OptionPanelId::Opposition, 1);
    Click(OptionPanelId::Opposition, kOk);
    Click(OptionPanelId::Realism, kOk);
    EXPECT_EQ(g_menuState.U8At(MenuState::kOpponentBehaviourOffset), 2);
}

// The weather row: the next weather for the four sessions from the first on, with the
// conditions of the circuit's climate rolled for it.
TEST_F(OptionTreesTest, TheWeatherRowRollsTheConditionsOfTheNextWeatherForEverySession)
{
    const size_t circuit = g_menuState.U32At(MenuState::kCircuitOffset);
    const CircuitClimate climate = CircuitTexts()[circuit].climate;
    CircuitTexts()[circuit].climate = {.rainPercent = 30,
                                       .sunPercent = 40,
                                       .baseTemperatureC = 20,
                                       .temperatureSwingC = 8,
                                       .baseHumidityPercent = 60,
                                       .basePressureMbar = 1010};
    g_menuState.SetU32At(MenuState::kSessionOffset, 3);
    trees_.OpenRealismPanel(nullptr);
    Click(OptionPanelId::Realism, 1);
    // Sunny 28, cloudy 20 and rainy 12 degrees, each within 2 % of it.
    const struct
    {
        uint8_t weather;
        int lowest;
        int highest;
    } cycle[] = {{1, 19, 20}, {2, 11, 12}, {0, 27, 28}};
    for (const auto& expected : cycle)
    {
        Click(OptionPanelId::Weather, 0);
        const MenuState& working = trees_.Working();
        EXPECT_EQ(working.U8At(MenuState::kWeatherOffset), expected.weather);
        EXPECT_EQ(working.U32At(MenuState::kSessionOffset), 0u);
        for (size_t slot = 0; slot < MenuState::kSessionSlotCount; ++slot)
        {
            EXPECT_EQ(working.U8At(MenuState::kSessionWeatherOffset + slot), expected.weather);
            const int temperature = working.U8At(MenuState::kSessionTemperatureOffset + slot);
            EXPECT_GE(temperature, expected.lowest) << slot;
            EXPECT_LE(temperature, expected.highest) << slot;
        }
    }
    Click(OptionPanelId::Weather, 1);
    EXPECT_EQ(trees_.Working().U8At(MenuState::kWeatherPersistencyOffset), 1);
    CircuitTexts()[circuit].climate = climate;
}

TEST_F(OptionTreesTest, GraphicsRowsSetViewDistanceDetailAndTransparencyThroughTheirOks)
{
    trees_.OpenOptionsPanel();
    Click(OptionPanelId::Options, 0);
    ASSERT_TRUE(trees_.IsOpen(OptionPanelId::Graphics));
    OptionPanel& graphics = trees_.Panel(OptionPanelId::Graphics);
    Click(OptionPanelId::Graphics, 0);
    ASSERT_TRUE(trees_.IsDraggingSlider());
    const Slider& distance = graphics.sliders[0];
    trees_.DragSlider(distance.x + distance.width);
    trees_.ReleaseSlider();
    EXPECT_EQ(trees_.Working().U32At(MenuState::kViewDistanceOffset), 1200u);
    Click(OptionPanelId::Graphics, 1);
    EXPECT_EQ(trees_.Working().U8At(MenuState::kModelDetailOffset), 0) << "round after 2";
    Click(OptionPanelId::Graphics, 2);
    EXPECT_EQ(trees_.Working().U8At(MenuState::kTransparencyOffset), 1);
    Click(OptionPanelId::Graphics, kOk);
    EXPECT_EQ(g_menuState.U32At(MenuState::kViewDistanceOffset), 600u) << "not before the tree's";
    Click(OptionPanelId::Options, kOk);
    EXPECT_EQ(g_menuState.U32At(MenuState::kViewDistanceOffset), 1200u);
    EXPECT_EQ(g_menuState.U8At(MenuState::kModelDetailOffset), 0);
    EXPECT_EQ(g_menuState.U8At(MenuState::kTransparencyOffset), 1);

    trees_.OpenOptionsPanel();
    Click(OptionPanelId::Options, 0);
    Click(OptionPanelId::Graphics, 1);
    Click(OptionPanelId::Graphics, kCancel);
    Click(OptionPanelId::Options, kOk);
    EXPECT_EQ(g_menuState.U8At(MenuState::kModelDetailOffset), 0) << "cancel dropped it";
}
}  // namespace
