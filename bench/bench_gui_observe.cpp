// What watching costs: one cycle of a world of 1000 members as it runs bare,
// and as it runs in the main window with everything of the Observe menu on:
// the statistics and brain windows open (their charts and picture redrawn
// on their own timers as the events come in), the lineage and Colour by
// Family kept up, a member selected. Both worlds start from the same seed and
// go through the same cycles, for watching draws no random number. Neither
// draws the world itself: that cost is the drawing benchmark's.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QThread>

#include "animat/animat.h"
#include "brain_dock.h"
#include "command_ids.h"
#include "glidon/random.h"
#include "main_frame.h"
#include "observe_controller.h"
#include "quorvel_view.h"
#include "selection.h"
#include "stats_dock.h"
#include "view/null_surface.h"
#include "world/quorvel_doc.h"

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_gui_observe";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Made once and never destroyed: Qt's own statics may go first at exit.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

std::unique_ptr<CQuorvelDoc> RunningWorld()
{
    SetRandomState(1);
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->NewWorld(1000);
    doc->m_paused = 0;
    return doc;
}

void CycleBare(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = RunningWorld();
    NullSurface surface;
    for (auto _ : state) {
        doc->Advance(surface);
        QCoreApplication::processEvents();
    }
}

void CycleObserved(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = RunningWorld();
    CMainFrame frame(*doc);
    ObserveController& observe = frame.Observe();
    observe.SetRememberDocks(false);
    frame.resize(1180, 760);
    frame.show();
    observe.Statistics()->show();
    observe.Brain()->show();
    frame.Action(ID_OBSERVE_COLOUR_FAMILY)->trigger();
    observe.GetSelection().SelectOldest();
    // The window settles (the docks take their room, the view is resized and
    // drawn whole) before the cycles are timed.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QCoreApplication::processEvents();
    NullSurface surface;
    CQuorvelView* view = frame.View();
    for (auto _ : state) {
        doc->Advance(surface);
        // Every cycle counts as drawn, as at the slowest speed: the brain
        // window is asked to follow it.
        emit view->CycleDrawn();
        // The docks' timers fire and they repaint here, as between two
        // cycles of the program.
        QCoreApplication::processEvents();
    }
    state.counters["samples"] = static_cast<double>(observe.Recorder().SampleCount());
    state.counters["births"] = static_cast<double>(observe.GetLineage().Births());
    doc->SetModifiedFlag(false);
}

// One refresh of the brain window with its picture painted, and one rebuild
// of the charts with them painted: the work their timers do.
void BrainWindowRefresh(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = RunningWorld();
    CMainFrame frame(*doc);
    frame.Observe().SetRememberDocks(false);
    frame.resize(1180, 760);
    frame.show();
    BrainDock* dock = frame.Observe().Brain();
    dock->show();
    frame.Observe().GetSelection().Select(0);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        doc->m_animats[0]->m_age++;
        dock->Refresh();
        dock->repaint();
    }
    doc->SetModifiedFlag(false);
}

void ChartsRebuild(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = RunningWorld();
    doc->NewWorld(25);
    doc->m_paused = 0;
    CMainFrame frame(*doc);
    frame.Observe().SetRememberDocks(false);
    frame.resize(1180, 760);
    frame.show();
    StatsDock* dock = frame.Observe().Statistics();
    dock->show();
    NullSurface surface;
    // A full history: 2048 buckets.
    while (frame.Observe().Recorder().GetHistory().Buckets().size() < 2000) {
        doc->Advance(surface);
    }
    for (auto _ : state) {
        dock->Rebuild();
        dock->repaint();
    }
    doc->SetModifiedFlag(false);
}

} // namespace

BENCHMARK(BrainWindowRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartsRebuild)->Unit(benchmark::kMillisecond);
// The same 150 cycles from the same start in both, five times over. On a
// busy machine the times scatter; the instructions do not. CycleObservedShort
// runs 30 cycles for
//   valgrind --tool=callgrind bench_gui_observe --benchmark_filter=CycleObservedShort
// whose inclusive counts of the observer's calls and of processEvents, over
// that of RunCycle, give the share that watching adds to a cycle.
BENCHMARK(CycleBare)->Unit(benchmark::kMillisecond)->Iterations(150)->Repetitions(5);
BENCHMARK(CycleObserved)->Unit(benchmark::kMillisecond)->Iterations(150)->Repetitions(5);
static auto* const kObservedShort =
    benchmark::RegisterBenchmark("CycleObservedShort", CycleObserved)->Unit(benchmark::kMillisecond)->Iterations(30);
