// The brain's cycle against the plainest evaluation there is: every node's
// sum from its links one by one, then every output. Brains wired from random
// genomes at 8 and 32 nodes, brains whose links were edited by hand (sources
// out of range, negative or repeated, counts that are no multiple of eight,
// the extreme weights), every size up to 64 and one above, and sums at and
// around the thresholds; both ways of summing (plain and, where the
// processor has it, eight links at a time) and the one Cycle chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "animat/animat.h"
#include "animat/brain.h"
#include "animat/brain_sums.h"
#include "animat_fixture.h"
#include "glidon/fixed_width.h"

namespace {

// The cycle as written down first: sums from the outputs as they stand, then
// the outputs; the count of set nodes after it.
int PlainestCycle(CBrain& brain)
{
    const int size = static_cast<int>(brain.m_nodes.size());
    const int first = std::max(0, static_cast<int>(brain.m_inputCount));
    const int last = std::clamp(static_cast<int>(brain.m_nodeCount), 0, size);
    for (int i = first; i < last; ++i) {
        BrainNode& node = brain.m_nodes[i];
        std::int32_t sum = 0;
        for (int k = 0; k < node.linkCount; ++k) {
            const int source = static_cast<std::uint16_t>(node.links[k].source);
            if (source < size && brain.m_nodes[source].output != 0) {
                sum = WrapAdd32(sum, node.links[k].weight);
            }
        }
        node.sum = sum;
    }
    for (int i = first; i < last; ++i) {
        brain.m_nodes[i].output = brain.m_nodes[i].sum > brain.m_nodes[i].threshold ? 1 : 0;
    }
    int set = 0;
    for (const BrainNode& node : brain.m_nodes) {
        set += node.output != 0 ? 1 : 0;
    }
    return set;
}

// Whether two brains hold the same sums and outputs, node by node.
::testing::AssertionResult SameActivity(const CBrain& a, const CBrain& b)
{
    if (a.m_nodes.size() != b.m_nodes.size()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (std::size_t i = 0; i < a.m_nodes.size(); ++i) {
        if (a.m_nodes[i].sum != b.m_nodes[i].sum || a.m_nodes[i].output != b.m_nodes[i].output) {
            return ::testing::AssertionFailure() << "node " << i << ": sum " << a.m_nodes[i].sum << " output "
                                                 << a.m_nodes[i].output << ", expected sum " << b.m_nodes[i].sum
                                                 << " output " << b.m_nodes[i].output;
        }
    }
    return ::testing::AssertionSuccess();
}

// The ways of summing to check: the one Cycle takes, the plain one, and the
// wide one where this processor has it.
std::vector<brain_sums::CycleNodes> Ways()
{
    std::vector<brain_sums::CycleNodes> ways{&brain_sums::CyclePlain};
    if (brain_sums::Wide() != nullptr) {
        ways.push_back(brain_sums::Wide());
    }
    return ways;
}

// One cycle of `brain` by Cycle and by every way of summing, each on its own
// copy, against the plainest cycle; the brain is left cycled.
void CheckCycle(CBrain& brain, std::mt19937& gen)
{
    // Inputs and any other node's output set at random first.
    for (BrainNode& node : brain.m_nodes) {
        if (gen() % 3 == 0) {
            node.output = static_cast<std::int16_t>(gen() % 2);
        }
    }
    CBrain expected = brain;
    const int expectedSet = PlainestCycle(expected);
    const int size = static_cast<int>(brain.m_nodes.size());
    if (size <= 64) {
        const int first = std::max(0, static_cast<int>(brain.m_inputCount));
        const int last = std::clamp(static_cast<int>(brain.m_nodeCount), 0, size);
        std::uint64_t active = 0;
        for (int i = 0; i < size; ++i) {
            active |= static_cast<std::uint64_t>(brain.m_nodes[i].output != 0) << i;
        }
        for (brain_sums::CycleNodes way : Ways()) {
            CBrain copy = brain;
            const int set = first < last ? way(copy.m_nodes.data(), first, last, active) : 0;
            int cycledSet = 0;
            for (int i = first; i < last; ++i) {
                cycledSet += expected.m_nodes[i].output != 0 ? 1 : 0;
            }
            EXPECT_EQ(set, cycledSet);
            EXPECT_TRUE(SameActivity(copy, expected));
        }
    }
    EXPECT_EQ(brain.Cycle(), expectedSet);
    EXPECT_TRUE(SameActivity(brain, expected));
}

class BrainSums : public AnimatWorld {};

TEST_F(BrainSums, BrainsFromRandomGenomesCycleAsThePlainestEvaluation)
{
    std::mt19937 gen(21);
    for (int nodes : {8, 32}) {
        animatParams.nodeCount = static_cast<std::int16_t>(nodes);
        const int brains = nodes == 8 ? 1500 : 200;
        for (int b = 0; b < brains; ++b) {
            auto animat = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
            ASSERT_TRUE(animat->IsBuilt());
            for (int cycle = 0; cycle < 12; ++cycle) {
                CheckCycle(animat->m_brain, gen);
            }
        }
    }
}

TEST_F(BrainSums, BrainsEditedByHandCycleAsThePlainestEvaluation)
{
    std::mt19937 gen(2021);
    for (int trial = 0; trial < 3000; ++trial) {
        const int size = 1 + static_cast<int>(gen() % 65); // 1 .. 65 nodes
        CBrain brain;
        const int inputs = static_cast<int>(gen() % 6) - 1; // sometimes none, or a negative count
        brain.Build(static_cast<std::int16_t>(size), static_cast<std::int16_t>(inputs), 1);
        if (gen() % 8 == 0) {
            // A count that says fewer nodes than the array holds.
            brain.m_nodeCount = static_cast<std::int16_t>(gen() % (size + 1));
        }
        for (BrainNode& node : brain.m_nodes) {
            const int count = static_cast<int>(gen() % 41);
            node.links.assign(static_cast<std::size_t>(count + static_cast<int>(gen() % 3)), BrainLink{});
            node.linkCount = static_cast<std::int16_t>(count);
            for (int k = 0; k < count; ++k) {
                BrainLink& link = node.links[static_cast<std::size_t>(k)];
                switch (gen() % 8) {
                case 0: // past the brain, or past any small brain
                    link.source = static_cast<std::int16_t>(size + static_cast<int>(gen() % 70));
                    break;
                case 1: // negative
                    link.source = static_cast<std::int16_t>(-1 - static_cast<int>(gen() % 40000 % 32768));
                    break;
                default: // within, repeats allowed
                    link.source = static_cast<std::int16_t>(gen() % static_cast<unsigned>(size));
                }
                switch (gen() % 6) {
                case 0:
                    link.weight = -32768;
                    break;
                case 1:
                    link.weight = 32767;
                    break;
                default:
                    link.weight = static_cast<std::int16_t>(static_cast<int>(gen() % 65536) - 32768);
                }
            }
            node.threshold = static_cast<std::int16_t>(static_cast<int>(gen() % 65536) - 32768);
        }
        for (int cycle = 0; cycle < 4; ++cycle) {
            CheckCycle(brain, gen);
        }
    }
}

TEST_F(BrainSums, SumsAtTheThresholdStayUnset)
{
    // Node 4 of an 8-node brain sums its set sources; the threshold is put
    // just below, at and just above that sum, at the extremes too.
    std::mt19937 gen(7);
    for (int trial = 0; trial < 400; ++trial) {
        CBrain brain;
        brain.Build(8, 4, 4);
        BrainNode& node = brain.m_nodes[4];
        node.ConnectFromAll(8);
        std::int32_t sum = 0;
        for (int k = 0; k < 8; ++k) {
            node.links[k].weight = static_cast<std::int16_t>(static_cast<int>(gen() % 400) - 200);
            brain.m_nodes[k].output = static_cast<std::int16_t>(gen() % 2);
            sum += brain.m_nodes[k].output != 0 ? node.links[k].weight : 0;
        }
        for (int offset : {-1, 0, 1}) {
            CBrain copy = brain;
            copy.m_nodes[4].threshold = static_cast<std::int16_t>(sum + offset);
            copy.Cycle();
            EXPECT_EQ(copy.m_nodes[4].sum, sum);
            EXPECT_EQ(copy.m_nodes[4].output, offset < 0 ? 1 : 0) << "sum " << sum << " threshold " << sum + offset;
        }
    }
    // The largest and smallest sums a full 64-node brain's node can reach,
    // against the thresholds' extremes.
    CBrain brain;
    brain.Build(64, 4, 4);
    for (BrainNode& node : brain.m_nodes) {
        node.output = 1;
    }
    brain.m_nodes[10].ConnectFromAll(64);
    brain.m_nodes[11].ConnectFromAll(64);
    for (int k = 0; k < 64; ++k) {
        brain.m_nodes[10].links[k].weight = 32767;
        brain.m_nodes[11].links[k].weight = -32768;
    }
    brain.m_nodes[10].threshold = 32767;
    brain.m_nodes[11].threshold = -32768;
    brain.Cycle();
    EXPECT_EQ(brain.m_nodes[10].sum, 64 * 32767);
    EXPECT_EQ(brain.m_nodes[10].output, 1);
    EXPECT_EQ(brain.m_nodes[11].sum, 64 * -32768);
    EXPECT_EQ(brain.m_nodes[11].output, 0);
}

TEST_F(BrainSums, EverySourceBitIsReadFromItsOwnNode)
{
    // One link at a time from each position of a 64-node brain, the only
    // set node; sources 31, 32 and 63 sit at the edges of the halves the
    // wide way reads.
    for (int source = 0; source < 64; ++source) {
        CBrain brain;
        brain.Build(64, 0, 1);
        brain.m_nodes[static_cast<std::size_t>(source)].output = 1;
        for (int target = 0; target < 64; ++target) {
            BrainNode& node = brain.m_nodes[static_cast<std::size_t>(target)];
            node.threshold = 0;
            for (int s = 0; s < 64; ++s) {
                node.AddLink(static_cast<std::int16_t>(s), static_cast<std::int16_t>(s == source ? 1 : -1 - s));
            }
        }
        CBrain expected = brain;
        PlainestCycle(expected);
        EXPECT_EQ(brain.Cycle(), 64);
        EXPECT_TRUE(SameActivity(brain, expected)) << "source " << source;
    }
}

} // namespace
