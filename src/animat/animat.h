#pragma once
#include <cstdint>

#include "animat/neural_glidon.h"
#include "view/drawn_glidon.h"

// A member of the population: one body that thinks and is drawn.
class CAnimat : public CNeuralGlidon, public CDrawnGlidon {
public:
    // Vision drawing: whether the sectors stand and whether to show them,
    // and the sector geometry as last drawn.
    std::int16_t m_visionDrawn = 0;
    std::int16_t m_showVision = 0;
    double m_sectorRange[2] = {0.0, 0.0};
    double m_sectorStart[3] = {0.0, 0.0, 0.0};
    double m_sectorEnd[3] = {0.0, 0.0, 0.0};

    // With Wiring::Later, FinishBuilding completes the animat (see CNeuralGlidon).
    CAnimat(AnimatParams* animatParams, GlidonParams* glidonParams, Wiring wiring = Wiring::Now);

    // Drawing with the vision sectors (implemented with the view's drawing code).
    void Redraw(DrawSurface& surface, std::int16_t force);
    bool DrawVision(DrawSurface& surface, std::int16_t show);
    bool DrawSector(DrawSurface& surface, double range, double start, double end);
    std::int16_t EditHighlighted(DrawSurface& surface);
};
