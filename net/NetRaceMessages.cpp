/*
 * Packs and unpacks the race messages at fixed byte offsets. Each Write function starts the
 * datagram with BeginNetDatagram and then writes fields through NetFieldWriter. Each Parse
 * function checks the length with HasFixedLength or BlockCount, reads through NetFields, and
 * returns nullopt when a field is out of range. The state check and the all-bike-setups message
 * are built in steps: a head first, then one call per entry or block, with the length computed
 * apart. Their Parse functions return views that read the entries straight from the datagram.
 */
#include "net/NetRaceMessages.h"

#include <algorithm>

namespace
{
// With 26 slots, the grid bytes fill 4..29 and the rider choices start at 32, so 32 + 4·26 = 136
// begins the human bytes. Each byte array then takes 26 bytes: 136, 162, 188, 214, 240. The third
// aid lies before the second on the wire. The peers run from 268 for 8·26 bytes to the start tick
// at 476. The random table goes from 480 to 480 + 4·260 = 1520 bytes.
constexpr size_t kLineupGrid = 4;
constexpr size_t kLineupChoice = 32;
constexpr size_t kLineupHuman = 136;
constexpr size_t kLineupFirstAid = 188;
constexpr size_t kLineupThirdAid = 214;
constexpr size_t kLineupSecondAid = 240;
constexpr size_t kLineupPeers = 268;
constexpr size_t kLineupStartTick = 476;
constexpr size_t kLineupRandomTable = 480;

// Frame numbers must stay below 2^31, so 0x80000000 and above are refused.
bool IsFrame(uint32_t value)
{
    return value <= 0x7FFFFFFF;
}
}  // namespace

size_t WriteRaceLineup(std::span<uint8_t> out, const NetPacketHeader& header,
                       const RaceLineup& message)
{
    // Writes the values as they are, with no range checks; ParseRaceLineup does the checking and
    // the normalising.
    const size_t length = BeginNetDatagram(out, header, NetMsgType::MsgRaceLineup);
    NetFieldWriter fields(out);
    for (size_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        fields.U8(kLineupGrid + slot, message.gridPlusOne[slot]);
        fields.U32(kLineupChoice + 4 * slot, message.riderChoice[slot]);
        fields.U8(kLineupHuman + slot, message.human[slot]);
        fields.U8(kLineupFirstAid + slot, message.firstAid[slot]);
        fields.U8(kLineupThirdAid + slot, message.thirdAid[slot]);
        fields.U8(kLineupSecondAid + slot, message.secondAid[slot]);
        fields.U32(kLineupPeers + 8 * slot, message.peers[slot].address);
        fields.I32(kLineupPeers + 8 * slot + 4, message.peers[slot].state);
    }
    fields.U32(kLineupStartTick, message.raceStartTick);
    for (size_t word = 0; word < kRandomTableWords; ++word)
    {
        fields.U32(kLineupRandomTable + 4 * word, message.randomTable[word]);
    }
    return length;
}

std::optional<RaceLineup> ParseRaceLineup(std::span<const uint8_t> datagram)
{
    if (!HasFixedLength(datagram, NetMsgType::MsgRaceLineup))
    {
        return std::nullopt;
    }
    const NetFields fields(datagram);
    RaceLineup message;
    for (size_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        message.gridPlusOne[slot] = fields.U8(kLineupGrid + slot);
        message.riderChoice[slot] = fields.U32(kLineupChoice + 4 * slot);
        // Any nonzero byte of the human and aid flags reads as 1, so the race only ever sees 0 or
        // 1.
        message.human[slot] = fields.U8(kLineupHuman + slot) != 0 ? 1 : 0;
        message.firstAid[slot] = fields.U8(kLineupFirstAid + slot) != 0 ? 1 : 0;
        message.thirdAid[slot] = fields.U8(kLineupThirdAid + slot) != 0 ? 1 : 0;
        message.secondAid[slot] = fields.U8(kLineupSecondAid + slot) != 0 ? 1 : 0;
        message.peers[slot] = {fields.U32(kLineupPeers + 8 * slot),
                               fields.I32(kLineupPeers + 8 * slot + 4)};
        // A single slot out of range drops the whole line-up. For example, gridPlusOne 27 exceeds
        // kNetSlotCount and is refused, and so is a peer state of 2.
        if (message.gridPlusOne[slot] > kNetSlotCount || !IsNetSlot(message.riderChoice[slot]) ||
            message.peers[slot].state < -2 || message.peers[slot].state > 1)
        {
            return std::nullopt;
        }
    }
    // The start tick is not range-checked; only the random table words are.
    message.raceStartTick = fields.U32(kLineupStartTick);
    for (size_t word = 0; word < kRandomTableWords; ++word)
    {
        message.randomTable[word] = fields.U32(kLineupRandomTable + 4 * word);
        // Each table word must lie in 0..0x7FFF; one word of 0x8000 refuses the line-up.
        if (message.randomTable[word] > kRandomValueMax)
        {
            return std::nullopt;
        }
    }
    return message;
}

std::optional<StateCheckView> StateCheckView::Parse(std::span<const uint8_t> datagram)
{
    const std::optional<size_t> blocks = BlockCount(datagram, NetMsgType::MsgStateCheck);
    if (!blocks)
    {
        return std::nullopt;
    }
    // The fixed part already holds one entry (388 = 12 + 376), so the entry count is the extra
    // blocks plus one.
    const StateCheckView view(datagram, *blocks + 1);
    // The highest index at offset 8 must match the block count. A datagram of StateCheckLength(2)
    // = 388 + 2·376 = 1140 bytes therefore has to say 2 there, and it carries three entries.
    if (view.fields_.U32(8) != *blocks)
    {
        return std::nullopt;
    }
    for (size_t entry = 0; entry < view.EntryCount(); ++entry)
    {
        // Each entry's rider must be a valid slot before anyone uses it as an index.
        if (!IsNetSlot(view.Rider(entry)))
        {
            return std::nullopt;
        }
    }
    return view;
}

void WriteStateCheckHead(std::span<uint8_t> out, const NetPacketHeader& header, uint32_t tick,
                         uint32_t highestIndex)
{
    BeginNetDatagram(out, header, NetMsgType::MsgStateCheck, 12);
    NetFieldWriter fields(out);
    // The tick sits at 4 and the highest index at 8; the entries follow from offset 12.
    fields.U32(4, tick);
    fields.U32(8, highestIndex);
}

void WriteStateCheckEntry(std::span<uint8_t> out, size_t index, uint32_t rider,
                          std::span<const uint8_t, kStateBlockBytes> block)
{
    NetFieldWriter fields(out);
    // Entry 2 starts at 12 + 376·2 = 764: the rider goes at 764 and the 372-byte block at
    // 768..1139.
    const size_t at = 12 + kStateCheckEntryBytes * index;
    fields.U32(at, rider);
    fields.Bytes(at + 4, block);
}

size_t StateCheckLength(uint32_t highestIndex)
{
    const NetMsgInfo& info = NetMsg(NetMsgType::MsgStateCheck);
    // The base length covers entry 0, so highestIndex 0 gives one entry of 388 bytes.
    return info.length + size_t{info.blockLength} * highestIndex;
}

size_t WriteBikeSetup(std::span<uint8_t> out, const NetPacketHeader& header,
                      std::span<const uint8_t, kBikeSetupBytes> setup)
{
    const size_t length = BeginNetDatagram(out, header, NetMsgType::MsgBikeSetup);
    // The set-up block starts at offset 4, so 4 + 1092 = 1096 bytes.
    NetFieldWriter(out).Bytes(4, setup);
    return length;
}

std::optional<std::span<const uint8_t, kBikeSetupBytes>> ParseBikeSetup(
    std::span<const uint8_t> datagram)
{
    if (!HasFixedLength(datagram, NetMsgType::MsgBikeSetup))
    {
        return std::nullopt;
    }
    // Returns a span into the datagram, not a copy, so it is valid only as long as the datagram's
    // bytes are.
    return datagram.subspan(4).first<kBikeSetupBytes>();
}

std::optional<AllBikeSetupsView> AllBikeSetupsView::Parse(std::span<const uint8_t> datagram)
{
    const std::optional<size_t> blocks = BlockCount(datagram, NetMsgType::MsgAllBikeSetups);
    if (!blocks)
    {
        return std::nullopt;
    }
    // Unlike the state check, the 8-byte fixed part holds no block, so the count is the block
    // count itself.
    const AllBikeSetupsView view(datagram, *blocks);
    // The count at offset 4 must equal the blocks the length shows. For 3 blocks that is 8 +
    // 1096·3 = 3296 bytes.
    if (view.fields_.U32(4) != *blocks)
    {
        return std::nullopt;
    }
    for (size_t block = 0; block < view.Count(); ++block)
    {
        if (!IsNetSlot(view.Slot(block)))
        {
            return std::nullopt;
        }
    }
    return view;
}

void WriteAllBikeSetupsHead(std::span<uint8_t> out, const NetPacketHeader& header, uint32_t count)
{
    BeginNetDatagram(out, header, NetMsgType::MsgAllBikeSetups);
    NetFieldWriter(out).U32(4, count);
}

void WriteAllBikeSetupsBlock(std::span<uint8_t> out, size_t block, uint32_t slot,
                             std::span<const uint8_t, kBikeSetupBytes> setup)
{
    NetFieldWriter fields(out);
    // Block 1 starts at 8 + 1096 = 1104, with the slot at 1104 and the set-up at 1108.
    const size_t at = 8 + kAllBikeSetupsBlockBytes * block;
    fields.U32(at, slot);
    fields.Bytes(at + 4, setup);
}

size_t AllBikeSetupsLength(uint32_t count)
{
    const NetMsgInfo& info = NetMsg(NetMsgType::MsgAllBikeSetups);
    // A count of 0 gives just the 8-byte head.
    return info.length + size_t{info.blockLength} * count;
}

size_t WriteInputFrames(std::span<uint8_t> out, const NetPacketHeader& header,
                        const InputFrames& message)
{
    const size_t length = BeginNetDatagram(out, header, NetMsgType::MsgInputFrames);
    NetFieldWriter fields(out);
    // The newest frame sits at 4, followed by the inputs of n-2, n-1 and n at 8, 12 and 16, ending
    // at 20 bytes.
    fields.U32(4, message.newest);
    for (size_t frame = 0; frame < message.inputs.size(); ++frame)
    {
        fields.Bytes(8 + 4 * frame, message.inputs[frame]);
    }
    return length;
}

std::optional<InputFrames> ParseInputFrames(std::span<const uint8_t> datagram)
{
    if (!HasFixedLength(datagram, NetMsgType::MsgInputFrames))
    {
        return std::nullopt;
    }
    const NetFields fields(datagram);
    InputFrames message;
    message.newest = fields.U32(4);
    for (size_t frame = 0; frame < message.inputs.size(); ++frame)
    {
        const std::span<const uint8_t> bytes = fields.Bytes(8 + 4 * frame, 4);
        std::copy(bytes.begin(), bytes.end(), message.inputs[frame].begin());
    }
    // The inputs are copied first, but a newest frame of 2^31 or above still discards the whole
    // message.
    return IsFrame(message.newest) ? std::optional(message) : std::nullopt;
}

size_t WriteInputResendRequest(std::span<uint8_t> out, const NetPacketHeader& header,
                               uint32_t frame)
{
    const size_t length = BeginNetDatagram(out, header, NetMsgType::MsgInputResendRequest);
    NetFieldWriter(out).U32(4, frame);
    return length;
}

std::optional<uint32_t> ParseInputResendRequest(std::span<const uint8_t> datagram)
{
    if (!HasFixedLength(datagram, NetMsgType::MsgInputResendRequest))
    {
        return std::nullopt;
    }
    const uint32_t frame = NetFields(datagram).U32(4);
    return IsFrame(frame) ? std::optional(frame) : std::nullopt;
}

size_t WriteHostStatus(std::span<uint8_t> out, const NetPacketHeader& header,
                       const HostStatus& message)
{
    const size_t length = BeginNetDatagram(out, header, NetMsgType::MsgHostStatus);
    NetFieldWriter fields(out);
    for (size_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        // The silent entries fill 4..107 and the drop ticks 108..211. Neither is range-checked on
        // parsing; OnHostStatus only compares them against -1 and the slot number.
        fields.I32(4 + 4 * slot, message.silent[slot]);
        fields.I32(108 + 4 * slot, message.droppedAtFrame[slot]);
    }
    return length;
}

std::optional<HostStatus> ParseHostStatus(std::span<const uint8_t> datagram)
{
    if (!HasFixedLength(datagram, NetMsgType::MsgHostStatus))
    {
        return std::nullopt;
    }
    const NetFields fields(datagram);
    HostStatus message;
    for (size_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        message.silent[slot] = fields.I32(4 + 4 * slot);
        message.droppedAtFrame[slot] = fields.I32(108 + 4 * slot);
    }
    return message;
}

size_t WriteRaceStart(std::span<uint8_t> out, const NetPacketHeader& header, uint32_t raceClockMs)
{
    const size_t length = BeginNetDatagram(out, header, NetMsgType::MsgRaceStart);
    NetFieldWriter(out).U32(4, raceClockMs);
    return length;
}

std::optional<uint32_t> ParseRaceStart(std::span<const uint8_t> datagram)
{
    if (!HasFixedLength(datagram, NetMsgType::MsgRaceStart))
    {
        return std::nullopt;
    }
    // The clock value is taken as is, with no range check.
    return NetFields(datagram).U32(4);
}

size_t WriteRaceResult(std::span<uint8_t> out, const NetPacketHeader& header,
                       const RaceResult& message)
{
    const size_t length = BeginNetDatagram(out, header, NetMsgType::MsgRaceResult);
    NetFieldWriter fields(out);
    for (size_t rider = 0; rider < kNetSlotCount; ++rider)
    {
        // The layout runs: places from 4, float times from 108, 16-bit ranks from 212 (212 + 2·26
        // = 264), and the fourth array from 264 to 264 + 104 = 368.
        fields.U32(4 + 4 * rider, message.riderAtPlace[rider]);
        fields.F32(108 + 4 * rider, message.sessionTimes[rider]);
        fields.I16(212 + 2 * rider, message.sessionRanks[rider]);
        fields.U32(264 + 4 * rider, message.fourthValue[rider]);
    }
    return length;
}

std::optional<RaceResult> ParseRaceResult(std::span<const uint8_t> datagram)
{
    if (!HasFixedLength(datagram, NetMsgType::MsgRaceResult))
    {
        return std::nullopt;
    }
    const NetFields fields(datagram);
    RaceResult message;
    for (size_t rider = 0; rider < kNetSlotCount; ++rider)
    {
        message.riderAtPlace[rider] = fields.U32(4 + 4 * rider);
        message.sessionTimes[rider] = fields.F32(108 + 4 * rider);
        message.sessionRanks[rider] = fields.I16(212 + 2 * rider);
        message.fourthValue[rider] = fields.U32(264 + 4 * rider);
        // Every place must name a valid slot or be kNoRiderAtPlace; an empty place is allowed
        // anywhere after place 1.
        if (!IsNetSlot(message.riderAtPlace[rider]) &&
            message.riderAtPlace[rider] != kNoRiderAtPlace)
        {
            return std::nullopt;
        }
    }
    // A result with nobody at place 1 is dropped, even if later places name riders.
    if (message.riderAtPlace[0] == kNoRiderAtPlace)
    {
        return std::nullopt;
    }
    return message;
}

bool PlacesEveryRider(const RaceResult& result, uint32_t riders)
{
    const auto places = result.riderAtPlace.begin();
    // Only the first min(riders, kNetSlotCount) places are checked, and 0 riders counts as placed.
    // With riders 3 and places {5, 2, none, ...}, the empty third place makes it false.
    return std::none_of(places, places + std::min<size_t>(riders, kNetSlotCount),
                        [](uint32_t rider) { return rider == kNoRiderAtPlace; });
}
