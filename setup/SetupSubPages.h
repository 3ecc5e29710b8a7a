#pragma once

// The set-up screen's pages that belong to others: the file requester for loading and saving
// the player's named set-ups, and the circuit information page. Either opens over the main
// page and closes back onto it.

#include <cstdint>

#include "framework/RepaintMarks.h"
#include "setup/SetupPages.h"
#include "toolkit/Gadget.h"

class SetupIconBar;
class SetupPanels;
struct SetupScreenContext;

class SetupSubPages
{
public:
    SetupSubPages(const SetupScreenContext& context, SetupPages& pages, SetupIconBar& icons,
                  SetupPanels& panels, RepaintMarks& marks)
        : m_context(context), m_pages(pages), m_icons(icons), m_panels(panels), m_marks(marks)
    {
    }

    // False when the class's folder cannot be entered: the screen stays on its page.
    bool OpenRequester(SetupPage page);
    // Loads or saves once the requester has an answer, and closes it.
    void FinishRequester();
    void OpenCircuitInfo();
    void CloseCircuitInfo();
    // Closes the requester or the circuit page when one is open, back on the main page.
    void LeaveSubPage();
    // The circuit page takes the mouse alone: its OK button returns to the main page. True
    // when the page is open.
    bool HandleCircuitInput(int32_t x, int32_t y, bool press);

private:
    const SetupScreenContext& m_context;
    SetupPages& m_pages;
    SetupIconBar& m_icons;
    SetupPanels& m_panels;
    RepaintMarks& m_marks;
    GadgetList m_circuitPanel;
};
