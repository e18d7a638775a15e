/*
 * Checks how the steered glidon turns its target and thrust setting into the turn and thrust of an
 * ordinary step. A helper fixes its position, heading and aim, so that each test varies only the
 * bearing or the thrust.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glidon/angle.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "glidon_fixture.h"

namespace {

// A human glidon at the origin heading along +y, aiming at a point at the
// given bearing.
CHumanGlidon AimedAt(GlidonParams& p, double bearing, std::int16_t thrust)
{
    // The constructor's random placement is overwritten below, so the seed does not affect the
    // results.
    RandomGenerator random;
    std::int32_t nextId = 0;
    CHumanGlidon h(&p, random, nextId);
    h.m_x = 0.0;
    h.m_y = 0.0;
    h.m_vx = 0.0;
    h.m_vy = 0.0;
    h.m_heading = 0.0;
    // Heading 0 points along +y, hence sine for x and cosine for y: a bearing of 0.1 puts the
    // target near (0.0998, 0.995).
    h.m_targetX = std::sin(bearing);
    h.m_targetY = std::cos(bearing);
    h.m_thrust = thrust;
    return h;
}

TEST(HumanGlidon, StartsAimedAtItsOwnPosition)
{
    GlidonParams p = DefaultParams();
    RandomGenerator random;
    std::int32_t nextId = 0;
    CHumanGlidon h(&p, random, nextId);
    EXPECT_EQ(h.m_targetX, h.m_x);
    EXPECT_EQ(h.m_targetY, h.m_y);
    EXPECT_EQ(h.m_thrust, 0);
    EXPECT_EQ(h.m_energy, 1.0);
}

TEST(HumanGlidon, OnTargetNeitherTurnsNorThrusts)
{
    GlidonParams p = DefaultParams();
    RandomGenerator random;
    std::int32_t nextId = 0;
    CHumanGlidon h(&p, random, nextId);
    h.m_thrust = 1;
    const double heading = h.m_heading;
    h.Step();
    EXPECT_EQ(h.m_heading, heading);
    EXPECT_EQ(h.m_energy, (1 - 0.0001) * 1.0); // Step(0, 0): no thrust drain
    EXPECT_EQ(h.m_age, 1);
}

TEST(HumanGlidon, TurnsOnlyBeyondHalfATurnStep)
{
    GlidonParams p = DefaultParams();
    struct Case {
        double bearing;
        double heading;
    };
    // With the default turn of 0.2 an error of 0.1 is not enough.
    const Case cases[] = {{0.1, 0.0}, {-0.1, 0.0}, {0.1000001, 0.2}, {-0.1000001, -0.2}, {2.0, 0.2}};
    // Turns are whole steps. An error just above 0.1 overshoots but ends slightly smaller, whereas
    // turning on a lesser error would make it larger. A bearing of 2.0 still gets only one step of
    // 0.2.
    for (const Case& c : cases) {
        CHumanGlidon h = AimedAt(p, c.bearing, 0);
        h.Step();
        EXPECT_NEAR(h.m_heading, c.heading, 1e-15) << c.bearing;
    }
}

TEST(HumanGlidon, ThrustsAsItsSettingSays)
{
    GlidonParams p = DefaultParams();
    // With no gravity at the origin and the target dead ahead, thrust alone decides the direction
    // of the move.
    CHumanGlidon forward = AimedAt(p, 0.0, 1);
    forward.Step();
    EXPECT_GT(forward.m_y, 0.0);
    CHumanGlidon backward = AimedAt(p, 0.0, -1);
    backward.Step();
    EXPECT_LT(backward.m_y, 0.0);
    EXPECT_EQ(forward.m_energy, backward.m_energy);
}

} // namespace
