#pragma once

// The rider overview (a tile per rider of the class) and the circuit overview (a tile per
// circuit), opened from the rider and circuit pages: a click on a tile picks its rider or
// circuit. Main thread only.

#include <array>
#include <cstdint>

#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/MenuPanel.h"
#include "toolkit/Gadget.h"

class ChoiceOverviews
{
public:
    static constexpr int32_t kNoTile = -1;

    explicit ChoiceOverviews(const MainMenuContext& context) : context_(context) {}

    void BuildOverviewTiles();
    // With the tiles of the class: 25, or 26 in the 250 ccm class.
    void OpenRiderOverview(uint32_t bikeClass);
    void OpenCircuitOverview();
    void CloseRiderOverview() { riderPanel_.shown = riderPanel_.active = false; }
    void CloseCircuitOverview() { circuitPanel_.shown = circuitPanel_.active = false; }

    MenuPanel& RiderPanel() { return riderPanel_; }
    MenuPanel& CircuitPanel() { return circuitPanel_; }
    // The rider or circuit of a tile, or kNoTile.
    int32_t RiderOfTile(const Gadget& gadget) const;
    int32_t CircuitOfTile(const Gadget& gadget) const;

    void DrawRiderOverview() const;
    void DrawCircuitOverview() const;

private:
    const MainMenuContext& context_;
    MenuPanel riderPanel_;
    MenuPanel circuitPanel_;
    std::array<Gadget, 26> riderTiles_{};
    std::array<Gadget, 18> circuitTiles_{};
};
