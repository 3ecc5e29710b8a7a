#include "frontend/MenuFiles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"

namespace
{
constexpr int kLastLapFile = 99;
constexpr std::string_view kLapFolder = "Tempdaten";
}  // namespace

bool MakeDirectoryPath(std::string_view path)
{
    return files::MakeDirectories(path) && files::IsDirectory(path);
}

void DeleteLapFiles()
{
    // The folder is read once: looked for by each of the 99 names, it took longer than the
    // rest of start-up's file work.
    const std::vector<files::DirectoryEntry> entries = files::List(kLapFolder);
    for (int lap = 1; lap <= kLastLapFile; ++lap)
    {
        const std::string name = "Daten_Runde" + std::to_string(lap) + ".fhr";
        if (std::ranges::any_of(entries, [&name](const files::DirectoryEntry& entry)
                                { return files::SameName(entry.name, name); }))
        {
            files::Remove(std::string(kLapFolder) + "/" + name);
        }
    }
}
