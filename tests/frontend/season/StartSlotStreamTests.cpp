/*
 * Checks the two byte forms of a StartSlots block and copying between blocks. The full form writes
 * an 8-byte head (count, first practice slot, heading as a float), then all x values, all z values
 * and all node numbers one array after another, 10 bytes per slot. The compact form writes a
 * 6-byte head and 6 bytes per slot, with each slot's x, z and node side by side as 16-bit
 * integers. Only the counted entries are written, read or copied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/util/LittleEndian.h"
#include "frontend/season/StartSlotStreams.h"

namespace
{
// Three counted slots, with a value in x[3] past the count, so that storing and copying can be
// seen to ignore it.
StartSlots ThreeSlots()
{
    StartSlots slots{};
    slots.count = 3;
    slots.firstPracticeSlot = 2;
    slots.gridHeading = 1.5f;
    slots.x = {};
    slots.x[0] = 10.0f;
    slots.x[1] = -4.5f;
    slots.x[2] = 100.04f;
    slots.z[0] = 1.0f;
    slots.z[1] = 2.0f;
    slots.z[2] = 3.0f;
    slots.node[0] = 7;
    slots.node[1] = 8;
    slots.node[2] = 4749;
    slots.x[3] = 99.0f;  // beyond the count
    return slots;
}

TEST(StartSlotStreams, EmptyBlocksStoreOnlyTheirHeads)
{
    StartSlots slots{};
    slots.count = 0;
    EXPECT_EQ(StoreStartSlots(slots).size(), 8u);
    EXPECT_EQ(StoreStartSlotsCompact(slots).size(), 6u);
}

TEST(StartSlotStreams, FullFormHoldsArraysOneAfterTheOtherAndReadsBack)
{
    const StartSlots slots = ThreeSlots();
    const std::vector<uint8_t> bytes = StoreStartSlots(slots);
    // x runs from byte 8, z from 20 and node from 32: 8 + 3 x 4 = 20, 20 + 3 x 4 = 32, then 3 x 2
    // bytes of nodes end at 38.
    ASSERT_EQ(bytes.size(), 8u + 3 * 10);
    EXPECT_EQ(LoadLe16(&bytes[0]), 3);
    EXPECT_EQ(LoadLe16(&bytes[2]), 2);
    EXPECT_EQ(std::bit_cast<float>(LoadLe32(&bytes[4])), 1.5f);
    EXPECT_EQ(std::bit_cast<float>(LoadLe32(&bytes[8 + 4])), -4.5f) << "x of slot 1";
    EXPECT_EQ(std::bit_cast<float>(LoadLe32(&bytes[20 + 8])), 3.0f) << "z of slot 2";
    EXPECT_EQ(LoadLe16(&bytes[32 + 4]), 4749) << "node of slot 2";

    StartSlots loaded{};
    // Filled with -1 so that an entry past the count is seen to stay untouched after loading.
    loaded.x.fill(-1.0f);
    ASSERT_TRUE(LoadStartSlots(bytes, loaded));
    EXPECT_EQ(loaded.count, 3);
    EXPECT_EQ(loaded.gridHeading, 1.5f);
    EXPECT_EQ(loaded.x[2], 100.04f);
    EXPECT_EQ(loaded.node[2], 4749);
    EXPECT_EQ(loaded.x[3], -1.0f) << "entries past the count are not touched";
}

TEST(StartSlotStreams, DamagedStreamsChangeNothing)
{
    const std::vector<uint8_t> valid = StoreStartSlots(ThreeSlots());
    std::vector<uint8_t> tooMany = valid;
    StoreLe16(&tooMany[0], 71);
    // A count of 71 with a body long enough for it is still refused, so the count itself is
    // bounded, not only the length.
    tooMany.resize(8 + 71 * 10, 0);
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>(valid.begin(), valid.begin() + 7),
          std::vector<uint8_t>(valid.begin(), valid.end() - 1), tooMany})
    {
        StartSlots slots = ThreeSlots();
        slots.count = 1;
        EXPECT_FALSE(LoadStartSlots(bytes, slots)) << bytes.size() << " bytes";
        // A refused stream leaves the block as it was, count included.
        EXPECT_EQ(slots.count, 1);
    }
}

TEST(StartSlotStreams, CompactFormTruncatesToItsUnits)
{
    StartSlots slots = ThreeSlots();
    slots.x[2] = std::numeric_limits<float>::infinity();
    slots.z[2] = std::nanf("");
    const std::vector<uint8_t> bytes = StoreStartSlotsCompact(slots);
    ASSERT_EQ(bytes.size(), 6u + 3 * 6);
    EXPECT_EQ(LoadLe16(&bytes[4]), 977) << "1.5 rad x 651.8986...";
    EXPECT_EQ(LoadLe16(&bytes[6]), 250);
    // Slot 1 starts at 6 + 6 = 12, and -4.5 x 25 = -112.5 becomes -112.
    EXPECT_EQ(static_cast<int16_t>(LoadLe16(&bytes[12])), -112) << "-4.5 x 25, towards zero";
    EXPECT_EQ(LoadLe16(&bytes[16]), 8);
    // Slot 2 starts at 18: its infinite x is held at 0xFFFF, and its NaN z is stored as 0.
    EXPECT_EQ(LoadLe16(&bytes[18]), 0xFFFF) << "held at the largest integer";
    EXPECT_EQ(LoadLe16(&bytes[20]), 0) << "no number";

    // The stored value times 25, taken exactly: 0.04 as stored lies just below 0.04, so a
    // slot there is 0 units out, on either side, however the product would round.
    slots.x[0] = 0.04f;
    slots.z[0] = -0.04f;
    const std::vector<uint8_t> near = StoreStartSlotsCompact(slots);
    EXPECT_EQ(LoadLe16(&near[6]), 0);
    EXPECT_EQ(LoadLe16(&near[8]), 0);
}

TEST(StartSlotStreams, CopyTakesTheCountedEntriesOnly)
{
    StartSlots to{};
    to.x.fill(5.0f);
    CopyStartSlots(to, ThreeSlots());
    EXPECT_EQ(to.count, 3);
    EXPECT_EQ(to.firstPracticeSlot, 2);
    EXPECT_EQ(to.x[1], -4.5f);
    EXPECT_EQ(to.node[2], 4749);
    EXPECT_EQ(to.x[3], 5.0f);
}
}  // namespace
