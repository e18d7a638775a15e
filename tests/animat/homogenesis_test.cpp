/*
 * Checks a measure of how alike the genomes of a population are. For each bit it counts the
 * members on the majority side, and twice the majority's overall share minus 1 gives 1.0 for
 * identical genomes and 0.0 for evenly split bits. Populations come from the fixture, tests then
 * edit genomes in place, and expected values repeat the same final division so that doubles can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "animat/genome.h"
#include "animat/homogenesis.h"
#include "animat_fixture.h"

namespace {

class HomogenesisTest : public AnimatWorld {
protected:
    // The returned table lives in pointers and its animats in owned, so the next call invalidates
    // both.
    CAnimat* const* Population(int n)
    {
        owned.clear();
        pointers.clear();
        for (int i = 0; i < n; ++i) {
            owned.push_back(std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId));
            pointers.push_back(owned.back().get());
        }
        return pointers.data();
    }

    std::vector<std::unique_ptr<CAnimat>> owned;
    std::vector<CAnimat*> pointers;
};

} // namespace

// The count has to be tested before member zero is asked for a length, as there is no array here.
TEST_F(HomogenesisTest, EmptyPopulationGivesZero)
{
    EXPECT_EQ(Homogenesis(nullptr, 0), 0.0);
}

TEST_F(HomogenesisTest, OneMemberGivesOne)
{
    EXPECT_EQ(Homogenesis(Population(1), 1), 1.0);
}

TEST_F(HomogenesisTest, EqualAndComplementaryPairs)
{
    CAnimat* const* pop = Population(2);
    pop[1]->m_genome = pop[0]->m_genome;
    EXPECT_EQ(Homogenesis(pop, 2), 1.0);
    for (std::size_t i = 0; i < pop[1]->m_genome.size(); ++i) {
        pop[1]->m_genome[i] = static_cast<GeneWord>(~pop[0]->m_genome[i]);
    }
    // Each bit is split one to one: a majority of 1 out of 2 gives 2 * 0.5 - 1 = 0.
    EXPECT_EQ(Homogenesis(pop, 2), 0.0);
}

TEST_F(HomogenesisTest, OneBitOfThreeMembers)
{
    CAnimat* const* pop = Population(3);
    pop[1]->m_genome = pop[0]->m_genome;
    pop[2]->m_genome = pop[0]->m_genome;
    pop[2]->m_genome[17] ^= 0x0400;
    const int l = 48;
    // Of 3 * 48 * 16 = 2304 bits one is in the minority: 2 * 2303 / 2304 - 1.
    const double expected = (2.0 * (16 * l * 3 - 1)) / (3 * 16 * l) - 1.0;
    EXPECT_EQ(Homogenesis(pop, 3), expected);
    EXPECT_NEAR(Homogenesis(pop, 3), 0.99913194444, 1e-10);
}

// Chance alone gives a majority of about 54 in 100, so roughly 0.08, not 0.
TEST_F(HomogenesisTest, RandomPopulationIsFarFromOne)
{
    const double h = Homogenesis(Population(100), 100);
    EXPECT_GT(h, 0.0);
    EXPECT_LT(h, 0.2);
}

TEST_F(HomogenesisTest, LengthComesFromTheSettingsOfMemberZero)
{
    animatParams.nodeCount = 9;
    CAnimat* const* pop = Population(2);
    pop[1]->m_genome = pop[0]->m_genome;
    // Stopping at the 48 words of an 8-node genome would miss this bit and return 1.0.
    pop[1]->m_genome[61] ^= 0x0001; // the last word of 62
    EXPECT_EQ(Homogenesis(pop, 2), (2.0 * (16 * 62 * 2 - 1)) / (2 * 16 * 62) - 1.0);
}

namespace {

// The majority of every bit counted one bit at a time, as the measure is
// defined.
double CountedBitByBit(const CAnimat* const* pop, int count, int length)
{
    std::int64_t majorities = 0;
    for (int i = 0; i < length; ++i) {
        for (int j = 0; j < 16; ++j) {
            int ones = 0;
            for (int m = 0; m < count; ++m) {
                const auto& genome = pop[m]->m_genome;
                ones += static_cast<std::size_t>(i) < genome.size() ? (genome[static_cast<std::size_t>(i)] >> j) & 1 : 0;
            }
            majorities += std::max(ones, count - ones);
        }
    }
    return static_cast<double>(2 * majorities) / static_cast<double>(std::int64_t{count} * length * 16) - 1.0;
}

} // namespace

// Around the 255 members the counting adds up at once, with alike and
// unlike members and genomes shorter and longer than member zero's.
TEST_F(HomogenesisTest, CountsEveryBitOfLargePopulations)
{
    for (const int n : {254, 255, 256, 511, 1000}) {
        CAnimat* const* pop = Population(n);
        for (int m = 1; m < n; m += 3) {
            pop[m]->m_genome = pop[0]->m_genome; // a large majority for every bit
        }
        // Member zero stays whole because it sets the length. The halved genome must count as
        // zeros in its missing words, and the extra word of the last member must not count at all.
        pop[n / 2]->m_genome.resize(pop[0]->m_genome.size() / 2);
        pop[n - 1]->m_genome.push_back(0xFFFF);
        const int length = static_cast<int>(pop[0]->m_genome.size());
        EXPECT_EQ(Homogenesis(pop, n), CountedBitByBit(pop, n, length)) << n << " members";
    }
}
