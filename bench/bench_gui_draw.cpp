// Drawing every cycle must not cost more than the cycle itself: one
// incremental DrawAll of 1000 animats on the Qt canvas, beside one RunCycle
// of the same world. The canvas is drawn as the view draws it, with stamps;
// the ...Painter rows draw through QPainter alone.
#include <benchmark/benchmark.h>

#include <memory>

#include <QImage>

#include "glidon/random.h"
#include "canvas/painter_surface.h"
#include "base/window_geometry.h"
#include "world/quorvel_doc.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A running world of 1000 members shown on an 800 x 600 canvas: drawn in
// full once, then advanced a few cycles with incremental draws.
struct ShownWorld {
    std::unique_ptr<CQuorvelDoc> doc = std::make_unique<CQuorvelDoc>();
    WorldPicture picture{*doc};
    QImage canvas{kWidth, kHeight, QImage::Format_RGB32};
    DrawingCache cache;

    ShownWorld()
    {
        doc->SetCycleThreads(1);
        doc->NewWorld(1000);
        doc->m_glidonParams.FitToWindow(WindowRect{0, 0, kWidth, kHeight});
        canvas.fill(Qt::white);
        Draw(1);
        doc->m_paused = 0;
        for (int i = 0; i < 20; ++i) {
            doc->RunCycle();
            Draw(0);
        }
    }

    void Draw(std::int16_t clear, bool withStamps = true)
    {
        PainterSurface surface(&canvas, kWidth, kHeight, withStamps ? &cache : nullptr);
        DrawAll(picture, surface, clear);
    }
};

ShownWorld& World()
{
    static ShownWorld world;
    return world;
}

void BM_IncrementalDrawAll1000(benchmark::State& state)
{
    ShownWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        world.doc->RunCycle(); // every member moves a little, as between two draws
        state.ResumeTiming();
        world.Draw(0);
    }
}
BENCHMARK(BM_IncrementalDrawAll1000)->Unit(benchmark::kMillisecond);

void BM_IncrementalDrawAll1000Painter(benchmark::State& state)
{
    ShownWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        world.doc->RunCycle();
        state.ResumeTiming();
        world.Draw(0, false);
    }
}
BENCHMARK(BM_IncrementalDrawAll1000Painter)->Unit(benchmark::kMillisecond);

void BM_FullDrawAll1000(benchmark::State& state)
{
    ShownWorld& world = World();
    for (auto _ : state) {
        world.Draw(1);
    }
}
BENCHMARK(BM_FullDrawAll1000)->Unit(benchmark::kMillisecond);

void BM_FullDrawAll1000Painter(benchmark::State& state)
{
    ShownWorld& world = World();
    for (auto _ : state) {
        world.Draw(1, false);
    }
}
BENCHMARK(BM_FullDrawAll1000Painter)->Unit(benchmark::kMillisecond);

void BM_RunCycle1000(benchmark::State& state)
{
    ShownWorld& world = World();
    for (auto _ : state) {
        world.doc->RunCycle();
    }
}
BENCHMARK(BM_RunCycle1000)->Unit(benchmark::kMillisecond);

} // namespace
