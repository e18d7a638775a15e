// The per-cycle path allocates nothing: every global allocation is counted
// while a counting scope is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "animat/link_relevance.h"
#include "common/counting_allocator.h"
#include "animat_fixture.h"


TEST_F(AnimatWorld, ThinkAndMoveAndSensePairAllocateNothing)
{
    animatParams.nodeCount = 16;
    std::vector<std::unique_ptr<CAnimat>> crowd;
    for (int i = 0; i < 60; ++i) {
        crowd.push_back(std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId));
        // Packed together so that pairs see, touch and may mate.
        crowd.back()->m_x *= 0.05;
        crowd.back()->m_y *= 0.05;
        crowd.back()->m_age = 20;
    }
    long allocations = 0;
    int contacts = 0;
    {
        AllocationCounter count;
        for (int cycle = 0; cycle < 20; ++cycle) {
            for (auto& member : crowd) {
                member->ThinkAndMove();
            }
            for (std::size_t j = 0; j < crowd.size(); ++j) {
                for (std::size_t k = 0; k < j; ++k) {
                    SensePair(*crowd[k], *crowd[j]);
                    contacts += crowd[j]->m_inputFlags[3];
                }
            }
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(contacts, 0);
}

TEST_F(AnimatWorld, BreedingAllocatesNothing)
{
    // Breeding happens inside the cycle: rewiring reuses the link arrays and
    // pruning decides in place, with the search and with the sum table alone.
    animatParams.nodeCount = 14;
    auto p1 = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
    auto p2 = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
    auto child = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
    const int saved = LinkSearchBudget();
    for (int budget : {saved, 0}) {
        SetLinkSearchBudget(budget);
        long allocations = 0;
        bool bred = true;
        {
            AllocationCounter count;
            for (int i = 0; i < 5; ++i) {
                bred = bred && child->Breed(random, *p1, *p2);
                bred = bred && p1->Breed(random, *p1, *child);
            }
            allocations = count.Count();
        }
        EXPECT_TRUE(bred);
        EXPECT_EQ(allocations, 0) << "budget " << budget;
    }
    SetLinkSearchBudget(saved);
}

TEST(CountingAllocator, SeesAnAllocation)
{
    AllocationCounter count;
    auto p = std::make_unique<int>(3);
    EXPECT_EQ(count.Count(), 1);
}
