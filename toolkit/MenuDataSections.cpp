/*
 * Splits the menu data file into sections with a TextLineReader that walks the buffer line by
 * line. ParseMenuDataSections looks for a number line followed by a class line, and
 * ReadSectionBody then takes the fixed lines and the counted pairs. Every stored pointer points
 * into the caller's buffer.
 */
#include "toolkit/MenuDataSections.h"

#include <optional>
#include <string_view>
#include <utility>

#include "toolkit/TextLines.h"

namespace
{
std::optional<BikeClass> ClassOfLine(std::string_view line)
{
    // Listed in BikeClass order, so the matching index is the class; only an exact match counts.
    constexpr std::string_view kClassLines[] = {"125er Klasse", "250er Klasse", "500er Klasse"};
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        if (line == kClassLines[bikeClass])
        {
            return static_cast<BikeClass>(bikeClass);
        }
    }
    return std::nullopt;
}

// The section's lines after its class line; false when the file ends first.
bool ReadSectionBody(TextLineReader& lines, MenuDataSection& section)
{
    for (const char*& line : section.lines)
    {
        if ((line = lines.Next()) == nullptr)
        {
            return false;
        }
    }
    const char* countLine = lines.Next();
    if (countLine == nullptr)
    {
        return false;
    }
    // An unreadable count counts as 0, and a negative count skips the loop, leaving the section
    // with no pairs.
    const int32_t count = ReadTextNumber(countLine).value_or(0);
    for (int32_t pair = 0; pair < count; ++pair)
    {
        const char* first = lines.Next();
        // The second line is read only when a first exists, so a file ending inside a pair ends
        // the section.
        const char* second = first != nullptr ? lines.Next() : nullptr;
        if (second == nullptr)
        {
            return false;
        }
        section.pairs.push_back({first, second});
    }
    return true;
}
}  // namespace

std::vector<MenuDataSection> ParseMenuDataSections(char* begin, char* end)
{
    std::vector<MenuDataSection> sections;
    TextLineReader lines(begin, end);
    while (const char* line = lines.Next())
    {
        const std::optional<int32_t> number = ReadTextNumber(line);
        if (!number)
        {
            // A line that is no number is passed over, one line at a time.
            continue;
        }
        const char* classLine = lines.Next();
        const std::optional<BikeClass> bikeClass =
            classLine != nullptr ? ClassOfLine(classLine) : std::nullopt;
        if (!bikeClass)
        {
            // The class line is consumed even when it names no class. A number line followed by
            // another number line therefore drops both, and the search resumes after the second.
            continue;
        }
        MenuDataSection section{
            .number = *number, .bikeClass = *bikeClass, .lines = {}, .pairs = {}};
        if (!ReadSectionBody(lines, section))
        {
            // A section cut short by the file's end is dropped, and the reader has nothing left,
            // so parsing stops.
            break;
        }
        sections.push_back(std::move(section));
    }
    return sections;
}
