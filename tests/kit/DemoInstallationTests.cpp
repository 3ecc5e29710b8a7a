// The demo installation holds what the game reads in either language and every movie it plays.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/CprArchive.h"
#include "core/archive/DAFile.h"
#include "core/files/FileSystem.h"
#include "setup/SetupScreenLayout.h"
#include "setup/telemetry/TelemetryFiles.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"

namespace
{
class DemoInstallationContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CopyDemoInstallation(directory_.path(), error)) << error;
    }

    TestDirectory directory_;
};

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
        ASSERT_FALSE(germanBytes.empty()) << name;
        EXPECT_NE(germanBytes, Member(english, name)) << name;
    }
}

TEST_F(DemoInstallationContentTest, TheInstallationHoldsEveryMovieTheGamePlays)
{
    for (const char* name : {"Movies/Intro.mpg", "Movies/racewon.mpg", "Movies/wm_won.mpg"})
    {
        const std::optional<std::vector<uint8_t>> movie = files::ReadAll(name);
        ASSERT_TRUE(movie.has_value()) << name;
        // An MPEG program stream begins with a pack header.
        ASSERT_GE(movie->size(), 4u) << name;
        EXPECT_EQ(std::vector<uint8_t>(movie->begin(), movie->begin() + 4),
                  (std::vector<uint8_t>{0x00, 0x00, 0x01, 0xBA}))
            << name;
    }
}
}  // namespace
