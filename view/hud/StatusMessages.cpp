// The status messages over the rider's view: marshal flags, wrong way and disqualification,
// the race-over panel and the end of a practice or qualifying session.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/util/FormatRaceTime.h"
#include "race/BikeRecord.h"
#include "race/RiderProfile.h"
#include "race/standings/RaceStandings.h"
#include "view/hud/HudFrame.h"
#include "view/hud/HudHooks.h"
#include "view/hud/HudTexts.h"
#include "view/hud/MarshalFlags.h"
#include "view/hud/RaceHud.h"
#include "view/hud/RaceOverPanel.h"

namespace
{
// These thresholds apply to wrongWayDistance. Above 15 the warning shows, below 200 it stays
// steady, and beyond 500 its off phase disqualifies the rider.
constexpr int32_t kWrongWayShown = 15;
constexpr int32_t kWrongWaySteady = 200;
constexpr int32_t kWrongWayLimit = 500;
constexpr int32_t kRaceOverMargin = 30;

// The comparison is strict, so at exactly sessionEndTime the session is not yet past.
bool PastSessionEnd(const HudFrame& frame)
{
    return frame.raceTime > frame.standings->sessionEndTime;
}

// A time one character at a time at the width of "8", so that its digits stay in columns,
// ending at x; a leading zero shows as a blank.
void DrawTimeInColumns(HudCanvas& canvas, int32_t right, int32_t y, const char* time)
{
    // Uses the font set last, so the caller must set the font first. A 9-character time with an
    // advance of 10 starts 90 pixels left of right.
    const int32_t advance = canvas.TextWidth("8");
    int32_t x = right - advance * static_cast<int32_t>(std::strlen(time));
    for (size_t index = 0; time[index] != '\0'; ++index, x += advance)
    {
        // Only a zero in the first place is blanked; later zeros are drawn.
        const char glyph[2] = {index == 0 && time[0] == '0' ? ' ' : time[index], '\0'};
        canvas.Text(x, y, glyph, TextAlign::Left);
    }
}
}  // namespace

void RaceHud::DrawMessages(const HudFrame& frame, HudCanvas& canvas, HudHooks& hooks)
{
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    // A finished rider in a race session gets the race-over panel. Elsewhere he gets the
    // session-end screen, once the session is past or a lap-limited session has run its laps. The
    // marshal flag is not touched for him here.
    if (bike.raceStatus == kFinishedRaceState)
    {
        if (frame.isRaceSession)
        {
            DrawRaceOverPanel(frame, canvas);
        }
        else if (PastSessionEnd(frame) || (frame.lapLimited && bike.timedLap > frame.lapsOfRace))
        {
            DrawEndOfSession(frame, canvas);
        }
    }
    else
    {
        // The flag is decided every frame, so the hooks get a show or a hide on each frame.
        const int32_t flag = ChooseMarshalFlag(bike.aiFlags, bike.furtherAid != 0,
                                               bike.penaltyCount, frame.raceTime);
        if (flag == kNoMarshalFlag)
        {
            hooks.HideMarshalFlag();
        }
        else
        {
            hooks.ShowMarshalFlag(flag);
        }
    }
    // Called even for a finished rider; DrawWrongWay itself returns unless raceStatus is 0.
    DrawWrongWay(frame, canvas, hooks);
    if ((bike.aiFlags & ai_flags::kDisqualified) != 0 &&
        (frame.isRaceSession || PastSessionEnd(frame)))
    {
        canvas.SetFont(HudFont::Balmoral);
        canvas.Text(320, 300, GetHudText(HudText::Disqualified, frame.language), TextAlign::Centre);
    }
}

void RaceHud::DrawWrongWay(const HudFrame& frame, HudCanvas& canvas, HudHooks& hooks)
{
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    const int32_t counter = bike.wrongWayDistance;
    // Only a rider with raceStatus 0 who is nearly stopped, below 2, and whose counter passed 15.
    if (bike.raceStatus != 0 || counter <= kWrongWayShown || bike.speed >= 2.0f)
    {
        return;
    }
    // The blink phase speeds up with the counter. At counter 300 and raceTime 12.5 it is 37, which
    // is odd, so nothing is drawn.
    const auto blink = static_cast<int32_t>(static_cast<float>(counter) / 100.0f * frame.raceTime);
    // Below 200, or in a network race, the text is always drawn, so a network race never reaches
    // the disqualification.
    if (counter < kWrongWaySteady || frame.gameMode == GameMode::NetworkRace || blink % 2 == 0)
    {
        canvas.SetFont(HudFont::Balmoral);
        canvas.Text(frame.width / 2, frame.height / 2,
                    GetHudText(HudText::WrongWay, frame.language), TextAlign::Centre);
    }
    else if (counter > kWrongWayLimit)
    {
        // Called on every odd-phase frame while the counter is above 500.
        hooks.DisqualifyRider(frame.viewedRider);
    }
}

void RaceHud::DrawRaceOverPanel(const HudFrame& frame, HudCanvas& canvas)
{
    const RaceStandings& standings = *frame.standings;
    const uint32_t viewed = frame.viewedRider;
    if (!IsRaceOverPanelUp(frame))
    {
        return;
    }
    const int32_t w = frame.width;
    const int32_t h = frame.height;
    const int32_t centreX = w / 2;
    // The lines from the left, the times to the right edge: "Winner" with a long name needs
    // most of the screen's width.
    const int32_t lineX = kRaceOverMargin;
    const int32_t timeRight = w - kRaceOverMargin;
    canvas.Band(0, h - kRaceOverPanelHeight, w, kRaceOverPanelHeight);
    canvas.SetFont(HudFont::Balmoral);
    canvas.Text(centreX, h - 205, GetHudText(HudText::RaceOver, frame.language), TextAlign::Centre);

    // A podium finisher gets his own line with his session time, and the loop below skips his
    // place so it is not listed twice.
    const int32_t place = standings.GetPosition(viewed);
    std::array<char, 160> line{};
    if (place >= 1 && place <= 3)
    {
        if (place == 1)
        {
            std::snprintf(line.data(), line.size(), "%s %s",
                          GetHudText(HudText::Winner, frame.language),
                          frame.profiles[viewed].ShownName().c_str());
        }
        else
        {
            std::snprintf(line.data(), line.size(), "%s %i",
                          GetHudText(HudText::Place, frame.language), place);
        }
        canvas.Text(lineX, h - 170, line.data(), TextAlign::Left);
        DrawTimeInColumns(canvas, timeRight, h - 170,
                          FormatRaceTime(standings.SessionTimeMs(viewed)).data());
    }
    // Each podium line moves down 25 first, so the first one sits at h-145, below the rider's own
    // line at h-170.
    int32_t y = h - 170;
    for (int32_t podium = 1; podium <= 3; ++podium)
    {
        const uint32_t rider = standings.podiumRider[podium - 1];
        // A podium place nobody has taken yet stays empty.
        if (podium == place || rider >= frame.profiles.size())
        {
            continue;
        }
        y += 25;
        std::snprintf(line.data(), line.size(), "%s %d %s",
                      GetHudText(HudText::Place, frame.language), podium,
                      frame.profiles[rider].ShownName().c_str());
        canvas.Text(lineX, y, line.data(), TextAlign::Left);
        const auto& time = standings.podiumTimeText[podium - 1];
        // The text may fill its array with no terminator; strnlen stops at the array's size and
        // the string copy adds one.
        DrawTimeInColumns(canvas, timeRight, y,
                          std::string(time.data(), strnlen(time.data(), time.size())).c_str());
    }
    canvas.Text(centreX, y + 30, standings.fastestLapText.data(), TextAlign::Centre);
    canvas.Text(centreX, y + 55, standings.fastestLapTimeText.data(), TextAlign::Centre);
}

void RaceHud::DrawEndOfSession(const HudFrame& frame, HudCanvas& canvas)
{
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    const bool finished = bike.raceStatus == kFinishedRaceState;
    // An unfinished rider sees the heading blink: shown while blinkCounter & 63 is 20 or less, for
    // 21 of every 64 counts.
    if (!finished && (frame.blinkCounter & 63) > 20)
    {
        return;
    }
    const int32_t centreX = frame.width / 2;
    const int32_t centreY = frame.height / 2;
    const HudText heading = frame.isQualifying ? HudText::EndOfQualifying
                            : frame.isWarmUp   ? HudText::EndOfWarmUp
                                               : HudText::EndOfTraining;
    canvas.SetFont(HudFont::Balmoral);
    canvas.Text(centreX, centreY - 60, GetHudText(heading, frame.language), TextAlign::Centre);
    // The place and times are shown only for a finished rider in qualifying.
    if (!finished || !frame.isQualifying)
    {
        return;
    }
    const RaceStandings& standings = *frame.standings;
    const int32_t place = standings.GetPosition(frame.viewedRider);
    std::array<char, 32> line{};
    // The place is clamped to 0..29 before it is printed.
    std::snprintf(line.data(), line.size(), "%s%d",
                  GetHudText(HudText::PositionLine, frame.language), std::clamp(place, 0, 29));
    canvas.Text(centreX, centreY - 20, line.data(), TextAlign::Centre);
    canvas.Text(centreX, centreY + 10, GetHudText(HudText::PersonalBest, frame.language),
                TextAlign::Centre);
    canvas.SetFont(HudFont::Time);
    canvas.Text(
        centreX, centreY + 35,
        FormatRaceTime(standings.splitMs[frame.playerRider][RaceStandings::kLapRow][0]).data(),
        TextAlign::Centre);
    // The fastest lap is shown only to a rider who is not first.
    if (place > 1)
    {
        canvas.SetFont(HudFont::Balmoral);
        canvas.Text(centreX, centreY + 65, standings.fastestLapText.data(), TextAlign::Centre);
        canvas.SetFont(HudFont::Time);
        canvas.Text(centreX, centreY + 90, standings.fastestLapTimeText.data(), TextAlign::Centre);
    }
}
