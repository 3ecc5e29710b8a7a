/*
 * Decides in Direct, once per frame, when the TV broadcast cuts, which rider the camera follows
 * and which overlay page the drawing methods show. Millisecond timers count down by real frame
 * time: cutTimer_ holds the current shot, while standingsTimer_ and lapsToGoTimer_ space out their
 * pages. When no shot holds, places_ is rebuilt from the standings and a lap chart, a cut to a
 * crowded rider, or a page is chosen. Reset arms the timers and lap count for a race.
 */
#include "view/tv/TvDirector.h"

#include <cmath>
#include <cstdio>

#include "race/BikeRecord.h"
#include "race/standings/RaceStandings.h"
#include "view/hud/HudFrame.h"
#include "view/hud/HudHooks.h"

namespace
{
constexpr float kShotMinimum = 2.0f;  // s a TV camera's shot runs before a cut
constexpr float kBattleRadius = 10.0f;
constexpr float kBattleLookAhead = 10.0f;
constexpr float kBattleAheadRadius = 9.5f;
constexpr float kBusyRadius = 15.0f;
// A close shot needs race time divided by closeViewCounter_ to stay below this, and each close
// shot adds 1 to the counter: a counter of 2 allows one until 240 s.
constexpr float kCloseShotLimit = 120.0f;

// Squared distance in the ground plane, compared against squared radii so no root is taken.
float DistanceSq(float x1, float z1, float x2, float z2)
{
    const float dx = x1 - x2;
    const float dz = z1 - z2;
    return dx * dx + dz * dz;
}
}  // namespace

TvDirector::TvDirector(DirectorRandom random) : random_(random) {}

// The first lap chart waits until the leader's lap count exceeds 1. ResetPageState overrides
// wipeState_ with 2, so the opening name band shows without a wipe.
void TvDirector::Reset(uint16_t lapsOfRace)
{
    lapsOfRace_ = lapsOfRace;
    standingsTimer_ = kStandingsInterval;
    lapsToGoTimer_ = kLapsToGoInterval;
    cutTimer_ = 0;
    lastLapShown_ = 1;
    currentLap_ = 0;
    lapsToGo_ = 0;
    crowdCount_ = 0;
    riderA_ = 0;
    riderB_ = 0;
    pageClock_ = 0;
    rowClock_ = 0;
    wipeState_ = 0;
    page_ = TvPage::NameBand;
    ResetPageState();
    caption_[0] = '\0';
}

bool TvDirector::IsRunning(const HudFrame& frame, uint32_t rider) const
{
    return frame.standings->sessionRanks[rider] >= session_rank::kRacing &&
           !frame.bikes[rider].IsInactive();
}

void TvDirector::ResetPageState()
{
    rowsShown_ = 0;
    firstRow_ = 0;
    pageClock_ = 0;
    wipeState_ = 2;
}

void TvDirector::SetLapCaption()
{
    std::snprintf(caption_.data(), caption_.size(), "Lap %d of %d", currentLap_, lapsOfRace_);
}

// Counts placed riders within radius, in place order, and stops at max. A rider standing at the
// point counts too, so a lone rider's own position gives 1.
uint32_t TvDirector::CollectRidersNear(const HudFrame& frame, float x, float z, float radius,
                                       uint32_t max)
{
    uint32_t found = 0;
    for (uint32_t place = 1; place <= places_.Count() && found < max; ++place)
    {
        const BikeRecord& bike = frame.bikes[places_.RiderAt(static_cast<int32_t>(place))];
        if (DistanceSq(bike.positionX, bike.positionZ, x, z) < radius * radius)
        {
            ++found;
        }
    }
    return found;
}

// The chaser, in the first eight places, moves at 2 or more with nobody else within 10. The target
// lies within 9.5 of the point 10 ahead along its motion, so it is between 10 and 19.5 away, and
// the chaser, exactly 10 from that point, never matches itself.
bool TvDirector::FindBattle(const HudFrame& frame)
{
    const uint32_t front = std::min<uint32_t>(places_.Count(), 8);
    for (uint32_t place = 1; place <= front; ++place)
    {
        const uint8_t a = places_.RiderAt(static_cast<int32_t>(place));
        const BikeRecord& chaser = frame.bikes[a];
        const float speed = std::sqrt(chaser.velocity[0] * chaser.velocity[0] +
                                      chaser.velocity[2] * chaser.velocity[2]);
        if (speed < 2.0f ||
            CollectRidersNear(frame, chaser.positionX, chaser.positionZ, kBattleRadius, 3) != 1)
        {
            continue;
        }
        const float aheadX = chaser.positionX + chaser.velocity[0] / speed * kBattleLookAhead;
        const float aheadZ = chaser.positionZ + chaser.velocity[2] / speed * kBattleLookAhead;
        uint32_t collected = 0;
        for (uint32_t other = 1; other <= places_.Count() && collected < 2; ++other)
        {
            const uint8_t b = places_.RiderAt(static_cast<int32_t>(other));
            const BikeRecord& bike = frame.bikes[b];
            if (DistanceSq(bike.positionX, bike.positionZ, aheadX, aheadZ) >=
                kBattleAheadRadius * kBattleAheadRadius)
            {
                continue;
            }
            ++collected;
            if (b != a)
            {
                riderA_ = a;
                riderB_ = b;
                return true;
            }
        }
    }
    return false;
}

// Walks the places cyclically from a random one to the first running rider. If none runs, the walk
// wraps back: four places from place 3 try 3, 4, 1, 2 and return the rider at 3.
int32_t TvDirector::PickRandomRider(const HudFrame& frame)
{
    const uint32_t count = places_.Count();
    if (count == 0)
    {
        return -1;  // no place to start from
    }
    uint32_t place = static_cast<uint32_t>(random_()) % count + 1;
    for (uint32_t step = 0; step < count; ++step)
    {
        if (IsRunning(frame, places_.RiderAt(static_cast<int32_t>(place))))
        {
            break;
        }
        place = place % count + 1;
    }
    return places_.RiderAt(static_cast<int32_t>(place));
}

// Keeps the running rider with the most riders within 15 units, itself included and capped at 8.
// Ties keep the first found, so the random start breaks them. crowdCount_ is set only when some
// rider runs.
int32_t TvDirector::PickBusyRider(const HudFrame& frame)
{
    const uint32_t count = places_.Count();
    if (count == 0)
    {
        return -1;
    }
    const uint32_t start = static_cast<uint32_t>(random_()) % count;
    int32_t best = -1;
    int32_t bestCount = 0;
    for (uint32_t step = 0; step < count; ++step)
    {
        const uint8_t rider = places_.RiderAt(static_cast<int32_t>((start + step) % count + 1));
        if (!IsRunning(frame, rider))
        {
            continue;
        }
        const BikeRecord& bike = frame.bikes[rider];
        const auto near = static_cast<int32_t>(
            CollectRidersNear(frame, bike.positionX, bike.positionZ, kBusyRadius, 8));
        if (near > bestCount)
        {
            best = rider;
            bestCount = near;
        }
    }
    if (best < 0)
    {
        return PickRandomRider(frame);
    }
    crowdCount_ = bestCount;
    return best;
}

// pageClock_ 1000 with wipeState_ 1 arms DrawBandWipe, and rowClock_ 0 starts the age DrawBattle
// counts.
void TvDirector::StartBand(TvPage page, int32_t cutMs)
{
    page_ = page;
    cutTimer_ = cutMs;
    rowClock_ = 0;
    pageClock_ = 1000;
    wipeState_ = 1;
}

bool TvDirector::Direct(const HudFrame& frame, HudHooks& hooks)
{
    cutTimer_ -= frame.realFrameMs;
    standingsTimer_ -= frame.realFrameMs;
    lapsToGoTimer_ -= frame.realFrameMs;

    // The leader's flag ends the broadcast at once, whatever page or shot is running: the final
    // standing has to come while the race is still on. A table of its own, as the list pages
    // keep the order they sorted.
    PlaceTable finish;
    finish.Build(*frame.standings, frame.bikes, frame.riderCount);
    const uint8_t winner = finish.RiderAt(1);
    if (winner != PlaceTable::kEnd && finish.Laps(winner) > lapsOfRace_)
    {
        hooks.SetViewedRider(winner);
        hooks.SetTvView();
        return true;
    }

    const bool tvCamera = frame.cameraMode == CameraMode::CameraTv;
    // The TV camera needs 2 s of shot clock and other cameras need their own timer to expire; a
    // non-negative cutTimer_ also holds the shot.
    if ((tvCamera ? frame.cameraShotClock < kShotMinimum : !frame.cameraTimerExpired) ||
        cutTimer_ >= 0)
    {
        return false;
    }

    places_.Build(*frame.standings, frame.bikes, frame.riderCount);
    const uint8_t leader = places_.RiderAt(1);
    if (leader == PlaceTable::kEnd)
    {
        return false;
    }
    // Race time rounded to whole ms minus the leader's lap start: 93.4567 s gives 93457, and a lap
    // begun at 90000 leaves 3457.
    const int32_t sinceLeaderLapMs =
        static_cast<int32_t>((frame.raceTime + 0.0005f) * 1000.0f) - places_.LapStartMs(leader);
    const uint32_t checkPlace = places_.Count() < 6 ? places_.Count() : 5;
    const uint8_t checkRider = places_.RiderAt(static_cast<int32_t>(checkPlace));
    const int roll = random_();

    // One lap chart per new lead lap, once the checked rider is on that lap too. Sorting fixes the
    // order DrawListPage pages through, and places_ is not rebuilt meanwhile because that page
    // keeps cutTimer_ from running out.
    if (places_.Laps(leader) > lastLapShown_ && places_.Laps(checkRider) == places_.Laps(leader))
    {
        ResetPageState();
        lastLapShown_ = currentLap_ = places_.Laps(leader);
        page_ = TvPage::LapChart;
        cutTimer_ = 20000;
        rowClock_ = 1000;
        places_.Sort();
        SetLapCaption();
        if (!tvCamera)
        {
            hooks.SetTvView();
        }
        return false;
    }
    if ((roll & 3) < 2)
    {
        CutToBusyRider(frame, hooks, roll);
    }
    else
    {
        ChoosePage(frame, hooks, roll, sinceLeaderLapMs);
    }
    return false;
}

void TvDirector::CutToBusyRider(const HudFrame& frame, HudHooks& hooks, int roll)
{
    page_ = TvPage::None;
    const int32_t rider = PickBusyRider(frame);
    if (rider < 0)
    {
        return;
    }
    const auto viewed = static_cast<uint32_t>(rider);
    // 0 and 1 ask for the TV view, 2 the trail view, and the rest a close view, or the TV view
    // when already close. When already in TV or trail mode, auto-switch is requested and the
    // director looks again after 1 s.
    switch (roll % 5)
    {
        case 0:
        case 1:
            if (frame.cameraMode == CameraMode::CameraTv)
            {
                hooks.SetTvAutoSwitch();
                cutTimer_ = 1000;
                return;
            }
            cutTimer_ = 6000;
            hooks.SetViewedRider(viewed);
            hooks.SetTvView();
            break;
        case 2:
            if (frame.cameraMode == CameraMode::CameraTrail)
            {
                hooks.SetTvAutoSwitch();
                cutTimer_ = 1000;
                return;
            }
            cutTimer_ = 6000;
            hooks.SetViewedRider(viewed);
            hooks.SetTrailView();
            break;
        default:
            if (frame.cameraMode == CameraMode::CameraClose)
            {
                cutTimer_ = 6000;
                hooks.SetViewedRider(viewed);
                hooks.SetTvView();
                return;
            }
            // In rain or past the close-shot limit nothing is cut and no band starts; the negative
            // cut timer lets the next call decide again.
            if (frame.raceTime / closeViewCounter_ >= kCloseShotLimit ||
                frame.weather == Weather::Rain)
            {
                return;
            }
            cutTimer_ = 10000;
            closeViewCounter_ += 1.0f;
            hooks.SetViewedRider(viewed);
            hooks.SetCloseView();
            break;
    }
    // A name band comes only when the last crowd count, the rider itself included, is three or
    // fewer.
    if (crowdCount_ <= 3)
    {
        places_.Build(*frame.standings, frame.bikes, frame.riderCount);
        StartBand(TvPage::NameBand, 15000);
    }
}

// Standings come first when their timer has run out, then laps to go when its timer has run out
// and laps remain, both only within 60 s of the leader's lap start; otherwise a battle.
void TvDirector::ChoosePage(const HudFrame& frame, HudHooks& hooks, int roll,
                            int32_t sinceLeaderLapMs)
{
    const uint8_t leader = places_.RiderAt(1);
    if (standingsTimer_ < 0 && sinceLeaderLapMs < 60000)
    {
        ResetPageState();
        page_ = TvPage::Standings;
        cutTimer_ = 20000;
        rowClock_ = 1000;
        currentLap_ = places_.Laps(leader);
        SetLapCaption();
        if (frame.cameraMode != CameraMode::CameraTv)
        {
            hooks.SetTvView();
        }
        return;
    }
    // currentLap_ stays 0 until a lap chart or standings page has set it. With 10 laps and the
    // leader on 7, 3 are to go.
    if (lapsToGoTimer_ < 0 && sinceLeaderLapMs < 60000 && currentLap_ != 0 &&
        lapsOfRace_ - currentLap_ > 0)
    {
        currentLap_ = places_.Laps(leader);
        cutTimer_ = 6000;
        pageClock_ = 1000;
        wipeState_ = 1;
        lapsToGo_ = lapsOfRace_ - currentLap_;
        page_ = TvPage::LapsToGo;
        std::snprintf(caption_.data(), caption_.size(), "%d", lapsToGo_);
        return;
    }
    // A battle or rider band already up keeps its riders. Otherwise, with no new battle nothing
    // changes, and the negative cut timer lets the next call try again.
    const bool battleUp = page_ == TvPage::Battle || page_ == TvPage::RiderBand;
    if (!battleUp && !FindBattle(frame))
    {
        return;
    }
    hooks.SetViewedRider(static_cast<uint32_t>(riderA_));
    hooks.SetOnBoardView();
    StartBand(roll % 50 < 25 ? TvPage::Battle : TvPage::RiderBand, roll % 50 < 25 ? 15000 : 6000);
}
