/*
 * Checks default settings, random placement and a single body's movement over one step. Bodies are
 * built at a chosen state on default parameters and stepped, and the stored fields are then
 * compared with the formulas written out again here. Many comparisons are exact, so regrouping the
 * arithmetic in Step can fail a test even when the result is mathematically equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "glidon/angle.h"
#include "glidon/glidon.h"
#include "glidon/glidon_params.h"
#include "glidon/random.h"
#include "glidon_fixture.h"

namespace {

TEST(GlidonParams, DefaultsAreTheDocumentedValues)
{
    const GlidonParams p = DefaultParams();
    EXPECT_EQ(p.radius, 0.01);
    EXPECT_EQ(p.impact, 1.0);
    EXPECT_EQ(p.repulsion, 1.0);
    EXPECT_EQ(p.drag, 0.1);
    EXPECT_EQ(p.batteryDrain, 0.0001);
    EXPECT_EQ(p.gravity, 0.0005);
    EXPECT_EQ(p.thrustDrain, 0.0001);
    EXPECT_EQ(p.thrust, 0.00075);
    EXPECT_EQ(p.turnDrain, 0.00001);
    EXPECT_EQ(p.turn, 0.2);
    EXPECT_EQ(p.zoom, 1);
    EXPECT_EQ(p.size, 768);
    EXPECT_EQ(p.style, 21);
    // Derived from zoom and size: 2 to the power 1/4, times 768, is about 913.3.
    EXPECT_EQ(p.scale, std::pow(2.0, 0.25) * 768);
}

TEST(PlaceAtRandom, UsesSixDrawsInOrderAndConsecutiveIds)
{
    GlidonParams p = DefaultParams();
    RandomGenerator random;
    std::int32_t nextId = 0;
    CGlidon a(&p, random, nextId);
    EXPECT_EQ(a.m_id, 0);
    EXPECT_EQ(a.m_pParams, &p);

    // Replays the constructor's draws from the generator's starting state. Each Fraction takes two
    // draws, so three make six; an extra or reordered draw would shift the values.
    random.state = 1;
    const double u1 = random.Fraction();
    const double u2 = random.Fraction();
    const double u3 = random.Fraction();
    const std::uint32_t afterSix = random.state;
    EXPECT_EQ(a.m_x, u1 - 0.5);
    EXPECT_EQ(a.m_y, u2 - 0.5);
    EXPECT_EQ(a.m_heading, NormalizeAngle((0.5 - u3) * 6.28318530718));
    EXPECT_EQ(a.m_vx, 0.0);
    EXPECT_EQ(a.m_vy, 0.0);
    EXPECT_EQ(a.m_energy, 1.0);
    EXPECT_EQ(a.m_age, 0);

    random.state = 1;
    a.PlaceAtRandom(random, nextId);
    EXPECT_EQ(random.state, afterSix);
    EXPECT_EQ(a.m_id, 1); // placing again takes a new number
}

TEST(Step, DeadGlidonDoesNothing)
{
    GlidonParams p = DefaultParams();
    // NaN must count as dead too, which a test for energy at or below zero would miss.
    for (double energy : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        CGlidon g = MakeBody(p, 0.2, -0.1, 1.0, energy);
        g.m_vx = 0.01;
        g.m_age = 7;
        g.Step(1, 1);
        EXPECT_EQ(g.m_x, 0.2);
        EXPECT_EQ(g.m_y, -0.1);
        EXPECT_EQ(g.m_vx, 0.01);
        EXPECT_EQ(g.m_heading, 1.0);
        EXPECT_EQ(g.m_age, 7);
    }
}

// Turning comes first, so thrust acts along the new heading, while gravity uses the position
// before the move. Both drains take the size of the control: a turn of 1 and a thrust of -1 leave
// about 0.79981 of 0.8.
TEST(Step, FollowsTheFormulasInOrder)
{
    GlidonParams p = DefaultParams();
    CGlidon g = MakeBody(p, 0.3, -0.2, 3.1, 0.8);
    g.m_vx = 0.004;
    g.m_vy = -0.002;
    g.m_age = 41;
    g.Step(1, -1);

    const double gx = 0.0005 * 0.3;
    const double gy = 0.0005 * -0.2;
    const double heading = NormalizeAngle(3.1 + 0.2 * 1);
    EXPECT_EQ(heading, (3.1 + 0.2) - 6.28318530718);
    const double t = 0.00075 * -1;
    const double vx = 0.004 + (t * std::sin(heading) - gx);
    const double vy = -0.002 + (t * std::cos(heading) - gy);
    EXPECT_EQ(g.m_heading, heading);
    // The move uses the velocity before drag; the stored velocity is after it.
    EXPECT_EQ(g.m_x, 0.3 + vx);
    EXPECT_EQ(g.m_y, -0.2 + vy);
    EXPECT_EQ(g.m_vx, vx - 0.1 * vx);
    EXPECT_EQ(g.m_vy, vy - 0.1 * vy);
    EXPECT_EQ(g.m_energy, (1 - 0.0001) * 0.8 - 0.00001 * 1 - 0.0001 * 1);
    EXPECT_EQ(g.m_age, 42);
}

TEST(Step, IdleStepStillDrainsAgesAndFalls)
{
    GlidonParams p = DefaultParams();
    CGlidon g = MakeBody(p, 0.0, 0.5, 0.0);
    g.Step(0, 0);
    EXPECT_EQ(g.m_energy, (1 - 0.0001) * 1.0);
    EXPECT_EQ(g.m_age, 1);
    EXPECT_LT(g.m_y, 0.5); // gravity pulls towards the origin
    EXPECT_EQ(g.m_x, 0.0);

    // At the origin gravity is zero, so no drift may build up over many steps.
    CGlidon still = MakeBody(p, 0.0, 0.0, 0.7);
    for (int i = 0; i < 100; ++i) {
        still.Step(0, 0);
    }
    EXPECT_EQ(still.m_x, 0.0);
    EXPECT_EQ(still.m_y, 0.0);
}

TEST(Step, EnergyMayGoNegativeAndThenFreezes)
{
    GlidonParams p = DefaultParams();
    // One step costs more than is left: 0.00005 ends near -0.00006. It is not clamped at zero, and
    // the second call finds a dead body.
    CGlidon g = MakeBody(p, 0.1, 0.1, 0.0, 0.00005);
    g.Step(1, 1);
    EXPECT_LT(g.m_energy, 0.0);
    const double x = g.m_x;
    g.Step(1, 1);
    EXPECT_EQ(g.m_x, x);
    EXPECT_EQ(g.m_age, 1);
}

TEST(Step, AgeWrapsAtTheTopOfItsRange)
{
    GlidonParams p = DefaultParams();
    CGlidon g = MakeBody(p, 0.0, 0.0, 0.0);
    g.m_age = 2147483647;
    g.Step(0, 0);
    // Signed overflow is undefined in C++, so a plain increment of the age could not promise this
    // result.
    EXPECT_EQ(g.m_age, -2147483647 - 1);
}

TEST(Step, HugeTurnSettingEnds)
{
    GlidonParams p = DefaultParams();
    p.turn = 1.0e200;
    CGlidon g = MakeBody(p, 0.0, 0.0, 0.0);
    g.Step(1, 1);
    // At 1e200, subtracting one turn changes nothing in a double, so repeated steps alone would
    // never end. The comparison also fails for NaN.
    EXPECT_LE(std::fabs(g.m_heading), 3.14159265359);
}

} // namespace
