#pragma once

// The set-up screen's gadget panels, one per page and the main panel under them all: their
// gadgets as the layout places them, the gadget under the mouse lit, the tyre page's compound
// buttons showing the choice, and the gadget sheets they are drawn from.

#include <array>
#include <cstdint>
#include <vector>

#include "setup/SetupScreenLayout.h"
#include "toolkit/Gadget.h"

class SetupPages;
struct Texture;

class SetupPanels
{
public:
    void LoadPictures(BikeClass bikeClass);
    void FreePictures();
    void Build();
    // The compound buttons the working tyre category offers, the chosen ones lit.
    void SyncTyreButtons(const SetupPages& pages);

    struct Hit
    {
        Gadget* gadget = nullptr;
        SetupControl control = SetupControl::Leave;
    };
    // The main panel, then the page's: the first visible gadget under the point (looked for
    // only when look is set) is lit and the others put out; a gadget that lights up sounds
    // when sounds is set.
    Hit HitAt(SetupPage page, int32_t x, int32_t y, bool look, bool sounds, DirtyRectList& first,
              DirtyRectList& second);
    void Draw(SetupPage page) const;
    // The plain gadget sheet, which also holds the pages' markers.
    Texture* GadgetSheet() const { return m_normalSlots[1]; }

private:
    static constexpr size_t kPanels = 8;  // by page 0..7

    std::array<std::vector<Gadget>, kPanels> m_panels;
    std::array<GadgetList, kPanels> m_panelLists;
    // Picture slots: row 1 normal, row 2 lit.
    std::array<Texture*, 2> m_normalSlots{};
    std::array<Texture*, 2> m_litSlots{};
};
