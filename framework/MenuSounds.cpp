/*
 * Plays the menus' sounds: button sounds go through the sound manager's menu-sound table, and the
 * refusal beep is a WAVE image built in memory, loaded into a sample buffer once and played
 * through the manager.
 */
#include "framework/MenuSounds.h"

#include <vector>

#include "core/util/LittleEndian.h"
#include "sound/SampleBuffer.h"
#include "sound/SoundManager.h"
#include "toolkit/Gadget.h"

namespace
{
constexpr uint32_t kBeepRate = 22050;
constexpr uint32_t kBeepSamples = kBeepRate / 8;
// Integer steps: 22050 / 880 = 25, halved to 12 samples, so a full cycle of 24 samples sounds near
// 919 Hz; the eighth second is 2756 samples.
constexpr uint32_t kBeepHalfWave = kBeepRate / 880 / 2;
constexpr int32_t kBeepLoudness = 9000;
constexpr size_t kWaveHeadSize = 44;

// An eighth of a second of a square wave at 880 Hz that fades out, in the canonical WAVE
// layout the sample buffers read.
std::vector<uint8_t> BeepImage()
{
    std::vector<uint8_t> image(kWaveHeadSize + 2 * kBeepSamples);
    uint8_t* head = image.data();
    const auto tag = [](uint8_t* at, const char* text)
    {
        for (int i = 0; i < 4; ++i)
        {
            at[i] = static_cast<uint8_t>(text[i]);
        }
    };
    tag(head, "RIFF");
    // Counts every byte after its first 8: 44 + 2 × 2756 - 8 = 5548.
    StoreLe32(head + 4, static_cast<uint32_t>(image.size() - 8));
    tag(head + 8, "WAVE");
    tag(head + 12, "fmt ");
    StoreLe32(head + 16, 16);
    StoreLe16(head + 20, 1);  // PCM
    StoreLe16(head + 22, 1);  // mono
    StoreLe32(head + 24, kBeepRate);
    StoreLe32(head + 28, 2 * kBeepRate);
    StoreLe16(head + 32, 2);
    StoreLe16(head + 34, 16);
    tag(head + 36, "data");
    StoreLe32(head + 40, 2 * kBeepSamples);
    for (uint32_t i = 0; i < kBeepSamples; ++i)
    {
        // Fades linearly from 9000 at the first sample to 3 at the last (9000 × 1 / 2756).
        const int32_t level = kBeepLoudness * static_cast<int32_t>(kBeepSamples - i) /
                              static_cast<int32_t>(kBeepSamples);
        const int32_t value = (i / kBeepHalfWave) % 2 == 0 ? level : -level;
        // A negative level cast to uint16 keeps its two's-complement bits, which read back as a
        // signed 16-bit sample.
        StoreLe16(head + kWaveHeadSize + 2 * i, static_cast<uint16_t>(value));
    }
    return image;
}

const SampleBuffer& BeepSample()
{
    // Built on the first beep, then reused.
    static const SampleBuffer beep = []
    {
        SampleBuffer sample;
        sample.LoadFromMemory(BeepImage());
        return sample;
    }();
    return beep;
}
}  // namespace

void PlayMenuSound(uint32_t event, int32_t variant)
{
    g_soundManager.PlayMenuSound(event, variant != 0);
}

void PlayGadgetSound(const Gadget& gadget, int32_t variant)
{
    PlayMenuSound(gadget.soundEvent, variant);
}

void PlayRefusalBeep()
{
    g_soundManager.PlayMenuSample(BeepSample(), 1.0f, 0.0f, static_cast<float>(kBeepRate));
}
