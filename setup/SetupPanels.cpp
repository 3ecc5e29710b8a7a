/*
 * Keeps the set-up screen's clickable panels: one gadget list per page, built from PanelGadgets,
 * each with a hover list that tracks which gadget is lit. Build must run first, because
 * SyncTyreButtons and HitAt look up a gadget's control by the same index in PanelGadgets' list
 * that Build used. LoadPictures fills two normal and two lit picture slots that each gadget's
 * picture numbers index into, and FreePictures releases those that are set. The caller hit-tests
 * with HitAt, mirrors the tyre choice with SyncTyreButtons and paints a page with Draw.
 */
#include "setup/SetupPanels.h"

#include <string>

#include "app/device/RenderDevice.h"
#include "framework/MenuSounds.h"
#include "setup/SetupPages.h"
#include "toolkit/ClippedDrawing.h"

namespace
{
void LoadPicture(std::string_view name, Texture** handle)
{
    g_renderDevice.LoadMemoryTexture(std::string(name).c_str(), handle);
}
}  // namespace

void SetupPanels::LoadPictures(BikeClass bikeClass)
{
    // Slot 0 of each pair holds the class's small tyre picture, slot 1 the gadget sheet; the lit
    // versions go in m_litSlots.
    LoadPicture(SmallTyrePicture(bikeClass, false), &m_normalSlots[0]);
    LoadPicture(kGadgetSheet, &m_normalSlots[1]);
    LoadPicture(SmallTyrePicture(bikeClass, true), &m_litSlots[0]);
    LoadPicture(kLitGadgetSheet, &m_litSlots[1]);
}

void SetupPanels::FreePictures()
{
    for (Texture** picture : {&m_normalSlots[0], &m_normalSlots[1], &m_litSlots[0], &m_litSlots[1]})
    {
        // Only handles that are set are passed to FreeMemoryTexture.
        if (*picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(picture);
        }
    }
}

void SetupPanels::Build()
{
    for (size_t page = 0; page < kPanels; ++page)
    {
        std::vector<Gadget>& gadgets = m_panels[page];
        const auto places = PanelGadgets(static_cast<SetupPage>(page));
        // Each page's gadgets are rebuilt from scratch, one per place and in the same order, its
        // hover list is emptied, and every gadget starts visible.
        gadgets.assign(places.size(), Gadget{});
        m_panelLists[page] = {};
        for (size_t i = 0; i < places.size(); ++i)
        {
            const SetupGadgetPlace& place = places[i];
            Gadget& gadget = gadgets[i];
            gadget.normalPicture = place.normalPicture;
            gadget.hoverPicture = place.litPicture;
            gadget.sourceX = place.sourceX;
            gadget.sourceY = place.sourceY;
            gadget.width = place.width;
            gadget.height = place.height;
            gadget.screenX = place.x;
            gadget.screenY = place.y;
            gadget.visible = 1;
            // The compound buttons show the choice, not the pointer.
            const bool compound = ControlInRange(place.control, SetupControl::FrontCompound0, 10);
            if (compound)
            {
                AddPlainGadget(m_panelLists[page], gadget);
            }
            else
            {
                AddGadget(m_panelLists[page], gadget, 3);
            }
        }
    }
}

void SetupPanels::SyncTyreButtons(const SetupPages& pages)
{
    std::vector<Gadget>& tyres = m_panels[static_cast<size_t>(SetupPage::Tyres)];
    const auto places = PanelGadgets(SetupPage::Tyres);
    const TyreCategory category = pages.WorkingTyreCategory();
    const bool automatic = pages.TyresAutomatic();
    for (size_t i = 0; i < places.size(); ++i)
    {
        const SetupControl control = places[i].control;
        if (ControlInRange(control, SetupControl::FrontCompound0, 5))
        {
            // The offset from the first control is the compound index, shown only if the working
            // category offers it: for Intermediate, buttons 0 and 4 are hidden. The chosen
            // compound is lit, and none while the choice is automatic.
            const int index = ControlOffset(control, SetupControl::FrontCompound0);
            tyres[i].visible = index >= SetupPages::FirstCompound(category) &&
                               index <= SetupPages::LastCompound(category);
            tyres[i].hover = !automatic && index == pages.FrontCompound() ? 1 : 0;
        }
        else if (ControlInRange(control, SetupControl::RearCompound0, 5))
        {
            const int index = ControlOffset(control, SetupControl::RearCompound0);
            tyres[i].visible = index >= SetupPages::FirstCompound(category) &&
                               index <= SetupPages::LastCompound(category);
            tyres[i].hover = !automatic && index == pages.RearCompound() ? 1 : 0;
        }
    }
}

SetupPanels::Hit SetupPanels::HitAt(SetupPage page, int32_t x, int32_t y, bool look, bool sounds,
                                    DirtyRectList& first, DirtyRectList& second)
{
    Hit hit;
    for (const SetupPage panel : {SetupPage::Main, page})
    {
        // Main is tested first and wins: once it has a hit, the page's panel is neither tested nor
        // has its hover updated. With look false nothing is tested or updated and an empty hit is
        // returned. When page is Main, that panel is visited a second time only if the first pass
        // found nothing.
        if (!look || hit.gadget != nullptr || static_cast<size_t>(panel) >= kPanels)
        {
            continue;
        }
        std::vector<Gadget>& gadgets = m_panels[static_cast<size_t>(panel)];
        const auto places = PanelGadgets(panel);
        for (size_t i = 0; i < gadgets.size(); ++i)
        {
            if (gadgets[i].visible != 0 && ContainsPoint(gadgets[i], x, y))
            {
                // gadgets[i] and places[i] describe the same control because Build made both from
                // the same list.
                hit = {&gadgets[i], places[i].control};
                break;
            }
        }
        // The hover list gets this panel's hit, or null; a gadget it returns plays its sound when
        // sounds is set.
        const Gadget* lit =
            UpdateGadgetHover(m_panelLists[static_cast<size_t>(panel)], hit.gadget, first, second);
        if (lit != nullptr && sounds)
        {
            PlayGadgetSound(*lit, 1);
        }
    }
    return hit;
}

void SetupPanels::Draw(SetupPage page) const
{
    const auto index = static_cast<size_t>(page);
    if (index >= kPanels)
    {
        return;
    }
    for (const Gadget& gadget : m_panels[index])
    {
        if (gadget.visible == 0)
        {
            continue;
        }
        // A lit gadget shows its lit picture; the others their normal one, when they have one.
        Texture* sheet = nullptr;
        // A negative picture number means no picture in that state: a hovered gadget without a lit
        // picture falls back to its normal one, and one with neither is not drawn.
        if (gadget.hover != 0 && gadget.hoverPicture >= 0)
        {
            sheet = m_litSlots[static_cast<size_t>(gadget.hoverPicture)];
        }
        else if (gadget.normalPicture >= 0)
        {
            sheet = m_normalSlots[static_cast<size_t>(gadget.normalPicture)];
        }
        if (sheet != nullptr)
        {
            DrawBitmapClipped(sheet, gadget.sourceX, gadget.sourceY, gadget.screenX, gadget.screenY,
                              gadget.width, gadget.height, 0);
        }
    }
}
