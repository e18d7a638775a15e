// A large population is built in bulk, its brains wired on all cores; it
// must be the population built one member at a time, bit for bit, with the
// generator and the identity counter where one by one leaves them.
#include <cstdio>
#include <vector>

#include "animat/animat.h"
#include "common/counting_allocator.h"
#include "glidon/random.h"
#include "io/archive.h"
#include "io/serialize.h"
#include "world/fast_cycle.h"
#include "world/quorvel_doc.h"
#include "world_fixture.h"

namespace {

struct Built {
    std::vector<unsigned char> saved;
    std::vector<int> links;
    std::uint32_t random = 0;
    std::int32_t nextId = 0;
    int count = 0;
    friend bool operator==(const Built&, const Built&) = default;
};

Built Print(CQuorvelDoc& doc)
{
    Built b;
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    {
        CArchive ar(file, CArchive::store);
        Serialize(ar, doc);
    }
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        b.saved.push_back(static_cast<unsigned char>(c));
    }
    std::fclose(file);
    for (int i = 0; i < doc.m_count; i++) {
        for (const BrainNode& node : doc.m_animats[i]->m_brain.m_nodes) {
            b.links.push_back(node.linkCount);
            for (int k = 0; k < node.linkCount; k++) {
                b.links.push_back(node.links[k].source * 65536 + node.links[k].weight);
            }
        }
    }
    b.random = doc.m_random.state;
    b.nextId = doc.m_nextId;
    b.count = doc.m_count;
    return b;
}

// threads < 0: one member at a time, as growing by one always builds.
Built Build(int members, int nodes, int threads)
{
    CQuorvelDoc doc;
    doc.m_random.state = 99;
    doc.m_nextId = 5;
    doc.m_animatParams.nodeCount = static_cast<std::int16_t>(nodes);
    if (threads < 0) {
        for (int n = 1; n <= members; n++) {
            EXPECT_TRUE(doc.SetPopulation(n));
        }
    } else {
        doc.SetCycleThreads(threads);
        EXPECT_TRUE(doc.SetPopulation(members));
    }
    return Print(doc);
}

TEST(BulkBuildingTest, GivesThePopulationBuiltOneByOne)
{
    for (const auto& [members, nodes] : {std::pair{1000, 8}, std::pair{300, 20}, std::pair{70, 32}}) {
        const Built oneByOne = Build(members, nodes, -1);
        ASSERT_EQ(oneByOne.count, members);
        for (int threads : {1, 3, 0}) {
            EXPECT_TRUE(Build(members, nodes, threads) == oneByOne)
                << members << " members of " << nodes << " nodes on " << threads << " threads";
        }
    }
}

// A population grown in bulk from one that already has members keeps them
// and adds the new ones after them.
TEST(BulkBuildingTest, GrowsAPopulationThatHasMembers)
{
    CQuorvelDoc bulk;
    bulk.m_random.state = 3;
    bulk.SetPopulation(10);
    bulk.SetPopulation(400);
    const Built grown = Print(bulk);
    CQuorvelDoc single;
    single.m_random.state = 3;
    for (int n = 10; n <= 400; n++) {
        single.SetPopulation(n);
    }
    EXPECT_TRUE(Print(single) == grown);
}

// Running out of memory part way through a bulk build keeps the members
// made so far, every one whole, and leaves the generator where building one
// by one would have: after the draws of the last member made, or of the one
// that could not be finished.
TEST(BulkBuildingTest, RunningOutOfMemoryKeepsTheMembersMade)
{
    constexpr int kMembers = 100;
    std::vector<std::uint32_t> stateAfter;
    {
        CQuorvelDoc probe;
        probe.m_random.state = 21;
        stateAfter.push_back(probe.m_random.state);
        for (int n = 1; n <= kMembers; n++) {
            probe.SetPopulation(n);
            stateAfter.push_back(probe.m_random.state);
        }
    }
    for (long budget : {0L, 1L, 2L, 5L, 17L, 60L, 150L, 400L, 650L}) {
        CQuorvelDoc world;
        world.m_random.state = 21;
        world.SetCycleThreads(1);
        world.Workers();
        bool grown = true;
        {
            MemoryBudget limited(budget);
            grown = world.SetPopulation(kMembers);
        }
        ASSERT_FALSE(grown) << budget;
        ASSERT_LT(world.m_count, kMembers) << budget;
        EXPECT_EQ(world.m_animats.size(), static_cast<std::size_t>(world.m_count)) << budget;
        for (int i = 0; i < world.m_count; i++) {
            EXPECT_TRUE(world.m_animats[i]->IsBuilt()) << budget;
            EXPECT_EQ(world.m_animats[i]->m_generation, 1.0) << budget;
        }
        const std::uint32_t state = world.m_random.state;
        const auto c = static_cast<std::size_t>(world.m_count);
        EXPECT_TRUE(state == stateAfter[c] || state == stateAfter[c + 1]) << budget;
        EXPECT_TRUE(world.SetPopulation(kMembers));
        world.RunCycle();
    }
}

} // namespace
