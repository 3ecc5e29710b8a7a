/*
 * Forwards the network session's requests to the game. Clock and tick counters are relaxed atomic
 * loads and stores of values the timer thread also touches, so each read is whole but none is
 * ordered against another. The window serves the message pump and the quit flag. Race-side
 * requests (laps, retirements, line-up, state checks, results) go to race_, which is built on
 * g_net and this link. Bike set-ups are copied byte for byte between g_bikes and the session's
 * buffers.
 */
#include "program/GameNetLink.h"

#include <cstring>

#include "app/clock/RaceClock.h"
#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "frontend/settings/MenuStateFile.h"
#include "net/NetSession.h"
#include "net/NetSettings.h"
#include "platform/VirtualKeys.h"
#include "program/GameWindow.h"
#include "race/BikeRecord.h"
#include "race/RaceContext.h"

GameNetLink::GameNetLink(GameWindow& window) : window_(window), race_(g_net, *this) {}

uint32_t GameNetLink::TimerMs() const
{
    return g_timerMs.load(std::memory_order_relaxed);
}

uint32_t GameNetLink::TicksDone() const
{
    return g_ticksDone.load(std::memory_order_relaxed);
}

uint32_t GameNetLink::RaceClockMs() const
{
    return g_raceClockMs.load(std::memory_order_relaxed);
}

uint32_t GameNetLink::InputTick() const
{
    return g_inputTick.load(std::memory_order_relaxed);
}

uint32_t GameNetLink::PlayerRider() const
{
    return g_playerRider.load(std::memory_order_relaxed);
}

void GameNetLink::SetPlayerRider(uint32_t rider)
{
    g_playerRider.store(rider, std::memory_order_relaxed);
}

void GameNetLink::SetClockHold(bool held)
{
    g_clockHold.store(held, std::memory_order_relaxed);
}

void GameNetLink::PumpMessages()
{
    window_.PumpMessages();
}

bool GameNetLink::IsQuitting() const
{
    return window_.IsQuitting();
}

bool GameNetLink::TakeEscape()
{
    const bool escape = ReadKey(vk::Escape) != 0;
    // Cleared after reading, so one press of Escape is reported only once.
    ClearKey(vk::Escape);
    return escape;
}

void GameNetLink::ClearEscape()
{
    ClearKey(vk::Escape);
}

MenuState& GameNetLink::Settings()
{
    return g_menuState;
}

void GameNetLink::TakeSessionSettings(const NetSessionSettings& settings)
{
    // Stored first: the profile load below is what brings in this class's riders.
    g_bikeClass = settings.bikeClass;
    // Every machine races the session class's riders, whatever class its own menu had.
    g_raceContext.LoadRiderProfiles();
    g_difficulty = settings.Strength();
    race_.SetLaps(settings.laps);
    // The changeable and the random weather are rolled per race by the session start.
    if (settings.weather < kWeatherCount)
    {
        // Only values below kWeatherCount are taken; any other leaves g_weather as it stood.
        g_weather = static_cast<Weather>(settings.weather);
    }
}

void GameNetLink::ResetRaceClock(uint32_t ms)
{
    window_.ResetRaceClock(ms);
}

NetName GameNetLink::DefaultRiderName(uint32_t rider, BikeClass bikeClass) const
{
    return riderNames_.Of(rider, bikeClass);
}

void GameNetLink::RetireRider(uint32_t rider)
{
    race_.RetireRider(rider);
}

bool GameNetLink::IsRiderRacing(uint32_t rider) const
{
    return race_.IsRiderRacing(rider);
}

void GameNetLink::TakeLineup(const RaceLineup& lineup)
{
    race_.TakeLineup(lineup);
}

void GameNetLink::TakeBikeSetup(uint32_t rider, std::span<const uint8_t, kBikeSetupBytes> setup)
{
    static_assert(sizeof(BikeSetup) == kBikeSetupBytes);
    // The static_assert ties the span's length to BikeSetup, so the copy fills exactly the record;
    // rider must index g_bikes, and the record's raw bytes are what the machines exchange.
    std::memcpy(&g_bikes[rider].setup, setup.data(), setup.size());
}

void GameNetLink::GiveBikeSetup(uint32_t rider, std::span<uint8_t, kBikeSetupBytes> setup) const
{
    std::memcpy(setup.data(), &g_bikes[rider].setup, setup.size());
}

void GameNetLink::TakeStateCheck(const StateCheckView& check)
{
    race_.TakeStateCheck(check);
}

void GameNetLink::TakeRaceResult(const RaceResult& result)
{
    race_.TakeRaceResult(result);
}
