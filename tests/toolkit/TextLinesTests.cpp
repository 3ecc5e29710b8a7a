// The line splitter of the menu text files and their numbers.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/TextLines.h"

namespace
{
using LineList = std::vector<std::string>;

// The lines of a text, split as the reader does it, with the zero byte after the text.
std::vector<std::string> Lines(const std::string& text)
{
    // The reader writes line ends into the buffer, so the text is copied into a buffer it may
    // change.
    std::vector<char> buffer(text.begin(), text.end());
    // The zero byte lies past the end handed to the reader, so the last line is terminated even
    // when no line end follows it.
    buffer.push_back('\0');
    TextLineReader reader(buffer.data(), buffer.data() + text.size());
    std::vector<std::string> lines;
    while (const char* line = reader.Next())
    {
        lines.emplace_back(line);
    }
    return lines;
}

// A run of any mix of carriage returns and line feeds ends one line, so blank lines vanish. A run
// at the very start still yields one empty first line. Bytes above 0x7F are kept as they are, and
// an empty text gives one empty line.
TEST(TextLinesTest, LinesEndAtAnyRunOfCarriageReturnsAndLineFeeds)
{
    EXPECT_EQ(Lines("eins\r\nzwei\r\n"), (LineList{"eins", "zwei"}));
    EXPECT_EQ(Lines("eins\nzwei\rdrei"), (LineList{"eins", "zwei", "drei"}));
    EXPECT_EQ(Lines("eins\r\n\r\n\n\rzwei"), (LineList{"eins", "zwei"}));
    EXPECT_EQ(Lines("\r\neins"), (LineList{"", "eins"}));
    EXPECT_EQ(Lines("Gro\xDF"
                    "e \xC4nderung\r\n"),
              (LineList{"Gro\xDF"
                        "e \xC4nderung"}));
    EXPECT_EQ(Lines(""), (LineList{""}));
}

// NextTextLine returns true while more lines follow and false when it hands out the last line. The
// cursor stops at end whether or not a line end closes the text.
TEST(TextLinesTest, TheLastLineReportsTheEndWhetherItIsDelimitedOrNot)
{
    for (const std::string text : {"a\r\nletzte", "a\r\nletzte\r\n"})
    {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        char* cursor = buffer.data();
        char* end = buffer.data() + text.size();
        char* line = nullptr;
        EXPECT_TRUE(NextTextLine(&line, &cursor, end));
        EXPECT_STREQ(line, "a");
        EXPECT_FALSE(NextTextLine(&line, &cursor, end));
        EXPECT_STREQ(line, "letzte");
        EXPECT_EQ(cursor, end);
    }
}

// Leading blanks and tabs are skipped, and one sign may stand right before the digits. Text after
// the digits is ignored. There is no number when nothing but a sign comes before the digits, when
// a blank parts the sign from them, or when the number does not fit into 32 bits.
TEST(TextLinesTest, NumbersAreReadAsTheGameReadsThem)
{
    const struct
    {
        const char* line;
        std::optional<int32_t> number;
    } cases[] = {
        {"5403", 5403},
        {"  -12", -12},
        {"+7", 7},
        {"26023 ms", 26023},
        {"\t3", 3},
        {"", std::nullopt},
        {"Bruenn", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(ReadTextNumber(test.line), test.number) << '"' << test.line << '"';
    }
}
}  // namespace
