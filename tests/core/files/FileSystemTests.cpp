/*
 * Tests the files:: layer that lets the game name files in its own spelling on a case-sensitive
 * POSIX disk. Paths may use backslashes and any case of A-Z and umlauts, and Resolve maps them
 * onto the spelling found on disk. Names are Windows-1252 in the game and UTF-8 on disk. Each test
 * checks files:: results against plain std::filesystem calls and TestDirectory helpers on the same
 * relative paths. The second fixture covers ReplaceAtomically, which writes a temporary beside the
 * target and renames it over the file. It checks that refusals are reported on stderr and that the
 * old file survives each failure with no temporary left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestDirectory.h"

namespace
{
std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Keeps only the names, in List's order, so comparisons check the order too.
std::vector<std::string> Names(const std::vector<files::DirectoryEntry>& entries)
{
    std::vector<std::string> names;
    for (const files::DirectoryEntry& entry : entries)
    {
        names.push_back(entry.name);
    }
    return names;
}

class FileSystemTest : public ::testing::Test
{
protected:
    // Tests set up and inspect the tree through this member's WriteFile and ReadFile, using the
    // exact on-disk spelling.
    TestDirectory directory_;
};

TEST_F(FileSystemTest, CaseAndSlashVariantsReachOneFile)
{
    directory_.WriteFile("Tempdaten/x", "data");
    // All four spellings, with either separator, resolve to the one stored spelling written with
    // '/'.
    for (const char* path : {"Tempdaten/x", "TempDaten\\x", "tempdaten/x", "TEMPDATEN\\X"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(files::Resolve(path), "Tempdaten/x");
        EXPECT_TRUE(files::IsFile(path));
        EXPECT_EQ(files::ReadAll(path), Bytes("data"));
    }
    EXPECT_TRUE(files::IsDirectory("TEMPDATEN"));
    // A folder counts for IsDirectory but not for IsFile, and a missing name does not exist at
    // all.
    EXPECT_FALSE(files::IsFile("tempdaten"));
    EXPECT_FALSE(files::Exists("tempdaten/y"));
}

TEST(FileNames, SameNameIgnoresCaseOnly)
{
    EXPECT_TRUE(files::SameName("Daten_Runde1.fhr", "DATEN_RUNDE1.FHR"));
    EXPECT_TRUE(files::SameName("\xD6l.dat", "\xF6L.DAT"));  // umlauts fold too
    // The whole name is compared, so a name that is a prefix of another differs. '/' and '\\'
    // count as different characters here, though Resolve treats both as separators.
    EXPECT_FALSE(files::SameName("Daten_Runde1.fhr", "Daten_Runde10.fhr"));
    EXPECT_FALSE(files::SameName("a/b", "a\\b"));
}

TEST_F(FileSystemTest, MissingComponentKeepsItsSpellingAndSoDoesTheRest)
{
    directory_.WriteFile("Save/readme", "");
    // Save exists and takes its disk spelling. WM does not, so it and everything after it keep the
    // spelling given, including Readme, which exists only one level up.
    EXPECT_EQ(files::Resolve("SAVE\\WM\\Readme"), "Save/WM/Readme");
    // readme is a file, so nothing can be found below it and Deeper keeps its spelling.
    EXPECT_EQ(files::Resolve("save/readme/Deeper"), "Save/readme/Deeper");
    // Nothing exists, so only the separators change.
    EXPECT_EQ(files::Resolve("Neu\\Datei.txt"), "Neu/Datei.txt");
}

TEST_F(FileSystemTest, NewFilesLandInsideExistingFolderOfAnotherCase)
{
    std::filesystem::create_directory("Tempdaten");

    // Neither call uses the folder's spelling, yet both write into the existing Tempdaten instead
    // of creating a second folder. The file names keep the case given.
    ASSERT_TRUE(files::ReplaceAtomically("TEMPDATEN/system.cpr", Bytes("table")));
    files::File log("tempdaten\\Debug.Log", files::File::Mode::Write);
    ASSERT_TRUE(log.IsOpen());
    ASSERT_TRUE(log.Close());

    // Order is bytewise, so capitals sort first and Debug.Log comes before system.cpr.
    EXPECT_EQ(Names(files::List("")), std::vector<std::string>{"Tempdaten"});
    EXPECT_EQ(Names(files::List("Tempdaten")),
              (std::vector<std::string>{"Debug.Log", "system.cpr"}));
    EXPECT_EQ(directory_.ReadFile("Tempdaten/system.cpr"), "table");
}

TEST_F(FileSystemTest, UmlautsFoldAsTheGameFoldsThem)
{
    // A hex escape swallows any hex digits after it, so the literals are split where a hex letter
    // such as b or e follows. Each escape thus stays one byte.
    directory_.WriteFile(
        "\xC4rger/\xDC"
        "bung.txt",
        "1");  // Ärger/Übung.txt
    directory_.WriteFile(
        "Stra\xDF"
        "e",
        "2");
    directory_.WriteFile("Caf\xE9", "3");

    // The lower-case umlauts and letters of the query fold to the capitals on disk, and the answer
    // is the disk's spelling.
    EXPECT_EQ(files::Resolve("\xE4RGER/\xFC"
                             "BUNG.TXT"),
              "\xC4rger/\xDC"
              "bung.txt");
    // The \xDF byte is the same in query and name, while the ASCII letters around it fold.
    EXPECT_EQ(files::Resolve("STRA\xDF"
                             "E"),
              "Stra\xDF"
              "e");
    // Only A-Z and the umlauts fold: an accented capital stays another letter.
    EXPECT_FALSE(files::Exists("CAF\xC9"));
}

TEST_F(FileSystemTest, NamesOnDiskAreUtf8AndTheGameSpellsThemInWindows1252)
{
    directory_.WriteFile("M\u00FCller/Start.txt", "1");  // Müller, as any Linux tool writes it

    // A Windows-1252 query matches a UTF-8 name on disk. Resolve returns the disk's UTF-8 bytes,
    // while List, below, gives the name back in Windows-1252.
    EXPECT_EQ(files::Resolve("M\xDCLLER\\start.TXT"), "M\u00FCller/Start.txt");
    EXPECT_EQ(Names(files::List(".")), std::vector<std::string>{"M\xFCller"});

    // A new name given in Windows-1252 lands on disk in UTF-8. The bytes 0x84 and 0x93 become
    // U+201E and U+201C, and 0xFC and 0xDF become U+00FC and U+00DF.
    ASSERT_TRUE(files::ReplaceAtomically("M\xFCller/\x84Gr\xFC\xDF\x93", Bytes("2")));
    EXPECT_EQ(directory_.ReadFile("M\u00FCller/\u201EGr\u00FC\u00DF\u201C"), "2");
}

TEST_F(FileSystemTest, ExactSpellingIsPreferredThenTheFirstInByteOrder)
{
    // Three folders differ only in case, which the disk allows because it does not fold.
    directory_.WriteFile("data/b", "lower");
    directory_.WriteFile("Data/B", "mixed");
    directory_.WriteFile("DATA/c", "upper");

    EXPECT_EQ(files::Resolve("Data/B"), "Data/B");
    EXPECT_EQ(files::Resolve("data/B"), "data/b");  // exact folder, folded name below it
    // 'A' is 0x41 and 'a' is 0x61, so DATA sorts before Data at the second byte, and Data before
    // data at the first.
    EXPECT_EQ(files::Resolve("dAtA/c"), "DATA/c");  // "DATA" < "Data" < "data"
    // Once a folder is chosen there is no going back. The path names a file that does not exist,
    // though data/b and Data/B do.
    EXPECT_EQ(files::Resolve("dAtA/b"), "DATA/b");  // first match taken even without the file
}

TEST_F(FileSystemTest, MakeDirectoriesCreatesOnlyTheMissingTail)
{
    std::filesystem::create_directory("Save");

    // Save exists and keeps its spelling, while setup and Klasse1 are created as spelled in this
    // call.
    EXPECT_TRUE(files::MakeDirectories("save/setup/Klasse1"));
    // The second call finds all three and creates nothing, as the single setup in the listing
    // below shows.
    EXPECT_TRUE(files::MakeDirectories("SAVE\\Setup\\klasse1"));  // exists already
    EXPECT_TRUE(files::MakeDirectories("tempdaten"));

    EXPECT_EQ(Names(files::List("")), (std::vector<std::string>{"Save", "tempdaten"}));
    EXPECT_EQ(Names(files::List("save")), std::vector<std::string>{"setup"});
    EXPECT_TRUE(std::filesystem::is_directory("Save/setup/Klasse1"));
}

TEST_F(FileSystemTest, MakeDirectoriesFailsThroughAFile)
{
    directory_.WriteFile("save", "not a folder");
    // A file where a folder is needed fails, whether it is in the middle of the path or is the
    // path itself. The file is left as it was.
    EXPECT_FALSE(files::MakeDirectories("SAVE/wm"));
    EXPECT_FALSE(files::MakeDirectories("save"));
    EXPECT_EQ(directory_.ReadFile("save"), "not a folder");
}

TEST_F(FileSystemTest, ListGivesSortedEntriesWithTheirKind)
{
    directory_.WriteFile("Ghost/b.fhr", "");
    directory_.WriteFile("Ghost/A.fhr", "");
    directory_.WriteFile("Ghost/Sub/x", "");
    // Link is a relative link to the Sub beside it in Ghost.
    std::filesystem::create_directory_symlink("Sub", "Ghost/Link");

    const std::vector<files::DirectoryEntry> entries = files::List("ghost");
    // Bytewise order puts capitals first: A.fhr, Link, Sub, then b.fhr.
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"A.fhr", "Link", "Sub", "b.fhr"}));
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_TRUE(entries[1].isDirectory);  // a link is what it points at
    EXPECT_TRUE(entries[2].isDirectory);
    EXPECT_FALSE(entries[3].isDirectory);

    // A missing path and a path naming a file both give an empty list, with no separate error.
    EXPECT_TRUE(files::List("missing").empty());
    EXPECT_TRUE(files::List("ghost/A.fhr").empty());
}

TEST_F(FileSystemTest, ReadAllReturnsEveryByteOrNothing)
{
    // i * 7 truncated to a byte runs through every byte value, zero included, so a short or
    // altered read cannot match.
    std::string large(200000, '\0');
    for (size_t i = 0; i < large.size(); ++i)
    {
        large[i] = static_cast<char>(i * 7);
    }
    directory_.WriteFile("large.bin", large);
    directory_.WriteFile("empty.bin", "");
    std::filesystem::create_directory("folder");

    EXPECT_EQ(files::ReadAll("LARGE.BIN"), Bytes(large));
    // An empty file gives an empty vector, which differs from the nullopt of a missing path or a
    // folder.
    EXPECT_EQ(files::ReadAll("empty.bin"), std::vector<uint8_t>{});
    EXPECT_EQ(files::ReadAll("missing.bin"), std::nullopt);
    EXPECT_EQ(files::ReadAll("folder"), std::nullopt);
}

TEST_F(FileSystemTest, RemoveDeletesTheFileOfAnyCase)
{
    directory_.WriteFile("Save/WM/Stand.dat", "x");
    EXPECT_TRUE(files::Remove("save\\wm\\STAND.DAT"));
    EXPECT_FALSE(files::Exists("Save/WM/Stand.dat"));
    // The file is already gone, so the second call returns false.
    EXPECT_FALSE(files::Remove("save/wm/stand.dat"));
}

class ReplaceAtomicallyTest : public FileSystemTest
{
protected:
    // Each test starts with Save/menustate.dat holding the 40 bytes of kOld.
    void SetUp() override { directory_.WriteFile("Save/menustate.dat", std::string(kOld)); }

    // Checks the content and that Save holds nothing else, so no temporary was left behind.
    void ExpectOldFileWhole() const
    {
        EXPECT_EQ(directory_.ReadFile("Save/menustate.dat"), kOld);
        EXPECT_EQ(Names(files::List("Save")), std::vector<std::string>{"menustate.dat"});
    }

    static constexpr std::string_view kOld = "the settings of yesterday, 40 bytes long";
};

TEST_F(ReplaceAtomicallyTest, ReplacesTheWholeFileAndLeavesNothingBeside)
{
    // "short" is 5 bytes against the old 40. An in-place write would leave old bytes after it, so
    // the whole file must be the new content.
    ASSERT_TRUE(files::ReplaceAtomically("save\\MENUSTATE.DAT", Bytes("short")));
    EXPECT_EQ(directory_.ReadFile("Save/menustate.dat"), "short");
    EXPECT_EQ(Names(files::List("Save")), std::vector<std::string>{"menustate.dat"});

    // Empty data for a missing name still creates the file.
    ASSERT_TRUE(files::ReplaceAtomically("Save/fresh.dat", {}));
    EXPECT_TRUE(files::IsFile("save/fresh.dat"));
    EXPECT_EQ(directory_.ReadFile("Save/fresh.dat"), "");
}

// A save killed before its rename left its temporary file; the next save of that file takes
// it away, and leaves what only looks alike.
TEST_F(ReplaceAtomicallyTest, RemovesWhatAnInterruptedSaveLeftBeside)
{
    // The first name is removed as the temporary of menustate.dat. ".keep" is kept because its
    // suffix differs in form, and the third is kept because it belongs to other.dat.
    directory_.WriteFile("Save/.menustate.dat.Ab3dEf9h", "half a save");
    directory_.WriteFile("Save/.menustate.dat.keep", "mine");
    directory_.WriteFile("Save/.other.dat.Ab3dEf9h", "another file's");
    ASSERT_TRUE(files::ReplaceAtomically("Save/menustate.dat", Bytes("new")));
    EXPECT_EQ(
        Names(files::List("Save")),
        (std::vector<std::string>{".menustate.dat.keep", ".other.dat.Ab3dEf9h", "menustate.dat"}));
}

// Temporaries written before a time go; a newer one may be a save that is running, and names
// that only look alike are files of their own.
TEST_F(ReplaceAtomicallyTest, RemovesTheTemporariesOlderThanATime)
{
    // Three names are backdated by an hour. The count of 2 below shows ".x.ABCDEFG", with seven
    // characters after its dot, is not a temporary.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".Saison.Ab3dEf9h", ".menustate.dat.00000000", ".x.ABCDEFG"})
    {
        directory_.WriteFile(std::string("Save/") + name, "old");
        std::filesystem::last_write_time(std::string("Save/") + name, past);
    }
    // This one is written now, so it is newer than the cutoff of one minute ago.
    directory_.WriteFile("Save/.Saison.Zz9Yy8Xx", "being written");
    const auto now = std::chrono::system_clock::now();
    EXPECT_TRUE(files::IsTemporaryName(".Saison.Ab3dEf9h"));
    // An empty file name, or a suffix holding '-', does not make a temporary name.
    EXPECT_FALSE(files::IsTemporaryName("..Ab3dEf9h"));
    EXPECT_FALSE(files::IsTemporaryName(".Saison.Ab3d-f9h"));

    // The two removed are .Saison.Ab3dEf9h and .menustate.dat.00000000, so an all-digit suffix
    // counts. The folder is found through its folded name.
    EXPECT_EQ(files::RemoveTemporariesOlderThan("save", now - std::chrono::minutes(1)), 2u);
    EXPECT_EQ(Names(files::List("Save")),
              (std::vector<std::string>{".Saison.Zz9Yy8Xx", ".x.ABCDEFG", "menustate.dat"}));
    // A missing folder removes nothing and returns 0.
    EXPECT_EQ(files::RemoveTemporariesOlderThan("gone", now), 0u);
}

TEST_F(ReplaceAtomicallyTest, KeepsThePermissionsOfTheFile)
{
    // The two modes are 0600 then 0744, and the new file must carry the old file's mode each time.
    for (const auto permissions :
         {std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
          std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
              std::filesystem::perms::others_read})
    {
        std::filesystem::permissions("Save/menustate.dat", permissions);
        ASSERT_TRUE(files::ReplaceAtomically("Save/menustate.dat", Bytes("new")));
        EXPECT_EQ(std::filesystem::status("Save/menustate.dat").permissions(), permissions);
    }
}

// A link to a file elsewhere stays a link; the file it leads to gets the new bytes.
TEST_F(ReplaceAtomicallyTest, ReplacesTheFileALinkLeadsTo)
{
    directory_.WriteFile("Elsewhere/settings.dat", "old");
    // settings.dat links out of Save and again.dat links to that link, so the write follows two
    // links.
    std::filesystem::create_symlink("../Elsewhere/settings.dat", "Save/settings.dat");
    std::filesystem::create_symlink("settings.dat", "Save/again.dat");
    ASSERT_TRUE(files::ReplaceAtomically("Save/again.dat", Bytes("new")));
    EXPECT_TRUE(std::filesystem::is_symlink("Save/settings.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink("Save/again.dat"));
    EXPECT_EQ(directory_.ReadFile("Elsewhere/settings.dat"), "new");
    // No temporary remains beside the file the links lead to.
    EXPECT_EQ(Names(files::List("Elsewhere")), std::vector<std::string>{"settings.dat"});
}

TEST_F(ReplaceAtomicallyTest, RefusesTargetsItCannotReplaceAndSaysWhy)
{
    std::filesystem::create_directory("Save/folder");
    // stderr is captured to compare the reports. Each gives the path as passed, then the error's
    // text.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(files::ReplaceAtomically("Save/folder", Bytes("x")));
    EXPECT_FALSE(files::ReplaceAtomically("missing/x.dat", Bytes("x")));
    EXPECT_FALSE(files::ReplaceAtomically("", Bytes("x")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Zarvo: cannot save Save/folder: Is a directory\n"
              "Zarvo: cannot save missing/x.dat: No such file or directory\n"
              "Zarvo: cannot save : No such file or directory\n");

    EXPECT_TRUE(std::filesystem::is_directory("Save/folder"));
    // A missing parent is not created.
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_EQ(Names(files::List("Save")), (std::vector<std::string>{"folder", "menustate.dat"}));
}

TEST_F(ReplaceAtomicallyTest, AWriteThatFailsPartWayKeepsTheOldFileAndSaysWhy)
{
    const std::vector<uint8_t> large(100000, 0x5A);
    bool replaced = true;
    testing::internal::CaptureStderr();
    {
        // The limit object lives only inside the braces, so the checks below run after it is
        // destroyed. 100000 bytes cannot fit under 1000.
        const FileSizeLimit limit(1000);
        replaced = files::ReplaceAtomically("Save/menustate.dat", large);
    }
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(replaced);
    ExpectOldFileWhole();
    // The report names the path as passed and the failing write's error.
    EXPECT_EQ(report, "Zarvo: cannot save Save/menustate.dat: File too large\n");
}

TEST_F(ReplaceAtomicallyTest, AFolderWithoutWritePermissionKeepsTheOldFile)
{
    // Permission bits do not stop root, so the refusal cannot be provoked.
    if (geteuid() == 0)
    {
        GTEST_SKIP() << "permissions do not bind root";
    }
    // Mode 0555 takes write permission from Save, so no file can be created or renamed into it.
    ASSERT_EQ(chmod("Save", 0555), 0);
    const bool replaced = files::ReplaceAtomically("Save/menustate.dat", Bytes("new"));
    // Write permission comes back right after the call, before any check, so nothing later runs
    // against a read-only folder.
    chmod("Save", 0755);
    EXPECT_FALSE(replaced);
    ExpectOldFileWhole();
}
}  // namespace
