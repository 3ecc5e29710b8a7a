#pragma once

// The centre line of a generated circuit by distance along the lap: straight k runs at heading
// k x 2 pi / n, each bend turns right (heading rising) by 2 pi / n on a constant radius. With
// an even number of bends (four or more) the straights may alternate between a long and a short
// length, which still closes the lap; straight 0 is a long one. Lateral offsets are measured
// towards the inside of the bends, (cos h, -sin h) for heading h. Metres and radians, in double
// precision; the lap is centred on the origin.

#include <vector>

namespace kit
{
struct CentrePose
{
    double x = 0.0;
    double z = 0.0;
    double heading = 0.0;
    bool inBend = false;
    double toNextBend = 0.0;  // distance to the start of the next bend; 0 inside one

    // The point at the lateral offset (positive towards the inside of the bends).
    double LateralX(double offset) const;
    double LateralZ(double offset) const;
};

class CentreLine
{
public:
    // longToShort: the even straights' length over the odd ones' (1 for equal straights).
    CentreLine(int bends, double straightsLength, double bendRadius, double longToShort = 1.0);

    double LapLength() const { return lapLength_; }
    double StraightLength(int straight) const { return straights_[straight]; }
    double LongestStraight() const;
    double BendArc() const { return arc_; }
    // Distance along the lap from the start of straight 0 to the start of straight k.
    double StraightStart(int straight) const { return starts_[straight]; }
    // The pose at the distance from the start of straight 0, wrapped into the lap.
    CentrePose At(double distance) const;
    // The middle of bend k.
    CentrePose BendMiddle(int bend) const;

private:
    int bends_;
    double radius_;
    double arc_;
    double turn_;
    double lapLength_ = 0.0;
    std::vector<double> straights_;
    std::vector<double> starts_;  // along the lap, of each straight
    std::vector<double> startX_;  // of each straight
    std::vector<double> startZ_;
};
}  // namespace kit
