/*
 * Builds and runs the four panels that lie over the start page: the game modes, the levels, the
 * quit question and the network-error notice. BuildPanels resets all four, gives each frame its
 * place and title, and registers its gadgets: six mode rows, three level rows, yes and no, and OK.
 * The query methods then recognise a gadget only by the address of these members. OpenPanel and
 * ClosePanel keep a panel's frame, its active flag and the openLayers count shared through
 * context_ in step. The drawing methods draw a frame and write its texts only once the frame
 * reports fullyOpen.
 */
#include "frontend/mainmenu/StartPanels.h"

#include <algorithm>

#include "app/game/CurrentRace.h"
#include "framework/MenuFrame.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"

using main_menu::ChoiceAllowed;
using main_menu::kDimColour;
using main_menu::kHighlightColour;
using main_menu::kModeOfRow;
using main_menu::kTextColour;
using main_menu::Texts;

void StartPanels::BuildPanels()
{
    const MainMenuTexts& texts = Texts();
    // Resetting first lets a rebuild start from the panels' default state before the AddGadget
    // calls below.
    modePanel_ = {};
    levelPanel_ = {};
    quitPanel_ = {};
    infoPanel_ = {};
    SetPanelGeometry(modePanel_.frame, kModePanel, texts.modeTitle);
    SetPanelGeometry(levelPanel_.frame, kLevelPanel, texts.levelTitle);
    SetPanelGeometry(quitPanel_.frame, kQuitPanel, texts.quitTitle);
    SetPanelGeometry(infoPanel_.frame, kInfoPanel, texts.infoTitle);
    infoOk_ = InfoOkGadget();
    AddGadget(infoPanel_.frame.gadgets, infoOk_, kGadgetHighlight);
    for (size_t row = 0; row < modeRows_.size(); ++row)
    {
        modeRows_[row] = PanelRowGadget(modePanel_.frame, static_cast<int32_t>(row));
        AddGadget(modePanel_.frame.gadgets, modeRows_[row], kGadgetHighlight);
    }
    for (size_t row = 0; row < levelRows_.size(); ++row)
    {
        levelRows_[row] = PanelRowGadget(levelPanel_.frame, static_cast<int32_t>(row));
        AddGadget(levelPanel_.frame.gadgets, levelRows_[row], kGadgetHighlight);
    }
    quitYes_ = QuitAnswerGadget(quitPanel_.frame, true);
    quitNo_ = QuitAnswerGadget(quitPanel_.frame, false);
    AddGadget(quitPanel_.frame.gadgets, quitYes_, kGadgetHighlight);
    AddGadget(quitPanel_.frame.gadgets, quitNo_, kGadgetHighlight);
}

void StartPanels::OpenPanel(MenuPanel& panel, MenuFrame* linked)
{
    MenuFrame::Open(panel.frame, linked);
    panel.active = true;
    // openLayers is shared with the rest of the menu through context_; each open needs one
    // matching ClosePanel or the count stays raised.
    ++context_.openLayers;
}

void StartPanels::ClosePanel(MenuPanel& panel)
{
    MenuFrame::Close(panel.frame);
    panel.active = false;
    --context_.openLayers;
}

void StartPanels::OpenModePanel(MenuFrame* linked)
{
    for (Gadget& row : modeRows_)
    {
        // All rows share one check. A row of kind 0 takes no highlight, and DrawRowPanel dims it
        // unless it is hovered or current.
        row.kind = ChoiceAllowed(0) ? kGadgetHighlight : 0;
    }
    OpenPanel(modePanel_, linked);
}

void StartPanels::OpenLevelPanel()
{
    for (Gadget& row : levelRows_)
    {
        row.kind = ChoiceAllowed(1) ? kGadgetHighlight : 0;
    }
    OpenPanel(levelPanel_, nullptr);
}

void StartPanels::CloseRowPanels()
{
    for (MenuPanel* panel : {&modePanel_, &levelPanel_})
    {
        // Only an open panel is closed, so a panel that is already closed never lowers openLayers
        // a second time.
        if (panel->frame.open)
        {
            ClosePanel(*panel);
        }
    }
}

int32_t StartPanels::ModeOfRow(const Gadget& gadget) const
{
    for (size_t row = 0; row < modeRows_.size(); ++row)
    {
        if (&gadget == &modeRows_[row])
        {
            // The row's mode comes from kModeOfRow, so the order on screen need not follow the
            // mode numbers.
            return static_cast<int32_t>(kModeOfRow[row]);
        }
    }
    return kNoRow;
}

int32_t StartPanels::LevelOfRow(const Gadget& gadget) const
{
    for (size_t row = 0; row < levelRows_.size(); ++row)
    {
        if (&gadget == &levelRows_[row])
        {
            // Level rows are in level order: row 2 is level 2.
            return static_cast<int32_t>(row);
        }
    }
    return kNoRow;
}

void StartPanels::DrawRowPanels() const
{
    const MainMenuTexts& texts = Texts();
    if (modePanel_.frame.visible)
    {
        const auto mode = static_cast<uint32_t>(g_gameMode);
        // Modes 4 and 5 are both the network's row.
        const auto row = std::ranges::find(kModeOfRow, mode == 4 ? 5 : mode) - kModeOfRow.begin();
        // A mode that is in no row leaves find at the end, so current is the table's size, at
        // least 6, and matches no drawn row.
        const auto current = static_cast<int32_t>(row);
        DrawRowPanel(modePanel_, modeRows_.data(), modeRows_.size(), texts.modeRows.data(),
                     current);
    }
    if (levelPanel_.frame.visible)
    {
        // The settings' level byte marks the current row; a value of 3 or more lights none.
        DrawRowPanel(levelPanel_, levelRows_.data(), levelRows_.size(), texts.levelRows.data(),
                     g_menuState.U8At(MenuState::kLevelOffset));
    }
    if (quitPanel_.frame.visible)
    {
        DrawQuitPanel();
    }
}

bool StartPanels::IsAnyPanelOver(const ScreenRect& area) const
{
    // The info panel counts as well, though DrawInfoPanel draws it rather than DrawRowPanels.
    return std::ranges::any_of(std::array{&modePanel_, &levelPanel_, &quitPanel_, &infoPanel_},
                               [&area](const MenuPanel* panel)
                               { return IsFrameOver(panel->frame, area); });
}

void StartPanels::DrawRowPanel(const MenuPanel& panel, const Gadget* rows, size_t count,
                               const char* const* texts, int32_t current) const
{
    MenuFrame::Draw(panel.frame);
    // Until the frame is fully open, only the frame itself is drawn, without its texts.
    if (!panel.frame.fullyOpen)
    {
        return;
    }
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t row = 0; row < count; ++row)
    {
        const Gadget& gadget = rows[row];
        const bool lit = gadget.hover != 0 || static_cast<int32_t>(row) == current;
        // A lit row wins over a dim one: a disabled row that is current still shows
        // kHighlightColour.
        const uint32_t colour =
            gadget.kind == 0 && !lit ? kDimColour : (lit ? kHighlightColour : kTextColour);
        DrawColorTextClipped(gadget.screenX + 4, gadget.screenY + 2, colour, texts[row],
                             kAlignLeft);
    }
}

void StartPanels::DrawQuitPanel() const
{
    MenuFrame::Draw(quitPanel_.frame);
    if (!quitPanel_.frame.fullyOpen)
    {
        return;
    }
    const MainMenuTexts& texts = Texts();
    const MenuFrame& frame = quitPanel_.frame;
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t line = 0; line < texts.quitLines.size(); ++line)
    {
        DrawColorTextClipped(frame.centreX, frame.centreY - 40 + static_cast<int32_t>(line) * 20,
                             kTextColour, texts.quitLines[line], kAlignCentre);
    }
    for (const Gadget* answer : {&quitYes_, &quitNo_})
    {
        const char* text = answer == &quitYes_ ? texts.yes : texts.no;
        DrawColorTextClipped(answer->screenX + answer->width / 2, answer->screenY + 2,
                             answer->hover != 0 ? kHighlightColour : kTextColour, text,
                             kAlignCentre);
    }
}

void StartPanels::DrawInfoPanel() const
{
    MenuFrame::Draw(infoPanel_.frame);
    if (!infoPanel_.frame.fullyOpen)
    {
        return;
    }
    const MainMenuTexts& texts = Texts();
    const MenuFrame& frame = infoPanel_.frame;
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t line = 0; line < texts.networkErrorLines.size(); ++line)
    {
        DrawColorTextClipped(frame.centreX, frame.centreY - 40 + static_cast<int32_t>(line) * 20,
                             kTextColour, texts.networkErrorLines[line], kAlignCentre);
    }
    DrawColorTextClipped(infoOk_.screenX + infoOk_.width / 2, infoOk_.screenY + 2,
                         infoOk_.hover != 0 ? kHighlightColour : kTextColour, texts.ok,
                         kAlignCentre);
}
