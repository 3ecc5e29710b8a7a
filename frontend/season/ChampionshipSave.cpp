/*
 * Reads and writes championship save files. Saving encodes g_menuState and the local player's bike
 * set-up behind a head that holds the record size and the version, and hands the bytes to
 * files::ReplaceAtomically. Loading reads no more than the longest form's bytes and checks the
 * head against the two accepted size and version pairs. It then lays the saved record over a copy
 * of this machine's settings, puts this machine's own byte ranges back, and rejects any record
 * with a value out of range. Only after all of that does it apply the settings and load the set-up
 * stream.
 */
#include "frontend/season/ChampionshipSave.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/settings/MenuStateChecks.h"
#include "core/files/FileSystem.h"
#include "core/util/LittleEndian.h"
#include "frontend/settings/MenuStateFile.h"
#include "race/RaceContext.h"
#include "setup/SetupStream.h"

namespace
{
constexpr uint32_t kCurrentVersion = 2;
constexpr uint32_t kOlderVersion = 1;
constexpr size_t kSizeField = 0;
constexpr size_t kVersionField = 4;

// Bytes that belong to this machine rather than to the championship: {offset, length}. The
// language is the one this machine's menu archives are in.
constexpr std::array<std::pair<size_t, size_t>, 9> kMachineBytes = {{
    {MenuState::kLanguageOffset, 4},
    {MenuState::kIntroOffset, 1},
    {MenuState::kVolumeOffset, 4},
    {MenuState::kMenuMusicOffOffset, 1},
    {MenuState::kRaceMusicOffOffset, 1},
    {MenuState::kViewDistanceOffset, 4},
    {MenuState::kModelDetailOffset, 1},
    {MenuState::kControlDeviceOffset, 4},
    {MenuState::kControlMapOffset, 9},  // the keys; the sensitivities come with the save
}};

std::optional<size_t> RecordSizeOfHead(std::span<const uint8_t> bytes)
{
    // Eight bytes or fewer cannot hold both head fields, so no size can be read from them.
    if (bytes.size() <= kVersionField + 4)
    {
        return std::nullopt;
    }
    const uint32_t size = LoadLe32(&bytes[kSizeField]);
    const uint32_t version = LoadLe32(&bytes[kVersionField]);
    // Only the exact pairs are accepted: the current size with version 2, or the older size with
    // version 1. The current size with version 1 gives nothing.
    if (size == MenuState::kSize && version == kCurrentVersion)
    {
        return MenuState::kSize;
    }
    if (size == MenuState::kOldSize && version == kOlderVersion)
    {
        return MenuState::kOldSize;
    }
    return std::nullopt;
}

void KeepMachineBytes(MenuState& settings, const MenuState& machine)
{
    for (const auto& [offset, length] : kMachineBytes)
    {
        // Each listed range is copied byte for byte from the machine's record over the save's, at
        // the same offset.
        std::copy_n(machine.Bytes().begin() + offset, length, settings.Bytes().begin() + offset);
    }
}

bool IsWithinRanges(const MenuState& settings)
{
    // A value counts as in range when ReplaceOutOfRangeValues leaves the copy unchanged. The test
    // depends only on that equality.
    MenuState checked = settings;
    ReplaceOutOfRangeValues(checked);
    return checked == settings;
}

std::optional<std::vector<uint8_t>> ReadSavePrefix(std::string_view path)
{
    files::File file(path, files::File::Mode::Read);
    if (!file)
    {
        return std::nullopt;
    }
    // Bytes after the set-up stream are not read, however long the file.
    constexpr size_t kLongest = kChampionshipSaveHeadSize + MenuState::kSize + kSetupStreamSize;
    // A file shorter than the longest form yields fewer bytes, and reading fewer than asked
    // shrinks the vector. DecodeChampionshipSave then rejects a prefix that is too short.
    std::vector<uint8_t> bytes(std::min<uint64_t>(file.Size(), kLongest));
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}
}  // namespace

std::vector<uint8_t> EncodeChampionshipSave(const MenuState& settings, const BikeSetup& setup)
{
    // The buffer is zero-filled, so the unread part of the head is written as zeros.
    std::vector<uint8_t> bytes(kChampionshipSaveHeadSize + MenuState::kSize + kSetupStreamSize, 0);
    StoreLe32(&bytes[kSizeField], MenuState::kSize);
    StoreLe32(&bytes[kVersionField], kCurrentVersion);
    const auto record = bytes.begin() + kChampionshipSaveHeadSize;
    std::ranges::copy(settings.Bytes(), record);
    std::ranges::copy(StoreSetupStream(setup), record + MenuState::kSize);
    return bytes;
}

std::optional<ChampionshipSaveContents> DecodeChampionshipSave(std::span<const uint8_t> bytes,
                                                               const MenuState& machine)
{
    const std::optional<size_t> recordSize = RecordSizeOfHead(bytes);
    // The length needed follows the form the head names. An older save needs only 520 + 5348 + 67
    // bytes.
    if (!recordSize || bytes.size() < kChampionshipSaveHeadSize + *recordSize + kSetupStreamSize)
    {
        return std::nullopt;
    }
    // The record starts as the machine's settings, so bytes past an older, shorter record keep
    // this machine's values.
    ChampionshipSaveContents contents{.settings = machine, .setupStream = {}};
    MenuState& settings = contents.settings;
    std::copy_n(bytes.begin() + kChampionshipSaveHeadSize, *recordSize, settings.Bytes().begin());
    if (*recordSize == MenuState::kOldSize)
    {
        // The controls are rebuilt before the machine bytes are put back, so the kept control
        // ranges override what this step sets.
        settings.SetControls(ControlsOfOlderRecord(settings));
    }
    KeepMachineBytes(settings, machine);
    if (!IsWithinRanges(settings))
    {
        return std::nullopt;
    }
    // The stream points into the caller's bytes, which must outlive the contents.
    contents.setupStream = bytes.subspan(kChampionshipSaveHeadSize + *recordSize, kSetupStreamSize);
    return contents;
}

bool SaveChampionship(std::string_view path)
{
    const uint32_t rider = g_playerRider;
    // A player rider out of range returns false without touching the file.
    if (rider >= kRiderCount)
    {
        return false;
    }
    return files::ReplaceAtomically(path,
                                    EncodeChampionshipSave(g_menuState, g_bikes[rider].setup));
}

bool LoadChampionship(std::string_view path)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadSavePrefix(path);
    if (!bytes)
    {
        return false;
    }
    const std::optional<ChampionshipSaveContents> contents =
        DecodeChampionshipSave(*bytes, g_menuState);
    if (!contents)
    {
        return false;
    }
    // The settings are applied before the set-up is loaded, and the result returned is that of the
    // set-up load.
    g_menuState = contents->settings;
    ApplyMenuState();
    return LoadSetupStream(contents->setupStream, g_bikes[g_playerRider].setup);
}
