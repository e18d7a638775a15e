// Cycles per second of the whole world at three population sizes, default
// settings, after a warm-up that lets deaths and replacements start; and
// the cost of one sample of the figures, against a hundred cycles.
#include <benchmark/benchmark.h>

#include "glidon/random.h"
#include "animat/genome_diversity.h"
#include "world/quorvel_doc.h"
#include "world/world_stats.h"

namespace {

void BM_RunCycle(benchmark::State& state)
{
    CQuorvelDoc doc;
    doc.m_random.state = 1;
    doc.NewWorld(static_cast<int>(state.range(0)));
    for (int i = 0; i < 300; i++) {
        doc.RunCycle();
    }
    for (auto _ : state) {
        doc.RunCycle();
    }
    state.counters["cycles_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One sample of the runner's report, and its diversity figures alone.
void BM_ComputeStats(benchmark::State& state)
{
    CQuorvelDoc doc;
    doc.m_random.state = 1;
    doc.NewWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeStats(doc));
    }
}

void BM_MeasureDiversity(benchmark::State& state)
{
    CQuorvelDoc doc;
    doc.m_random.state = 1;
    doc.NewWorld(static_cast<int>(state.range(0)));
    const std::vector<const CAnimat*> members = doc.MemberPointers();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeasureDiversity(members.data(), doc.m_count));
    }
}

} // namespace

BENCHMARK(BM_ComputeStats)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureDiversity)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunCycle)->Arg(25)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
