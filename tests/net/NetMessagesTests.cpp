// The message catalogue: what the protocol fixes per type, the byte layouts, and the datagrams
// every parser refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <ostream>
#include <set>

#include "core/util/LittleEndian.h"
#include "tests/net/NetDatagramCases.h"

namespace
{
// Collects the type number of every catalogue entry that passes the predicate into a sorted set,
// so each expectation compares against a literal set whatever the catalogue's order. Repeated
// types collapse to one element.
std::set<int> TypesWhere(const std::function<bool(const NetMsgInfo&)>& test)
{
    std::set<int> types;
    for (const NetMsgInfo& info : kNetMessages)
    {
        if (test(info))
        {
            // Converting to int lets the result compare equal to the set literals of plain numbers
            // written below.
            types.insert(static_cast<int>(info.type));
        }
    }
    return types;
}

TEST(NetCatalogue, FixesLengthsResendsAndHandlersPerType)
{
    // A length of 4 is a datagram with nothing after the four header bytes, as the SessionClose
    // refusals below show: one byte fewer or one byte more is refused.
    EXPECT_EQ(TypesWhere([](const NetMsgInfo& info) { return info.length == 4; }),
              (std::set<int>{34,  42,  43,  46,  61,  63,  70,  71,  121, 241, 242,
                             243, 244, 245, 246, 247, 248, 249, 250, 251, 252}));
    // A nonzero resendMs gives the interval at which a type is sent again. Every type outside this
    // set has zero.
    EXPECT_EQ(TypesWhere([](const NetMsgInfo& info) { return info.resendMs != 0; }),
              (std::set<int>{10, 20, 23,  31,  32,  41,  43,  45,  60,  62,
                             70, 71, 200, 243, 245, 247, 249, 251, 253, 254}));
    EXPECT_EQ(TypesWhere([](const NetMsgInfo& info) { return info.resendMs == 1000; }),
              (std::set<int>{10, 20, 23, 251, 253}));
    // The server query repeats after 120 ms. The search test in the session tests multiplies this
    // figure into the least time a search of silent ports costs.
    EXPECT_EQ(NetMsg(NetMsgType::MsgServerQuery).resendMs, 120);
    EXPECT_EQ(TypesWhere([](const NetMsgInfo& info) { return IsHandledOutsideSession(info.type); }),
              (std::set<int>{20, 21, 22, 200, 201}));
    EXPECT_EQ(TypesWhere([](const NetMsgInfo& info) { return info.targeted; }),
              (std::set<int>{33, 34, 42, 44, 61, 102, 241, 244, 246, 248, 250, 252}));
    // Sizes of the datagrams that ValidDatagram builds for these types. Each pins the sum of one
    // layout's fields, so a field that grows or shrinks shows up here first.
    const std::pair<NetMsgType, size_t> lengths[] = {
        {NetMsgType::MsgRaceLineup, 1520}, {NetMsgType::MsgJoinRequest, 36},
        {NetMsgType::MsgJoinAccept, 152},  {NetMsgType::MsgPlayerRoster, 550},
        {NetMsgType::MsgRiderRoster, 636}, {NetMsgType::MsgBikeSetup, 1096},
        {NetMsgType::MsgHostStatus, 212},  {NetMsgType::MsgServerInfo, 104},
        {NetMsgType::MsgRaceResult, 368},  {NetMsgType::MsgInputFrames, 20}};
    for (const auto& [type, length] : lengths)
    {
        // Streaming the catalogue name makes a failing row say which type it was.
        EXPECT_EQ(ValidDatagram(type, 0, kNetAllSlots, 0).size(), length) << NetMsg(type).name;
    }
    // Between 0 and 25 the state check grows by (9788 − 388) / 25 = 376 bytes for each step of the
    // argument.
    EXPECT_EQ(StateCheckLength(0), 388u);
    EXPECT_EQ(StateCheckLength(25), 9788u);
    // 28504 equals 26 × 1096 + 8, where 1096 is the single bike setup's length above. The next
    // check keeps this largest case within one receive buffer.
    EXPECT_EQ(AllBikeSetupsLength(26), 28504u);
    EXPECT_LE(AllBikeSetupsLength(26), kNetReceiveBufferSize);
}

// Consecutive expected values differ by 256. Adding one to the port raises the byte that lands in
// the high position once the two bytes are swapped.
TEST(NetCatalogue, PutsThePortOnTheSocketWithItsBytesExchanged)
{
    EXPECT_EQ(UdpPortOf(kNetDefaultPort), 24647);
    // The loop reads this table by probe offset, so it needs one entry for each of the
    // kNetProbePorts ports.
    const uint16_t probes[] = {20551, 20807, 21063, 21319, 21575, 21831, 22087, 22343};
    for (uint16_t port = 0; port < kNetProbePorts; ++port)
    {
        EXPECT_EQ(UdpPortOf(kNetFirstProbePort + port), probes[port]);
    }
}

// Sender 7, target 3 and the address are arbitrary distinct values. A field swapped in the header
// would fail the checks that read them back.
TEST(NetCatalogue, EveryValidDatagramIsTakenAndKeepsItsHeader)
{
    for (const NetMsgInfo& info : kNetMessages)
    {
        const Datagram datagram = ValidDatagram(info.type, 7, 3, MakeIpv4(1, 2, 3, 4));
        EXPECT_TRUE(IsWellFormedNetDatagram(datagram)) << info.name;
        const std::optional<NetPacketHeader> header = ReadNetHeader(datagram);
        // ASSERT rather than EXPECT, so the header is never dereferenced when the read fails.
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->type, static_cast<uint8_t>(info.type));
        // The second header byte is zero in every valid datagram, whatever its type.
        EXPECT_EQ(datagram[1], 0) << info.name;
        EXPECT_EQ(header->target, 3);
        EXPECT_EQ(header->sender, 7);
    }
}

TEST(NetCatalogue, WritesTheJoinAnswerFieldByField)
{
    // By the checks below, the first value lands at 4, the first address at 8, the fourth value at
    // 16 and the ninth at 36. These are four-byte fields, written little-endian except the
    // addresses.
    JoinAccept accept{4, MakeIpv4(192, 168, 0, 9), MakeIpv4(192, 168, 0, 1), 11, 5, 2, 1, 12, 3,
                      {}};
    // Every circuit slot starts at -1, and only the first is set. The byte after it then reads
    // 0xFF, which the NoEndMark refusal shows a parser needs to find somewhere in the list.
    accept.calendar.circuits.fill(-1);
    accept.calendar.circuits[0] = 17;
    // The calendar arrays have 18 entries each, so the checks step through weather at 40, humidity
    // at 58, temperature at 76, pressure at 94 (two bytes each, so 94 + 2 × 17 = 128) and circuits
    // at 130.
    accept.calendar.weather[17] = 2;
    accept.calendar.humidity[0] = 80;
    accept.calendar.temperature[1] = 21;
    accept.calendar.pressure[17] = 0x1234;
    Datagram out(152);
    // The header passed in carries type 0, yet out[0] reads 21. The writer stamps its own type
    // byte, and it returns the number of bytes written.
    ASSERT_EQ(WriteJoinAccept(out, {0, kNetAllSlots, 4}, accept), 152u);
    EXPECT_EQ(out[0], 21);
    EXPECT_EQ(LoadLe32(&out[4]), 4u);
    EXPECT_EQ(out[8], 192) << "addresses go in network order";
    EXPECT_EQ(out[11], 9);
    EXPECT_EQ(LoadLe32(&out[16]), 11u);
    EXPECT_EQ(LoadLe32(&out[36]), 3u);
    EXPECT_EQ(out[40 + 17], 2);
    EXPECT_EQ(out[58], 80);
    EXPECT_EQ(out[76 + 1], 21);
    EXPECT_EQ(LoadLe16(&out[94 + 34]), 0x1234);
    EXPECT_EQ(out[130], 17);
    EXPECT_EQ(out[131], 0xFF);
    // The last three bytes of the 152 are left zero.
    EXPECT_EQ(out[149] | out[150] | out[151], 0);
    // Parsing back what was written must return the same calendar and slot, so writer and parser
    // agree on every offset.
    const std::optional<JoinAccept> back = ParseJoinAccept(out);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->calendar, accept.calendar);
    EXPECT_EQ(back->assignedSlot, 11u);
}

TEST(NetCatalogue, WritesTheRaceMessagesFieldByField)
{
    // Offsets traced from the checks: grid bytes from 4, rider choices as 26 words from 32, human
    // from 136, then the aid bytes at 188, 214 and 240. The third aid is stored before the second.
    RaceLineup lineup;
    lineup.gridPlusOne[25] = 26;
    lineup.riderChoice[1] = 24;
    lineup.human[2] = 1;
    lineup.firstAid[3] = 1;
    lineup.thirdAid[4] = 1;
    lineup.secondAid[5] = 1;
    // Each peer takes eight bytes from 268: its address, then a signed state. Peer 6 therefore
    // starts at 268 + 6 × 8 = 316.
    lineup.peers[6] = {MakeIpv4(10, 0, 0, 7), -2};
    lineup.raceStartTick = 4000;
    // 0x7FFF is the largest random value taken, since 0x8000 is refused below. The table's 260
    // words run from 480 to 480 + 4 × 260 = 1520, the datagram's end.
    lineup.randomTable[259] = 0x7FFF;
    Datagram out(1520);
    WriteRaceLineup(out, {0, kNetAllSlots, 0}, lineup);
    EXPECT_EQ(out[4 + 25], 26);
    EXPECT_EQ(LoadLe32(&out[32 + 4]), 24u);
    EXPECT_EQ(out[136 + 2], 1);
    EXPECT_EQ(out[188 + 3], 1);
    EXPECT_EQ(out[214 + 4], 1);
    EXPECT_EQ(out[240 + 5], 1);
    EXPECT_EQ(out[268 + 48], 10);
    EXPECT_EQ(static_cast<int32_t>(LoadLe32(&out[268 + 52])), -2);
    EXPECT_EQ(LoadLe32(&out[476]), 4000u);
    EXPECT_EQ(LoadLe32(&out[480 + 4 * 259]), 0x7FFFu);

    // Result layout: 26 words of riders from 4, 26 floats from 108 (index 1 at 112), 26 signed
    // 16-bit ranks from 212, and 26 words from 264. The last ends at 264 + 104 = 368.
    RaceResult result{};
    result.riderAtPlace[0] = 12;
    result.sessionTimes[1] = 93.5f;
    result.sessionRanks[2] = -3;
    result.fourthValue[25] = 77;
    Datagram resultOut(368);
    WriteRaceResult(resultOut, {0, kNetAllSlots, 0}, result);
    EXPECT_EQ(LoadLe32(&resultOut[4]), 12u);
    // bit_cast reads the stored word back as the same float. 93.5 is exactly representable, so the
    // comparison can be exact.
    EXPECT_EQ(std::bit_cast<float>(LoadLe32(&resultOut[112])), 93.5f);
    EXPECT_EQ(static_cast<int16_t>(LoadLe16(&resultOut[216])), -3);
    EXPECT_EQ(LoadLe32(&resultOut[264 + 100]), 77u);

    // The tick, entry count and rider read here are the values NetDatagramCases puts into the
    // valid state check.
    const Datagram check = ValidDatagram(NetMsgType::MsgStateCheck, 0, kNetAllSlots, 0);
    const std::optional<StateCheckView> view = StateCheckView::Parse(check);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->Tick(), 8u);
    EXPECT_EQ(view->EntryCount(), 2u);
    EXPECT_EQ(view->Rider(1), 2u);
}

TEST(NetCatalogue, NamesEndWithinTheirField)
{
    // A name longer than its field keeps 19 characters, leaving room for an end inside the 20
    // bytes.
    EXPECT_EQ(NetName("A name far longer than twenty bytes").View(), "A name far longer t");
    Datagram datagram = ValidDatagram(NetMsgType::MsgPlayerName, 1, kNetAllSlots, 0);
    // Fills the whole name field with no end byte at all. The parser must still stop at 19
    // characters instead of reading past the field.
    std::fill(datagram.begin() + 4, datagram.end(), uint8_t{'x'});
    const std::optional<NetName> name = ParsePlayerName(datagram);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->View(), std::string(19, 'x'));
}

// One refusal case: a valid datagram of `type` and the damage done to it.
struct RefusedCase
{
    std::string name;
    NetMsgType type;
    std::function<void(Datagram&)> damage;
};

// Lets gtest print a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.name;
}

class RefusedDatagramTest : public ::testing::TestWithParam<RefusedCase>
{
};

// The datagram is first asserted well formed, so a refusal can only come from the damage.
TEST_P(RefusedDatagramTest, IsNotTaken)
{
    Datagram datagram = ValidDatagram(GetParam().type, 1, kNetAllSlots, 0);
    ASSERT_TRUE(IsWellFormedNetDatagram(datagram));
    GetParam().damage(datagram);
    EXPECT_FALSE(IsWellFormedNetDatagram(datagram));
}

// Writes a little-endian word. The offset must lie within the datagram, as operator[] does no
// check.
std::function<void(Datagram&)> Word(size_t offset, uint32_t value)
{
    return [=](Datagram& datagram) { StoreLe32(&datagram[offset], value); };
}

std::function<void(Datagram&)> Byte(size_t offset, uint8_t value)
{
    return [=](Datagram& datagram) { datagram[offset] = value; };
}

// With a negative change, unsigned wrap-around makes the sum come out as size minus that amount,
// so Resize(-1) drops the last byte.
std::function<void(Datagram&)> Resize(int change)
{
    return [=](Datagram& datagram) { datagram.resize(datagram.size() + change); };
}

// Overwrites kNetCalendarEntries bytes with 1, so no circuit entry is the -1 end mark.
std::function<void(Datagram&)> NoEndMark(size_t offset)
{
    return [=](Datagram& datagram)
    { std::fill_n(datagram.begin() + static_cast<long>(offset), kNetCalendarEntries, 1); };
}

// Each name becomes the test's name, so names must be unique identifiers. Slot values of 26 fall
// just past slots 0 to 25, and 0xFFFFFFFE and 0xFFFFFFFF are -2 and -1 read as signed words.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDatagramTest,
    ::testing::Values(
        RefusedCase{"ShorterThanTheHeader", NetMsgType::MsgSessionClose, Resize(-1)},
        RefusedCase{"HeaderOnlyWithMore", NetMsgType::MsgSessionClose, Resize(1)},
        RefusedCase{"JoinRequestShort", NetMsgType::MsgJoinRequest, Resize(-1)},
        RefusedCase{"JoinRequestLong", NetMsgType::MsgJoinRequest, Resize(1)},
        RefusedCase{"JoinRequestSlot26", NetMsgType::MsgJoinRequest, Word(8, 26)},
        RefusedCase{"JoinAcceptSlot26", NetMsgType::MsgJoinAccept, Word(16, 26)},
        RefusedCase{"JoinAcceptHostSlot26", NetMsgType::MsgJoinAccept, Word(4, 26)},
        RefusedCase{"JoinAcceptNoDelay", NetMsgType::MsgJoinAccept, Word(20, 0)},
        RefusedCase{"JoinAcceptDelayBeyondTheRing", NetMsgType::MsgJoinAccept, Word(20, 256)},
        RefusedCase{"JoinAcceptClass3", NetMsgType::MsgJoinAccept, Word(24, 3)},
        RefusedCase{"JoinAcceptStrength3", NetMsgType::MsgJoinAccept, Word(28, 3)},
        RefusedCase{"JoinAcceptCountdown4", NetMsgType::MsgJoinAccept, Word(36, 4)},
        RefusedCase{"JoinAcceptCircuit18", NetMsgType::MsgJoinAccept, Byte(130, 18)},
        RefusedCase{"JoinAcceptCalendarWithoutEnd", NetMsgType::MsgJoinAccept, NoEndMark(130)},
        RefusedCase{"JoinRejectReason2", NetMsgType::MsgJoinReject, Word(8, 2)},
        RefusedCase{"PlayerRosterState2", NetMsgType::MsgPlayerRoster, Byte(4, 2)},
        RefusedCase{"PlayerRosterStateMinus3", NetMsgType::MsgPlayerRoster, Byte(29, 0xFD)},
        RefusedCase{"SlotChangeTo26", NetMsgType::MsgSlotChangeRequest, Word(4, 26)},
        RefusedCase{"SlotGrantedMinus2", NetMsgType::MsgSlotChangeReply, Word(4, 0xFFFFFFFE)},
        RefusedCase{"RiderRosterOf27", NetMsgType::MsgRiderRoster, Word(8, 27)},
        RefusedCase{"EntryListOfAll", NetMsgType::MsgRaceEntryList, Word(8, 0xFFFFFFFF)},
        RefusedCase{"RiderChoice26", NetMsgType::MsgRiderChoice, Word(4, 26)},
        RefusedCase{"SessionReply2", NetMsgType::MsgSessionReply, Word(4, 2)},
        RefusedCase{"StateCheckCountNotItsLength", NetMsgType::MsgStateCheck, Word(8, 2)},
        RefusedCase{"StateCheckOf27", NetMsgType::MsgStateCheck, Word(8, 26)},
        RefusedCase{"StateCheckRider26", NetMsgType::MsgStateCheck, Word(12, 26)},
        RefusedCase{"StateCheckPartBlock", NetMsgType::MsgStateCheck, Resize(-4)},
        RefusedCase{"AllSetupsCountNotItsLength", NetMsgType::MsgAllBikeSetups, Word(4, 3)},
        RefusedCase{"AllSetupsSlot26", NetMsgType::MsgAllBikeSetups, Word(8, 26)},
        RefusedCase{"InputFramesNegative", NetMsgType::MsgInputFrames, Word(4, 0x80000000)},
        RefusedCase{"InputRequestNegative", NetMsgType::MsgInputResendRequest, Word(4, 0xFFFFFFFF)},
        RefusedCase{"ServerInfoState2", NetMsgType::MsgServerInfo, Word(4, 2)},
        RefusedCase{"ServerInfoClass7", NetMsgType::MsgServerInfo, Word(60, 7)},
        RefusedCase{"ServerInfoWeather5", NetMsgType::MsgServerInfo, Word(68, 5)},
        RefusedCase{"ServerInfo27Riders", NetMsgType::MsgServerInfo, Word(80, 27)},
        RefusedCase{"ServerInfoCalendarWithoutEnd", NetMsgType::MsgServerInfo, NoEndMark(84)},
        RefusedCase{"LineupGrid27", NetMsgType::MsgRaceLineup, Byte(4, 27)},
        RefusedCase{"LineupChoice26", NetMsgType::MsgRaceLineup, Word(32, 26)},
        RefusedCase{"LineupPeerState5", NetMsgType::MsgRaceLineup, Word(272, 5)},
        RefusedCase{"LineupRandomBeyondTheGenerator", NetMsgType::MsgRaceLineup, Word(480, 0x8000)},
        RefusedCase{"ResultRider26", NetMsgType::MsgRaceResult, Word(4, 26)},
        RefusedCase{"ResultWithoutAWinner", NetMsgType::MsgRaceResult, Word(4, kNoRiderAtPlace)}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });
}  // namespace
