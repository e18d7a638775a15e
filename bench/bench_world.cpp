// Cycles per second of the whole world at three population sizes, default
// settings, after a warm-up that lets deaths and replacements start.
#include <benchmark/benchmark.h>

#include "glidon/random.h"
#include "world/quorvel_doc.h"

namespace {

void BM_RunCycle(benchmark::State& state)
{
    SetRandomState(1);
    CQuorvelDoc::s_populationSize = static_cast<std::int16_t>(state.range(0));
    CQuorvelDoc doc;
    doc.NewWorld();
    for (int i = 0; i < 300; i++) {
        doc.RunCycle();
    }
    for (auto _ : state) {
        doc.RunCycle();
    }
    state.counters["cycles_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    CQuorvelDoc::s_populationSize = 25;
}

} // namespace

BENCHMARK(BM_RunCycle)->Arg(25)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
