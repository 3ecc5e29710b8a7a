#pragma once

// The pit box's calendar page between the sessions of a weekend: the six session buttons the
// session words allow, abort (behind a confirmation frame), and the championship's load and
// save through the file requester. Main thread only.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/MenuFrame.h"
#include "frontend/pitbox/PitBoxHeader.h"
#include "frontend/pitbox/PitBoxPageState.h"
#include "toolkit/Gadget.h"

// What the player chose on the calendar.
struct CalendarChoice
{
    enum class Kind : uint8_t
    {
        None,
        Session,  // a session button: session 1..6
        Abort,    // the abort, confirmed
        ChampionshipLoaded,
    };
    Kind kind = Kind::None;
    int32_t session = 0;
};

class PitBoxCalendarPage
{
public:
    explicit PitBoxCalendarPage(PitBoxPageState& state) : state_(state) {}
    PitBoxCalendarPage(const PitBoxCalendarPage&) = delete;
    PitBoxCalendarPage& operator=(const PitBoxCalendarPage&) = delete;

    // The confirmation frame closed again, with its OK and cancel gadgets; every page starts so.
    void ResetConfirmation();
    // Places the buttons on the shared gadget list; the page's background.
    std::string_view Build();
    void LoadPictures(PitBoxHeader& header) const;
    // Gives back the frame kit that LoadPictures took for the abort question.
    static void FreePictures();

    CalendarChoice Act(const Gadget& gadget);
    // Once the file requester has ended: the championship loaded or saved, the buttons back.
    CalendarChoice FinishRequester();

    void DrawCalendarPage(const PitBoxHeader& header) const;
    void DrawConfirmation(const PitBoxHeader& header) const;

    MenuFrame& Confirmation() { return confirmFrame_; }
    bool IsConfirmationOpen() const { return confirmFrame_.open; }
    bool IsSessionButtonEnabled(uint32_t button) const;  // 1..6

private:
    void OpenRequester(int32_t purpose);
    void DrawCalendar(const PitBoxHeader& header) const;

    PitBoxPageState& state_;
    std::array<Gadget, 6> sessionButtons_{};
    std::array<Gadget, 3> calendarButtons_{};  // abort, load, save
    MenuFrame confirmFrame_{};
    Gadget confirmOk_{};
    Gadget confirmCancel_{};
    uint8_t requesterPurpose_ = 0;
};
