// The panels of the rider's own view: timing and position, instrument, start lights, curve
// signs and ride-aid lamps.

#include <array>
#include <cmath>
#include <cstdio>

#include "core/util/FormatRaceTime.h"
#include "race/BikeRecord.h"
#include "race/standings/RaceStandings.h"
#include "view/hud/HudClockTexts.h"
#include "view/hud/HudFrame.h"
#include "view/hud/RaceHud.h"
#include "view/hud/RaceOverPanel.h"
#include "view/hud/StartLightPieces.h"
#include "view/hud/TimingPanelArea.h"

namespace
{
constexpr uint32_t kNeedleColour = 0xFFAAAAAA;
constexpr int32_t kInstrumentWidth = 216;
constexpr int32_t kInstrumentHeight = 142;

// One ride-aid lamp: its source x and width in the lamp picture, and its screen x. The screen
// positions follow each other without gaps (16 + 13 = 29, 29 + 14 = 43, 43 + 14 = 57), and their
// order matches the aids array in DrawKeyLamps.
struct KeyLamp
{
    int32_t sourceX;
    int32_t width;
    int32_t x;
};
constexpr std::array<KeyLamp, 4> kKeyLamps = {
    {{0, 13, 16}, {13, 14, 29}, {27, 14, 43}, {41, 13, 57}}};
constexpr int32_t kKeyLampHeight = 12;

// Counts riders whose session rank is at or above kRacing. It is the second number of the POS
// line, so riders out of the race shrink it.
int32_t RidersStillRunning(const HudFrame& frame)
{
    int32_t running = 0;
    for (uint32_t rider = 0; rider < frame.riderCount; ++rider)
    {
        running += frame.standings->sessionRanks[rider] >= session_rank::kRacing ? 1 : 0;
    }
    return running;
}

// The best time shown under the running lap outside a race.
int32_t SessionBestMs(const HudFrame& frame)
{
    const RaceStandings& standings = *frame.standings;
    // In qualifying this is the session's fastest lap. With none yet it is 0, which DrawLapTimes
    // takes as nothing to show.
    if (frame.isQualifying)
    {
        return standings.fastestLapMs == RaceStandings::kNoFastestLap
                   ? 0
                   : static_cast<int32_t>(standings.fastestLapMs);
    }
    // A ghost race compares with the ghost's lap once there is one; otherwise the viewed rider's
    // own entry in his splits' lap row.
    if (frame.gameMode == GameMode::GhostRace && frame.ghostLapMs > 0)
    {
        return frame.ghostLapMs;
    }
    return standings.splitMs[frame.viewedRider][RaceStandings::kLapRow][0];
}
}  // namespace

void RaceHud::DrawTopBar(const HudFrame& frame, HudCanvas& canvas)
{
    if (frame.topBar)
    {
        constexpr int32_t kTopBarTexture = 1015;
        canvas.Rect(kTopBarTexture, 0, 0, frame.width, kTimingPanelHeight, 0.0f, 0.0f, 1.0f,
                    0.96875f, kBandAlpha);
    }
}

void RaceHud::DrawTimingPanel(const HudFrame& frame, HudCanvas& canvas)
{
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    const int32_t w = frame.width;

    // The bar behind the panel's texts, not over the speed: a band drawn over digits dims them.
    DrawTopBar(frame, canvas);
    canvas.SetFont(HudFont::Digital);
    // Speed is kept in metres per second; times 3.6 gives km/h, truncated, so 27.8 m/s shows as
    // 100.
    canvas.Text(w - 90, 4, speed_.Of(static_cast<int32_t>(bike.speed * 3.6f)), TextAlign::Right);
    canvas.Text(w - 20, 4, gear_.Of(bike.gear), TextAlign::Right);
    canvas.Text(w - 144, 4, "KMH", TextAlign::Right);  // before the speed, clear of it

    if (frame.isRaceSession)
    {
        // A rider out of the race, disqualified or retired, has no place among those still
        // running: his place is left out, not shown behind theirs.
        const bool running =
            frame.standings->sessionRanks[frame.viewedRider] >= session_rank::kRacing;
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "POS %s/%s",
                      running ? position_.Of(frame.standings->GetPosition(frame.viewedRider)) : "-",
                      ridersLeft_.Of(RidersStillRunning(frame)));
        canvas.Text(10, 4, text.data(), TextAlign::Left);
        std::snprintf(text.data(), text.size(), "LAP %s/%d", lap_.Of(bike.lapsStarted),
                      frame.lapsOfRace);
        canvas.Text(10, 26, text.data(), TextAlign::Left);
    }
    // Drawn in every session, before the race's early return, so a race shows lap times too.
    DrawLapTimes(frame, canvas);

    if (frame.isRaceSession)
    {
        return;
    }
    const float secondsLeft = frame.standings->sessionEndTime - frame.raceTime;
    if (secondsLeft < 0.0f)
    {
        DrawEndOfSession(frame, canvas);
    }
    else if (frame.gameMode != GameMode::TestRide && frame.gameMode != GameMode::GhostRace)
    {
        canvas.Text(88, 4, SessionClockText(static_cast<int32_t>(secondsLeft)).data(),
                    TextAlign::Left);
    }
    if (frame.lapLimited)
    {
        canvas.Text(88, 26, PracticeLapText(bike.lapsStarted).data(), TextAlign::Left);
    }
}

void RaceHud::DrawLapTimes(const HudFrame& frame, HudCanvas& canvas)
{
    StandingsDisplay& display = frame.standings->display;
    // Times are right-aligned 65 px right of the screen centre, on the panel's two rows at y 4 and
    // y 26.
    const int32_t x = frame.width / 2 + 65;
    // Counted down on each call. While it stays positive, the section time and its optional delta
    // replace the running lap.
    display.gapTimer -= frame.frameDt;
    if (display.gapTimer > 0.0f)
    {
        canvas.Text(x, 4, SectionTimeText(display.sectionMs).data(), TextAlign::Right);
        if (display.deltaMs)
        {
            canvas.Text(x, 26, DeltaTimeText(*display.deltaMs).data(), TextAlign::Right);
        }
        return;
    }
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    // Each tick counts 40 ms, less the lap's start and one tick. For example, 100 ticks with the
    // lap started at 2000 ms gives 4000 - 2000 - 40 = 1960 ms.
    const int32_t runningMs = 40 * frame.ticksDone - bike.aiLapStartMs - 40;
    canvas.Text(x, 4, FormatRaceTime(runningMs).data(), TextAlign::Right);
    if (!frame.isRaceSession)
    {
        const int32_t bestMs = SessionBestMs(frame);
        if (bestMs > 0)
        {
            canvas.Text(x, 26, FormatRaceTime(bestMs).data(), TextAlign::Right);
        }
    }
}

void RaceHud::DrawInstrument(const HudFrame& frame, HudCanvas& canvas)
{
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    const int32_t w = frame.width;
    const int32_t h = frame.height;
    const HudPicture picture =
        bike.AtShiftRpm() ? HudPicture::InstrumentRedline : HudPicture::InstrumentCalm;
    canvas.Picture({picture}, 0, 0, w - kInstrumentWidth, h - kInstrumentHeight, kInstrumentWidth,
                   kInstrumentHeight);
    canvas.SetFont(HudFont::InstrumentDigits);
    canvas.Text(w - 36, h - 67, instrumentSpeed_.Of(static_cast<int32_t>(bike.speed * 3.6f)),
                TextAlign::Right);

    // Draws from the inner to the outer radius, so the hub stays clear. Angle 0 points straight
    // up, and angles turn clockwise since y grows downward: at pi/2, sx is 1 and sy 0, a needle to
    // the right.
    const auto needle = [&](int32_t cx, int32_t cy, float angle, float inner, float outer)
    {
        const float sx = std::sin(angle);
        const float sy = -std::cos(angle);
        canvas.Line(cx + static_cast<int32_t>(sx * inner), cy + static_cast<int32_t>(sy * inner),
                    cx + static_cast<int32_t>(sx * outer), cy + static_cast<int32_t>(sy * outer),
                    kNeedleColour);
    };
    needle(w - 171, h - 50, bike.speed * 0.061668303f - 0.9948f - 3.083415f, 1.0f, 20.0f);
    needle(w - 72, h - 72, bike.engineRpm * 0.00029234265f - 2.308554f - 0.8770279f, 4.0f, 40.0f);
}

void RaceHud::DrawStartLights(const HudFrame& frame, HudCanvas& canvas)
{
    const int32_t state = frame.startLightState;
    // A state outside the piece table, such as -1, draws nothing.
    if (state < 0 || state >= static_cast<int32_t>(kStartLightPieces.size()))
    {
        return;
    }
    // Pieces are cumulative: state n draws pieces 0 to n, each placed from a point 148 px left of
    // the right edge.
    for (int32_t index = 0; index <= state; ++index)
    {
        const StartLightPiece& piece = kStartLightPieces[index];
        canvas.Picture({HudPicture::StartLights}, 0, piece.top, frame.width - 148 + piece.dx,
                       kStartLightsTop + piece.dy, piece.width, piece.height);
    }
}

void RaceHud::DrawCurveSign(const HudFrame& frame, HudCanvas& canvas)
{
    const BikeRecord& bike = frame.bikes[frame.viewedRider];
    if (frame.cameraMode == CameraMode::CameraTv || bike.furtherAid == 0 ||
        bike.raceStatus == kFinishedRaceState || frame.curveNodeFlags < 0)
    {
        return;
    }
    // The low four bits pick the sign, and values 8 to 15 show nothing. A rider in race status 0
    // riding the wrong way gets no sign either.
    const int32_t sign = frame.curveNodeFlags & 0xF;
    if (sign >= 8 || (bike.raceStatus == 0 && bike.wrongWayDistance != 0))
    {
        return;
    }
    // A right bend's sign stands under the start lights' panel, which the grid shows with it:
    // just below the panel's last row, not two rows into it.
    const int32_t x = sign % 2 == 0 ? 10 : frame.width - 74;
    canvas.Picture({HudPicture::CurveSign, sign}, 0, 0, x, StartLightsBottom(), 64, 64);
}

void RaceHud::DrawKeyLamps(const HudFrame& frame, HudCanvas& canvas)
{
    const BikeRecord& bike = frame.bikes[frame.playerRider];
    const std::array<int32_t, 4> aids = {bike.autoGearbox, bike.furtherAid, bike.steeringAid,
                                         bike.autoClutch};
    for (size_t index = 0; index < kKeyLamps.size(); ++index)
    {
        const KeyLamp& lamp = kKeyLamps[index];
        // The lamps follow the player's own aids, even while another rider is viewed. An aid that
        // is on reads the source row at y 12, one lamp height below the off row at y 0.
        canvas.Picture({HudPicture::KeyLamps}, lamp.sourceX, aids[index] != 0 ? kKeyLampHeight : 0,
                       lamp.x, frame.height - 25, lamp.width, kKeyLampHeight);
    }
}
