#pragma once
#include <cstdint>

#include "animat/neural_glidon.h"
#include "glidon/drawn_glidon.h"

// A member of the population: one body that thinks and is drawn.
class CAnimat : public CNeuralGlidon, public CDrawnGlidon {
public:
    // Vision drawing: whether the sectors stand and whether to show them,
    // and the sector geometry as last drawn (drawn by view/animat_drawing.h).
    std::int16_t m_visionDrawn = 0;
    std::int16_t m_showVision = 0;
    double m_sectorRange[2] = {0.0, 0.0};
    double m_sectorStart[3] = {0.0, 0.0, 0.0};
    double m_sectorEnd[3] = {0.0, 0.0, 0.0};

    // Placed and given a genome with the world's generator and identity
    // counter. With Wiring::Later, FinishBuilding completes the animat (see
    // CNeuralGlidon).
    CAnimat(AnimatParams* animatParams, GlidonParams* glidonParams, RandomGenerator& random,
            std::int32_t& nextId, Wiring wiring = Wiring::Now);
};
