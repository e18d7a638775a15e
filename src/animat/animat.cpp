/*
 * Constructs an animat, whose virtual base CGlidon takes its arguments here, not through
 * CNeuralGlidon.
 */
#include "animat/animat.h"

CAnimat::CAnimat(AnimatParams* animatParams, GlidonParams* glidonParams, RandomGenerator& random,
                 std::int32_t& nextId, Wiring wiring)
    : CGlidon(glidonParams, random, nextId), CNeuralGlidon(animatParams, random, wiring)
{
    m_showVision = 0;
}
