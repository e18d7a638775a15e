// Impact between two glidons: they push each other apart along the line
// between them, and the one that heads more directly at the other takes energy
// from it. Energy and velocity of the pair are conserved.
#include <cmath>

#include "glidon/angle.h"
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
    // Two glidons on the same point (or a distance that is no number) have no
    // direction of their own; 0 is taken.
    double direction = 0.0;
    if (std::isfinite(distance) && distance != 0.0) {
        direction = std::atan2(dx, dy);
    }
    return Impact(other, direction, distance);
}

std::int16_t CGlidon::Impact(CGlidon& other, double direction, double distance)
{
    if (!(m_energy > 0.0) || !(other.m_energy > 0.0)) {
        return 0;
    }
    if (!(2.0 * m_pParams->radius > distance)) {
        return 0;
    }
    ApplyImpact(other, ImpactOf(other, direction, distance));
    return 1;
}

CGlidon::ImpactEffect CGlidon::ImpactOf(const CGlidon& other, double direction, double distance) const
{
    const GlidonParams& p = *m_pParams;
    const double k = 1.0 - distance / (2.0 * p.radius);
    const double bearingFromOther = NormalizeAngle((direction - other.m_heading) + kHalfTurn);
    const double bearingOfOther = NormalizeAngle(direction - m_heading);
    const double v = (std::fabs(bearingFromOther) - std::fabs(bearingOfOther)) * p.impact * kInversePi * k;
    const double px = p.repulsion * (std::sin(direction) * (p.radius * k));
    const double py = p.repulsion * (std::cos(direction) * (p.radius * k));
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
