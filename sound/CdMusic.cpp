/*
 * Plays looping background music from a disc's audio tracks on a worker thread, picking a track
 * for each game situation. Callers only post a track number in requestedTrack_ through SelectTrack
 * or StopTrack. The worker compares it with currentTrack_ every kPollMs and drives the device
 * through PlayTrackLocked, which holds the sound manager's mixing during each change. Start reads
 * the track lengths, which are used both to play a track to its end and to restart it once that
 * time has passed. The free functions forward to the single g_cdMusic built in TheGameMusic.
 */
#include "sound/CdMusic.h"

#include <chrono>

#include "app/settings/MenuState.h"
#include "sound/SoundManager.h"
#include "sound/TrackFileCd.h"

namespace
{
// Disc track numbers for each situation. SelectTrack picks among them with bits of the caller's
// random word.
constexpr int32_t kIntroTrack = 2;
constexpr int32_t kMenuTracks[] = {3, 4, 5, 7};
constexpr int32_t kTelemetryTracks[] = {3, 5, 7};
constexpr int32_t kRaceTracks[] = {4, 6};
constexpr const char* kTrackFolder = "cdaudio";

bool SoundOn()
{
    return g_soundEnabled.load(std::memory_order_relaxed);
}

// Unsigned subtraction followed by a signed cast keeps the age correct across the 32-bit
// millisecond wrap: now 5 and then 0xFFFFFFFB give 10.
int32_t AgeMs(uint32_t nowMs, uint32_t thenMs)
{
    return static_cast<int32_t>(nowMs - thenMs);
}

class RealTimeClock final : public MusicClock
{
public:
    uint32_t NowMs() override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void SleepMs(uint32_t ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

// The game's music lives for the whole run; nothing of it runs before StartCdMusic. It plays
// in the sound manager's output, which is therefore made first and taken down after it.
struct GameMusic
{
    RealTimeClock clock;
    // Members are built in declaration order, so the clock and the drive exist before music refers
    // to them.
    TrackFileCd drive{kTrackFolder, TheSoundManager().Music()};
    CdMusic music{drive, TheSoundManager(), clock};
};

CdMusic& TheGameMusic()
{
    static GameMusic game;
    return game.music;
}
}  // namespace

CdMusic& g_cdMusic = TheGameMusic();

CdMusic::CdMusic(CdAudioDevice& drive, SoundManager& sound, MusicClock& clock)
    : drive_(drive), sound_(sound), clock_(clock)
{
}

CdMusic::~CdMusic()
{
    StopWorker();
}

// Does nothing if the worker already runs or sound is off. The track table is read before the
// thread starts, and workerRunning_ is set first so that a StopTrack right after Start waits for
// the worker.
void CdMusic::Start()
{
    if (worker_.joinable() || !SoundOn())
    {
        return;
    }
    ReadTrackTable();
    stopWorker_.store(false);
    workerRunning_.store(true);
    worker_ = std::thread(&CdMusic::RunWorker, this);
}

// A worker that has ended by itself (sound was off) is joined all the same.
void CdMusic::StopWorker()
{
    if (!worker_.joinable())
    {
        return;
    }
    // Stopping the track first lets the worker turn the music off before it is told to exit.
    StopTrack();
    stopWorker_.store(true);
    worker_.join();
    // A request the worker took up while the stop was on its way may have left a track on.
    if (currentTrack_.load() != kNoTrack)
    {
        PlayTrackLocked(kNoTrack);
    }
}

void CdMusic::StopTrack()
{
    requestedTrack_.store(kNoTrack);
    // Waits until the worker reports no current track or has exited. The request is written again
    // on each poll, so a selection made in the meantime cannot keep the track playing.
    while (workerRunning_.load() && currentTrack_.load() != kNoTrack)
    {
        requestedTrack_.store(kNoTrack);
        clock_.SleepMs(kStopPollMs);
    }
}

bool CdMusic::IsPlaying() const
{
    return SoundOn() && currentTrack_.load() != kNoTrack;
}

uint32_t CdMusic::TrackLengthMs(int32_t track) const
{
    // Track numbers start at 1 and index trackLengthMs_ directly. A number out of range has length
    // 0.
    return track >= 0 && static_cast<size_t>(track) < trackLengthMs_.size()
               ? trackLengthMs_[static_cast<size_t>(track)].load()
               : 0;
}

void CdMusic::ReadTrackTable()
{
    // trackCount_ stays 0 while reading and when the drive cannot be opened, so RunWorkerPass then
    // accepts no positive track request.
    trackCount_.store(0);
    if (!drive_.Open())
    {
        return;
    }
    const int32_t count =
        std::min<int32_t>(static_cast<int32_t>(drive_.TrackCount().value_or(0)), kMaxTracks);
    for (int32_t track = 1; track <= count; ++track)
    {
        const DiscLength length =
            drive_.TrackLength(static_cast<uint32_t>(track)).value_or(DiscLength{});
        // Minutes and seconds become milliseconds: 3:25 gives (3 * 60 + 25) * 1000 = 205000.
        trackLengthMs_[static_cast<size_t>(track)].store((length.minutes * 60 + length.seconds) *
                                                         1000);
    }
    trackCount_.store(count);
    drive_.Close();
}

void CdMusic::SelectTrack(MusicSituation situation, uint32_t randomWord)
{
    // With menu music or sound off, the request is left as it was.
    if (g_menuState.U8At(MenuState::kMenuMusicOffOffset) != 0 || !SoundOn())
    {
        return;
    }
    switch (situation)
    {
        case MusicSituation::Intro:
            requestedTrack_.store(kIntroTrack);
            break;
        case MusicSituation::Telemetry:
            // % 3 picks one of the three telemetry tracks, & 1 one of the two race tracks, and & 3
            // one of the four menu tracks.
            requestedTrack_.store(kTelemetryTracks[randomWord % 3]);
            break;
        case MusicSituation::Race:
            // With race music off, this requests silence instead of keeping the last track.
            requestedTrack_.store(g_menuState.U8At(MenuState::kRaceMusicOffOffset) != 0
                                      ? kNoTrack
                                      : kRaceTracks[randomWord & 1]);
            break;
        default:
            requestedTrack_.store(kMenuTracks[randomWord & 3]);
            break;
    }
}

void CdMusic::RunWorker()
{
    if (SoundOn())
    {
        // Starts polling from a stopped drive.
        PlayTrackLocked(kNoTrack);
        while (!stopWorker_.load())
        {
            RunWorkerPass();
            clock_.SleepMs(kPollMs);
        }
    }
    workerRunning_.store(false);
}

// A request to stop is always carried out, so that a stop waiting for it ends even when
// sound went off meanwhile.
void CdMusic::RunWorkerPass()
{
    const int32_t requested = requestedTrack_.load();
    const int32_t current = currentTrack_.load();
    int32_t chosen = kNoTrack;
    bool choose = false;
    // A request is taken only if it differs from the current track and is within the disc's
    // tracks. A track whose start plus length has passed overrides the request and is restarted,
    // which loops the music; the request waits for the next pass.
    if (requested != current && requested <= trackCount_.load())
    {
        chosen = requested;
        choose = true;
    }
    if (current != kNoTrack && AgeMs(clock_.NowMs(), trackStartMs_ + TrackLengthMs(current)) > 0)
    {
        chosen = current;
        choose = true;
    }
    if (choose && (SoundOn() || chosen == kNoTrack))
    {
        PlayTrackLocked(chosen);
    }
}

void CdMusic::PlayTrackLocked(int32_t track)
{
    sound_.HoldMixing(true);
    PlayTrack(track);
    sound_.HoldMixing(false);
}

// Only a request for the track that failed is dropped; one that came in meanwhile stays.
void CdMusic::PlayTrack(int32_t track)
{
    // Replaying the current track stops it first, so it starts again from its beginning.
    if (track >= 0 && track == currentTrack_.load())
    {
        PlayTrackLocked(kNoTrack);
    }
    drive_.Open();
    drive_.Stop();
    // A negative track only stops the drive and records that nothing is playing.
    if (track < 0)
    {
        drive_.Close();
        currentTrack_.store(kNoTrack);
        return;
    }
    if (!drive_.SetTrackTimeFormat())
    {
        drive_.Close();
        return;
    }
    const uint32_t lengthSeconds = TrackLengthMs(track) / 1000;
    const auto number = static_cast<uint32_t>(track);
    const bool playing =
        drive_.Play({number, 0, 0, 0}, {number, lengthSeconds / 60, lengthSeconds % 60, 0});
    drive_.Close();
    if (playing)
    {
        trackStartMs_ = clock_.NowMs();
        currentTrack_.store(track);
        return;
    }
    currentTrack_.store(kNoTrack);
    int32_t failed = track;
    // The compare-exchange clears the request only while it still names the failed track.
    requestedTrack_.compare_exchange_strong(failed, kNoTrack);
}

void StartCdMusic()
{
    g_cdMusic.Start();
}

void StopCdTrack()
{
    g_cdMusic.StopTrack();
}

void StopCdMusic()
{
    g_cdMusic.StopWorker();
}

void SelectMusicTrack(MusicSituation situation, uint32_t randomWord)
{
    g_cdMusic.SelectTrack(situation, randomWord);
}

bool IsCdMusicPlaying()
{
    return g_cdMusic.IsPlaying();
}
