#include <algorithm>
#include <bit>
#include <cstring>

#include "core/archive/LzCodec.h"
#include "core/util/LittleEndian.h"

namespace
{
// The stream's bytes are loaded eight at a time into the low end of one word.
static_assert(std::endian::native == std::endian::little);

constexpr unsigned kMaxLengthFieldBits = 31;

constexpr uint64_t LowBits(unsigned count)
{
    return (uint64_t{1} << count) - 1;
}

// The code stream, least significant bit first. Its 32-bit little-endian words are the same
// bits as its bytes taken in order, so the buffer is topped up a byte at a time, eight at once
// while they last. Bits above the count are bytes not yet counted, never garbage.
class BitStream
{
public:
    explicit BitStream(std::span<const uint8_t> words)
        : next_(words.data()), end_(words.data() + words.size() / 4 * 4)
    {
    }

    // At least 56 bits in the buffer, or all the stream has left.
    void Refill()
    {
        if (end_ - next_ >= 8)
        {
            uint64_t bytes;
            std::memcpy(&bytes, next_, 8);
            bits_ |= bytes << count_;
            next_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56 && next_ < end_)
        {
            bits_ |= uint64_t{*next_++} << count_;
            count_ += 8;
        }
    }

    uint64_t Bits() const { return bits_; }
    unsigned Available() const { return count_; }

    void Skip(unsigned count)
    {
        bits_ >>= count;
        count_ -= count;
    }

private:
    const uint8_t* next_;
    const uint8_t* end_;
    uint64_t bits_ = 0;
    unsigned count_ = 0;
};

// Copies from distance bytes back, byte by byte in effect, so that a match may repeat bytes
// it has just produced. Where the block's own later output has room to absorb an overshoot,
// whole words are copied from a multiple of the distance at least a word back.
void CopyMatch(uint8_t* out, size_t distance, size_t length, size_t roomAfter)
{
    const uint8_t* from = out - distance;
    if (distance == 1)
    {
        std::memset(out, from[0], length);
        return;
    }
    const size_t stride = distance >= 8 ? distance : distance * ((8 + distance - 1) / distance);
    // A short distance first lays down one stride byte by byte, so that a word lies behind.
    const size_t firstWordAt = distance >= 8 ? 0 : stride;
    size_t done = 0;
    if (roomAfter >= 8 && length > firstWordAt)
    {
        for (; done < firstWordAt; ++done)
        {
            out[done] = from[done];
        }
        for (; done < length; done += 8)
        {
            std::memcpy(out + done, out + done - stride, 8);
        }
        return;
    }
    for (; done < length; ++done)
    {
        out[done] = from[done];
    }
}

// Reads the length fields that follow a full one, from the given width on, adding them to
// length; false on a malformed stream or a length beyond remaining.
bool ReadLongLength(BitStream& in, size_t& length, size_t remaining, unsigned width)
{
    uint64_t field = 0;
    do
    {
        if (width > kMaxLengthFieldBits || length > remaining)
        {
            return false;
        }
        if (in.Available() < width)
        {
            in.Refill();
            if (in.Available() < width)
            {
                return false;
            }
        }
        field = in.Bits() & LowBits(width);
        in.Skip(width);
        length += field;
    } while (field == LowBits(width++));
    return true;
}

// The hot loop of the unpacker. The stream state lives in this function alone, so that the
// compiler can keep it in registers although every output byte is written through a char
// pointer. A refill holds every code but one with a length beyond 11; the common codes take
// no branch but literal or match and, for the copy, whether two words cover it.
bool ExpandCodes(std::span<const uint8_t> stream, std::span<uint8_t> destination)
{
    BitStream in(stream);
    uint8_t* const out = destination.data();
    const size_t total = destination.size();
    size_t produced = 0;
    while (produced < total)
    {
        in.Refill();
        const uint64_t bits = in.Bits();
        if ((bits & 1) == 0)
        {
            if (in.Available() < 9)
            {
                return false;
            }
            out[produced++] = static_cast<uint8_t>(bits >> 1);
            in.Skip(9);
            // Literals come in runs: the rest of the refill's bits serve them.
            while ((in.Bits() & 1) == 0 && in.Available() >= 9 && produced < total)
            {
                out[produced++] = static_cast<uint8_t>(in.Bits() >> 1);
                in.Skip(9);
            }
            continue;
        }

        const unsigned distanceClass = static_cast<unsigned>(bits >> 1) & 7;
        // Class c: a field of c + 1 bits over the base 2^(c+1) - 2.
        const uint64_t classSpan = uint64_t{2} << distanceClass;
        const size_t distance = classSpan - 1 + ((bits >> 4) & (classSpan - 1));
        // The length without a branch while it ends in the 2- or 3-bit field, as most do.
        const unsigned lengthAt = 5 + distanceClass;
        const uint64_t fields = (bits >> lengthAt) & 0x1F;  // the 2-bit field, the 3-bit one
        const uint64_t longer = -static_cast<uint64_t>((fields & 3) == 3);
        size_t length = 2 + (fields & 3) + ((fields >> 2) & longer);
        const unsigned used = lengthAt + 2 + static_cast<unsigned>(3 & longer);
        if (in.Available() < used)
        {
            return false;
        }
        in.Skip(used);
        const size_t remaining = total - produced;
        if (fields == 0x1F && !ReadLongLength(in, length, remaining, 4))
        {
            return false;
        }
        if (distance > produced || length > remaining)
        {
            return false;
        }
        uint8_t* const to = out + produced;
        if (distance >= 8 && length <= 16 && remaining >= 16)
        {
            // Two words cover the match, each reading bytes already final; the block's later
            // output absorbs the overshoot.
            std::memcpy(to, to - distance, 8);
            std::memcpy(to + 8, to + 8 - distance, 8);
        }
        else
        {
            CopyMatch(to, distance, length, remaining - length);
        }
        produced += length;
    }
    return true;
}
}  // namespace

std::optional<size_t> LzUnpackBlock(std::span<const uint8_t> source, std::span<uint8_t> destination)
{
    if (source.size() < 4)
    {
        return std::nullopt;
    }
    const int64_t header = static_cast<int32_t>(LoadLe32(source.data()));
    const std::span<const uint8_t> body = source.subspan(4);
    if (header == 0)
    {
        return 0;
    }
    if (header < 0)
    {
        const size_t length = static_cast<size_t>(-header);
        if (length > body.size() || length > destination.size())
        {
            return std::nullopt;
        }
        std::ranges::copy(body.first(length), destination.begin());
        return length;
    }
    const size_t length = static_cast<size_t>(header);
    if (length > destination.size())
    {
        return std::nullopt;
    }
    if (!ExpandCodes(body, destination.first(length)))
    {
        return std::nullopt;
    }
    return length;
}

std::optional<size_t> LzCodec::Unpack(std::span<const uint8_t> source,
                                      std::span<uint8_t> destination) const
{
    return LzUnpackBlock(source, destination);
}
