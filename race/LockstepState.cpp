/*
 * Keeps the lockstep check's per-step rows, the host's state blocks and the own checksums, in
 * rings whose slots StateSlotOf picks, each row stamped with its step so a reader on another
 * thread gets a whole row or nothing. A row is published after its step's data exists and read by
 * asking for that step; a later step mapping to the same slot replaces it. DiffersFromHost
 * compares the two rows of a step, NoteDivergence keeps the first step that differed, and the copy
 * functions move a rider's blocks in and out of its BikeRecord byte for byte.
 */
#include "race/LockstepState.h"

#include <cstring>

namespace
{
std::byte* StateBytes(BikeRecord& record)
{
    // The writable start of the snapshot block; both restores copy into it.
    return record.SnapshotBlock().data();
}

// A row is stamped empty, filled, then stamped with its step: a reader that sees the new
// contents sees at least the empty stamp.
template <class Slot, class Source>
void PublishRow(Slot& slot, uint32_t step, const Source& source, RiderSet riders)
{
    // The release fence orders this empty stamp before any new word, so a reader that copies a new
    // word fails its final stamp check.
    slot.step.store(kNoStep, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    slot.riders.store(riders, std::memory_order_relaxed);
    auto& words = slot.words;
    for (size_t i = 0; i < words.size(); ++i)
    {
        words[i].store(source[i], std::memory_order_relaxed);
    }
    slot.step.store(step, std::memory_order_release);
}

template <class Slot, class Target>
bool ReadRow(const Slot& slot, uint32_t step, Target& target, RiderSet& riders)
{
    // kNoStep marks an empty slot and so never counts as a held step.
    if (step == kNoStep || slot.step.load(std::memory_order_acquire) != step)
    {
        return false;
    }
    riders = slot.riders.load(std::memory_order_relaxed);
    const auto& words = slot.words;
    for (size_t i = 0; i < words.size(); ++i)
    {
        target[i] = words[i].load(std::memory_order_relaxed);
    }
    // The fence orders the copied words before the second stamp load: if a writer started
    // meanwhile, the stamp is kNoStep or another step and the read returns false, though target
    // and riders may already hold mixed words.
    std::atomic_thread_fence(std::memory_order_acquire);
    return slot.step.load(std::memory_order_relaxed) == step;
}
}  // namespace

HostStateRing::HostStateRing()
{
    Clear();
}

void HostStateRing::Publish(uint32_t step, const Blocks& blocks, RiderSet sent)
{
    PublishRow(slots_[StateSlotOf(step)], step, blocks, sent);
}

bool HostStateRing::Read(uint32_t step, Blocks& blocks, RiderSet& sent) const
{
    return ReadRow(slots_[StateSlotOf(step)], step, blocks, sent);
}

bool HostStateRing::Holds(uint32_t step) const
{
    return step != kNoStep &&
           slots_[StateSlotOf(step)].step.load(std::memory_order_acquire) == step;
}

void HostStateRing::Clear()
{
    for (Slot& slot : slots_)
    {
        // Only the stamps are reset; old words stay, but no read can match them.
        slot.step.store(kNoStep, std::memory_order_relaxed);
    }
}

StateChecksumRing::StateChecksumRing()
{
    Clear();
}

void StateChecksumRing::Publish(uint32_t step, const Row& checksums, RiderSet checked)
{
    PublishRow(slots_[StateSlotOf(step)], step, checksums, checked);
}

bool StateChecksumRing::Read(uint32_t step, Row& checksums, RiderSet& checked) const
{
    return ReadRow(slots_[StateSlotOf(step)], step, checksums, checked);
}

void StateChecksumRing::Clear()
{
    for (Slot& slot : slots_)
    {
        slot.step.store(kNoStep, std::memory_order_relaxed);
    }
}

LockstepState::LockstepState()
{
    // No step counts as having a snapshot until one is taken.
    snapshotSteps.fill(kNoStep);
}

bool DiffersFromHost(const StateChecksumRing::Row& own, RiderSet checked,
                     const HostStateRing::Blocks& host, RiderSet sent)
{
    // Only riders both checked here and sent by the host are compared; rider 2 compares own[2]
    // with host[2 * kStateBlockWords], the first word of its block.
    const RiderSet both = checked & sent;
    for (uint32_t rider = 0; rider < kRiderCount; ++rider)
    {
        if ((both & RiderBit(rider)) != 0 && own[rider] != host[rider * kStateBlockWords])
        {
            return true;
        }
    }
    return false;
}

bool LockstepState::NoteDivergence(uint32_t step)
{
    int32_t none = kNoDivergence;
    // Succeeds only while no divergence is recorded, so the first step to differ stays and later
    // calls return false.
    return divergenceStep.compare_exchange_strong(none, static_cast<int32_t>(step),
                                                  std::memory_order_relaxed);
}

void CopyStateBlock(const BikeRecord& record, std::span<uint32_t, kStateBlockWords> block)
{
    std::memcpy(block.data(), record.StateBlock().data(), kStateBlockBytes);
}

void CopySnapshotBlock(const BikeRecord& record, std::span<uint32_t, kSnapshotWords> block)
{
    std::memcpy(block.data(), record.SnapshotBlock().data(), kSnapshotBytes);
}

void RestoreSnapshotBlock(BikeRecord& record, std::span<const uint32_t, kSnapshotWords> block)
{
    std::memcpy(StateBytes(record), block.data(), kSnapshotBytes);
}

void RestoreStateBlock(BikeRecord& record, std::span<const uint32_t, kStateBlockWords> block)
{
    std::memcpy(StateBytes(record), block.data(), kStateBlockBytes);
}
