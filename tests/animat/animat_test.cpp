/*
 * Checks one animat through its life: construction from the generator, decoding of the genome into
 * brain and senses, and the think-and-move cycle, then the cases where the genome is missing or
 * the numbers are not finite. An animat keeps pointers to the fixture's settings records, and its
 * size and genome are settled at construction, so tests set those values before calling Make.
 * Tests of the cycle first replace the random wiring through FixOutputs, which leaves the input
 * flags and the energy to decide the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "animat/genome.h"
#include "animat_fixture.h"
#include "glidon/angle.h"

namespace {

class Animat : public AnimatWorld {
protected:
    // Each call draws from the shared generator, so a second animat differs from the first unless
    // random.state is put back.
    std::unique_ptr<CAnimat> Make() { return std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId); }

    // Removes every link and makes the nodes in `firing` fire on every cycle
    // (negative threshold) and all others stay quiet.
    static void FixOutputs(CAnimat& animat, std::initializer_list<int> firing)
    {
        CBrain& brain = animat.m_brain;
        for (BrainNode& node : brain.m_nodes) {
            // Without links a node's sum is 0, and a node fires only when its sum is above its
            // threshold: 0 > 4096 is off, 0 > -1 is on.
            node.linkCount = 0;
            node.threshold = 4096;
        }
        for (int i : firing) {
            brain.m_nodes[i].threshold = -1;
        }
    }
};

} // namespace

TEST_F(Animat, NewAnimatIsFirstGenerationAtRest)
{
    auto animat = Make();
    EXPECT_TRUE(animat->IsBuilt());
    EXPECT_EQ(animat->m_generation, 1.0);
    for (std::int16_t flag : animat->m_inputFlags) {
        EXPECT_EQ(flag, 0);
    }
    ASSERT_EQ(animat->m_brain.m_nodes.size(), 8u);
    for (const BrainNode& node : animat->m_brain.m_nodes) {
        EXPECT_EQ(node.output, 0);
        EXPECT_EQ(node.sum, 0);
    }
    // For n nodes the genome has 8 + n + (n - 4) * n words: 8 + 8 + 4 * 8 = 48 here.
    EXPECT_EQ(animat->m_genome.size(), 48u);
    EXPECT_EQ(animat->m_showVision, 0);
    EXPECT_EQ(animat->m_pAnimatParams, &animatParams);
    EXPECT_EQ(animat->m_pParams, &glidonParams);
    EXPECT_EQ(animat->m_energy, 1.0);
}

TEST_F(Animat, BodyIsPlacedBeforeTheGenomeIsDrawn)
{
    random.state = 1;
    CGlidon body;
    body.PlaceAtRandom(random, nextId);
    std::vector<GeneWord> genome(48);
    for (GeneWord& word : genome) {
        word = RandomGeneWord(random);
    }
    const std::uint32_t after = random.state;

    // Going back to the same start state makes the constructor repeat the draws made by hand
    // above; drawing the genome first would change both the body and the words.
    random.state = 1;
    auto animat = Make();
    EXPECT_EQ(animat->m_x, body.m_x);
    EXPECT_EQ(animat->m_heading, body.m_heading);
    EXPECT_EQ(animat->m_genome, genome);
    EXPECT_EQ(random.state, after); // decoding draws nothing
}

TEST_F(Animat, InitialMutationFixesWordZero)
{
    animatParams.initialMutation = 300;
    EXPECT_EQ(Make()->m_genome[0], 300);
    animatParams.initialMutation = 0x12345; // only the low 16 bits
    EXPECT_EQ(Make()->m_genome[0], 0x2345);
}

TEST_F(Animat, DecodedBrainAndSensesFollowTheGenome)
{
    animatParams.nodeCount = 10;
    animatParams.visualRange = 0.8;
    auto animat = Make();
    const auto& g = animat->m_genome;
    ASSERT_EQ(g.size(), 78u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(animat->m_brain.m_nodes[i].threshold, DecodeGeneValue(g[8 + i]));
    }
    for (int j = 4; j < 10; ++j) {
        const BrainNode& node = animat->m_brain.m_nodes[j];
        for (int k = 0; k < node.linkCount; ++k) {
            const int source = node.links[k].source;
            // The weight's word is found by the link's source, not by its place k in the list,
            // because a zero weight makes no link. Node 5 with source 3 reads word 8 + 10 + 1 * 10
            // + 3 = 31.
            EXPECT_EQ(node.links[k].weight, DecodeGeneValue(g[8 + 10 + (j - 4) * 10 + source]));
            EXPECT_NE(node.links[k].weight, 0);
        }
    }
    const double q = 1.5259021896696422e-05;
    const double h = 1.570796326795;
    auto word = [&](int i) { return static_cast<double>(g[i] == 0 ? 1 : g[i]); };
    // These comparisons are exact, so the grouping of the factors matters: multiplying in another
    // order can change the last bit of a double.
    EXPECT_EQ(animat->m_centreWidth, (word(1) * q) * h);
    EXPECT_EQ(animat->m_peripheralWidth, (word(2) * q) * h);
    EXPECT_EQ(animat->m_centreRange, (0.8 * word(3)) * q);
    EXPECT_EQ(animat->m_peripheralRange, (0.8 * word(4)) * q);
    EXPECT_EQ(animat->m_peripheralOffset, (word(5) * q) * h);
    EXPECT_EQ(animat->m_rearHalfAngle, (word(6) * q) * h);
    EXPECT_EQ(animat->m_energyThreshold, (10.0 * word(7)) * q);
}

TEST_F(Animat, SenseGeneZeroDecodesLikeOne)
{
    auto animat = Make();
    for (int i = 1; i <= 7; ++i) {
        animat->m_genome[i] = 0;
    }
    ASSERT_TRUE(animat->DecodeGenome());
    const double q = 1.5259021896696422e-05;
    EXPECT_EQ(animat->m_centreWidth, q * 1.570796326795);
    EXPECT_EQ(animat->m_centreRange, (0.5 * 1.0) * q);
    EXPECT_EQ(animat->m_energyThreshold, 10.0 * q);
    for (int i = 1; i <= 7; ++i) {
        animat->m_genome[i] = 65535;
    }
    ASSERT_TRUE(animat->DecodeGenome());
    // The largest word times q comes to 1 only within rounding, hence a tolerance here and exact
    // comparison for the small words above.
    EXPECT_NEAR(animat->m_centreWidth, 1.570796326795, 1e-12);
    EXPECT_NEAR(animat->m_rearHalfAngle, 1.570796326795, 1e-12);
    EXPECT_NEAR(animat->m_peripheralRange, 0.5, 1e-12);
    EXPECT_NEAR(animat->m_energyThreshold, 10.0, 1e-12);
}

TEST_F(Animat, DecodeLeavesNodeActivityAlone)
{
    auto animat = Make();
    // Construction leaves sums and outputs at 0, so these values can survive only if decoding does
    // not reset them.
    animat->m_brain.m_nodes[6].sum = 99;
    animat->m_brain.m_nodes[6].output = 1;
    ASSERT_TRUE(animat->DecodeGenome());
    EXPECT_EQ(animat->m_brain.m_nodes[6].sum, 99);
    EXPECT_EQ(animat->m_brain.m_nodes[6].output, 1);
}

TEST_F(Animat, EnergyIndicatorNeedsMoreThanTheThreshold)
{
    auto animat = Make();
    FixOutputs(*animat, {});
    animat->m_energyThreshold = 0.75;
    animat->m_energy = 0.75;
    animat->ThinkAndMove();
    EXPECT_EQ(animat->m_brain.m_nodes[3].output, 0);
    // This is the smallest double above 0.75. Node 3 must compare it before the cycle's drain,
    // since its own 0.00001 would already bring the energy below the threshold.
    animat->m_energy = std::nextafter(0.75, 1.0);
    animat->ThinkAndMove();
    EXPECT_EQ(animat->m_brain.m_nodes[3].output, 1);
    EXPECT_EQ(animat->m_inputFlags[3], 0);
}

TEST_F(Animat, PendingFlagsEnterTheInputsAndAreCleared)
{
    auto animat = Make();
    FixOutputs(*animat, {});
    animat->m_energyThreshold = 10.0;
    animat->m_inputFlags[0] = 1;
    animat->m_inputFlags[2] = 1;
    animat->m_inputFlags[3] = 1; // recomputed from the energy first
    animat->ThinkAndMove();
    EXPECT_EQ(animat->m_brain.m_nodes[0].output, 1);
    EXPECT_EQ(animat->m_brain.m_nodes[1].output, 0);
    EXPECT_EQ(animat->m_brain.m_nodes[2].output, 1);
    EXPECT_EQ(animat->m_brain.m_nodes[3].output, 0);
    for (std::int16_t flag : animat->m_inputFlags) {
        EXPECT_EQ(flag, 0);
    }
}

TEST_F(Animat, EveryActiveNodeCostsBrainDrain)
{
    glidonParams.batteryDrain = 0.0;
    auto animat = Make();
    // With the four inputs set below, all 8 nodes are active and cost 0.00008 together; battery
    // drain is zero so that nothing else shows in the energy.
    FixOutputs(*animat, {4, 5, 6, 7}); // all four outputs: no turn, no thrust
    animat->m_energyThreshold = 0.5;
    for (std::int16_t& flag : animat->m_inputFlags) {
        flag = 1;
    }
    const double heading = animat->m_heading;
    animat->ThinkAndMove();
    EXPECT_EQ(animat->m_energy, 1.0 - 0.00001 * 8);
    EXPECT_NEAR(1.0 - animat->m_energy, 0.00008, 1e-15);
    EXPECT_EQ(animat->m_heading, heading);
    EXPECT_EQ(animat->m_age, 1);
}

TEST_F(Animat, OutputsTurnAndThrustTheBody)
{
    // Nodes 4 and 5 turn in opposite directions, 6 and 7 push forwards and back, and opposites
    // cancel: 4, 5 and 6 together give thrust alone.
    const struct {
        std::initializer_list<int> firing;
        double turn;
        double thrust;
    } cases[] = {{{4}, 1, 0}, {{5}, -1, 0}, {{6}, 0, 1}, {{7}, 0, -1}, {{4, 7}, 1, -1}, {{4, 5, 6}, 0, 1}};
    for (const auto& c : cases) {
        auto animat = Make();
        FixOutputs(*animat, c.firing);
        animat->m_energyThreshold = 10.0;
        animat->m_x = 0.0;
        animat->m_y = 0.0;
        animat->m_heading = 0.0;
        animat->ThinkAndMove();
        EXPECT_EQ(animat->m_heading, NormalizeAngle(0.0 + glidonParams.turn * c.turn));
        const double t = glidonParams.thrust * c.thrust;
        // The turn comes before the move, so the step follows the new heading. Heading 0 points
        // along positive y.
        EXPECT_EQ(animat->m_x, t * std::sin(animat->m_heading));
        EXPECT_EQ(animat->m_y, t * std::cos(animat->m_heading));
    }
}

TEST_F(Animat, DeadAnimatStillThinksAndDrains)
{
    auto animat = Make();
    FixOutputs(*animat, {4, 6});
    animat->m_energy = 0.0;
    animat->m_inputFlags[1] = 1;
    const double x = animat->m_x;
    const double heading = animat->m_heading;
    animat->ThinkAndMove();
    EXPECT_EQ(animat->m_brain.m_nodes[1].output, 1);
    // Three nodes are active: input 1 and outputs 4 and 6. The flag is then used up, so the second
    // cycle pays for two. Node 3 stays off, as a decoded threshold is above 0.
    EXPECT_EQ(animat->m_energy, 0.0 - 0.00001 * 3);
    animat->ThinkAndMove();
    EXPECT_EQ(animat->m_energy, (0.0 - 0.00001 * 3) - 0.00001 * 2);
    EXPECT_EQ(animat->m_x, x);
    EXPECT_EQ(animat->m_heading, heading);
    EXPECT_EQ(animat->m_age, 0);
}

TEST_F(Animat, UnbuiltAnimatIsSafeEverywhere)
{
    auto animat = Make();
    auto other = Make();
    animat->m_genome.clear(); // as a failed construction leaves it
    ASSERT_FALSE(animat->IsBuilt());
    const double energy = animat->m_energy;
    animat->ThinkAndMove();
    EXPECT_EQ(animat->m_energy, energy);
    // Putting both on the same spot rules out distance as the reason for sensing nothing.
    other->m_x = animat->m_x;
    other->m_y = animat->m_y;
    EXPECT_EQ(SensePair(*animat, *other), 0);
    EXPECT_EQ(SensePair(*other, *animat), 0);
    // Breeding must refuse an unbuilt animat both as the child and as a parent.
    EXPECT_FALSE(animat->Breed(random, *other, *other));
    EXPECT_FALSE(other->Breed(random, *animat, *other));
}

TEST_F(Animat, NodeCountOutsideTheGenomeFailsConstruction)
{
    animatParams.nodeCount = 2; // no room for four inputs and outputs
    auto animat = Make();
    EXPECT_FALSE(animat->IsBuilt());
    EXPECT_EQ(animat->m_generation, -1.0);
    animat->ThinkAndMove();
    // The length formula gives 8 + 200 + 196 * 200 = 39408, which is -26128 in 16 signed bits.
    animatParams.nodeCount = 200; // the genome length wraps negative
    auto wrapped = Make();
    EXPECT_FALSE(wrapped->IsBuilt());
    EXPECT_EQ(wrapped->m_generation, -1.0);
}

TEST_F(Animat, NonNumbersFromAFileAreHarmless)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto a = Make();
    auto b = Make();
    const double values[] = {nan, inf, -inf, 1e300, -1e300};
    // No result is compared; the test passes if every call returns, whatever the numbers have
    // become.
    for (double v : values) {
        a->m_x = v;
        a->m_energy = v;
        a->m_heading = v;
        a->m_age = -5;
        b->m_heading = v;
        a->m_generation = v;
        a->ThinkAndMove();
        b->ThinkAndMove();
        SensePair(*a, *b);
        SensePair(*b, *a);
        b->Breed(random, *a, *b);
        // The x is made finite again so that sensing also runs with only the other fields left
        // odd.
        a->m_x = 0.0;
        a->m_y = b->m_y;
        SensePair(*a, *b);
    }
    SUCCEED();
}
