#pragma once

// The pit box: the screen the rider sits in between the sessions of a weekend and over a
// paused or running practice session. Its pages: 0 the weekend calendar, 1 the times or the
// results of the session, 2 the championship points after a race, 3 the circuit information,
// 4 the network series table, 5 the ghost files. From it the player opens the set-up and
// telemetry screens, keeps laps as ghosts, loads and saves the championship, changes the race
// clock's rate in practice and leaves towards the next session.
//
// The owner sets the session words, enters a page, calls Frame once a frame until it returns
// non-zero, acts on the result, calls Leave and destroys the menu. The menu keeps its own 3D
// scene apart from the race's: every swap saves the world it leaves before it restores the
// other, so neither side loses what changed while the other was shown. Main thread only.
//
// The pages that keep state of their own (calendar, lists, ghost files) are classes over the
// state they share with the menu; the menu owns them, builds and draws the page shown, and
// routes the frame's input to it. The page buttons along the bottom, the circuit information,
// the set-up and telemetry screens and the swaps between the scenes are the menu's own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ScreenTransition.h"
#include "frontend/pitbox/GhostFiles.h"
#include "frontend/pitbox/PitBoxCalendarPage.h"
#include "frontend/pitbox/PitBoxGhostPage.h"
#include "frontend/pitbox/PitBoxHeader.h"
#include "frontend/pitbox/PitBoxListPage.h"
#include "frontend/pitbox/PitBoxPageState.h"
#include "frontend/pitbox/PitBoxRules.h"
#include "toolkit/Gadget.h"
#include "toolkit/MenuPointer.h"

class DataRecorder;
class SetupScreen;

// 1 while the menu is hidden and the race view shows.
extern uint8_t g_pitMenuHidden;

class PitBoxMenu
{
public:
    // Results of Frame; the calendar's session buttons give 1..6.
    static constexpr int32_t kStay = 0;
    static constexpr int32_t kContinue = 1;
    static constexpr int32_t kEndSession = 2;
    static constexpr int32_t kAbortWeekend = 7;
    static constexpr int32_t kRaceAgain = 8;
    static constexpr int32_t kChampionshipLoaded = 10;

    enum Page : int32_t
    {
        kCalendarPage = 0,
        kTimesPage = 1,
        kPointsPage = 2,
        kCircuitInfoPage = 3,
        kSeriesPage = 4,
        kGhostPage = 5,
    };

    explicit PitBoxMenu(const PitBoxContext& context);
    virtual ~PitBoxMenu();
    PitBoxMenu(const PitBoxMenu&) = delete;
    PitBoxMenu& operator=(const PitBoxMenu&) = delete;

    void SetSessionWords(const SessionWords& words) { state_.words = words; }
    const SessionWords& Words() const { return state_.words; }

    // Builds the page and shows it; 1.
    int32_t EnterPage(int32_t page);
    // One frame of frameSeconds: the page's result, 0 to stay.
    int32_t Frame(float frameSeconds);
    // 0 shows the menu over the race, 1 hides it and lets the race run at the normal rate.
    void Activate(int32_t hide);
    // Closes an open set-up or telemetry screen, frees the pictures and the ghost list and
    // gives the race its scene back.
    void Leave();

    int32_t CurrentPage() const { return page_; }
    int32_t Result() const { return result_; }
    bool IsButtonEnabled(uint32_t button) const;
    bool IsCalendarButtonEnabled(uint32_t button) const  // 1..6
    {
        return calendarPage_.IsSessionButtonEnabled(button);
    }
    uint32_t ClockRateIndex() const { return state_.clockRateIndex; }
    bool IsSetupOpen() const { return setupScreen_ != nullptr; }
    bool IsTelemetryOpen() const { return dataRecorder_ != nullptr; }
    const ResultList& List() const { return listPage_.List(); }
    const std::vector<GhostListEntry>& Ghosts() const { return ghostPage_.Ghosts(); }
    int32_t SelectedGhost() const { return ghostPage_.SelectedGhost(); }
    int32_t GhostScrollKnob() const { return ghostPage_.GhostScrollKnob(); }
    bool IsConfirmationOpen() const { return calendarPage_.IsConfirmationOpen(); }

private:
    // Page building and the per-frame work.
    void PlacePageButtons();
    void LoadPictures();
    int32_t Update(float frameSeconds);
    bool RunSubScreen(float frameSeconds, int32_t& result);
    void OpenSetupScreen();
    void OpenTelemetry();
    void CloseSubScreens();

    // Input.
    void HandleInput();
    void Act(Gadget& gadget);
    void OnPageButton(uint32_t button);
    void OnCalendarChoice(const CalendarChoice& choice);
    void SetClockRate(uint32_t rate);

    // Drawing.
    void Draw();
    void DrawList(const DirtyRectList& list);
    void DrawPointer(const DirtyRectList& list);

    // The scenes of the race and the menu.
    void EnterMenuScene();
    void LeaveMenuScene();

    PitBoxPageState state_;
    PitBoxHeader header_;
    PitBoxCalendarPage calendarPage_{state_};
    PitBoxListPage listPage_{state_};
    PitBoxGhostPage ghostPage_{state_};
    int32_t result_ = kStay;
    int32_t savedPage_ = kTimesPage;
    std::string backgroundName_;
    bool hideRequested_ = false;
    bool shown_ = false;
    bool ownsMenuScene_ = false;
    bool setupRequested_ = false;
    bool telemetryRequested_ = false;
    std::unique_ptr<SetupScreen> setupScreen_;
    std::unique_ptr<DataRecorder> dataRecorder_;
    uint32_t raceRenderState_ = 0;
    uint32_t menuRenderState_ = 0;
    std::array<uint32_t, 24> raceWorldState_{};
    std::array<uint32_t, 24> menuWorldState_{};
    int32_t page_ = kTimesPage;
    int32_t dragItem_ = -1;
    bool ghostListHeld_ = false;  // pressed outside the ghost page's buttons, not released
    bool mouseHeld_ = false;
    bool inputEnabled_ = false;
    bool glideWasActive_ = false;
    size_t drawnList_ = 0;
    MenuPointer pointer_;
    ScreenTransition transition_;
};
