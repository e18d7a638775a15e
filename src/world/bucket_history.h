#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <vector>

// The history of a run for the charts: one sample every few cycles, folded so
// that a run of millions of cycles stays a few thousand entries long.
//
// Each bucket covers the cycles (b - 1) * width + 1 ... b * width for its
// number b and keeps the least and the largest value of every series over its
// samples, and the last sample itself, both its values and its row (the exact
// figures the report writes). When the buckets reach the capacity, the width
// doubles and each pair of neighbours becomes one bucket, so every complete
// bucket ends on a multiple of the width and its last sample is the sample of
// that cycle: the rows of the complete buckets are exactly the rows a report
// made every `width` cycles would hold.
template <class Row, std::size_t Series>
class BucketHistory {
public:
    using Values = std::array<double, Series>;

    struct Bucket {
        std::int64_t number = 0;      // the bucket covers cycles up to number * width
        std::int64_t lastCycle = 0;   // the cycle of the last sample
        int samples = 0;
        Values min{};
        Values max{};
        Values last{};
        Row row{};
    };

    // interval: the cycles between two samples, and the first width.
    explicit BucketHistory(std::int64_t interval = 100, std::size_t capacity = 2048)
        : m_interval(interval < 1 ? 1 : interval), m_width(m_interval),
          m_capacity(capacity < 2 ? 2 : capacity)
    {
        m_buckets.reserve(m_capacity);
    }

    std::int64_t Interval() const { return m_interval; }
    std::int64_t Width() const { return m_width; }
    std::size_t Capacity() const { return m_capacity; }
    const std::vector<Bucket>& Buckets() const { return m_buckets; }
    bool Empty() const { return m_buckets.empty(); }

    // Forgets every sample; the width starts again at the interval.
    void Clear()
    {
        m_buckets.clear();
        m_width = m_interval;
    }

    // A sample of cycle (>= 1). A cycle that is not after the last one starts
    // a new history: the world was replaced or its counter went back.
    void Add(std::int64_t cycle, const Values& values, const Row& row)
    {
        if (!m_buckets.empty() && cycle <= m_buckets.back().lastCycle) {
            Clear();
        }
        std::int64_t number = NumberOf(cycle, m_width);
        if (m_buckets.empty() || m_buckets.back().number != number) {
            while (m_buckets.size() >= m_capacity) {
                Fold();
                number = NumberOf(cycle, m_width);
                if (m_buckets.back().number == number) {
                    break;
                }
            }
        }
        if (m_buckets.empty() || m_buckets.back().number != number) {
            Bucket bucket;
            bucket.number = number;
            bucket.min = values;
            bucket.max = values;
            m_buckets.push_back(bucket);
        }
        Bucket& bucket = m_buckets.back();
        for (std::size_t s = 0; s < Series; ++s) {
            bucket.min[s] = Least(bucket.min[s], values[s]);
            bucket.max[s] = Largest(bucket.max[s], values[s]);
        }
        bucket.last = values;
        bucket.row = row;
        bucket.lastCycle = cycle;
        bucket.samples++;
    }

    // True when the bucket holds the sample of the cycle it ends on.
    bool Complete(const Bucket& bucket) const { return bucket.lastCycle == bucket.number * m_width; }

private:
    static std::int64_t NumberOf(std::int64_t cycle, std::int64_t width)
    {
        // Cycles (b - 1) * width + 1 ... b * width belong to bucket b; the
        // division rounds towards minus infinity for cycles below 1 too.
        const std::int64_t c = cycle - 1;
        const std::int64_t q = c / width - ((c % width) < 0 ? 1 : 0);
        return q + 1;
    }

    // A NaN in a sample shows in both ends of its bucket.
    static double Least(double a, double b) { return (b < a || b != b) ? b : a; }
    static double Largest(double a, double b) { return (b > a || b != b) ? b : a; }

    void Fold()
    {
        m_width *= 2;
        std::size_t out = 0;
        for (std::size_t i = 0; i < m_buckets.size(); ++i) {
            Bucket b = m_buckets[i];
            const std::int64_t number = NumberOf(b.lastCycle, m_width);
            if (out > 0 && m_buckets[out - 1].number == number) {
                Bucket& into = m_buckets[out - 1];
                for (std::size_t s = 0; s < Series; ++s) {
                    into.min[s] = Least(into.min[s], b.min[s]);
                    into.max[s] = Largest(into.max[s], b.max[s]);
                }
                into.last = b.last;
                into.row = b.row;
                into.lastCycle = b.lastCycle;
                into.samples += b.samples;
            } else {
                b.number = number;
                m_buckets[out++] = b;
            }
        }
        m_buckets.resize(out);
    }

    std::int64_t m_interval;
    std::int64_t m_width;
    std::size_t m_capacity;
    std::vector<Bucket> m_buckets;
};
