#pragma once

// Which rider the camera may turn to from the one it views: the neighbours in the standings,
// the leader, the last placed rider, and the TV director's pick of a rider in front of another
// trackside camera. Only riders who ride on the racing line qualify; no answer keeps the viewed
// rider. It reads the race and chooses; the camera does the switching.

#include <cstdint>
#include <optional>

class RaceContext;

class ViewedRiderChoice
{
public:
    explicit ViewedRiderChoice(const RaceContext& race) : race_(race) {}

    // The first qualifying rider behind the viewed one, or ahead of him; none for an unplaced
    // viewed rider.
    std::optional<uint32_t> Next() const;
    std::optional<uint32_t> Previous() const;
    std::optional<uint32_t> Leader() const;
    std::optional<uint32_t> Last() const;
    // Riders seen by another camera than `tvCamera`: the fastest on a node of the highlight class,
    // else the highest-numbered on an ordinary node.
    std::optional<uint32_t> TvPick(uint32_t tvCamera) const;

private:
    bool IsViewable(int32_t rider) const;

    const RaceContext& race_;
};
