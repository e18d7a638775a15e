#pragma once
#include <cstdint>
#include <string>

#include "world/bucket_history.h"
#include "world/world_stats.h"

class CQuorvelDoc;

// The series of the charts: the figures of the report and three counts of
// events over the interval between two samples.
enum StatsSeries : std::size_t {
    kSeriesMembers,
    kSeriesLiving,
    kSeriesMeanEnergy,
    kSeriesMeanGeneration,
    kSeriesMaxGeneration,
    kSeriesHomogenesis,
    kSeriesBirths,
    kSeriesDeaths,
    kSeriesRams,
    kSeriesDistinctGenomes,
    kSeriesMeanHamming,
    kSeriesCount
};

// One sample: the report's figures and the interval's events.
struct StatsSample {
    WorldStats stats;
    std::int64_t births = 0;
    std::int64_t deaths = 0;
    std::int64_t rams = 0;
};

// Watches a running world and keeps its history: a sample after every cycle
// whose number is a multiple of the interval, as the runner's report takes
// them, folded into buckets as the run grows.
//
// Births are told by the world. A death is the end of a life: the deaths of
// an interval are its births less the growth of the living count (a birth
// into a living body ends that life; one into a dead body does not add a
// death again). A ram is a touch between two members in which the member of
// the higher place is rammed; it leaves the contact mark on that member's
// energy sense until its next step, so the rams of a cycle are counted from
// those marks (three members touching each other at once count as two).
class StatsRecorder {
public:
    using History = BucketHistory<StatsSample, kSeriesCount>;

    explicit StatsRecorder(std::int64_t interval = 100, std::size_t capacity = 2048);

    // A new population: the history starts again from this world.
    void Reset(const CQuorvelDoc& doc);
    // The members were replaced or resized as a whole: an emptied world
    // (New, Open) starts the history again; a resized one goes on with it.
    void MembersReplaced(const CQuorvelDoc& doc);
    // After each cycle of the world.
    void CycleDone(const CQuorvelDoc& doc);
    void Birth() { m_births++; }

    const History& GetHistory() const { return m_history; }
    std::int64_t Interval() const { return m_history.Interval(); }
    // Counts up with every sample taken.
    std::uint64_t SampleCount() const { return m_sampleCount; }

    // The report of the run so far, header and rows, in the runner's CSV
    // format: one row for every complete bucket, that is every Width()-th cycle.
    std::string Csv() const;

    static History::Values ValuesOf(const StatsSample& sample);

private:
    History m_history;
    std::int64_t m_births = 0;
    std::int64_t m_rams = 0;
    int m_livingAtLastSample = 0;
    int m_livingNow = 0; // after the last cycle
    std::uint64_t m_sampleCount = 0;
};
