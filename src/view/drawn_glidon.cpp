/*
 * Measures the pixel distance from a point to a glidon's last drawn place, narrowing each
 * difference to 16 bits.
 */
#include "view/drawn_glidon.h"

#include <cmath>

double CDrawnGlidon::WindowDistance(WindowPoint point) const
{
    const double dx = static_cast<std::int16_t>(point.x - m_drawnPoint.x);
    const double dy = static_cast<std::int16_t>(point.y - m_drawnPoint.y);
    return std::sqrt(dx * dx + dy * dy);
}
