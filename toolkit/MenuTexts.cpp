/*
 * Reads the two menu text files from the data archive into buffers held by one file-level struct,
 * then parses them in place. The menu data becomes sections, and the circuit texts fill records
 * that start as defaults. The parsed results point into those buffers, so buffers and results are
 * kept and replaced together; FreeMenuTexts resets the whole struct at once.
 */
#include "toolkit/MenuTexts.h"

#include <optional>
#include <string_view>
#include <vector>

#include "app/archive/ArchiveSet.h"
#include "core/archive/DAFile.h"

namespace
{
constexpr std::string_view kMenuDataName = "MainMenu/MenuDaten.txt";
constexpr std::string_view kCircuitTextName = "MainMenu/streckendaten.txt";

CircuitTextTable DefaultCircuitTexts()
{
    CircuitTextTable records;
    records.fill(DefaultCircuitText());
    return records;
}

// The texts point into these buffers.
struct MenuTextFiles
{
    std::vector<char> menuData;
    std::vector<char> circuitTexts;
    std::vector<MenuDataSection> sections;
    // Filled with the defaults up front, so the circuits show them while the file is missing.
    CircuitTextTable records = DefaultCircuitTexts();
};

MenuTextFiles g_menuTexts;

// The whole file with a zero byte after it; nothing when it is missing or cannot be read.
std::optional<std::vector<char>> ReadWholeFile(std::string_view name)
{
    DAFile file(g_archiveData);
    if (!file.Exists(name) || !file.Open(name))
    {
        return std::nullopt;
    }
    const int32_t length = file.GetLength();
    if (length < 0)
    {
        return std::nullopt;
    }
    // The extra byte stays zero after the read, which gives the parsers their zero byte at *end. A
    // zero-length file yields a buffer of just that byte.
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    // A short read drops the file instead of parsing part of it.
    if (file.Read(bytes.data(), static_cast<uint32_t>(length)) != static_cast<uint32_t>(length))
    {
        return std::nullopt;
    }
    return bytes;
}

// The lines of a buffer that holds the file and the zero byte after it.
char* FileEnd(std::vector<char>& bytes)
{
    // One before the end: 10 bytes read give a size of 11, and the end lands on index 10, the zero
    // byte.
    return bytes.data() + bytes.size() - 1;
}
}  // namespace

void ReadMenuTexts()
{
    // Freed first, so a file missing now leaves its part empty or at the defaults rather than
    // keeping the old texts.
    FreeMenuTexts();
    if (std::optional<std::vector<char>> menuData = ReadWholeFile(kMenuDataName))
    {
        // Moved into the struct before parsing, so the pointers the parser keeps lie in the buffer
        // that stays.
        g_menuTexts.menuData = std::move(*menuData);
        g_menuTexts.sections =
            ParseMenuDataSections(g_menuTexts.menuData.data(), FileEnd(g_menuTexts.menuData));
    }
    if (std::optional<std::vector<char>> circuitTexts = ReadWholeFile(kCircuitTextName))
    {
        g_menuTexts.circuitTexts = std::move(*circuitTexts);
        ParseCircuitTexts(g_menuTexts.circuitTexts.data(), FileEnd(g_menuTexts.circuitTexts),
                          g_menuTexts.records);
    }
}

void FreeMenuTexts()
{
    g_menuTexts = MenuTextFiles();
}

std::span<CircuitTextRecord, kCircuitCount> CircuitTexts()
{
    return g_menuTexts.records;
}

std::span<const MenuDataSection> MenuDataSections()
{
    return g_menuTexts.sections;
}
