#pragma once

// The pit box's list pages: page 1, the live times of a weekend (day buttons, session tabs,
// general best times or personal lap times, the session clock) or a session's results, with
// the personal lap list's choice of a lap to keep or to ride against; and pages 2 and 4, the
// championship's points and the network series table. One list with its slider serves them
// all. Main thread only.

#include <array>
#include <cstdint>
#include <string_view>

#include "frontend/pitbox/PitBoxHeader.h"
#include "frontend/pitbox/PitBoxLists.h"
#include "frontend/pitbox/PitBoxPageState.h"
#include "toolkit/Gadget.h"
#include "toolkit/Slider.h"

class PitBoxListPage
{
public:
    explicit PitBoxListPage(PitBoxPageState& state) : state_(state) {}
    PitBoxListPage(const PitBoxListPage&) = delete;
    PitBoxListPage& operator=(const PitBoxListPage&) = delete;

    // Build the page on the shared gadget list and set the page buttons; the page's
    // background.
    std::string_view BuildTimesPage();
    std::string_view BuildPointsPage(bool series);
    void LoadTimesPictures(PitBoxHeader& header) const;
    void LoadPointsPictures(PitBoxHeader& header) const;

    // Page 1, once a frame: the clock box, and the live times again once a second.
    void StepTimesClock(float frameSeconds);
    bool IsSlider(const Gadget& gadget) const { return &gadget == &sliderGadget_; }
    // The list follows the dragged slider.
    void DragSlider(int32_t pointerY);
    // Page 1's day buttons and session tabs; false for any other gadget.
    bool Act(const Gadget& gadget);
    void ToggleListKind();
    void OnLapListClick(int32_t x, int32_t y);
    void SaveLapAsGhost();
    void SelectLapForReplay();

    void DrawTimesPage(const PitBoxHeader& header) const;
    void DrawPointsPage(const PitBoxHeader& header, bool series) const;

    const ResultList& List() const { return list_; }

private:
    bool ContinueBlocked() const;
    ListSource Source() const;
    void BuildResultList();
    void RefreshTimesList();
    // A new list: the knob's track beside its rows, and the list at its top.
    void SetRowCount(int32_t rows);
    // The rows of the list as it stands; the knob's range follows them.
    void SetListRows(int32_t rows);
    // The list from that row on (kept within the list), and the knob on it.
    void ScrollTo(int32_t row);
    void AddSliderGadget();
    void MarkListAndKnob();
    void DrawKnob() const;
    void SelectDay(uint32_t day);
    void SelectTab(uint32_t tab);
    void DrawResultList() const;
    uint32_t RowColour(size_t index) const;
    void DrawSessionClock() const;

    PitBoxPageState& state_;
    ResultList list_;
    bool resultsLayout_ = false;
    bool showSessionClock_ = false;
    int32_t visibleRows_ = 12;
    int32_t headingY_ = 175;
    int32_t rowsTop_ = 196;  // the first row's y
    uint32_t headlineStrip_ = 0;
    uint32_t timesElapsedMs_ = 0;
    int32_t timesRefreshMs_ = 1000;
    int32_t scrollRow_ = 0;
    int32_t rowCount_ = 0;
    uint32_t sessionTab_ = 0;
    uint32_t day_ = 0;
    uint32_t listKind_ = 0;  // 0 general best times, 1 personal lap times
    std::array<std::array<bool, 4>, 3> tabEnabled_{};
    std::array<Gadget, 3> dayButtons_{};
    std::array<Gadget, 4> tabButtons_{};
    Gadget sliderGadget_{};
    Slider slider_{};
};
