#include "animat/animat.h"

CAnimat::CAnimat(AnimatParams* animatParams, GlidonParams* glidonParams, Wiring wiring)
    : CGlidon(glidonParams), CNeuralGlidon(animatParams, wiring), CDrawnGlidon(glidonParams)
{
    m_visionDrawn = 0;
    m_showVision = 0;
}
