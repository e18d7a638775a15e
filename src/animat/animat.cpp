#include "animat/animat.h"

CAnimat::CAnimat(AnimatParams* animatParams, GlidonParams* glidonParams)
    : CGlidon(glidonParams), CNeuralGlidon(animatParams), CDrawnGlidon(glidonParams)
{
    m_visionDrawn = 0;
    m_showVision = 0;
}
