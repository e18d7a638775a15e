/*
 * Steers a glidon to its target by choosing a turn of -1, 0 or +1, and leaves the motion to
 * CGlidon::Step.
 */
#include "base/correct_trig.h"
#include "glidon/human_glidon.h"

#include <cmath>

#include "glidon/angle.h"
#include "glidon/glidon_params.h"

CHumanGlidon::CHumanGlidon(GlidonParams* params, RandomGenerator& random, std::int32_t& nextId)
    : CGlidon(params, random, nextId)
{
    m_targetX = m_x;
    m_targetY = m_y;
}

void CHumanGlidon::Step()
{
    const double dx = m_targetX - m_x;
    const double dy = m_targetY - m_y;
    if (dx == 0.0 && dy == 0.0) {
        CGlidon::Step(0, 0);
        return;
    }
    const double error = NormalizeAngle(CorrectAtan2(dx, dy) - m_heading);
    // Errors within half a turn step are left alone: with turn 0.2, turning at 0.15 leaves -0.05,
    // but turning at 0.08 would overshoot to -0.12.
    const double halfTurn = 0.5 * m_pParams->turn;
    std::int16_t turn = 0;
    if (error > halfTurn) {
        turn = 1;
    } else if (error < -halfTurn) {
        turn = -1;
    }
    CGlidon::Step(turn, m_thrust);
}
