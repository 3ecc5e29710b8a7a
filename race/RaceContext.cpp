/*
 * Fills a race context from the game's archives: the circuit's racing line, the class's rider
 * profiles and each rider's bike set-up. The constructor links the members to each other. The
 * three set-up loaders share one read of the class standard and check it before touching any bike.
 * A set-up file counts only when it is present, decodes and is rideable; otherwise the rider gets
 * the standard.
 */
#include "race/RaceContext.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/archive/DAFile.h"
#include "race/BikeSetupImage.h"
#include "race/RiderProfileFile.h"

RaceContext g_raceContext;

namespace
{
// Indexed by the class: Class250 with the suffix Std names Raddaten/250Std.rdf.
constexpr const char* kClassTexts[kBikeClassCount] = {"125", "250", "500"};

// A missing file, bytes that do not decode and a set-up that is not rideable all give nullopt,
// which the loaders replace with the class standard.
std::optional<BikeSetup> ReadRideableSetup(CprArchive* archive, const std::string& name)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeIfPresent(archive, name);
    std::optional<BikeSetup> setup = bytes ? DecodeBikeSetup(*bytes) : std::nullopt;
    return setup && IsRideableSetup(*setup) ? setup : std::nullopt;
}

std::string SetupFileName(BikeClass bikeClass, const std::string& suffix)
{
    return "Raddaten/" + std::string(kClassTexts[ToIndex(bikeClass)]) + suffix + ".rdf";
}

// A rider's own file is named by two characters of its profile; a rider without them has none.
std::optional<BikeSetup> ReadRiderSetup(CprArchive* archive, BikeClass bikeClass, char first,
                                        char second)
{
    if (first == '\0' || second == '\0')
    {
        return std::nullopt;
    }
    return ReadRideableSetup(archive, SetupFileName(bikeClass, std::string{first, second}));
}

// Statuses 3 and 5 and above count as computer riders; every other status does not.
bool IsComputerRiderStatus(uint32_t status)
{
    return status == 3 || status >= 5;
}

// The displacement tells the class a set-up was made for.
bool FitsClass(const BikeSetup& setup, BikeClass bikeClass)
{
    // The ranges leave gaps: a 175 ccm or 320 ccm set-up fits no class, so it is replaced at a
    // session's start.
    const float ccm = setup.displacementCcm;
    bool fits = false;
    switch (bikeClass)
    {
        case BikeClass::Class125:
            fits = ccm >= 0.0f && ccm <= 150.0f;
            break;
        case BikeClass::Class250:
            fits = ccm >= 200.0f && ccm <= 300.0f;
            break;
        case BikeClass::Class500:
            fits = ccm >= 350.0f;
            break;
    }
    return fits && IsRideableSetup(setup);
}
}  // namespace

RaceContext::RaceContext(std::string recordFilePath) : race(std::move(recordFilePath))
{
    // The body runs after every member is built, so these links reach the finished standings,
    // attrition and random table.
    race.Attach(*this);
    lapRecord.InitRecording();
    standings.Attach(bikes, race, lapRecord);
    attrition.SetHazardZones(&hazardZones);
    attrition.SetRandomTable(randomTable.words);
}

bool RaceContext::LoadRacingLine(CprArchive* dataArchive)
{
    if (!race.LoadRacingLine(dataArchive, current, standings.head))
    {
        return false;
    }
    // This runs only after a successful load, so on failure the node scale stays with the previous
    // line.
    attrition.Pace().SetNodeScale(race.NodeScale());
    return true;
}

bool RaceContext::LoadRiderProfiles()
{
    const int count = ReadRiderProfiles(current.bikeClass, riderProfiles);
    if (count < 0)
    {
        return false;
    }
    // A negative count is the loader's failure, and the rider count changes only on success.
    race.riderCount = static_cast<uint16_t>(count);
    return true;
}

bool RaceContext::ReadClassStandard(CprArchive* menuArchive, BikeClass bikeClass)
{
    // Checked before SetupFileName uses the class to index the class texts.
    if (ToIndex(bikeClass) >= kBikeClassCount)
    {
        return false;
    }
    const std::optional<BikeSetup> standard =
        ReadRideableSetup(menuArchive, SetupFileName(bikeClass, "Std"));
    if (!standard)
    {
        return false;
    }
    classStandard = *standard;
    return true;
}

bool RaceContext::LoadClassBikeSetups(CprArchive* menuArchive, BikeClass bikeClass)
{
    if (!ReadClassStandard(menuArchive, bikeClass))
    {
        return false;
    }
    for (size_t rider = 0; rider < kRiderCount; ++rider)
    {
        const std::array<char, 2>& own = riderProfiles[rider].setupFileChars;
        bikes[rider].setup =
            ReadRiderSetup(menuArchive, bikeClass, own[0], own[1]).value_or(classStandard);
    }
    return true;
}

bool RaceContext::LoadSessionBikeSetups(CprArchive* menuArchive)
{
    const BikeClass bikeClass = current.bikeClass;
    if (!ReadClassStandard(menuArchive, bikeClass))
    {
        return false;
    }
    // Every machine of a network race rides the computer riders on the same set-up.
    const bool network = current.gameMode == GameMode::NetworkRace;
    for (size_t rider = 0; rider < kRiderCount; ++rider)
    {
        BikeRecord& bike = bikes[rider];
        if (!IsComputerRiderStatus(bike.raceStatus) && FitsClass(bike.setup, bikeClass))
        {
            continue;
        }
        const std::array<char, 2>& own = riderProfiles[rider].setupFileChars;
        const std::optional<BikeSetup> setup =
            network ? std::nullopt : ReadRiderSetup(menuArchive, bikeClass, own[0], own[1]);
        bike.setup = setup.value_or(classStandard);
    }
    return true;
}

bool RaceContext::LoadDefaultBikeSetups(CprArchive* menuArchive, BikeClass bikeClass)
{
    if (!ReadClassStandard(menuArchive, bikeClass))
    {
        return false;
    }
    for (size_t rider = 0; rider < kRiderCount; ++rider)
    {
        const char first = riderProfiles[rider].setupFileChars[0];
        bikes[rider].setup =
            ReadRiderSetup(menuArchive, bikeClass, first, '0').value_or(classStandard);
    }
    return true;
}
