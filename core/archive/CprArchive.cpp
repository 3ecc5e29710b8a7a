/*
 * Reads an archive of named entries. Open either reads the whole file into memory or keeps it
 * open, walks its chunk directory into entries, and sorts an index of them so FindEntry and Lookup
 * can binary-search. While streaming, the directory walk reads through a window, and ReadExactly
 * refuses any range beyond the file's length. Stored names are XOR-scrambled with a 4-byte key and
 * lower-cased for A-Z. Suspend and Resume close and reopen a streamed file at its saved position;
 * Close and the destructor drop everything.
 */
#include "core/archive/CprArchive.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/util/Collation.h"
#include "core/util/LittleEndian.h"
#include "core/util/PathUtils.h"

namespace
{
constexpr uint32_t kChunkHeaderSize = 16;
constexpr uint32_t kEntryHeaderSize = 16;
// Shorter files are rejected by Open and by IsArchive.
constexpr uint32_t kSmallestArchive = 9;
constexpr char kChunkMagic[4] = {'B', 'A', 'U', 'M'};

// Directory names are lower-cased for A-Z only; lookups fold the umlauts as well.
void LowerAsciiInPlace(std::string& name)
{
    // Only A-Z change; every other byte, including non-ASCII, is left as is.
    for (char& c : name)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}
}  // namespace

void ScrambleCprName(std::span<uint8_t> name)
{
    for (size_t i = 0; i < name.size(); ++i)
    {
        // Byte i is XORed with byte i%4 of the key, lowest byte first (i=5 uses bits 8..15), so
        // scrambling twice restores the name.
        name[i] ^= static_cast<uint8_t>(CprArchive::kScrambleKey >> (8 * (i % 4)));
    }
}

CprArchive::CprArchive() = default;

CprArchive::~CprArchive()
{
    Close();
}

bool CprArchive::Open(std::string_view path, bool readWholly)
{
    // Opening a mounted archive fails without touching it.
    if (IsMounted())
    {
        return false;
    }
    // Every failure from here goes through Unmount, which drops the file and whatever the walk
    // collected.
    openFileCount_ = 0;
    path_ = path;
    inMemory_ = readWholly;
    file_ = std::make_unique<files::File>(path, files::File::Mode::Read);
    if (!file_->IsOpen())
    {
        Unmount();
        return false;
    }
    fileOpen_ = true;
    const uint64_t length = file_->Size();
    // The upper bound keeps every offset within int32_t and the length within uint32_t.
    if (length < kSmallestArchive || length > std::numeric_limits<int32_t>::max())
    {
        Unmount();
        return false;
    }
    length_ = static_cast<uint32_t>(length);
    if (readWholly)
    {
        // A short read of the image fails the open.
        image_.resize(length_);
        if (file_->Read(image_.data(), length_) != length_)
        {
            Unmount();
            return false;
        }
    }
    if (!ReadDirectory())
    {
        Unmount();
        return false;
    }
    SortNames();
    // The block buffers are made once; Unmount keeps them for the next Open.
    if (!packedBlock_)
    {
        packedBlock_ = std::make_unique_for_overwrite<uint8_t[]>(kPackedBlockBufferSize);
        expandedBlock_ = std::make_unique_for_overwrite<uint8_t[]>(kExpandedBlockBufferSize);
    }
    return true;
}

bool CprArchive::Close()
{
    if (!IsMounted())
    {
        return false;
    }
    Unmount();
    return true;
}

void CprArchive::Unmount()
{
    file_.reset();
    fileOpen_ = false;
    image_ = {};
    chunks_.clear();
    entries_.clear();
    nameOrder_.clear();
    length_ = 0;
}

bool CprArchive::ReadDirectory()
{
    uint32_t position = 0;
    bool read = true;
    // Window reads are used only when streaming; in memory, reads copy from the image.
    readingDirectory_ = !inMemory_;
    // Chunks lie back to back, and the walk stops at the file's end or at the first bad chunk.
    while (read && position < length_)
    {
        read = ReadChunk(position);
    }
    readingDirectory_ = false;
    window_ = {};
    return read;
}

// Every size is checked against what is left of the file before it is used, so that a bad
// header can neither reach outside the file nor stop the walk from moving forward.
bool CprArchive::ReadChunk(uint32_t& position)
{
    uint8_t header[kChunkHeaderSize];
    CprChunk chunk;
    chunk.headerPosition = position;
    if (!ReadExactly(header, position, kChunkHeaderSize) ||
        std::memcmp(header, kChunkMagic, sizeof kChunkMagic) != 0)
    {
        return false;
    }
    std::memcpy(chunk.magic.data(), header, sizeof kChunkMagic);
    chunk.entryCount = static_cast<int32_t>(LoadLe32(header + 4));
    chunk.reservedSize = LoadLe32(header + 8);
    chunk.usedSize = LoadLe32(header + 12);
    position += kChunkHeaderSize;
    // Each entry needs at least 16 bytes, so 100 bytes left allow at most 6 entries.
    if (chunk.entryCount < 0 ||
        static_cast<uint32_t>(chunk.entryCount) > (length_ - position) / kEntryHeaderSize ||
        chunk.reservedSize < chunk.usedSize)
    {
        return false;
    }

    uint64_t dataSize = 0;
    for (int32_t i = 0; i < chunk.entryCount; ++i)
    {
        CprEntry entry;
        if (!ReadEntry(position, entry))
        {
            return false;
        }
        // Summed in 64 bits so that many sizes cannot wrap; directory markers count toward the
        // data size but are not kept as entries.
        dataSize += entry.storedSize;
        if (static_cast<uint32_t>(entry.dataOffset) != kDirectoryMarker)
        {
            entries_.push_back(std::move(entry));
        }
    }

    // reservedSize >= usedSize was checked above, so this cannot underflow.
    const uint32_t padding = chunk.reservedSize - chunk.usedSize;
    if (padding > length_ - position)
    {
        return false;
    }
    position += padding;
    if (dataSize > length_ - position)
    {
        return false;
    }
    chunk.dataSize = static_cast<uint32_t>(dataSize);
    // position now stands at the next chunk's header.
    position += chunk.dataSize;
    chunks_.push_back(chunk);
    return true;
}

bool CprArchive::ReadEntry(uint32_t& position, CprEntry& entry)
{
    uint8_t record[kEntryHeaderSize];
    entry.recordPosition = position;
    if (!ReadExactly(record, position, kEntryHeaderSize))
    {
        return false;
    }
    const uint32_t dataOffset = LoadLe32(record);
    const uint32_t flags = LoadLe32(record + 8);
    entry.storedSize = LoadLe32(record + 4);
    entry.nameLength = LoadLe32(record + 12);
    entry.packed = (flags & kPackedFlag) != 0 ? 1 : 0;
    entry.kind = flags & 0xFF;
    position += kEntryHeaderSize;
    // The cap keeps the name within ReadEntryName's fixed array.
    if (entry.nameLength > kMaxNameLength)
    {
        return false;
    }
    const bool isMarker = dataOffset == kDirectoryMarker;
    // With length 1000, offset 900 and size 100 pass, while size 101 fails; markers carry no data
    // range.
    if (!isMarker && (dataOffset > length_ || entry.storedSize > length_ - dataOffset))
    {
        return false;
    }
    entry.dataOffset = static_cast<int32_t>(dataOffset);
    return ReadEntryName(position, entry);
}

bool CprArchive::ReadEntryVariant(uint32_t& position, CprEntry& entry)
{
    // A 24-byte record with the flags at 16 and the name length at 20; position and entry change
    // only on success.
    constexpr uint32_t kVariantHeaderSize = 24;
    uint8_t record[kVariantHeaderSize];
    if (!ReadExactly(record, position, kVariantHeaderSize))
    {
        return false;
    }
    CprEntry read;
    read.recordPosition = position;
    read.dataOffset = static_cast<int32_t>(LoadLe32(record));
    read.storedSize = LoadLe32(record + 4);
    const uint32_t flags = LoadLe32(record + 16);
    read.packed = (flags & kPackedFlag) != 0 ? 1 : 0;
    read.kind = flags & 0xFF;
    read.nameLength = LoadLe32(record + 20);
    uint32_t next = position + kVariantHeaderSize;
    if (read.nameLength > kMaxNameLength || !ReadEntryName(next, read))
    {
        return false;
    }
    position = next;
    entry = std::move(read);
    return true;
}

bool CprArchive::ReadEntryName(uint32_t& position, CprEntry& entry)
{
    std::array<uint8_t, kMaxNameLength> name;
    if (!ReadExactly(name.data(), position, entry.nameLength))
    {
        return false;
    }
    position += entry.nameLength;
    const std::span<uint8_t> stored(name.data(), entry.nameLength);
    ScrambleCprName(stored);
    // The name ends at its first zero byte, if it has one.
    const auto end = std::ranges::find(stored, 0);
    entry.name.assign(stored.begin(), end);
    // Lower-cased after descrambling and after cutting at the first zero.
    LowerAsciiInPlace(entry.name);
    return true;
}

bool CprArchive::ReadExactly(void* buffer, uint32_t position, uint32_t count)
{
    // Ordered so that neither test can wrap: count is checked against length_ first.
    if (count > length_ || position > length_ - count)
    {
        return false;
    }
    return readingDirectory_ ? ReadThroughWindow(buffer, position, count)
                             : ReadAt(buffer, position, count) == count;
}

bool CprArchive::ReadThroughWindow(void* buffer, uint32_t position, uint32_t count)
{
    constexpr uint32_t kWindowBytes = 64 * 1024;
    // Refilled from position whenever the request is not wholly inside the window; a read near the
    // file's end shrinks the window to what was read.
    if (position < windowStart_ || position - windowStart_ + count > window_.size())
    {
        window_.resize(std::max(kWindowBytes, count));
        window_.resize(ReadAt(window_.data(), position, static_cast<uint32_t>(window_.size())));
        windowStart_ = position;
        if (window_.size() < count)
        {
            return false;
        }
    }
    std::memcpy(buffer, window_.data() + (position - windowStart_), count);
    return true;
}

void CprArchive::SortNames()
{
    nameOrder_.resize(entries_.size());
    for (uint32_t i = 0; i < nameOrder_.size(); ++i)
    {
        nameOrder_[i] = i;
    }
    // A stable sort keeps equal names in directory order, so lower_bound finds the first of any
    // duplicates.
    std::ranges::stable_sort(
        nameOrder_, [this](uint32_t a, uint32_t b)
        { return CompareNamesFromEnd(entries_[a].name.c_str(), entries_[b].name.c_str()) < 0; });
}

const CprEntry* CprArchive::FindEntry(std::string_view name) const
{
    const std::string key(name);
    const auto first = std::lower_bound(
        nameOrder_.begin(), nameOrder_.end(), key,
        [this](uint32_t index, const std::string& k)
        { return CompareNamesFromEnd(entries_[index].name.c_str(), k.c_str()) < 0; });
    // lower_bound only gives the first name not below the key, so equality is checked again.
    if (first == nameOrder_.end() ||
        CompareNamesFromEnd(entries_[*first].name.c_str(), key.c_str()) != 0)
    {
        return nullptr;
    }
    return &entries_[*first];
}

bool CprArchive::Lookup(CprLocation& location, std::string_view name) const
{
    const CprEntry* entry = FindEntry(name);
    if (entry == nullptr)
    {
        return false;
    }
    location = {entry->dataOffset, entry->storedSize, entry->packed};
    return true;
}

bool CprArchive::FindMatch(std::string_view pattern) const
{
    std::string wanted(pattern);
    ToForwardSlashes(wanted);
    // A linear, exact comparison after converting to forward slashes; it uses neither the sorted
    // index nor the collation compare.
    return std::ranges::any_of(entries_,
                               [&wanted](const CprEntry& entry) { return entry.name == wanted; });
}

uint32_t CprArchive::ReadAt(void* buffer, uint32_t position, uint32_t count)
{
    if (!fileOpen_ || position > length_)
    {
        return 0;
    }
    // Clamped to what is left: with length 1000, position 990 and count 64, 10 bytes are read.
    count = std::min(count, length_ - position);
    if (count == 0)
    {
        return 0;
    }
    if (inMemory_)
    {
        std::memcpy(buffer, image_.data() + position, count);
        return count;
    }
    if (!file_->Seek(position))
    {
        return 0;
    }
    return static_cast<uint32_t>(file_->Read(buffer, count));
}

bool CprArchive::Seek(uint32_t position)
{
    if (!fileOpen_ || position > length_)
    {
        return false;
    }
    return inMemory_ || file_->Seek(position);
}

bool CprArchive::Suspend()
{
    if (fileOpen_ && !inMemory_)
    {
        // Only a streamed file is closed; an in-memory archive has nothing to give up.
        suspendedPosition_ = file_->Tell();
        *file_ = files::File();
        fileOpen_ = false;
    }
    return true;
}

bool CprArchive::Resume()
{
    // Returns true with nothing to do when unmounted, already open or in memory.
    if (!IsMounted() || fileOpen_ || inMemory_)
    {
        return true;
    }
    files::File reopened(path_, files::File::Mode::Read);
    // On failure file_ stays closed and fileOpen_ false.
    if (!reopened.IsOpen() || !reopened.Seek(suspendedPosition_))
    {
        return false;
    }
    *file_ = std::move(reopened);
    fileOpen_ = true;
    return true;
}

bool CprArchive::IsArchive(std::string_view path)
{
    files::File file(path, files::File::Mode::Read);
    char magic[sizeof kChunkMagic];
    // True only for a file of at least the minimum size whose first four bytes are the chunk
    // magic.
    return file.IsOpen() && file.Size() >= kSmallestArchive &&
           file.Read(magic, sizeof magic) == sizeof magic &&
           std::memcmp(magic, kChunkMagic, sizeof magic) == 0;
}
