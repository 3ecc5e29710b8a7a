#pragma once

// The game's sound front end, g_soundManager: it owns the sound graph (the wave output, a PCM
// root and two 32-voice samplers), the music's voice in that output, and the sound sets. In the
// menus the engine sampler plays the menu sounds of "sound/menusounds.dat"; in a race it plays
// two engine loops for each of the riders nearest the camera, and the effect sampler plays the
// road, wind, tyre and crash sounds.
//
// Every operation does nothing (false where it answers) while g_soundEnabled is off.
//
// Threads: main thread, except HoldMixing, which the music worker calls too. The samplers lock
// themselves against the mixing on the timer thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "sound/EchoNode.h"
#include "sound/EffectSounds.h"
#include "sound/EngineSounds.h"
#include "sound/MenuSoundTable.h"
#include "sound/MusicVoice.h"
#include "sound/PcmOutputNode.h"
#include "sound/RaceSoundInput.h"
#include "sound/Sampler.h"
#include "sound/SoundBank.h"
#include "sound/WaveOutput.h"

// Sound is on: the set-up allows it and the output runs. Everything that would make a sound
// tests it; it starts on, for what runs before the set-up is read.
inline std::atomic<bool> g_soundEnabled{true};

// A sound with what it is played at.
struct SampleRecord
{
    uint32_t reserved = 0;
    float pitch = 0.0f;
    float volume = 0.0f;
    float pan = 0.0f;
    SampleBuffer sample;
};

class SoundManager
{
public:
    static constexpr int kRiderCount = EngineSounds::kRiderCount;
    static constexpr const char* kMenuSoundFile = "sound/menusounds.dat";

    SoundManager();
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The output at the set-up file's rate and buffer length, pumped from outside, with the
    // music's voice in it. When it cannot start, sound is off for the run.
    bool StartOutput();
    bool StopOutput();
    // Around a movie: the device goes, the buffers and the graph stay.
    void SuspendOutput();
    void ResumeOutput();
    // Nesting: while held the output mixes but queues nothing; taking the first hold waits
    // for a running mix.
    void HoldMixing(bool hold);

    // The race set: the class's engine bank, the looped effect voices, two engine loops per
    // slot. The callers never hold both sets at once.
    void LoadRaceSounds();
    void ReleaseRaceSounds();
    void LoadMenuSounds();
    void ReleaseMenuSounds();
    bool LoadEngineBank(std::string_view fileName);

    // Once a race frame: engine slots to the nearest riders, their voices, the effect voices.
    void UpdateEngineSounds(const RaceSoundFrame& frame);
    // Effects the race step reports, while the race set is loaded.
    void PlayImpactSound(int rider);
    void PlayCollisionSound(int rider);

    void PlayMenuSample(const SampleBuffer& sample, float volume, float pan, float pitch);
    // The button's sound when it lights up (highlighted) or is pressed; nothing for a button
    // without a loaded sound.
    void PlayMenuSound(uint32_t button, bool highlighted);
    // Both samplers and the music follow the settings' volume.
    void ApplyVolume();
    void UpdateFrame() {}

    bool IsEnabled() const;
    // Frees the bank's samples.
    void StopAllSamples();
    // Starts the slot's loops (on) as a race start does, or only notes that they are off.
    void SetEngineSlot(int slot, bool on);
    // Loop 0 of the slot from its attack.
    void RetriggerEngine(int slot);
    void SilenceEngineSlot(int slot);

    // The bank's engine loop or effect sound i, freed or taken from a WAVE image (the loops
    // interleaved when the set-up asks for interpolation; an image that does not load leaves
    // the entry empty). A sampler plays straight from these: while the one that plays the
    // entry is connected, nothing changes. False for that, a bad index or a bad image.
    bool FreeEngineLoop(size_t i);
    bool FreeEventSound(size_t i);
    bool SetEngineLoopData(size_t i, std::vector<uint8_t> image);
    bool SetEventSoundData(size_t i, std::vector<uint8_t> image);
    // The whole file, through the menu archive, into the sample.
    bool LoadSampleFile(std::string_view name, SampleBuffer& sample) const;
    // Once on the menu sampler, at 0.8 of the record's volume.
    bool PlaySampleRecord(const SampleRecord& record);

    WaveOutput& Output() { return output_; }
    MusicVoice& Music() { return music_; }
    Sampler& EngineSampler() { return engineSampler_; }
    Sampler& EffectSampler() { return effectSampler_; }
    const EngineSounds& Engines() const { return engines_; }
    const EffectSounds& Effects() const { return effects_; }
    const MenuSoundTable& MenuSounds() const { return menuSounds_; }
    const SoundBank& Bank() const { return bank_; }
    bool HasMenuSample(uint32_t sound) const;

private:
    int EngineVoiceCount() const;
    float SettingsGain() const;
    float MusicVolume() const;
    void LoadMenuSample(uint32_t sound);

    MusicVoice music_;
    WaveOutput output_;
    bool menuSoundsLoaded_ = false;
    bool raceSoundsLoaded_ = false;
    Sampler engineSampler_;
    Sampler effectSampler_;
    PcmOutputNode pcmOut_;
    EchoNode echo_;  // never opened: the game plays no echo
    SoundBank bank_;
    EngineSounds engines_{engineSampler_, bank_};
    EffectSounds effects_{effectSampler_, bank_, engines_.Results()};

    MenuSoundTable menuSounds_;
    std::array<std::unique_ptr<SampleBuffer>, MenuSoundTable::kMaxSounds + 1> menuSamples_;
};

// Made on first use, so that whatever is built with a reference to it at the program's start
// (the game's music) is taken down before it.
SoundManager& TheSoundManager();
extern SoundManager& g_soundManager;
