// The cycle's speed, the straightforward cycle and the fast one side by side
// in one program: 1000 members unless said, default settings, after 200
// warm-up cycles; worlds growing from 1000 to 32,000 members. Also the
// building of a new world, and the memory a world of 1000 members at 32
// nodes holds. Thread counts are the pool's: run under taskset for figures
// on pinned cores (all cores are then those of the mask).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "glidon/random.h"
#include "world/fast_cycle.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"
#include "world/worker_pool.h"

#ifdef QUORVEL_BENCH_DRAWING
#include <QImage>

#include "canvas/painter_surface.h"
#include "base/window_geometry.h"
#endif

namespace {

constexpr int kWarmUp = 200;

// A world as New makes it, from a fixed generator state.
std::unique_ptr<CQuorvelDoc> NewWorld(int members, int nodes, bool intercourse, int threads, bool reference)
{
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->AllowLargeWorlds(true);
    doc->m_animatParams.nodeCount = static_cast<std::int16_t>(nodes);
    doc->m_intercourse = intercourse ? 1 : 0;
    doc->SetCycleThreads(threads);
    doc->SetReferenceCycle(reference);
    doc->NewWorld(members);
    return doc;
}

// Arguments: members, nodes, intercourse, threads (0 all cores), reference.
void BM_Cycle(benchmark::State& state)
{
    auto doc = NewWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0,
                        static_cast<int>(state.range(3)), state.range(4) != 0);
    for (int i = 0; i < kWarmUp; i++) {
        doc->RunCycle();
    }
    for (auto _ : state) {
        doc->RunCycle();
    }
    state.SetLabel(state.range(4) != 0 ? "reference" : "fast");
}

void CycleCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"members", "nodes", "intercourse", "threads", "reference"});
    const int all = 0;
    // 8 nodes: the reference, then one thread, 2, 4, 8 and all cores.
    b->Args({1000, 8, 0, 1, 1});
    for (int threads : {1, 2, 4, 8, all}) {
        b->Args({1000, 8, 0, threads, 0});
    }
    // Intercourse on.
    b->Args({1000, 8, 1, 1, 1})->Args({1000, 8, 1, 1, 0})->Args({1000, 8, 1, 8, 0})->Args({1000, 8, 1, all, 0});
    // 32 nodes.
    b->Args({1000, 32, 0, 1, 1})->Args({1000, 32, 0, 1, 0})->Args({1000, 32, 0, 8, 0})->Args({1000, 32, 0, all, 0});
    // Small worlds.
    b->Args({25, 8, 0, 1, 1})->Args({25, 8, 0, 1, 0})->Args({25, 8, 0, all, 0});
    b->Args({250, 8, 0, 1, 1})->Args({250, 8, 0, 1, 0})->Args({250, 8, 0, 8, 0})->Args({250, 8, 0, all, 0});
}
BENCHMARK(BM_Cycle)->Apply(CycleCases)->Unit(benchmark::kMicrosecond);

// Growth: 1000 to 32,000 members at 8 nodes, on one thread and on 8, with
// the reference beside the first two sizes. Fewer warm-up cycles for the
// large ones, which take long.
void BM_Growth(benchmark::State& state)
{
    auto doc = NewWorld(static_cast<int>(state.range(0)), 8, false, static_cast<int>(state.range(1)), state.range(2) != 0);
    const int warmUp = state.range(2) != 0 ? 2 : 20;
    for (int i = 0; i < warmUp; i++) {
        doc->RunCycle();
    }
    for (auto _ : state) {
        doc->RunCycle();
    }
    state.SetLabel(state.range(2) != 0 ? "reference" : "fast");
}
void GrowthCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"members", "threads", "reference"});
    b->Args({1000, 1, 1})->Args({2000, 1, 1});
    for (int members : {1000, 2000, 4000, 8000, 16000, 32000}) {
        b->Args({members, 1, 0})->Args({members, 8, 0});
    }
}
BENCHMARK(BM_Growth)->Apply(GrowthCases)->Unit(benchmark::kMillisecond);

// Building a new world of 1000 members with 32-node brains.
void BM_NewWorld(benchmark::State& state)
{
    for (auto _ : state) {
        auto doc = NewWorld(1000, 32, false, static_cast<int>(state.range(0)), false);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewWorld)->ArgName("threads")->Arg(1)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The heap a running world of 1000 members at 32 nodes holds, in MB.
void BM_Memory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto doc = NewWorld(1000, 32, false, static_cast<int>(state.range(0)), state.range(1) != 0);
        for (int i = 0; i < 20; i++) {
            doc->RunCycle();
        }
        const std::size_t after = mallinfo2().uordblks;
        state.counters["MB"] = static_cast<double>(after - before) / 1.0e6;
    }
}
BENCHMARK(BM_Memory)->ArgNames({"threads", "reference"})->Args({1, 1})->Args({0, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef QUORVEL_BENCH_DRAWING
// One incremental draw of 1000 animats on an 800 x 600 canvas, each after a
// fast cycle on all cores (not timed), beside the fast cycle itself; with the
// stamps the view draws with (stamps:1) and through QPainter alone (stamps:0).
void BM_IncrementalDraw(benchmark::State& state)
{
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    auto doc = NewWorld(1000, 8, false, 0, false);
    WorldPicture picture(*doc);
    doc->m_glidonParams.FitToWindow(WindowRect{0, 0, kWidth, kHeight});
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    DrawingCache cache;
    const ShapeStamps& stamps = cache.stamps;
    DrawingCache* used = state.range(0) != 0 ? &cache : nullptr;
    auto draw = [&](std::int16_t clear) {
        PainterSurface surface(&canvas, kWidth, kHeight, used);
        DrawAll(picture, surface, clear);
    };
    draw(1);
    for (int i = 0; i < kWarmUp; i++) {
        doc->RunCycle();
        draw(0);
    }
    for (auto _ : state) {
        state.PauseTiming();
        doc->RunCycle();
        state.ResumeTiming();
        draw(0);
    }
    // The stamps made, and the shapes drawn from them or left to QPainter.
    state.counters["shapes"] = stamps.Size();
    state.counters["stamped"] = static_cast<double>(stamps.Stamped());
    state.counters["declined"] = static_cast<double>(stamps.Declined());
}
BENCHMARK(BM_IncrementalDraw)->ArgName("stamps")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
