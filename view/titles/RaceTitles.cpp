#include "view/titles/RaceTitles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/util/FormatRaceTime.h"
#include "race/BikeRecord.h"
#include "race/RiderProfile.h"
#include "race/standings/RaceStandings.h"
#include "view/hud/HudFrame.h"
#include "view/hud/HudHooks.h"
#include "view/hud/PlaceLabels.h"
#include "view/hud/RaceOverPanel.h"
#include "view/hud/RiderTexts.h"
#include "view/hud/TimingPanelArea.h"

namespace
{
constexpr int32_t kGridTop = 150;
constexpr int32_t kStandingTop = 90;
constexpr int32_t kStandingRows = 10;
constexpr int32_t kStandingRowSpacing = 30;
constexpr int32_t kStandingRowHeight = 22;  // the TV fonts' cells
// The heading and the title: a title line's cells and the gap beneath it.
constexpr int32_t kStandingHeadingY = 20;
constexpr int32_t kStandingTitleY = 50;
constexpr int32_t kTitleLineHeight = 20;
// The profile's texts: the first centred, the second from a column clear of it.
constexpr int32_t kProfileText1X = 330;
constexpr int32_t kProfileText2X = 430;
constexpr std::array<const char*, kBikeClassCount> kClassTexts = {"125", "250", "500"};

const char* RowCaption(int32_t row, std::array<char, 24>& buffer)
{
    static constexpr std::array<const char*, 3> kFirstRows = {"1st Row", "2nd Row", "3rd Row"};
    if (row < 3)
    {
        return kFirstRows[row];
    }
    std::snprintf(buffer.data(), buffer.size(), "%dth Row", row + 1);
    return buffer.data();
}

// The reveal of a band from top down to the screen's foot: opened by (1000 - clock) / 1000.
int32_t RevealBottom(int32_t top, int32_t height, int32_t clock)
{
    const int32_t opened = 1000 - std::min(clock, 1000);
    return top + static_cast<int32_t>(static_cast<float>(opened) / 1000.0f *
                                      static_cast<float>(height - top));
}

bool HasFinished(const HudFrame& frame, uint32_t rider)
{
    return frame.bikes[rider].timedLap > frame.lapsOfRace;
}
}  // namespace

GridSchedule ScheduleGrid(uint32_t riderCount)
{
    GridSchedule schedule;
    schedule.rows = static_cast<int32_t>((riderCount + 3) / 4);
    const auto steps = static_cast<float>(1 + 3 * schedule.rows);
    schedule.startClockRate = 6.0f / steps;
    schedule.startTick = 75 - static_cast<int32_t>(-25.0f * steps);
    return schedule;
}

void RaceTitles::BuildTitle(const HudFrame& frame, HudHooks& hooks)
{
    if (!frame.isRaceSession)
    {
        return;
    }
    title_ = GrandPrixTitle(frame.language, frame.circuit, frame.circuitListText);
    places_.Build(*frame.standings, frame.bikes, frame.riderCount);
    state_ = TitleState::StartingGrid;
    row_ = 0;
    pageClock_ = 1000;
    // The riders who start, not the whole class loaded with them.
    const GridSchedule schedule = ScheduleGrid(places_.Count());
    rows_ = schedule.rows;
    hooks.SetStartSchedule(schedule.startClockRate, schedule.startTick);
}

void RaceTitles::BuildEventTitle(const HudFrame& frame)
{
    if (!frame.isRaceSession)
    {
        return;
    }
    const std::string_view event = EventTitle(frame.circuitName);
    title_.fill('\0');
    std::memcpy(title_.data(), event.data(), event.size());
    places_.Build(*frame.standings, frame.bikes, frame.riderCount);
    state_ = TitleState::FinalStanding;
    finishViewStarted_ = false;
    row_ = 0;
    pageClock_ = 1000;
}

void RaceTitles::DrawHeading(const HudFrame& frame, HudCanvas& canvas, const char* heading,
                             int32_t headingY, int32_t titleY)
{
    canvas.Band(0, 0, frame.width, frame.height);
    canvas.SetFont(HudFont::Balmoral);
    canvas.Text(frame.width / 2, headingY, heading, TextAlign::Centre);
    const int32_t titleX = frame.width / 3;
    canvas.Text(titleX, titleY, title_.data(), TextAlign::Left);
    const int32_t classX = titleX + canvas.TextWidth(title_.data()) + 10;
    canvas.SetFont(HudFont::BigDigits);
    const char* classText = kClassTexts[ToIndex(frame.bikeClass)];
    canvas.Text(classX, titleY, classText, TextAlign::Left);
    const int32_t ccmX = classX + canvas.TextWidth(classText);
    // The small name font stands "ccm" on the big digits' line; the title's font would drop it
    // below them.
    canvas.SetFont(HudFont::Name);
    canvas.Text(ccmX, titleY + 12, "ccm", TextAlign::Left);
}

bool RaceTitles::DrawStartingGrid(const HudFrame& frame, HudCanvas& canvas)
{
    // The lights come on after the last row, unless Esc restarted the start: then the grid
    // gives way to them rather than lie over them and over the start.
    if (!gridPageActive_ || frame.startLightState > 0)
    {
        state_ = TitleState::None;
        gridPageActive_ = false;
        return false;
    }
    pageClock_ -= 2 * frame.realFrameMs;
    DrawHeading(frame, canvas, "Starting Grid", 60, 90);

    const int32_t w = frame.width;
    const int32_t h = frame.height;
    if (pageClock_ > 0)
    {
        canvas.Clip(0, kGridTop, w, RevealBottom(kGridTop, h, pageClock_));
    }
    else if (pageClock_ < -3000 && pageClock_ > -4000)
    {
        const int32_t closing = std::min(pageClock_ + 4000, 1000);
        canvas.Clip(0, kGridTop, w,
                    kGridTop + static_cast<int32_t>(static_cast<float>(closing) / 1000.0f *
                                                    static_cast<float>(h - kGridTop)));
    }
    else if (pageClock_ <= -4000)
    {
        canvas.Clip(0, kGridTop, w, kGridTop);
        ++row_;
        pageClock_ = 1000;
        if (row_ >= rows_)
        {
            state_ = TitleState::None;
            gridPageActive_ = false;
            return false;
        }
    }

    const int32_t captionX = w - w / 3;
    canvas.SetFont(HudFont::Zeichen);
    canvas.Text(captionX, kGridTop, "F", TextAlign::Left);
    canvas.Text(captionX - 1, kGridTop + 32, "G", TextAlign::Left);
    std::array<char, 24> buffer{};
    canvas.SetFont(HudFont::Balmoral);
    canvas.Text(captionX + 16, kGridTop + 32, RowCaption(row_, buffer), TextAlign::Centre);

    const auto riders = static_cast<int32_t>(places_.Count());
    int32_t x = (w - w / 2) / 2;
    int32_t y = kGridTop + 4;
    for (int32_t place = 4 * row_ + 1; place <= std::min(4 * row_ + 4, riders); ++place)
    {
        canvas.SetFont(HudFont::Zeichen);
        canvas.Text(x, y + 10, "AB", TextAlign::Left);
        const int32_t labelWidth = canvas.TextWidth("AB");
        std::array<char, 12> number{};
        std::snprintf(number.data(), number.size(), "%d", place);
        canvas.SetFont(HudFont::BigDigits);
        canvas.Text(x, y + 7, number.data(), TextAlign::Left);
        const int32_t textX = x + std::max(labelWidth, canvas.TextWidth(number.data())) + 10;
        const uint8_t rider = places_.RiderAt(place);
        if (rider != PlaceTable::kEnd)
        {
            canvas.SetFont(HudFont::Tv1);
            canvas.Text(textX, y - 4, TerminatedText(frame.profiles[rider].lastName).data(),
                        TextAlign::Left);
            if (rider < frame.gridTexts.size())
            {
                canvas.SetFont(HudFont::SmallYellow);
                canvas.Text(textX, y + 20, TerminatedText(frame.gridTexts[rider]).data(),
                            TextAlign::Left);
            }
        }
        x += w / 8;
        y += 50;
    }
    return true;
}

bool RaceTitles::DrawFinalStanding(const HudFrame& frame, HudCanvas& canvas, HudHooks& hooks)
{
    places_.Build(*frame.standings, frame.bikes, frame.riderCount);
    const uint8_t leader = places_.RiderAt(1);
    if (leader == PlaceTable::kEnd || !HasFinished(frame, leader))
    {
        return true;
    }
    places_.Sort();
    const uint8_t winner = places_.RiderAt(1);
    if (!finishViewStarted_)
    {
        // Once: the finish view runs its own shots from here.
        hooks.SetFinishView();
        finishViewStarted_ = true;
    }
    pageClock_ -= frame.realFrameMs;
    // In the rider's own race the timing panel stays up over the page's top: the heading and
    // the title stand beneath its bar, in the room above the rows.
    const int32_t headingY = IsTimingPanelUp(frame) ? kTimingPanelHeight + 2 : kStandingHeadingY;
    const int32_t titleY = IsTimingPanelUp(frame) ? headingY + kTitleLineHeight : kStandingTitleY;
    DrawHeading(frame, canvas, "Final Standing", headingY, titleY);
    if (pageClock_ > 0)
    {
        canvas.Clip(0, kStandingTop, frame.width,
                    RevealBottom(kStandingTop, frame.height, pageClock_));
    }

    const auto timeMs = [&](uint32_t rider) { return frame.standings->SessionTimeMs(rider); };
    const int32_t winnerMs = timeMs(winner);
    // Under the finished rider's own race-over panel, only the rows above it: on a small
    // screen the two would lie over each other.
    const int32_t rowsBottom =
        IsRaceOverPanelUp(frame) ? frame.height - kRaceOverPanelHeight : frame.height;
    const int32_t rows =
        std::clamp((rowsBottom - kStandingTop - kStandingRowHeight) / kStandingRowSpacing + 1, 1,
                   kStandingRows);
    int32_t place = 1;
    for (; place <= rows; ++place)
    {
        const uint8_t rider = places_.RiderAt(place);
        if (rider == PlaceTable::kEnd || !HasFinished(frame, rider))
        {
            break;
        }
        const int32_t y = kStandingTop + (place - 1) * kStandingRowSpacing;
        const RiderProfile& profile = frame.profiles[rider];
        DrawPlaceSmall(canvas, 30, y, place);
        // The rows stand on the finish view's world, through the band.
        canvas.SetFont(HudFont::Tv1);
        canvas.ShadowedText(80, y, profile.ShownName().c_str(), TextAlign::Left);
        canvas.SetFont(HudFont::Tv);
        // Every row's second text in the winner's column: 40 pixels from the first's centre,
        // a team's name and a make's ran together.
        canvas.ShadowedText(kProfileText1X, y, TerminatedText(profile.profileText1).data(),
                            TextAlign::Centre);
        canvas.ShadowedText(kProfileText2X, y, TerminatedText(profile.profileText2).data(),
                            TextAlign::Left);
        const int32_t shownMs = place == 1 ? winnerMs : timeMs(rider) - winnerMs;
        canvas.SetFont(HudFont::Tv3Fixed);
        canvas.ShadowedText(frame.width, y, FormatRaceTime(shownMs).data(), TextAlign::Right);
    }
    if (place > rows)
    {
        return pageClock_ >= -5000;
    }
    return !(static_cast<uint32_t>(place) > places_.Count() && pageClock_ < -5000);
}
