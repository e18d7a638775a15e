/*
 * Checks contact between two bodies: when they touch, how much energy passes between them and how
 * they are pushed apart. Collide is called on the bodies alone, while Impact is also given the
 * offset from the first to the second. Both return 1 for a contact and 0 otherwise, and a refused
 * contact must leave the bodies unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glidon/glidon.h"
#include "glidon_fixture.h"

namespace {

TEST(Impact, TouchingNeedsLessThanTwoRadii)
{
    GlidonParams p = DefaultParams();
    CGlidon a = MakeBody(p, 0.0, 0.0, 0.0);
    CGlidon b = MakeBody(p, 0.0, 0.02, 0.0);
    EXPECT_EQ(a.Impact(b, 0.0, 0.02), 0);
    EXPECT_EQ(a.m_energy, 1.0);
    EXPECT_EQ(b.m_vy, 0.0);
    // The offset passed in decides the contact, not the stored positions, which are still 0.02
    // apart.
    EXPECT_EQ(a.Impact(b, 0.0, 0.0199), 1);
}

TEST(Impact, RammingFromBehindTakesTheOverlapsShare)
{
    GlidonParams p = DefaultParams();
    // A below B, both heading up: A heads at B, B heads away from A.
    CGlidon a = MakeBody(p, 0.0, 0.0, 0.0);
    CGlidon b = MakeBody(p, 0.0, 0.01, 0.0);
    ASSERT_EQ(a.Collide(b), 1);
    // The overlap falls from 1 at the same point to 0 at two radii: 1 - 0.01 / 0.02 = 0.5.
    const double k = 0.5;
    // B's angle away from facing A, less A's angle away from facing B, as a share of half a turn:
    // (pi - 0) / pi * 0.5 = 0.5. A ends at 1.5 and B at 0.5.
    const double v = (std::fabs(-3.14159265359 + 6.28318530718) - 0.0) * 1.0 * 0.3183098861837697 * k;
    EXPECT_EQ(a.m_energy, 1.0 + v);
    EXPECT_EQ(b.m_energy, 1.0 - v);
    EXPECT_NEAR(v, 0.5, 1e-9);
    // Pushed apart along the line: A back, B forward, by radius * k.
    EXPECT_EQ(a.m_vx, -(1.0 * (std::sin(0.0) * (0.01 * k))));
    EXPECT_EQ(a.m_vy, -0.005);
    EXPECT_EQ(b.m_vy, 0.005);
}

TEST(Impact, HeadOnExchangesNoEnergyButPushes)
{
    GlidonParams p = DefaultParams();
    CGlidon a = MakeBody(p, 0.0, 0.0, 0.0);
    CGlidon b = MakeBody(p, 0.0, 0.015, 3.14159265359);
    ASSERT_EQ(a.Collide(b), 1);
    // Each faces the other, so the two angles cancel; the tolerance allows for the rounded pi.
    EXPECT_NEAR(a.m_energy, 1.0, 1e-12);
    EXPECT_NEAR(b.m_energy, 1.0, 1e-12);
    EXPECT_LT(a.m_vy, 0.0);
    EXPECT_GT(b.m_vy, 0.0);
}

TEST(Impact, DeadGlidonsNeitherCollideNorArePushed)
{
    GlidonParams p = DefaultParams();
    struct Case {
        double energyA;
        double energyB;
    };
    // One dead body is enough to prevent contact, and an energy of exactly 0 counts as dead.
    for (const Case& c : {Case{0.0, 1.0}, Case{1.0, -0.1}, Case{-1.0, -1.0}}) {
        CGlidon a = MakeBody(p, 0.0, 0.0, 0.0, c.energyA);
        CGlidon b = MakeBody(p, 0.0, 0.005, 0.0, c.energyB);
        EXPECT_EQ(a.Collide(b), 0);
        EXPECT_EQ(a.m_energy, c.energyA);
        EXPECT_EQ(b.m_energy, c.energyB);
        EXPECT_EQ(a.m_vy, 0.0);
        EXPECT_EQ(b.m_vy, 0.0);
    }
}

TEST(Impact, ConservesEnergyAndMomentum)
{
    GlidonParams p = DefaultParams();
    CGlidon a = MakeBody(p, 0.1, 0.2, 0.7, 0.6);
    // The offset (0.007, -0.005) is about 0.0086 long, well within two radii.
    CGlidon b = MakeBody(p, 0.107, 0.195, -2.1, 0.9);
    a.m_vx = 0.001;
    b.m_vy = -0.002;
    ASSERT_EQ(a.Collide(b), 1);
    EXPECT_NEAR(a.m_energy + b.m_energy, 1.5, 1e-15);
    EXPECT_NEAR(a.m_vx + b.m_vx, 0.001, 1e-15);
    EXPECT_NEAR(a.m_vy + b.m_vy, -0.002, 1e-15);
}

TEST(Impact, SamePointUsesDirectionZero)
{
    GlidonParams p = DefaultParams();
    CGlidon a = MakeBody(p, 0.25, 0.25, 0.0);
    CGlidon b = MakeBody(p, 0.25, 0.25, 0.0);
    ASSERT_EQ(a.Collide(b), 1);
    // Overlap 1, direction 0: B is pushed straight up by one radius.
    EXPECT_EQ(b.m_vx, 0.0);
    EXPECT_EQ(b.m_vy, 0.01);
    EXPECT_NEAR(a.m_energy, 2.0, 1e-11); // A "heads at" B, B heads away
}

TEST(Impact, NonNumberDistancesNeverTouch)
{
    GlidonParams p = DefaultParams();
    CGlidon a = MakeBody(p, 0.0, 0.0, 0.0);
    // Comparisons with NaN are false, so contact must be accepted on "closer than", not refused on
    // "farther than".
    CGlidon b = MakeBody(p, std::nan(""), 0.0, 0.0);
    EXPECT_EQ(a.Collide(b), 0);
    CGlidon c = MakeBody(p, HUGE_VAL, 0.0, 0.0);
    EXPECT_EQ(a.Collide(c), 0);
}

} // namespace
