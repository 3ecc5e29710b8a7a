#pragma once

// The small panels over the start page: the rows of the game modes and of the levels, the
// question before the game ends and the notice of a network error. An open panel is one
// layer more. Main thread only.

#include <array>
#include <cstdint>

#include "frontend/mainmenu/MainMenuContext.h"
#include "frontend/mainmenu/MenuPanel.h"
#include "toolkit/Gadget.h"

struct ScreenRect;

class StartPanels
{
public:
    static constexpr int32_t kNoRow = -1;

    explicit StartPanels(MainMenuContext& context) : context_(context) {}

    void BuildPanels();
    MenuPanel& ModePanel() { return modePanel_; }
    MenuPanel& LevelPanel() { return levelPanel_; }
    MenuPanel& QuitPanel() { return quitPanel_; }
    MenuPanel& InfoPanel() { return infoPanel_; }
    const MenuPanel& ModePanel() const { return modePanel_; }
    const MenuPanel& LevelPanel() const { return levelPanel_; }
    const MenuPanel& QuitPanel() const { return quitPanel_; }
    const MenuPanel& InfoPanel() const { return infoPanel_; }

    void OpenPanel(MenuPanel& panel, MenuFrame* linked);
    void ClosePanel(MenuPanel& panel);
    // The rows answer only while the settings allow the choice.
    void OpenModePanel(MenuFrame* linked);
    void OpenLevelPanel();
    // Closes the mode and level panels where open.
    void CloseRowPanels();

    // The game mode or level of a row, or kNoRow.
    int32_t ModeOfRow(const Gadget& gadget) const;
    int32_t LevelOfRow(const Gadget& gadget) const;
    bool IsQuitAnswer(const Gadget& gadget) const
    {
        return &gadget == &quitYes_ || &gadget == &quitNo_;
    }
    bool IsQuitYes(const Gadget& gadget) const { return &gadget == &quitYes_; }
    bool IsInfoOk(const Gadget& gadget) const { return &gadget == &infoOk_; }

    // The mode, level and quit panels where visible.
    void DrawRowPanels() const;
    // Whether one of these panels that shows, at its full size, lies over any part of the area.
    bool IsAnyPanelOver(const ScreenRect& area) const;
    void DrawInfoPanel() const;

private:
    void DrawRowPanel(const MenuPanel& panel, const Gadget* rows, size_t count,
                      const char* const* texts, int32_t current) const;
    void DrawQuitPanel() const;

    MainMenuContext& context_;
    MenuPanel modePanel_;
    MenuPanel levelPanel_;
    MenuPanel quitPanel_;
    MenuPanel infoPanel_;
    std::array<Gadget, 6> modeRows_{};
    std::array<Gadget, 3> levelRows_{};
    Gadget quitYes_{};
    Gadget quitNo_{};
    Gadget infoOk_{};
};
