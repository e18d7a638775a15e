// The cores the process may use are those of its affinity mask.
#include <gtest/gtest.h>

#include <thread>

#include "base/usable_cores.h"

#if defined(__linux__)
#include <sched.h>

TEST(UsableCoresTest, FollowsTheAffinityMask)
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    EXPECT_EQ(UsableCores(), CPU_COUNT(&mine));
    int first = 0;
    while (!CPU_ISSET(first, &mine)) {
        ++first;
    }
    // A thread of its own, bound to one core, finds one.
    int seen = 0;
    std::thread bound([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) {
            seen = UsableCores();
        }
    });
    bound.join();
    EXPECT_EQ(seen, 1);
}
#endif

TEST(UsableCoresTest, AtLeastOne)
{
    EXPECT_GE(UsableCores(), 1);
}
