#pragma once
#include <cstdint>

#include "animat/neural_glidon.h"

// A member of the population: one body that thinks. How it was last drawn is
// the view's (view/world_picture.h).
class CAnimat : public CNeuralGlidon {
public:
    // Show this animat's receptive visual field: set by the Edit Animat
    // dialog and the Vision command, drawn by view/animat_drawing.h.
    std::int16_t m_showVision = 0;

    // Placed and given a genome with the world's generator and identity
    // counter. With Wiring::Later, FinishBuilding completes the animat (see
    // CNeuralGlidon).
    CAnimat(AnimatParams* animatParams, GlidonParams* glidonParams, RandomGenerator& random,
            std::int32_t& nextId, Wiring wiring = Wiring::Now);
};
