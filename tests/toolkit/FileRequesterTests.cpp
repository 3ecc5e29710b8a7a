// The file requester: listing a folder by its path, typing a name, and the mouse on its list,
// arrows and buttons, each as a table of cases; its list drawn with the game's fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/device/DirtyRectList.h"
#include "app/device/RenderDevice.h"
#include "app/window/KeyListeners.h"
#include "platform/VirtualKeys.h"
#include "tests/program/DrawnTexts.h"
#include "tests/support/TestDirectory.h"
#include "tests/toolkit/ToolkitScreen.h"
#include "toolkit/FileRequester.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
// Window origin at its default place.
constexpr int32_t kX = FileRequester::kDefaultX;
constexpr int32_t kY = FileRequester::kDefaultY;

// Each test starts with six files and a folder in save/wm, and TearDown closes the requester.
class FileRequesterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The names cover mixed order, a name that is only the ending, an upper-case ending and
        // another ending.
        for (const char* name : {"b.sav", "a.sav", ".sav", "A.SAV", "notes.txt", "c.sav"})
        {
            directory_.WriteFile(std::string("save/wm/") + name, "x");
        }
        // A folder whose name ends in .sav must not be listed.
        std::filesystem::create_directories("save/wm/dir.sav");
    }

    // A failing ASSERT here returns only from this helper, not from the test that called it.
    void OpenOnSaves(int32_t mode)
    {
        requester_.Open(mode);
        ASSERT_TRUE(requester_.SetDirectory("save/wm"));
        ASSERT_TRUE(requester_.ScanDirectory(".sav"));
    }

    void TearDown() override { requester_.Close(); }

    TestDirectory directory_;
    FileRequester requester_;
};

// Collects the entry names in index order; only indices below EntryCount are dereferenced.
std::vector<std::string> Entries(const FileRequester& requester)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < requester.EntryCount(); ++i)
    {
        names.push_back(*requester.GetEntry(i));
    }
    return names;
}
}  // namespace

TEST_F(FileRequesterTest, ListsTheFolderByItsPathWithoutChangingTheWorkingDirectory)
{
    // Comparing the working directory before and after shows that listing goes by path alone.
    const std::filesystem::path before = std::filesystem::current_path();
    OpenOnSaves(FileRequester::kPickFile);
    EXPECT_EQ(std::filesystem::current_path(), before);
    // Folders, other endings, another case and a name that is only the ending are left out.
    EXPECT_EQ(Entries(requester_), (std::vector<std::string>{"a.sav", "b.sav", "c.sav"}));
    EXPECT_EQ(requester_.GetEntry(3), nullptr);
    EXPECT_EQ(requester_.Beeps(), 0u);

    // A failed SetDirectory keeps the previous folder.
    EXPECT_FALSE(requester_.SetDirectory("save/gone"));
    EXPECT_EQ(requester_.Directory(), "save/wm");
    // With the folder gone, the rescan fails and empties the list. Each of the two failures counts
    // one beep.
    std::filesystem::remove_all("save/wm");
    EXPECT_FALSE(requester_.ScanDirectory(".sav"));
    EXPECT_EQ(requester_.EntryCount(), 0);
    EXPECT_EQ(requester_.Beeps(), 2u);
}

TEST_F(FileRequesterTest, AnInterruptedSavesTemporaryIsNoSave)
{
    // With an empty ending every file is listed, in byte order, where ".sav" sorts before capitals
    // and capitals before small letters. The two dotted names with an eight-character tail are not
    // listed.
    directory_.WriteFile("save/wm/Saison", "x");
    directory_.WriteFile("save/wm/.Saison.Ab3dEf9h", "x");
    directory_.WriteFile("save/wm/.b.sav.0123abcd", "x");
    requester_.Open(FileRequester::kPickFile);
    ASSERT_TRUE(requester_.SetDirectory("save/wm"));
    ASSERT_TRUE(requester_.ScanDirectory(""));
    EXPECT_EQ(Entries(requester_), (std::vector<std::string>{".sav", "A.SAV", "Saison", "a.sav",
                                                             "b.sav", "c.sav", "notes.txt"}));
}

namespace
{
// The requester's beep, counted where the game would sound it.
uint32_t g_beepsHeard = 0;
// Counts calls to the beep hook; the count is global, so each test resets it.
void HearBeep()
{
    ++g_beepsHeard;
}
}  // namespace

TEST_F(FileRequesterTest, ARefusedKeyIsHeardAndAFailedLoadAsksAgain)
{
    OpenOnSaves(FileRequester::kPickFile);
    g_beepsHeard = 0;
    requester_.SetBeepSound(HearBeep);
    requester_.OnKey(kKeyWentDown, vk::Return);  // nothing chosen yet
    EXPECT_EQ(g_beepsHeard, 1u);
    EXPECT_EQ(requester_.Beeps(), 1u);

    requester_.OnMouse(kX + 200, kY + 47, true, true, 0);  // the first save
    requester_.OnKey(kKeyWentDown, vk::Return);
    std::string name;
    ASSERT_EQ(requester_.GetResult(&name), FileRequester::kAccepted);
    // After a load failure the result goes back to pending, and the row stays selected.
    requester_.SetLoadFailure(name);
    EXPECT_EQ(requester_.GetResult(nullptr), FileRequester::kPending);
    EXPECT_EQ(requester_.Selected(), 0);
    // Unhooks the counter so later tests do not reach it.
    requester_.SetBeepSound(nullptr);
}

TEST_F(FileRequesterTest, RefusesToDeleteANameThatLeavesTheFolder)
{
    directory_.WriteFile("save/keep.sav", "x");
    OpenOnSaves(FileRequester::kPickFile);
    // Parent steps with either slash, a bare "..", an empty name and a nested climb are all
    // refused, and the file outside survives.
    for (const char* name : {"../keep.sav", "..\\keep.sav", "..", "", "x/../../keep.sav"})
    {
        EXPECT_FALSE(requester_.DeleteFileAndRescan(name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists("save/keep.sav"));
    EXPECT_TRUE(requester_.DeleteFileAndRescan("b.sav"));
    EXPECT_EQ(Entries(requester_), (std::vector<std::string>{"a.sav", "c.sav"}));
}

// Mode 1 is the pick mode, as its case's name says. result is 0 for pending and 1 for accepted,
// matching the mouse table's Ok and Cancel cases.
struct KeyCase
{
    const char* name;
    int32_t mode;
    std::string typedBefore;     // typed without Shift
    std::vector<uint32_t> keys;  // presses; Shift is pressed and released around 'S' keys
    std::string typedAfter;
    int32_t result;
    uint32_t beeps;
};

class FileRequesterKeys : public FileRequesterTest, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(FileRequesterKeys, TypeAndAccept)
{
    const KeyCase& test = GetParam();
    OpenOnSaves(test.mode);
    for (const char c : test.typedBefore)
    {
        // Letters are sent as their capital key codes, and spaces and digits as themselves: 'x'
        // goes as 'X' and, without Shift, types a small x.
        NotifyKeyListeners(kKeyWentDown, c == ' ' || (c >= '0' && c <= '9')
                                             ? static_cast<uint32_t>(c)
                                             : static_cast<uint32_t>(c - 'a' + 'A'));
    }
    // Only beeps caused by test.keys are counted, not those from the typing before.
    const uint32_t beepsBefore = requester_.Beeps();
    for (const uint32_t key : test.keys)
    {
        // A Shift entry is sent as a key going up; every other key is sent going down.
        NotifyKeyListeners(key == vk::Shift ? kKeyWentUp : kKeyWentDown, key);
    }
    EXPECT_EQ(requester_.TypedName(), test.typedAfter);
    std::string name;
    EXPECT_EQ(requester_.GetResult(&name), test.result);
    if (test.result == FileRequester::kAccepted)
    {
        EXPECT_EQ(name, test.typedAfter);
    }
    EXPECT_EQ(requester_.Beeps() - beepsBefore, test.beeps);
}

// Thirty-one characters fill the name, so each further character beeps and is dropped.
const std::string k31(31, 'x');

// In "LettersLowerCase", 'S' without Shift types 's', and Return accepts. In
// "BackspaceAndOtherKeys", 0xBF and Left change nothing and do not beep. In
// "BackspaceAtFullLength", Back makes room for 'z', but Return beeps again at 31 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileRequesterKeys,
    testing::Values(
        KeyCase{"LettersLowerCase", 2, "", {'S', 'A', 'I', ' ', '9', vk::Return}, "sai 9", 1, 0},
        KeyCase{"BackspaceAndOtherKeys", 2, "ab", {vk::Back, 0xBF, vk::Left, 'C'}, "ac", 0, 0},
        KeyCase{"EmptyNameBeeps", 2, "", {vk::Return}, "", 0, 1},
        KeyCase{"EnterInPickModeWithoutSelectionBeeps", 1, "", {vk::Return}, "", 0, 1},
        KeyCase{"The32ndCharacterBeeps", 2, k31, {'Q', '1', ' '}, k31, 0, 3},
        KeyCase{"EnterAtFullLengthBeeps", 2, k31, {vk::Return}, k31, 0, 1},
        KeyCase{"BackspaceAtFullLength",
                2,
                k31,
                {vk::Back, 'Z', vk::Return},
                k31.substr(0, 30) + "z",
                0,
                1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(FileRequesterTest, ShiftHeldTypesCapitals)
{
    OpenOnSaves(FileRequester::kTypeName);
    // Capitals come only while Shift is held down: 'W' before the release and 'm' after it.
    requester_.OnKey(kKeyWentDown, vk::Shift);
    requester_.OnKey(kKeyWentDown, 'W');
    requester_.OnKey(kKeyWentUp, vk::Shift);
    requester_.OnKey(kKeyWentDown, 'M');
    EXPECT_EQ(requester_.TypedName(), "Wm");
}

TEST_F(FileRequesterTest, OnlyTheOkButtonAcceptsAFullName)
{
    OpenOnSaves(FileRequester::kTypeName);
    for (int i = 0; i < FileRequester::kMaxNameLength; ++i)
    {
        requester_.OnKey(kKeyWentDown, 'K');
    }
    // Return is refused at full length; the Ok button at 30,270 still accepts and OnMouse returns
    // 0.
    requester_.OnKey(kKeyWentDown, vk::Return);
    EXPECT_EQ(requester_.GetResult(nullptr), FileRequester::kPending);
    EXPECT_EQ(requester_.OnMouse(kX + 30, kY + 270, true, true, 0), 0);
    std::string name;
    EXPECT_EQ(requester_.GetResult(&name), FileRequester::kAccepted);
    EXPECT_EQ(name, std::string(31, 'k'));
}

// One mouse event; ms is its time, which the held-arrow case uses for repeats.
struct Click
{
    int32_t x;  // window-relative
    int32_t y;
    bool click;
    uint32_t ms = 0;
};

struct MouseCase
{
    const char* name;
    int32_t mode;
    std::vector<Click> clicks;
    int32_t selected;
    int32_t scroll;
    int32_t result;
    std::vector<std::string> entriesAfter;
    uint32_t beeps;
};

class FileRequesterMouse : public FileRequesterTest, public testing::WithParamInterface<MouseCase>
{
};

TEST_P(FileRequesterMouse, ClicksAndHeldButtons)
{
    const MouseCase& test = GetParam();
    // Twenty files z10..z29 sort after a, b and c, so the list holds 23 rows and can scroll.
    for (int i = 0; i < 20; ++i)
    {
        directory_.WriteFile("save/wm/z" + std::to_string(10 + i) + ".sav", "x");
    }
    OpenOnSaves(test.mode);
    for (const Click& click : test.clicks)
    {
        requester_.OnMouse(kX + click.x, kY + click.y, click.click, true, click.ms);
    }
    EXPECT_EQ(requester_.Selected(), test.selected);
    // Scroll is in pixels, 4 a click on either arrow, never below 0. Rows are 12 pixels from y 45,
    // so y 62 picks row 1, and after scrolling 12, y 45 picks row 1 too. A held arrow adds 4 at
    // 1000 ms, nothing at 1500, and 4 each at 1601 and 1620, giving 12.
    EXPECT_EQ(requester_.Scroll(), test.scroll);
    std::string name;
    EXPECT_EQ(requester_.GetResult(&name), test.result);
    // Deleting b.sav (row 1 at y 57) and answering yes drops it and clears the selection;
    // answering no keeps both.
    if (!test.entriesAfter.empty())
    {
        std::vector<std::string> firstEntries = Entries(requester_);
        firstEntries.resize(3);
        EXPECT_EQ(firstEntries, test.entriesAfter);
    }
    EXPECT_EQ(requester_.Beeps(), test.beeps);
}

// 23 files: rows 0..22, at most 13 shown, so the list scrolls 120 pixels at most.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileRequesterMouse,
    testing::Values(
        MouseCase{"ClickSelectsTheRow", 1, {{200, 45 + 12 + 5, true}}, 1, 0, 0, {}, 0},
        MouseCase{"ClickBelowTheListSelectsNothing", 1, {{200, 184, false}}, -1, 0, 0, {}, 0},
        MouseCase{"OkAcceptsTheSelection", 1, {{200, 50, true}, {30, 270, true}}, 0, 0, 1, {}, 0},
        MouseCase{"OkWithoutSelectionBeeps", 1, {{30, 270, true}}, -1, 0, 0, {}, 1},
        MouseCase{"CancelCancels", 1, {{250, 270, true}}, -1, 0, 2, {}, 0},
        MouseCase{"CancelTakesItsWholeFace", 1, {{231, 270, true}}, -1, 0, 2, {}, 0},
        MouseCase{
            "ArrowsScrollByFourNotAboveTheTop",
            1,
            {{285, 182, true}, {285, 182, true}, {285, 44, true}, {285, 44, true}, {285, 44, true}},
            -1,
            0,
            0,
            {},
            0},
        MouseCase{"AHeldArrowRepeatsAfter600Ms",
                  1,
                  {{285, 182, true, 1000},
                   {285, 182, false, 1500},
                   {285, 182, false, 1601},
                   {285, 182, false, 1620}},
                  -1,
                  12,
                  0,
                  {},
                  0},
        MouseCase{"ScrollingStopsAtTheEndOfTheList",
                  1,
                  std::vector<Click>(40, Click{285, 182, true}),
                  -1,
                  120,
                  0,
                  {},
                  0},
        MouseCase{"ClickOnAScrolledRow",
                  1,
                  {{285, 182, true}, {285, 182, true}, {285, 182, true}, {200, 45, true}},
                  1,
                  12,
                  0,
                  {},
                  0},
        MouseCase{"DeleteAsksAndYesDeletes",
                  1,
                  {{200, 57, true}, {140, 270, true}, {60, 155, true}},
                  -1,
                  0,
                  0,
                  {"a.sav", "c.sav", "z10.sav"},
                  0},
        MouseCase{"DeleteAsksAndNoKeeps",
                  1,
                  {{200, 57, true}, {140, 270, true}, {210, 155, true}},
                  1,
                  0,
                  0,
                  {"a.sav", "b.sav", "c.sav"},
                  0},
        MouseCase{"DeleteWithoutSelectionBeeps", 1, {{140, 270, true}}, -1, 0, 0, {}, 1}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

namespace
{
// Drawing tests use ToolkitScreen, which supplies the screen, the test folder and the captured
// frames.
class FileRequesterDrawing : public ToolkitScreen
{
};
}  // namespace

// A name longer than the list is wide shows its start and "..", whole characters only; the
// chosen file's whole name stands in the name field; a failed load is told in the language.
TEST_F(FileRequesterDrawing, ALongNameIsShortenedInTheListAndShownWholeWhenChosen)
{
    OpenScreen();
    LoadRaceFonts();
    const std::string longName = "meisterschaft1998";
    directory_.WriteFile("save/wm/" + longName, "x");
    directory_.WriteFile("save/wm/saison", "x");
    FileRequester requester;
    requester.Open(FileRequester::kPickFile);
    requester.SetLabels(FileRequester::LanguageLabels(1));
    ASSERT_TRUE(requester.SetDirectory("save/wm"));
    ASSERT_TRUE(requester.ScanDirectory(""));
    // "meisterschaft1998" sorts before "saison" in byte order, so it is row 0.
    ASSERT_EQ(*requester.GetEntry(0), longName);
    requester.OnMouse(kX + 200, kY + 47, true, true, 0);
    ASSERT_EQ(requester.Selected(), 0);
    requester.SetLoadFailure("saison");

    DirtyRectList all;
    // One full-screen rectangle, so each draw happens once and unclipped.
    all.AddRect({0, 0, kScreenWidth, kScreenHeight});
    SetActiveRectList(&all);
    DrawnTexts drawn;
    ASSERT_EQ(g_renderDevice.BeginDraw(), 1);
    // Only texts drawn between Start and Stop, that is by Draw, are recorded.
    drawn.Start();
    requester.Draw();
    drawn.Stop();
    g_renderDevice.EndDraw();
    SetActiveRectList(nullptr);
    requester.Close();
    FreeRaceFonts();

    // Ten characters of eight pixels and the two points fill the list's 100 pixels.
    EXPECT_TRUE(drawn.Has("meistersch..")) << "the list's entry";
    EXPECT_TRUE(drawn.Has("saison"));
    EXPECT_TRUE(drawn.Has(longName)) << "the name field";
    EXPECT_TRUE(drawn.Has("saison cannot be loaded"));
}

// The German words of delete and cancel stand on their buttons' faces with room on both sides:
// on a row through the words, the face shows left and right of the letters and their shadow.
TEST_F(FileRequesterDrawing, TheGermanButtonWordsStandInsideTheirFaces)
{
    OpenScreen();
    LoadMenuFonts();
    LoadRaceFonts();
    FileRequester requester;
    requester.Open(FileRequester::kPickFile);
    // Language 0 selects the German labels.
    requester.SetLabels(FileRequester::LanguageLabels(0));
    DirtyRectList all;
    all.AddRect({0, 0, kScreenWidth, kScreenHeight});
    SetActiveRectList(&all);
    ASSERT_EQ(g_renderDevice.BeginDraw(), 1);
    requester.Draw();
    // Wait and Flip put the drawn screen into the platform's frames, and the last one is read.
    g_renderDevice.Wait(0);
    g_renderDevice.Flip();
    g_renderDevice.EndDraw();
    SetActiveRectList(nullptr);
    requester.Close();
    FreeRaceFonts();
    FreeMenuFonts();
    const FrameView565 frame = Frame(platform_.Frames().size() - 1);

    // The least gap, in pixels, required between each face edge and the ink.
    constexpr int kRoom = 3;
    for (const int middle : {144, 254})  // the middles of delete and cancel
    {
        SCOPED_TRACE(middle);
        // The face's colour, above the word, and how far it runs to both sides.
        const int above = kY + 267;
        // Row kY+267 lies just above the words. Walking left and right while the colour matches
        // finds the face's extent.
        const uint16_t face = frame.At(kX + middle, above);
        int left = kX + middle;
        int right = kX + middle;
        while (frame.At(left - 1, above) == face)
        {
            --left;
        }
        while (frame.At(right + 1, above) == face)
        {
            ++right;
        }
        // firstInk starts at right and lastInk at left, so if no ink is found they stay crossed
        // and the ASSERT_LT fails.
        int firstInk = right;
        int lastInk = left;
        for (int y = kY + 268; y < kY + 283; ++y)
        {
            for (int x = left - 8; x <= right + 8; ++x)
            {
                const uint16_t pixel = frame.At(x, y);
                // Ink is pure white or pure black, the letters and their shadow. The scan reaches
                // 8 pixels past the face so ink spilling over it is caught.
                const bool ink = pixel == 0xFFFF || pixel == 0x0000;
                firstInk = ink ? std::min(firstInk, x) : firstInk;
                lastInk = ink ? std::max(lastInk, x) : lastInk;
            }
        }
        ASSERT_LT(firstInk, lastInk) << "the word is drawn";
        EXPECT_GE(firstInk, left + kRoom);
        EXPECT_LE(lastInk, right - kRoom);
    }
}
