#include "kit/menu/DemoRiderCareers.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace kit
{
namespace
{
// A place of birth in each nation of the nation tables, by nation number, and the first Grands
// Prix: names that read the same in both languages, as the one rider data file serves both.
constexpr std::array<std::string_view, 13> kPlaces = {
    "Hamamatsu", "Jerez",   "Pesaro", "Hohenstein", "Le Mans", "Ostrava", "Perth",
    "Leeds",     "Modesto", "Assen",  "Curitiba",   "Bern",    "Ipoh"};
constexpr std::array<std::string_view, 8> kFirstGrandPrix = {
    "Suzuka 1989", "Jerez 1990",   "Assen 1991",     "Catalunya 1992",
    "Imola 1993",  "Mugello 1994", "Donington 1995", "Shah Alam 1996"};
}  // namespace

RiderCareer DemoRiderCareer(size_t rider, BikeClass bikeClass)
{
    const size_t seed = rider * 7 + ToIndex(bikeClass) * 3;
    RiderCareer career;
    career.nation = static_cast<int32_t>(seed % kPlaces.size());
    char date[16];
    std::snprintf(date, sizeof date, "%02zu.%02zu.%zu", 1 + seed % 28, 1 + rider % 12,
                  1965 + seed % 12);
    career.birthDate = date;
    career.birthPlace = kPlaces[static_cast<size_t>(career.nation)];
    const size_t debut = (seed + rider) % kFirstGrandPrix.size();
    career.firstGrandPrix = kFirstGrandPrix[debut];
    career.firstRaceYear = static_cast<uint16_t>(1983 + seed % 8);
    career.worldTitles = static_cast<uint16_t>(rider % 7 == 0 ? 1 + rider % 3 : 0);
    career.grandPrixWins = static_cast<uint16_t>((seed * 5) % 23);
    career.fastestLaps = static_cast<uint16_t>((seed * 3) % 17);
    career.polePositions = static_cast<uint16_t>((seed * 11) % 19);
    career.podiums = static_cast<uint16_t>(career.grandPrixWins + (seed * 13) % 21);
    return career;
}
}  // namespace kit
