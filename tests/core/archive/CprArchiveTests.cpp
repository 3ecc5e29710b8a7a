/*
 * Exercises the CPR archive reader against images that ArchiveImage builds in memory and the tests
 * write to disk: mounting, member lookup, reads and seeks bounded by the archive length,
 * suspending and resuming the file, the older entry record form, and rejection of malformed
 * images. Most tests go through the fixture, which mounts one image into its single archive. Loops
 * that mount more than once in a test use a fresh CprArchive each time, so no earlier mount state
 * carries over. A member's contents are checked by looking up its name and reading storedSize
 * bytes at the location's data offset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/archive/CprArchive.h"
#include "core/util/LittleEndian.h"
#include "tests/core/archive/ArchiveImage.h"
#include "tests/core/archive/TestData.h"
#include "tests/support/TestDirectory.h"

namespace
{
class CprArchiveTest : public ::testing::Test
{
protected:
    // Writes the image as "test.cpr" and mounts it.
    bool Mount(const ArchiveImage& image, bool readWholly = false)
    {
        directory.WriteFile("test.cpr", image.String());
        return archive.Open("test.cpr", readWholly);
    }

    // Reads up to count bytes and shrinks the string to what ReadAt reports. A read past the end,
    // or from a suspended archive, therefore yields a shorter or empty string rather than trailing
    // zero bytes.
    std::string Read(uint32_t position, uint32_t count)
    {
        std::string bytes(count, '\0');
        bytes.resize(archive.ReadAt(bytes.data(), position, count));
        return bytes;
    }

    // The "<missing>" result keeps a failed lookup apart from a member that is found but reads
    // nothing, which gives an empty string.
    std::string MemberBytes(const std::string& name)
    {
        CprLocation location;
        if (!archive.Lookup(location, name))
        {
            return "<missing>";
        }
        return Read(static_cast<uint32_t>(location.dataOffset), location.storedSize);
    }

    TestDirectory directory;
    CprArchive archive;
};

// One chunk with two members; its byte layout is the one listed above
// MalformedArchivesFailToMount.
ArchiveImage TwoMembers()
{
    return ArchiveImage().AddChunk({{"a.txt", BytesOf("hi")}, {"b.bin", BytesOf("bin!")}});
}

TEST_F(CprArchiveTest, ChunkWithoutEntriesMountsEmpty)
{
    ASSERT_TRUE(Mount(ArchiveImage().AddChunk({})));
    // A chunk with no entries is only its 16-byte header, so the length is 16 and nothing is
    // listed.
    EXPECT_EQ(archive.GetLength(), 16u);
    EXPECT_TRUE(archive.GetEntryList().empty());
}

TEST_F(CprArchiveTest, MembersOfEveryChunkAreFoundWhereTheyLie)
{
    ArchiveImage image = TwoMembers();
    // The second chunk reserves 12 bytes more than it uses, and members in both chunks must still
    // be found across that gap.
    image.AddChunk({{"sub/c.dat", BytesOf("third"), CprArchive::kPackedFlag | 0x42}}, 12);
    ASSERT_TRUE(Mount(image));

    EXPECT_EQ(MemberBytes("a.txt"), "hi");
    EXPECT_EQ(MemberBytes("b.bin"), "bin!");
    EXPECT_EQ(MemberBytes("sub/c.dat"), "third");
    ASSERT_EQ(archive.GetChunkList().size(), 2u);
    EXPECT_EQ(archive.GetChunkList()[1].reservedSize - archive.GetChunkList()[1].usedSize, 12u);
    const CprEntry* entry = archive.FindEntry("sub/c.dat");
    ASSERT_NE(entry, nullptr);
    // The flags word splits into the packed bit and the kind: kPackedFlag | 0x42 gives packed 1
    // and kind 0x42.
    EXPECT_EQ(entry->packed, 1u);
    EXPECT_EQ(entry->kind, 0x42u);
}

// Directories of thousands of records, and members of more than a hundred kilobytes between
// the chunks: the directory is read in pieces that never line up with its records.
TEST_F(CprArchiveTest, LargeDirectoriesAndMembersBetweenThemAreReadWhole)
{
    ArchiveImage image;
    for (int chunk = 0; chunk < 3; ++chunk)
    {
        std::vector<ArchiveMember> members;
        for (int i = 0; i < 3000; ++i)
        {
            // Each name gets i % 23 extra 'x' characters, so the records differ in length. Each
            // member holds chunk * 10000 + i as text: chunk 1, member 2999 holds "12999".
            members.push_back({"chunk" + std::to_string(chunk) + "/member" + std::to_string(i) +
                                   std::string(static_cast<size_t>(i % 23), 'x') + ".bin",
                               BytesOf(std::to_string(chunk * 10000 + i))});
        }
        members.push_back({"big" + std::to_string(chunk), std::vector<uint8_t>(150000, 7)});
        // The chunks reserve 0, 5 and 10 spare bytes, so each later chunk starts after a different
        // gap.
        image.AddChunk(members, static_cast<uint32_t>(chunk) * 5);
    }
    ASSERT_TRUE(Mount(image));
    // Three chunks, each of 3000 small members and one 150000-byte member, give 9003 entries.
    EXPECT_EQ(archive.GetEntryList().size(), 3u * 3001);
    EXPECT_EQ(MemberBytes("chunk0/member0.bin"), "0");
    EXPECT_EQ(MemberBytes("chunk1/member2999" + std::string(2999 % 23, 'x') + ".bin"), "12999");
    EXPECT_EQ(MemberBytes("chunk2/member1234" + std::string(1234 % 23, 'x') + ".bin"), "21234");
    EXPECT_EQ(MemberBytes("big2").size(), 150000u);
}

TEST_F(CprArchiveTest, DirectoryMarkerTakesDataRoomButIsNoMember)
{
    // The fourth field marks "dir" as a directory record. Its three data bytes still take room,
    // and after.txt reading "after" shows that the offsets after it allow for them.
    ASSERT_TRUE(Mount(ArchiveImage().AddChunk(
        {{"dir", BytesOf("xyz"), 0, true}, {"after.txt", BytesOf("after")}})));
    EXPECT_EQ(archive.FindEntry("dir"), nullptr);
    EXPECT_EQ(archive.GetEntryList().size(), 1u);
    EXPECT_EQ(MemberBytes("after.txt"), "after");
}

TEST_F(CprArchiveTest, LookupFoldsCaseButTellsPathsApart)
{
    ASSERT_TRUE(Mount(ArchiveImage().AddChunk({{"Texturen/A.BMP", BytesOf("1")},
                                               {"a/b.bmp", BytesOf("2")},
                                               {"c/b.bmp", BytesOf("3")},
                                               {"Men\xFC/\xC4rger.txt", BytesOf("4")}})));
    // The folding in this test also covers bytes above 0x7F: 0xFC in the stored name matches 0xDC
    // in the query, and 0xC4 matches 0xE4.
    EXPECT_EQ(MemberBytes("texturen/a.bmp"), "1");
    EXPECT_EQ(MemberBytes("TEXTUREN/a.Bmp"), "1");
    EXPECT_EQ(MemberBytes("a/b.bmp"), "2");
    EXPECT_EQ(MemberBytes("c/b.bmp"), "3");
    EXPECT_EQ(MemberBytes("MEN\xDC/\xE4RGER.TXT"), "4");
    // Only the whole path matches: a bare file name finds neither a/b.bmp nor c/b.bmp.
    EXPECT_EQ(MemberBytes("b.bmp"), "<missing>");
    // Names are stored folded to lower case, so the entry list shows the lowered form of
    // Texturen/A.BMP.
    EXPECT_EQ(archive.GetEntryList()[0].name, "texturen/a.bmp");
}

TEST_F(CprArchiveTest, FirstOfTwoEqualNamesWins)
{
    ASSERT_TRUE(Mount(ArchiveImage().AddChunk({{"same.txt", BytesOf("first")},
                                               {"other", BytesOf("x")},
                                               {"SAME.txt", BytesOf("second")}})));
    // SAME.txt folds to the same name as same.txt, and lookups return the record that comes first
    // in the directory.
    EXPECT_EQ(MemberBytes("same.txt"), "first");
}

TEST_F(CprArchiveTest, RootIsAnOrdinaryName)
{
    ASSERT_TRUE(Mount(TwoMembers()));
    // Mounting adds no root entry of its own. A member called root is looked up like any other
    // name, with case folded.
    EXPECT_EQ(archive.FindEntry("ROOT"), nullptr);
    archive.Close();
    ASSERT_TRUE(Mount(ArchiveImage().AddChunk({{"root", BytesOf("real")}})));
    EXPECT_EQ(MemberBytes("Root"), "real");
}

TEST_F(CprArchiveTest, FindMatchWantsTheExactStoredName)
{
    ASSERT_TRUE(Mount(ArchiveImage().AddChunk({{"Sub/File.txt", BytesOf("x")}})));
    // Unlike Lookup, FindMatch does not fold case: the spelling as written in the image fails,
    // while the lower-case form with a backslash separator matches.
    EXPECT_TRUE(archive.FindMatch("sub\\file.txt"));
    EXPECT_FALSE(archive.FindMatch("Sub/File.txt"));
}

TEST_F(CprArchiveTest, ReadAtStopsAtTheEndOfTheArchive)
{
    for (const bool readWholly : {false, true})
    {
        CprArchive fresh;
        directory.WriteFile("test.cpr", TwoMembers().String());
        ASSERT_TRUE(fresh.Open("test.cpr", readWholly));
        const uint32_t length = fresh.GetLength();
        char bytes[8] = {};
        // Position 0 holds the "BAUM" tag in both the file-backed and the read-wholly mode.
        EXPECT_EQ(fresh.ReadAt(bytes, 0, 4), 4u);
        EXPECT_EQ(std::string(bytes, 4), "BAUM");
        // Reads are clipped at the archive length: 8 bytes asked at length - 2 return 2, and any
        // read starting at or past the length returns 0.
        EXPECT_EQ(fresh.ReadAt(bytes, length - 2, 8), 2u) << "read wholly: " << readWholly;
        EXPECT_EQ(fresh.ReadAt(bytes, length, 8), 0u);
        EXPECT_EQ(fresh.ReadAt(bytes, length + 1, 8), 0u);
    }
}

TEST_F(CprArchiveTest, SeekStaysWithinTheArchive)
{
    for (const bool readWholly : {false, true})
    {
        CprArchive fresh;
        EXPECT_FALSE(fresh.Seek(0));  // not mounted
        directory.WriteFile("test.cpr", TwoMembers().String());
        ASSERT_TRUE(fresh.Open("test.cpr", readWholly));
        EXPECT_TRUE(fresh.Seek(0));
        // Seeking to exactly the length is allowed; one byte past it fails in both modes.
        EXPECT_TRUE(fresh.Seek(fresh.GetLength()));
        EXPECT_FALSE(fresh.Seek(fresh.GetLength() + 1)) << "read wholly: " << readWholly;
    }
    ASSERT_TRUE(Mount(TwoMembers()));
    // A suspended archive has no open file, so even Seek(0) fails.
    archive.Suspend();
    EXPECT_FALSE(archive.Seek(0));
}

// The older record form: two more words before the flags, the name scrambled alike.
TEST_F(CprArchiveTest, ReadsAnEntryOfTheOlderForm)
{
    // In order: data offset, stored size, the older form's two extra words, flags (packed, kind 7)
    // and name length 9; the scrambled name follows these 24 bytes.
    std::vector<uint8_t> record(24);
    StoreLe32(&record[0], 1234);
    StoreLe32(&record[4], 56);
    StoreLe32(&record[8], 0xAAAAAAAA);
    StoreLe32(&record[12], 0xBBBBBBBB);
    StoreLe32(&record[16], CprArchive::kPackedFlag | 7);
    StoreLe32(&record[20], 9);
    std::vector<uint8_t> name = BytesOf("Sub/A.BMP");
    ScrambleCprName(name);
    record.insert(record.end(), name.begin(), name.end());
    std::vector<uint8_t> tooLong = record;
    StoreLe32(&tooLong[20], CprArchive::kMaxNameLength + 1);
    // Both records are stored as member data, so the tests take their positions from the members'
    // locations.
    ASSERT_TRUE(Mount(ArchiveImage().AddChunk({{"good", record}, {"long", tooLong}})));

    CprLocation location;
    ASSERT_TRUE(archive.Lookup(location, "good"));
    uint32_t position = static_cast<uint32_t>(location.dataOffset);
    CprEntry entry;
    ASSERT_TRUE(archive.ReadEntryVariant(position, entry));
    // On success the position moves past the whole record: 24 header bytes plus 9 name bytes, 33
    // in all.
    EXPECT_EQ(position, location.dataOffset + record.size());
    EXPECT_EQ(entry.dataOffset, 1234);
    EXPECT_EQ(entry.storedSize, 56u);
    EXPECT_EQ(entry.packed, 1u);
    EXPECT_EQ(entry.kind, 7u);
    EXPECT_EQ(entry.name, "sub/a.bmp");

    ASSERT_TRUE(archive.Lookup(location, "long"));
    position = static_cast<uint32_t>(location.dataOffset);
    EXPECT_FALSE(archive.ReadEntryVariant(position, entry));
    // A rejected record leaves the position where it was, here because the name length exceeds
    // kMaxNameLength.
    EXPECT_EQ(position, static_cast<uint32_t>(location.dataOffset));
    position = archive.GetLength() - 20;  // the record runs past the end
    EXPECT_FALSE(archive.ReadEntryVariant(position, entry));
}

TEST_F(CprArchiveTest, ReadWhollyArchiveNeedsNoFileAfterMounting)
{
    ASSERT_TRUE(Mount(TwoMembers(), true));
    // Read-wholly mode keeps the image in memory, so member reads succeed after the file is
    // deleted.
    std::filesystem::remove("test.cpr");
    EXPECT_EQ(MemberBytes("b.bin"), "bin!");
}

TEST_F(CprArchiveTest, SuspendedArchiveKeepsItsDirectoryButReadsNothing)
{
    ASSERT_TRUE(Mount(TwoMembers()));
    ASSERT_TRUE(archive.Suspend());
    // Suspend closes the file but keeps the directory, so lookups succeed while reads return
    // nothing.
    EXPECT_FALSE(archive.IsFileOpen());
    EXPECT_NE(archive.FindEntry("a.txt"), nullptr);
    EXPECT_EQ(MemberBytes("a.txt"), "");

    ASSERT_TRUE(archive.Resume());
    EXPECT_TRUE(archive.IsFileOpen());
    EXPECT_EQ(MemberBytes("a.txt"), "hi");
    EXPECT_TRUE(archive.Resume());  // nothing to do
}

TEST_F(CprArchiveTest, ResumeFailsWhenTheFileHasGone)
{
    ASSERT_TRUE(Mount(TwoMembers()));
    archive.Suspend();
    std::filesystem::remove("test.cpr");
    // Resume fails once the file is gone, and reads still return nothing.
    EXPECT_FALSE(archive.Resume());
    EXPECT_EQ(MemberBytes("a.txt"), "");
}

TEST_F(CprArchiveTest, MountsOnceUntilClosed)
{
    ASSERT_TRUE(Mount(TwoMembers()));
    // A second Open on a mounted archive fails instead of replacing the mount.
    EXPECT_FALSE(archive.Open("test.cpr", false));
    EXPECT_TRUE(archive.Close());
    // Close succeeds only once and empties the directory; after that the same object mounts again.
    EXPECT_FALSE(archive.Close());
    EXPECT_TRUE(archive.GetEntryList().empty());
    EXPECT_TRUE(archive.Open("test.cpr", false));
}

TEST_F(CprArchiveTest, IsArchiveLooksAtLengthAndTag)
{
    directory.WriteFile("good.cpr", TwoMembers().String());
    // These eight bytes carry the right tag but are too short. IsArchive needs both enough length
    // and the tag, and a missing file counts as no archive.
    directory.WriteFile("short.cpr", "BAUM1234");
    directory.WriteFile("other.cpr", "MUAB123456789");
    EXPECT_TRUE(CprArchive::IsArchive("good.cpr"));
    EXPECT_FALSE(CprArchive::IsArchive("short.cpr"));
    EXPECT_FALSE(CprArchive::IsArchive("other.cpr"));
    EXPECT_FALSE(CprArchive::IsArchive("missing.cpr"));
}

// Offsets in the image of TwoMembers: chunk header 0, first entry 16 {offset, size, flags,
// name length}, its name 32..36, second entry 37..57, data 58..63.
TEST_F(CprArchiveTest, MalformedArchivesFailToMount)
{
    // Each case is a damaged copy of TwoMembers, with offsets from the layout above: 16 is the
    // first entry's data offset, 20 its size and 28 its name length.
    const size_t length = TwoMembers().bytes.size();
    auto patched = [](size_t offset, uint32_t value)
    { return TwoMembers().Patch32(offset, value); };
    auto truncated = [](size_t size)
    {
        ArchiveImage image = TwoMembers();
        image.bytes.resize(size);
        return image;
    };
    auto extended = [](const std::string& tail)
    {
        ArchiveImage image = TwoMembers();
        image.bytes.insert(image.bytes.end(), tail.begin(), tail.end());
        return image;
    };
    ArchiveImage eightBytes;
    eightBytes.bytes = BytesOf(std::string("BAUM\0\0\0\0", 8));
    ArchiveImage overlappingPadding;  // would step back onto its own header for ever
    overlappingPadding.bytes = BytesOf(std::string("BAUM\0\0\0\0\0\0\0\0\x10\0\0\0", 16));

    // A count of 0xFFFFFFFF is rejected as negative, and a name length of 1024 as one past the
    // limit. Anything after the data also fails: one stray byte, a partial chunk or an untagged
    // one.
    const std::pair<std::string, ArchiveImage> cases[] = {
        {"eight bytes", eightBytes},
        {"wrong tag", patched(0, 0x4D554158)},
        {"negative entry count", patched(4, 0xFFFFFFFF)},
        {"more entries than the file holds", patched(4, 1000)},
        {"used directory larger than reserved", overlappingPadding},
        {"padding past the end", patched(8, 0x2A + 100)},
        {"name longer than 1023 bytes", patched(28, 1024)},
        {"name past the end", patched(28, 200)},
        {"member data past the end", patched(16, static_cast<uint32_t>(length) - 1)},
        {"member size past the end", patched(20, 1000)},
        {"data area past the end", truncated(length - 1)},
        {"trailing bytes", extended("x")},
        {"truncated second chunk", extended(std::string("BAUM\0\0", 6))},
        {"second chunk without tag", extended(std::string(16, '\0'))},
    };
    for (const auto& [name, image] : cases)
    {
        CprArchive fresh;
        directory.WriteFile("bad.cpr", image.String());
        EXPECT_FALSE(fresh.Open("bad.cpr", false)) << name;
        // A failed Open must leave the archive unmounted with an empty entry list, so no partial
        // directory survives a rejected image.
        EXPECT_FALSE(fresh.IsMounted()) << name;
        EXPECT_TRUE(fresh.GetEntryList().empty()) << name;
    }
}
}  // namespace
