// Two animats sense each other: each sees the other in its left, centre or
// right sector, and if they touch they collide and may mate.
#include <cmath>

#include "animat/animat.h"
#include "animat/animat_params.h"
#include "animat/sight.h"
#include "glidon/angle.h"
#include "glidon/bearing.h"

namespace {

// The observer sees something at this bearing and distance.
void See(CNeuralGlidon& observer, double bearing, double distance)
{
    SeeAt(observer.m_inputFlags, observer.m_centreWidth, observer.m_peripheralWidth, observer.m_peripheralOffset,
          observer.m_centreRange, observer.m_peripheralRange, bearing, distance);
}

} // namespace

std::int16_t SensePair(CAnimat& first, CAnimat& second)
{
    CNeuralGlidon& A = first;
    CNeuralGlidon& B = second;
    CGlidon& a = first;
    CGlidon& b = second;
    if (!A.IsBuilt() || !B.IsBuilt() || A.m_pAnimatParams == nullptr) {
        return 0;
    }
    const AnimatParams& params = *A.m_pAnimatParams;

    const double dx = a.m_x - b.m_x;
    const double dy = a.m_y - b.m_y;
    const double distance = std::sqrt(dy * dy + dx * dx);
    if (distance > params.visualRange) {
        return 0;
    }
    // From B to A.
    const double theta = PairDirection(dx, dy, distance);

    See(B, BearingOfFirst(theta, b.m_heading), distance);
    See(A, BearingOfSecond(theta, a.m_heading), distance);

    if (b.m_pParams == nullptr || b.Impact(a, theta, distance) == 0) {
        return 0;
    }
    B.m_inputFlags[3] = 1;
    if (b.m_age < params.breedingAge || a.m_age < params.breedingAge) {
        return 0;
    }
    if (std::fabs(NormalizeAngle((kHalfTurn - b.m_heading) + theta)) >= B.m_rearHalfAngle) {
        return 0;
    }
    if (std::fabs(NormalizeAngle(theta - a.m_heading)) >= A.m_rearHalfAngle) {
        return 0;
    }
    return 1;
}
