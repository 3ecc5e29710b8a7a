/*
 * Loads, saves and applies the menu settings record kept in menustate.dat. LoadMenuState reads the
 * file into the global record, falling back to a default MenuState. It then calls ApplyMenuState,
 * which corrects the record and copies its language, rider, circuit, class and mode into the
 * globals. A file of the older size fills the front of a default record, and its controls are
 * rebuilt by ControlsOfOlderRecord.
 */
#include "frontend/settings/MenuStateFile.h"

#include <optional>
#include <string_view>

#include "app/archive/ArchiveSet.h"
#include "app/game/CurrentRace.h"
#include "app/settings/MenuStateChecks.h"
#include "core/files/FileSystem.h"
#include "race/RaceContext.h"

namespace
{
constexpr std::string_view kSettingsFileName = "menustate.dat";
constexpr uint32_t kKeyboardDevice = 1;
constexpr uint8_t kClutchOnZAxis = 8;

std::optional<MenuState> ReadSettingsFile()
{
    files::File file(kSettingsFileName, files::File::Mode::Read);
    if (!file)
    {
        return std::nullopt;
    }
    const uint64_t length = file.Size();
    // Only the current or older record size is accepted. Any other length, like a missing file or
    // a short read, yields the defaults.
    if (length != MenuState::kSize && length != MenuState::kOldSize)
    {
        return std::nullopt;
    }
    MenuState state;
    if (file.Read(state.Bytes().data(), length) != length)
    {
        return std::nullopt;
    }
    if (length == MenuState::kOldSize)
    {
        state.SetControls(ControlsOfOlderRecord(state));
    }
    return state;
}
}  // namespace

// The older record kept eight keys of its own and nothing of the joystick: a keyboard player
// keeps the keys, a joystick player gets the stick's standard buttons and axes.
ControlMap ControlsOfOlderRecord(const MenuState& state)
{
    // Any device other than the keyboard gets the fixed map below, so only a keyboard player keeps
    // the stored keys.
    if (state.U32At(MenuState::kControlDeviceOffset) != kKeyboardDevice)
    {
        return {.throttle = 7,
                .brake = 6,
                .left = 5,
                .right = 4,
                .clutchSelector = kClutchOnZAxis,
                .shiftUp = 0,
                .shiftDown = 2,
                .wheelie = 1,
                .lookBack = 3,
                .throttleSensitivity = 0x64,
                .brakeSensitivity = 0x64,
                .steeringSensitivity = 0x50};
    }
    // The eight old key bytes map in order to throttle, brake, left, right, shift up, shift down,
    // wheelie and look back.
    const auto key = [&state](size_t index)
    { return state.U8At(MenuState::kOldControlKeysOffset + index); };
    return {.throttle = key(0),
            .brake = key(1),
            .left = key(2),
            .right = key(3),
            .clutchSelector = kClutchOnZAxis,
            .shiftUp = key(4),
            .shiftDown = key(5),
            .wheelie = key(6),
            .lookBack = key(7),
            .throttleSensitivity = 0x32,
            .brakeSensitivity = 0x64,
            .steeringSensitivity = 0x50};
}

void LoadMenuState()
{
    g_menuState = ReadSettingsFile().value_or(MenuState());
    // Each load starts at session 0 with the time limit off, so StartWeekendSession then begins a
    // fresh weekend.
    g_menuState.SetU32At(MenuState::kSessionOffset, 0);
    g_menuState.SetU8At(MenuState::kTimeLimitOnOffset, 0);
    ApplyMenuState();
}

bool SaveMenuState()
{
    return files::ReplaceAtomically(kSettingsFileName, g_menuState.Bytes());
}

void ApplyMenuState()
{
    // Corrections run before any global is read from the record.
    ReplaceOutOfRangeValues(g_menuState);
    g_menuState.FitDefaultPlayerName();
    g_language = static_cast<Language>(g_menuState.U32At(MenuState::kLanguageOffset));
    g_playerRider = g_menuState.U32At(MenuState::kPlayerRiderOffset);
    g_circuitIndex = static_cast<CircuitId>(g_menuState.U32At(MenuState::kCircuitOffset));
    g_bikeClass = static_cast<BikeClass>(g_menuState.U32At(MenuState::kBikeClassOffset));
    g_gameMode = static_cast<GameMode>(g_menuState.U32At(MenuState::kGameModeOffset));
    // Bike setups are loaded for the class just assigned, so this call must follow that
    // assignment.
    g_raceContext.LoadClassBikeSetups(g_archiveMenu, g_bikeClass);
}
