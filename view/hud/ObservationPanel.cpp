// The panel of observation mode: the session clock, the viewed rider's band and the times.

#include <algorithm>
#include <array>

#include "core/util/FormatRaceTime.h"
#include "race/BikeRecord.h"
#include "race/RiderProfile.h"
#include "race/standings/RaceStandings.h"
#include "view/hud/HudClockTexts.h"
#include "view/hud/HudFrame.h"
#include "view/hud/HudTexts.h"
#include "view/hud/PlaceLabels.h"
#include "view/hud/RaceHud.h"
#include "view/hud/RiderTexts.h"

namespace
{
constexpr float kNoClock = 10000000.0f;
constexpr int32_t kTimeRight = 440;
constexpr int32_t kCaptionX = 460;
}  // namespace

void RaceHud::DrawObservationPanel(const HudFrame& frame, HudCanvas& canvas)
{
    const RaceStandings& standings = *frame.standings;
    const uint32_t viewed = frame.viewedRider;
    const RiderProfile& profile = frame.profiles[viewed];
    const int32_t w = frame.width;
    const int32_t h = frame.height;

    DrawTopBar(frame, canvas);
    canvas.SetFont(HudFont::Balmoral);
    canvas.ShadowedText(10, 10, GetHudText(HudText::ObservationMode, frame.language),
                        TextAlign::Left);
    if (frame.gameMode != GameMode::Race)
    {
        const float secondsLeft = standings.sessionEndTime - frame.raceTime;
        if (secondsLeft < 0.0f)
        {
            DrawEndOfSession(frame, canvas);
        }
        else if (secondsLeft < kNoClock)
        {
            canvas.SetFont(HudFont::Digital);
            canvas.Text(560, 10, SessionClockText(static_cast<int32_t>(secondsLeft)).data(),
                        TextAlign::Left);
        }
    }

    canvas.Band(0, h - 100, w, 100);
    DrawPlace(canvas, 40, h - 95, standings.GetPosition(viewed));
    canvas.SetFont(HudFont::Balmoral);
    canvas.Text(90, h - 78, profile.ShownName().c_str(), TextAlign::Left);
    canvas.SetFont(HudFont::Tv);
    const auto info = TerminatedText(profile.infoText);
    canvas.Text(90, h - 52, info.data(), TextAlign::Left);
    DrawNumber(canvas, 90 + canvas.TextWidth(info.data()) + 102, h - 52, profile.racingNumber);

    // The times right-aligned before their captions: the fastest lap with its rider, the
    // viewed rider's best, and for a rider out on his lap the time since it began. The
    // captions are names and a caption, in the name font.
    const bool fastestLap = standings.fastestLapMs != RaceStandings::kNoFastestLap &&
                            standings.fastestLapRider < frame.profiles.size();
    const char* fastestName =
        fastestLap ? frame.profiles[standings.fastestLapRider].ShownName().c_str() : "";
    const int32_t bestMs = standings.splitMs[viewed][RaceStandings::kLapRow][0];
    const char* bestCaption = GetHudText(HudText::PersonalRecord, frame.language);
    canvas.SetFont(HudFont::Name);
    const int32_t captionsRight =
        kCaptionX + std::max(fastestLap ? canvas.TextWidth(fastestName) : 0,
                             bestMs > 0 ? canvas.TextWidth(bestCaption) : 0);
    if (fastestLap)
    {
        canvas.Text(kCaptionX, 414, fastestName, TextAlign::Left);
    }
    if (bestMs > 0)
    {
        canvas.Text(kCaptionX, 436, bestCaption, TextAlign::Left);
    }
    canvas.SetFont(HudFont::Time);
    if (fastestLap)
    {
        canvas.Text(kTimeRight, 414,
                    FormatRaceTime(static_cast<int32_t>(standings.fastestLapMs)).data(),
                    TextAlign::Right);
    }
    if (bestMs > 0)
    {
        canvas.Text(kTimeRight, 436, FormatRaceTime(bestMs).data(), TextAlign::Right);
    }
    const uint32_t state = frame.bikes[viewed].raceStatus;
    if (state >= 8 && state <= 13)
    {
        const int32_t sinceLapStart =
            static_cast<int32_t>(frame.raceTime * 1000.0f) - frame.bikes[viewed].aiLapStartMs;
        canvas.Text(kTimeRight, 458, FormatRaceTime(sinceLapStart).data(), TextAlign::Right);
    }

    // The portrait at the band's right end, where the captions leave room for it: on a narrow
    // screen the times take its place.
    const PictureRef portrait{HudPicture::Portrait, static_cast<int>(viewed)};
    const int32_t portraitX = w - 40 - canvas.PictureWidth(portrait);
    const bool captions = fastestLap || bestMs > 0;
    if (canvas.PictureWidth(portrait) > 0 && (!captions || portraitX >= captionsRight + 10))
    {
        canvas.Picture(portrait, 0, 0, portraitX, h - 100, 104, 83);
    }
}
