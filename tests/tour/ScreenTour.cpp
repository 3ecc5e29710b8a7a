// The screen tour: every page of the game in the German and the English installation, reached
// by input, each page's frame checked for layout faults and, with ZARVO_SCREEN_TOUR_DIR set,
// written as DIR/<de|en>/<page>.png. The last line counts pages, languages and findings; the
// program fails when there is any finding.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "app/settings/MenuState.h"
#include "tests/support/PngWriter.h"
#include "tests/tour/AllowedCases.h"
#include "tests/tour/LayoutChecks.h"
#include "tests/tour/TourPages.h"
#include "tests/tour/TourRun.h"

namespace
{

struct Tally
{
    size_t pages = 0;
    std::set<std::string> languages;
    std::vector<std::string> findings;
};

Tally g_tally;

void Tour(const std::string& language, uint32_t languageCode)
{
    // The lobby's sessions stay on an address of the language's own: the two languages side
    // by side never find each other's.
    const std::string address = "127.0." + std::to_string(languageCode + 1) + ".1";
    setenv("ZARVO_NET_ADDRESS", address.c_str(), 1);
    setenv("ZARVO_NET_BROADCAST", address.c_str(), 1);
    MenuState settings;
    settings.SetU32At(MenuState::kLanguageOffset, languageCode);
    TourRun run(settings);
    const char* pictureDirectory = std::getenv("ZARVO_SCREEN_TOUR_DIR");
    std::set<std::string> seen;
    std::string error;
    const bool walked = run.Walk(
        TourOfEveryPage(),
        [&](const std::string& page, const VisibleItems& items, const CapturedFrame& frame)
        {
            EXPECT_TRUE(seen.insert(page).second) << "two pages named " << page;
            ++g_tally.pages;
            const ColourPlane shownFrame =
                ColourPlane::FromRgb565(frame.pixels, frame.width, frame.height);
            for (const Finding& finding : CheckLayout(items.Shown(), &shownFrame))
            {
                if (IsAllowed(page, finding))
                {
                    continue;
                }
                g_tally.findings.push_back(language + " " + page + ": " + finding.kind + ": " +
                                           finding.what);
            }
            if (pictureDirectory != nullptr && *pictureDirectory != '\0')
            {
                const std::string path =
                    std::string(pictureDirectory) + "/" + language + "/" + page + ".png";
                EXPECT_TRUE(WritePng(
                    path, {frame.pixels.data(), frame.width, frame.height, frame.width * 2}))
                    << path;
            }
        },
        error);
    EXPECT_TRUE(walked) << language << ": " << error;
    g_tally.languages.insert(language);
}

TEST(ScreenTour, German)
{
    Tour("de", 0);
}

TEST(ScreenTour, English)
{
    Tour("en", 1);
}

// Both languages, each in a process of its own as CTest runs them (a game run leaves state
// behind that the next run in the same process would start from): their output, and one last
// line for both.
int TourEachLanguageApart(const char* self)
{
    size_t pages = 0;
    size_t findings = 0;
    bool failed = false;
    for (const char* test : {"ScreenTour.German", "ScreenTour.English"})
    {
        const std::string command =
            std::string("'") + self + "' --gtest_brief=1 --gtest_filter=" + test + " 2>&1";
        FILE* output = popen(command.c_str(), "r");
        if (output == nullptr)
        {
            std::printf("screen tour: %s could not be started\n", test);
            return 1;
        }
        std::array<char, 4096> line{};
        while (std::fgets(line.data(), line.size(), output) != nullptr)
        {
            size_t languagePages = 0;
            size_t languageFindings = 0;
            if (std::sscanf(line.data(), "screen tour: %zu pages, 1 language, %zu findings",
                            &languagePages, &languageFindings) == 2)
            {
                pages += languagePages;
                findings += languageFindings;
            }
            else if (!std::string_view(line.data()).starts_with("allowed: ") ||
                     test == std::string_view("ScreenTour.German"))
            {
                std::fputs(line.data(), stdout);
            }
        }
        failed |= pclose(output) != 0;
    }
    std::printf("screen tour: %zu pages, 2 languages, %zu findings\n", pages, findings);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(filter) == "*")
    {
        return TourEachLanguageApart(argv[0]);
    }
    const int result = RUN_ALL_TESTS();
    for (const std::string& note : AllowedCaseNotes())
    {
        std::printf("allowed: %s\n", note.c_str());
    }
    for (const std::string& finding : g_tally.findings)
    {
        std::printf("%s\n", finding.c_str());
    }
    const size_t languages = g_tally.languages.size();
    std::printf("screen tour: %zu pages, %zu language%s, %zu findings\n", g_tally.pages, languages,
                languages == 1 ? "" : "s", g_tally.findings.size());
    return result != 0 || !g_tally.findings.empty() ? 1 : 0;
}
