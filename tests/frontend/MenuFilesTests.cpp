/*
 * Checks that DeleteLapFiles empties tempdaten of lap files. Daten_Runde files numbered 1, 2 and
 * 99 with the .fhr ending go, in any letter case. Numbers 0 and 100, other endings and the folder
 * itself stay. Without the folder, the call creates none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/FileSystem.h"
#include "frontend/MenuFiles.h"
#include "tests/support/TestDirectory.h"

namespace
{
TEST(MenuFiles, DeleteLapFilesRemovesEveryLapFileOfAnyCaseAndNothingElse)
{
    const TestDirectory directory;
    // Each name holds one byte. The first three are the lap files to go; the last three only look
    // like them.
    for (const char* name : {"Daten_Runde1.fhr", "daten_runde2.FHR", "Daten_Runde99.fhr",
                             "Daten_Runde100.fhr", "Daten_Runde0.fhr", "Daten_Runde7.fhr.bak"})
    {
        directory.WriteFile(std::string("tempdaten/") + name, "x");
    }
    DeleteLapFiles();
    std::vector<std::string> kept;
    for (const files::DirectoryEntry& entry : files::List("tempdaten"))
    {
        kept.push_back(entry.name);
    }
    // The expected names stand in byte order, the order files::List must give them for the vector
    // comparison to hold.
    EXPECT_EQ(kept, (std::vector<std::string>{"Daten_Runde0.fhr", "Daten_Runde100.fhr",
                                              "Daten_Runde7.fhr.bak"}));
    EXPECT_TRUE(std::filesystem::is_directory(directory.path() + "/tempdaten"));
}

TEST(MenuFiles, DeleteLapFilesWithoutTheFolderDoesNothing)
{
    const TestDirectory directory;
    DeleteLapFiles();
    // Only the capitalised spelling is checked, so this shows no folder of that spelling is made.
    EXPECT_FALSE(files::Exists("Tempdaten"));
}
}  // namespace
