/*
 * Feeds samples into a history of limited capacity and checks what its buckets hold after they
 * have been folded together. Buckets start one sampling interval wide, and when a new sample finds
 * no room, neighbours merge and the width doubles. The main test recomputes each bucket from a
 * formula of the cycle number, so nothing has to be recorded beside the history. The tests pass
 * the cycle itself as the row, which lets a bucket's row be compared directly with its last cycle.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "world/bucket_history.h"

namespace {

using History = BucketHistory<std::int64_t, 2>;

// A wobbling sequence with its extremes in odd places.
History::Values ValuesOf(std::int64_t cycle)
{
    // Both values depend on the cycle alone, so the checker can rebuild a sample exactly and
    // compare doubles with plain equality.
    const double a = std::sin(static_cast<double>(cycle) * 0.013) * 100.0 + static_cast<double>(cycle % 7);
    const double b = static_cast<double>((cycle * 7919) % 1009);
    return {a, b};
}

// Every bucket against the samples it covers, computed afresh.
void ExpectBucketsMatchSamples(const History& h, std::int64_t interval, std::int64_t lastCycle)
{
    const std::int64_t width = h.Width();
    std::int64_t expectedNumber = 1;
    for (const History::Bucket& bucket : h.Buckets()) {
        // Numbers without gaps hold only because the fold cases add a sample at each interval;
        // sparse samples would skip some.
        ASSERT_EQ(bucket.number, expectedNumber);
        expectedNumber++;
        // Bucket n covers cycles (n - 1) * width + 1 to n * width: at width 200, bucket 2 covers
        // 201 to 400. The newest one may be cut short by lastCycle.
        const std::int64_t first = (bucket.number - 1) * width + 1;
        const std::int64_t end = std::min(bucket.number * width, lastCycle);
        // The starting extremes must come from a real sample. The end qualifies, since the width
        // and lastCycle are both multiples of the interval.
        History::Values lo = ValuesOf(end);
        History::Values hi = lo;
        int samples = 0;
        std::int64_t last = 0;
        for (std::int64_t c = first; c <= end; c++) {
            if (c % interval != 0) {
                continue;
            }
            const History::Values v = ValuesOf(c);
            for (int s = 0; s < 2; s++) {
                lo[s] = std::min(lo[s], v[s]);
                hi[s] = std::max(hi[s], v[s]);
            }
            samples++;
            last = c;
        }
        ASSERT_EQ(bucket.samples, samples) << "bucket " << bucket.number;
        ASSERT_EQ(bucket.lastCycle, last);
        ASSERT_EQ(bucket.row, last);
        for (int s = 0; s < 2; s++) {
            ASSERT_EQ(bucket.min[s], lo[s]);
            ASSERT_EQ(bucket.max[s], hi[s]);
            ASSERT_EQ(bucket.last[s], ValuesOf(last)[s]);
        }
    }
}

struct FoldCase {
    std::int64_t interval;
    std::size_t capacity;
    std::int64_t samples;
};

class BucketHistoryFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(BucketHistoryFold, BucketsHoldTheExtremesAndTheLastSampleOfTheirCycles)
{
    const FoldCase c = GetParam();
    History h(c.interval, c.capacity);
    const std::int64_t lastCycle = c.samples * c.interval;
    for (std::int64_t cycle = c.interval; cycle <= lastCycle; cycle += c.interval) {
        h.Add(cycle, ValuesOf(cycle), cycle);
        // Checked after each Add, because a history that exceeded its capacity for a moment could
        // be back within it by the end.
        ASSERT_LE(h.Buckets().size(), c.capacity);
    }
    ExpectBucketsMatchSamples(h, c.interval, lastCycle);
    // The complete buckets' rows are the samples of every width-th cycle.
    std::vector<std::int64_t> rows;
    for (const History::Bucket& b : h.Buckets()) {
        // With interval 100, capacity 8 and 9 samples, one fold gives width 200. Bucket 5 holds
        // only cycle 900 and is incomplete, so the rows are 200, 400, 600 and 800.
        if (h.Complete(b)) {
            rows.push_back(b.row);
        }
    }
    std::vector<std::int64_t> expected;
    for (std::int64_t cycle = h.Width(); cycle <= lastCycle; cycle += h.Width()) {
        expected.push_back(cycle);
    }
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BucketHistoryFold,
                         ::testing::Values(FoldCase{100, 2048, 50},    // no fold yet
                                           FoldCase{100, 8, 8},        // exactly full
                                           FoldCase{100, 8, 9},        // one fold
                                           FoldCase{1, 4, 1000},       // many folds
                                           FoldCase{10, 5, 333},       // odd capacity
                                           FoldCase{3, 16, 12345}));

TEST(BucketHistory, MillionsOfCyclesStayWithinTheCapacity)
{
    History h(100, 2048);
    for (std::int64_t cycle = 100; cycle <= 100'000'000; cycle += 100) {
        h.Add(cycle, {1.0, 2.0}, cycle);
    }
    EXPECT_LE(h.Buckets().size(), 2048u);
    // Folding a full history leaves half of its 2048 buckets, so once it has folded it does not
    // drop below 1024. Here the width ends at 51200, with 1954 buckets.
    EXPECT_GE(h.Buckets().size(), 1024u);
    for (const History::Bucket& b : h.Buckets()) {
        ASSERT_TRUE(h.Complete(b) || &b == &h.Buckets().back());
        ASSERT_EQ(b.row, b.lastCycle);
    }
}

TEST(BucketHistory, ACycleThatGoesBackStartsANewHistory)
{
    History h(10, 4);
    for (std::int64_t cycle = 10; cycle <= 200; cycle += 10) {
        h.Add(cycle, {1.0, 1.0}, cycle);
    }
    // Makes sure folding has widened the buckets, to 80 by now, or the return to width 10 below
    // would prove nothing.
    ASSERT_GT(h.Width(), 10);
    h.Add(10, {5.0, 6.0}, 10);
    ASSERT_EQ(h.Buckets().size(), 1u);
    EXPECT_EQ(h.Width(), 10);
    // A minimum of 5 rather than 1 shows that the old samples were dropped, not merged with the
    // new one.
    EXPECT_EQ(h.Buckets()[0].min[0], 5.0);
    EXPECT_EQ(h.Buckets()[0].row, 10);
}

// Comparisons with NaN are false, so a plain min or max keeps or loses it depending on argument
// order. The fold must carry it into both ends, while the second series keeps its own 1 and 3.
TEST(BucketHistory, ANaNShowsInBothEndsOfItsBucket)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    History h(1, 2);
    h.Add(1, {1.0, 1.0}, 1);
    h.Add(2, {nan, 3.0}, 2);
    h.Add(3, {2.0, 2.0}, 3); // folds 1 and 2 together
    ASSERT_EQ(h.Width(), 2);
    ASSERT_EQ(h.Buckets().size(), 2u);
    EXPECT_TRUE(std::isnan(h.Buckets()[0].min[0]));
    EXPECT_TRUE(std::isnan(h.Buckets()[0].max[0]));
    EXPECT_EQ(h.Buckets()[0].min[1], 1.0);
    EXPECT_EQ(h.Buckets()[0].max[1], 3.0);
}

TEST(BucketHistory, SparseSamplesStillFold)
{
    // Samples far apart leave gaps between buckets; folding goes on until
    // the new sample finds room.
    History h(1, 3);
    // The first three samples fill the history. Cycles 1 and 100 share a bucket only once the
    // width reaches 128, so a single doubling cannot make room for 1000000.
    for (std::int64_t cycle : {1, 100, 10000, 1000000, 1000001}) {
        h.Add(cycle, {static_cast<double>(cycle), 0.0}, cycle);
        ASSERT_LE(h.Buckets().size(), 3u);
    }
    EXPECT_EQ(h.Buckets().back().lastCycle, 1000001);
}

} // namespace
