#pragma once

// The trail camera's ring: the viewed rider's own past path as points 1.0 apart, and the smooth
// curve through them (a uniform cubic B-spline) that the eye rides on and looks along.

#include <array>
#include <cstdint>

#include "core/world/MeshRecords.h"

class CameraTrail
{
public:
    static constexpr uint32_t kPoints = 128;

    // All points laid backwards from `at` against the heading `course`; the ring restarts at
    // its first slot.
    void Seed(const Vector3& at, float course);
    // A bike moved far away at once (back on the track after a fall) is laid afresh behind, with
    // the newest point at the rider.
    bool LostFrom(const Vector3& bike) const;
    void Reseed(const Vector3& at, float course);
    // Appends points 1.0 apart up to the bike; the distance left from the newest point.
    float CatchUp(const Vector3& bike);
    // The curve u points behind the newest point (x and z).
    Vector3 PointBehind(float u) const;
    // The curve's direction u points behind the newest point, forwards (x and z).
    Vector3 ForwardAt(float u) const;

    const std::array<Vector3, kPoints>& Points() const { return points_; }
    uint32_t Newest() const { return newest_; }

private:
    std::array<Vector3, kPoints> points_{};
    uint32_t newest_ = 0;
};
