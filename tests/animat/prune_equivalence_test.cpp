// The pruning of a node must keep exactly the links that the plain recursive
// search over every subset keeps, in the same order. That search is kept here
// as the reference.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "animat/brain.h"
#include "animat/genome.h"
#include "animat/link_relevance.h"
#include "base/world_limits.h"

namespace {

bool ReferenceRelevant(const BrainNode& node, int a, int k, std::int32_t s)
{
    const std::int32_t w = node.links[a].weight;
    const std::int32_t t = node.threshold;
    if ((s + w > t) != (s > t)) {
        return true;
    }
    if (k < node.linkCount) {
        if (ReferenceRelevant(node, a, k + 1, s)) {
            return true;
        }
        if (k != a && ReferenceRelevant(node, a, k + 1, s + node.links[k].weight)) {
            return true;
        }
    }
    return false;
}

int ReferencePrune(BrainNode& node)
{
    int removed = 0;
    int i = 0;
    while (i < node.linkCount) {
        if (node.links[i].weight == 0 || !ReferenceRelevant(node, i, 0, 0)) {
            node.RemoveLink(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

// The pruning as it was before every node's links were decided together:
// one link question at a time, each sorting the other weights afresh.
int OneLinkAtATimePrune(BrainNode& node)
{
    int removed = 0;
    int i = 0;
    while (i < node.linkCount) {
        if (node.links[i].weight == 0 || !node.IsLinkRelevant(i)) {
            node.RemoveLink(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

// A brain of n nodes wired, unpruned, from a random genome as the decoding
// of a genome wires it: thresholds, then each non-input node's weights.
CBrain RandomlyWired(std::mt19937& gen, int n)
{
    CBrain brain;
    brain.Build(static_cast<std::int16_t>(n), kInputNodes, kOutputNodes);
    brain.ConnectAll();
    std::uniform_int_distribution<int> word(0, kMostGeneWord);
    // Some genomes bred from few founders repeat their words.
    const int kinds = gen() % 4 == 0 ? 3 : kMostGeneWord + 1;
    std::vector<GeneWord> pool(static_cast<std::size_t>(kinds));
    for (GeneWord& w : pool) {
        w = static_cast<GeneWord>(word(gen));
    }
    auto next = [&] { return DecodeGeneValue(kinds > kMostGeneWord ? static_cast<GeneWord>(word(gen)) : pool[gen() % kinds]); };
    for (int i = 0; i < n; ++i) {
        brain.m_nodes[i].threshold = next();
    }
    for (int j = kInputNodes; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            brain.m_nodes[j].links[k].weight = next();
        }
    }
    return brain;
}

std::vector<std::pair<int, int>> Surviving(const BrainNode& node)
{
    std::vector<std::pair<int, int>> links;
    for (int k = 0; k < node.linkCount; ++k) {
        links.emplace_back(node.links[k].source, node.links[k].weight);
    }
    return links;
}

enum class Kind { Full, Small, Equal, NearSubsetSum, FewValues, Mixed };

BrainNode RandomNode(std::mt19937& gen, Kind kind)
{
    std::uniform_int_distribution<int> count(1, 14);
    std::uniform_int_distribution<int> full(-32768, 32767);
    std::uniform_int_distribution<int> small(-6, 6);
    const int n = count(gen);
    BrainNode node;
    node.ConnectFromAll(static_cast<std::int16_t>(n));
    const int equal = small(gen) * (gen() % 2 ? 1 : 1000);
    const int values[3] = {full(gen) / 4, full(gen) / 4, small(gen)};
    for (int k = 0; k < n; ++k) {
        int w = 0;
        switch (kind) {
        case Kind::Full: w = full(gen); break;
        case Kind::Small: w = small(gen); break;
        case Kind::Equal: w = equal; break;
        case Kind::FewValues: w = values[gen() % 3] * (gen() % 2 ? 1 : -1); break;
        case Kind::NearSubsetSum: w = full(gen) / 8; break;
        case Kind::Mixed: w = gen() % 2 ? full(gen) : small(gen); break;
        }
        node.links[k].weight = static_cast<std::int16_t>(w);
    }
    int t = 0;
    switch (gen() % 4) {
    case 0: t = full(gen); break;
    case 1: t = small(gen); break;
    case 2: t = -std::abs(full(gen)) / 16; break;
    default: {
        // Just beside the sum of some subset, where a link of weight 1 or -1
        // decides.
        int s = 0;
        for (int k = 0; k < n; ++k) {
            if (gen() % 2) {
                s += node.links[k].weight;
            }
        }
        t = std::clamp(s + small(gen), -32768, 32767);
        if (gen() % 3 == 0 && n > 0) {
            node.links[gen() % n].weight = static_cast<std::int16_t>(gen() % 2 ? 1 : -1);
        }
        break;
    }
    }
    node.threshold = static_cast<std::int16_t>(t);
    return node;
}

void ExpectSameAsReference(int budget, unsigned seed, int nodes)
{
    const int saved = LinkSearchBudget();
    SetLinkSearchBudget(budget);
    std::mt19937 gen(seed);
    const Kind kinds[] = {Kind::Full, Kind::Small, Kind::Equal, Kind::NearSubsetSum, Kind::FewValues, Kind::Mixed};
    int kept = 0;
    int removed = 0;
    for (int i = 0; i < nodes; ++i) {
        BrainNode fast = RandomNode(gen, kinds[i % 6]);
        BrainNode reference = fast;
        const int fastRemoved = fast.PruneNode();
        const int referenceRemoved = ReferencePrune(reference);
        ASSERT_EQ(fastRemoved, referenceRemoved) << "node " << i;
        ASSERT_EQ(Surviving(fast), Surviving(reference)) << "node " << i;
        kept += fast.linkCount;
        removed += fastRemoved;
    }
    SetLinkSearchBudget(saved);
    // The sample shows both outcomes often.
    EXPECT_GT(kept, nodes / 2);
    EXPECT_GT(removed, nodes / 2);
}

} // namespace

TEST(PruneEquivalence, SameLinksAsTheExhaustiveSearch)
{
    ExpectSameAsReference(LinkSearchBudget(), 12345u, 20000);
}

TEST(PruneEquivalence, SumTableAloneGivesTheSameLinks)
{
    ExpectSameAsReference(0, 777u, 20000);
}

TEST(PruneEquivalence, WholeBrainsPruneAsOneLinkAtATime)
{
    // Brains of random genomes at 8 and 32 nodes: the same links in the same
    // places as the one-question-at-a-time pruning, and at 8 nodes as the
    // exhaustive search.
    std::mt19937 gen(2024u);
    for (const int n : {kLeastNodes, kMostNodes}) {
        const int brains = n == kLeastNodes ? 3000 : 300;
        for (int b = 0; b < brains; ++b) {
            CBrain fast = RandomlyWired(gen, n);
            CBrain slow = fast;
            CBrain exhaustive = fast;
            EXPECT_EQ(fast.Prune(), [&] {
                int removed = 0;
                for (int j = kInputNodes; j < n; ++j) {
                    removed += OneLinkAtATimePrune(slow.m_nodes[j]);
                    if (n == kLeastNodes) {
                        ReferencePrune(exhaustive.m_nodes[j]);
                    }
                }
                return removed;
            }()) << n << " nodes, brain " << b;
            for (int j = kInputNodes; j < n; ++j) {
                ASSERT_EQ(Surviving(fast.m_nodes[j]), Surviving(slow.m_nodes[j])) << n << " nodes, brain " << b << ", node " << j;
                if (n == kLeastNodes) {
                    ASSERT_EQ(Surviving(fast.m_nodes[j]), Surviving(exhaustive.m_nodes[j])) << "brain " << b << ", node " << j;
                }
            }
        }
    }
}

TEST(PruneEquivalence, SearchAndTableAgreeOnLargeNodes)
{
    // Too large for the exhaustive search: the two exact methods check each other.
    std::mt19937 gen(99u);
    std::uniform_int_distribution<int> full(-32768, 32767);
    std::uniform_int_distribution<int> small(-40, 40);
    const int saved = LinkSearchBudget();
    for (int i = 0; i < 300; ++i) {
        BrainNode node;
        node.ConnectFromAll(32);
        for (int k = 0; k < 32; ++k) {
            node.links[k].weight = static_cast<std::int16_t>(i % 3 == 0 ? small(gen) * 97 : full(gen));
        }
        node.threshold = static_cast<std::int16_t>(i % 2 ? full(gen) : small(gen));
        BrainNode table = node;
        node.PruneNode();
        SetLinkSearchBudget(0);
        table.PruneNode();
        SetLinkSearchBudget(saved);
        ASSERT_EQ(Surviving(node), Surviving(table)) << "node " << i;
    }
}

TEST(PruneEquivalence, NoSubsetHitsANarrowGap)
{
    // Only even sums exist, and the threshold is odd: a link of weight 1 can
    // never tip it, while a link of weight 2 can.
    BrainNode node;
    node.ConnectFromAll(20);
    for (int k = 0; k < 19; ++k) {
        node.links[k].weight = static_cast<std::int16_t>(2 * (k + 1) * (k % 2 ? 1 : -1));
    }
    node.links[19].weight = 1;
    node.threshold = 11;
    BrainNode reference = node;
    EXPECT_FALSE(node.IsLinkRelevant(19));
    node.links[19].weight = 2;
    EXPECT_TRUE(node.IsLinkRelevant(19));
    reference.links[19].weight = 1;
    EXPECT_EQ(reference.PruneNode(), 1);
    EXPECT_EQ(reference.linkCount, 19);
}

TEST(PruneEquivalence, ThreadsPruneAtOnceEachWithItsOwnBudgetAndTable)
{
    // Half the threads decide by the table alone, half by the search: each
    // thread's budget and table are its own, so every one still agrees with
    // the reference while the others run.
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) {
        threads.emplace_back([t] { ExpectSameAsReference(t % 2 == 0 ? 0 : LinkSearchBudget(), 4242u + t, 4000); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}
