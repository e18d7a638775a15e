#pragma once
#include <cstdint>

// What the drawing remembers of an animat's visual field between frames:
// whether its three sectors stand on the surface, and their geometry as last
// drawn ([0] right peripheral, [1] centre, [2] left peripheral; sector i is
// drawn with range m_sectorRange[i % 2]). Every redraw of the animat writes
// the geometry before it is read; m_visionDrawn 0 keeps it from being erased
// before that. Whether the field is shown at all is the animat's own
// m_showVision.
struct DrawnVision {
    std::int16_t m_visionDrawn = 0;
    double m_sectorRange[2] = {0.0, 0.0};
    double m_sectorStart[3] = {0.0, 0.0, 0.0};
    double m_sectorEnd[3] = {0.0, 0.0, 0.0};
};
