/*
 * Lays out a closed lap of equal right-hand bends joined by straights, then answers questions
 * about where a rider is at a given distance along it. The constructor fixes each straight's
 * length and walks the lap once. On that walk it records each straight's start distance and start
 * point, then shifts the points so the mean of the bend centres sits at the origin. At wraps the
 * distance, finds the segment by binary search over those starts, and places the point on the
 * straight or on the bend's arc. BendMiddle builds on At.
 */
#include "kit/race/CentreLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit
{
double CentrePose::LateralX(double offset) const
{
    // The inward normal of heading h is (cos h, -sin h), so a positive offset moves towards the
    // bend centres.
    return x + offset * std::cos(heading);
}

double CentrePose::LateralZ(double offset) const
{
    return z - offset * std::sin(heading);
}

CentreLine::CentreLine(int bends, double straightsLength, double bendRadius, double longToShort)
    : bends_(bends),
      radius_(bendRadius),
      arc_(bendRadius * 2.0 * std::numbers::pi / bends),
      turn_(2.0 * std::numbers::pi / bends)
{
    // Alternating lengths close the lap only when each half of the straights forms a closed
    // polygon of its own.
    const bool alternate = bends % 2 == 0 && bends >= 4;
    const double ratio = alternate ? longToShort : 1.0;
    // Example: 4 bends, 400 m of straights, ratio 3 gives short = 400 / (2 × 2) / ... = 400 / 8 =
    // 50, so the straights run 150, 50, 150, 50 and still total 400.
    const double shortLength = straightsLength / (bends / 2.0 * (ratio + 1.0));
    for (int k = 0; k < bends_; ++k)
    {
        straights_.push_back(alternate && k % 2 == 0 ? ratio * shortLength
                             : alternate             ? shortLength
                                                     : straightsLength / bends);
    }
    double x = 0.0;
    double z = 0.0;
    double centreX = 0.0;
    double centreZ = 0.0;
    for (int k = 0; k < bends_; ++k)
    {
        starts_.push_back(lapLength_);
        lapLength_ += straights_[k] + arc_;
        startX_.push_back(x);
        startZ_.push_back(z);
        const double heading = k * turn_;
        // The bend's centre lies inside, its end on the next straight's heading.
        const double bendX = x + straights_[k] * std::sin(heading) + radius_ * std::cos(heading);
        const double bendZ = z + straights_[k] * std::cos(heading) - radius_ * std::sin(heading);
        // The mean of all bend centres is the lap's middle; subtracting it below centres the lap
        // on the origin without changing its shape.
        centreX += bendX / bends_;
        centreZ += bendZ / bends_;
        // The bend ends on its circle at the next heading, which is also where the next straight
        // starts.
        x = bendX - radius_ * std::cos(heading + turn_);
        z = bendZ + radius_ * std::sin(heading + turn_);
    }
    for (int k = 0; k < bends_; ++k)
    {
        startX_[k] -= centreX;
        startZ_[k] -= centreZ;
    }
}

double CentreLine::LongestStraight() const
{
    return *std::max_element(straights_.begin(), straights_.end());
}

CentrePose CentreLine::At(double distance) const
{
    // fmod keeps the sign of the distance, so a negative distance is folded back into [0,
    // lapLength).
    double along = std::fmod(distance, lapLength_);
    if (along < 0.0)
    {
        along += lapLength_;
    }
    // starts_[0] is 0 and along is not negative, so the last start not beyond along gives k from 0
    // to bends - 1.
    const int k = static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), along) -
                                   starts_.begin()) -
                  1;
    along -= starts_[k];
    const double heading = k * turn_;
    CentrePose pose;
    if (along < straights_[k])
    {
        pose.x = startX_[k] + along * std::sin(heading);
        pose.z = startZ_[k] + along * std::cos(heading);
        pose.heading = heading;
        pose.toNextBend = straights_[k] - along;
        return pose;
    }
    const double endX = startX_[k] + straights_[k] * std::sin(heading);
    const double endZ = startZ_[k] + straights_[k] * std::cos(heading);
    const double centreX = endX + radius_ * std::cos(heading);
    const double centreZ = endZ - radius_ * std::sin(heading);
    // The heading rises by arc length over radius; toNextBend keeps its default 0 inside a bend.
    pose.heading = heading + (along - straights_[k]) / radius_;
    pose.x = centreX - radius_ * std::cos(pose.heading);
    pose.z = centreZ + radius_ * std::sin(pose.heading);
    pose.inBend = true;
    return pose;
}

CentrePose CentreLine::BendMiddle(int bend) const
{
    return At(starts_[bend] + straights_[bend] + arc_ / 2.0);
}
}  // namespace kit
