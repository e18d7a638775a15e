/*
 * Exercises the threshold network of an animat, first single nodes with their link lists, then
 * whole brains. A node owns an array of links of which the first linkCount entries are live;
 * removing or pruning a link moves the last live one into the gap and leaves the array's size
 * alone, so link order carries no meaning and Links compares brains by (target, source). A brain
 * keeps inputs, hidden nodes and outputs in one array, in that order. The brain tests build it,
 * wire it, in places prune it, and run Cycle, which computes new outputs from those of the cycle
 * before.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "animat/brain.h"

namespace {

// Every link of a brain as (target, source) -> weight.
std::map<std::pair<int, int>, int> Links(const CBrain& brain)
{
    // Reads up to linkCount, not links.size(): entries past the count are leftovers of removed
    // links.
    std::map<std::pair<int, int>, int> links;
    for (int j = 0; j < static_cast<int>(brain.m_nodes.size()); ++j) {
        const BrainNode& node = brain.m_nodes[j];
        for (int k = 0; k < node.linkCount; ++k) {
            links[{j, node.links[k].source}] = node.links[k].weight;
        }
    }
    return links;
}

// Position k starts with source k, so a test can still tell by its source which weight a link was
// given after links have moved. ConnectFromAll has to run first, as it creates the links whose
// weights are then set.
BrainNode NodeWithWeights(std::int16_t threshold, std::initializer_list<std::int16_t> weights)
{
    BrainNode node;
    node.threshold = threshold;
    node.ConnectFromAll(static_cast<std::int16_t>(weights.size()));
    int k = 0;
    for (std::int16_t w : weights) {
        node.SetLinkWeight(k++, w);
    }
    return node;
}

} // namespace

TEST(BrainNode, FreshNodeHasThreshold4096AndNoLinks)
{
    const BrainNode node;
    EXPECT_EQ(node.sum, 0);
    EXPECT_EQ(node.output, 0);
    EXPECT_EQ(node.threshold, 4096);
    EXPECT_EQ(node.linkCount, 0);
}

// kept says whether the output differs between a silent source (sum 0) and an active one (sum
// equal to weight), where a node fires on a sum strictly above its threshold.
struct KeepCase {
    std::int16_t threshold;
    std::int16_t weight;
    bool kept;
};

class SingleLinkPrune : public ::testing::TestWithParam<KeepCase> {};

// PruneNode returns the number of links it dropped, so a kept link shows as 0 dropped and a count
// of 1.
TEST_P(SingleLinkPrune, KeepsTheLinkExactlyWhenItChangesTheOutput)
{
    const KeepCase c = GetParam();
    BrainNode node = NodeWithWeights(c.threshold, {c.weight});
    EXPECT_EQ(node.PruneNode(), c.kept ? 0 : 1);
    EXPECT_EQ(node.linkCount, c.kept ? 1 : 0);
}

// At threshold -10 the bare sum 0 already fires: weights -20 and -10 silence the node and stay, -9
// leaves it firing and goes. Weights equal to the threshold pin the strict comparison up to the
// ends of the 16-bit range: 32767 is not above 32767, so that link goes.
INSTANTIATE_TEST_SUITE_P(ThresholdsAndWeights, SingleLinkPrune,
                         ::testing::Values(KeepCase{4096, 5000, true}, KeepCase{4096, 3000, false},
                                           KeepCase{4096, 4096, false}, KeepCase{4096, 4097, true},
                                           KeepCase{-10, -20, true}, KeepCase{-10, 5, false},
                                           KeepCase{-10, -10, true}, KeepCase{-10, -9, false},
                                           KeepCase{0, 1, true}, KeepCase{0, -1, false},
                                           KeepCase{-1, -1, true}, KeepCase{-1, 1, false},
                                           KeepCase{0, 0, false}, KeepCase{-32768, -32768, true},
                                           KeepCase{32767, 32767, false},
                                           KeepCase{-32768, 32767, false}));

TEST(BrainNode, LinkMattersOnlyTogetherWithOthers)
{
    // 3000 alone or 2000 alone stays below 4096, together they fire: both stay.
    BrainNode node = NodeWithWeights(4096, {3000, 2000});
    EXPECT_EQ(node.PruneNode(), 0);
    EXPECT_EQ(node.linkCount, 2);
    // 100 can never tip the sum: 0, 3000 and 3100 all stay below 4096.
    BrainNode small = NodeWithWeights(4096, {3000, 100});
    // Without the 100, the 3000 cannot reach the threshold either, so both links go.
    EXPECT_EQ(small.PruneNode(), 2);
}

TEST(BrainNode, PruneMovesTheLastLinkIntoEachGap)
{
    // Links 0 and 2 go; the last one (5000) moves to position 0 and is examined
    // there, then the former position 3 (5001) moves to position 2... in order.
    BrainNode node = NodeWithWeights(4096, {0, 5000, 10, 5001});
    EXPECT_EQ(node.PruneNode(), 2);
    ASSERT_EQ(node.linkCount, 2);
    // Weight 0 at position 0 goes and source 3 (weight 5001) takes its place and stays. Weight 10
    // at position 2 is by then the last link, so dropping it moves nothing.
    EXPECT_EQ(node.links[0].source, 3);
    EXPECT_EQ(node.links[1].source, 1);
    EXPECT_EQ(node.links.size(), 4u);
}

TEST(BrainNode, RemoveLinkMovesTheLastIntoTheGapAndKeepsTheArray)
{
    BrainNode node = NodeWithWeights(0, {1, 2, 3});
    EXPECT_TRUE(node.RemoveLink(2)); // the last: only the count drops
    EXPECT_EQ(node.linkCount, 2);
    EXPECT_EQ(node.links[0].weight, 1);
    EXPECT_EQ(node.links[1].weight, 2);
    EXPECT_TRUE(node.RemoveLink(0));
    EXPECT_EQ(node.linkCount, 1);
    EXPECT_EQ(node.links[0].weight, 2);
    EXPECT_EQ(node.links[0].source, 1);
    // Three slots remain for one live link, so index 1 below is still inside the array; it is
    // refused because the bound is linkCount.
    EXPECT_EQ(node.links.size(), 3u);
    EXPECT_FALSE(node.RemoveLink(-1));
    EXPECT_FALSE(node.RemoveLink(1)); // beyond the links: refused
    EXPECT_EQ(node.linkCount, 1);
}

// FindLink answers -1 for an unknown source, and SetLinkWeight and RemoveLink refuse -1 by
// returning false. A caller may therefore chain them without checking the index in between.
TEST(BrainNode, MissingLinkPassesSilentlyThroughFindAndSet)
{
    BrainNode node;
    EXPECT_EQ(node.FindLink(0), -1);
    EXPECT_FALSE(node.SetLinkWeight(node.FindLink(0), 7));
    EXPECT_FALSE(node.RemoveLink(node.FindLink(0)));
    EXPECT_EQ(node.linkCount, 0);

    BrainNode wired = NodeWithWeights(0, {5, 6});
    EXPECT_EQ(wired.FindLink(1), 1);
    EXPECT_EQ(wired.FindLink(2), -1);
    EXPECT_FALSE(wired.SetLinkWeight(-1, 9));
    EXPECT_EQ(wired.links[0].weight, 5);
    EXPECT_EQ(wired.links[1].weight, 6);
}

// AddLink returns how many links it added: 1 for a new source, 0 when the source was already
// linked and its weight was replaced. Links depends on one link per source, since a second would
// overwrite the first in its map.
TEST(BrainNode, AddLinkAppendsOrSetsTheExistingWeight)
{
    BrainNode node;
    EXPECT_EQ(node.AddLink(3, 10), 1);
    EXPECT_EQ(node.AddLink(1, 20), 1);
    EXPECT_EQ(node.AddLink(3, 30), 0);
    ASSERT_EQ(node.linkCount, 2);
    EXPECT_EQ(node.links[0].source, 3);
    EXPECT_EQ(node.links[0].weight, 30);
    EXPECT_EQ(node.links[1].source, 1);
    EXPECT_EQ(node.links[1].weight, 20);
    // After a removal the array is longer than the count; adding still appends
    // right after the last link.
    node.RemoveLink(0);
    EXPECT_EQ(node.AddLink(7, 70), 1);
    ASSERT_EQ(node.linkCount, 2);
    EXPECT_EQ(node.links[0].source, 1);
    EXPECT_EQ(node.links[1].source, 7);
}

// The first argument is the total; hidden nodes are what the inputs and outputs leave over, here
// 10 - 4 - 4 = 2. That puts hidden nodes at index 4 and outputs at 6. Building with zeros empties
// a brain that had nodes.
TEST(Brain, BuildSetsCountsAndFreshNodes)
{
    CBrain brain;
    EXPECT_EQ(brain.Build(10, 4, 4), 10);
    EXPECT_EQ(brain.m_nodeCount, 10);
    EXPECT_EQ(brain.m_inputCount, 4);
    EXPECT_EQ(brain.m_hiddenCount, 2);
    EXPECT_EQ(brain.m_outputCount, 4);
    ASSERT_EQ(brain.m_nodes.size(), 10u);
    EXPECT_EQ(brain.HiddenNodes(), &brain.m_nodes[4]);
    EXPECT_EQ(brain.OutputNodes(), &brain.m_nodes[6]);
    EXPECT_EQ(brain.Build(0, 0, 0), 0);
    EXPECT_FALSE(brain.HasNodes());
}

// Each non-input node also gets a link from itself, hence 9 links and not 8. Weights start at 0,
// so this wiring alone leaves every sum at 0.
TEST(Brain, ConnectAllWiresEveryNonInputFromEveryNode)
{
    CBrain brain;
    brain.Build(9, 4, 4);
    ASSERT_TRUE(brain.ConnectAll());
    for (int j = 0; j < 9; ++j) {
        const BrainNode& node = brain.m_nodes[j];
        ASSERT_EQ(node.linkCount, j < 4 ? 0 : 9);
        for (int k = 0; k < node.linkCount; ++k) {
            EXPECT_EQ(node.links[k].source, k);
            EXPECT_EQ(node.links[k].weight, 0);
        }
    }
    brain.DisconnectAll();
    // Disconnecting resets the counts and keeps the arrays at their size.
    for (int j = 4; j < 9; ++j) {
        EXPECT_EQ(brain.m_nodes[j].linkCount, 0);
        EXPECT_EQ(brain.m_nodes[j].links.size(), 9u);
    }
}

// A zero weight cannot change a sum, so all 9 links of the 5 non-input nodes go. Their sums are
// then 0, and 0 is above -1 but not above 0 or the default 4096.
TEST(Brain, AllZeroNodesLoseEveryLinkAndFireOnNegativeThresholds)
{
    CBrain brain;
    brain.Build(9, 4, 4);
    brain.ConnectAll();
    brain.m_nodes[4].threshold = -1;
    brain.m_nodes[5].threshold = 0;
    EXPECT_EQ(brain.Prune(), 5 * 9);
    for (const BrainNode& node : brain.m_nodes) {
        EXPECT_EQ(node.linkCount, 0);
    }
    brain.Cycle();
    EXPECT_EQ(brain.m_nodes[4].output, 1);
    EXPECT_EQ(brain.m_nodes[5].output, 0);
    EXPECT_EQ(brain.m_nodes[8].output, 0);
}

TEST(Brain, CycleIsSynchronousAndStrict)
{
    // Hidden node 4 reads input 0; output node 5 reads node 4; output node 6
    // reads input 1 directly.
    CBrain brain;
    brain.Build(9, 4, 4);
    brain.m_nodes[4].AddLink(0, 10);
    brain.m_nodes[4].threshold = 5;
    brain.m_nodes[5].AddLink(4, 10);
    brain.m_nodes[5].threshold = 5;
    brain.m_nodes[6].AddLink(1, 10);
    brain.m_nodes[6].threshold = 5;
    brain.m_nodes[7].AddLink(1, 5); // a sum equal to the threshold does not fire
    brain.m_nodes[7].threshold = 5;
    brain.m_nodes[0].output = 1;
    brain.m_nodes[1].output = 1;

    brain.Cycle();
    EXPECT_EQ(brain.m_nodes[4].output, 1);
    // Node 4 has fired in this same cycle, but node 5 still saw its earlier output 0. A signal
    // needs one cycle per link, so node 5 follows in the next one.
    EXPECT_EQ(brain.m_nodes[5].output, 0);
    EXPECT_EQ(brain.m_nodes[6].output, 1);
    EXPECT_EQ(brain.m_nodes[7].sum, 5);
    EXPECT_EQ(brain.m_nodes[7].output, 0);
    brain.Cycle();
    EXPECT_EQ(brain.m_nodes[5].sum, 10);
    EXPECT_EQ(brain.m_nodes[5].output, 1);
    // Inputs are never written by the brain.
    EXPECT_EQ(brain.m_nodes[0].output, 1);
    EXPECT_EQ(brain.m_nodes[2].output, 0);
}

// The sum must be wider than the 16-bit weights: -32768 - 32768 + 32767 = -32769. Cut to 16 bits
// it would wrap to 32767 and fire over the threshold of -32768. The self link adds nothing,
// because the node's output was 0 before the cycle.
TEST(Brain, CycleSumsSignExtendedWeightsOfActiveSources)
{
    CBrain brain;
    brain.Build(8, 4, 4);
    BrainNode& node = brain.m_nodes[4];
    node.AddLink(0, -32768);
    node.AddLink(1, -32768);
    node.AddLink(2, 32767);
    node.AddLink(4, 100); // itself, inactive so far
    node.threshold = -32768;
    brain.m_nodes[0].output = 1;
    brain.m_nodes[1].output = 1;
    brain.m_nodes[2].output = 1;
    brain.Cycle();
    EXPECT_EQ(node.sum, -32769);
    EXPECT_EQ(node.output, 0);
}

// Unlike Cycle, which leaves input outputs as they were set, this clears every node.
TEST(Brain, ClearActivityZeroesInputsToo)
{
    CBrain brain;
    brain.Build(8, 4, 4);
    for (BrainNode& node : brain.m_nodes) {
        node.sum = 7;
        node.output = 1;
    }
    brain.ClearActivity();
    for (const BrainNode& node : brain.m_nodes) {
        EXPECT_EQ(node.sum, 0);
        EXPECT_EQ(node.output, 0);
    }
}

namespace {

// Gives the non-input nodes values that depend on the seed, so two seeds yield brains that can be
// told apart. Sums and outputs are plain markers, not the result of a cycle.
void WireSample(CBrain& brain, int seed)
{
    brain.ConnectAll();
    for (int j = brain.m_inputCount; j < brain.m_nodeCount; ++j) {
        BrainNode& node = brain.m_nodes[j];
        node.threshold = static_cast<std::int16_t>(seed * 31 + j);
        node.sum = seed + j;
        node.output = static_cast<std::int16_t>((seed + j) & 1);
        for (int k = 0; k < node.linkCount; ++k) {
            // Weights are 0 to 4000 in steps of 1000. Seed 3, node 4: source 0 gives 15 % 5 = 0
            // and is pruned, source 1 gives 22 % 5 = 2, so 2000.
            node.links[k].weight = static_cast<std::int16_t>(((seed + 3 * j + 7 * k) % 5) * 1000);
        }
        node.PruneNode(); // drops the zero weights, so link sets differ by seed
    }
}

} // namespace

// The target starts with 8 nodes and other links, so counts, array size and links all have to be
// replaced, not merged.
TEST(Brain, CopyFromBetweenDifferentCountsRebuilds)
{
    CBrain source;
    source.Build(10, 4, 4);
    WireSample(source, 3);
    CBrain copy;
    copy.Build(8, 4, 4);
    WireSample(copy, 1);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nodeCount, 10);
    EXPECT_EQ(copy.m_inputCount, 4);
    EXPECT_EQ(copy.m_hiddenCount, 2);
    EXPECT_EQ(copy.m_outputCount, 4);
    ASSERT_EQ(copy.m_nodes.size(), 10u);
    EXPECT_EQ(Links(copy), Links(source));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(copy.m_nodes[i].sum, source.m_nodes[i].sum);
        EXPECT_EQ(copy.m_nodes[i].threshold, source.m_nodes[i].threshold);
        EXPECT_EQ(copy.m_nodes[i].output, source.m_nodes[i].output);
    }
}

TEST(Brain, CopyFromBetweenEqualCountsKeepsTheNodeArray)
{
    CBrain source;
    source.Build(9, 4, 4);
    WireSample(source, 2);
    CBrain copy;
    copy.Build(9, 4, 4);
    WireSample(copy, 5);
    // Had both seeds produced the same links, the equality after the copy would prove nothing.
    ASSERT_NE(Links(copy), Links(source));
    // Taken before the copy: a reallocated node array would break pointers that others hold into
    // it.
    const BrainNode* nodes = copy.m_nodes.data();
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nodes.data(), nodes);
    EXPECT_EQ(Links(copy), Links(source));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(copy.m_nodes[i].sum, source.m_nodes[i].sum);
        EXPECT_EQ(copy.m_nodes[i].threshold, source.m_nodes[i].threshold);
        EXPECT_EQ(copy.m_nodes[i].output, source.m_nodes[i].output);
    }
    // A copy of itself changes nothing.
    const auto before = Links(copy);
    // A copy that cleared its target before reading the source would lose the links here.
    copy.CopyFrom(copy);
    EXPECT_EQ(Links(copy), before);
}

TEST(Brain, CopyFromAnEmptyBrainEmpties)
{
    CBrain source;
    CBrain copy;
    copy.Build(8, 4, 4);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nodeCount, 0);
    EXPECT_FALSE(copy.HasNodes());
}
