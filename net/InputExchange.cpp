/*
 * Builds the datagram of this machine's own inputs, finds which awaited players lack a frame, and
 * stores frames received from a player. OwnInputs writes into one reused buffer, so the span it
 * returns holds only until the next call.
 */
#include "net/InputExchange.h"

namespace
{
// Signed fields go out as their byte patterns, and ToInputFrame casts them back, so a steer of -1
// travels as 255 and returns as -1.
std::array<uint8_t, 4> ToBytes(const InputFrame& frame)
{
    return {static_cast<uint8_t>(frame.steer), static_cast<uint8_t>(frame.throttleBrake),
            static_cast<uint8_t>(frame.clutch), frame.buttons};
}

InputFrame ToInputFrame(const std::array<uint8_t, 4>& bytes)
{
    return {static_cast<int8_t>(bytes[0]), static_cast<int8_t>(bytes[1]),
            static_cast<int8_t>(bytes[2]), bytes[3]};
}
}  // namespace

std::span<const uint8_t> InputExchange::OwnInputs(const NetPacketHeader& header, uint32_t ownSlot,
                                                  uint32_t newest)
{
    const InputRing& ring = peers_[ownSlot].inputRing;
    InputFrames message;
    message.newest = newest;
    // Frames below 0 are never read: with newest at 1, only frames 1 and 0 are read, filling
    // entries 2 and 1.
    for (uint32_t back = 0; back < 3 && back <= newest; ++back)
    {
        const std::optional<InputFrame> frame = ring.Read(newest - back);
        if (!frame)
        {
            return {};
        }
        message.inputs[2 - back] = ToBytes(*frame);
    }
    return std::span(message_).first(WriteInputFrames(message_, header, message));
}

RiderSet InputExchange::MissingFrame(uint32_t frame) const
{
    RiderSet missing = 0;
    for (uint32_t slot = 0; slot < kNetSlotCount; ++slot)
    {
        const NetPeer& peer = peers_[slot];
        // Only players the race waits on count as missing.
        if (peer.IsAwaited() && !peer.inputRing.Read(frame).has_value())
        {
            missing |= RiderBit(slot);
        }
    }
    return missing;
}

bool InputExchange::Take(NetPeer& sender, const InputFrames& frames) const
{
    const uint32_t awaited = AwaitedFrame();
    bool awaitedArrived = false;
    for (uint32_t back = 0; back < 3; ++back)
    {
        if (frames.newest < back)
        {
            continue;
        }
        const uint32_t frame = frames.newest - back;
        const uint32_t held = sender.inputRing.HeldStep(frame);
        // Only over an older frame: a late datagram never overwrites a newer one.
        if (held != InputRing::kEmpty && held >= frame)
        {
            continue;
        }
        sender.inputRing.Publish(frame, ToInputFrame(frames.inputs[2 - back]));
        // A repeat of the awaited frame does not count here, because it was skipped above.
        awaitedArrived = awaitedArrived || frame == awaited;
    }
    return awaitedArrived;
}
