// The diversity figures against the obvious computation: every pair
// compared bit by bit, every genome against every other.
#include <bit>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "animat/genome_diversity.h"
#include "animat_fixture.h"
#include "glidon/random.h"

namespace {

class GenomeDiversityTest : public AnimatWorld {
protected:
    std::vector<const CAnimat*> Population(int n)
    {
        std::vector<const CAnimat*> pointers;
        for (int i = 0; i < n; ++i) {
            owned.push_back(std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId));
            pointers.push_back(owned.back().get());
        }
        return pointers;
    }
    CAnimat& Member(std::size_t i) { return *owned[i]; }

    std::vector<std::unique_ptr<CAnimat>> owned;
};

// Pair by pair, word by word.
GenomeDiversity Slowly(const std::vector<const CAnimat*>& members)
{
    GenomeDiversity d;
    const std::size_t n = members.size();
    std::uint64_t differing = 0;
    std::uint64_t pairs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        bool seenBefore = false;
        for (std::size_t j = 0; j < i; ++j) {
            seenBefore = seenBefore || members[i]->m_genome == members[j]->m_genome;
        }
        d.distinct += seenBefore ? 0 : 1;
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::vector<GeneWord>& a = members[i]->m_genome;
            const std::vector<GeneWord>& b = members[j]->m_genome;
            for (std::size_t w = 0; w < std::max(a.size(), b.size()); ++w) {
                const unsigned x = w < a.size() ? a[w] : 0u;
                const unsigned y = w < b.size() ? b[w] : 0u;
                differing += static_cast<std::uint64_t>(std::popcount(x ^ y));
            }
            pairs += 1;
        }
    }
    // The mean of the counts, rounded once.
    d.meanHamming = pairs > 0 ? static_cast<double>(differing) / static_cast<double>(pairs) : 0.0;
    return d;
}

} // namespace

TEST_F(GenomeDiversityTest, MatchesThePairByPairCount)
{
    random.state = 12345;
    for (const int n : {0, 1, 2, 3, 7, 60, 600}) { // 600: past the 255 of a byte counter
        owned.clear();
        const std::vector<const CAnimat*> members = Population(n);
        // Some members share a genome, some differ from another in a word
        // or a single bit.
        for (int i = 2; i < n; i += 3) {
            Member(static_cast<std::size_t>(i)).m_genome = Member(static_cast<std::size_t>(i - 2)).m_genome;
        }
        for (int i = 4; i < n; i += 5) {
            Member(static_cast<std::size_t>(i)).m_genome[7] ^= 0x0100;
        }
        const GenomeDiversity fast = MeasureDiversity(members.data(), n);
        const GenomeDiversity slow = Slowly(members);
        EXPECT_EQ(fast.distinct, slow.distinct) << n;
        EXPECT_EQ(fast.meanHamming, slow.meanHamming) << n;
    }
}

TEST_F(GenomeDiversityTest, EdgeCases)
{
    EXPECT_EQ(MeasureDiversity(nullptr, 0).distinct, 0);
    std::vector<const CAnimat*> members = Population(4);
    for (std::size_t i = 1; i < 4; ++i) {
        Member(i).m_genome = Member(0).m_genome;
    }
    EXPECT_EQ(MeasureDiversity(members.data(), 4).distinct, 1);
    EXPECT_EQ(MeasureDiversity(members.data(), 4).meanHamming, 0.0);
    // One genome with every bit inverted: it differs from each of the other
    // three in every bit, and they from each other in none.
    for (GeneWord& w : Member(3).m_genome) {
        w = static_cast<GeneWord>(~w);
    }
    const double bits = 16.0 * static_cast<double>(Member(0).m_genome.size());
    EXPECT_EQ(MeasureDiversity(members.data(), 4).meanHamming, 3.0 * bits / 6.0);
    EXPECT_EQ(MeasureDiversity(members.data(), 4).distinct, 2);
    // A shorter genome counts its missing words as zeros.
    Member(2).m_genome.resize(3);
    EXPECT_EQ(MeasureDiversity(members.data(), 4).meanHamming, Slowly(members).meanHamming);
    EXPECT_EQ(MeasureDiversity(members.data(), 4).distinct, 3);
}
