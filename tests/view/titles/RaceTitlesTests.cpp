// The race titles, the starting grid's timing and reveal, and the final standing.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/view/hud/HudTestSupport.h"
#include "view/titles/EventTitles.h"
#include "view/titles/RaceTitles.h"

namespace
{
// The cases fit rows of four riders, so 5 riders need two rows and 25 or 26 need seven. They also
// fit a start tick of 100 plus 75 per row: one row gives 175, two give 250 and seven give 625.
TEST(GridScheduleTest, FourSecondsAndThreeARowOfFour)
{
    const struct
    {
        uint32_t riders;
        int32_t rows;
        int32_t startTick;
    } cases[] = {{1, 1, 175}, {4, 1, 175}, {5, 2, 250}, {25, 7, 625}, {26, 7, 625}};
    for (const auto& c : cases)
    {
        const GridSchedule schedule = ScheduleGrid(c.riders);
        EXPECT_EQ(schedule.rows, c.rows) << c.riders;
        EXPECT_EQ(schedule.startTick, c.startTick) << c.riders;
        // The clock rate shrinks as rows are added: seven rows give 6 / 22, about 0.272727, which
        // is the rate the grid fixture's schedule hook records.
        EXPECT_FLOAT_EQ(schedule.startClockRate, 6.0f / static_cast<float>(1 + 3 * c.rows));
    }
}

// Circuit names are matched exactly, case included, so "assen", an unlisted circuit and the empty
// name all fall back to the bare "Grand Prix".
TEST(EventTitleTest, KnownCircuitsAndAnyOther)
{
    const struct
    {
        const char* circuit;
        const char* title;
    } cases[] = {{"Assen", "Dutch Grand Prix"},
                 {"Bruenn", "Czech Rep. Grand Prix"},
                 {"Nuerburgring", "Deutschland Grand Prix"},
                 {"Frankreich", "Grand Prix de France"},
                 {"Suzuka", "Japanese Grand Prix"},
                 {"Sentul", "Indonesian Grand Prix"},
                 {"assen", "Grand Prix"},  // compared exactly
                 {"Jerez", "Grand Prix"},
                 {"", "Grand Prix"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(EventTitle(c.circuit), c.title) << c.circuit;
    }
}

// The list text's word after the opening bracket runs to a closing bracket or to the end of the
// text, as "(Jerez" shows. With no list text an ordinary circuit is left with only " Grand Prix",
// leading space kept, while the network circuits take their own words and ignore the list text.
TEST(EventTitleTest, GrandPrixTitleFromTheListOrTheNetworkCircuitWords)
{
    const struct
    {
        Language language;
        CircuitId circuit;
        const char* listText;
        const char* title;
    } cases[] = {
        {Language::German, CircuitId::Drenthe, "(Assen) Niederlande", "Assen Grand Prix"},
        {Language::English, CircuitId::Jerez, "(Jerez", "Jerez Grand Prix"},
        {Language::English, CircuitId::Jerez, "", " Grand Prix"},
        {Language::German, CircuitId::Netz1, "", "Hexagon Ring Grand Prix"},
        {Language::English, CircuitId::Netz3, "", "Mount Elisabeth Grand Prix"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(GrandPrixTitle(c.language, c.circuit, c.listText).data(), c.title)
            << c.listText;
    }
    // CircuitTitle returns a pair of texts. The German first text has a single-byte accented
    // letter where the English has a plain u, and Brno's second text is empty.
    EXPECT_STREQ(CircuitTitle(Language::German, CircuitId::Nuerburgring).first, "N\xFCrburg");
    EXPECT_STREQ(CircuitTitle(Language::English, CircuitId::Nuerburgring).first, "Nurburg");
    EXPECT_STREQ(CircuitTitle(Language::English, CircuitId::Bruenn).first, "Brno");
    EXPECT_STREQ(CircuitTitle(Language::English, CircuitId::Bruenn).second, "");
}

// The title holds 255 characters, so the 400 letters after the bracket are cut to 244 to keep the
// 11 characters of " Grand Prix" whole.
TEST(EventTitleTest, LongListTextLeavesRoomForTheSuffix)
{
    const std::string text = "(" + std::string(400, 'x');
    const TitleText title = GrandPrixTitle(Language::German, CircuitId::Imola, text);
    const std::string shown = title.data();
    EXPECT_EQ(shown.size(), 255u);
    EXPECT_TRUE(shown.ends_with("xx Grand Prix"));
}

// Builds a 26-rider race title at Assen in the 250 class, with 40 ms real frames, so the starting
// grid can be stepped frame by frame.
class StartingGrid : public testing::Test
{
protected:
    StartingGrid() : scene(26)
    {
        scene.frame.circuit = CircuitId::Drenthe;
        scene.frame.circuitListText = "(Assen)";
        scene.frame.bikeClass = BikeClass::Class250;
        scene.frame.realFrameMs = 40;
        for (uint32_t rider = 0; rider < 26; ++rider)
        {
            // Zeroing each 16-character text first leaves the bytes after "100.5" to "125.5" as a
            // terminator.
            gridTexts[rider] = {};
            const std::string text = std::to_string(100 + rider) + ".5";
            std::copy(text.begin(), text.end(), gridTexts[rider].begin());
        }
        scene.frame.gridTexts = gridTexts;
        // The grid page must be active when drawing starts; clearing it afterwards ends the page
        // at its first draw.
        titles.SetGridPageActive(true);
        titles.BuildTitle(scene.frame, hooks);
    }

    HudScene scene;
    std::array<std::array<char, 16>, 26> gridTexts{};
    RaceTitles titles;
    RecordingHooks hooks;
    RecordingCanvas canvas;
};

TEST_F(StartingGrid, TwentySixRidersTakeSevenRowsOfTwoAndAHalfSeconds)
{
    EXPECT_EQ(titles.State(), TitleState::StartingGrid);
    // The title comes from the list text "(Assen)", not from the event title that the circuit name
    // would give.
    EXPECT_STREQ(titles.Title(), "Assen Grand Prix");
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"schedule 0.272727 625"});

    int frames = 0;
    std::vector<std::string> lastRow;
    // Counts the frames the page stays alive; the 2000 cap stops a page that never ends from
    // hanging the run.
    while (titles.DrawStartingGrid(scene.frame, canvas) && frames < 2000)
    {
        ++frames;
        // Rows count from zero, so row 6 is the seventh, holding the two riders left after six
        // rows of four.
        if (titles.Row() == 6)
        {
            lastRow = canvas.Lines("text Tv1");
        }
        // Clearing after each frame keeps earlier frames' lines out of the next frame's checks.
        canvas.log.clear();
    }
    // Each row 2.5 s at twice the real time: 5000 ms of page clock, 63 frames of 40 ms.
    EXPECT_EQ(frames, 7 * 63 - 1);
    EXPECT_EQ(titles.State(), TitleState::None);
    EXPECT_FALSE(titles.GridPageActive());
    // The last row holds rider 24 at y 150 and rider 25 at y 200, the second set 80 px further
    // right.
    EXPECT_EQ(lastRow,
              (std::vector<std::string>{"text Tv1 186,150 L Last24", "text Tv1 266,200 L Last25"}));
}

// A race of five from a class of 26: the grid lists the five who start, in two rows, and the
// start comes after them.
TEST(StartingGridTest, ListsTheRidersWhoStartNotTheWholeClass)
{
    // The class has 26 riders but the order has five, and the schedule is built from the five: two
    // rows, start tick 250, rate 6 / 7, about 0.857143.
    HudScene scene(26);
    scene.SetOrder({3, 0, 7, 1, 12});
    scene.frame.realFrameMs = 40;
    RaceTitles titles;
    RecordingHooks hooks;
    RecordingCanvas canvas;
    titles.SetGridPageActive(true);
    titles.BuildTitle(scene.frame, hooks);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"schedule 0.857143 250"});

    std::set<std::string> names;
    std::vector<std::string> places;
    int frames = 0;
    while (titles.DrawStartingGrid(scene.frame, canvas) && frames < 2000)
    {
        ++frames;
        for (const std::string& line : canvas.Lines("text Tv1"))
        {
            // Takes the last word of each text line: the rider's name from Tv1 and the place
            // number from BigDigits.
            names.insert(line.substr(line.rfind(' ') + 1));
        }
        for (const std::string& line : canvas.Lines("text BigDigits"))
        {
            places.push_back(line.substr(line.rfind(' ') + 1));
        }
        canvas.log.clear();
    }
    // Two rows of 63 frames less one, because the frame that ends the page returns false and is
    // not counted.
    EXPECT_EQ(frames, 2 * 63 - 1) << "two rows";
    EXPECT_EQ(names, (std::set<std::string>{"Last0", "Last1", "Last12", "Last3", "Last7"}));
    // With five riders the second row has one place filled, so a "6" would be a place drawn for
    // nobody.
    EXPECT_EQ(std::ranges::count(places, "6"), 0) << "no empty places";
}

// Steps exactly one row, 63 frames, and logs each frame's clip rectangle. Its lower edge grows
// from y 176 as the row opens and shrinks back to y 150 as it closes.
TEST_F(StartingGrid, RowOpensHoldsAndCloses)
{
    std::vector<std::string> clips;
    for (int frame = 0; frame < 63; ++frame)
    {
        canvas.log.clear();
        titles.DrawStartingGrid(scene.frame, canvas);
        const std::vector<std::string> frameClips = canvas.Lines("clip");
        // A frame with no clip line is drawn unclipped and is recorded as open.
        clips.push_back(frameClips.empty() ? "open" : frameClips[0]);
    }
    EXPECT_EQ(clips[0], "clip 0,150 640,176");   // 80 of 1000 open
    EXPECT_EQ(clips[11], "clip 0,150 640,466");  // nearly open
    EXPECT_EQ(clips[12], "open");                // open from 0.5 s on: left as it is
    EXPECT_EQ(clips[50], "clip 0,150 640,453");  // closing in the last 0.5 s
    EXPECT_EQ(clips[62], "clip 0,150 640,150");  // closed: the next row
    EXPECT_EQ(titles.Row(), 1);

    // The 64th frame is the second row's first frame: rider 4 leads it in fifth place, with grid
    // text 100 + 4, so "104.5".
    canvas.log.clear();
    titles.DrawStartingGrid(scene.frame, canvas);
    EXPECT_TRUE(canvas.Has("text Balmoral 320,60 C Starting Grid"));
    EXPECT_TRUE(canvas.Has("text Balmoral 213,90 L Assen Grand Prix"));
    EXPECT_TRUE(canvas.Has("text BigDigits 351,90 L 250"));
    EXPECT_TRUE(canvas.Has("text Name 375,102 L ccm"));
    EXPECT_TRUE(canvas.Has("text Balmoral 443,182 C 2nd Row"));
    EXPECT_TRUE(canvas.Has("text BigDigits 160,161 L 5"));
    EXPECT_TRUE(canvas.Has("text Tv1 186,150 L Last4"));
    EXPECT_TRUE(canvas.Has("text SmallYellow 186,174 L 104.5"));
}

// Esc restarts the start during the grid: the lights come on and the grid gives way to them.
TEST_F(StartingGrid, GridGivesWayToTheStartLights)
{
    // One grid frame is drawn before the lights come on, so the page is mid-row when it gives way.
    titles.DrawStartingGrid(scene.frame, canvas);
    canvas.log.clear();
    scene.frame.startLightState = 1;
    EXPECT_FALSE(titles.DrawStartingGrid(scene.frame, canvas));
    EXPECT_EQ(titles.State(), TitleState::None);
    EXPECT_FALSE(titles.GridPageActive());
    // The frame that gives way draws nothing at all, not even a closing clip.
    EXPECT_TRUE(canvas.log.empty());
}

TEST_F(StartingGrid, GridThatIsNotAskedForEndsAtOnce)
{
    // The flag is read when drawing, not when the title was built.
    titles.SetGridPageActive(false);
    EXPECT_FALSE(titles.DrawStartingGrid(scene.frame, canvas));
    EXPECT_EQ(titles.State(), TitleState::None);
    EXPECT_TRUE(canvas.log.empty());
}

// Outside a race session neither builder opens a page or calls a hook.
TEST(RaceTitlesTest, PracticeBuildsNoTitle)
{
    HudScene scene(10);
    scene.frame.isRaceSession = false;
    RaceTitles titles;
    RecordingHooks hooks;
    titles.BuildTitle(scene.frame, hooks);
    titles.BuildEventTitle(scene.frame);
    EXPECT_EQ(titles.State(), TitleState::None);
    EXPECT_TRUE(hooks.calls.empty());
}

// Twelve riders, 100 ms frames and English text. The event title opens the final standing page
// before any rider has finished.
class FinalStanding : public testing::Test
{
protected:
    FinalStanding() : scene(12)
    {
        scene.frame.realFrameMs = 100;
        scene.frame.language = Language::English;
        titles.BuildEventTitle(scene.frame);
    }

    // Lap 6 marks the rider as finished. The crossing time goes into aiLapStartMs in milliseconds
    // and into the standings in seconds.
    void Finish(uint32_t rider, float seconds)
    {
        scene.bikes[rider].timedLap = 6;
        scene.bikes[rider].aiLapStartMs = static_cast<int32_t>(seconds * 1000.0f);
        scene.standings.sessionTimes[rider] = seconds;
    }

    HudScene scene;
    RaceTitles titles;
    RecordingHooks hooks;
    RecordingCanvas canvas;
};

TEST_F(FinalStanding, WaitsForTheWinnerThenListsTheFinishersWithGaps)
{
    EXPECT_EQ(titles.State(), TitleState::FinalStanding);
    EXPECT_STREQ(titles.Title(), "Dutch Grand Prix");
    // With nobody finished the page keeps going but draws nothing.
    EXPECT_TRUE(titles.DrawFinalStanding(scene.frame, canvas, hooks));
    EXPECT_TRUE(canvas.log.empty());

    Finish(0, 100.0f);
    Finish(1, 101.25f);
    Finish(2, 99.0f);  // behind on the road, ahead on the clock: the crossing order holds
    titles.DrawFinalStanding(scene.frame, canvas, hooks);
    titles.DrawFinalStanding(scene.frame, canvas, hooks);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"finish"});  // once, not every frame
    // Rider 2 crossed first at 99 s, so it heads the list with its own time, 01:39:000. The others
    // show gaps to it: 100 - 99 gives 00:01:000 and 101.25 - 99 gives 00:02:250, in rows 30 px
    // apart from y 90.
    EXPECT_TRUE(canvas.Has("text Tv1 80,90 L First2 Last2"));
    EXPECT_TRUE(canvas.Has("text Tv3Fixed 640,90 R 01:39:000"));
    EXPECT_TRUE(canvas.Has("text Tv3Fixed 640,120 R 00:01:000"));
    EXPECT_TRUE(canvas.Has("text Tv3Fixed 640,150 R 00:02:250"));
    EXPECT_TRUE(canvas.Lines("text Tv1 80,180").empty());  // rider 3 still racing
    EXPECT_TRUE(canvas.Has("clip 0,90 640,168"));          // revealing over the first second
}

// The finished rider's race-over panel holds the screen's foot: the rows stop above it, six on
// a 640 x 480 screen; a broadcast has no such panel.
TEST_F(FinalStanding, RowsStopAboveTheFinishedRidersRaceOverPanel)
{
    for (uint32_t rider = 0; rider < 12; ++rider)
    {
        Finish(rider, 100.0f + static_cast<float>(rider));
    }
    // Race status 10 on rider 0 brings up the race-over panel; six rows fit above it, the sixth at
    // 90 + 5 * 30 = 240.
    scene.bikes[0].raceStatus = 10;
    titles.DrawFinalStanding(scene.frame, canvas, hooks);
    EXPECT_EQ(canvas.Lines("text Tv1").size(), 6u);
    EXPECT_TRUE(canvas.Has("text Tv1 80,240 L First5 Last5"));

    canvas.log.clear();
    scene.frame.tvMode = true;
    titles.DrawFinalStanding(scene.frame, canvas, hooks);
    // Without the panel, a broadcast lists ten of the twelve finishers.
    EXPECT_EQ(canvas.Lines("text Tv1").size(), 10u);
}

// The rider's own race keeps the timing panel's bar over the top of the screen: the heading and
// the title stand beneath it, the rows where they were; a broadcast has no such bar. The
// profile's second text stands clear of the first in every row.
TEST_F(FinalStanding, HeadingBeneathTheTimingPanelAndProfileTextsApart)
{
    // Three finishers, each with the profile texts "Team" and "Make".
    for (uint32_t rider = 0; rider < 3; ++rider)
    {
        Finish(rider, 100.0f + static_cast<float>(rider));
        scene.profiles[rider].profileText1 = {'T', 'e', 'a', 'm'};
        scene.profiles[rider].profileText2 = {'M', 'a', 'k', 'e'};
    }
    const struct
    {
        bool tvMode;
        const char* heading;
        const char* title;
    } cases[] = {
        {false, "text Balmoral 320,46 C Final Standing", "text Balmoral 213,66 L Dutch Grand Prix"},
        {true, "text Balmoral 320,20 C Final Standing", "text Balmoral 213,50 L Dutch Grand Prix"},
    };
    // Only the heading and title move between modes, by 26 and 16 px. The rows stay put, as do the
    // profile texts, centred at x 330 and left-aligned at x 430.
    for (const auto& c : cases)
    {
        scene.frame.tvMode = c.tvMode;
        canvas.log.clear();
        titles.DrawFinalStanding(scene.frame, canvas, hooks);
        EXPECT_TRUE(canvas.Has(c.heading)) << c.tvMode;
        EXPECT_TRUE(canvas.Has(c.title)) << c.tvMode;
        EXPECT_TRUE(canvas.Has("text Tv1 80,90 L First0 Last0")) << c.tvMode;
        for (const int32_t y : {90, 120, 150})
        {
            const std::string row = std::to_string(y);
            EXPECT_TRUE(canvas.Has("text Tv 330," + row + " C Team")) << y;
            EXPECT_TRUE(canvas.Has("text Tv 430," + row + " L Make")) << y;
        }
    }
}

TEST_F(FinalStanding, HoldsFiveSecondsAfterTheLastRider)
{
    for (uint32_t rider = 0; rider < 12; ++rider)
    {
        Finish(rider, 100.0f + static_cast<float>(rider));
    }
    int frames = 0;
    // The 1000-frame cap stops a page that never ends from hanging the run.
    while (titles.DrawFinalStanding(scene.frame, canvas, hooks) && frames < 1000)
    {
        ++frames;
    }
    // The page clock from 1000 to below -5000 in 100 ms frames.
    EXPECT_EQ(frames, 60);
}
}  // namespace
