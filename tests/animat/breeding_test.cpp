/*
 * Breeds a CAnimat from two parents and separates what the child takes from them (crossed genome,
 * generation, place) from what it keeps (id, input flags, brain activity). Where the draws matter,
 * the generator's state is saved after all animats are made, since Make hands them the same
 * generator, and is restored later to replay the breeding.
 */
#include <gtest/gtest.h>

#include <memory>

#include "animat/genome.h"
#include "animat_fixture.h"

namespace {

// Make gives every animat the addresses of the fixture's own parameter sets, which puts them in
// one world. A change to animatParams must come before Make to shape the new genomes.
class Breeding : public AnimatWorld {
protected:
    std::unique_ptr<CAnimat> Make() { return std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId); }
};

} // namespace

// Each word takes 2 draws for the crossing mask and 16 for mutation, one per bit. With 8 nodes
// that is 48 words and 864 draws.
TEST_F(Breeding, ChildCostsEighteenDrawsPerGeneWord)
{
    for (std::int16_t nodes : {8, 12}) {
        animatParams.nodeCount = nodes;
        auto p1 = Make();
        auto p2 = Make();
        auto child = Make();
        const std::uint32_t before = random.state;
        ASSERT_TRUE(child->Breed(random, *p1, *p2));
        EXPECT_EQ(random.state, StateAfterDraws(before, 18LL * GenomeLength(nodes))) << nodes;
    }
}

// Word 0 holds the mutation rate. It is crossed first, at rate 0, and its new value then serves as
// the rate for all other words, so the replay must keep this order to meet the same draws.
TEST_F(Breeding, ChildWordsAreCrossedAtTheChildsOwnRate)
{
    auto p1 = Make();
    auto p2 = Make();
    auto child = Make();
    const std::uint32_t before = random.state;
    ASSERT_TRUE(child->Breed(random, *p1, *p2));
    random.state = before;
    const GeneWord rate = CrossGeneWord(random, p1->m_genome[0], p2->m_genome[0], 0);
    EXPECT_EQ(child->m_genome[0], rate);
    for (std::size_t i = 1; i < p1->m_genome.size(); ++i) {
        ASSERT_EQ(child->m_genome[i], CrossGeneWord(random, p1->m_genome[i], p2->m_genome[i], rate)) << i;
    }
}

// (1 + 4) / 2 + 1 = 3.5.
TEST_F(Breeding, GenerationIsTheParentsMeanPlusOne)
{
    auto p1 = Make();
    auto p2 = Make();
    auto child = Make();
    p1->m_generation = 1.0;
    p2->m_generation = 4.0;
    ASSERT_TRUE(child->Breed(random, *p1, *p2));
    EXPECT_EQ(child->m_generation, 3.5);
}

TEST_F(Breeding, ChildTakesThePlaceBetweenItsParentsAndKeepsItsState)
{
    auto p1 = Make();
    auto p2 = Make();
    auto child = Make();
    p1->m_x = 0.0;
    p1->m_y = 0.0;
    p2->m_x = 0.0;
    p2->m_y = 1.0;
    child->m_age = 50;
    child->m_energy = -1.0;
    child->m_inputFlags[1] = 1;
    child->m_brain.m_nodes[5].output = 1;
    child->m_brain.m_nodes[5].sum = 1234;
    const std::int32_t id = child->m_id;
    ASSERT_TRUE(child->Breed(random, *p1, *p2));
    EXPECT_EQ(child->m_x, 0.0);
    EXPECT_EQ(child->m_y, 0.5);
    EXPECT_EQ(child->m_energy, 1.0);
    EXPECT_EQ(child->m_age, 0);
    EXPECT_EQ(child->m_id, id);
    // Breeding rewrites the genome but leaves the running activity alone: the node keeps its
    // output and sum.
    EXPECT_EQ(child->m_inputFlags[1], 1);
    EXPECT_EQ(child->m_brain.m_nodes[5].output, 1);
    EXPECT_EQ(child->m_brain.m_nodes[5].sum, 1234);
}

TEST_F(Breeding, ParentBredIntoItselfMatchesASeparateChild)
{
    auto p1 = Make();
    auto p2 = Make();
    auto separate = Make();
    p1->m_generation = 2.0;
    p2->m_generation = 5.0;
    p1->m_x = 0.2;
    p1->m_y = -0.1;
    const std::uint32_t before = random.state;
    // The separate child must be bred first, because breeding into p1 overwrites the genome, place
    // and generation that it reads.
    ASSERT_TRUE(separate->Breed(random, *p1, *p2));

    random.state = before;
    ASSERT_TRUE(p1->Breed(random, *p1, *p2));
    EXPECT_EQ(p1->m_genome, separate->m_genome);
    EXPECT_EQ(p1->m_generation, separate->m_generation);
    EXPECT_EQ(p1->m_generation, 4.5);
    EXPECT_EQ(p1->m_x, separate->m_x);
    EXPECT_EQ(p1->m_y, separate->m_y);
    EXPECT_EQ(p1->m_heading, separate->m_heading);
    EXPECT_EQ(p1->m_centreRange, separate->m_centreRange);
}

// The copy holds equal values, so it is the address of the parameters that counts, not their
// content. Both parents are checked, and before any draw or write: genome and generator state stay
// as they were.
TEST_F(Breeding, RefusesParentsOfAnotherWorld)
{
    AnimatParams other = animatParams;
    auto p1 = Make();
    auto stranger = std::make_unique<CAnimat>(&other, &glidonParams, random, nextId);
    auto child = Make();
    const auto genome = child->m_genome;
    const std::uint32_t before = random.state;
    EXPECT_FALSE(child->Breed(random, *p1, *stranger));
    EXPECT_FALSE(child->Breed(random, *stranger, *p1));
    EXPECT_EQ(child->m_genome, genome);
    EXPECT_EQ(random.state, before);
}

// Words 8 to 15 hold the thresholds of nodes 0 to 7.
TEST_F(Breeding, ChildGenomeDecodesIntoItsBrain)
{
    auto p1 = Make();
    auto p2 = Make();
    auto child = Make();
    ASSERT_TRUE(child->Breed(random, *p1, *p2));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(child->m_brain.m_nodes[i].threshold, DecodeGeneValue(child->m_genome[8 + i]));
    }
}
