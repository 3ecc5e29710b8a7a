/*
 * Measures each circuit of an installed game as the game loads it and formats one text line per
 * circuit. SurveyInstallation makes the installation the working folder, opens its two archives
 * and, circuit by circuit, has LoadCircuit build a GeneratedCircuit from the archived racing line
 * and collision model. It then records the main line's length and the pit boxes, and runs three
 * headless races. The first is a full-field race for the best lap. The other two are solo flying
 * laps, one with the KeyboardRider steering and one without. FormatSurvey turns the result into
 * text.
 */
#include "kit/race/CircuitSurvey.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "content/CircuitTable.h"
#include "core/archive/CprArchive.h"
#include "core/archive/DAFile.h"
#include "frontend/season/CircuitStems.h"
#include "kit/race/CircuitGenerator.h"
#include "kit/race/HeadlessRace.h"
#include "kit/race/KeyboardRider.h"
#include "kit/world/TrackCollisionReader.h"
#include "race/CurrentRace.h"
#include "race/RaceAi.h"

namespace kit
{
namespace
{
constexpr BikeClass kSurveyClass = BikeClass::Class500;
constexpr uint32_t kNovice = 2;  // the level whose steering aid F4 switches on
constexpr uint32_t kFieldLaps = 3;
constexpr uint32_t kFlyingLap = 2;  // the first after the one from the grid
// Caps each headless run, so a rider who never finishes a lap still ends; the field race stops
// after 3 × 15000 = 45000 steps at most.
constexpr uint32_t kStepsPerLapAtMost = 10 * 60 * 25;

// Formats milliseconds as minutes, seconds and thousandths; for example 83456 gives "01:23.456".
// With no time it gives the caller's word instead.
std::string LapText(const std::optional<uint32_t>& ms, const char* without)
{
    if (!ms)
    {
        return without;
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%02u:%02u.%03u", *ms / 60000, *ms / 1000 % 60, *ms % 1000);
    return text;
}

// A negative split stands for a lap not timed and becomes nothing.
std::optional<uint32_t> LapOf(int32_t ms)
{
    return ms >= 0 ? std::optional<uint32_t>(static_cast<uint32_t>(ms)) : std::nullopt;
}

// Sums the straight steps from each node below pitLaneFirstNode to its next one. This assumes the
// main line fills nodes 0 up to the pit lane's first node and closes on itself. The total is
// rounded to whole metres.
uint32_t LineLength(const RacingLine& line)
{
    double metres = 0.0;
    for (uint16_t node = 0; node < line.pitLaneFirstNode; ++node)
    {
        const RacingLineNode& here = line.nodes[node];
        const RacingLineNode& next = line.nodes[here.next];
        metres += std::hypot(next.x - here.x, next.z - here.z);
    }
    return static_cast<uint32_t>(std::lround(metres));
}

// Counts only practice slots whose node lies in the pit-lane range [pitLaneFirstNode,
// pitLaneEndNode). With no practice slots the count is 0.
uint32_t PitBoxes(const RacingLine& line)
{
    const StartSlots& slots = line.startSlots;
    uint32_t boxes = 0;
    for (uint16_t slot = slots.firstPracticeSlot; slot < slots.count; ++slot)
    {
        boxes += slots.node[slot] >= line.pitLaneFirstNode && slots.node[slot] < line.pitLaneEndNode
                     ? 1
                     : 0;
    }
    return boxes;
}

// The circuit as the game loads it for the class at the Novice level: the racing line (with its
// timing lines) from the data archive, the ground from its collision model.
std::optional<GeneratedCircuit> LoadCircuit(CprArchive& data, CprArchive& objects,
                                            CircuitId circuit, std::string& error)
{
    const std::string_view stem = CircuitStem(circuit);
    const content::CircuitRow* row = content::FindCircuit(stem);
    CurrentRace current;
    current.bikeClass = kSurveyClass;
    current.circuitIndex = circuit;
    current.circuitName = stem;
    current.difficulty = kNovice;
    const auto ai = std::make_unique<RaceAi>();
    GeneratedCircuit loaded{.line = nullptr, .head = {}, .ground = {}};
    // An unknown circuit and a racing line that fails to load give the same error.
    if (row == nullptr || !ai->LoadRacingLine(&data, current, loaded.head))
    {
        error = std::string(stem) + ": no racing line";
        return std::nullopt;
    }
    // The line handed on is a RacingLine of its own, made from the loaded RaceAi, so it outlives
    // `ai` when this function returns.
    loaded.line = std::make_unique<RacingLine>(*ai);
    const std::string groundName = content::CollisionModelName(*row);
    const std::optional<std::vector<uint8_t>> file = ReadWholeIfPresent(&objects, groundName);
    // A missing file and an unreadable one both leave no ground.
    std::optional<std::vector<TrackTriangle>> ground =
        file ? ReadTrackCollisionFile(*file) : std::nullopt;
    if (!ground)
    {
        error = std::string(stem) + ": no ground in " + groundName;
        return std::nullopt;
    }
    loaded.ground = std::move(*ground);
    return loaded;
}
}  // namespace

std::string FormatSurvey(const CircuitSurvey& survey)
{
    return survey.name + " length=" + std::to_string(survey.lengthMetres) +
           " pitboxes=" + std::to_string(survey.pitBoxes) +
           " ai_best=" + LapText(survey.aiBestMs, "none") +
           " novice=" + LapText(survey.noviceMs, "off-track") +
           " hands_off=" + LapText(survey.handsOffMs, "off-track");
}

// Only the class, difficulty and lap count are set; the other options keep their defaults. A race
// with no lap completed yields nothing.
std::optional<uint32_t> FieldBestLap(const GeneratedCircuit& circuit)
{
    HeadlessRaceOptions options;
    options.laps = kFieldLaps;
    options.bikeClass = kSurveyClass;
    options.difficulty = kNovice;
    HeadlessRace race(options, circuit);
    race.RunToEnd(kFieldLaps * kStepsPerLapAtMost);
    const uint32_t best = race.Race().standings.fastestLapMs;
    return best != RaceStandings::kNoFastestLap ? std::optional<uint32_t>(best) : std::nullopt;
}

// One rider on automatic gears and clutch rides until his timed lap passes kFlyingLap, or until
// the step cap of 2 × 15000. The ride is then timed on lap 2, the first lap not started from the
// grid.
std::optional<uint32_t> RideFlyingLap(const GeneratedCircuit& circuit, bool steers)
{
    constexpr uint32_t kPlayer = 0;
    HeadlessRaceOptions options;
    options.riders = 1;
    options.laps = kFlyingLap;
    options.bikeClass = kSurveyClass;
    options.difficulty = kNovice;
    options.player =
        HeadlessPlayer{.rider = kPlayer, .automaticGearbox = true, .automaticClutch = true};
    HeadlessRace race(options, circuit);
    KeyboardRider rider(steers);
    const BikeRecord& bike = race.Race().bikes[kPlayer];
    // `bike` refers to the race's own record, so each step's changes show here.
    while (bike.timedLap <= kFlyingLap && race.Sim().TicksDone() < kFlyingLap * kStepsPerLapAtMost)
    {
        race.SetPlayerInputs(rider.NextFrame(race.Line(), bike));
        race.Step();
        // Any wheel on a surface class below the track's (grass is 3) ends the ride as off-track.
        // The pit lane's class 5 passes.
        if (bike.frontSurface.surfaceClass < static_cast<int32_t>(kTrackSurface) ||
            bike.rearSurface.surfaceClass < static_cast<int32_t>(kTrackSurface))
        {
            return std::nullopt;
        }
    }
    return LapOf(race.Race().standings.splitMs[kPlayer][RaceStandings::kLapRow][kFlyingLap]);
}

std::optional<std::vector<CircuitSurvey>> SurveyInstallation(const std::string& directory,
                                                             std::string& error)
{
    // The rides file their laps as the game does, beside the game: inside the installation
    // surveyed, never in the folder the survey was started from.
    std::error_code failed;
    const std::filesystem::path startedIn = std::filesystem::current_path(failed);
    // Every later relative path, including where the rides file their laps, resolves inside the
    // installation.
    std::filesystem::current_path(directory, failed);
    if (failed)
    {
        error = "cannot enter " + directory + ": " + failed.message();
        return std::nullopt;
    }
    // The destructor restores the starting folder on every return path; errors there are ignored.
    const struct ReturnTo
    {
        std::filesystem::path folder;
        ~ReturnTo()
        {
            std::error_code ignored;
            std::filesystem::current_path(folder, ignored);
        }
    } returnTo{startedIn};

    CprArchive data;
    CprArchive objects;
    for (const auto& [archive, name] :
         {std::pair<CprArchive*, const char*>{&data, "data.cpr"},
          std::pair<CprArchive*, const char*>{&objects, "objects.cpr"}})
    {
        const std::string path = std::string("archives/") + name;
        if (!archive->Open(path, true))
        {
            error = "cannot read " + directory + "/" + path;
            return std::nullopt;
        }
    }
    std::vector<CircuitSurvey> surveys;
    for (size_t index = 0; index < kCircuitCount; ++index)
    {
        const auto circuit = static_cast<CircuitId>(index);
        const std::optional<GeneratedCircuit> loaded = LoadCircuit(data, objects, circuit, error);
        // One circuit that fails to load ends the whole survey, with LoadCircuit's error.
        if (!loaded)
        {
            return std::nullopt;
        }
        CircuitSurvey survey;
        survey.name = CircuitStem(circuit);
        survey.lengthMetres = LineLength(*loaded->line);
        survey.pitBoxes = PitBoxes(*loaded->line);
        survey.aiBestMs = FieldBestLap(*loaded);
        // Each circuit is ridden twice, with steering passed as true and then as false.
        survey.noviceMs = RideFlyingLap(*loaded, true);
        survey.handsOffMs = RideFlyingLap(*loaded, false);
        surveys.push_back(std::move(survey));
    }
    return surveys;
}
}  // namespace kit
