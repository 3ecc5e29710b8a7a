// A novice's lap on the kit's circuits: the simplest player at the keyboard gets round on every
// riding aid of the Novice level, and the survey of an installation's circuits that
// `zarvo-kit circuits` prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "kit/race/CircuitGenerator.h"
#include "kit/race/CircuitSurvey.h"
#include "kit/race/DemoCircuits.h"
#include "kit/race/DemoRace.h"
#include "kit/race/HeadlessRace.h"
#include "kit/race/KeyboardRider.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"

namespace
{
// Holding the steer key towards the line only once 2 m off it, and round the demo circuit's
// bends on the aids at the pace of the computer riders' own less a novice's margins.
TEST(NoviceRideTest, TheKeyboardRiderGetsRoundTheDemoCircuitOnTheNoviceAids)
{
    std::string error;
    const std::optional<kit::GeneratedCircuit> circuit =
        kit::GenerateCircuit(kit::DemoCircuitShape(), BikeClass::Class500, error);
    ASSERT_TRUE(circuit.has_value()) << error;
    const std::optional<uint32_t> lap = kit::RideFlyingLap(*circuit, true);
    ASSERT_TRUE(lap.has_value()) << "off the track";
    const std::optional<uint32_t> field = kit::FieldBestLap(*circuit);
    ASSERT_TRUE(field.has_value());
    EXPECT_GT(*lap, *field);
    EXPECT_LT(*lap, *field * 13 / 10);
}

// Taking the controls with the steering aid at 80 km/h on a lane 3 m off the line, as a test
// ride hands them over out of the pit lane: the keyboard rider's key towards the line gets no
// more than the aid's steer, whichever side he is on, and the aid keeps him on the line.
TEST(NoviceRideTest, HandedTheControlsOnALaneTheKeyboardRiderComesOntoTheLine)
{
    constexpr float kHandOverSpeed = 22.222f;
    std::string error;
    const std::optional<kit::GeneratedCircuit> circuit =
        kit::GenerateCircuit(kit::DemoCircuitShape(), BikeClass::Class500, error);
    ASSERT_TRUE(circuit.has_value()) << error;
    // Grid slot 1 lies on the inside lane, slot 2 on the outside one.
    for (const uint32_t player : {1u, 2u})
    {
        SCOPED_TRACE(player);
        kit::HeadlessRaceOptions options;
        options.riders = 3;
        options.laps = 1;
        options.difficulty = 2;
        options.player = kit::HeadlessPlayer{.rider = player, .automaticClutch = true};
        kit::HeadlessRace race(options, *circuit);
        BikeRecord& bike = race.Race().bikes[player];
        bike.steeringAid = 0;  // straight on along the lane until the handover
        kit::KeyboardRider handsOff(false);
        std::optional<kit::KeyboardRider> keys;
        float farthest = 0.0f;
        while (bike.timedLap <= options.laps && race.Sim().TicksDone() < 25 * 60 * 5)
        {
            if (!keys && bike.speed >= kHandOverSpeed)
            {
                EXPECT_GT(bike.lineDistance, 2.5f) << "handed over on the lane";
                bike.steeringAid = 1;
                keys.emplace(true);
            }
            race.SetPlayerInputs(keys ? keys->NextFrame(race.Line(), bike)
                                      : handsOff.NextFrame(race.Line(), bike));
            race.Step();
            if (keys)
            {
                ASSERT_GE(bike.frontSurface.surfaceClass, static_cast<int32_t>(kit::kTrackSurface));
                ASSERT_GE(bike.rearSurface.surfaceClass, static_cast<int32_t>(kit::kTrackSurface));
                farthest = std::max(farthest, bike.lineDistance);
            }
        }
        EXPECT_GT(bike.timedLap, options.laps) << "round";
        EXPECT_LT(farthest, 3.5f) << "no farther off the line than the lane he took over on";
    }
}

TEST(CircuitSurveyTest, ALineSaysEachFigureAndAnOffTrackRide)
{
    const kit::CircuitSurvey rode{.name = "Jerez",
                                  .lengthMetres = 4423,
                                  .pitBoxes = 26,
                                  .aiBestMs = 116953,
                                  .noviceMs = 141595,
                                  .handsOffMs = 3723004};
    EXPECT_EQ(kit::FormatSurvey(rode),
              "Jerez length=4423 pitboxes=26 ai_best=01:56.953 "
              "novice=02:21.595 hands_off=62:03.004");
    const kit::CircuitSurvey left{.name = "PI", .lengthMetres = 1, .pitBoxes = 0};
    EXPECT_EQ(kit::FormatSurvey(left),
              "PI length=1 pitboxes=0 ai_best=none novice=off-track hands_off=off-track");
}

// Read back from the demo installation: every circuit of the calendar as long as its shape, a
// box per rider, and a novice's lap on each. The rides file their laps inside the installation,
// not in the folder the survey runs from.
TEST(CircuitSurveyTest, EveryCircuitOfTheDemoInstallationHasANovicesLap)
{
    TestDirectory directory;
    const std::string installation = directory.path() + "/demo";
    std::string error;
    ASSERT_TRUE(CopyDemoInstallation(installation, error)) << error;
    const std::optional<std::vector<kit::CircuitSurvey>> surveys =
        kit::SurveyInstallation(installation, error);
    EXPECT_EQ(std::filesystem::current_path(), directory.path());
    EXPECT_FALSE(files::Exists("Tempdaten/Daten_Runde1.fhr"));
    EXPECT_TRUE(files::Exists("demo/Tempdaten/Daten_Runde1.fhr"));
    ASSERT_TRUE(surveys.has_value()) << error;
    const auto circuits = kit::DemoCircuits();
    ASSERT_EQ(surveys->size(), circuits.size());
    for (size_t index = 0; index < circuits.size(); ++index)
    {
        const kit::CircuitSurvey& survey = (*surveys)[index];
        SCOPED_TRACE(kit::FormatSurvey(survey));
        EXPECT_EQ(survey.name, circuits[index].key);
        EXPECT_NEAR(survey.lengthMetres, circuits[index].shape.lapLengthMetres,
                    0.005 * circuits[index].shape.lapLengthMetres);
        EXPECT_EQ(survey.pitBoxes, kit::kPitBoxes);
        ASSERT_TRUE(survey.aiBestMs.has_value());
        ASSERT_TRUE(survey.noviceMs.has_value());
        EXPECT_GT(*survey.noviceMs, *survey.aiBestMs);
    }
}

// A folder without the archives is refused, the missing one named.
TEST(CircuitSurveyTest, AnInstallationWithoutItsArchivesIsRefused)
{
    TestDirectory directory;
    std::string error;
    EXPECT_FALSE(kit::SurveyInstallation(directory.path(), error).has_value());
    EXPECT_NE(error.find("data.cpr"), std::string::npos) << error;
}
}  // namespace
