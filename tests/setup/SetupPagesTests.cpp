/*
 * Tests the set-up pages over a bike record and a race. Each test opens the pages on a class's
 * standard set-up and drives them through page changes, steps, sliders, Ok, Cancel or leaving. It
 * then checks what reaches the record, the engine curve, the race's counters and the summary
 * texts. The fixture keeps the record and race alive across reopenings, so a second Open rebuilds
 * the pages over the same objects. Tyre cases run as a parameterised suite, and the rest as
 * fixture tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/race/ClassSetups.h"
#include "setup/SetupPages.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestDirectory.h"

namespace
{
// Byte-for-byte over the whole record, so a test passes only if every field is unchanged, not just
// the ones the page in question shows.
bool SameSetup(const BikeSetup& a, const BikeSetup& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The record lives on the heap and the pages in a unique_ptr, so Open can replace the pages while
// the record and race stay where they are; tests that build their own SetupPages still use the
// fixture's record and race.
class SetupPagesTest : public testing::Test
{
protected:
    // Each call resets the record to the class's standard set-up with tyre bytes 2 and 3, so every
    // test and every reopening starts from the same known record.
    void Open(BikeClass bikeClass = BikeClass::Class125)
    {
        race_.bikeClass = bikeClass;
        bike_->setup = kit::ClassStandardSetup(bikeClass);
        bike_->setup.frontTyre = 2;
        bike_->setup.rearTyre = 3;
        // The classes' own reference speeds.
        const float reference = 200.0f + 50.0f * static_cast<float>(ToIndex(bikeClass));
        pages_ = std::make_unique<SetupPages>(*bike_, race_, reference);
        // After this Open the race's engineConditions counter reads 1, which the ignition test
        // checks before editing.
        pages_->Open();
    }
    BikeSetup& Bike() { return bike_->setup; }

    std::unique_ptr<BikeRecord> bike_ = std::make_unique<BikeRecord>();
    CurrentRace race_;
    std::unique_ptr<SetupPages> pages_;
};

// One tyre-page scenario: bytes set before the page opens, what it shows, what the player picks,
// and the bytes committed on leaving.
struct TyreCase
{
    const char* name;
    uint8_t front;
    uint8_t rear;
    TyreCategory shown;  // when the page opens, in fine weather
    // Compound indices within the shown category, traced from the cases: intermediate bytes 6 and
    // 5 show as 2 and 1, rain bytes 9 and 10 as 2 and 3.
    int frontIndex;
    int rearIndex;
    // The player's choices: a category, then the front index (-1 for none).
    std::optional<TyreCategory> chosenCategory;
    int chosenFront;
    uint8_t committedFront;
    uint8_t committedRear;
};

// Combines the fixture with the TyreCase parameter so each case gets fresh pages and record.
class TyrePage : public SetupPagesTest, public testing::WithParamInterface<TyreCase>
{
};

TEST_P(TyrePage, CategoryAndCompoundsBecomeTheTyreBytes)
{
    const TyreCase& c = GetParam();
    Open();
    Bike().frontTyre = c.front;
    Bike().rearTyre = c.rear;
    // The bytes are written after Open, because Open resets them to 2 and 3, and before the tyre
    // page opens, because the page reads them then.
    pages_->OpenPage(SetupPage::Tyres);
    EXPECT_EQ(pages_->WorkingTyreCategory(), c.shown);
    EXPECT_EQ(pages_->FrontCompound(), c.frontIndex);
    EXPECT_EQ(pages_->RearCompound(), c.rearIndex);

    if (c.chosenCategory)
    {
        pages_->ChooseTyreCategory(*c.chosenCategory);
    }
    if (c.chosenFront >= 0)
    {
        pages_->ChooseFrontCompound(c.chosenFront);
    }
    // There is no Cancel: leaving by any other page commits.
    pages_->OpenPage(SetupPage::Cooling);
    EXPECT_EQ(Bike().frontTyre, c.committedFront);
    EXPECT_EQ(Bike().rearTyre, c.committedRear);
}

// case_names::ByName turns each case's name into its test name. From the cases: choosing front
// index 3 on intermediate commits byte 7; a rear byte of 60 shows as slick index 4 and commits 4;
// the automatic byte 100 shows index 3 on both wheels and changes only once a category or compound
// is chosen.
INSTANTIATE_TEST_SUITE_P(
    SetupPages, TyrePage,
    testing::Values(
        TyreCase{"slick kept", 2, 3, TyreCategory::Slick, 2, 3, std::nullopt, -1, 2, 3},
        TyreCase{"slick 0 and 4 to intermediate", 0, 4, TyreCategory::Slick, 0, 4,
                 TyreCategory::Intermediate, -1, 5, 7},
        TyreCase{"slick 0 and 4 to rain", 0, 4, TyreCategory::Slick, 0, 4, TyreCategory::Rain, -1,
                 8, 10},
        TyreCase{"intermediate front softer", 6, 5, TyreCategory::Intermediate, 2, 1, std::nullopt,
                 3, 7, 5},
        TyreCase{"rain to slick", 9, 10, TyreCategory::Rain, 2, 3, TyreCategory::Slick, 0, 0, 3},
        TyreCase{"rear out of range", 4, 60, TyreCategory::Slick, 4, 4, std::nullopt, 1, 1, 4},
        // The automatic choice stays unless the player picks a tyre.
        TyreCase{"automatic kept", 100, 100, TyreCategory::Slick, 3, 3, std::nullopt, -1, 100, 100},
        TyreCase{"automatic to rain", 100, 100, TyreCategory::Slick, 3, 3, TyreCategory::Rain, -1,
                 10, 10}),
    case_names::ByName{});

// The class set-ups leave the tyres to the session's preparation, which takes a compound of
// the weather's category: the screen shows that category, and no compound chosen yet.
TEST_F(SetupPagesTest, AutomaticTyresShowTheWeathersCategory)
{
    struct WeatherCase
    {
        Weather weather;
        TyreCategory category;
        const char* summary;
    };
    for (const WeatherCase& c :
         {WeatherCase{Weather::Fine, TyreCategory::Slick, "slick"},
          WeatherCase{Weather::Dull, TyreCategory::Intermediate, "intermediate"},
          WeatherCase{Weather::Rain, TyreCategory::Rain, "regen"}})
    {
        // Fresh pages are built on the stack here instead of calling Open, which would overwrite
        // the automatic tyre bytes with 2 and 3.
        race_.bikeClass = BikeClass::Class125;
        race_.weather = c.weather;
        bike_->setup = kit::ClassStandardSetup(BikeClass::Class125);
        // Guards the premise: the standard set-up's byte 100 is the automatic case this test is
        // about.
        ASSERT_EQ(bike_->setup.frontTyre, 100);
        SetupPages pages(*bike_, race_, 200.0f);
        pages.Open();
        EXPECT_EQ(pages.Summary().tyres, c.summary);
        pages.OpenPage(SetupPage::Tyres);
        EXPECT_EQ(pages.WorkingTyreCategory(), c.category);
        EXPECT_TRUE(pages.TyresAutomatic());
        // Picking any compound ends the automatic choice.
        pages.ChooseFrontCompound(2);
        EXPECT_FALSE(pages.TyresAutomatic());
    }
}

TEST_F(SetupPagesTest, BrakesCommitOnOkAndNotOnCancel)
{
    Open();
    const BikeSetup before = Bike();
    pages_->OpenPage(SetupPage::Brakes);
    pages_->ChooseBrakeCharacteristic(2);
    // 300 steps in each direction run both values to their ends: A stops at 1.0 and B at 0.01.
    for (int frame = 0; frame < 300; ++frame)
    {
        pages_->StepBrakeValueA(+1);
        pages_->StepBrakeValueB(-1);
    }
    EXPECT_EQ(pages_->BrakeValueA(), 1.0f);
    EXPECT_EQ(pages_->BrakeValueB(), 0.01f);
    // Cancel returns to the main page and leaves every byte of the record as it was, including the
    // characteristic chosen above.
    pages_->Cancel();
    EXPECT_TRUE(SameSetup(Bike(), before));
    EXPECT_EQ(pages_->Page(), SetupPage::Main);

    pages_->OpenPage(SetupPage::Brakes);
    for (int frame = 0; frame < 300; ++frame)
    {
        pages_->StepBrakeValueA(-1);
        pages_->StepBrakeValueB(+1);
    }
    pages_->ChooseBrakeCharacteristic(0);
    pages_->Ok();
    EXPECT_EQ(Bike().brakeValueA, 0.01f);
    EXPECT_EQ(Bike().brakeValueB, 2.0f);
    EXPECT_EQ(Bike().brakeCharacteristic, 0);
    // The summary follows the committed characteristic, here 0, in the default German.
    EXPECT_EQ(pages_->Summary().brakes, "dynamisch");
}

TEST_F(SetupPagesTest, BrakeValuesBelowTheMinimumAreRaisedOnOpening)
{
    race_.bikeClass = BikeClass::Class250;
    bike_->setup = kit::ClassStandardSetup(BikeClass::Class250);
    bike_->setup.brakeValueA = 0.0f;
    bike_->setup.brakeValueB = -1.0f;
    SetupPages pages(*bike_, race_, 250.0f);
    // Opening alone raises values below 0.01 in the record, before any page is opened or
    // committed.
    pages.Open();
    EXPECT_EQ(Bike().brakeValueA, 0.01f);
    EXPECT_EQ(Bike().brakeValueB, 0.01f);
}

TEST_F(SetupPagesTest, SuspensionCommitsTruncatedSliderValues)
{
    Open();
    Bike().frontCompression = 7.8f;
    Bike().frontRebound = 12.5f;
    Bike().frontLevelA = 3;

    // Cancel writes the record's own values back through the sliders: whole clicks.
    pages_->OpenPage(SetupPage::FrontSuspension);
    // Slider 0 is the level, 2 the compression and 3 the rebound of the page's wheel, as the rear
    // checks below show.
    pages_->StepSuspensionSlider(0, +1);
    pages_->StepSuspensionSlider(2, -1);
    pages_->Cancel();
    EXPECT_EQ(Bike().frontLevelA, 3);
    EXPECT_EQ(Bike().frontCompression, 7.0f);
    EXPECT_EQ(Bike().frontRebound, 12.0f);

    pages_->OpenPage(SetupPage::RearSuspension);
    // 30 steps pass both ends, so the level stops at 4 and the rebound at 1.
    for (int step = 0; step < 30; ++step)
    {
        pages_->StepSuspensionSlider(0, +1);  // 0..4
        pages_->StepSuspensionSlider(3, -1);  // 1..19
    }
    // A dragged fractional position is truncated on Ok: 18.7 becomes 18.
    pages_->SetSuspensionSlider(2, 18.7f);  // as dragged
    pages_->Ok();
    EXPECT_EQ(Bike().rearLevelA, 4);
    EXPECT_EQ(Bike().rearRebound, 1.0f);
    EXPECT_EQ(Bike().rearCompression, 18.0f);
    EXPECT_EQ(Bike().frontCompression, 7.0f);  // the other wheel untouched
}

TEST_F(SetupPagesTest, SuspensionWordFollowsTheSumOfClicks)
{
    // The word comes from the sum of the four clicks times 0.0395, so six clicks each (24) give
    // 0.947 and stay very soft while seven (28) give 1.105.
    const struct
    {
        float each;  // all four click values
        const char* german;
        const char* english;
    } cases[] = {
        {1.0f, "sehr weich", "very soft"},
        {6.0f, "sehr weich", "very soft"},  // 24 x 0.0395 = 0.947
        {7.0f, "weich", "soft"},            // 28 -> 1.105
        {13.0f, "mittel", "medium"},        // 52 -> 2.05
        {19.0f, "mittel", "medium"},        // 76 -> 2.99999: the two hardest never show
        {1e9f, "hart", "hard"},
        {-5.0f, "sehr weich", "very soft"},
    };
    // Summary is read again after each change of fields, so writing the record directly is enough
    // to move the word.
    Open();
    for (const auto& c : cases)
    {
        Bike().frontCompression = Bike().frontRebound = c.each;
        Bike().rearCompression = Bike().rearRebound = c.each;
        pages_->SetLanguage(Language::German);
        EXPECT_EQ(pages_->Summary().suspension, c.german) << c.each;
        pages_->SetLanguage(Language::English);
        EXPECT_EQ(pages_->Summary().suspension, c.english) << c.each;
    }
}

TEST_F(SetupPagesTest, CoolingWritesAtOnce)
{
    Open();
    pages_->OpenPage(SetupPage::Cooling);
    // The slider writes at once with no Ok: 7.9 truncates to 7, stored as 0.7 and shown as 70%; 25
    // lies past the top and stores 1.0.
    pages_->SetCoolingSlider(7.9f);
    EXPECT_FLOAT_EQ(Bike().coolingOpening, 0.7f);
    EXPECT_EQ(pages_->Summary().cooling, "70% offen");
    EXPECT_EQ(pages_->CoolingLabel(), "K\xFChlung 70%");
    pages_->SetCoolingSlider(25.0f);
    EXPECT_FLOAT_EQ(Bike().coolingOpening, 1.0f);
    pages_->SetLanguage(Language::English);
    EXPECT_EQ(pages_->Summary().cooling, "100% open");
}

TEST_F(SetupPagesTest, IgnitionCancelRestoresTheOpeningValuesAndCurve)
{
    Open();
    const BikeSetup opened = Bike();
    const auto openedCurve = bike_->engineCurve;
    EXPECT_EQ(race_.engineConditions, 1u);

    pages_->OpenPage(SetupPage::Ignition);
    // 20 steps take the first factor down to 0.95 and the third up to 1.05, and the curve already
    // differs before any Ok, so Cancel has to restore the curve as well as the record.
    for (int step = 0; step < 20; ++step)
    {
        pages_->StepIgnitionSlider(0, -1);
        pages_->StepIgnitionSlider(2, +1);
    }
    EXPECT_FLOAT_EQ(Bike().ignitionA, 0.95f);
    EXPECT_FLOAT_EQ(Bike().ignitionC, 1.05f);
    EXPECT_NE(bike_->engineCurve, openedCurve);

    pages_->Cancel();
    EXPECT_TRUE(SameSetup(Bike(), opened));
    EXPECT_EQ(bike_->engineCurve, openedCurve);
}

TEST_F(SetupPagesTest, GearboxEditsAtOnceAndCancelRestores)
{
    Open(BikeClass::Class500);
    const BikeSetup opened = Bike();
    pages_->OpenPage(SetupPage::Gearbox);
    // Gear edits go straight to the record: the sixth ratio has already dropped before Cancel.
    pages_->SelectGear(5);
    pages_->StepGearLonger();
    pages_->StepSecondaryDown();
    EXPECT_LT(Bike().overallRatio[5], opened.overallRatio[5]);
    pages_->Cancel();
    EXPECT_TRUE(SameSetup(Bike(), opened));

    pages_->OpenPage(SetupPage::Gearbox);
    // Reopening the page starts again at the first gear.
    EXPECT_EQ(pages_->SelectedGear(), 0);
    // 60 steps up raise the first gear's ratio above the standard, and the summary calls the
    // gearing kurz.
    for (int step = 0; step < 60; ++step)
    {
        pages_->StepSecondaryUp();
    }
    pages_->Ok();
    EXPECT_GT(Bike().overallRatio[0], opened.overallRatio[0]);
    EXPECT_EQ(pages_->Summary().gearing, "kurz");
}

TEST_F(SetupPagesTest, SetUpFilesSaveAndLoadTheStreamedFields)
{
    TestDirectory directory;
    const std::string path = "mine";
    Open(BikeClass::Class250);
    pages_->OpenPage(SetupPage::Cooling);
    pages_->SetCoolingSlider(3.0f);
    pages_->OpenPage(SetupPage::Ignition);
    pages_->StepIgnitionSlider(1, +1);
    pages_->OpenPage(SetupPage::Tyres);
    pages_->ChooseTyreCategory(TyreCategory::Intermediate);
    // The tyre page has no Ok, so leaving it commits the intermediate choice before the record is
    // copied.
    pages_->LeavePage();
    const BikeSetup saved = Bike();
    const auto savedCurve = bike_->engineCurve;
    ASSERT_TRUE(pages_->SaveSetupFile(path));

    // Reopening resets to the standard set-up, so the record differs from the saved one before the
    // load.
    Open(BikeClass::Class250);
    ASSERT_FALSE(SameSetup(Bike(), saved));
    // A load replaces the record, rebuilds the engine curve and moves the controls and summaries
    // to the loaded values.
    ASSERT_TRUE(pages_->LoadSetupFile(path));
    EXPECT_TRUE(SameSetup(Bike(), saved));
    EXPECT_EQ(bike_->engineCurve, savedCurve);
    EXPECT_FLOAT_EQ(pages_->CoolingSlider().value, 3.0f);
    EXPECT_EQ(pages_->Summary().tyres, "intermediate");
    EXPECT_EQ(pages_->Summary().cooling, "30% offen");

    // A file that cannot be read leaves the record, and the controls show it.
    EXPECT_FALSE(pages_->LoadSetupFile("missing"));
    EXPECT_TRUE(SameSetup(Bike(), saved));
}
}  // namespace
