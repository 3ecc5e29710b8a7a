/*
 * Converts between a RiderCareer and the stored RiderProfile. The texts and the nation are packed
 * into fixed slots of the 80-byte profileText2. The year and the five counters map straight onto
 * the profile's fields. Both directions use the same field table, so they stay in step.
 */
#include "frontend/mainmenu/RiderCareer.h"

#include <algorithm>
#include <cstring>

#include "core/util/LittleEndian.h"
#include "race/RiderProfile.h"
#include "toolkit/NationTables.h"

namespace
{
// A text slot: its start in profileText2 and its size in bytes.
struct TextField
{
    size_t offset;
    size_t size;
};
constexpr TextField kBirthDate{24, 12};
constexpr TextField kBirthPlace{36, 24};
constexpr TextField kFirstGrandPrix{60, 18};
constexpr size_t kNationOffset = 78;

std::string ReadText(const std::array<char, 80>& bytes, TextField field)
{
    const char* text = bytes.data() + field.offset;
    // Bounding strnlen by the slot size keeps a full slot with no terminator from running into the
    // next field.
    return std::string(text, strnlen(text, field.size));
}

void WriteText(std::array<char, 80>& bytes, TextField field, const std::string& text)
{
    char* to = bytes.data() + field.offset;
    // The slot is zeroed first so a shorter text leaves no bytes of the old one; a text exactly
    // the slot's size fills it with no terminator.
    std::memset(to, 0, field.size);
    std::memcpy(to, text.data(), std::min(text.size(), field.size));
}
}  // namespace

RiderCareer ReadRiderCareer(const RiderProfile& profile)
{
    const std::array<char, 80>& bytes = profile.profileText2;
    // The stored value is the nation number plus one: 0 reads as -1 (none), and a number at or
    // past kNationCount also reads as none.
    const int32_t nation =
        LoadLe16(reinterpret_cast<const uint8_t*>(bytes.data()) + kNationOffset) - 1;
    RiderCareer career;
    career.nation = nation < static_cast<int32_t>(kNationCount) ? nation : -1;
    career.birthDate = ReadText(bytes, kBirthDate);
    career.birthPlace = ReadText(bytes, kBirthPlace);
    career.firstGrandPrix = ReadText(bytes, kFirstGrandPrix);
    career.firstRaceYear = profile.year;
    career.worldTitles = profile.careerCounters[0];
    career.grandPrixWins = profile.careerCounters[1];
    career.fastestLaps = profile.careerCounters[2];
    career.polePositions = profile.careerCounters[3];
    career.podiums = profile.careerCounters[4];
    return career;
}

void WriteRiderCareer(const RiderCareer& career, RiderProfile& profile)
{
    std::array<char, 80>& bytes = profile.profileText2;
    WriteText(bytes, kBirthDate, career.birthDate);
    WriteText(bytes, kBirthPlace, career.birthPlace);
    WriteText(bytes, kFirstGrandPrix, career.firstGrandPrix);
    // A nation of -1, or anything lower, is stored as 0.
    const auto nation = static_cast<uint16_t>(std::max(career.nation + 1, 0));
    StoreLe16(reinterpret_cast<uint8_t*>(bytes.data()) + kNationOffset, nation);
    profile.year = career.firstRaceYear;
    profile.careerCounters = {career.worldTitles, career.grandPrixWins, career.fastestLaps,
                              career.polePositions, career.podiums};
}
