// How fast the desktop program runs a world in each of its paces: drawing
// every 32nd cycle on the canvas, Draw Nothing, and the runner's step (what
// quorvel-sim does per cycle), on the same world of 1000 members and the same
// threads. cycles_per_s is the figure to compare; Draw Nothing should be the
// fastest of the program's modes and close to the runner.
//
//   bench_gui_pace --benchmark_filter=Pace --benchmark_repetitions=5
//
// The argument is the fast cycle's threads (0: all cores).
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QThread>

#include "command_ids.h"
#include "main_frame.h"
#include "observe_controller.h"
#include "quorvel_view.h"
#include "view/dialog_host.h"
#include "world/quorvel_doc.h"

namespace {

NullDialogHost noDialogs;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_gui_pace";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

std::unique_ptr<CQuorvelDoc> World(int threads)
{
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->m_random.state = 1;
    doc->SetCycleThreads(threads);
    doc->NewWorld(1000);
    return doc;
}

// The main window on the world, shown and settled, at a redraw interval.
std::unique_ptr<CMainFrame> Window(CQuorvelDoc& doc, std::int16_t every)
{
    auto frame = std::make_unique<CMainFrame>(doc, noDialogs);
    frame->Observe().SetRememberDocks(false);
    frame->resize(900, 700);
    frame->show();
    doc.m_redrawEvery = every;
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return frame;
}

// Runs idle passes as the program does (events handled between them).
void RunPasses(benchmark::State& state, CQuorvelDoc& doc, CQuorvelView& view)
{
    doc.m_paused = 0;
    const std::int32_t start = doc.m_cycle;
    for (auto _ : state) {
        view.IdleStep();
        QCoreApplication::processEvents();
    }
    state.counters["cycles_per_s"] =
        benchmark::Counter(static_cast<double>(doc.m_cycle - start), benchmark::Counter::kIsRate);
    doc.m_paused = 1;
    doc.SetModifiedFlag(false);
}

void PaceDrawEvery32(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = World(static_cast<int>(state.range(0)));
    std::unique_ptr<CMainFrame> frame = Window(*doc, 32);
    RunPasses(state, *doc, *frame->View());
}

void PaceDrawNothing(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = World(static_cast<int>(state.range(0)));
    std::unique_ptr<CMainFrame> frame = Window(*doc, 1);
    frame->Action(ID_OBSERVE_DRAW_NOTHING)->trigger();
    RunPasses(state, *doc, *frame->View());
}

// What quorvel-sim does for each cycle: the world's step, nothing drawn.
void PaceRunner(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = World(static_cast<int>(state.range(0)));
    doc->m_paused = 0;
    const std::int32_t start = doc->m_cycle;
    for (auto _ : state) {
        doc->Advance();
    }
    state.counters["cycles_per_s"] =
        benchmark::Counter(static_cast<double>(doc->m_cycle - start), benchmark::Counter::kIsRate);
    doc->SetModifiedFlag(false);
}

} // namespace

BENCHMARK(PaceDrawEvery32)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Arg(4)->Arg(1);
BENCHMARK(PaceDrawNothing)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Arg(4)->Arg(1);
BENCHMARK(PaceRunner)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Arg(4)->Arg(1);
