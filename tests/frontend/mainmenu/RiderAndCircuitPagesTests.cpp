// What the rider and circuit pages show: the career kept in the rider record, the circuit's
// formatted lines with its record holders, named alike by the circuit information page, and
// the class picture's slide.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game/CurrentRace.h"
#include "app/settings/MenuState.h"
#include "core/util/SineTable.h"
#include "frontend/mainmenu/CircuitPageLines.h"
#include "frontend/mainmenu/ClassPictureSlide.h"
#include "frontend/mainmenu/RiderCareer.h"
#include "kit/menu/DemoMenu.h"
#include "kit/menu/DemoRiderCareers.h"
#include "kit/race/DemoRiders.h"
#include "race/RiderProfile.h"
#include "race/RiderProfileFile.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/MenuTexts.h"
#include "toolkit/NationTables.h"

// WriteRiderCareer puts the career into the profile. Storing the profile into its fixed-size bytes
// and loading it back must give every field again, the birth place only up to its field. The text
// already at the start of profileText2 must stay as it was.
TEST(RiderCareerTest, AStoredRecordGivesBackTheCareerAndKeepsTheStandingsText)
{
    RiderProfile profile;
    // Thirteen bytes copy the twelve letters and the closing zero, so the later EXPECT_STREQ reads
    // a terminated string.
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

    // Load must accept the bytes Store wrote, or the read that follows would test nothing.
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
    // A default profile names no nation. Changing byte 78 of profileText2 to 14 turns the nation 9
    // read above into -1, so that byte takes part in reading the nation.
    EXPECT_EQ(ReadRiderCareer(empty).nation, -1);
    loaded.profileText2[78] = 14;
    EXPECT_EQ(ReadRiderCareer(loaded).nation, -1);
}

// Rider files are written for the 125 and 250 classes only, so the third lap record belongs to a
// class without its file.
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
        // Each class's file is named by its class index, the name RecordHolders::Read looks for.
        directory.WriteFile("Bikedaten/Fahrerdaten" + std::to_string(ToIndex(bikeClass)) + ".tst",
                            std::string(bytes.begin(), bytes.end()));
    }
    g_language = Language::German;
    RecordHolders holders;
    holders.Read();
    CircuitTextRecord circuit = DefaultCircuitText();
    circuit.lengthMetres = 4423;
    // Each record is a time in milliseconds, a holder's rider index and a year. For example,
    // 106490 becomes 1 minute, 46 seconds and 490 milliseconds, shown as 01:46:490.
    circuit.lapRecords = {{{106490, 1, 1996}, {101322, 30, 1997}, {98011, 2, 1997}}};

    const CircuitPageLines lines = FormatCircuitPage(circuit, 27, holders);

    // The literal is split so that the C is not read as a further hex digit of the \xB0 escape.
    EXPECT_EQ(lines.temperature,
              "27\xB0"
              "C");
    EXPECT_EQ(lines.length, "4423m");
    std::array<RiderProfile, kRiderCount> profiles;
    // The 125 class file is read back to compare the holder with rider 1's shown name. More than
    // one profile must load so that index 1 exists.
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
    // The time is still formatted when no holder is named: 98011 gives 01:38:011.
    EXPECT_EQ(lines.records[2].time, "01:38:011");
}

// One rider data file serves both languages: a career names no circuit whose name the circuit
// pages give differently in German and English ("Brno" beside "Br\xFCnn").
TEST(RiderCareerTest, TheDemoCareersNameNoPlaceTheLanguagesNameApart)
{
    for (const kit::CircuitText& circuit : kit::DemoCircuitTexts())
    {
        const std::string& german = circuit.names[0];
        const std::string& english = circuit.names[1];
        // A circuit named alike in both languages is skipped, since a career naming it reads the
        // same in either language.
        if (german == english)
        {
            continue;
        }
        for (size_t rider = 0; rider < kRiderCount; ++rider)
        {
            for (const BikeClass bikeClass :
                 {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
            {
                const RiderCareer career = kit::DemoRiderCareer(rider, bikeClass);
                for (const std::string& text : {career.birthPlace, career.firstGrandPrix})
                {
                    EXPECT_EQ(text.find(english), std::string::npos) << text;
                    EXPECT_EQ(text.find(german), std::string::npos) << text;
                }
            }
        }
    }
}

// The circuit information page names the holders the circuit page names, every class's
// from that class's rider file of the demo installation.
TEST(CircuitPageLinesTest, TheInformationPageNamesTheCircuitPagesHolders)
{
    TestDirectory directory;
    std::string error;
    // The copied demo installation supplies a rider file for every class, so each record can name
    // a holder.
    ASSERT_TRUE(CopyDemoInstallation(directory.path(), error)) << error;
    g_language = Language::German;
    RecordHolders holders;
    holders.Read();
    MenuState settings;
    settings.SetU32At(MenuState::kCircuitOffset, static_cast<uint32_t>(CircuitId::Mugello));
    const CircuitTextRecord saved = CircuitTexts()[ToIndex(CircuitId::Mugello)];
    // CircuitTexts is shared, so Mugello's records are replaced only until the saved copy goes
    // back at the end.
    CircuitTexts()[ToIndex(CircuitId::Mugello)].lapRecords = {
        {{106490, 3, 1996}, {101322, 17, 1997}, {98011, 24, 1997}}};
    const CircuitPageLines lines =
        FormatCircuitPage(CircuitTexts()[ToIndex(CircuitId::Mugello)], 27, holders);
    GadgetList owner;
    // The information page is opened for the settings' circuit, so its holders come from the same
    // replaced records.
    CircuitInfoScreen::Open(owner, settings, 0);

    std::vector<std::string> names;
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        EXPECT_EQ(CircuitInfoScreen::RecordHolderName(bikeClass), lines.records[bikeClass].holder)
            << bikeClass;
        names.push_back(lines.records[bikeClass].holder);
    }
    CircuitInfoScreen::Close();
    CircuitTexts()[ToIndex(CircuitId::Mugello)] = saved;
    // After sorting, equal names would stand side by side, so adjacent_find finding none means
    // three different riders. An empty name would sort first, so a non-empty front means every
    // holder is named.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "three riders";
    EXPECT_NE(names.front(), "");
}

TEST(ClassPictureSlideTest, ThePictureLeavesAndComesBackShowingTheNewClassFromTheMiddleOn)
{
    const SineTable sines;
    ClassPictureSlide slide;
    slide.Show(1);
    slide.Start();
    // 400 into a slide toward class 2, the picture still shows class 1 and lies more than 200
    // right of its rest.
    slide.Step(400, 2);
    EXPECT_EQ(slide.ShownClass(), 1u) << "still the old class";
    EXPECT_GT(slide.X(), ClassPictureSlide::kRestX + 200) << "far to the right";
    // Another change restarts the slide: the class between is never shown.
    slide.Start();
    slide.Step(400, 0);
    EXPECT_EQ(slide.ShownClass(), 1u);
    // At 500 in all the slide reaches its turn, 237 right of rest, and from there shows the class
    // given to Step.
    slide.Step(100, 0);
    EXPECT_EQ(slide.ShownClass(), 0u);
    EXPECT_EQ(slide.X(), ClassPictureSlide::kRestX + 237) << "at the turn";
    // A step far past the slide's length stops it at its rest position.
    slide.Step(10000, 0);
    EXPECT_FALSE(slide.IsRunning());
    EXPECT_EQ(slide.X(), ClassPictureSlide::kRestX);
}
