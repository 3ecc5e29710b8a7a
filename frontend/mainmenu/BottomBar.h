#pragma once

// The bar of buttons along the bottom of the main menu's pages: back and go on each of them,
// and on the rider and circuit pages the buttons of the choices they allow. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/MenuPanel.h"
#include "toolkit/Gadget.h"

class BottomBar
{
public:
    enum Button : size_t
    {
        kBack,
        kPrevious,
        kNext,
        kAccept,
        kGo,
        kClass125,
        kClass250,
        kClass500,
        kCircuitInfo,
        kWeatherSunny,
        kWeatherCloudy,
        kWeatherRainy,
        kOverview,
        kSetup,
        kButtonCount,
    };

    explicit BottomBar(MainMenuContext& context) : context_(context) {}

    MenuPanel& Panel() { return panel_; }
    // The buttons of a page; page 0 has none.
    void UpdateElement(int32_t page);
    // The button of a gadget, or kButtonCount.
    size_t ButtonOf(const Gadget& gadget) const;
    void Draw() const;

private:
    MainMenuContext& context_;
    MenuPanel panel_;
    std::array<Gadget, kButtonCount> buttons_{};
};
