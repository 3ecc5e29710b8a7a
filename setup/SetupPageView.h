#pragma once

// What the set-up screen draws for one repaint list: the page picture, the panels, the rider,
// the page's own contents, the summary and the icon bar, then the diagrams straight into the
// frame buffer.

#include <array>
#include <cstdint>

#include "app/device/DirtyRectList.h"
#include "setup/SetupPages.h"

class SetupIconBar;
class SetupPanels;
struct SetupScreenContext;
struct Texture;

class SetupPageView
{
public:
    SetupPageView(const SetupScreenContext& context, const SetupPages& pages,
                  const SetupIconBar& icons, const SetupPanels& panels)
        : m_context(context), m_pages(pages), m_icons(icons), m_panels(panels)
    {
    }

    void LoadPictures(BikeClass bikeClass);
    void FreePictures();
    // The first list is drawn before the flip: it alone gets the waving flag and the pointer.
    void DrawPage(const DirtyRectList& list, bool first, int32_t cursorX, int32_t cursorY) const;

private:
    void DrawPageContent() const;
    void DrawSummary() const;
    void DrawDiagrams(const DirtyRectList& list) const;
    void DrawCountdown() const;

    const SetupScreenContext& m_context;
    const SetupPages& m_pages;
    const SetupIconBar& m_icons;
    const SetupPanels& m_panels;
    std::array<Texture*, 11> m_pagePictures{};
    Texture* m_barsActive = nullptr;
    Texture* m_barsInactive = nullptr;
    Texture* m_largeTyres = nullptr;
    Texture* m_tyreTexts = nullptr;
};
