// Two animats sense each other: each sees the other in its left, centre or
// right sector, and if they touch they collide and may mate.
#include <cmath>

#include "animat/animat.h"
#include "animat/animat_params.h"
#include "glidon/angle.h"

namespace {

// The observer sees something at this bearing and distance.
void See(CNeuralGlidon& observer, double bearing, double distance)
{
    std::int16_t* flags = observer.m_inputFlags;
    if (flags[1] == 0 && distance < observer.m_centreRange && bearing < observer.m_centreWidth * 0.5
        && bearing > observer.m_centreWidth * -0.5) {
        flags[1] = 1;
    }
    if (distance < observer.m_peripheralRange) {
        const double offset = observer.m_peripheralOffset;
        const double width = observer.m_peripheralWidth;
        if (flags[2] == 0 && offset < bearing && bearing < width + offset) {
            flags[2] = 1;
        }
        if (flags[0] == 0 && bearing + offset < 0 && bearing + width + offset > 0) {
            flags[0] = 1;
        }
    }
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
    // From B to A; two animats on the same point take direction 0.
    const double theta = distance == 0.0 ? 0.0 : std::atan2(dx, dy);

    See(B, NormalizeAngle(theta - b.m_heading), distance);
    See(A, NormalizeAngle((theta - a.m_heading) + kHalfTurn), distance);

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
