/*
 * Fills the demo installation's archives with the race simulation's files. AddDemoRace takes the
 * classes in the order 125, 250, 500, and for each class it first adds every demo circuit through
 * AddCircuit, then the class's set-up and rider files through AddClassFiles. It writes the empty
 * record table last. The first failure stops the run and leaves its reason in error; members added
 * before it stay in the archives.
 */
#include "kit/race/DemoRace.h"

#include <optional>
#include <vector>

#include "content/CircuitTable.h"
#include "core/files/FileSystem.h"
#include "kit/race/CircuitChecks.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoCircuits.h"
#include "kit/race/DemoRiders.h"
#include "race/BikeSetupImage.h"
#include "race/CircuitRecords.h"
#include "race/RacingLineFile.h"
#include "race/RiderProfileFile.h"

namespace kit
{
namespace
{
// Indexed by ToIndex(bikeClass); names the class set-up files, such as "Raddaten/500Std.rdf".
constexpr const char* kClassTexts[kBikeClassCount] = {"125", "250", "500"};
// Each class's line is stored twice, under its class index and under that index plus this offset.
constexpr uint32_t kOwnLinesOffset = 3;  // the hardest level's line files

// Creates the directories up to the path's last '/' first, then writes the whole file in one
// replace.
bool WritePlainFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error)
{
    if (!files::MakeDirectories(path.substr(0, path.rfind('/'))) ||
        !files::ReplaceAtomically(path, bytes))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// The circuit's line for the class (the same at every level) and, once, its ground.
bool AddCircuit(DemoArchives& archives, const DemoCircuit& demo, BikeClass bikeClass,
                std::string& error)
{
    // The line is generated anew for each class, so every class rides its own line on the same
    // shape.
    const std::optional<GeneratedCircuit> circuit = GenerateCircuit(demo.shape, bikeClass, error);
    if (!circuit)
    {
        error = std::string(demo.key) + ": " + error;
        return false;
    }
    // Only the first of the failed checks is reported.
    const std::vector<std::string> problems = CheckCircuit(*circuit);
    if (!problems.empty())
    {
        error = std::string(demo.key) + " fails its checks: " + problems.front();
        return false;
    }
    // For ShahAlam in a class of index 2 this writes "Streckendaten/ShahAlam2.wgf" and
    // "Streckendaten/ShahAlam5.wgf", both with the same bytes.
    const std::string stem = "Streckendaten/" + std::string(demo.key);
    const std::vector<uint8_t> line = EncodeRacingLineFile(*circuit->line, circuit->head);
    const uint32_t number = static_cast<uint32_t>(ToIndex(bikeClass));
    if (!archives.data.Add(stem + std::to_string(number) + ".wgf", line, MemberStorage::Smaller,
                           error) ||
        !archives.data.Add(stem + std::to_string(number + kOwnLinesOffset) + ".wgf", line,
                           MemberStorage::Smaller, error))
    {
        return false;
    }
    // The ground is added only in the 125 pass, which AddDemoRace runs first, so each circuit's
    // ground goes into the objects archive once. The name of that member comes from the circuit's
    // row in the circuit table.
    const content::CircuitRow* row = content::FindCircuit(demo.key);
    return bikeClass != BikeClass::Class125 ||
           (row != nullptr && archives.objects.Add(content::CollisionModelName(*row),
                                                   WriteTrackCollisionFile(circuit->ground),
                                                   MemberStorage::Smaller, error));
}

// Adds the class's standard set-up to the menu archive. The rider data is written as a plain file
// under the directory, for example "Bikedaten/Fahrerdaten2.tst" for index 2.
bool AddClassFiles(DemoArchives& archives, const std::string& directory, BikeClass bikeClass,
                   std::string& error)
{
    const size_t index = ToIndex(bikeClass);
    const std::string riders =
        directory + "/Bikedaten/Fahrerdaten" + std::to_string(index) + ".tst";
    return archives.menu.Add(std::string("Raddaten/") + kClassTexts[index] + "Std.rdf",
                             EncodeBikeSetup(ClassStandardSetup(bikeClass)), MemberStorage::Smaller,
                             error) &&
           WritePlainFile(riders, EncodeRiderProfiles(DemoRiderProfiles(bikeClass)), error);
}
}  // namespace

// 3505 m at 8 m node spacing is about 438 nodes. This is the only shape that sets a full race of
// 12 laps.
CircuitShape DemoCircuitShape()
{
    CircuitShape shape;
    shape.lapLengthMetres = 3505.0f;
    shape.bends = 4;
    shape.bendRadiusMetres = 85.0f;
    shape.longToShort = 2.0f;
    shape.nodeSpacingMetres = kDemoNodeSpacingMetres;
    shape.fullRaceLaps = 12;
    return shape;
}

bool AddDemoRace(DemoArchives& archives, const std::string& directory, std::string& error)
{
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        for (const DemoCircuit& circuit : DemoCircuits())
        {
            if (!AddCircuit(archives, circuit, bikeClass, error))
            {
                return false;
            }
        }
        if (!AddClassFiles(archives, directory, bikeClass, error))
        {
            return false;
        }
    }
    // A default CircuitRecords, encoded, stands as the empty record table.
    return WritePlainFile(directory + "/tempdaten/system.cpr", CircuitRecords().Encode(), error);
}
}  // namespace kit
