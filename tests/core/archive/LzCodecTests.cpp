/*
 * Tests LzCodec's packer and the LzUnpackBlock decoder against blocks written by hand with
 * CodeStream, and round trips through both. A block starts with a 4-byte header. The header holds
 * a positive count of unpacked bytes followed by codes, a negative count followed by that many
 * stored bytes, or zero for an empty block. The packer cases pin the exact codes of a greedy
 * search whose window reaches 510 bytes back. The unpacker cases cover bit alignments and match
 * shapes, check that the header's count bounds all output, and check that malformed streams fail.
 * UnmatchableBytes gives filler the packer cannot match, so every match comes from bytes a case
 * plants.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/archive/LzCodec.h"
#include "tests/core/archive/CodeStream.h"
#include "tests/core/archive/TestData.h"

namespace
{
// Gives the destination four bytes more than the input, the room a stored block takes, then trims
// it to the length Pack returns.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& input)
{
    LzCodec codec;
    std::vector<uint8_t> block(input.size() + 4);
    block.resize(codec.Pack(input, block));
    return block;
}

// capacity is the destination size the decoder may fill. A failed decode becomes nullopt, and a
// good one is cut to the length the decoder reports.
std::optional<std::vector<uint8_t>> Unpack(const std::vector<uint8_t>& block, size_t capacity)
{
    std::vector<uint8_t> out(capacity);
    const std::optional<size_t> length = LzUnpackBlock(block, out);
    if (!length)
    {
        return std::nullopt;
    }
    out.resize(*length);
    return out;
}

// A CodeStream with a negative length and no codes yields just the header, and the raw bytes
// follow unchanged. For 15 bytes that is a header for -15 plus the 15 bytes, 19 in all.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& input)
{
    std::vector<uint8_t> block = CodeStream(-static_cast<int32_t>(input.size())).Bytes();
    block.insert(block.end(), input.begin(), input.end());
    return block;
}

std::vector<uint8_t> Repeat(uint8_t byte, size_t count)
{
    return std::vector<uint8_t>(count, byte);
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bytes in which no two neighbours are equal and no pair of neighbours occurs twice, all of
// them 128 or above, so that the packer finds nothing in them to match: 128 129 128 130 ...
// 128 255 129 130 129 131 ...
std::vector<uint8_t> UnmatchableBytes(size_t count)
{
    std::vector<uint8_t> bytes;
    // Pairs run (low, low+1) up to (low, 255) before low grows, so each pair appears once. For an
    // odd count the inner loop pushes one byte too many, which the resize drops. For 509: low 128
    // gives 254 bytes and low 129 gives 252, then 130 131 130 132 is cut to end in 130 131 130.
    for (unsigned low = 128; bytes.size() < count; ++low)
    {
        for (unsigned high = low + 1; high < 256 && bytes.size() < count; ++high)
        {
            bytes.push_back(static_cast<uint8_t>(low));
            bytes.push_back(static_cast<uint8_t>(high));
        }
    }
    bytes.resize(count);
    return bytes;
}

TEST(LzPackBlockTest, SixteenEqualBytesPackToTwoLiteralsAndOneRun)
{
    // Header 0x10 says 16 bytes, and the four bytes after it hold all the codes, so 16 equal bytes
    // take 8 bytes in all.
    EXPECT_EQ(Pack(Repeat('A', 16)), (std::vector<uint8_t>{0x10, 0, 0, 0, 0x82, 0x04, 0x85, 0x2F}));
}

TEST(LzPackBlockTest, BlocksShorterThanSixteenBytesAreStored)
{
    // Fifteen equal bytes are stored while sixteen, above, are coded. An empty input yields only a
    // zero header.
    EXPECT_EQ(Pack(Repeat('A', 15)), Stored(Repeat('A', 15)));
    EXPECT_EQ(Pack({}), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(LzPackBlockTest, BlockThatDoesNotShrinkIsStoredFourBytesLonger)
{
    // Packing 1000 random bytes from seed 1 does not shrink them, so the block is the header plus
    // the raw input, 1004 bytes.
    const std::vector<uint8_t> noise = RandomBytes(1000, 1);
    EXPECT_EQ(Pack(noise), Stored(noise));
}

// The packer's choices, against streams written from the format by hand.
TEST(LzPackBlockTest, ChoosesTheCodesOfTheGreedySearch)
{
    const std::vector<uint8_t> farWindow = UnmatchableBytes(508);
    const std::vector<uint8_t> pastWindow = UnmatchableBytes(509);
    const std::vector<uint8_t> marker = {'#', '$'};
    const std::vector<uint8_t> tail = Repeat('z', 2000);

    struct Case
    {
        std::string name;
        std::vector<uint8_t> input;
        std::vector<uint8_t> expected;
    };
    // Appends one literal per byte and hands the stream back, so calls nest and chain like
    // CodeStream's own methods.
    auto literals = [](CodeStream& stream, const std::vector<uint8_t>& bytes) -> CodeStream&
    {
        for (const uint8_t byte : bytes)
        {
            stream.Literal(byte);
        }
        return stream;
    };
    // The layout is marker, 508 filler bytes, marker, then 2000 'z's, so the second marker starts
    // 2 + 508 = 510 bytes after the first. With 509 filler bytes it starts 511 after, one past the
    // window, so its two bytes must be literals.
    const std::vector<uint8_t> atWindowEdge = Join(Join(Join(marker, farWindow), marker), tail);
    const std::vector<uint8_t> beyondWindow = Join(Join(Join(marker, pastWindow), marker), tail);
    CodeStream edgeStream(static_cast<int32_t>(atWindowEdge.size()));
    // The expected codes are 510 literals, the marker copied from 510 back, one 'z', then the
    // other 1999 'z's as a distance-1 match that reads its own output.
    literals(literals(edgeStream, marker), farWindow).Match(510, 2).Literal('z').Match(1, 1999);
    CodeStream beyondStream(static_cast<int32_t>(beyondWindow.size()));
    literals(literals(literals(beyondStream, marker), pastWindow), marker)
        .Literal('z')
        .Match(1, 1999);

    // The trailing 20 'z's always close with one literal and a distance-1 match of 19. The third
    // AB, at offset 8, matches 2 bytes at distance 4 and at distance 8, and takes 4. ABC at offset
    // 7 matches 2 bytes at distance 3 but 3 at distance 7, so 7 wins. In xyyxyy the second y is a
    // literal, and xyy then matches 3 bytes at distance 3.
    const Case cases[] = {
        {"a match that runs to the end is the last code", BytesOf("abcabcabcabcabcabc"),
         CodeStream(18).Literal('a').Literal('b').Literal('c').Match(3, 15).Bytes()},
        {"the nearest of equally long matches wins", BytesOf("ABcdABefABgh" + std::string(20, 'z')),
         CodeStream(32)
             .Literal('A')
             .Literal('B')
             .Literal('c')
             .Literal('d')
             .Match(4, 2)
             .Literal('e')
             .Literal('f')
             .Match(4, 2)
             .Literal('g')
             .Literal('h')
             .Literal('z')
             .Match(1, 19)
             .Bytes()},
        {"a longer match further back wins", BytesOf("ABCdABeABCf" + std::string(20, 'z')),
         CodeStream(31)
             .Literal('A')
             .Literal('B')
             .Literal('C')
             .Literal('d')
             .Match(4, 2)
             .Literal('e')
             .Match(7, 3)
             .Literal('f')
             .Literal('z')
             .Match(1, 19)
             .Bytes()},
        {"a pair run of two is searched, not run-coded", BytesOf("xyyxyy" + std::string(20, 'z')),
         CodeStream(26)
             .Literal('x')
             .Literal('y')
             .Literal('y')
             .Match(3, 3)
             .Literal('z')
             .Match(1, 19)
             .Bytes()},
        {"a match 510 bytes back is found", atWindowEdge, edgeStream.Bytes()},
        {"a match 511 bytes back has left the window", beyondWindow, beyondStream.Bytes()},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Pack(c.input), c.expected) << c.name;
    }
}

TEST(LzUnpackBlockTest, ExpandsEveryKindOfBlock)
{
    // An empty block needs no room, a 6-byte stored block fills exactly 6, and the packer's
    // 16-byte block above expands back.
    EXPECT_EQ(Unpack({0, 0, 0, 0}, 0), std::vector<uint8_t>());
    EXPECT_EQ(Unpack(Stored(BytesOf("stored")), 6), BytesOf("stored"));
    EXPECT_EQ(Unpack({0x10, 0, 0, 0, 0x82, 0x04, 0x85, 0x2F}, 16), Repeat('A', 16));
}

// Every bit position of a word is reached by a prefix of 9-bit literals.
TEST(LzUnpackBlockTest, FieldsThatStraddleWordsDecodeLikeOthers)
{
    for (uint32_t prefix = 1; prefix <= 32; ++prefix)
    {
        std::vector<uint8_t> expected;
        // The header counts the prefix literals plus the 300 and 40 bytes of the two matches.
        CodeStream stream(static_cast<int32_t>(prefix + 300 + 40));
        for (uint32_t i = 0; i < prefix; ++i)
        {
            expected.push_back(static_cast<uint8_t>('a' + i % 26));
            stream.Literal(expected.back());
        }
        // The first match repeats the last literal 300 times. The second reaches back over
        // everything written, prefix + 300, at most 332 here, so the 510 cap never binds and the
        // copy starts at byte 0. For prefix 5 that is distance 305, giving a b c d e e e ...
        stream.Match(1, 300).Match(static_cast<uint32_t>(std::min<size_t>(prefix + 300, 510)), 40);
        expected.insert(expected.end(), 300, expected.back());
        for (size_t i = 0; i < 40; ++i)
        {
            expected.push_back(expected[expected.size() - std::min<size_t>(prefix + 300, 510)]);
        }
        EXPECT_EQ(Unpack(stream.Bytes(), expected.size()), expected) << "prefix " << prefix;
    }
}

// Matches of the distances and lengths around the unpacker's word sizes, with bytes enough after
// them for copies that overshoot and as the block's last code, against the format's byte-by-byte
// copy.
TEST(LzUnpackBlockTest, ExpandsMatchesOfEveryShapeAnywhereInTheBlock)
{
    // 520 filler bytes put every listed distance, up to 510, inside bytes that only literals
    // produced.
    const std::vector<uint8_t> prefix = UnmatchableBytes(520);
    for (const uint32_t distance : {1u, 2u, 3u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 254u, 510u})
    {
        for (const uint32_t length :
             {2u, 3u, 4u, 5u, 7u, 8u, 9u, 11u, 12u, 15u, 16u, 17u, 26u, 27u, 33u, 100u})
        {
            for (const size_t after : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{40}})
            {
                std::vector<uint8_t> expected = prefix;
                // A byte-by-byte copy reads bytes it has just written whenever distance < length.
                // So distance 1 repeats one byte, and distance 3 with length 7 repeats a 3-byte
                // pattern.
                for (uint32_t i = 0; i < length; ++i)
                {
                    expected.push_back(expected[expected.size() - distance]);
                }
                // The trailing literals resend the start of the filler. An after of 0 makes the
                // match the block's last code.
                expected.insert(expected.end(), prefix.begin(), prefix.begin() + after);
                CodeStream stream(static_cast<int32_t>(expected.size()));
                for (const uint8_t byte : prefix)
                {
                    stream.Literal(byte);
                }
                stream.Match(distance, length);
                for (size_t i = 0; i < after; ++i)
                {
                    stream.Literal(prefix[i]);
                }
                EXPECT_EQ(Unpack(stream.Bytes(), expected.size()), expected)
                    << "distance " << distance << ", length " << length << ", " << after
                    << " bytes after";
            }
        }
    }
}

TEST(LzCodecTest, PackedBlocksUnpackToTheirInput)
{
    // "two symbols" masks random bytes to 0 or 1. "short periods" writes 301 bytes for each period
    // from 2 to 9, each group closed by '|'.
    const std::pair<std::string, std::vector<uint8_t>> inputs[] = {
        {"empty", {}},
        {"one byte", {7}},
        {"sixteen bytes", BytesOf("sixteen bytes!!!")},
        {"noise", RandomBytes(70000, 2)},
        {"long run", Repeat(0x55, kLzBlockSize)},
        {"two symbols",
         []
         {
             std::vector<uint8_t> bytes = RandomBytes(50000, 3);
             for (uint8_t& byte : bytes)
             {
                 byte &= 1;
             }
             return bytes;
         }()},
        {"short periods",
         []
         {
             std::vector<uint8_t> bytes;
             for (uint8_t period = 2; period <= 9; ++period)
             {
                 for (size_t i = 0; i < 301; ++i)
                 {
                     bytes.push_back(static_cast<uint8_t>('a' + i % period));
                 }
                 bytes.push_back('|');
             }
             return bytes;
         }()},
        {"mixed block", MixedBytes(kLzBlockSize, 4)},
        {"mixed, odd length", MixedBytes(77777, 5)},
    };
    for (const auto& [name, input] : inputs)
    {
        const std::vector<uint8_t> block = Pack(input);
        // A packed block may exceed its input by at most kLzMaxBlockOverhead, and the destination
        // given to Unpack is exactly the input's size.
        EXPECT_LE(block.size(), input.size() + kLzMaxBlockOverhead) << name;
        EXPECT_EQ(Unpack(block, input.size()), input) << name;
    }
}

TEST(LzCodecTest, UnpacksLikeTheBlockRoutine)
{
    LzCodec codec;
    const std::vector<uint8_t> input = MixedBytes(5000, 6);
    std::vector<uint8_t> block(input.size() + kLzMaxBlockOverhead);
    block.resize(codec.Pack(input, block));
    std::vector<uint8_t> out(input.size());
    EXPECT_EQ(codec.Unpack(block, out), input.size());
    EXPECT_EQ(out, input);
    // A destination one byte short of the header's count fails rather than truncating. Two bytes
    // are too few to hold a header.
    std::vector<uint8_t> tooSmall(input.size() - 1);
    EXPECT_FALSE(codec.Unpack(block, tooSmall));
    EXPECT_FALSE(codec.Unpack(std::vector<uint8_t>{1, 0}, out));
}

TEST(LzUnpackBlockTest, WritesNoByteBeyondTheHeadersLengthWhateverCodesFollow)
{
    // The header says 3 bytes, yet 8 literals follow.
    CodeStream literals(3);
    for (const char byte : std::string("abcdefgh"))
    {
        literals.Literal(byte);
    }
    const std::pair<std::string, std::vector<uint8_t>> blocks[] = {
        {"a run of literals", literals.Bytes()},
        {"literals after a match", CodeStream(3).Literal('a').Match(1, 2).Literal('b').Bytes()},
    };
    for (const auto& [name, block] : blocks)
    {
        // The vector is preset to 0xEE and only its first 3 bytes are passed. out[3] therefore
        // stays 0xEE only if decoding stops at the header's count.
        std::vector<uint8_t> out(16, 0xEE);
        EXPECT_EQ(LzUnpackBlock(block, std::span(out).first(3)), 3u) << name;
        EXPECT_EQ(out[3], 0xEE) << name;
    }
}

TEST(LzUnpackBlockTest, RejectsMalformedBlocks)
{
    // A literal, then hand-set bits and an all-ones field of each width from 2 to 31.
    CodeStream endlessLength(1000);
    endlessLength.Literal('a').Bits(1, 1).Bits(0, 3).Bits(0, 1);
    for (unsigned width = 2; width <= 31; ++width)
    {
        endlessLength.Bits((uint64_t{1} << width) - 1, width);
    }
    // Each case breaks one bound. 17 bytes are due for a 16-byte destination. A stored header
    // promises more than the two bytes that follow. The most negative int32 has a negation that
    // does not fit. A match 2 back follows only 1 byte. A match of 5 after 1 byte exceeds a header
    // of 3. A header of 10 is followed by one literal only.
    const std::pair<std::string, std::vector<uint8_t>> blocks[] = {
        {"no header", {1, 0}},
        {"longer than the destination", CodeStream(17).Literal('a').Match(1, 16).Bytes()},
        {"stored bytes missing", {0xFC, 0xFF, 0xFF, 0xFF, 'a', 'b'}},
        {"most negative header", {0, 0, 0, 0x80}},
        {"match reaching before the start", CodeStream(4).Literal('a').Match(2, 3).Bytes()},
        {"match past the end", CodeStream(3).Literal('a').Match(1, 5).Bytes()},
        {"stream ends early", CodeStream(10).Literal('a').Bytes()},
        {"length without end", endlessLength.Bytes()},
    };
    for (const auto& [name, block] : blocks)
    {
        std::vector<uint8_t> out(16);
        EXPECT_FALSE(LzUnpackBlock(block, out)) << name;
    }
}
}  // namespace
