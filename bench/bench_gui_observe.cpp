// What watching costs: one cycle of a world of 1000 members as it runs bare,
// and as it runs in the main window with everything of the Observe menu on:
// the statistics and brain windows open (their charts and picture redrawn
// on their own timers as the events come in), the lineage and Colour by
// Family kept up, a member selected. Both worlds start from the same seed and
// go through the same cycles, for watching draws no random number. Neither
// draws the world itself: that cost is the drawing benchmark's.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "base/null_surface.h"
#include "world/quorvel_doc.h"
#include "view/dialog_host.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

// The benchmarks answer no dialog.
NullDialogHost noDialogs;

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

// threads: the fast cycle's workers, 0 for all cores.
std::unique_ptr<CQuorvelDoc> RunningWorld(int threads = 0)
{
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->SetCycleThreads(threads);
    doc->NewWorld(1000);
    doc->m_paused = 0;
    return doc;
}

// Microseconds per cycle spent handling the events between two cycles.
class EventClock {
public:
    void Handle()
    {
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        m_spent += std::chrono::steady_clock::now() - start;
        m_calls++;
    }
    double PerCycleMicroseconds() const
    {
        return m_calls == 0 ? 0.0 : std::chrono::duration<double, std::micro>(m_spent).count() / m_calls;
    }

private:
    std::chrono::steady_clock::duration m_spent{};
    long long m_calls = 0;
};

void CycleBare(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = RunningWorld(static_cast<int>(state.range(0)));
    NullSurface surface;
    WorldPicture picture(*doc);
    EventClock events;
    for (auto _ : state) {
        AdvanceAndDraw(picture, surface);
        events.Handle();
    }
    state.counters["events_us"] = events.PerCycleMicroseconds();
}

void CycleObserved(benchmark::State& state)
{
    Application();
    std::unique_ptr<CQuorvelDoc> doc = RunningWorld(static_cast<int>(state.range(0)));
    CMainFrame frame(*doc, noDialogs);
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
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QCoreApplication::processEvents();
    NullSurface surface;
    WorldPicture picture(*doc);
    CQuorvelView* view = frame.View();
    EventClock events;
    for (auto _ : state) {
        AdvanceAndDraw(picture, surface);
        // Every cycle counts as drawn, as at the slowest speed: the brain
        // window is asked to follow it.
        emit view->CycleDrawn();
        // The docks' timers fire and they repaint here, as between two
        // cycles of the program.
        events.Handle();
    }
    state.counters["events_us"] = events.PerCycleMicroseconds();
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
    CMainFrame frame(*doc, noDialogs);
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
    CMainFrame frame(*doc, noDialogs);
    frame.Observe().SetRememberDocks(false);
    frame.resize(1180, 760);
    frame.show();
    StatsDock* dock = frame.Observe().Statistics();
    dock->show();
    NullSurface surface;
    WorldPicture picture(*doc);
    // A full history: 2048 buckets.
    while (frame.Observe().Recorder().GetHistory().Buckets().size() < 2000) {
        AdvanceAndDraw(picture, surface);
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
// The same 1000 cycles from the same start in both, three times over; the
// argument is the fast cycle's threads (0: all cores). events_us is the time
// per cycle spent handling events between cycles, where the windows redraw:
// on a busy machine it scatters less than the cycle times, whose difference
// is the whole cost. CycleObservedShort runs 30 cycles for
//   valgrind --tool=callgrind bench_gui_observe --benchmark_filter=CycleObservedShort
// whose inclusive counts of the observer's calls, over that of RunCycle, give
// their share exactly (the redraws run on timers and so fire after every one
// of valgrind's slow cycles: their count there is far above the real one).
BENCHMARK(CycleBare)->Unit(benchmark::kMillisecond)->Iterations(1000)->Repetitions(3)->Arg(0)->Arg(1);
BENCHMARK(CycleObserved)->Unit(benchmark::kMillisecond)->Iterations(1000)->Repetitions(3)->Arg(0)->Arg(1);
static auto* const kObservedShort = benchmark::RegisterBenchmark("CycleObservedShort", CycleObserved)
                                        ->Unit(benchmark::kMillisecond)
                                        ->Iterations(30)
                                        ->Arg(1);

namespace {

// The recorder's look at the world after each cycle, alone.
void RecorderCycleDone(benchmark::State& state)
{
    std::unique_ptr<CQuorvelDoc> doc = RunningWorld(1);
    NullSurface surface;
    WorldPicture picture(*doc);
    for (int i = 0; i < 20; ++i) {
        AdvanceAndDraw(picture, surface);
    }
    StatsRecorder recorder;
    recorder.Reset(*doc);
    for (auto _ : state) {
        recorder.CycleDone(*doc);
    }
}

} // namespace

BENCHMARK(RecorderCycleDone)->Unit(benchmark::kMicrosecond);
