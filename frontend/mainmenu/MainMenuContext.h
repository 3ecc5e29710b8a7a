#pragma once

// What the main menu's pages and panels share: the marks of what both video buffers must
// repaint, the pictures of the buttons and headlines, the settings as they stood when a page
// or a tree opened, the selected main entry and the count of open panel layers. The menu owns
// it and hands it to its pages by reference. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/settings/MenuState.h"
#include "framework/RepaintMarks.h"

struct Texture;

enum MainMenuPage : int32_t
{
    kStartPage = 1,
    kRiderPage = 2,
    kCircuitPage = 3,
    kRiderOverviewPage = 4,
    kCircuitOverviewPage = 5,
    kCircuitInfoPage = 6,
};

// The main buttons, which are also the selected main entries.
enum MainMenuEntry : int32_t
{
    kNoEntry = -1,
    kModeEntry,
    kLevelEntry,
    kRiderEntry,
    kCircuitEntry,
    kRealismEntry,
    kOptionsEntry,
    kLoadGameEntry,
    kObserveEntry,
};
inline constexpr size_t kMainButtonCount = 8;

struct MainMenuContext
{
    static constexpr size_t kPictureCount = 23;

    // The button sheets, the main buttons' labels and the headlines.
    void LoadPictures();
    void FreePictures();

    RepaintMarks marks;
    // The gadgets' picture table: the button sheets and the main buttons' labels.
    std::array<Texture*, kPictureCount> pictures{};
    Texture* headlines = nullptr;       // a row per game mode
    Texture* ghostHeadlines = nullptr;  // the ghost race's, a row per language
    MenuState kept;
    int32_t selectedEntry = kNoEntry;
    int32_t openLayers = 0;
};
