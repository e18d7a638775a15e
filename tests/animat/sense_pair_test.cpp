#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animat_fixture.h"
#include "glidon/angle.h"

namespace {

// B stands at the origin, A straight up from it (the direction from B to A is
// 0), so B's bearing of A is set by B's heading alone.
class SensePairTest : public AnimatWorld {
protected:
    void SetUp() override
    {
        AnimatWorld::SetUp();
        a = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
        b = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
        Place(*a, 0.0, 0.3, 0.0);
        Place(*b, 0.0, 0.0, 0.0);
        Senses(*b, 0.4);
        Senses(*a, 0.0); // A sees nothing unless a test says so
    }

    static void Place(CAnimat& animat, double x, double y, double heading)
    {
        animat.m_x = x;
        animat.m_y = y;
        animat.m_vx = 0.0;
        animat.m_vy = 0.0;
        animat.m_heading = heading;
        animat.m_energy = 1.0;
        animat.m_age = 0;
        for (std::int16_t& flag : animat.m_inputFlags) {
            flag = 0;
        }
    }

    static void Senses(CNeuralGlidon& animat, double range)
    {
        animat.m_centreWidth = 1.0;
        animat.m_peripheralWidth = 0.5;
        animat.m_peripheralOffset = 0.6;
        animat.m_centreRange = range;
        animat.m_peripheralRange = range;
        animat.m_rearHalfAngle = 0.5;
    }

    static int Flags(const CNeuralGlidon& animat)
    {
        // left, centre, right, energy as a four-digit number
        return animat.m_inputFlags[0] * 1000 + animat.m_inputFlags[1] * 100 + animat.m_inputFlags[2] * 10
               + animat.m_inputFlags[3];
    }

    std::unique_ptr<CAnimat> a;
    std::unique_ptr<CAnimat> b;
};

} // namespace

TEST_F(SensePairTest, SectorBoundariesAreExclusive)
{
    const struct {
        double bearing;
        int flags;
    } cases[] = {
        {0.0, 100},     {0.4999, 100}, {0.5, 0},   {-0.4999, 100}, {-0.5, 0},   {0.6, 0},
        {-0.6, 0},      {0.85, 10},    {-0.85, 1000}, {1.0999, 10}, {1.1, 0}, {-1.1, 0},
        {3.0, 0},
    };
    for (const auto& c : cases) {
        Place(*b, 0.0, 0.0, -c.bearing);
        EXPECT_EQ(SensePair(*a, *b), 0);
        EXPECT_EQ(Flags(*b), c.flags) << "bearing " << c.bearing;
        EXPECT_EQ(Flags(*a), 0);
    }
}

TEST_F(SensePairTest, RangesAreExclusive)
{
    const double d = std::sqrt(0.3 * 0.3);
    b->m_centreRange = d;
    b->m_peripheralRange = d;
    SensePair(*a, *b);
    EXPECT_EQ(Flags(*b), 0);
    b->m_centreRange = std::nextafter(d, 1.0);
    SensePair(*a, *b);
    EXPECT_EQ(Flags(*b), 100);
    Place(*b, 0.0, 0.0, -0.85);
    SensePair(*a, *b);
    EXPECT_EQ(Flags(*b), 0); // the peripheral range is still exactly the distance
}

TEST_F(SensePairTest, FirstSeesTheSecondFromTheOtherSide)
{
    Senses(*a, 0.4);
    Place(*a, 0.0, 0.3, kHalfTurn); // facing down at B
    Place(*b, 0.0, 0.0, kHalfTurn); // facing away from A
    SensePair(*a, *b);
    EXPECT_EQ(Flags(*a), 100);
    EXPECT_EQ(Flags(*b), 0);
    // A turned so that B lies to its right.
    Place(*a, 0.0, 0.3, kHalfTurn - 0.85);
    SensePair(*a, *b);
    EXPECT_EQ(Flags(*a), 10);
}

TEST_F(SensePairTest, NothingBeyondTheVisualRange)
{
    // 0.015 apart: a contact for radius 0.01, but beyond a visual range of 0.01.
    Place(*a, 0.0, 0.015, 0.0);
    animatParams.visualRange = 0.01;
    EXPECT_EQ(SensePair(*a, *b), 0);
    EXPECT_EQ(Flags(*b), 0);
    EXPECT_EQ(a->m_vy, 0.0);
    EXPECT_EQ(b->m_vy, 0.0);
    animatParams.visualRange = 0.015;
    EXPECT_EQ(SensePair(*a, *b), 0);
    EXPECT_EQ(Flags(*b), 101); // seen, and touched
    EXPECT_GT(a->m_vy, 0.0);
    EXPECT_LT(b->m_vy, 0.0);
}

TEST_F(SensePairTest, ZeroVisualRangeTouchesOnlyOnTheSamePoint)
{
    animatParams.visualRange = 0.0;
    Place(*a, 0.0, 0.001, 0.0);
    EXPECT_EQ(SensePair(*a, *b), 0);
    EXPECT_EQ(a->m_vy, 0.0);
    EXPECT_EQ(Flags(*b), 0);

    // On the same point the direction is 0: B sees A straight ahead and the
    // push is along +y.
    Place(*a, 0.0, 0.0, 0.0);
    EXPECT_EQ(SensePair(*a, *b), 0);
    EXPECT_EQ(Flags(*b), 101);
    EXPECT_EQ(a->m_vx, 0.0);
    EXPECT_EQ(a->m_vy, 0.01);
    EXPECT_EQ(b->m_vy, -0.01);
}

TEST_F(SensePairTest, MatingNeedsAgeAndBackToBack)
{
    const struct {
        std::int32_t ageA;
        std::int32_t ageB;
        double headingA;
        double headingB;
        std::int16_t mate;
    } cases[] = {
        {16, 16, 0.0, kHalfTurn, 1},  // back to back
        {16, 15, 0.0, kHalfTurn, 0},  // B too young
        {15, 16, 0.0, kHalfTurn, 0},  // A too young
        {16, 16, kHalfTurn, 0.0, 0},  // face to face
        {16, 16, 0.0, 0.0, 0},        // A not in B's rear cone
        {16, 16, kHalfTurn, kHalfTurn, 0}, // B not in A's rear cone
        {16, 16, 0.49, kHalfTurn - 0.49, 1},
        {16, 16, 0.5, kHalfTurn, 0},  // at the rim of A's cone
    };
    for (const auto& c : cases) {
        Place(*a, 0.0, 0.005, c.headingA);
        Place(*b, 0.0, 0.0, c.headingB);
        a->m_age = c.ageA;
        b->m_age = c.ageB;
        EXPECT_EQ(SensePair(*a, *b), c.mate) << c.ageA << " " << c.ageB << " " << c.headingA << " " << c.headingB;
        EXPECT_EQ(b->m_inputFlags[3], 1);
        EXPECT_EQ(a->m_inputFlags[3], 0);
    }
}

TEST_F(SensePairTest, DeadAnimatsSeeAndAreSeenButNeverTouch)
{
    Senses(*a, 0.4);
    Place(*a, 0.0, 0.005, kHalfTurn);
    b->m_energy = 0.0;
    a->m_age = 100;
    b->m_age = 100;
    EXPECT_EQ(SensePair(*a, *b), 0);
    EXPECT_EQ(Flags(*b), 100);
    EXPECT_EQ(Flags(*a), 100);
    EXPECT_EQ(a->m_vy, 0.0);
    EXPECT_EQ(b->m_energy, 0.0);
}

TEST_F(SensePairTest, FlagsCollectOverPairsUntilTheNextStep)
{
    auto far = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
    Place(*far, 0.0, -0.3, 0.0); // behind B
    Senses(*far, 0.0);
    SensePair(*a, *b);
    SensePair(*far, *b);
    EXPECT_EQ(Flags(*b), 100);
    for (BrainNode& node : b->m_brain.m_nodes) {
        node.linkCount = 0;
    }
    b->m_energyThreshold = 10.0;
    b->ThinkAndMove();
    EXPECT_EQ(b->m_brain.m_nodes[1].output, 1);
    EXPECT_EQ(Flags(*b), 0);
}
