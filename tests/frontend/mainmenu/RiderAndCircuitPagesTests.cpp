// What the rider and circuit pages show: the career kept in the rider record, the circuit's
// formatted lines with its record holders, and the class picture's slide.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game/CurrentRace.h"
#include "core/util/SineTable.h"
#include "frontend/mainmenu/CircuitPageLines.h"
#include "frontend/mainmenu/ClassPictureSlide.h"
#include "frontend/mainmenu/RiderCareer.h"
#include "kit/menu/DemoRiderCareers.h"
#include "kit/race/DemoRiders.h"
#include "race/RiderProfile.h"
#include "race/RiderProfileFile.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/NationTables.h"

TEST(RiderCareerTest, AStoredRecordGivesBackTheCareerAndKeepsTheStandingsText)
{
    RiderProfile profile;
    std::copy_n("Zarvo Racing", 13, profile.profileText2.begin());
    const RiderCareer career{.nation = 9,
                             .birthDate = "17.03.1969",
                             .birthPlace = "a place far longer than its field is",
                             .firstGrandPrix = "Assen 1991",
                             .firstRaceYear = 1987,
                             .worldTitles = 2,
                             .grandPrixWins = 14,
                             .fastestLaps = 9,
                             .polePositions = 11,
                             .podiums = 30};
    WriteRiderCareer(career, profile);

    std::array<uint8_t, RiderProfile::kStoredSize> stored{};
    profile.Store(stored);
    RiderProfile loaded;
    ASSERT_TRUE(loaded.Load(stored));
    const RiderCareer read = ReadRiderCareer(loaded);
    EXPECT_EQ(read.nation, 9);
    EXPECT_EQ(read.birthDate, "17.03.1969");
    EXPECT_EQ(read.birthPlace, "a place far longer than ") << "cut to its 24 bytes";
    EXPECT_EQ(read.firstGrandPrix, "Assen 1991");
    EXPECT_EQ(read.firstRaceYear, 1987);
    EXPECT_EQ(read.worldTitles, 2);
    EXPECT_EQ(read.grandPrixWins, 14);
    EXPECT_EQ(read.fastestLaps, 9);
    EXPECT_EQ(read.polePositions, 11);
    EXPECT_EQ(read.podiums, 30);
    EXPECT_STREQ(loaded.profileText2.data(), "Zarvo Racing");

    // A record without a nation number names none.
    RiderProfile empty;
    EXPECT_EQ(ReadRiderCareer(empty).nation, -1);
    loaded.profileText2[78] = 14;
    EXPECT_EQ(ReadRiderCareer(loaded).nation, -1);
}

TEST(CircuitPageLinesTest, TheRecordsNameTheirHoldersAndNations)
{
    TestDirectory directory;
    for (const BikeClass bikeClass : {BikeClass::Class125, BikeClass::Class250})
    {
        std::vector<RiderProfile> riders = kit::DemoRiderProfiles(bikeClass);
        for (RiderProfile& rider : riders)
        {
            rider.TakeStoredForClass(bikeClass);
        }
        const std::vector<uint8_t> bytes = EncodeRiderProfiles(riders);
        directory.WriteFile("Bikedaten/Fahrerdaten" + std::to_string(ToIndex(bikeClass)) + ".tst",
                            std::string(bytes.begin(), bytes.end()));
    }
    g_language = Language::German;
    RecordHolders holders;
    holders.Read();
    CircuitTextRecord circuit = DefaultCircuitText();
    circuit.lengthMetres = 4423;
    circuit.lapRecords = {{{106490, 1, 1996}, {101322, 30, 1997}, {98011, 2, 1997}}};

    const CircuitPageLines lines = FormatCircuitPage(circuit, 27, holders);

    EXPECT_EQ(lines.temperature,
              "27\xB0"
              "C");
    EXPECT_EQ(lines.length, "4423m");
    std::array<RiderProfile, kRiderCount> profiles;
    ASSERT_GT(ReadRiderProfiles(BikeClass::Class125, profiles), 1);
    const int32_t nation = kit::DemoRiderCareer(1, BikeClass::Class125).nation;
    const CircuitRecordLine& first = lines.records[0];
    EXPECT_EQ(first.time, "01:46:490");
    EXPECT_EQ(first.holder, profiles[1].ShownName());
    EXPECT_EQ(first.nation, std::string("(") + GetNationCode(nation) + ")");
    EXPECT_EQ(first.year, "1996");
    // A holder the class does not have, and a class without its rider file, name nobody.
    EXPECT_EQ(lines.records[1].holder, "");
    EXPECT_EQ(lines.records[1].nation, "");
    EXPECT_EQ(lines.records[2].holder, "");
    EXPECT_EQ(lines.records[2].time, "01:38:011");
}

TEST(ClassPictureSlideTest, ThePictureLeavesAndComesBackShowingTheNewClassFromTheMiddleOn)
{
    const SineTable sines;
    ClassPictureSlide slide;
    slide.Show(1);
    slide.Start();
    slide.Step(400, 2);
    EXPECT_EQ(slide.ShownClass(), 1u) << "still the old class";
    EXPECT_GT(slide.X(), ClassPictureSlide::kRestX + 200) << "far to the right";
    // Another change restarts the slide: the class between is never shown.
    slide.Start();
    slide.Step(400, 0);
    EXPECT_EQ(slide.ShownClass(), 1u);
    slide.Step(100, 0);
    EXPECT_EQ(slide.ShownClass(), 0u);
    EXPECT_EQ(slide.X(), ClassPictureSlide::kRestX + 237) << "at the turn";
    slide.Step(10000, 0);
    EXPECT_FALSE(slide.IsRunning());
    EXPECT_EQ(slide.X(), ClassPictureSlide::kRestX);
}
