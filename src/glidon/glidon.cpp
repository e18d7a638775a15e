/*
 * Places a glidon's body at random, moves it one step at a time and gives out the sine and cosine
 * of its heading. Step keeps the pair it worked out beside the heading it belongs to, and
 * HeadingSinCos reuses it while that heading stands.
 */
#include "base/correct_trig.h"
#include "base/double_bits.h"
#include "glidon/glidon.h"

#include <cmath>
#include <cstdlib>

#include "glidon/angle.h"
#include "glidon/fixed_width.h"
#include "glidon/glidon_params.h"
#include "glidon/random.h"

CGlidon::CGlidon(GlidonParams* params, RandomGenerator& random, std::int32_t& nextId) : m_pParams(params)
{
    PlaceAtRandom(random, nextId);
}

void CGlidon::PlaceAtRandom(RandomGenerator& random, std::int32_t& nextId)
{
    // The draw order x, y, heading fixes which placement a generator state gives, so these lines
    // cannot be swapped.
    m_x = random.Fraction() - 0.5;
    m_y = random.Fraction() - 0.5;
    m_vx = 0.0;
    m_vy = 0.0;
    m_heading = NormalizeAngle((0.5 - random.Fraction()) * kFullTurn);
    m_energy = 1.0;
    m_age = 0;
    m_id = nextId;
    nextId = WrapAdd32(nextId, 1);
}

void CGlidon::Step(std::int16_t turn, std::int16_t thrust)
{
    if (IsDead()) {
        return;
    }
    const GlidonParams& p = *m_pParams;
    const double gx = p.gravity * m_x;
    const double gy = p.gravity * m_y;

    m_heading = NormalizeAngle(m_heading + p.turn * turn);

    const double t = p.thrust * thrust;
    CorrectSinCos(m_heading, m_stepSin, m_stepCos);
    m_stepHeading = m_heading;
    m_vx += t * m_stepSin - gx;
    m_vy += t * m_stepCos - gy;

    m_x += m_vx;
    m_y += m_vy;

    m_energy = (1.0 - p.batteryDrain) * m_energy - p.turnDrain * std::abs(turn)
               - p.thrustDrain * std::abs(thrust);
    m_age = WrapAdd32(m_age, 1);

    // Drag acts after the move: with drag 0.1, a velocity of 0.01 moves the body 0.01 and leaves
    // 0.009.
    m_vx -= p.drag * m_vx;
    m_vy -= p.drag * m_vy;
}

void CGlidon::HeadingSinCos(double& sinHeading, double& cosHeading) const
{
    // Comparing bits tells 0.0 from -0.0, whose sines differ in sign.
    if (DoubleBits(m_heading) == DoubleBits(m_stepHeading)) {
        sinHeading = m_stepSin;
        cosHeading = m_stepCos;
        return;
    }
    CorrectSinCos(m_heading, sinHeading, cosHeading);
}
