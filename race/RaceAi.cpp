/*
 * Loads a circuit's racing line into the race object from the data archive and derives the grip
 * offset from the grip factor of the line just loaded. It tries a .wgf file whose number depends
 * on the difficulty first, then a .weg file for the class.
 */
#include "race/RaceAi.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/archive/DAFile.h"
#include "core/util/Message.h"
#include "race/CurrentRace.h"
#include "race/RacingLineFile.h"

namespace
{
// The one circuit whose line file holds a trackside camera a metre too low.
constexpr CircuitId kLowCameraCircuit = CircuitId::Sentul;
constexpr size_t kLowCamera = 19;
constexpr float kLowCameraRaise = 1.0f;
constexpr uint32_t kOwnLinesDifficulty = 2;
constexpr uint32_t kOwnLinesOffset = 3;

// Maps grip factors on either side of 1.0 to a signed offset: 1.2 gives 0.1, and 0.8 gives (1.25 -
// 1) x -0.5 = -0.125.
float GripOffset(float gripFactor)
{
    return gripFactor >= 1.0f ? (gripFactor - 1.0f) * 0.5f : (1.0f / gripFactor - 1.0f) * -0.5f;
}
}  // namespace

bool RaceAi::LoadRacingLine(CprArchive* dataArchive, CurrentRace& race, StandingsHeadRecord& head)
{
    // Classes above 2 are clamped, so an index of 3 becomes 2, and the clamped class replaces the
    // race's own.
    const uint32_t bikeClass = std::min<uint32_t>(ToIndex(race.bikeClass) & 3, 2);
    race.bikeClass = static_cast<BikeClass>(bikeClass);
    const uint32_t fileNumber =
        bikeClass + (race.difficulty == kOwnLinesDifficulty ? kOwnLinesOffset : 0);
    const std::string circuit(race.circuitName);
    const std::string names[] = {
        "Streckendaten/" + circuit + std::to_string(fileNumber) + ".wgf",
        "Streckendaten/" + circuit + "/" + circuit + std::to_string(bikeClass) + ".weg"};

    const auto line = std::make_unique<RacingLine>();
    StandingsHeadRecord lineHead;
    // Decoding goes into a scratch line and head and stops at the first usable file, so a failed
    // load leaves this object untouched.
    const bool found = std::any_of(
        std::begin(names), std::end(names),
        [&](const std::string& name)
        {
            const std::optional<std::vector<uint8_t>> bytes = ReadWholeIfPresent(dataArchive, name);
            return bytes && DecodeRacingLineFile(*bytes, *line, lineHead) &&
                   IsUsableRacingLine(*line, lineHead);
        });
    if (!found)
    {
        // A circuit the race cannot be ridden on: the player is told, not just sent back.
        ShowMessage("DAFile -> Unable to open " + names[0]);
        return false;
    }
    static_cast<RacingLine&>(*this) = *line;
    head = lineHead;
    if (race.circuitIndex == kLowCameraCircuit)
    {
        // The raise comes after the copy, so each load lifts the file's value exactly once.
        tvCameras[kLowCamera].y += kLowCameraRaise;
    }
    gripOffset = GripOffset(gripFactor);
    return true;
}
