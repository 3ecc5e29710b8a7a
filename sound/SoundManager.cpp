/*
 * Runs the game's sound graph from the main thread. StartOutput builds the wave output with its
 * PCM root and the music's voice. The load functions connect the engine sampler (menus) or both
 * samplers (race) to that output, set their volume from the settings, and fill the sound bank or
 * the menu sample table. Every entry point first tests g_soundEnabled, which StartOutput clears
 * when the output fails to start. The samplers read the bank's and the menu's buffers in place, so
 * bank entries can only be replaced while their sampler is disconnected. ReleaseRaceSounds closes
 * both samplers before it frees the bank.
 */
#include "sound/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "app/config/ConfigFile.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "core/archive/DAFile.h"
#include "core/files/FileSystem.h"
#include "sound/SoundTables.h"

SoundManager& TheSoundManager()
{
    static SoundManager manager;
    return manager;
}

// Binding the reference builds the manager as part of this file's static initialisation, through
// the same function-local static.
SoundManager& g_soundManager = TheSoundManager();

namespace
{
// The samplers play at 0.7 of the settings' volume; the music takes the full value (see
// MusicVolume).
constexpr float kSamplerGainScale = 0.7f;
constexpr float kMenuSampleBoost = 1.6f;
constexpr float kSampleRecordScale = 0.8f;
// Indexed by bike class, with any class above 2 taking the last bank.
constexpr const char* kEngineBanks[] = {"Sound/125.std", "Sound/250.std", "Sound/500.std"};

bool SoundOn()
{
    return g_soundEnabled.load(std::memory_order_relaxed);
}

// A set-up index outside its table takes the table's default entry.
template <size_t N>
uint32_t Pick(const std::array<uint32_t, N>& table, size_t offset, size_t fallback)
{
    // An index of -1, or of 5 in a three-entry table, gives table[fallback]; each caller passes a
    // fallback below N.
    const int32_t index = g_config.I32At(offset);
    return table[index >= 0 && static_cast<size_t>(index) < N ? static_cast<size_t>(index)
                                                              : fallback];
}

std::vector<uint8_t> ReadWhole(DAFile& file, std::string_view name)
{
    // A missing or unopenable file gives an empty vector, which callers cannot tell from an empty
    // file.
    if (!file.Exists(name) || !file.Open(name))
    {
        return {};
    }
    // A negative length gives an empty buffer; the vector is then cut to what Read returned, so a
    // short read yields fewer bytes, not trailing zeros.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(file.GetLength(), 0)));
    bytes.resize(file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    file.Close();
    return bytes;
}
}  // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager()
{
    if (SoundOn())
    {
        StopAllSamples();
    }
}

bool SoundManager::IsEnabled() const
{
    return SoundOn();
}

float SoundManager::SettingsGain() const
{
    return g_menuState.F32At(MenuState::kVolumeOffset) * kSamplerGainScale;
}

// The music has a voice of its own, so the samplers' headroom does not apply to it.
float SoundManager::MusicVolume() const
{
    return g_menuState.F32At(MenuState::kVolumeOffset);
}

int SoundManager::EngineVoiceCount() const
{
    return static_cast<int>(Pick(kSoundVoiceCounts, ConfigBlock::kEngineVoiceIndexOffset, 0));
}

bool SoundManager::StartOutput()
{
    if (!SoundOn())
    {
        return false;
    }
    // Out-of-range set-up indices fall back to rate entry 1 and buffer-size entry 2.
    const uint32_t rate = Pick(kSoundRates, ConfigBlock::kSoundRateIndexOffset, 1);
    const uint32_t bufferBytes = Pick(kSoundBufferSizes, ConfigBlock::kSoundBufferIndexOffset, 2);
    output_.AttachMusic(&music_);
    music_.SetVolume(MusicVolume());
    // Short-circuit order: the PCM root is attached only after Init succeeds, and Start runs only
    // after both.
    if (output_.Init(rate, WaveDriveMode::Pumped, bufferBytes) && pcmOut_.AttachOutput(output_) &&
        output_.Start())
    {
        return true;
    }
    // Any failure undoes the partial set-up and turns sound off, so every later call here returns
    // at its SoundOn test.
    pcmOut_.Close();
    output_.Shutdown();
    g_soundEnabled.store(false, std::memory_order_relaxed);
    return false;
}

bool SoundManager::StopOutput()
{
    if (!SoundOn())
    {
        return false;
    }
    output_.Stop();
    output_.ResetGraph();
    pcmOut_.Close();
    output_.Shutdown();
    return true;
}

void SoundManager::SuspendOutput()
{
    if (SoundOn())
    {
        output_.Stop();
    }
}

void SoundManager::ResumeOutput()
{
    if (SoundOn())
    {
        output_.Start();
    }
}

void SoundManager::HoldMixing(bool hold)
{
    if (SoundOn())
    {
        output_.Hold(hold);
    }
}

void SoundManager::ApplyVolume()
{
    if (SoundOn())
    {
        engineSampler_.SetGain(SettingsGain());
        effectSampler_.SetGain(SettingsGain());
        music_.SetVolume(MusicVolume());
    }
}

void SoundManager::LoadRaceSounds()
{
    if (!SoundOn() || raceSoundsLoaded_)
    {
        return;
    }
    for (Sampler* sampler : {&engineSampler_, &effectSampler_})
    {
        // Connect's false (output not initialised, sampler already connected) is not acted on.
        sampler->Connect(output_);
        pcmOut_.Attach(sampler);
    }
    // Connect puts each sampler's gain back to 1, so the settings' volume has to be applied after
    // it.
    ApplyVolume();
    const auto bikeClass = static_cast<size_t>(g_bikeClass);
    LoadEngineBank(kEngineBanks[std::min<size_t>(bikeClass, 2)]);
    effects_.StartEventVoices();
    // The flag is set even when the bank did not load, so a second call does not retry.
    engines_.StartRace(EngineVoiceCount());
    raceSoundsLoaded_ = true;
}

void SoundManager::ReleaseRaceSounds()
{
    if (!SoundOn() || !raceSoundsLoaded_)
    {
        return;
    }
    // The samplers leave the graph before the bank's data is freed, since they read those buffers
    // in place.
    engineSampler_.Close();
    effectSampler_.Close();
    StopAllSamples();
    raceSoundsLoaded_ = false;
}

void SoundManager::UpdateEngineSounds(const RaceSoundFrame& frame)
{
    if (IsEnabled() && raceSoundsLoaded_)
    {
        engines_.UpdateEngineSounds(frame, EngineVoiceCount());
        effects_.UpdateEventVoices(frame);
    }
}

void SoundManager::PlayImpactSound(int rider)
{
    if (IsEnabled() && raceSoundsLoaded_)
    {
        effects_.PlayImpactSound(rider);
    }
}

void SoundManager::PlayCollisionSound(int rider)
{
    if (IsEnabled() && raceSoundsLoaded_)
    {
        effects_.PlayCollisionSound(rider);
    }
}

void SoundManager::StopAllSamples()
{
    // Unlike FreeEngineLoop and FreeEventSound, this does not check whether a sampler is still
    // connected.
    for (SampleBuffer& loop : bank_.engineLoops)
    {
        loop.Free();
    }
    for (SampleBuffer& sound : bank_.eventSounds)
    {
        sound.Free();
    }
}

namespace
{
bool TakeImage(std::span<SampleBuffer> entries, size_t i, const Sampler& player,
               const std::vector<uint8_t>& image, bool interpolate)
{
    // Refused while the sampler that plays these entries is connected, as it reads the buffers in
    // place.
    if (i >= entries.size() || player.IsConnected())
    {
        return false;
    }
    SampleBuffer& entry = entries[i];
    if (!entry.LoadFromMemory(image))
    {
        return false;
    }
    // Engine loops pass the set-up's interpolation option; event sounds always pass false.
    entry.SetInterleaved(interpolate);
    return true;
}

bool FreeEntry(std::span<SampleBuffer> entries, size_t i, const Sampler& player)
{
    if (i >= entries.size() || player.IsConnected())
    {
        return false;
    }
    entries[i].Free();
    return true;
}
}  // namespace

bool SoundManager::FreeEngineLoop(size_t i)
{
    return FreeEntry(bank_.engineLoops, i, engineSampler_);
}

bool SoundManager::FreeEventSound(size_t i)
{
    return FreeEntry(bank_.eventSounds, i, effectSampler_);
}

bool SoundManager::SetEngineLoopData(size_t i, std::vector<uint8_t> image)
{
    const bool interpolate = g_config.U8At(ConfigBlock::kSampleOptionOffset) != 0;
    return TakeImage(bank_.engineLoops, i, engineSampler_, image, interpolate);
}

bool SoundManager::SetEventSoundData(size_t i, std::vector<uint8_t> image)
{
    return TakeImage(bank_.eventSounds, i, effectSampler_, image, false);
}

bool SoundManager::LoadSampleFile(std::string_view name, SampleBuffer& sample) const
{
    DAFile file(g_archiveMenu);
    return sample.LoadFromMemory(ReadWhole(file, name));
}

bool SoundManager::PlaySampleRecord(const SampleRecord& record)
{
    // Also false when the engine sampler queued nothing, for instance when it is not connected or
    // the voice's ring is full.
    return SoundOn() &&
           engineSampler_.PlaySampleBuffer(record.sample, record.volume * kSampleRecordScale,
                                           record.pan, record.pitch, Sampler::kPickVoice);
}

bool SoundManager::LoadEngineBank(std::string_view fileName)
{
    if (!SoundOn())
    {
        return false;
    }
    DAFile file(g_archiveMenu);
    const bool interpolate = g_config.U8At(ConfigBlock::kSampleOptionOffset) != 0;
    if (!LoadSoundBank(file, fileName, interpolate, bank_))
    {
        return false;
    }
    // The engines take the bank only after LoadSoundBank succeeded.
    engines_.TakeBank();
    return true;
}

void SoundManager::SetEngineSlot(int slot, bool on)
{
    if (SoundOn() && slot >= 0 && slot < EngineSounds::kEngineSlots)
    {
        engines_.SetEngineSlot(slot, on);
    }
}

void SoundManager::RetriggerEngine(int slot)
{
    constexpr uint32_t kAttackSample = 3800;
    if (SoundOn() && slot >= 0 && slot < EngineSounds::kEngineSlots)
    {
        // Each slot owns voices 2*slot and 2*slot+1, and loop 0 plays on the even one. Slot 3
        // restarts voice 6 at sample 3800 of engine loop 0.
        engineSampler_.RestartSample(bank_.engineLoops[0], kAttackSample, 2 * slot);
    }
}

void SoundManager::SilenceEngineSlot(int slot)
{
    // A false SetFirstEvent means no batch was opened (not connected, or a batch or status already
    // open), so nothing more is added.
    if (!SoundOn() || slot < 0 || slot >= EngineSounds::kEngineSlots ||
        !engineSampler_.SetFirstEvent(2 * slot, kSamplerData, 0))
    {
        return;
    }
    // Both of the slot's voices get data id 0 and a start in one batch, so the four events reach
    // the mixer together or are all dropped. For slot 2 those are voices 4 and 5.
    engineSampler_.AddEvent(2 * slot, kSamplerStart, 0);
    engineSampler_.AddEvent(2 * slot + 1, kSamplerData, 0);
    engineSampler_.AddEvent(2 * slot + 1, kSamplerStart, 0);
    engineSampler_.EndEvents();
}

void SoundManager::LoadMenuSounds()
{
    if (!SoundOn() || menuSoundsLoaded_)
    {
        return;
    }
    // Only the engine sampler serves the menus; the effect sampler stays out of the graph.
    engineSampler_.Connect(output_);
    pcmOut_.Attach(&engineSampler_);
    menuSoundsLoaded_ = true;
    ApplyVolume();
    DAFile file(g_archiveMenu);
    // A table that does not parse leaves menuSounds_ as it was, and its sounds are loaded again.
    if (const std::optional<MenuSoundTable> table =
            ParseMenuSoundTable(ReadWhole(file, kMenuSoundFile)))
    {
        menuSounds_ = *table;
    }
    // Sound ids run from 1 through SoundCount. Entry 0 of menuSamples_ stays empty, as id 0 means
    // no sound in PlayMenuSound.
    for (uint32_t sound = 1; sound <= menuSounds_.SoundCount(); ++sound)
    {
        LoadMenuSample(sound);
    }
}

// A sound file that is missing from a game without a menu archive may still lie beside it as
// ".tst": it takes the wanted name for the next run.
void SoundManager::LoadMenuSample(uint32_t sound)
{
    // Cleared first, so a failed read leaves no sample for this id.
    menuSamples_[sound].reset();
    const std::string& name = menuSounds_.files[sound];
    DAFile file(g_archiveMenu);
    const std::vector<uint8_t> image = ReadWhole(file, name);
    if (!image.empty())
    {
        auto sample = std::make_unique<SampleBuffer>();
        // The load result is not checked; HasMenuSample rejects a buffer without data.
        sample->LoadFromMemory(image);
        menuSamples_[sound] = std::move(sample);
        return;
    }
    if (g_archiveMenu == nullptr && name.size() >= 4)
    {
        // The name's last four characters are replaced, so "click.raw" would look for "click.tst".
        const std::string spare = name.substr(0, name.size() - 4) + ".tst";
        if (files::IsFile(spare))
        {
            std::error_code ignored;
            // The error_code overload does not throw; a failed rename leaves both files as they
            // are. Either way this run has no sample for the id.
            std::filesystem::rename(files::Resolve(spare), files::Resolve(name), ignored);
        }
    }
}

void SoundManager::ReleaseMenuSounds()
{
    if (!SoundOn() || !menuSoundsLoaded_)
    {
        return;
    }
    StopAllSamples();
    engineSampler_.Close();
    menuSoundsLoaded_ = false;
    for (std::unique_ptr<SampleBuffer>& sample : menuSamples_)
    {
        sample.reset();
    }
}

bool SoundManager::HasMenuSample(uint32_t sound) const
{
    // Short-circuit order keeps the null test ahead of the HasData call.
    return sound <= menuSounds_.SoundCount() && menuSamples_[sound] != nullptr &&
           menuSamples_[sound]->HasData();
}

void SoundManager::PlayMenuSample(const SampleBuffer& sample, float volume, float pan, float pitch)
{
    if (SoundOn())
    {
        // Menu samples play 1.6 times louder than asked, on a voice the sampler picks.
        engineSampler_.PlaySampleBuffer(sample, volume * kMenuSampleBoost, pan, pitch,
                                        Sampler::kPickVoice);
    }
}

void SoundManager::PlayMenuSound(uint32_t button, bool highlighted)
{
    if (!SoundOn() || button >= MenuSoundTable::kButtonCount)
    {
        return;
    }
    const ButtonSoundEntry& entry = menuSounds_.buttons[button];
    const ButtonSound& sound = highlighted ? entry.highlighted : entry.pressed;
    // Sound id 0 marks a button without a sound for that state; the pan is always centred.
    if (sound.sound != 0 && HasMenuSample(sound.sound))
    {
        PlayMenuSample(*menuSamples_[sound.sound], sound.volume, 0.0f, sound.pitch);
    }
}
