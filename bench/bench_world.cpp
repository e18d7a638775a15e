// Cycles per second of the whole world at three population sizes, default
// settings, after a warm-up that lets deaths and replacements start.
#include <benchmark/benchmark.h>

#include "glidon/random.h"
#include "world/quorvel_doc.h"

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

} // namespace

BENCHMARK(BM_RunCycle)->Arg(25)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
