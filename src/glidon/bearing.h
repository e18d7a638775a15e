#pragma once
#include <cmath>

#include "base/correct_trig.h"
#include "glidon/angle.h"

// How the two glidons of a pair see each other. A pair is (first, second),
// and (dx, dy) = first - second is the first as seen from the second, at the
// computed distance sqrt(dy * dy + dx * dx).
//
// These are the rules every meeting of two glidons uses, the sight of two
// animats and the impact alike, in both cycles; each is written here once so
// that every place that needs one gets the same bits.

// The direction from the second glidon to the first, clockwise from +y; two
// glidons on one point (a computed distance of 0) take direction 0.
inline double PairDirection(double dx, double dy, double distance)
{
    return distance == 0.0 ? 0.0 : CorrectAtan2(dx, dy);
}

// The bearing at which the second glidon, heading this way, sees the first.
inline double BearingOfFirst(double direction, double secondHeading)
{
    return NormalizeAngle(direction - secondHeading);
}

// The bearing at which the first glidon, heading this way, sees the second:
// half a turn from the pair's direction.
inline double BearingOfSecond(double direction, double firstHeading)
{
    return NormalizeAngle((direction - firstHeading) + kHalfTurn);
}
