// zarvo-kit: makes the data the game reads, since no original data may be used.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ArchiveTool.h"
#include "kit/DemoInstallation.h"
#include "kit/picture/PictureCommand.h"
#include "kit/race/CircuitSurvey.h"

namespace
{
using Arguments = std::span<char* const>;

// Prints "zarvo-kit <command>: <error>" to stderr and returns exit status 1; a wrong command line
// returns 2 from Usage instead.
int Fail(std::string_view command, const std::string& error)
{
    std::fprintf(stderr, "zarvo-kit %.*s: %s\n", static_cast<int>(command.size()), command.data(),
                 error.c_str());
    return 1;
}

// args has exactly one element here, because main checks the argument count against the table
// before calling.
int Demo(Arguments args)
{
    std::string error;
    return kit::WriteDemoInstallation(args[0], error) ? 0 : Fail("demo", error);
}

int Picture(Arguments args)
{
    std::string error;
    return kit::DecodePictureToBmp(args[0], args[1], error) ? 0 : Fail("picture", error);
}

int CprPack(Arguments args)
{
    std::string error;
    return kit::PackDirectory(args[0], args[1], error) ? 0 : Fail("cpr pack", error);
}

int CprList(Arguments args)
{
    std::string error;
    const std::optional<std::string> listing = kit::ListArchive(args[0], error);
    if (!listing)
    {
        return Fail("cpr list", error);
    }
    std::fputs(listing->c_str(), stdout);
    return 0;
}

int CprExtract(Arguments args)
{
    std::string error;
    return kit::ExtractArchive(args[0], args[1], error) ? 0 : Fail("cpr extract", error);
}

int Circuits(Arguments args)
{
    std::string error;
    const std::optional<std::vector<kit::CircuitSurvey>> surveys =
        kit::SurveyInstallation(args[0], error);
    if (!surveys)
    {
        return Fail("circuits", error);
    }
    for (const kit::CircuitSurvey& survey : *surveys)
    {
        std::printf("%s\n", kit::FormatSurvey(survey).c_str());
    }
    return 0;
}

// One row of the command table: the words that name the command, the line Usage prints, the exact
// number of arguments after the name, and the function that runs with just those arguments.
struct Command
{
    std::string_view name;  // one word, or two separated by a space
    std::string_view usage;
    size_t argumentCount;
    int (*run)(Arguments);
};

constexpr Command kCommands[] = {
    {"demo", "demo DIR                 write a complete demo installation into DIR", 1, Demo},
    {"cpr pack", "cpr pack DIR ARCHIVE     pack every file below DIR into ARCHIVE", 2, CprPack},
    {"cpr list", "cpr list ARCHIVE         list the members of ARCHIVE", 1, CprList},
    {"cpr extract", "cpr extract ARCHIVE DIR  write every member of ARCHIVE below DIR", 2,
     CprExtract},
    {"picture", "picture IN OUT.bmp        decode IN as the game does, write it as a 24-bit BMP", 2,
     Picture},
    {"circuits", "circuits DIR             ride each circuit of the installation in DIR headless",
     1, Circuits},
};

// How many arguments the command's name takes up when they spell it, else 0.
size_t WordsMatched(std::string_view name, Arguments words)
{
    // Splits name at spaces and compares it word by word. "cpr list" against "cpr list x.cpr"
    // gives 2, against "cpr" alone gives 0 because the words run out, and against "cpr pack" gives
    // 0. An empty name also gives 0.
    size_t matched = 0;
    while (!name.empty())
    {
        const size_t space = name.find(' ');
        if (matched == words.size() || name.substr(0, space) != words[matched])
        {
            return 0;
        }
        ++matched;
        // At the name's last word, find returns npos, so the name is emptied and the loop ends.
        name = space == std::string_view::npos ? std::string_view() : name.substr(space + 1);
    }
    return matched;
}

int Usage()
{
    std::fprintf(stderr, "usage: zarvo-kit COMMAND ...\n");
    for (const Command& command : kCommands)
    {
        std::fprintf(stderr, "  zarvo-kit %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    // Exit status 2 marks a wrong command line, as distinct from the 1 of a command that failed.
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    // Drops the program name, so words begins with the command's first word.
    const Arguments words = Arguments(argv, static_cast<size_t>(argc)).subspan(1);
    for (const Command& command : kCommands)
    {
        // Only the first table entry whose words match is tried. A wrong argument count then
        // prints usage rather than trying later entries.
        if (const size_t matched = WordsMatched(command.name, words); matched > 0)
        {
            const Arguments rest = words.subspan(matched);
            if (rest.size() != command.argumentCount)
            {
                return Usage();
            }
            return command.run(rest);
        }
    }
    return Usage();
}
