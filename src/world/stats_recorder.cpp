/*
 * Counts births and rams cycle by cycle and, at each multiple of the interval, turns them with the
 * world's statistics into one sample for the history. Deaths are not observed but derived from the
 * births and the change in the living count since the last sample. Reset sets the base for that
 * sum, so it comes before the first cycle.
 */
#include "world/stats_recorder.h"

#include "animat/animat.h"
#include "world/quorvel_doc.h"

namespace {

int LivingOf(const CQuorvelDoc& doc)
{
    int living = 0;
    for (int i = 0; i < doc.m_count; ++i) {
        living += doc.m_animats[i]->IsDead() ? 0 : 1;
    }
    return living;
}

} // namespace

StatsRecorder::StatsRecorder(std::int64_t interval, std::size_t capacity) : m_history(interval, capacity) {}

void StatsRecorder::Reset(const CQuorvelDoc& doc)
{
    // The sample count is not reset, so it keeps rising across populations.
    m_history.Clear();
    m_births = 0;
    m_rams = 0;
    m_livingAtLastSample = LivingOf(doc);
    m_livingNow = m_livingAtLastSample;
}

void StatsRecorder::MembersReplaced(const CQuorvelDoc& doc)
{
    if (doc.m_count == 0) {
        Reset(doc);
        return;
    }
    // The births so far are kept; the change of the living count that the
    // new members bring is no death.
    m_livingAtLastSample += LivingOf(doc) - m_livingNow;
    // Updated last, because the line above needs the old count.
    m_livingNow = LivingOf(doc);
}

void StatsRecorder::CycleDone(const CQuorvelDoc& doc)
{
    int living = 0;
    for (int i = 0; i < doc.m_count; ++i) {
        const CAnimat& animat = *doc.m_animats[i];
        // Counted before the early return below, so cycles between samples add their rams too.
        m_rams += animat.m_inputFlags[3] != 0 && animat.IsBuilt() ? 1 : 0;
        living += animat.IsDead() ? 0 : 1;
    }
    m_livingNow = living;
    if (doc.m_cycle <= 0 || doc.m_cycle % m_history.Interval() != 0) {
        return;
    }
    StatsSample sample;
    sample.stats = ComputeStats(doc);
    sample.births = m_births;
    sample.rams = m_rams;
    // With 10 living at the last sample, 3 births and 11 living now, the deaths are 3 - (11 - 10)
    // = 2.
    const std::int64_t deaths = m_births - (sample.stats.living - m_livingAtLastSample);
    // An edit dialog may bring the dead back to life; that is no negative death.
    sample.deaths = deaths < 0 ? 0 : deaths;
    m_history.Add(doc.m_cycle, ValuesOf(sample), sample);
    m_births = 0;
    m_rams = 0;
    m_livingAtLastSample = sample.stats.living;
    m_sampleCount++;
}

StatsRecorder::History::Values StatsRecorder::ValuesOf(const StatsSample& sample)
{
    History::Values v{};
    v[kSeriesMembers] = sample.stats.members;
    v[kSeriesLiving] = sample.stats.living;
    v[kSeriesMeanEnergy] = sample.stats.meanEnergy;
    v[kSeriesMeanGeneration] = sample.stats.meanGeneration;
    v[kSeriesMaxGeneration] = sample.stats.maxGeneration;
    v[kSeriesHomogenesis] = sample.stats.homogenesis;
    v[kSeriesBirths] = static_cast<double>(sample.births);
    v[kSeriesDeaths] = static_cast<double>(sample.deaths);
    v[kSeriesRams] = static_cast<double>(sample.rams);
    v[kSeriesDistinctGenomes] = sample.stats.distinctGenomes;
    v[kSeriesMeanHamming] = sample.stats.meanHamming;
    return v;
}

std::string StatsRecorder::Csv() const
{
    std::string text = kCsvHeader;
    text += '\n';
    for (const History::Bucket& bucket : m_history.Buckets()) {
        // A bucket still filling is left out until it is complete.
        if (m_history.Complete(bucket)) {
            text += CsvRow(bucket.row.stats);
            text += '\n';
        }
    }
    return text;
}
