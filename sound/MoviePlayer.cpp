/*
 * Plays a movie file: pictures are shown on the platform display when they fall due, and sound is
 * queued ahead on an audio output of its own. PlayMovie finds the file and suspends the game's
 * sound. If the caller gave no factory, it opens the backend library. It then drives a MoviePlayer
 * through Open, Play, Run, a WaitForEvent loop and Stop, and restores focus and sound at the end.
 * Inside the player, PlayUntil repeatedly calls PlayDue and sleeps until the next picture's time.
 * PlayDue presents every waiting picture whose time has passed. ReadAhead pulls decoder items
 * until one picture waits in picture_; it queues the sound it meets on the way and records End or
 * Error in pending_ for WaitForEvent.
 */
#include "sound/MoviePlayer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/archive/CdRomSearch.h"
#include "app/device/RenderDevice.h"
#include "app/window/OutputWindow.h"
#include "core/archive/DAFile.h"
#include "core/util/Message.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "sound/MovieDecoderLibrary.h"
#include "sound/SoundManager.h"

namespace
{
// Run plays this long before Esc or an event can end PlayMovie. An event that arises meanwhile
// stays in pending_, and the first WaitForEvent returns it.
constexpr uint32_t kAlwaysShownMs = 5000;
// Each WaitForEvent in PlayMovie's loop lasts at most this long, so Esc is checked at least this
// often.
constexpr uint32_t kEventPollMs = 100;
constexpr uint32_t kSoundBufferFrames = 1024;

bool EscapeHeld()
{
    return CurrentPlatform().IsKeyDown(vk::Escape);
}
}  // namespace

bool MoviePlayer::Open(const std::string& path, bool windowed)
{
    // Release comes first, so a reopened player drops the previous decoder and audio output; if
    // opening fails, the state stays NoMovie.
    Release();
    path_ = path;
    const char* failure = nullptr;
    // OpenDecoder always sets failure when it returns no decoder.
    std::unique_ptr<MovieDecoder> decoder = OpenDecoder(failure);
    if (!decoder)
    {
        ShowMessage(failure);
        return false;
    }
    UseDecoder(std::move(decoder));
    state_ = State::Stopped;
    windowed_ = windowed;
    if (!windowed_)
    {
        CurrentPlatform().ShowCursor(false);
    }
    return true;
}

std::unique_ptr<MovieDecoder> MoviePlayer::OpenDecoder(const char*& failure) const
{
    // An empty factory gives no decoder and is reported with the first message. Open must succeed
    // before SetTarget, and SetTarget comes before any Next.
    std::unique_ptr<MovieDecoder> decoder = decoders_ ? decoders_() : nullptr;
    if (!decoder)
    {
        failure = "Sorry, the Quartz core components failed to initalise.";
    }
    else if (!decoder->Open(path_))
    {
        failure = "Sorry, I do not know how to play this file.";
    }
    else if (!decoder->SetTarget(target_))
    {
        failure = "Sorry, creating the Surface has failed.";
    }
    else
    {
        return decoder;
    }
    return nullptr;
}

void MoviePlayer::UseDecoder(std::unique_ptr<MovieDecoder> decoder)
{
    // Clears all read-ahead state, so the first PlayDue reads from the new decoder's start. A
    // pausedAtMs_ of 0 makes the next Play begin at movie time 0.
    decoder_ = std::move(decoder);
    pictureWaiting_ = false;
    finished_ = false;
    pending_ = Event::None;
    pausedAtMs_ = 0;
}

void MoviePlayer::Play()
{
    // Play does nothing while already Running or with no movie open.
    if (state_ != State::Stopped && state_ != State::Paused)
    {
        return;
    }
    // The audio output is kept across Pause; Stop resets it, so the next Play opens a fresh one.
    if (!sound_)
    {
        sound_ = CurrentPlatform().OpenAudioOut({target_.audioRate, kSoundBufferFrames});
    }
    // startMs_ is set back by the paused time, so movie time continues where it stopped. Example:
    // paused at 3000 ms and resumed at platform time 10000, startMs_ becomes 7000.
    startMs_ = CurrentPlatform().NowMs() - pausedAtMs_;
    state_ = State::Running;
}

void MoviePlayer::Pause()
{
    if (state_ == State::Running || state_ == State::Stopped)
    {
        // Pausing from Stopped freezes movie time at pausedAtMs_, which UseDecoder set to 0.
        pausedAtMs_ = MovieTimeMs();
        state_ = State::Paused;
    }
}

// Back to the start: the movie is read afresh and the sound queued goes.
void MoviePlayer::Stop()
{
    if (state_ != State::Running && state_ != State::Paused)
    {
        return;
    }
    const char* failure = nullptr;
    // Stop goes back to the start by opening a new decoder rather than seeking. If that fails, the
    // old decoder, sound and state all stay as they were.
    std::unique_ptr<MovieDecoder> decoder = OpenDecoder(failure);
    if (!decoder)
    {
        ShowMessage("Can`t stop");
        return;
    }
    UseDecoder(std::move(decoder));
    // Dropping the audio output discards the sound already queued.
    sound_.reset();
    state_ = State::Stopped;
}

void MoviePlayer::Release()
{
    decoder_.reset();
    sound_.reset();
    state_ = State::NoMovie;
    pictureWaiting_ = false;
}

uint32_t MoviePlayer::MovieTimeMs() const
{
    // Unsigned subtraction still gives the elapsed time across a wrap of the platform clock.
    return state_ == State::Running ? CurrentPlatform().NowMs() - startMs_ : pausedAtMs_;
}

void MoviePlayer::Run(uint32_t ms)
{
    // endMs may wrap; PlayUntil compares through a signed difference, so a wrapped end still lies
    // ahead.
    PlayUntil(CurrentPlatform().NowMs() + ms, false);
}

MoviePlayer::Event MoviePlayer::WaitForEvent(uint32_t timeoutMs)
{
    PlayUntil(CurrentPlatform().NowMs() + timeoutMs, true);
    // The event is handed out and cleared in one step, so each event is returned once.
    return std::exchange(pending_, Event::None);
}

void MoviePlayer::PlayUntil(uint32_t endMs, bool stopAtEvent)
{
    Platform& platform = CurrentPlatform();
    while (true)
    {
        // While Paused or Stopped nothing is read or shown; the loop only sleeps until endMs.
        if (state_ == State::Running)
        {
            PlayDue(MovieTimeMs());
        }
        const uint32_t nowMs = platform.NowMs();
        const auto leftMs = static_cast<int32_t>(endMs - nowMs);
        // Checked after PlayDue, so an End or Error met in this pass ends the wait at once.
        if ((stopAtEvent && pending_ != Event::None) || leftMs <= 0)
        {
            return;
        }
        uint32_t sleepMs = static_cast<uint32_t>(leftMs);
        // Sleeps until the waiting picture is due, at least 1 ms and at most the time left.
        // Example: startMs_ 1000, picture at 2500, now 2400 gives 100; with 50 ms left the sleep
        // is 50.
        if (state_ == State::Running && pictureWaiting_)
        {
            const auto dueInMs = static_cast<int32_t>(startMs_ + picture_.timeMs - nowMs);
            sleepMs = static_cast<uint32_t>(std::clamp(dueInMs, 1, leftMs));
        }
        platform.SleepMs(sleepMs);
    }
}

void MoviePlayer::PlayDue(uint32_t movieMs)
{
    while (true)
    {
        // After End or Error, finished_ stops any further Next calls.
        if (!pictureWaiting_ && !finished_)
        {
            ReadAhead();
        }
        // A picture that is not yet due stays in picture_ for a later pass.
        if (!pictureWaiting_ || picture_.timeMs > movieMs)
        {
            return;
        }
        // The row stride is in bytes: 640 pixels of 2 bytes give 1280. Pictures that are late are
        // each presented in turn, none skipped.
        CurrentPlatform().Present({picture_.pixels.data(), target_.width, target_.height,
                                   target_.width * static_cast<int>(sizeof(uint16_t))});
        ++picturesShown_;
        pictureWaiting_ = false;
    }
}

void MoviePlayer::ReadAhead()
{
    while (!pictureWaiting_ && !finished_)
    {
        // Every sound item before the next picture is queued at once, so sound runs ahead of the
        // pictures. When no audio output is open, the samples are discarded.
        switch (decoder_->Next(picture_, soundItem_))
        {
            case MovieDecoder::Item::Picture:
                pictureWaiting_ = true;
                break;
            case MovieDecoder::Item::Sound:
                if (sound_)
                {
                    sound_->Queue(soundItem_.samples);
                }
                break;
            case MovieDecoder::Item::End:
                // End and Error both set finished_, which ends the loop; the event waits in
                // pending_ for WaitForEvent.
                finished_ = true;
                pending_ = Event::Complete;
                break;
            case MovieDecoder::Item::Error:
                finished_ = true;
                pending_ = Event::ErrorAbort;
                break;
        }
    }
}

void PlayMovie(std::string_view fileName, OutputWindow& window, bool windowed,
               const MovieDecoderFactory& decoders)
{
    const std::optional<std::string> path = LocateDataFile(fileName, MountedCdRomRoots());
    if (!path)
    {
        // A file that cannot be found returns before sound or focus are touched.
        return;
    }
    SetLoadingHint(0);
    // The game's sound stays suspended for the whole movie and is resumed below, even when Open
    // fails.
    g_soundManager.SuspendOutput();
    {
        // The library is declared before the player, so the player and its decoders are destroyed
        // first, before the library closes.
        std::optional<MovieDecoderLibrary> library;
        if (!decoders)
        {
            library.emplace();
        }
        MoviePlayer player(decoders ? decoders : [&library] { return library->Create(); });
        g_renderDevice.LooseFocus();
        if (player.Open(*path, windowed))
        {
            player.Play();
            player.Run(kAlwaysShownMs);
            // The loop ends on Esc or on any event, Complete or ErrorAbort alike.
            while (!EscapeHeld() && player.WaitForEvent(kEventPollMs) == MoviePlayer::Event::None &&
                   !EscapeHeld())
            {
            }
            // Stop releases the audio output before the block ends.
            player.Stop();
        }
    }
    window.PumpMessages();
    g_renderDevice.GetFocus();
    g_soundManager.ResumeOutput();
}
