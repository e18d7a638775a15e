// A cycle allocates nothing: every allocation in this program goes through
// the counting operator new below, and the cycle is watched once it has
// warmed up. The same operator new can also run out of memory on purpose,
// for the population's out-of-memory paths.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "view/null_surface.h"
#include "world_fixture.h"

namespace {

bool g_counting = false;
long g_allocations = 0;
long g_budget = -1; // allocations left before memory runs out; -1 unlimited

void* CountedAllocation(std::size_t size)
{
    if (g_counting) {
        g_allocations++;
    }
    if (g_budget == 0) {
        throw std::bad_alloc();
    }
    if (g_budget > 0) {
        g_budget--;
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Counts the allocations made while it lives.
class AllocationCounter {
public:
    AllocationCounter()
    {
        g_allocations = 0;
        g_counting = true;
    }
    ~AllocationCounter() { g_counting = false; }
    long Count() const { return g_allocations; }
};

// Lets only so many allocations succeed while it lives.
class MemoryBudget {
public:
    explicit MemoryBudget(long allocations) { g_budget = allocations; }
    ~MemoryBudget() { g_budget = -1; }
};

} // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    const double generation = [&] {
        double most = 0.0;
        for (CAnimat* a : Members()) {
            most = std::max(most, a->m_generation);
        }
        return most;
    }();
    ASSERT_GT(generation, 1.0) << "no birth during the warm-up";
    AllocationCounter counter;
    for (int i = 0; i < 1000; i++) {
        doc.RunCycle();
    }
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(CycleAllocationTest, TheIdleTimeStepWithoutASurfaceAllocatesNothing)
{
    Populate(25);
    doc.m_paused = 0;
    NullSurface surface;
    for (int i = 0; i < 300; i++) {
        doc.Advance(surface);
    }
    AllocationCounter counter;
    for (int i = 0; i < 1000; i++) {
        doc.Advance(surface);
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
        EXPECT_EQ(world.m_animats == nullptr, world.m_count == 0) << budget;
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
    ASSERT_TRUE(doc.OnSaveDocument(path, error)) << error;
    for (long budget : {0L, 1L, 3L, 10L, 40L, 100L, 200L, 1000L}) {
        CQuorvelDoc world;
        bool loaded = true;
        {
            MemoryBudget limited(budget);
            loaded = world.OnOpenDocument(path, error);
        }
        // Either the members made are loaded, or the load failed and left
        // the world empty; both leave a world the cycle can run.
        EXPECT_EQ(world.m_animats == nullptr, world.m_count == 0) << budget;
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
