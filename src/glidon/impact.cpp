// Impact between two glidons: they push each other apart along the line
// between them, and the one that heads more directly at the other takes energy
// from it. Energy and velocity of the pair are conserved.
#include <cmath>

#include "base/correct_trig.h"
#include "glidon/angle.h"
#include "glidon/bearing.h"
#include "glidon/glidon.h"
#include "glidon/glidon_params.h"

namespace {
constexpr double kInversePi = 0.3183098861837697;
}

std::int16_t CGlidon::Collide(CGlidon& other)
{
    const double dx = other.m_x - m_x;
    const double dy = other.m_y - m_y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Here the other is the pair's first glidon, this one the second. A
    // distance that is not finite never touches, so its direction is never
    // used.
    return Impact(other, PairDirection(dx, dy, distance), distance);
}

std::int16_t CGlidon::Impact(CGlidon& other, double direction, double distance)
{
    if (!Impacts(other, distance)) {
        return 0;
    }
    ApplyImpact(other, ImpactOf(other, direction, distance));
    return 1;
}

bool CGlidon::Impacts(const CGlidon& other, double distance) const
{
    return !IsDead() && !other.IsDead() && Touching(m_pParams->radius, distance);
}

CGlidon::ImpactEffect CGlidon::ImpactOf(const CGlidon& other, double direction, double distance) const
{
    const GlidonParams& p = *m_pParams;
    const double k = 1.0 - distance / (2.0 * p.radius);
    const double bearingFromOther = BearingOfSecond(direction, other.m_heading);
    const double bearingOfOther = BearingOfFirst(direction, m_heading);
    const double v = (std::fabs(bearingFromOther) - std::fabs(bearingOfOther)) * p.impact * kInversePi * k;
    double sinDirection, cosDirection;
    CorrectSinCos(direction, sinDirection, cosDirection);
    const double px = p.repulsion * (sinDirection * (p.radius * k));
    const double py = p.repulsion * (cosDirection * (p.radius * k));
    return ImpactEffect{v, px, py};
}

void CGlidon::ApplyImpact(CGlidon& other, const ImpactEffect& effect)
{
    m_energy += effect.energy;
    m_vx -= effect.px;
    m_vy -= effect.py;
    other.m_energy -= effect.energy;
    other.m_vx += effect.px;
    other.m_vy += effect.py;
}
