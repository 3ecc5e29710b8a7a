/*
 * Turns an RGB 5-6-5 frame into a minimal truecolour PNG file. RawRows widens each pixel to three
 * bytes behind a per-row filter byte, zlib compresses the rows, and PutChunk wraps the signature's
 * followers as length, type, data and CRC. The result is written to disk, with the file's folder
 * created first.
 */
#include "tests/support/PngWriter.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace
{

// Writes big-endian, most significant byte first: 0x12345678 becomes 12 34 56 78.
void PutBe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data)
{
    PutBe32(out, static_cast<uint32_t>(data.size()));
    // A chunk's CRC covers its type and data but not its length, so the type's offset is kept.
    const size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBe32(out, static_cast<uint32_t>(crc));
}

// Each row behind its filter byte (none), red, green and blue widened to eight bits.
std::vector<uint8_t> RawRows(const FrameView565& frame)
{
    std::vector<uint8_t> raw;
    // Each row takes one filter byte plus three bytes per pixel.
    raw.reserve(static_cast<size_t>(frame.height) * (1 + 3 * static_cast<size_t>(frame.width)));
    for (int y = 0; y < frame.height; ++y)
    {
        raw.push_back(0);
        for (int x = 0; x < frame.width; ++x)
        {
            const uint16_t pixel = frame.At(x, y);
            // Red sits in the top five bits, green in the middle six, and blue in the low five.
            const auto red = static_cast<uint8_t>((pixel >> 11) & 0x1F);
            const auto green = static_cast<uint8_t>((pixel >> 5) & 0x3F);
            const auto blue = static_cast<uint8_t>(pixel & 0x1F);
            // The top bits are copied into the low ones, so 0 maps to 0 and 31 (or 63 for green)
            // maps to 255. For example, red 16 gives 128 | 4 = 132.
            raw.push_back(static_cast<uint8_t>(red << 3 | red >> 2));
            raw.push_back(static_cast<uint8_t>(green << 2 | green >> 4));
            raw.push_back(static_cast<uint8_t>(blue << 3 | blue >> 2));
        }
    }
    return raw;
}

}  // namespace

bool WritePng(const std::string& path, const FrameView565& frame)
{
    const std::vector<uint8_t> raw = RawRows(frame);
    // compressBound gives the worst-case size, and packedSize is cut to the real length after
    // compress.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
    {
        return false;
    }
    packed.resize(packedSize);

    constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> file(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(frame.width));
    PutBe32(header, static_cast<uint32_t>(frame.height));
    constexpr uint8_t kBitDepth = 8;
    constexpr uint8_t kTrueColour = 2;
    // The zeros are compression method, filter method and no interlace.
    header.insert(header.end(), {kBitDepth, kTrueColour, 0, 0, 0});
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    std::error_code ignored;
    // Errors are ignored here; a folder that cannot be made shows up as the stream failing below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // good() is false if the file could not be opened or the write failed.
    return out.good();
}
