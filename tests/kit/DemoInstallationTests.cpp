// The demo installation holds what the game reads in either language and every movie it plays.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/CprArchive.h"
#include "core/archive/DAFile.h"
#include "core/files/FileSystem.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/season/CircuitStems.h"
#include "setup/SetupScreenLayout.h"
#include "setup/telemetry/TelemetryFiles.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/CircuitInfoScreen.h"

namespace
{
// Each test gets a fresh directory holding a copy of the demo installation; the tests then open
// archives and movies by relative paths such as archives/english/menu.cpr.
class DemoInstallationContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // Failing here stops the test body, and error carries the reason the copy failed.
        ASSERT_TRUE(CopyDemoInstallation(directory_.path(), error)) << error;
    }

    TestDirectory directory_;
};

// Reads a whole member, giving an empty vector when the member is absent, so a missing picture and
// an empty one look the same to the checks below.
std::vector<uint8_t> Member(CprArchive& archive, std::string_view name)
{
    return ReadWholeIfPresent(&archive, name).value_or(std::vector<uint8_t>{});
}

// The pictures with words on them that the game takes from the menu archive of the language:
// the English archive holds its own, not the German ones.
TEST_F(DemoInstallationContentTest, EachLanguagesMenuArchiveHoldsItsOwnWordedPictures)
{
    CprArchive german;
    CprArchive english;
    ASSERT_TRUE(german.Open("archives/deutsch/menu.cpr", false));
    ASSERT_TRUE(english.Open("archives/english/menu.cpr", false));
    // Each name must exist in the German archive and differ byte for byte from the English member
    // of the same name.
    const std::vector<std::string_view> pictures = {
        "MainMenu/ButtonsI.bmp",
        "MainMenu/ButtonsA.bmp",
        "streckeninfo/ButtonsA.bmp",
        "streckeninfo/ButtonsH.bmp",
        "boxenmenu/LeisteA.bmp",
        "boxenmenu/LeisteH.bmp",
        "boxenmenu/LeisteI.bmp",
        "boxenmenu/PunkteStandLeisteA.bmp",
        "boxenmenu/KalenderLeisteA.bmp",
        "boxenmenu/ZeitenHeadlines.jpg",
        "boxenmenu/training1.jpg",
        "boxenmenu/PunkteStand.jpg",
        kSummaryBarsActive,
        kSummaryBarsInactive,
        kIconStrip,
        kGadgetSheet,
        kLitGadgetSheet,
        kTyreTexts,
        PagePicture(SetupPage::Ignition, BikeClass::Class125),
        telemetry_files::kButtons,
    };
    for (const std::string_view name : pictures)
    {
        const std::vector<uint8_t> germanBytes = Member(german, name);
        // This must hold first: if the German member read as empty, a present English one would
        // make the inequality pass for no reason. An absent English member also reads as empty and
        // counts as different.
        ASSERT_FALSE(germanBytes.empty()) << name;
        EXPECT_NE(germanBytes, Member(english, name)) << name;
    }
}

// The names of every picture the menus, the pit box, the set-up screen and the telemetry load
// from the menu archive of the language, in either language, for every class and circuit.
std::vector<std::string> MenuArchivePictures()
{
    // Fixed names are listed first; the loops below add the numbered, per-class and per-circuit
    // ones.
    std::vector<std::string> names = {
        // the main menu, its lobby pages and overviews
        "MainMenu/ButtonsI.bmp", "MainMenu/ButtonsA.bmp", "MainMenu/Ueberschriften.bmp",
        "MainMenu/Ueberschrift.bmp", "MainMenu/startscreen.jpg", "MainMenu/fahrerscreen.jpg",
        "MainMenu/streckenscreen.jpg", "MainMenu/overview125.jpg", "MainMenu/overview250.jpg",
        "MainMenu/overview500.jpg", "strecken/uebersicht.jpg", "MainMenu/oval.bmp",
        "MainMenu/glow3.tga", "MainMenu/rahmenbausatz.bmp", "MainMenu/rahmenbausatz2.bmp",
        "MainMenu/rahmenbausatz3.bmp", "MainMenu/001lack1.tga", "mainmenu/ServerScreen.jpg",
        "mainmenu/ClientScreen.jpg",
        // the toolkit's fonts and pictures
        "fonts/Chicago16.bmp", "fonts/Chicago16blau.bmp", "fonts/Chicago18.bmp",
        "fonts/chicago12.bmp", "fonts/zeichen.bmp", "fonts/bigzahl.bmp", "fonts/tvfont2.bmp",
        "fonts/balmoral.bmp", "fonts/filerequesterfont.bmp", "fonts/skalafont1.bmp",
        "fonts/klein.bmp", "fonts/superklein.bmp", "fonts/Chicago18Light.bmp",
        "fonts/Chicago18Gelb.bmp", "mainmenu/cursor.bmp", "mainmenu/klassen.bmp",
        "mainmenu/filerequester.bmp", "mainmenu/Askrequester.bmp",
        // the circuit information page
        "streckeninfo/ButtonsA.bmp", "streckeninfo/ButtonsH.bmp", "streckeninfo/infoheadline.jpg",
        "OKA.bmp", "OKH.bmp",
        // the pit box
        "boxenmenu/KalenderLeisteH.bmp", "boxenmenu/KalenderLeisteA.bmp",
        "boxenmenu/KalenderLeisteI.bmp", "boxenmenu/OkAbbruchA.bmp", "boxenmenu/OkAbbruchI.bmp",
        "boxenmenu/Training1Buttons_H.bmp", "boxenmenu/Training1Buttons_A.bmp",
        "boxenmenu/Training1Buttons_I.bmp", "boxenmenu/ZeitenHeadlines.jpg",
        "boxenmenu/LeisteH.bmp", "boxenmenu/LeisteA.bmp", "boxenmenu/LeisteI.bmp",
        "boxenmenu/TageH.bmp", "boxenmenu/TageA.bmp", "boxenmenu/TageI.bmp",
        "boxenmenu/sliderV.tga", "boxenmenu/PunkteStandLeisteH.bmp",
        "boxenmenu/PunkteStandLeisteA.bmp", "boxenmenu/PunkteStandLeisteI.bmp",
        "boxenmenu/training1.jpg", "boxenmenu/zeiten.jpg", "boxenmenu/ergebnisse.jpg",
        "boxenmenu/PunkteStand.jpg",
        // the set-up screen
        std::string(kSummaryBarsActive), std::string(kSummaryBarsInactive), std::string(kIconStrip),
        std::string(kGadgetSheet), std::string(kLitGadgetSheet), std::string(kTyreTexts),
        std::string(kKnobPicture),
        // the telemetry
        telemetry_files::kSlotLabels, telemetry_files::kChannelIcons, telemetry_files::kPulldowns,
        telemetry_files::kButtons, telemetry_files::kLitButtons, telemetry_files::kSliderKnob};
    // Holds the formatted numbered names; snprintf truncates anything past 63 characters instead
    // of overrunning.
    char name[64];
    for (int label = 1; label <= kLabelPictureCount; ++label)
    {
        for (const char* sheet : {"LI", "LA"})
        {
            // %.2d pads to two digits, so sheet "LI" with label 3 gives "mainmenu/LI03.bmp".
            std::snprintf(name, sizeof(name), "mainmenu/%s%.2d.bmp", sheet, label);
            names.emplace_back(name);
        }
    }
    for (const char* flag : {"Mala", "JPN", "Es", "I", "A", "F", "Nl", "San", "D", "Bra", "Gb",
                             "Tch", "C", "Indo", "Aus", "Qimrn"})
    {
        names.push_back(std::string("flaggen/") + flag + ".bmp");
    }
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        // The class's number as it appears in its folder name.
        const int size = bikeClass == BikeClass::Class125   ? 125
                         : bikeClass == BikeClass::Class250 ? 250
                                                            : 500;
        // The 250 class has pictures 01 to 26 and the others 01 to 25: rider 7 of the 125 class is
        // "fressen/125fressen/07.bmp".
        for (int rider = 1; rider <= (bikeClass == BikeClass::Class250 ? 26 : 25); ++rider)
        {
            std::snprintf(name, sizeof(name), "fressen/%dfressen/%.2d.bmp", size, rider);
            names.emplace_back(name);
        }
        // Covers every SetupPage value from 0 up to CircuitInfo's, once per class.
        for (int page = 0; page <= static_cast<int>(SetupPage::CircuitInfo); ++page)
        {
            names.emplace_back(PagePicture(static_cast<SetupPage>(page), bikeClass));
        }
        // The small tyre picture in both of its states, then the large one.
        names.emplace_back(SmallTyrePicture(bikeClass, false));
        names.emplace_back(SmallTyrePicture(bikeClass, true));
        names.emplace_back(LargeTyrePicture(bikeClass));
    }
    // For each circuit: its picture under strecken/ and, with an info prefix, under streckeninfo/,
    // plus four telemetry pictures named from the circuit's stem.
    for (int32_t circuit = 0; circuit < static_cast<int32_t>(kCircuitCount); ++circuit)
    {
        const std::string picture = CircuitInfoScreen::PictureName(circuit);
        names.push_back("strecken/" + picture);
        names.push_back("streckeninfo/info" + picture);
        const std::string_view stem = CircuitStem(static_cast<CircuitId>(circuit));
        names.push_back(telemetry_files::GraphBackground(stem));
        names.push_back(telemetry_files::SceneBackground(stem));
        names.push_back(telemetry_files::FlatTrackObject(stem));
        names.push_back(telemetry_files::TrackPictures(stem));
    }
    return names;
}

TEST_F(DemoInstallationContentTest, EveryPictureOfTheMenusSetUpAndTelemetryIsInEitherLanguage)
{
    // Both language archives must hold the full list. EXPECT rather than ASSERT reports every
    // missing name, not just the first.
    for (const char* path : {"archives/deutsch/menu.cpr", "archives/english/menu.cpr"})
    {
        CprArchive menu;
        ASSERT_TRUE(menu.Open(path, false)) << path;
        // The list is rebuilt for each archive, so one archive's result cannot affect the other's.
        for (const std::string& name : MenuArchivePictures())
        {
            EXPECT_FALSE(Member(menu, name).empty()) << path << ": " << name;
        }
    }
    // The ghost session's pictures come from the patch archive.
    CprArchive patch;
    // The ghost pictures and the two pit-box headlines are read from the patch archive, not from
    // either language's menu archive.
    ASSERT_TRUE(patch.Open("archives/patch.cpr", false));
    for (const char* name :
         {"ghost/LeisteH.bmp", "ghost/LeisteA.bmp", "ghost/LeisteI.bmp", "ghost/Headline0.bmp",
          "ghost/Headline1.bmp", "ghost/highlight.bmp", "ghost/sliderV.bmp",
          "boxenmenu/Headline0.bmp", "boxenmenu/Headline1.bmp"})
    {
        EXPECT_FALSE(Member(patch, name).empty()) << name;
    }
}

TEST_F(DemoInstallationContentTest, TheInstallationHoldsEveryMovieTheGamePlays)
{
    for (const char* name : {"Movies/Intro.mpg", "Movies/racewon.mpg", "Movies/wm_won.mpg"})
    {
        // A missing file gives no value, and the ASSERT then stops before the size check touches
        // it.
        const std::optional<std::vector<uint8_t>> movie = files::ReadAll(name);
        ASSERT_TRUE(movie.has_value()) << name;
        // An MPEG program stream begins with a pack header.
        ASSERT_GE(movie->size(), 4u) << name;
        // The extra parentheses keep the braced list's commas from splitting the macro's
        // arguments.
        EXPECT_EQ(std::vector<uint8_t>(movie->begin(), movie->begin() + 4),
                  (std::vector<uint8_t>{0x00, 0x00, 0x01, 0xBA}))
            << name;
    }
}
}  // namespace
