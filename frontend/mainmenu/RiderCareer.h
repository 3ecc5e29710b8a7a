#pragma once

// What the rider page tells of a rider beyond his names: nation, birth and career, kept in the
// stored rider record. The year is the first race year and the five counters are the world
// titles, Grand Prix wins, fastest laps, pole positions and podiums; the 80 bytes of the
// second profile text hold, after the text the final standing shows, the rest:
//
//   offset  bytes  field
//   0       24     the text of the final standing, zero-terminated
//   24      12     date of birth, zero-terminated unless full
//   36      24     place of birth, likewise
//   60      18     first Grand Prix, likewise
//   78      2      nation + 1 (u16, little-endian; 0 for none)
//
// Texts are Windows-1252.

#include <cstdint>
#include <string>

struct RiderProfile;

struct RiderCareer
{
    int32_t nation = -1;  // none when the record holds no nation number
    std::string birthDate;
    std::string birthPlace;
    std::string firstGrandPrix;
    uint16_t firstRaceYear = 0;
    uint16_t worldTitles = 0;
    uint16_t grandPrixWins = 0;
    uint16_t fastestLaps = 0;
    uint16_t polePositions = 0;
    uint16_t podiums = 0;
};

RiderCareer ReadRiderCareer(const RiderProfile& profile);
// Texts longer than their fields are cut; the final standing's text stays.
void WriteRiderCareer(const RiderCareer& career, RiderProfile& profile);
