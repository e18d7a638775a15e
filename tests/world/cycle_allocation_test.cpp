// A cycle allocates nothing: every allocation of this test program is
// counted, and the cycle is watched once it has warmed up. The same counter
// can also run out of memory on purpose, for the population's out-of-memory
// paths.
#include <cstdio>
#include <new>

#include "common/counting_allocator.h"
#include "base/null_surface.h"
#include "world/fast_cycle.h"
#include "world_fixture.h"
#include "io/document_files.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

// Runs the world until deaths, replacements and (with intercourse) births
// have all happened once, so every buffer the cycle uses has its size.
void WarmUp(CQuorvelDoc& doc, int cycles)
{
    for (int i = 0; i < cycles; i++) {
        doc.RunCycle();
    }
}

// Kills a few members so the next cycles replace them.
void KillSome(CQuorvelDoc& doc)
{
    for (int i = 0; i < doc.m_count; i += 4) {
        doc.m_animats[i]->m_energy = 0.0;
    }
}

} // namespace

using CycleAllocationTest = WorldTest;

TEST_F(CycleAllocationTest, TheCounterSeesAllocations)
{
    AllocationCounter counter;
    std::vector<int>* v = new std::vector<int>(10);
    delete v;
    EXPECT_EQ(counter.Count(), 2);
}

TEST_F(CycleAllocationTest, ACycleWithoutBirthsAllocatesNothing)
{
    Populate(25);
    AddHuman().m_thrust = 1;
    WarmUp(doc, 20);
    AllocationCounter counter;
    for (int i = 0; i < 200; i++) {
        doc.RunCycle();
    }
    const long allocations = counter.Count();
    for (CAnimat* a : Members()) {
        ASSERT_EQ(a->m_generation, 1.0) << "a birth happened; the case needs a quieter start";
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(CycleAllocationTest, ACycleWithReplacementsAllocatesNothing)
{
    Populate(25);
    AddHuman().m_thrust = 1;
    KillSome(doc);
    WarmUp(doc, 300);
    KillSome(doc);
    AllocationCounter counter;
    for (int i = 0; i < 2000; i++) {
        doc.RunCycle();
    }
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(CycleAllocationTest, ACycleWithBirthsOnContactAllocatesNothing)
{
    Populate(60);
    doc.m_intercourse = 1;
    doc.m_animatParams.breedingAge = 0;
    WarmUp(doc, 300);
    double generation = 0.0;
    for (int i = 0; i < doc.m_count; i++) {
        generation = std::max(generation, doc.m_animats[i]->m_generation);
    }
    ASSERT_GT(generation, 1.0) << "no birth during the warm-up";
    AllocationCounter counter;
    for (int i = 0; i < 1000; i++) {
        doc.RunCycle();
    }
    EXPECT_EQ(counter.Count(), 0);
}

// On several threads too: the fast cycle's pool, its sweep and its lists
// are made once, during the warm-up, and a cycle then allocates nothing,
// also with replacements and births on contact.
TEST_F(CycleAllocationTest, ACycleOnSeveralThreadsAllocatesNothing)
{
    for (int intercourse : {0, 1}) {
        for (int threads : {2, 3, 8}) {
            doc.m_random.state = 5;
            Populate(200);
            doc.m_intercourse = static_cast<std::int16_t>(intercourse);
            doc.m_animatParams.breedingAge = 0;
            doc.SetCycleThreads(threads);
            doc.SetParallelFrom(1);
            AddHuman().m_thrust = 1;
            KillSome(doc);
            WarmUp(doc, 50);
            KillSome(doc);
            AllocationCounter counter;
            for (int i = 0; i < 100; i++) {
                doc.RunCycle();
            }
            EXPECT_EQ(counter.Count(), 0) << threads << " threads, intercourse " << intercourse;
            doc.DeleteContents();
        }
    }
}

TEST_F(CycleAllocationTest, TheIdleTimeStepWithoutASurfaceAllocatesNothing)
{
    Populate(25);
    doc.m_paused = 0;
    NullSurface surface;
    WorldPicture picture(doc);
    for (int i = 0; i < 300; i++) {
        AdvanceAndDraw(picture, surface);
    }
    AllocationCounter counter;
    for (int i = 0; i < 1000; i++) {
        AdvanceAndDraw(picture, surface);
    }
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(CycleAllocationTest, SetPopulationWithTheCurrentCountAllocatesNothing)
{
    Populate(10);
    AllocationCounter counter;
    doc.SetPopulation(10);
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(CycleAllocationTest, AFailedArrayLeavesTheWorldAsItWas)
{
    Populate(4);
    const std::vector<CAnimat*> before = Members();
    bool grown = true;
    {
        MemoryBudget none(0);
        grown = doc.SetPopulation(8);
    }
    EXPECT_FALSE(grown);
    EXPECT_EQ(Members(), before);
}

// Running out part way through the members keeps those made so far, every
// one of them whole; an empty world keeps no array.
TEST_F(CycleAllocationTest, RunningOutOfMemoryWhileGrowingKeepsTheMembersMade)
{
    long perMember = 0;
    {
        AllocationCounter counter;
        CQuorvelDoc probe;
        probe.SetPopulation(1);
        perMember = counter.Count();
    }
    ASSERT_GT(perMember, 0);
    for (long budget = 1; budget <= 3 * perMember + 1; budget++) {
        CQuorvelDoc world;
        bool grown = true;
        {
            MemoryBudget limited(budget);
            grown = world.SetPopulation(10);
        }
        ASSERT_FALSE(grown) << budget;
        ASSERT_LE(world.m_count, 3) << budget;
        EXPECT_EQ(world.m_animats.size(), static_cast<std::size_t>(world.m_count)) << budget;
        for (int i = 0; i < world.m_count; i++) {
            EXPECT_TRUE(world.m_animats[i]->IsBuilt()) << budget;
        }
        // The world goes on from there.
        EXPECT_TRUE(world.SetPopulation(5));
        EXPECT_EQ(world.m_count, 5);
        world.RunCycle();
    }
}

TEST_F(CycleAllocationTest, RunningOutOfMemoryWhileLoadingStillGivesASoundWorld)
{
    Populate(5);
    std::string path = std::string(::testing::TempDir()) + "quorvel-oom.sim";
    std::string error;
    ASSERT_TRUE(OnSaveDocument(doc, path, error)) << error;
    for (long budget : {0L, 1L, 3L, 10L, 40L, 100L, 200L, 1000L}) {
        CQuorvelDoc world;
        bool loaded = true;
        {
            MemoryBudget limited(budget);
            loaded = OnOpenDocument(world, path, error);
        }
        // Either the members made are loaded, or the load failed and left
        // the world empty; both leave a world the cycle can run.
        EXPECT_EQ(world.m_animats.size(), static_cast<std::size_t>(world.m_count)) << budget;
        EXPECT_LE(world.m_count, 5) << budget;
        if (!loaded) {
            EXPECT_EQ(world.m_count, 0) << budget;
        }
        for (int i = 0; i < world.m_count; i++) {
            EXPECT_TRUE(world.m_animats[i]->IsBuilt()) << budget;
        }
        world.RunCycle();
    }
    std::remove(path.c_str());
}
