/*
 * Drives a SoundManager on a scripted platform and checks two things: what it decides for each
 * rider, and the PCM blocks the platform captures. The fixture resets the shared globals (config,
 * menu state, bike class, sound switch) and writes a ramp bank as the bank file, so each test
 * starts from the same state. Race tests call StartOutput, then LoadRaceSounds, then post a
 * RaceSoundFrame with UpdateEngineSounds, then pump MixBuffer until enough blocks exist.
 * ExpectedLoop0 and ExpectedRamp work out the engine step and the sampler's output separately, so
 * a block can be compared value for value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "app/config/ConfigFile.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "kit/sound/SoundBankWriter.h"
#include "kit/sound/WaveWriter.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "sound/PcmOutputNode.h"
#include "sound/SoundManager.h"
#include "sound/SoundTables.h"
#include "sound/TrackFileCd.h"
#include "tests/support/TestDirectory.h"

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// The ramp has 9000 samples whose values 0 to 8999 all fit in int16_t, so every output value shows
// the read position it came from.
constexpr int kRampLength = 9000;

// Copies the bytes unchanged into a std::string, the form TestDirectory::WriteFile takes.
std::string AsString(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// A bank whose loop 0 is a ramp (sample i has the value i), so that the output shows the
// voice's position, step and gains frame by frame.
kit::SoundBankContent RampBank()
{
    kit::SoundBankContent bank;
    constexpr float kPositions[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    constexpr float kVolumes[] = {70.0f, 85.0f, 90.0f, 75.0f, 40.0f, 10.0f};
    for (size_t i = 0; i < 6; ++i)
    {
        // The same six points fill both halves of the twelve-entry curve tables.
        bank.loopCurvePos[i] = bank.loopCurvePos[6 + i] = kPositions[i];
        bank.loopCurveVol[i] = bank.loopCurveVol[6 + i] = kVolumes[i];
    }
    // Loop 0 covers 1000 to 11000 rpm and pitches 9000 to 24000, and loop 1 covers 12000 to 16000
    // rpm; the last two ranges stay empty. A speed of 5000 rpm falls only inside loop 0's range.
    bank.loopRpmRange = {{{1000.0f, 11000.0f}, {12000.0f, 16000.0f}, {}, {}}};
    bank.loopPitchRange = {{{9000.0f, 24000.0f}, {16000.0f, 34000.0f}, {}, {}}};
    std::vector<int16_t> ramp(kRampLength);
    for (int i = 0; i < kRampLength; ++i)
    {
        ramp[i] = static_cast<int16_t>(i);
    }
    // Loop 1 is 5000 samples of 100, the count the bank-entry test checks after LoadRaceSounds.
    bank.engineLoops = {ramp, std::vector<int16_t>(5000, 100), std::vector<int16_t>(100, 1),
                        std::vector<int16_t>(100, 1)};
    bank.eventPitch.assign(9, 22050.0f);
    for (int i = 0; i < 9; ++i)
    {
        // There are nine event sounds, each of value 50: event 1 holds 32000 samples, event 4
        // holds 52000 and the others hold 2000.
        bank.eventSounds.emplace_back(i == 1 ? 32000 : i == 4 ? 52000 : 2000, int16_t{50});
    }
    return bank;
}

// A fresh manager on the scripted machine, with the bank and the menu sounds as plain files.
class SoundManagerTest : public testing::Test
{
protected:
    SoundManagerTest()
    {
        // The globals are reset here because tests change them (sound off, volume, slot count),
        // and all tests run in one process.
        g_config = ConfigBlock();
        g_config.SetI32At(ConfigBlock::kEngineVoiceIndexOffset, 1);  // 8 engine slots
        g_menuState = MenuState();
        g_archiveMenu = nullptr;
        g_bikeClass = BikeClass::Class125;
        g_soundEnabled = true;
        // The bank is built at 22050 Hz and stored under the 125 name, which matches g_bikeClass
        // above.
        directory_.WriteFile("Sound/125.std", AsString(kit::BuildSoundBank(RampBank(), 22050)));
    }
    // Restores the sound switch that some tests turn off, so the tests after them start with sound
    // on.
    ~SoundManagerTest() override { g_soundEnabled = true; }

    // The output is started before the race sounds are loaded.
    void StartRace()
    {
        ASSERT_TRUE(manager_->StartOutput());
        manager_->LoadRaceSounds();
    }

    // Mixes until the output has produced `blocks` buffers in all.
    void Mix(size_t blocks)
    {
        // The count is the total on the newest capture, not the number added by this call, so
        // Mix(3) after Mix(3) mixes nothing. A failed MixBuffer ends the helper through ASSERT.
        while (platform_.AudioCaptures().back().buffers.size() < blocks)
        {
            ASSERT_TRUE(manager_->Output().MixBuffer());
        }
    }

    // Each block holds left and right values interleaved; at() fails on a block not yet mixed.
    const std::vector<int16_t>& Block(size_t index) const
    {
        return platform_.AudioCaptures().back().buffers.at(index);
    }

    TestDirectory directory_;
    ScriptedPlatform platform_;
    ScopedPlatform scope_{platform_};
    std::unique_ptr<SoundManager> manager_ = std::make_unique<SoundManager>();
};

// Position and view position are the same, and 5000 rpm gives loop 0 a t of 0.4, which is exactly
// breakpoint 2.
RiderSoundInput RiderAt(float x, float z)
{
    RiderSoundInput rider;
    rider.position = {x, 0.0f, z};
    rider.viewPosition = {x, 0.0f, z};
    rider.engineRpm = 5000.0f;
    rider.gear = 1;
    return rider;
}

RaceSoundFrame FrameOf(const std::vector<RiderSoundInput>& riders, uint32_t clockMs)
{
    RaceSoundFrame frame;
    frame.riders = riders;
    frame.cameraMode = 2;
    frame.raceClockMs = clockMs;
    return frame;
}

// The engine step's arithmetic for loop 0 of one rider, written out from the rules it follows.
struct ExpectedVoice
{
    float pitch;
    float volume;
    float pan;
};

ExpectedVoice ExpectedLoop0(const RiderSoundInput& rider, float heading, bool viewed,
                            float riderOffset)
{
    const SoundVector& p = rider.viewPosition;
    // d is the rider's distance and a = 20/(d+1) its attenuation. For example, (10,0,30) gives d =
    // sqrt(1000) ≈ 31.6 and a ≈ 0.613.
    const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const float a = 20.0f / (d + 1.0f);
    // The factor 0.99999 keeps asin's argument below 1 when the rider is straight to the side. The
    // result maps -90..90 degrees to a pan of -1..1, so (10,0,30) gives about 0.205.
    const float pan = std::asin(0.99999f * p.x / d) * 2.0f / kPi;
    // f and g are the velocity along and across the heading. b1 is the bearing of the velocity and
    // b2 the rider's bearing from the listener. Each gets pi added when its denominator is
    // negative, and is set to pi/2 when that denominator is near zero.
    const float f = rider.velocity.z * std::cos(heading) - rider.velocity.x * std::sin(heading);
    const float g = rider.velocity.x * std::cos(heading) + rider.velocity.z * std::sin(heading);
    float b1 = std::fabs(f) <= 0.001f ? kPi / 2.0f : std::atan(g / f);
    b1 += f < 0.0f ? kPi : 0.0f;
    float b2 = std::fabs(p.z) <= 0.001f ? kPi / 2.0f : std::atan(p.x / p.z);
    b2 += p.z < 0.0f ? kPi : 0.0f;
    // gap is wrapped into -pi..pi. k then runs from -1 (moving straight away) to 1 (moving
    // straight at the listener), and a negative k is scaled by 0.15, so moving away lowers the
    // pitch far less than approaching raises it.
    float gap = b2 - b1;
    gap += gap > kPi ? -2.0f * kPi : gap < -kPi ? 2.0f * kPi : 0.0f;
    float k = std::fabs(gap) * 2.0f / kPi - 1.0f;
    k *= k < 0.0f ? 0.15f : 1.0f;
    // For example, velocity (0,0,-20) at (10,0,30) gives b1 = pi, b2 ≈ 0.322, gap ≈ -2.82 and k ≈
    // 0.795, so doppler ≈ 2.5 × 0.795 × 400 ≈ 795.
    const float doppler =
        2.5f * k * (rider.velocity.x * rider.velocity.x + rider.velocity.z * rider.velocity.z);
    const float t = (rider.engineRpm - 1000.0f) / 10000.0f;  // the ramp bank's loop 0 range
    const float curve = 90.0f * 0.3f * 0.01f;                // t = 0.4 sits on breakpoint 2
    // Throttle above 0.1 raises the volume: a throttle of 0.5 gives 0.7 × 0.675 = 0.4725, and
    // anything lower gives 0.35.
    const float volume =
        rider.throttle > 0.1f ? 0.7f * (0.5f + 0.35f * rider.throttle) : 0.7f * 0.5f;
    // At t = 0.4 the pitch is 9000 + 0.4 × 15000 = 15000 Hz before doppler, clamped to
    // 2000..44100.
    float pitch = std::clamp(9000.0f + t * 15000.0f, 2000.0f, 44100.0f) + doppler;
    pitch += viewed ? 0.0f : riderOffset * 0.5f;
    // Pitch has a floor of 100 and volume is clamped to 0..1, the same limits the engine step is
    // expected to apply.
    return {std::max(pitch, 100.0f), std::clamp(curve * volume * a, 0.0f, 1.0f), pan};
}

// The sampler's mix of the ramp from its start at the voice's step and gains, as 16-bit output.
std::vector<int16_t> ExpectedRamp(const ExpectedVoice& voice, uint32_t frames, float gain)
{
    // The step is pitch/22050 in 8.8 fixed point. For example, 15795 Hz gives 183.4, rounded to
    // 183, so frame f reads ramp index (f × 183) >> 8, which is also the sample's value.
    const auto step = static_cast<uint32_t>(std::nearbyint(voice.pitch / 22050.0f * 256.0f));
    // The pan law is linear: pan 0 puts half the gain on each side, and pan -1 puts it all on the
    // left.
    const float left = (0.5f - 0.5f * voice.pan) * voice.volume * gain;
    const float right = (0.5f + 0.5f * voice.pan) * voice.volume * gain;
    std::vector<int16_t> pcm;
    for (uint32_t f = 0; f < frames; ++f)
    {
        const auto sample = static_cast<float>((f * step) >> 8);
        pcm.push_back(static_cast<int16_t>(std::nearbyint(sample * left)));
        pcm.push_back(static_cast<int16_t>(std::nearbyint(sample * right)));
    }
    return pcm;
}

TEST_F(SoundManagerTest, AnApproachingRiderIsHeardWithItsPitchPanAndDopplerSampleBySample)
{
    StartRace();
    std::vector<RiderSoundInput> riders = {RiderAt(10.0f, 30.0f)};
    riders[0].velocity = {0.0f, 0.0f, -20.0f};
    riders[0].throttle = 0.5f;
    RaceSoundFrame frame = FrameOf(riders, 2000);
    manager_->UpdateEngineSounds(frame);

    const ExpectedVoice expected = ExpectedLoop0(riders[0], 0.0f, true, 0.0f);
    const RiderSoundResult& result = manager_->Engines().RiderResult(0);
    EXPECT_EQ(result.soundSlot, 0);
    EXPECT_FLOAT_EQ(result.soundPan, expected.pan);
    // The attenuation uses the distance sqrt(10² + 30²) = sqrt(1000).
    EXPECT_FLOAT_EQ(result.soundAttenuation, 20.0f / (std::sqrt(1000.0f) + 1.0f));
    EXPECT_GT(result.soundPitchOffset, 700.0f);  // coming nearer: higher

    Mix(3);
    EXPECT_EQ(Block(0), std::vector<int16_t>(512, 0));  // before the events are due
    // The voice is heard from the second block, starting at ramp index 0 with output gain 0.7.
    EXPECT_EQ(Block(1), ExpectedRamp(expected, 256, 0.7f));
}

TEST_F(SoundManagerTest, ARiderGoingAwayDropsALittleAndOthersAreTunedApart)
{
    StartRace();
    std::vector<RiderSoundInput> riders = {RiderAt(-5.0f, 40.0f), RiderAt(0.0f, 200.0f)};
    riders[0].velocity = {0.0f, 0.0f, 15.0f};
    riders[1].inactive = true;  // only followed by the camera
    RaceSoundFrame frame = FrameOf(riders, 2000);
    // With rider 1 viewed, rider 0 is not, so its expected pitch carries half of
    // kRiderPitchOffset[0].
    frame.viewedRider = 1;
    manager_->UpdateEngineSounds(frame);

    const ExpectedVoice expected = ExpectedLoop0(riders[0], 0.0f, false, kRiderPitchOffset[0]);
    // Moving away from (-5,40) at 15 along z gives b1 = 0, b2 ≈ -0.124 and k ≈ -0.92, scaled to
    // -0.138, so doppler ≈ -78. The lower bound is the largest drop a speed of 15 can give.
    EXPECT_LT(manager_->Engines().RiderResult(0).soundPitchOffset, 0.0f);
    EXPECT_GT(manager_->Engines().RiderResult(0).soundPitchOffset, -0.15f * 2.5f * 225.0f - 1.0f);
    EXPECT_LT(manager_->Engines().RiderResult(0).soundPan, 0.0f);  // on the left
    Mix(3);
    EXPECT_EQ(Block(1), ExpectedRamp(expected, 256, 0.7f));
}

TEST_F(SoundManagerTest, TenRidersShareEightSlotsByDistance)
{
    StartRace();
    std::vector<RiderSoundInput> riders;
    for (int i = 0; i < 10; ++i)
    {
        riders.push_back(RiderAt(0.0f, 10.0f * static_cast<float>(10 - i)));  // rider 9 nearest
    }
    manager_->UpdateEngineSounds(FrameOf(riders, 2000));
    for (int rider = 0; rider < 10; ++rider)
    {
        // Nearest first takes the lowest free slot: rider 9 slot 0 ... rider 2 slot 7.
        EXPECT_EQ(manager_->Engines().RiderResult(rider).soundSlot, rider >= 2 ? 9 - rider : -1)
            << rider;
    }

    // Rider 9 leaves the race, rider 0 comes nearest: 9's slot is given up and taken by the
    // nearest rider without one; rider 2 falls back and its slot goes silent.
    riders[9].inactive = true;
    // Rider 0 is now nearest at z = 1 and rider 2 farthest at 500, which leaves rider 1 at z = 90
    // as the nearest rider without a slot.
    riders[0].position.z = 1.0f;
    riders[2].position.z = 500.0f;
    manager_->UpdateEngineSounds(FrameOf(riders, 2040));
    EXPECT_EQ(manager_->Engines().RiderResult(9).soundSlot, -1);
    EXPECT_EQ(manager_->Engines().RiderResult(2).soundSlot, -1);
    EXPECT_EQ(manager_->Engines().RiderResult(0).soundSlot, 0);
    // Rider 1 takes slot 7, which rider 2 gave up.
    EXPECT_EQ(manager_->Engines().RiderResult(1).soundSlot, 7);
    EXPECT_EQ(manager_->Engines().EngineSlotOwner(0), 0);
    EXPECT_EQ(manager_->Engines().EngineSlotOwner(7), 1);
    // Every slot is still owned after the exchange.
    for (int slot = 0; slot < 8; ++slot)
    {
        EXPECT_NE(manager_->Engines().EngineSlotOwner(slot), -1) << slot;
    }
}

TEST_F(SoundManagerTest, ASlotGivenUpGoesSilentInTheSameFrame)
{
    g_config.SetI32At(ConfigBlock::kEngineVoiceIndexOffset, 0);  // 4 slots
    StartRace();
    std::vector<RiderSoundInput> riders;
    for (int i = 0; i < 4; ++i)
    {
        // Four riders fill the four slots, at full throttle so the mix is clearly non-zero.
        riders.push_back(RiderAt(0.0f, 20.0f + static_cast<float>(i)));
        riders.back().throttle = 1.0f;
    }
    manager_->UpdateEngineSounds(FrameOf(riders, 2000));
    Mix(4);
    // The third block comes after the start events fall due, as in the first test.
    EXPECT_NE(Block(2), std::vector<int16_t>(512, 0));
    for (RiderSoundInput& rider : riders)
    {
        rider.inactive = true;
    }
    manager_->UpdateEngineSounds(FrameOf(riders, 2040));
    // next is counted after the update, and the block two past it is checked, the same delay after
    // which the first test's voice was heard.
    const size_t next = platform_.AudioCaptures().back().buffers.size();
    Mix(next + 3);
    EXPECT_EQ(Block(next + 2), std::vector<int16_t>(512, 0));
}

TEST_F(SoundManagerTest, AnEngineSpeedOnARangeLimitStillPlaysTheLoop)
{
    StartRace();
    // 1000 and 11000 rpm sit on loop 0's limits and must sound; 999 rpm lies below the range and
    // must leave the block silent.
    for (const float rpm : {1000.0f, 11000.0f, 999.0f})
    {
        std::vector<RiderSoundInput> riders = {RiderAt(0.0f, 5.0f)};
        riders[0].engineRpm = rpm;
        // before marks where this pass's blocks begin, because the captures add up across the
        // loop.
        const auto before = platform_.AudioCaptures().back().buffers.size();
        manager_->UpdateEngineSounds(FrameOf(riders, 2000));
        Mix(before + 3);
        const std::vector<int16_t>& block = Block(before + 2);
        const bool heard = std::any_of(block.begin(), block.end(), [](int16_t s) { return s; });
        EXPECT_EQ(heard, rpm != 999.0f) << rpm;
    }
}

TEST_F(SoundManagerTest, EffectsComeOncePerSecondPerRiderAndFourAtATime)
{
    StartRace();
    std::vector<RiderSoundInput> riders(8, RiderAt(0.0f, 10.0f));
    // at posts a frame at the given race clock, the time the effect checks compare against.
    const auto at = [&](uint32_t clockMs)
    { manager_->UpdateEngineSounds(FrameOf(riders, clockMs)); };
    Sampler& effects = manager_->EffectSampler();

    at(500);  // the ring starts young: nothing in the race's first second
    manager_->PlayCollisionSound(1);
    EXPECT_FALSE(manager_->Effects().IsRiderEffectRecent(1));

    at(1500);
    manager_->PlayCollisionSound(1);  // voice 4
    EXPECT_TRUE(manager_->Effects().IsRiderEffectRecent(1));
    at(1600);
    manager_->PlayCollisionSound(2);  // voice 5
    EXPECT_TRUE(effects.IsVoiceActive(5));
    at(1700);
    manager_->PlayImpactSound(2);  // the same rider within a second: dropped
    EXPECT_FALSE(effects.IsVoiceActive(6));
    manager_->PlayImpactSound(3);     // voice 6
    manager_->PlayCollisionSound(4);  // voice 7
    EXPECT_TRUE(effects.IsVoiceActive(6));
    EXPECT_TRUE(effects.IsVoiceActive(7));
    at(2000);
    manager_->PlayCollisionSound(5);  // the fifth within a second: its slot is still young
    EXPECT_FALSE(manager_->Effects().IsRiderEffectRecent(5));
    // At 2600 ms the oldest of the four effects, from 1500 ms, is more than a second old, so rider
    // 5 is heard.
    at(2600);
    manager_->PlayCollisionSound(5);
    EXPECT_TRUE(manager_->Effects().IsRiderEffectRecent(5));
}

TEST_F(SoundManagerTest, WithSoundOffNothingHappens)
{
    g_soundEnabled = false;
    EXPECT_FALSE(manager_->StartOutput());
    manager_->LoadRaceSounds();
    manager_->LoadMenuSounds();
    manager_->UpdateEngineSounds(FrameOf({RiderAt(0.0f, 1.0f)}, 2000));
    manager_->PlayMenuSound(0, true);
    // No capture at all means the output never opened a device.
    EXPECT_TRUE(platform_.AudioCaptures().empty());
    EXPECT_FALSE(manager_->EngineSampler().IsConnected());
    EXPECT_EQ(manager_->MenuSounds().SoundCount(), 0u);
}

TEST_F(SoundManagerTest, AnOutputThatCannotStartSwitchesSoundOff)
{
    platform_.SetAudioDeviceAvailable(false);
    EXPECT_FALSE(manager_->StartOutput());
    // A failed start clears the global switch, so later calls do nothing, as in the previous test.
    EXPECT_FALSE(g_soundEnabled);
}

TEST_F(SoundManagerTest, SuspendAndResumeKeepTheStream)
{
    ASSERT_TRUE(manager_->StartOutput());
    // Suspending closes the current device capture.
    manager_->SuspendOutput();
    EXPECT_FALSE(platform_.AudioCaptures().back().open);
    manager_->ResumeOutput();
    // Resuming opens a second capture instead of reopening the first.
    EXPECT_EQ(platform_.AudioCaptures().size(), 2u);
    EXPECT_TRUE(manager_->Output().IsPlaying());
    EXPECT_TRUE(manager_->StopOutput());
    EXPECT_FALSE(manager_->Output().IsInitialised());
}

TEST_F(SoundManagerTest, MenuButtonsPlayTheirSounds)
{
    // Index 0 is an empty name, so a button entry that points at 0 has no sound; entry 3 names a
    // file that is never written.
    MenuSoundTable table;
    table.files = {"", "sound/hover.wav", "sound/click.wav", "sound/missing.wav"};
    // Each button has two entries of file index, pitch and volume. The calls below show the first
    // entry played for true and the second for false.
    table.buttons[7] = {{1, 22050.0f, 0.5f}, {2, 11025.0f, 1.0f}};
    table.buttons[8] = {{3, 22050.0f, 0.5f}, {0, 22050.0f, 1.0f}};
    directory_.WriteFile(SoundManager::kMenuSoundFile, AsString(BuildMenuSoundTable(table)));
    directory_.WriteFile("sound/hover.wav",
                         AsString(kit::BuildWaveImage(std::vector<int16_t>(4000, 1000), 22050)));
    directory_.WriteFile("sound/click.wav",
                         AsString(kit::BuildWaveImage(std::vector<int16_t>(4000, -800), 22050)));
    ASSERT_TRUE(manager_->StartOutput());
    manager_->LoadMenuSounds();
    ASSERT_EQ(manager_->MenuSounds().SoundCount(), 3u);
    EXPECT_TRUE(manager_->HasMenuSample(1));
    EXPECT_FALSE(manager_->HasMenuSample(3));

    manager_->PlayMenuSound(8, true);   // its file is missing: nothing
    manager_->PlayMenuSound(8, false);  // no sound
    // Menu sounds play on the engine sampler, and its voice 0 stays idle after these two calls.
    EXPECT_FALSE(manager_->EngineSampler().IsVoiceActive(0));
    manager_->PlayMenuSound(7, true);
    Mix(3);
    // 1000 x 0.5 x 1.6 (menu boost) x 0.7 (volume) x 0.5 (centre) on each side.
    EXPECT_EQ(Block(1)[0], 280);
    EXPECT_EQ(Block(1)[1], 280);
    // The second entry of button 7 is the click, at 11025 Hz and volume 1.0.
    manager_->PlayMenuSound(7, false);
    Mix(5);
    // Both sounds now: 280 - 448 = -168, which the output writes as its ones' complement.
    const float sum = 1000.0f * (0.5f * (0.5f * 1.6f) * 0.7f) + -800.0f * (0.5f * 1.6f * 0.7f);
    std::vector<int16_t> expected(1);
    ConvertToPcm16(std::vector<float>{sum}, expected);
    EXPECT_EQ(Block(4)[0], expected[0]);
    EXPECT_EQ(expected[0], -169);

    // Releasing the menu sounds disconnects the sampler and drops the samples.
    manager_->ReleaseMenuSounds();
    EXPECT_FALSE(manager_->EngineSampler().IsConnected());
    EXPECT_FALSE(manager_->HasMenuSample(1));
}

// The music from the track files and the menu sounds come out of the one output together, each
// at the settings' volume.
TEST_F(SoundManagerTest, MusicAndMenuSoundsShareTheOneOutputAtTheSettingsVolume)
{
    MenuSoundTable table;
    table.files = {"", "sound/click.wav"};
    // Button 3's first entry plays the click at full volume; its second entry has no sound.
    table.buttons[3] = {{1, 22050.0f, 1.0f}, {0, 22050.0f, 1.0f}};
    directory_.WriteFile(SoundManager::kMenuSoundFile, AsString(BuildMenuSoundTable(table)));
    directory_.WriteFile("sound/click.wav",
                         AsString(kit::BuildWaveImage(std::vector<int16_t>(20000, 1000), 22050)));
    // Values of 4000, written as a two-channel wave at the drive's rate.
    directory_.WriteFile("cdaudio/track02.wav",
                         AsString(kit::BuildWaveImage(std::vector<int16_t>(2 * 44100, 4000),
                                                      TrackFileCd::kSampleRate, 2)));
    // A settings volume of 0.5 halves the music: 4000 becomes 2000.
    g_menuState.SetF32At(MenuState::kVolumeOffset, 0.5f);
    ASSERT_TRUE(manager_->StartOutput());
    manager_->LoadMenuSounds();
    TrackFileCd drive("cdaudio", manager_->Music());
    ASSERT_TRUE(drive.Open() && drive.SetTrackTimeFormat());
    // Plays track 2 from its start to one second in.
    ASSERT_TRUE(drive.Play({2, 0, 0, 0}, {2, 0, 1, 0}));

    // The first block is mixed before the click is posted.
    Mix(1);
    manager_->PlayMenuSound(3, true);
    Mix(3);
    EXPECT_EQ(Block(0)[0], 2000);        // the music at half volume
    EXPECT_EQ(Block(2)[0], 2000 + 280);  // and the click: 1000 x 1.6 x 0.5 x 0.7 x 0.5 (centre)
    g_menuState.SetF32At(MenuState::kVolumeOffset, 1.0f);
    // ApplyVolume passes the new setting to the music at once.
    manager_->ApplyVolume();
    Mix(5);
    // The music follows at once; a playing sound keeps its gains until its next event.
    EXPECT_EQ(Block(4)[1], 4000 + 280);
    // There is still a single capture: changing the volume does not restart the device.
    EXPECT_EQ(platform_.AudioCaptures().size(), 1u);
}

// A sampler plays straight from the bank: its entries change only while their sampler is closed.
TEST_F(SoundManagerTest, BankEntriesChangeOnlyWhileTheirSamplerIsClosed)
{
    g_config.SetU8At(ConfigBlock::kSampleOptionOffset, 1);  // interpolated
    const std::vector<uint8_t> image = kit::BuildWaveImage(std::vector<int16_t>(100, 5), 22050);
    ASSERT_TRUE(manager_->StartOutput());

    ASSERT_TRUE(manager_->SetEngineLoopData(0, image));
    // With the interpolated option, engine loops are stored interleaved, while event sounds are
    // not.
    EXPECT_TRUE(manager_->Bank().engineLoops[0].IsInterleaved());
    EXPECT_EQ(manager_->Bank().engineLoops[0].GetSampleCount(), 100u);
    ASSERT_TRUE(manager_->SetEventSoundData(2, image));
    EXPECT_FALSE(manager_->Bank().eventSounds[2].IsInterleaved());
    // An index equal to the count is out of range, for both setting and freeing.
    EXPECT_FALSE(manager_->SetEngineLoopData(SoundBank::kEngineLoopCount, image));
    EXPECT_FALSE(manager_->SetEventSoundData(SoundBank::kMaxEventSounds, image));
    EXPECT_FALSE(manager_->FreeEventSound(SoundBank::kMaxEventSounds));
    // A bare RIFF tag is refused, and the entry is left empty.
    EXPECT_FALSE(manager_->SetEventSoundData(2, {'R', 'I', 'F', 'F'}));
    EXPECT_FALSE(manager_->Bank().eventSounds[2].HasData());
    ASSERT_TRUE(manager_->FreeEngineLoop(0));
    EXPECT_FALSE(manager_->Bank().engineLoops[0].HasData());

    // Once LoadRaceSounds has opened the samplers, freeing and setting are refused and the loaded
    // data stays.
    manager_->LoadRaceSounds();
    ASSERT_TRUE(manager_->Bank().engineLoops[1].HasData());
    EXPECT_FALSE(manager_->FreeEngineLoop(1));
    EXPECT_FALSE(manager_->SetEngineLoopData(1, image));
    EXPECT_FALSE(manager_->FreeEventSound(0));
    EXPECT_EQ(manager_->Bank().engineLoops[1].GetSampleCount(), 5000u);
    EXPECT_TRUE(manager_->Bank().eventSounds[0].HasData());
}

TEST_F(SoundManagerTest, ASampleRecordPlaysOnceAtFourFifthsOfItsVolume)
{
    directory_.WriteFile("sound/record.wav",
                         AsString(kit::BuildWaveImage(std::vector<int16_t>(400, 1000), 22050)));
    SampleRecord record;
    record.pitch = 22050.0f;
    record.volume = 0.5f;
    // A pan of -1 puts the whole sound on the left.
    record.pan = -1.0f;
    ASSERT_TRUE(manager_->LoadSampleFile("sound/record.wav", record.sample));
    SampleBuffer missing;
    EXPECT_FALSE(manager_->LoadSampleFile("sound/missing.wav", missing));
    EXPECT_FALSE(manager_->PlaySampleRecord(record)) << "no menu sampler yet";

    ASSERT_TRUE(manager_->StartOutput());
    manager_->LoadMenuSounds();
    ASSERT_TRUE(manager_->PlaySampleRecord(record));
    Mix(4);
    // 1000 x 0.5 x 0.8 x 0.7 (volume), all on the left.
    EXPECT_EQ(Block(1)[0], 280);
    EXPECT_EQ(Block(1)[1], 0);
    // 400 samples: over within the second block.
    EXPECT_EQ(Block(3)[0], 0);

    // With the switch off, the record is refused.
    g_soundEnabled = false;
    EXPECT_FALSE(manager_->PlaySampleRecord(record));
}

TEST(AngleBetween, WrapsTheBearingDifference)
{
    // The results stay within -pi..pi; for example, the third case's atan(2) - 1.25 pi ≈ -2.82.
    EXPECT_FLOAT_EQ(AngleBetween(1.0f, 1.0f, 0.0f, 1.0f), kPi / 4.0f);
    EXPECT_FLOAT_EQ(AngleBetween(0.0f, -1.0f, 0.0f, 1.0f), kPi);
    EXPECT_NEAR(AngleBetween(-1.0f, -0.5f, 1.0f, 1.0f), std::atan(2.0f) - 1.25f * kPi, 1e-5f);
    EXPECT_FLOAT_EQ(AngleBetween(1.0f, 0.0f, 0.0f, 1.0f), kPi / 2.0f);
}
}  // namespace
