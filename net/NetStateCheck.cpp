/*
 * Carries the lockstep state check between the wire and the race. TakeHostStateCheck unpacks the
 * host's check for one tick into a word block per rider, publishes it for that step, and compares
 * it with this machine's own checksums. AddRiderToStateCheck packs one rider's state block into
 * bytes for the session to send.
 */
#include "net/NetStateCheck.h"

#include "net/NetSession.h"

void TakeHostStateCheck(LockstepState& lockstep, const StateCheckView& check)
{
    const uint32_t step = check.Tick();
    HostStateRing::Blocks blocks{};
    RiderSet sent = 0;
    for (size_t entry = 0; entry < check.EntryCount(); ++entry)
    {
        const auto block = check.Block(entry);
        const uint32_t rider = check.Rider(entry);
        // Each rider owns its own run of words. For example, rider 2 fills words 2 *
        // kStateBlockWords up to 3 * kStateBlockWords - 1, so riders absent from the check keep
        // zeros and their bits stay clear in sent.
        const size_t first = rider * kStateBlockWords;
        for (size_t word = 0; word < kStateBlockWords; ++word)
        {
            blocks[first + word] = NetFields(block).U32(4 * word);
        }
        sent |= RiderBit(rider);
    }
    lockstep.hostStates.Publish(step, blocks, sent);

    StateChecksumRing::Row own{};
    RiderSet checked = 0;
    // Only the first divergence is noted. Once a step is recorded, later checks publish but no
    // longer compare, and a step whose own row cannot be read is not compared at all.
    if (lockstep.divergenceStep.load(std::memory_order_relaxed) == kNoDivergence &&
        lockstep.checksums.Read(step, own, checked) && DiffersFromHost(own, checked, blocks, sent))
    {
        lockstep.NoteDivergence(step);
    }
}

void AddRiderToStateCheck(NetSession& session, const BikeRecord& bike, uint32_t step,
                          uint32_t rider, uint32_t index)
{
    std::array<uint32_t, kStateBlockWords> words{};
    CopyStateBlock(bike, words);
    std::array<uint8_t, kStateBlockBytes> block{};
    for (size_t word = 0; word < kStateBlockWords; ++word)
    {
        for (size_t byte = 0; byte < 4; ++byte)
        {
            // Each word goes out low byte first: the word 0x11223344 becomes the bytes 44 33 22
            // 11.
            block[4 * word + byte] = static_cast<uint8_t>(words[word] >> (8 * byte));
        }
    }
    session.AddStateCheckRider(step, rider, index, block);
}
