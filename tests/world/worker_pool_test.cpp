// The cycle's thread pool: every piece of every loop runs exactly once, on
// whatever threads turn up, also when loops of different sizes follow one
// another quickly and workers come late to a loop that is already over.
#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "world/worker_pool.h"

namespace {

TEST(WorkerPoolTest, EveryItemOfEveryLoopRunsOnce)
{
    for (int threads : {2, 3, 8}) {
        WorkerPool pool(threads);
        ASSERT_EQ(pool.Threads(), threads);
        std::vector<int> seen(500, 0);
        for (int loop = 0; loop < 4000; loop++) {
            const int count = 1 + (loop * 37) % 300;
            const int grain = 1 + loop % 7;
            std::atomic<int> bad{0};
            auto body = [&](int begin, int end, int worker) {
                if (begin < 0 || end > count || begin >= end || worker < 0 || worker >= threads) {
                    bad++;
                    return;
                }
                for (int i = begin; i < end; i++) {
                    seen[static_cast<std::size_t>(i)] += 1;
                }
            };
            pool.ParallelFor(count, grain, body);
            ASSERT_EQ(bad.load(), 0) << "loop " << loop;
            for (int i = 0; i < count; i++) {
                ASSERT_EQ(seen[static_cast<std::size_t>(i)], 1) << "loop " << loop << ", item " << i;
                seen[static_cast<std::size_t>(i)] = 0;
            }
        }
    }
}

TEST(WorkerPoolTest, ASingleThreadRunsOnTheCaller)
{
    WorkerPool pool(1);
    int calls = 0;
    auto body = [&](int begin, int end, int worker) {
        EXPECT_EQ(begin, 0);
        EXPECT_EQ(end, 10);
        EXPECT_EQ(worker, 0);
        calls++;
    };
    pool.ParallelFor(10, 3, body);
    EXPECT_EQ(calls, 1);
}

} // namespace
