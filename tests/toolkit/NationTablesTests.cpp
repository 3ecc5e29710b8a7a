// The nation tables: finding a nation by its German name, names and codes by language.

#include <gtest/gtest.h>

#include <string>

#include "app/game/CurrentRace.h"
#include "toolkit/NationTables.h"

namespace
{
// The name must be a prefix of the German name, and case counts: "Deutsch" finds 3, while
// "Japaner", "japan", "Spain" and "" find nothing.
TEST(NationTablesTest, NationsAreFoundByTheBeginningOfTheirGermanName)
{
    const struct
    {
        const char* name;
        int32_t nation;
    } cases[] = {
        {"Japan", 0},   {"Spanien", 1}, {"Deutschland", 3}, {"Grossbritannien", 7},
        {"Deutsch", 3}, {"Gross", 7},   {"Spain", -1},      {"Japaner", -1},
        {"", -1},       {"japan", -1},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(FindNation(test.name), test.nation) << '"' << test.name << '"';
    }
}

class NationLanguageTest : public testing::Test
{
protected:
    // Resets the global language so a test that changes it does not affect later tests.
    ~NationLanguageTest() override { g_language = Language::German; }
};

TEST_F(NationLanguageTest, NamesAndCodesFollowTheLanguage)
{
    g_language = Language::German;
    EXPECT_STREQ(GetNationName(3), "Deutschland");
    EXPECT_STREQ(GetNationCode(0), "JPN");
    EXPECT_STREQ(GetNationCode(1), "SPA");
    EXPECT_STREQ(GetNationCode(2), "I");
    g_language = Language::English;
    EXPECT_STREQ(GetNationName(3), "Germany");
    // Nation 12 still has texts, while 13 in the next test has none.
    EXPECT_STREQ(GetNationName(12), "Malaysia");
}

TEST_F(NationLanguageTest, ANumberThatIsNoNationHasNoTexts)
{
    // Numbers below 0 or above 12 give empty strings for both name and code.
    for (const int32_t nation : {-1, 13, 255})
    {
        EXPECT_STREQ(GetNationName(nation), "") << nation;
        EXPECT_STREQ(GetNationCode(nation), "") << nation;
    }
}
}  // namespace
