#pragma once

// What the circuits of an installation offer, ridden headless by the kit (`zarvo-kit
// circuits`): for each circuit of the calendar the length of its racing line, its pit boxes,
// the computer riders' best lap in a race of the full field, and the first flying lap of a
// player alone on the circuit at the Novice level with every riding aid on, ridden at the
// keyboard (KeyboardRider.h) and by the throttle alone. All in the 500 class on the
// installation's racing lines of that level and its circuits' ground; riders and machines are
// the kit's own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
struct GeneratedCircuit;

struct CircuitSurvey
{
    std::string name;
    uint32_t lengthMetres = 0;  // along the racing line
    uint32_t pitBoxes = 0;
    std::optional<uint32_t> aiBestMs;    // nothing: no computer rider completed a lap
    std::optional<uint32_t> noviceMs;    // nothing: the rider left the track
    std::optional<uint32_t> handsOffMs;  // likewise
};

// "NAME length=M pitboxes=N ai_best=MM:SS.mmm novice=MM:SS.mmm hands_off=MM:SS.mmm", a ride
// that left the track "off-track".
std::string FormatSurvey(const CircuitSurvey& survey);

// Every circuit of the calendar in its order; nothing, with the reason, when an archive or a
// circuit's racing line or ground cannot be read.
std::optional<std::vector<CircuitSurvey>> SurveyInstallation(const std::string& directory,
                                                             std::string& error);

// The computer riders' best lap in a race of the full field of three laps (the 500 class at the
// Novice level); nothing when none completed one.
std::optional<uint32_t> FieldBestLap(const GeneratedCircuit& circuit);

// The player's first flying lap in a race of two laps alone on the circuit (a 500 at the Novice
// level with every riding aid), ridden at the keyboard when he steers, else by the throttle
// alone; nothing when a wheel left the track (for grass, gravel or no ground) before that lap
// was done.
std::optional<uint32_t> RideFlyingLap(const GeneratedCircuit& circuit, bool steers);
}  // namespace kit
