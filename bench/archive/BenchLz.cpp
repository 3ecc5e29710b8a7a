// Unpacks the same few megabytes of game-like data (pictures, meshes, text) in 0x20000-byte
// blocks with LzUnpackBlock and with zlib's raw inflate, and prints the speed of both, each on
// one thread. Raw deflate streams carry no header and no checksum, as our blocks do not, so
// that both sides do the same work: decoding only. The two take turns, a pass over the corpus
// each, for the given time (default 2 s each):
//
//   bench_lz [--seconds S]

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/support/AlternatingRounds.h"
#include "core/archive/LzCodec.h"

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr int kPictures = 12;
constexpr int kMeshes = 8;
constexpr int kTexts = 6;
// Passed to TimeAlternately beside the time budget from --seconds.
constexpr int kMinRounds = 20;

// Little-endian, low byte first: 0x1234 becomes 0x34, 0x12.
void AppendU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Packs 5 bits of red, 6 of green and 5 of blue after clamping each to 0..255. For example, (255,
// 255, 255) gives 31<<11 | 63<<5 | 31 = 0xFFFF, and (60, 120, 230) gives 7<<11 | 30<<5 | 28.
uint16_t Rgb565(int r, int g, int b)
{
    return static_cast<uint16_t>((std::clamp(r, 0, 255) >> 3) << 11 |
                                 (std::clamp(g, 0, 255) >> 2) << 5 | std::clamp(b, 0, 255) >> 3);
}

// A 256 x 256 16-bit picture: a sky gradient, a noisy road texture and flat menu panels.
Bytes Picture(std::mt19937& random)
{
    // 256 x 256 pixels at 2 bytes make 131072 bytes, exactly one 0x20000 block per picture.
    Bytes out;
    // Drawn once per picture, so the panel fill is one flat colour.
    const int panelColour = static_cast<int>(random() % 200);
    for (int y = 0; y < 256; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            // The sky depends on y only, so every row repeats a single pixel 256 times.
            if (y < 96)
            {
                AppendU16(out, Rgb565(60 + y / 2, 120 + y / 3, 230 - y / 4));
            }
            else if (y < 192)
            {
                // Noise of 0..23 on each pixel, plus 10 on alternate 16 x 16 cells like a
                // checkerboard.
                const int grey =
                    90 + static_cast<int>(random() % 24) + ((x / 16 + y / 16) % 2) * 10;
                AppendU16(out, Rgb565(grey, grey, grey + 4));
            }
            else
            {
                const bool border = x % 64 < 2 || y % 32 < 2;
                AppendU16(
                    out, border ? Rgb565(255, 255, 255) : Rgb565(panelColour, panelColour / 2, 40));
            }
        }
    }
    return out;
}

// Vertices and normals as floats, then triangle indices, as a 3D object file holds them.
Bytes Mesh(std::mt19937& random)
{
    // 40 x 48 = 1920 vertices of 6 floats (24 bytes) give 46080 bytes, then 22464 bytes of
    // indices: 68544 bytes per mesh.
    Bytes out;
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    const int rings = 40;
    const int segments = 48;
    auto appendFloat = [&out](float value)
    {
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        out.insert(out.end(), bytes, bytes + 4);
    };
    for (int ring = 0; ring < rings; ++ring)
    {
        for (int segment = 0; segment < segments; ++segment)
        {
            const float angle = 6.2831853f * static_cast<float>(segment) / segments;
            // Cycles through five radii, 2.0, 2.25, 2.5, 2.75, 3.0, so that rings repeat.
            const float radius = 2.0f + static_cast<float>(ring % 5) * 0.25f;
            appendFloat(radius * std::cos(angle) + jitter(random));
            appendFloat(static_cast<float>(ring) * 0.5f);
            appendFloat(radius * std::sin(angle) + jitter(random));
            // The normal is the unjittered radial direction, so it also repeats from ring to ring.
            appendFloat(std::cos(angle));
            appendFloat(0.0f);
            appendFloat(std::sin(angle));
        }
    }
    // 39 bands between neighbouring rings, each segment two triangles of 3 indices. The largest
    // index is 39 * 48 + 47 = 1919, which fits in 16 bits.
    for (int ring = 0; ring + 1 < rings; ++ring)
    {
        for (int segment = 0; segment < segments; ++segment)
        {
            const int a = ring * segments + segment;
            // Segment 47 wraps to 0 and closes the ring.
            const int b = ring * segments + (segment + 1) % segments;
            for (const int corner : {a, b, a + segments, b, b + segments, a + segments})
            {
                AppendU16(out, static_cast<uint16_t>(corner));
            }
        }
    }
    return out;
}

// Menu and circuit texts in both languages.
Bytes Text(std::mt19937& random)
{
    // Some words hold single non-ASCII bytes, so the text is not pure ASCII.
    static const char* const kWords[] = {
        "Rennen",   "Training", "Qualifikation", "Strecke",       "Fahrer",     "Reifen",
        "Federung", "Bremse",   "Getriebe",      "Meisterschaft", "race",       "lap",
        "practice", "warm-up",  "setup",         "gear",          "tyre",       "weather",
        "sonnig",   "Regen",    "bew\xF6lkt",    "Z\xFCndung",    "K\xFChlung", "Ma\xDFstab"};
    std::string text;
    // Stops at the first line that reaches 120000 bytes, so each text runs slightly over.
    while (text.size() < 120000)
    {
        text += std::to_string(random() % 100) + "\t";
        for (int i = 0; i < 6; ++i)
        {
            text += kWords[random() % std::size(kWords)];
            text += ' ';
        }
        text += "\r\n";
    }
    return {text.begin(), text.end()};
}

Bytes Corpus()
{
    // A fixed seed makes the corpus, and so the packed sizes and the checks, the same on every
    // run.
    std::mt19937 random(2024);
    Bytes corpus;
    for (int i = 0; i < kPictures; ++i)
    {
        const Bytes part = Picture(random);
        corpus.insert(corpus.end(), part.begin(), part.end());
    }
    for (int i = 0; i < kMeshes; ++i)
    {
        const Bytes part = Mesh(random);
        corpus.insert(corpus.end(), part.begin(), part.end());
    }
    for (int i = 0; i < kTexts; ++i)
    {
        const Bytes part = Text(random);
        corpus.insert(corpus.end(), part.begin(), part.end());
    }
    return corpus;
}

// In zlib, negative window bits select raw deflate with a 2^15-byte window.
constexpr int kRawWindowBits = -15;  // a raw stream: no header, no checksum

Bytes RawDeflate(std::span<const uint8_t> source)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for this input, so a single Z_FINISH call can finish the
    // stream. The buffer is then cut to total_out.
    Bytes out(deflateBound(&stream, static_cast<uLong>(source.size())));
    stream.next_in = const_cast<Bytes::value_type*>(source.data());
    stream.avail_in = static_cast<uInt>(source.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One inflater for every block, reset between them, so that only decoding is measured.
class RawInflater
{
public:
    // Must use the same raw window bits as RawDeflate, or the headerless streams would not decode.
    RawInflater() { inflateInit2(&stream_, kRawWindowBits); }
    ~RawInflater() { inflateEnd(&stream_); }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    // The bytes written, or 0 when the stream did not end within the output.
    size_t Inflate(const Bytes& source, Bytes& out)
    {
        // Reset keeps the inflater's allocated state, so each block avoids the cost of
        // initialising again.
        inflateReset(&stream_);
        stream_.next_in = const_cast<Bytes::value_type*>(source.data());
        stream_.avail_in = static_cast<uInt>(source.size());
        stream_.next_out = out.data();
        stream_.avail_out = static_cast<uInt>(out.size());
        // total_out counts from the reset, so it is this block's length. Any result other than the
        // stream's end, such as an output buffer that is too small, yields 0.
        return inflate(&stream_, Z_FINISH) == Z_STREAM_END ? stream_.total_out : 0;
    }

private:
    z_stream stream_{};
};

// Where the block lies in the corpus, and its two packed forms.
struct Block
{
    size_t offset = 0;
    size_t length = 0;
    Bytes lz;
    Bytes zlib;
};

std::vector<Block> PackBlocks(const Bytes& corpus)
{
    LzCodec codec;
    std::vector<Block> blocks;
    // Only the last block can be shorter than kLzBlockSize: whatever remains of the corpus.
    for (size_t offset = 0; offset < corpus.size(); offset += kLzBlockSize)
    {
        Block block;
        block.offset = offset;
        block.length = std::min(kLzBlockSize, corpus.size() - offset);
        const uint8_t* source = corpus.data() + offset;
        // Room for input that does not shrink, then cut to the size Pack returns.
        block.lz.resize(block.length + kLzMaxBlockOverhead);
        block.lz.resize(codec.Pack({source, block.length}, block.lz));
        block.zlib = RawDeflate({source, block.length});
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// Both decoders write into the same out buffer. Every block is verified once here, so the timed
// loops can ignore their results.
bool Check(const std::vector<Block>& blocks, const Bytes& corpus, Bytes& out, RawInflater& inflater)
{
    const auto matches = [&](const Block& block)
    {
        return std::equal(out.begin(), out.begin() + static_cast<ptrdiff_t>(block.length),
                          corpus.begin() + static_cast<ptrdiff_t>(block.offset));
    };
    for (const Block& block : blocks)
    {
        // Each check compares out right after its own decoder, since inflate overwrites what
        // LzUnpackBlock wrote. The first failure stops the check.
        if (LzUnpackBlock(block.lz, out) != block.length || !matches(block) ||
            inflater.Inflate(block.zlib, out) != block.length || !matches(block))
        {
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    double seconds = 2.0;
    // Only this exact form is read, and anything else keeps 2 s. atof returns 0 for text that is
    // not a number.
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0)
    {
        seconds = std::atof(argv[2]);
    }
    const Bytes corpus = Corpus();
    const std::vector<Block> blocks = PackBlocks(corpus);
    size_t lzBytes = 0;
    size_t zlibBytes = 0;
    for (const Block& block : blocks)
    {
        lzBytes += block.lz.size();
        zlibBytes += block.zlib.size();
    }
    // One full block, which is enough for every block because no length exceeds kLzBlockSize.
    Bytes out(kLzBlockSize);
    RawInflater inflater;
    if (!Check(blocks, corpus, out, inflater))
    {
        std::fprintf(stderr, "bench_lz: a block did not unpack to its input\n");
        return 1;
    }

    // The first pass is side A (LZ) and the second side B (inflate), which is what the A and B
    // medians below refer to.
    const AlternatingRounds rounds = TimeAlternately(
        [&]
        {
            for (const Block& block : blocks)
            {
                LzUnpackBlock(block.lz, out);
            }
        },
        [&]
        {
            for (const Block& block : blocks)
            {
                inflater.Inflate(block.zlib, out);
            }
        },
        seconds, kMinRounds);

    // Each turn decodes the whole corpus once, so megabytes divided by a turn's median time gives
    // output MB/s.
    const double megabytes = static_cast<double>(corpus.size()) / 1e6;
    std::printf("corpus           %.2f MB in %zu blocks (pictures, meshes, text)\n", megabytes,
                blocks.size());
    std::printf("packed           LZ %.1f %%, raw deflate %.1f %% of the input\n",
                100.0 * static_cast<double>(lzBytes) / static_cast<double>(corpus.size()),
                100.0 * static_cast<double>(zlibBytes) / static_cast<double>(corpus.size()));
    std::printf("unpacking, one thread, a pass of each in turn, medians, MB/s of output:\n");
    std::printf("  LzUnpackBlock  %8.1f MB/s, %8.1f by processor time\n",
                megabytes / rounds.MedianWallA(), megabytes / rounds.MedianProcessorA());
    std::printf("  raw inflate    %8.1f MB/s, %8.1f by processor time\n",
                megabytes / rounds.MedianWallB(), megabytes / rounds.MedianProcessorB());
    rounds.PrintRatios("ratio LzUnpackBlock / raw inflate, medians of the rounds:", true);
    return 0;
}
