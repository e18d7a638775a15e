// Where a child starts: midway between its parents, at rest, heading across
// the line that joins them.
#include <cmath>

#include "base/correct_trig.h"
#include "animat/genome.h"
#include "glidon/angle.h"
#include "glidon/glidon.h"

void PlaceOffspring(const CGlidon& parent1, const CGlidon& parent2, CGlidon& child)
{
    const double dx = parent1.m_x - parent2.m_x;
    const double dy = parent1.m_y - parent2.m_y;
    const double sx = parent2.m_x + parent1.m_x;
    const double sy = parent2.m_y + parent1.m_y;
    child.m_vy = 0.0;
    child.m_vx = 0.0;
    child.m_x = sx * 0.5;
    child.m_y = sy * 0.5;
    child.m_heading = NormalizeAngle(CorrectAtan2(dx, dy) + kQuarterTurn);
    child.m_energy = 1.0;
    child.m_age = 0;
}
