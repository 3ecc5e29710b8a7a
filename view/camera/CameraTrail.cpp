/*
 * Keeps the viewed rider's recent path as a 128-slot ring of points one unit apart and samples a
 * uniform cubic B-spline through them. Seed or Reseed lays a straight line and CatchUp appends
 * points towards the bike. PointBehind and ForwardAt then read the curve u points back from the
 * newest point.
 */
#include "view/camera/CameraTrail.h"

#include <cmath>

#include "race/SimMath.h"

namespace
{
// Points appended in one frame before the ring is seeded afresh: a far jump would otherwise
// take thousands of steps.
constexpr float kReseedDistance = 128.0f;

float Distance(const Vector3& a, const Vector3& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return sim::Sqrt(dx * dx + dy * dy + dz * dz);
}

// Where on the ring the curve u points behind the newest point lies: the segment's last point
// and the fraction.
struct SplinePoint
{
    uint32_t k;
    float t;
};

SplinePoint SplineAt(float u, uint32_t newest)
{
    const float whole = std::floor(u);
    const auto n = static_cast<int32_t>(whole);
    const auto k =
        static_cast<uint32_t>(static_cast<int32_t>(newest) - n - 1) & (CameraTrail::kPoints - 1);
    return {k, u - whole};
}
}  // namespace

void CameraTrail::Seed(const Vector3& at, float course)
{
    Vector3 point = at;
    // Slot 127 gets `at`, and each lower slot lies one unit further back against the course (at
    // course 0, one less in z). newest_ 0 names the slot farthest back, while Reseed names slot
    // 127.
    for (uint32_t i = kPoints; i-- > 0;)
    {
        points_[i] = point;
        point.x -= sim::Sin(course);
        point.z -= sim::Cos(course);
    }
    newest_ = 0;
}

bool CameraTrail::LostFrom(const Vector3& bike) const
{
    return Distance(points_[newest_], bike) > kReseedDistance;
}

void CameraTrail::Reseed(const Vector3& at, float course)
{
    Seed(at, course);
    newest_ = kPoints - 1;
}

float CameraTrail::CatchUp(const Vector3& bike)
{
    float r = Distance(points_[newest_], bike);
    // Each step is exactly one unit and overwrites the oldest slot. With the newest point at x 0
    // and the bike at x 3.4, this adds points at 1, 2 and 3 and returns 0.4.
    while (r > 1.0f)
    {
        const Vector3& newest = points_[newest_];
        const Vector3 next = {newest.x + (bike.x - newest.x) / r,
                              newest.y + (bike.y - newest.y) / r,
                              newest.z + (bike.z - newest.z) / r};
        newest_ = (newest_ + 1) & (kPoints - 1);
        points_[newest_] = next;
        r = Distance(next, bike);
    }
    return r;
}

Vector3 CameraTrail::PointBehind(float u) const
{
    const SplinePoint at = SplineAt(u, newest_);
    const float t = at.t;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float w0 = (1.0f - t) * (1.0f - t) * (1.0f - t);
    const float w1 = 3.0f * t3 - 6.0f * t2 + 4.0f;
    const float w2 = -3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f;
    const float w3 = t3;
    const Vector3& p0 = points_[at.k];
    const Vector3& p1 = points_[(at.k - 1) & (kPoints - 1)];
    const Vector3& p2 = points_[(at.k - 2) & (kPoints - 1)];
    const Vector3& p3 = points_[(at.k - 3) & (kPoints - 1)];
    // The four weights sum to 6; at t = 0 they are 1, 4, 1, 0, so the point is centred on p1. y is
    // 0, and the caller sets the height.
    return {(w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x) / 6.0f, 0.0f,
            (w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z) / 6.0f};
}

Vector3 CameraTrail::ForwardAt(float u) const
{
    const SplinePoint at = SplineAt(u, newest_);
    const float t = at.t;
    const float t2 = t * t;
    const float d0 = -3.0f * t2 + 6.0f * t - 3.0f;
    const float d1 = 9.0f * t2 - 12.0f * t;
    const float d2 = -9.0f * t2 + 6.0f * t + 3.0f;
    const float d3 = 3.0f * t2;
    const Vector3& q0 = points_[at.k];
    const Vector3& q1 = points_[(at.k - 1) & (kPoints - 1)];
    const Vector3& q2 = points_[(at.k - 2) & (kPoints - 1)];
    const Vector3& q3 = points_[(at.k - 3) & (kPoints - 1)];
    // These are the weights' derivatives in t. Raising t moves to older points, so the sum is
    // negated to point forwards. The length is not normalised.
    return {-(d0 * q0.x + d1 * q1.x + d2 * q2.x + d3 * q3.x) / 6.0f, 0.0f,
            -(d0 * q0.z + d1 * q1.z + d2 * q2.z + d3 * q3.z) / 6.0f};
}
